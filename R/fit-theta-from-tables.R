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
  # an end out of reach is NA, with the reason, and the other ends stand
  unreached <- NULL
  reached <- function(end) {
    tryCatch(end, dovix_beyond_reach = function(e) {
      unreached <<- c(unreached, conditionMessage(e))
      NA_real_
    })
  }
  # the ends' searches start where the normal law of the estimate puts
  # them: log theta has standard error 1 / sd(K_n) there, as the mean's
  # slope in log theta is the variance
  near <- function(side) {
    if (!is.finite(error)) return(NULL)
    reach <- stats::qnorm(1 - tail) * error / estimate
    c(log(estimate) + side * reach, reach / 4)
  }
  # n = 1 leaves nothing to learn: one customer, one table, any theta
  lower <- if (k == 1 || n == 1) 0 else reached(interval_end(n, k, tail, upper = TRUE, near(-1)))
  upper <- if (k == n) Inf else reached(interval_end(n, k, tail, upper = FALSE, near(1)))
  structure(c(estimate = estimate, std_error = error, lower = lower, upper = upper),
            unreached = unreached)
}

# The theta at which P(K_n >= k) (upper) or P(K_n <= k) is `tail`, by the
# transform: the search from its distribution function at one count, a few
# hundred terms whatever n, from a guess `near` (as root_above() takes it).
# The transform loses its digits where theta is many times the customers
# (but not so many that nearly every one opens a table), and the search may
# pass there; the end found is kept only where the transform's whole window
# is sound and gives the tail back, and is refused otherwise.
interval_end <- function(n, k, tail, upper, near = NULL) {
  # few joiners, at a theta many times n: their own law, exact to rounding
  few <- n - k <= 30
  by_joiners <- function(theta) few && theta >= 10 * n
  gap <- function(theta) {
    if (by_joiners(theta)) {
      # P(K_n >= k) = P(D <= n - k) and P(K_n <= k) = P(D >= n - k)
      lp <- joiners_log_law(n, theta, n - k)
      at_most <- sum(exp(lp))
      return(if (upper) at_most - tail else tail - (1 - at_most + exp(lp[n - k + 1])))
    }
    chain <- openings_chain(n, 0, 0, 0, theta)
    law <- bernoulli_distribution(chain)
    # P(K_n <= j), the count j clamped to the grid, beyond which the law has nothing
    below <- function(j) law$cdf(min(max(j - chain$offset, law$first - 1), law$last))
    if (upper) (1 - below(k - 1)) - tail else tail - below(k)
  }
  end <- tryCatch(root_above(gap, 0, rising = TRUE, tol = 1e-10, near = near),
                  warning = function(w) NA_real_, error = function(e) NA_real_)
  if (is.finite(end) && by_joiners(end)) return(end)
  window <- if (is.finite(end)) sound_bernoulli_window(openings_chain(n, 0, 0, 0, end), 1e-4)
  if (is.null(window) || abs(tables_tail(window, k, upper) - tail) > 1e-5) {
    beyond_reach(sprintf(paste(
      "the interval's %s end is out of reach at n = %s, k = %s: the characteristic function",
      "of K_n loses its digits where theta is many times n, and the exact chain would be too long"),
      if (upper) "lower" else "upper", format_count(n), format_count(k)))
  }
  end
}

# P(K_n >= k) (upper) or P(K_n <= k) from a window of the law of K_n
# without a discount, each probability to about 1e-14 where it is sound.
tables_tail <- function(window, k, upper) {
  counts <- window$first + seq_along(window$p) - 1
  sum(window$p[if (upper) counts >= k else counts <= k])
}
