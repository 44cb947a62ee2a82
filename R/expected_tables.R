expected_tables <- function(n, alpha = 0, theta = 1) {
  args <- recycled_tables_law(n, alpha, theta)
  shaped_like(mean_tables(args$n, args$alpha, args$theta), n, alpha, theta)
}

# E K_n, elementwise: the first customer's table and those the others open.
mean_tables <- function(n, alpha, theta) {
  args <- recycle_all(list(n = n, alpha = alpha, theta = theta))
  value <- numeric(length(args$n))
  some <- args$n > 0
  value[some] <- 1 + mean_openings(args$n[some] - 1, 1, 1, args$alpha[some], args$theta[some])
  value
}

# The expected number of tables opened by `steps` customers who come after
# `seated` customers at `tables` tables (seated >= 1), elementwise. With i
# customers seated a new table opens with probability
# (theta + alpha K) / (theta + i), so the mean E_i of K follows
# E_{i+1} + theta / alpha = (E_i + theta / alpha) (1 + alpha / (theta + i)),
# which gives
#   alpha = 0:  theta * sum_{i=seated}^{seated+steps-1} 1 / (theta + i)
#   alpha > 0:  (theta + tables alpha) / alpha * expm1(L),
#               L = sum_{i=seated}^{seated+steps-1} log1p(alpha / (theta + i)),
# sums over a run of customers whose terms are all >= 0, so nothing
# cancels, down to theta = -alpha and up to theta = Inf (every customer
# opens a table). L / alpha is summed as one run, so that a discount as
# small as the least double neither overflows theta / alpha nor underflows
# alpha / (theta + i). Rounding can only take the mean past its bounds by
# an ulp, which the bounds take back.
mean_openings <- function(steps, seated, tables, alpha, theta) {
  with(recycle_all(list(steps = steps, seated = seated, tables = tables, alpha = alpha,
                        theta = theta)), {
    value <- numeric(length(steps))
    some <- steps > 0 & is.finite(theta)
    flat <- some & alpha == 0
    totals <- total_weight(seated, theta)
    value[flat] <- theta[flat] * run_sum(power_run(1), totals[flat], 1, steps[flat])
    shifted <- some & alpha != 0
    rates <- run_sum(shift_rate_run, totals[shifted], 1, steps[shifted], shift = alpha[shifted])
    value[shifted] <- opening_weight(tables[shifted], alpha[shifted], theta[shifted]) *
      rates * expm1_ratio(alpha[shifted] * rates)
    value <- pmin(pmax(value, 0), steps)
    value[is.infinite(theta)] <- steps[is.infinite(theta)]
    value
  })
}

# n - E K_n, the expected number of customers who join a table, without the
# cancellation of n minus a mean that is nearly n. Where theta is so large
# that almost every customer opens a table, from its expansion in 1 / theta,
# found by following the deficit d_i = i - E K_i through
#   d_{i+1} = d_i + (i (1 - alpha) + alpha d_i) / (theta + i):
#   n - E K_n = (1 - alpha) [S1 / theta - ((1 - alpha/2) S2 + alpha S1 / 2) / theta^2],
# S1 = sum i, S2 = sum i^2 over i = 1..n-1, whose next term is smaller by a
# factor (n / theta)^2, below 1e-10 where it is used.
tables_deficit <- function(n, alpha, theta) {
  m <- n - 1
  expanded <- theta > 1e5 * pmax(m, 1)
  value <- n - mean_tables(n, alpha, theta)
  if (any(expanded)) {
    m <- m[expanded]
    a <- alpha[expanded]
    t <- theta[expanded]
    s1 <- m * (m + 1) / 2
    s2 <- m * (m + 1) * (2 * m + 1) / 6
    value[expanded] <- (1 - a) * (s1 / t - ((1 - a / 2) * s2 + a * s1 / 2) / t^2)
  }
  value
}
