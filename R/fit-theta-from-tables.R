# theta from the number of tables alone, without a discount. K_n is then a
# sum of independent Bernoulli variables with chances theta / (theta + i),
# an exponential family in log theta whose likelihood equation is
# E K_n(theta) = k: the estimate is the moment estimate, and its standard
# error 1 / sqrt(Var K_n / theta^2). The interval inverts the law's tails,
# as Clopper and Pearson's does for a binomial: K_n grows stochastically
# with theta, so the lower end has P(K_n >= k) = (1 - level) / 2 and the
# upper end P(K_n <= k) = (1 - level) / 2. At k = 1 the estimate is 0, at
# k = n it is Inf, and the interval still has its other end.

theta_from_tables <- function(n, k, level) {
  tail <- (1 - level) / 2
  estimate <- if (k == 1) 0 else if (k == n) Inf else solve_theta(n, k, 0)
  error <- if (is.finite(estimate) && estimate > 0) {
    estimate / sqrt(tables_variance(n, 0, estimate))
  } else {
    NA_real_
  }
  # n = 1 leaves nothing to learn: one customer, one table, any theta
  lower <- if (k == 1 || n == 1) 0 else {
    root_above(function(theta) tables_tail(n, k, theta, upper = TRUE) - tail, 0, rising = TRUE,
               tol = 1e-10)
  }
  upper <- if (k == n) Inf else {
    root_above(function(theta) tail - tables_tail(n, k, theta, upper = FALSE), 0, rising = TRUE,
               tol = 1e-10)
  }
  c(estimate = estimate, std_error = error, lower = lower, upper = upper)
}

# P(K_n >= k) (upper) or P(K_n <= k), without a discount, by the transform:
# each probability to about 1e-14, ample for tails of a few percent.
tables_tail <- function(n, k, theta, upper) {
  window <- bernoulli_window(openings_chain(n, 0, 0, 0, theta))
  counts <- window$first + seq_along(window$p) - 1
  below <- if (upper) counts >= k else counts <= k
  sum(window$p[below])
}
