# The tests of neutrality given the number of allele classes: the chance,
# under the law given (n, k), that a statistic of the configuration is at
# most the observed one, ties counted. Exact over the configurations while
# they are few, and otherwise from draws given k, with the Monte Carlo
# standard error.

# The two statistics, each a sum over the classes of what a class of its
# size brings: F's numerator sum_i n_i^2 (whole numbers, so ties are exact
# until they pass 2^53, and then only the order of the sum rounds them),
# and the rank of the ordered class sizes, log (1 - alpha)_(n_i - 1) / n_i!,
# which is 0 for a class of one. Both are largest at the most uneven
# configuration, (n - k + 1, 1, ..., 1), and least at the most even, each
# the only one there: the square is strictly convex, and so is the rank's
# term, whose second difference is trigamma(s - alpha) - trigamma(s + 1) > 0.
neutrality_statistics <- list(
  homozygosity = list(
    per_class = function(size, alpha) size^2,
    slack = function(observed) if (observed < 2^53) 0 else 1e-12 * observed
  ),
  configuration = list(
    per_class = function(size, alpha) log_table_weight(size, alpha) - lfactorial(size),
    slack = score_slack
  )
)

# P(statistic <= observed | n, k) for the observed partition `data`: at
# once where the configuration is the only one, or the most uneven (1) or
# the most even (its own probability); by enumeration when `nsim` is NULL
# and the configurations are few; otherwise from nsim draws
# (limit("neutrality_draws") when NULL), whose sizes are never all held.
conditional_tail <- function(data, alpha, nsim, statistic) {
  n <- data$n
  k <- data$tables
  count <- configuration_count(n, k)
  extreme <- if (count == 1 || max(data$size) == n - k + 1) "uneven" else if (
    max(data$size) - min(data$size) <= 1) "even"
  if (!is.null(extreme)) {
    p <- if (extreme == "uneven") 1 else exp(log_configuration_probability(data, alpha))
    return(list(p.value = p, exact = TRUE, extreme = if (count > 1) extreme,
                configurations = count, nsim = 0, std.error = 0))
  }
  per_class <- function(size) statistic$per_class(size, alpha)
  observed <- sum(data$count * per_class(data$size))
  slack <- statistic$slack(observed)
  if (is.null(nsim) && count <= limit("max_configurations")) {
    law <- configuration_law(n, k, alpha)
    sizes <- law$excess + 1
    value <- colSums(matrix(per_class(sizes), nrow(sizes))) + (k - nrow(sizes)) * per_class(1)
    return(list(p.value = sum(law$p[at_most(value, observed, slack)]), exact = TRUE,
                configurations = count, nsim = 0, std.error = 0))
  }
  if (is.null(nsim)) nsim <- limit("neutrality_draws")
  drawn <- given_class_sums(nsim, n, k, alpha, per_class)
  # the observed configuration counted among the draws, as chisq.test()
  # counts it, so that no p-value is 0
  p <- (1 + sum(at_most(drawn, observed, slack))) / (nsim + 1)
  list(p.value = p, exact = FALSE, configurations = count, nsim = nsim,
       std.error = sqrt(p * (1 - p) / nsim), drawn = drawn)
}

# log W(n, k), the total weight of the seatings of n customers at k tables
# (each joiner weighing i - K alpha): from the table of weights where it is
# quick to build, otherwise by the law of K_n at the theta whose mean is k:
#   W(n, k) = P(K_n = k) (theta + 1)_(n-1) / prod_(i<k) (theta + i alpha).
log_given_total <- function(n, k, alpha,
                            by_weights = given_weights_fit(n, k) && n <= limit("given_weights_genes")) {
  if (k == 1) return(run_sum(log_run, 1 - alpha, 1, n - 1))
  if (k == n) return(0)
  if (by_weights) {
    return(given_log_weights(n, k, alpha)[n - k + 1, k] + lfactorial(n - 1))
  }
  theta <- solve_theta(n, k, alpha)
  log_tables_density(k, n, alpha, theta) + run_sum(log_run, total_weight(1, theta), 1, n - 1) -
    run_sum(log_run, opening_weight(1, alpha, theta), alpha, k - 1)
}

# log P(the observed configuration | n, k): n! / (prod n_i! prod a_j!) times
# prod (1 - alpha)_(n_i - 1), over W(n, k).
log_configuration_probability <- function(data, alpha) {
  lfactorial(data$n) +
    sum(data$count * (log_table_weight(data$size, alpha) - lfactorial(data$size))) -
    sum(lfactorial(data$count)) - log_given_total(data$n, data$tables, alpha)
}

# Watterson's homozygosity test: F, its mean and spread given (n, k), the
# normalized deviate and P(F <= observed | n, k).
watterson_test <- function(data, alpha, nsim, data_name) {
  n <- data$n
  k <- data$tables
  homozygosity <- sum(data$count * data$size^2) / n^2
  tail <- conditional_tail(data, alpha, nsim, neutrality_statistics$homozygosity)
  # past the chains' reach (a discount at millions of genes) the moments are
  # the draws' own, where there are draws
  moments <- tryCatch(homozygosity_moments(n, k, alpha), dovix_beyond_reach = function(e) {
    if (is.null(tail$drawn)) return(c(mean = NA_real_, variance = NA_real_))
    tail$note <<- "E F and sd F estimated from them"
    c(mean = mean(tail$drawn) / n^2, variance = stats::var(tail$drawn) / n^4)
  })
  if (is.null(tail$note) && is.na(moments[["mean"]])) tail$note <- "E F and sd F out of reach"
  spread <- sqrt(moments[["variance"]])
  # with one configuration F is its mean, and deviates by nothing
  deviate <- if (is.na(spread) || spread > 0) (homozygosity - moments[["mean"]]) / spread else 0
  neutrality_result(
    c(F = homozygosity), tail, data, alpha, data_name,
    "Watterson's homozygosity test of neutrality given the number of allele classes",
    c("E[F | n, k]" = moments[["mean"]], "sd[F | n, k]" = spread, "normalized deviate" = deviate)
  )
}

# Slatkin's exact test: the probability of the observed configuration given
# (n, k), as its log, which keeps it where it is far below the least double,
# and the chance of a configuration no more probable, ranked by the ordered
# class sizes.
slatkin_test <- function(data, alpha, nsim, data_name) {
  tail <- conditional_tail(data, alpha, nsim, neutrality_statistics$configuration)
  neutrality_result(
    c("log P(configuration | n, k)" = log_configuration_probability(data, alpha)),
    tail, data, alpha, data_name,
    "Slatkin's exact test of neutrality given the number of allele classes",
    if (alpha == 0) c(theta = solve_theta(data$n, data$tables, 0))
  )
}

# The result as stats' tests give theirs, saying how the p-value was found;
# its counts print as counts.
neutrality_result <- function(statistic, tail, data, alpha, data_name, title, estimate) {
  how <- if (!is.null(tail$extreme)) {
    sprintf("exact: the configuration is the most %s of the %s", tail$extreme,
            if (is.finite(tail$configurations)) format_count(tail$configurations) else "many")
  } else if (tail$exact) {
    if (tail$configurations == 1) "exact: the only configuration" else
      sprintf("exact, over all %s configurations", format_count(tail$configurations))
  } else {
    sprintf("Monte Carlo over %s draws given k, standard error %s", format_count(tail$nsim),
            format(tail$std.error, digits = 2))
  }
  if (!is.null(tail$note)) how <- paste0(how, "; ", tail$note)
  if (alpha != 0) title <- sprintf("%s, discount %s", title, format(alpha))
  structure(list(statistic = statistic, parameter = c(n = data$n, k = data$tables),
                 p.value = tail$p.value,
                 estimate = estimate, method = paste0(title, "\n(", how, ")"),
                 data.name = data_name, nsim = tail$nsim, std.error = tail$std.error,
                 exact = tail$exact),
            class = c("neutrality_test", "htest"))
}
