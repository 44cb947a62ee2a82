# The goodness of fit of a fit's frequency spectrum: the numbers of species
# seen once, twice, 3-4, 5-8, ... times, against the numbers the fitted
# model expects, in a Poisson deviance. The parameters were estimated from
# the same counts, so the deviance has no chi-square law to refer to; its
# law is found under the fit itself:
#   - alpha fixed (theta alone estimated): K is sufficient for theta, and
#     the law of the partition given (n, K) does not involve it, so the
#     test given K is exact at every theta, over all configurations where
#     they are few, else as a Monte Carlo test of draws given K;
#   - the finite and two-parameter families: a parametric bootstrap, each
#     partition drawn at the estimates and refitted in the fit's family,
#     p = (1 + #{T_b >= T}) / (nsim + 1); where n is small, every partition
#     of n weighted by its probability at the estimates, the bootstrap's
#     limit nsim = Inf.
# Pooled classes keep the deviance from resting on classes that expect
# next to nothing; they are chosen once, at the observed fit, and held for
# every replicate, so that each statistic sums the same classes.

# The model a fit estimates: alpha, theta and the number of species (Inf
# but for a finite fit of finitely many); alpha = -Inf is the uniform
# multinomial over `species`.
fitted_model <- function(fit) {
  estimate <- fit$coefficients
  species <- if (isTRUE(fit$finite)) estimate[["species"]] else Inf
  list(alpha = estimate[["alpha"]], theta = estimate[["theta"]], species = species)
}

fit_family <- function(fit) {
  if (isTRUE(fit$finite)) return("finite")
  if (length(fit$free) == 2L) "two-parameter" else "alpha fixed"
}

# E[M_l] for the sizes l, and E[K], at a model.
model_frequencies <- function(l, n, model) {
  if (is.infinite(model$alpha)) return(uniform_mean_frequency(l, n, model$species))
  exp(log_mean_frequency(l, rep_len(n, length(l)), rep_len(model$alpha, length(l)),
                         rep_len(model$theta, length(l))))
}

model_tables <- function(n, model) {
  if (is.infinite(model$alpha)) return(-model$species * expm1(n * log1p(-1 / model$species)))
  mean_tables(n, model$alpha, model$theta)
}

# The least sizes of the classes: dyadic ones (1, 2, 3-4, 5-8, ...) merged
# from size 1 up until each expects at least `least` tables, what is left
# above the last full class joining it. The search stops once what is left
# of E[K] could not fill another class, so that E[M_l] is summed only over
# the sizes below the last class.
spectrum_classes <- function(n, model, least = 2) {
  total <- model_tables(n, model)
  starts <- numeric(0)
  closed <- 0
  low <- 1
  repeat {
    # a class from `low`: closed once it expects `least` and leaves as much
    # for the classes above; the last class, once what is left could not
    starts <- c(starts, low)
    gathered <- 0
    repeat {
      high <- min(n, if (low == 1) 1 else 2 * (low - 1))
      if (high - low + 1 > limit("spectrum_sizes")) {
        beyond_reach(sprintf(paste("the classes of the spectrum would need E[M_l] at %s sizes",
                                   "one by one, past the %s this test sums"),
                             format_count(high - low + 1), format_count(limit("spectrum_sizes"))))
      }
      gathered <- gathered + sum(model_frequencies(low:high, n, model))
      low <- high + 1
      left <- total - closed - gathered
      if (low > n || left < least) return(starts)
      if (gathered >= least) break
    }
    closed <- closed + gathered
  }
}

# The tables of a partition in each class.
class_counts <- function(lows, data) {
  class <- findInterval(data$size, lows)
  vapply(seq_along(lows), function(j) sum(data$count[class == j]), 1)
}

# The tables a model expects in each class, scaled to the partition's K:
# the deviance then weighs how the K tables spread over the sizes, which is
# what the spectrum says beyond K itself.
class_expected <- function(lows, n, tables, model) {
  below <- if (length(lows) > 1L) {
    each <- model_frequencies(seq_len(lows[length(lows)] - 1), n, model)
    vapply(seq_len(length(lows) - 1L), function(j) sum(each[lows[j]:(lows[j + 1L] - 1)]), 1)
  }
  total <- model_tables(n, model)
  expected <- c(below, max(total - sum(below), 0))
  expected * tables / sum(expected)
}

# The Poisson deviance of counts against expected counts with the same sum.
spectrum_deviance <- function(observed, expected) {
  if (any(expected == 0 & observed > 0)) return(Inf)
  seen <- observed > 0
  2 * sum(observed[seen] * log(observed[seen] / expected[seen]))
}

# A partition's deviance at its own refit in `family`; none where its
# likelihood has no maximum (one table, or every customer alone), whose
# limits expect exactly what was seen.
refitted_deviance <- function(data, family, alpha, lows) {
  if (data$tables == 1 || data$tables == data$n) return(0)
  fit <- switch(family,
                finite = fit_species(data, NULL),
                `two-parameter` = fit_partition(data, NULL, NULL),
                `alpha fixed` = fit_partition(data, alpha, NULL))
  spectrum_deviance(class_counts(lows, data),
                    class_expected(lows, data$n, data$tables, fitted_model(fit)))
}

# One partition of n drawn at a model, as the fits read it.
model_draw <- function(n, model) {
  if (is.infinite(model$alpha)) {
    if (n > .Machine$integer.max) {
      beyond_reach("draws of the uniform multinomial are limited here to fewer than 2^31 customers")
    }
    return(summarise_sizes(as.double(Filter(function(s) s > 0,
                                            stats::rmultinom(1L, n, rep(1, model$species))[, 1L]))))
  }
  summarise_sizes(drawn_sizes(n, model$alpha, model$theta, model_tables(n, model)))
}

# The log probability at a model of the partition's shape: the set
# partitions of that shape, n! / (prod n_i! prod a_j!), times one's chance.
log_shape_probability <- function(data, model) {
  one <- if (is.infinite(model$alpha)) species_log_likelihood(data, Inf, model$species) else
    if (model$alpha < 0 && data$tables > model$species) -Inf else
      log_likelihood(data, model$alpha, model$theta)
  lfactorial(data$n) - sum(data$count * lfactorial(data$size)) - sum(lfactorial(data$count)) + one
}

every_partition <- function(n) {
  unlist(lapply(seq_len(n), function(k) {
    excess <- configurations(n, k)
    ones <- k - nrow(excess)
    lapply(seq_len(ncol(excess)), function(j) summarise_sizes(c(excess[, j] + 1, rep(1, ones))))
  }), recursive = FALSE)
}

# The number of partitions of n, by Euler's recurrence, or Inf once past
# `above`.
partition_number <- function(n, above) {
  # p(100) is some 1.9e8, and p(n) rises with n
  if (n > 100) return(Inf)
  ways <- c(1, numeric(n))
  for (part in seq_len(n)) {
    for (total in part:n) ways[total + 1] <- ways[total + 1] + ways[total - part + 1]
  }
  if (ways[n + 1] > above) Inf else ways[n + 1]
}

# Statistics tie where a discrete law gives equal sums in another order.
reaching <- function(values, observed) values >= observed - 1e-9 * (1 + abs(observed))

# The test of a fit: its deviance, the classes, the p-value and how it was
# found. `nsim` draws where there is no exact law within reach.
spectrum_fit_test <- function(fit, nsim) {
  data <- fit$data
  family <- fit_family(fit)
  model <- fitted_model(fit)
  if (family == "alpha fixed") return(given_tables_test(data, model$alpha, nsim))
  lows <- spectrum_classes(data$n, model)
  observed <- class_counts(lows, data)
  expected <- class_expected(lows, data$n, data$tables, model)
  statistic <- spectrum_deviance(observed, expected)
  count <- partition_number(data$n, limit("spectrum_partitions"))
  if (is.finite(count)) {
    partitions <- every_partition(data$n)
    log_p <- vapply(partitions, log_shape_probability, 1, model = model)
    weights <- exp(log_p - max(log_p))
    values <- vapply(partitions, refitted_deviance, 1, family = family, alpha = NA, lows = lows)
    p <- sum(weights[reaching(values, statistic)]) / sum(weights)
    how <- sprintf("exact bootstrap: all %s partitions of n = %s, weighted at the estimates and refitted",
                   format_count(count), format_count(data$n))
    return(spectrum_result(statistic, lows, observed, expected, min(p, 1), how, nsim = 0, exact = TRUE))
  }
  if (nsim < 1) return(NULL)
  if (model_tables(data$n, model) > most_sizes()) {
    beyond_reach(sprintf("the fit expects %s tables, whose sizes the bootstrap's draws could not hold",
                         format(model_tables(data$n, model), digits = 3)))
  }
  values <- vapply(seq_len(nsim), function(b) {
    refitted_deviance(model_draw(data$n, model), family, NA, lows)
  }, 1)
  p <- (1 + sum(reaching(values, statistic))) / (nsim + 1)
  how <- sprintf("parametric bootstrap: %s partitions drawn at the estimates, each refitted",
                 format_count(nsim))
  spectrum_result(statistic, lows, observed, expected, p, how, nsim = nsim, exact = FALSE)
}

# The test given K where alpha is fixed: classes merged on E[M_l | n, K],
# the configurations' law where they are few, else nsim draws given K
# whose mean, the observed partition's counts among them, stands for the
# expected counts, so that the observed and drawn deviances are the same
# function of exchangeable partitions and the p-value is a Monte Carlo
# test's at every theta.
given_tables_test <- function(data, alpha, nsim) {
  n <- data$n
  k <- data$tables
  dyadic <- unique(c(1, 2^(0:floor(log2(max(n - 1, 1)))) + 1))
  dyadic <- dyadic[dyadic <= n]
  count <- configuration_count(n, k)
  if (count <= limit("max_configurations")) {
    law <- configuration_law(n, k, alpha)
    ones <- k - nrow(law$excess)
    partitions <- lapply(seq_len(ncol(law$excess)), function(j) {
      summarise_sizes(c(law$excess[, j] + 1, rep(1, ones)))
    })
    weights <- law$p
    how <- sprintf("exact given K = %s: all %s configurations, whose law does not involve theta",
                   format_count(k), format_count(count))
    exact <- TRUE
    used <- 0
  } else {
    if (nsim < 1) return(NULL)
    if (nsim * k > most_sizes()) {
      beyond_reach(sprintf("%s draws of %s class sizes given K would take %s GB", format_count(nsim),
                           format_count(k), format(8 * nsim * k / 1e9, digits = 2)))
    }
    sizes <- given_sizes(nsim, n, k, alpha)
    partitions <- c(list(data), lapply(seq_len(nsim), function(b) summarise_sizes(sizes[, b])))
    weights <- rep(1, nsim + 1)
    how <- sprintf(paste("Monte Carlo given K = %s: %s draws given K, whose law does not involve",
                         "theta; expected counts their mean"), format_count(k), format_count(nsim))
    exact <- FALSE
    used <- nsim
  }
  counts_at <- function(lows) matrix(vapply(partitions, class_counts, numeric(length(lows)), lows = lows),
                                     length(lows))
  mean_at <- function(lows) as.vector(counts_at(lows) %*% weights) / sum(weights)
  lows <- merge_classes(dyadic, mean_at(dyadic))
  counts <- counts_at(lows)
  expected <- mean_at(lows)
  observed <- class_counts(lows, data)
  statistic <- spectrum_deviance(observed, expected)
  values <- apply(counts, 2L, spectrum_deviance, expected = expected)
  p <- sum(weights[reaching(values, statistic)]) / sum(weights)
  spectrum_result(statistic, lows, observed, expected, min(p, 1), how, nsim = used, exact = exact)
}

# Adjacent classes merged from the smallest until each expects `least`,
# the rest above the last full one joining it.
merge_classes <- function(lows, expected, least = 2) {
  starts <- lows[1L]
  gathered <- 0
  left <- sum(expected)
  for (j in seq_along(lows)) {
    gathered <- gathered + expected[j]
    left <- left - expected[j]
    if (gathered >= least && left >= least && j < length(lows)) {
      starts <- c(starts, lows[j + 1L])
      gathered <- 0
    }
  }
  starts
}

spectrum_result <- function(statistic, lows, observed, expected, p, how, nsim, exact) {
  list(statistic = statistic, lows = lows, observed = observed, expected = expected, p.value = p,
       how = how, nsim = as.double(nsim), exact = exact)
}

# Names of the classes, "1", "2", "3-4", ..., the last "65+".
class_names <- function(lows, n) {
  highs <- c(lows[-1L] - 1, n)
  ifelse(lows == highs, format_count(lows),
         ifelse(seq_along(lows) == length(lows), paste0(format_count(lows), "+"),
                paste0(format_count(lows), "-", format_count(highs))))
}

# The family fitted, in words.
family_words <- function(fit) {
  switch(fit_family(fit),
         finite = "finite-species fit (alpha < 0, theta = m |alpha|)",
         `two-parameter` = "two-parameter fit (0 <= alpha < 1)",
         `alpha fixed` = if (fit$coefficients[["alpha"]] == 0) {
           "fit of the one-parameter sampling formula (alpha = 0)"
         } else sprintf("fit with alpha fixed at %s", format(fit$coefficients[["alpha"]])))
}

# Runs `expr` on a stream of random numbers seeded by the partition, and
# leaves the session's stream as it was: what summaries report stays a
# function of the data.
with_partition_stream <- function(data, expr) {
  had <- exists(".Random.seed", envir = globalenv(), inherits = FALSE)
  old <- if (had) get(".Random.seed", envir = globalenv(), inherits = FALSE)
  on.exit(if (had) assign(".Random.seed", old, envir = globalenv()) else
    rm(".Random.seed", envir = globalenv()))
  key <- sum((data$size %% 9973 + 1) * (data$count %% 9967 + 1) * seq_along(data$size))
  set.seed((key + data$n %% 99991) %% 2147483647)
  expr
}

# The result as stats' tests give theirs, with the classes, the level asked
# for and whether the spectrum rejects the fit there.
spectrum_htest <- function(fit, result, level, data_name) {
  names <- class_names(result$lows, fit$data$n)
  structure(list(
    statistic = c(deviance = result$statistic),
    parameter = c(classes = length(result$lows)),
    p.value = result$p.value,
    method = sprintf("Goodness of fit of the frequency spectrum to the %s\n(%s)", family_words(fit),
                     result$how),
    data.name = data_name,
    estimate = fit$coefficients,
    observed = stats::setNames(result$observed, names),
    expected = stats::setNames(result$expected, names),
    nsim = result$nsim, exact = result$exact, how = result$how, level = level,
    rejected = result$p.value <= level
  ), class = c("spectrum_test", "htest"))
}

# What the test says of the fit, in words.
spectrum_verdict <- function(test) {
  level <- format(test$level)
  p <- format.pval(test$p.value, digits = 2)
  if (test$rejected) {
    return(sprintf(paste("The spectrum rejects the model at level %s (p-value %s): its estimates,",
                         "and what they predict, rest on a model the counts do not follow."), level, p))
  }
  sprintf("The spectrum does not reject the model at level %s (p-value %s).", level, p)
}

# The test of a fit's spectrum as a summary reports it: on a stream seeded
# by the partition, so that the summary is a function of the data; NULL
# where it needs draws and none were asked for; its reason where it is out
# of reach.
summary_spectrum_test <- function(fit, nsim, level) {
  tryCatch({
    result <- with_partition_stream(fit$data, spectrum_fit_test(fit, nsim))
    if (!is.null(result)) spectrum_htest(fit, result, level, "the fit's spectrum")
  }, dovix_beyond_reach = function(e) conditionMessage(e))
}

# The line of a summary that gives that test, and what it means.
spectrum_test_lines <- function(test, nsim_hint) {
  if (is.null(test)) {
    return(sprintf(paste("goodness of fit of the spectrum: not tested (it needs a bootstrap; %s",
                         "draws one, at the cost of a refit each)\n"), nsim_hint))
  }
  if (is.character(test)) return(sprintf("goodness of fit of the spectrum: out of reach, %s\n", test))
  paste0(sprintf("goodness of fit of the spectrum: deviance %s on %d classes, p-value %s\n  %s\n",
                 format(test$statistic[[1L]], digits = 4), test$parameter[[1L]],
                 format.pval(test$p.value, digits = 2), test$how),
         spectrum_verdict(test), "\n")
}
