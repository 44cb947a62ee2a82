fit_gcrp <- function(x, alpha = NULL, sizes = NULL, frequencies = NULL) {
  call <- match.call()
  data <- observed_partition(if (missing(x)) NULL else x, sizes, frequencies)
  if (!is.null(alpha)) {
    alpha <- check_number(alpha, "alpha")
    check_discount(alpha, -alpha)
  }
  if (data$n < 2) {
    refuse("fewer than two customers: the partition says nothing about alpha and theta", call)
  }
  if (data$tables == 1) {
    refuse(paste("one table: the likelihood grows without bound toward theta = -alpha,",
                 "so no maximum exists"), call)
  }
  if (data$tables == data$n) {
    refuse(paste("every customer alone: the likelihood grows without bound toward",
                 "alpha = 1 or theta = Inf, so no maximum exists"), call)
  }
  estimate <- if (is.null(alpha)) best_parameters(data) else c(alpha, best_theta(data, alpha))
  names(estimate) <- c("alpha", "theta")
  free <- if (is.null(alpha)) c("alpha", "theta") else "theta"
  information <- -log_likelihood_hessian(data, estimate[["alpha"]], estimate[["theta"]])
  dimnames(information) <- list(c("alpha", "theta"), c("alpha", "theta"))
  structure(list(
    coefficients = estimate,
    free = free,
    information = information[free, free, drop = FALSE],
    log_likelihood = log_partition_probability(data$sizes, estimate[["alpha"]], estimate[["theta"]]),
    boundary = is.null(alpha) && estimate[["alpha"]] == 0,
    data = data,
    call = call
  ), class = "gcrp_fit")
}

# The partition as the fit uses it, from exactly one of its three forms:
# its size n, its number of tables, the sizes, and how many tables hold
# more than l customers for l = 1, 2, ... (all that the likelihood needs
# of the sizes).
observed_partition <- function(x, sizes, frequencies, call = sys.call(-1L)) {
  given <- !c(is.null(x), is.null(sizes), is.null(frequencies))
  if (sum(given) != 1L) {
    refuse("give the partition in exactly one form: `x`, `sizes` or `frequencies`", call)
  }
  sizes <- if (given[1L]) {
    unname(table_sizes(x, call))
  } else if (given[2L]) {
    if (!is.numeric(sizes) || anyNA(sizes) || any(sizes < 1 | sizes != round(sizes) |
                                                   !is.finite(sizes))) {
      refuse("`sizes` must be positive whole numbers", call)
    }
    as.double(sizes)
  } else {
    frequencies_to_sizes(frequencies, call)
  }
  largest <- max(c(sizes, 1))
  holding <- tabulate(sizes, nbins = largest)
  list(n = sum(sizes), tables = length(sizes), sizes = sizes,
       openers = seq_len(max(length(sizes) - 1, 0)),
       beyond = rev(cumsum(rev(holding)))[-1L])  # tables with more than l customers
}

frequencies_to_sizes <- function(frequencies, call) {
  counts <- unclass(frequencies)
  if (!is.numeric(counts) || anyNA(counts) || any(counts < 0 | counts != round(counts) |
                                                  !is.finite(counts))) {
    refuse("`frequencies` must be whole numbers >= 0 of tables of each size", call)
  }
  size <- if (is.null(names(counts))) seq_along(counts) else suppressWarnings(as.numeric(names(counts)))
  if (anyNA(size) || any(size < 1 | size != round(size))) {
    refuse("the names of `frequencies` must be the table sizes, positive whole numbers", call)
  }
  rep.int(size, counts)
}

# Sums over the customers who opened a table after the first, i = 1 .. K - 1,
# of (theta + i alpha)^-power times i^weight, for powers 1 and 2 and
# weights 0 to 2, by products rather than by pow().
opening_sum <- function(data, alpha, theta, power, weight = 0) {
  i <- data$openers
  term <- 1 / (theta + i * alpha)
  if (power == 2) term <- term * term
  for (w in seq_len(weight)) term <- term * i
  sum(term)
}

# The log-likelihood
#   sum_{i<K} log(theta + i alpha) - sum_{i<n} log(theta + i) + sum_l beyond_l log(l - alpha),
# every term taken as it stands, so nothing cancels at the edges of the
# parameter range.
log_likelihood <- function(data, alpha, theta) {
  l <- seq_along(data$beyond)
  sum(log(theta + data$openers * alpha)) - sum(log(theta + seq_len(data$n - 1))) +
    sum(data$beyond * log(l - alpha))
}

# The score, for theta and for alpha; the first sum over the n customers is
# taken in closed form, so a score costs O(K + largest table), not O(n).
theta_score <- function(data, alpha, theta) {
  opening_sum(data, alpha, theta, 1) - table_opening_sums(data$n - 1, 0, theta)
}

alpha_score <- function(data, alpha, theta) {
  l <- seq_along(data$beyond)
  opening_sum(data, alpha, theta, 1, 1) - sum(data$beyond / (l - alpha))
}

log_likelihood_hessian <- function(data, alpha, theta) {
  l <- seq_along(data$beyond)
  by_theta <- -opening_sum(data, alpha, theta, 2) + sum(1 / (theta + seq_len(data$n - 1))^2)
  cross <- -opening_sum(data, alpha, theta, 2, 1)
  by_alpha <- -opening_sum(data, alpha, theta, 2, 2) - sum(data$beyond / (l - alpha)^2)
  matrix(c(by_alpha, cross, cross, by_theta), 2, 2)
}

# The theta that maximises the likelihood at a given alpha. Without a
# discount it is the theta whose expected number of tables is the observed
# one. With one, the score falls from +Inf at theta = -alpha to below 0 as
# theta grows (K < n), and its root is sought in log(theta + alpha).
best_theta <- function(data, alpha) {
  if (alpha == 0) return(theta_for_tables(data$n, data$tables, 0))
  score <- function(s) theta_score(data, alpha, exp(s) - alpha)
  low <- -1
  while (score(low) < 0) low <- 2 * low
  high <- 1
  while (score(high) > 0) high <- 2 * high
  exp(uniroot(score, c(low, high), tol = 1e-13, maxiter = 1000)$root) - alpha
}

# Both parameters: the profile score in alpha, the alpha score at the best
# theta for that alpha, is positive at alpha = 0 unless the maximum lies
# on that boundary, and falls to -Inf as alpha nears 1 (some table holds
# two customers), so its root is the estimate.
best_parameters <- function(data) {
  profile_score <- function(alpha) alpha_score(data, alpha, best_theta(data, alpha))
  if (profile_score(0) <= 0) return(c(0, best_theta(data, 0)))
  step <- 1
  while (profile_score(1 - 2^-step) > 0) step <- step + 1
  alpha <- uniroot(profile_score, c(0, 1 - 2^-step), tol = 1e-14, maxiter = 1000)$root
  c(alpha, best_theta(data, alpha))
}

coef.gcrp_fit <- function(object, ...) object$coefficients

vcov.gcrp_fit <- function(object, ...) solve(object$information)

logLik.gcrp_fit <- function(object, ...) {
  structure(object$log_likelihood, df = length(object$free), nobs = object$data$n,
            class = "logLik")
}

nobs.gcrp_fit <- function(object, ...) object$data$n

print.gcrp_fit <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  cat("Two-parameter Chinese restaurant process fitted by maximum likelihood\n")
  cat(sprintf("%g customers at %g tables\n\n", x$data$n, x$data$tables))
  print(signif(coef(x), digits))
  if (length(x$free) == 1L) cat("(alpha fixed)\n")
  if (x$boundary) cat("alpha is estimated on the boundary alpha = 0\n")
  cat(sprintf("\nlog-likelihood %s (df = %d)\n", format(x$log_likelihood, digits = digits + 3L),
              length(x$free)))
  invisible(x)
}

summary.gcrp_fit <- function(object, ...) {
  se <- sqrt(diag(vcov(object)))
  table <- cbind(Estimate = coef(object)[object$free], `Std. Error` = se)
  test <- NULL
  if (length(object$free) == 2L) {
    without <- log_likelihood(object$data, 0, best_theta(object$data, 0))
    with <- log_likelihood(object$data, coef(object)[["alpha"]], coef(object)[["theta"]])
    statistic <- max(2 * (with - without), 0)
    # the null alpha = 0 lies on the boundary: half chi-square(0), half chi-square(1)
    p_value <- if (statistic > 0) 0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE) else 1
    test <- c(statistic = statistic, p.value = p_value)
  }
  structure(list(fit = object, coefficients = table, alpha_test = test), class = "summary.gcrp_fit")
}

print.summary.gcrp_fit <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  fit <- x$fit
  cat("Two-parameter Chinese restaurant process fitted by maximum likelihood\n")
  cat(sprintf("%g customers at %g tables\n\n", fit$data$n, fit$data$tables))
  print(x$coefficients, digits = digits)
  if (length(fit$free) == 1L) cat(sprintf("alpha fixed at %g\n", coef(fit)[["alpha"]]))
  if (fit$boundary) {
    cat("alpha is estimated on the boundary alpha = 0: its standard error does not apply\n")
  }
  cat(sprintf("\nlog-likelihood %s, AIC %s, BIC %s\n",
              format(fit$log_likelihood, digits = digits + 3L),
              format(stats::AIC(fit), digits = digits + 3L),
              format(stats::BIC(fit), digits = digits + 3L)))
  if (!is.null(x$alpha_test)) {
    cat(sprintf("likelihood ratio test of alpha = 0: statistic %s, p-value %s\n",
                format(x$alpha_test[["statistic"]], digits = digits),
                format.pval(x$alpha_test[["p.value"]], digits = digits)))
    cat("  (null law 1/2 chi-square(0) + 1/2 chi-square(1), alpha = 0 being on the boundary)\n")
  }
  invisible(x)
}

# Profile likelihood intervals: the parameter values whose profile
# log-likelihood lies within qchisq(level, 1) / 2 of the maximum.
confint.gcrp_fit <- function(object, parm, level = 0.95, ...) {
  free <- object$free
  if (missing(parm)) parm <- free
  if (!all(parm %in% free)) stop("`parm` must name free parameters: ", paste(free, collapse = ", "))
  data <- object$data
  estimate <- coef(object)
  drop <- stats::qchisq(level, 1) / 2
  best <- log_likelihood(data, estimate[["alpha"]], estimate[["theta"]])
  profile <- list(
    alpha = function(a) log_likelihood(data, a, best_theta(data, a)),
    theta = if (length(free) == 2L) {
      function(t) {
        a <- best_alpha(data, t)
        log_likelihood(data, a, t)
      }
    } else {
      function(t) log_likelihood(data, estimate[["alpha"]], t)
    }
  )
  out <- t(vapply(parm, function(p) {
    gap <- function(value) profile[[p]](value) - (best - drop)
    at <- estimate[[p]]
    if (p == "alpha") {
      lower <- if (at == 0 || gap(0) >= 0) 0 else uniroot(gap, c(0, at), tol = 1e-12)$root
      step <- 1
      while (1 - 2^-step <= at || gap(1 - 2^-step) > 0) step <- step + 1
      upper <- uniroot(gap, c(at, 1 - 2^-step), tol = 1e-12)$root
    } else {
      # in log(theta + alpha), theta's own scale
      shift <- if (length(free) == 2L) 0 else estimate[["alpha"]]
      lowest <- -shift
      s <- log(at - lowest)
      gap_s <- function(u) gap(exp(u) + lowest)
      down <- s - 1
      while (gap_s(down) > 0 && down > s - 1e3) down <- down - (s - down)
      lower <- if (gap_s(down) > 0) lowest else exp(uniroot(gap_s, c(down, s), tol = 1e-12)$root) + lowest
      up <- s + 1
      while (gap_s(up) > 0 && up < 700) up <- up + (up - s)
      upper <- if (gap_s(up) > 0) Inf else exp(uniroot(gap_s, c(s, up), tol = 1e-12)$root) + lowest
    }
    c(lower, upper)
  }, numeric(2)))
  percent <- paste(format(100 * c((1 - level) / 2, (1 + level) / 2), trim = TRUE, digits = 3), "%")
  dimnames(out) <- list(parm, percent)
  out
}

# The alpha that maximises the likelihood at a given theta: the alpha score
# falls as alpha grows (the log-likelihood is concave in alpha), from
# +Inf as theta + alpha nears 0 when theta < 0.
best_alpha <- function(data, theta) {
  lowest <- max(0, -theta)
  score <- function(a) alpha_score(data, a, theta)
  if (lowest == 0 && score(0) <= 0) return(0)
  step <- 1
  while (1 - 2^-step <= lowest || score(1 - 2^-step) > 0) step <- step + 1
  from <- if (lowest == 0) 0 else lowest + (1 - 2^-step - lowest) * 1e-12
  while (score(from) < 0) from <- lowest + (from - lowest) / 2
  uniroot(score, c(from, 1 - 2^-step), tol = 1e-14)$root
}

# What m further customers bring, at the estimate.
predict.gcrp_fit <- function(object, m, level = 0.95, ...) {
  m <- check_counts(m, "m")
  level <- check_number(level, "level")
  if (level <= 0 || level >= 1) stop("`level` must lie strictly between 0 and 1", call. = FALSE)
  alpha <- coef(object)[["alpha"]]
  theta <- coef(object)[["theta"]]
  n <- object$data$n
  k <- object$data$tables
  # both ends of each band from one law
  ends <- matrix(qnew_tables(c((1 - level) / 2, (1 + level) / 2), rep(m, each = 2), n, k,
                             alpha, theta), nrow = 2)
  data.frame(
    m = m,
    expected = expected_new_tables(m, n, k, alpha, theta),
    lower = ends[1, ],
    upper = ends[2, ],
    discovery = discovery_probability(m, n, k, alpha, theta)
  )
}
