# What a fit says of further customers, for predict(), the curve and the
# plots alike.

# A fit's estimate and the partition it was fitted to.
fit_parameters <- function(fit) {
  list(alpha = fit$coefficients[["alpha"]], theta = fit$coefficients[["theta"]],
       n = fit$data$n, k = fit$data$tables)
}

# What m further customers bring at the estimate: the expected number of
# new tables, an equal-tailed band of probability `level` for it (none when
# `level` is NULL) with the way it was found, and the chance that the
# customer after them opens a table.
fit_prediction <- function(fit, m, level) {
  p <- fit_parameters(fit)
  args <- recycle_all(list(m = m, n = p$n, k = p$k, alpha = p$alpha, theta = p$theta))
  out <- data.frame(m = m, expected = with(args, mean_new_tables(m, n, k, alpha, theta)))
  if (!is.null(level)) {
    band <- openings_band(level_tails(level), m, p$n, p$k, p$alpha, p$theta)
    out$lower <- band$ends[, 1L]
    out$upper <- band$ends[, 2L]
    out$method <- band$method
  }
  out$discovery <- with(args, new_table_chance(m, n, k, alpha, theta, out$expected))
  out
}

# The expected spectrum of the fitted partition at table sizes l, with its
# standard deviation.
fit_spectrum <- function(fit, l) {
  p <- fit_parameters(fit)
  args <- recycle_all(list(l = l, n = p$n, alpha = p$alpha, theta = p$theta))
  list(expected = with(args, exp(log_mean_frequency(l, n, alpha, theta))),
       sd = with(args, exp(log_frequency_variance(l, n, alpha, theta) / 2)))
}

# The points of a curve at sample sizes `size`: rarefied from the partition
# up to n, and the fit's prediction past it, where `fit` is given; with a
# band of probability `level` and the coverage. Where a fit is given, the
# coverage of the full sample is the model's too, so that the curve's two
# parts meet.
curve_points <- function(size, level, data, fit) {
  n <- data$n
  k <- data$tables
  none <- rep(NA_real_, length(size))
  out <- data.frame(size = size,
                    method = as.character(ifelse(size < n, "rarefied",
                                                 ifelse(size == n, "observed", "extrapolated"))),
                    expected = none, lower = none, upper = none, coverage = none,
                    stringsAsFactors = FALSE)
  below <- size <= n
  if (any(below)) {
    rare <- rarefied_tables(size[below], data)
    band <- normal_band(rare$expected, sqrt(rare$variance), level, pmin(size[below], 1),
                        pmin(size[below], k))
    out$expected[below] <- rare$expected
    out$lower[below] <- band$lower
    out$upper[below] <- band$upper
    out$coverage[below] <- rare$coverage
  }
  if (is.null(fit)) return(out)
  beyond <- size >= n
  ahead <- fit_prediction(fit, size[beyond] - n, level)
  above <- size[beyond] > n
  out$expected[beyond][above] <- k + ahead$expected[above]
  out$lower[beyond][above] <- k + ahead$lower[above]
  out$upper[beyond][above] <- k + ahead$upper[above]
  out$coverage[beyond] <- 1 - ahead$discovery
  out
}
