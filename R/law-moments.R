# The moments of the number of tables a run of customers opens: its mean,
# the concentration that gives a mean, and its variance.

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
    shifted <- some & alpha > 0
    rates <- run_sum(shift_rate_run, totals[shifted], 1, steps[shifted], shift = alpha[shifted])
    value[shifted] <- opening_weight(tables[shifted], alpha[shifted], theta[shifted]) *
      rates * expm1_ratio(alpha[shifted] * rates)
    finite <- some & alpha < 0
    value[finite] <- -unseen_species(tables, alpha, theta)[finite] *
      expm1(unseen_log_share(steps[finite], totals[finite], -alpha[finite], 1))
    value <- pmin(pmax(value, 0), steps)
    value[is.infinite(theta)] <- steps[is.infinite(theta)]
    value
  })
}

# With a negative discount the opening weight is |alpha| U, U the species
# not yet seen, and a customer sees a new one with chance |alpha| U / T
# (T = theta + i, the total), so every factorial moment of U falls by a
# product: E (U)_r after the customers is (U_0)_r prod_i (1 - r |alpha| / T).
# Its log, a ratio of rising factorials, is summed from the smaller, with
# no cancellation.
unseen_species <- function(tables, alpha, theta) species_count(alpha, theta) - tables

unseen_log_share <- function(steps, totals, a, r) {
  log_rising_ratio(totals - r * a, totals, r * a, steps)
}

# The expected number of new tables, elementwise; with nobody seated the
# first of the m opens a table.
mean_new_tables <- function(m, n, k, alpha, theta) {
  value <- numeric(length(m))
  empty <- n == 0
  value[empty] <- mean_tables(m[empty], alpha[empty], theta[empty])
  seated <- !empty
  value[seated] <- mean_openings(m[seated], n[seated], k[seated], alpha[seated], theta[seated])
  value
}

# The chance that customer n + m + 1 opens a table: its chance
# (theta + K alpha) / (theta + n + m) averaged over K after the m in
# between, which is linear in K, so only the mean of K is needed: `opened`,
# where the caller has it.
new_table_chance <- function(m, n, k, alpha, theta, opened = mean_new_tables(m, n, k, alpha, theta)) {
  tables <- k + opened
  chance <- ifelse(tables == 0, 1,  # nobody seated: the first customer opens
                   opening_weight(tables, alpha, theta) / total_weight(n + m, theta))
  chance[is.infinite(theta)] <- 1
  chance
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

# The expected count grows with theta from 1 at theta = -alpha to n as theta
# grows without bound, so there is one root. Where k is nearer n than 1 it
# is sought through the expected number of customers who join a table,
# which keeps the digits that a mean near n loses.
solve_theta <- function(n, k, alpha, tol = 1e-13) {
  gap <- if (n - k < k - 1) {
    function(theta) (n - k) - tables_deficit(n, alpha, theta)
  } else {
    function(theta) mean_tables(n, alpha, theta) - k
  }
  root_above(gap, -alpha, rising = TRUE, tol)
}

# Var K_n, and the variance of the new tables among m, elementwise; with
# nobody seated the first of the m opens a table for certain.
tables_variance <- function(n, alpha, theta) openings_variance(pmax(n - 1, 0), 1, 1, alpha, theta)

new_tables_variance <- function(m, n, k, alpha, theta) {
  empty <- n == 0
  openings_variance(ifelse(empty, pmax(m - 1, 0), m), ifelse(empty, 1, n), ifelse(empty, 1, k),
                    alpha, theta)
}

# sd of the tables a chain opens, elementwise. Past about 1e154 openings
# the variance overflows a double; the spread over the mean has long
# reached its limit there, and is taken where the variance still holds, at
# 1e150 customers.
openings_spread <- function(steps, seated, tables, alpha, theta) {
  spread <- sqrt(openings_variance(steps, seated, tables, alpha, theta))
  lost <- is.infinite(spread)
  if (any(lost)) {
    args <- lapply(recycle_all(list(steps = steps, seated = seated, tables = tables,
                                    alpha = alpha, theta = theta)), `[`, lost)
    variation <- with(args, sqrt(openings_variance(1e150, seated, tables, alpha, theta)) /
                        mean_openings(1e150, seated, tables, alpha, theta))
    spread[lost] <- with(args, mean_openings(steps, seated, tables, alpha, theta)) * variation
  }
  spread
}

# The variance of the number of tables a chain opens: `steps` customers after
# `seated` customers at `tables` tables (seated >= 1), elementwise.
#
# Without a discount the openings are independent, with chances
# p_i = theta / (theta + i), and their variance is the run
# sum_i p_i (1 - p_i) = theta sum_i i / (theta + i)^2.
# With one, W = theta + K alpha, the opening weight, grows by alpha with
# probability W / T, T = theta + i, so that
#   E[W'] = W (1 + alpha / T),  E[W' (W' + alpha)] = W (W + alpha) (1 + 2 alpha / T),
# and with P1, P2 the products of those factors over the customers and
# W0 the weight at the start,
#   Var K = (E[W^2] - E[W]^2) / alpha^2
#         = W0 P1 (P2 / P1 - 1) / alpha - (W0 P1)^2 (1 - P2 / P1^2) / alpha^2,
# two terms of one sign each: log(P2 / P1) and log(P2 / P1^2) are runs
# whose terms are log1p(alpha / (T + alpha)) and log1p(-(alpha / (T + alpha))^2),
# summed per alpha and per alpha^2. They cancel where nearly every customer
# opens a table, by a factor of about theta / (seated + steps) once theta
# is large; there the variance is summed from its expansion in 1 / theta
# instead.
openings_variance <- function(steps, seated, tables, alpha, theta) {
  with(recycle_all(list(steps = steps, seated = seated, tables = tables, alpha = alpha,
                        theta = theta)), {
    value <- numeric(length(steps))
    totals <- total_weight(seated, theta)
    opening <- opening_weight(tables, alpha, theta)
    some <- steps > 0 & is.finite(theta) & opening > 0
    # where theta dwarfs the customers the expansion serves without a
    # discount too, where theta times the run would underflow first
    expanded <- some & theta > variance_series_from * (seated + steps)
    flat <- some & alpha == 0 & !expanded
    value[flat] <- theta[flat] *
      run_sum(power_run(2, 1), totals[flat], 1, steps[flat], first = seated[flat])
    value[expanded] <- expanded_variance(steps[expanded], seated[expanded],
                                         staying_weight(seated, tables, alpha)[expanded],
                                         alpha[expanded], theta[expanded])
    finite <- some & alpha < 0 & !expanded
    value[finite] <- finite_variance(steps[finite], totals[finite],
                                     unseen_species(tables, alpha, theta)[finite], -alpha[finite])
    shifted <- some & alpha > 0 & alpha < 0.5 & !expanded
    value[shifted] <- reinforced_variance(steps[shifted], totals[shifted], opening[shifted],
                                          alpha[shifted])
    settled <- some & alpha >= 0.5 & !expanded
    value[settled] <- settled_variance(steps[settled], totals[settled], opening[settled],
                                       staying_weight(seated, tables, alpha)[settled],
                                       alpha[settled])
    pmax(value, 0)
  })
}

# Var U = U_0 P_1 (1 - P_1) - U_0 (U_0 - 1) (P_1^2 - P_2), P_r the product
# above: the first term from the log of P_1, the second as
# P_1^2 (1 - P_2 / P_1^2), whose log is the even run of
# log(1 - (|alpha| / (T - |alpha|))^2), a sum of terms of one sign. The two
# cancel only where nearly every customer sees a new species, which the
# expansion in 1 / theta serves.
finite_variance <- function(steps, totals, unseen, a) {
  log_kept <- unseen_log_share(steps, totals, a, 1)
  kept <- exp(log_kept)
  shortfall <- run_sum(even_run, totals - a, 1, steps, outer = 0, gap = -a^2)
  unseen * kept * (-expm1(log_kept)) -
    unseen * (unseen - 1) * kept^2 * (-expm1(-a^2 * shortfall))
}

reinforced_variance <- function(steps, totals, opening, alpha) {
  growth <- run_sum(shift_rate_run, totals, 1, steps, shift = alpha)
  second_growth <- run_sum(shift_rate_run, totals + alpha, 1, steps, shift = alpha)
  shortfall <- run_sum(even_run, totals + alpha, 1, steps, outer = 0, gap = -alpha^2)
  mean_weight <- opening * exp(alpha * growth)
  mean_weight * (second_growth * expm1_ratio(alpha * second_growth) -
                   mean_weight * shortfall * expm1_ratio(-alpha^2 * shortfall))
}

# With a discount near 1 nearly every customer opens a table, and the two
# terms above cancel by a factor of about 1 / (1 - alpha). Written through
# the staying weight S = T - W instead, which follows
# E[S'] = E[S] (1 + alpha / T) + (1 - alpha), the variance is
#   Var K = W0 P1 / alpha^2 [S0 P1 (1 - P2 / P1^2) + (1 - alpha) H],
# H = sum_a P1(a) (1 - P2(a) / P1(a)^2) over the products P(a) from
# customer a on: two terms >= 0. The sums over a of P1(a) and of
# P2(a) / P1(a) are exact, which leaves
#   (1 - alpha) H = T_0 P1 expm1(D) - alpha (-expm1(L)),
# with T_0 the total weight at the start, D the run of
# log1p(alpha (1 - alpha) / ((T + alpha) (T + alpha + 1))) and L that of
# log((T + 2 alpha) / (T + alpha + 1)) = -log1p((1 - alpha) / (T + 2 alpha)).
# The two terms cancel only by a factor of 1 / alpha, or where
# theta is large against the customers, which the expansion serves.
settled_variance <- function(steps, totals, opening, staying, alpha) {
  b <- 1 - alpha
  growth <- run_sum(shift_rate_run, totals, 1, steps, shift = alpha)
  shortfall <- run_sum(even_run, totals + alpha, 1, steps, outer = 0, gap = -alpha^2)
  kept_later <- -b * run_sum(shift_rate_run, totals + 2 * alpha, 1, steps, shift = b)
  drift <- alpha * b * run_sum(even_run, totals + alpha + 0.5, 1, steps, outer = 0.25,
                               gap = alpha * b)
  product <- exp(alpha * growth)
  # T_N e^L = T_0 P1, as prod (T + 1) / T = T_N / T_0
  later <- (totals * product * expm1(drift) + alpha * expm1(kept_later)) / alpha^2
  opening * product * (staying * product * shortfall * expm1_ratio(-alpha^2 * shortfall) +
                         later)
}

# Where the expansion takes over, its fifth term is below 1e-12 of the
# first, and the two terms above lose fewer than four digits to each other.
variance_series_from <- 1000

# The expansion in 1 / theta, of which the first term is
# steps ((1 - alpha) (steps - 1) + 2 staying) / 2, every customer staying
# with a chance of about the staying weight over theta.
expanded_variance <- function(steps, seated, staying, alpha, theta) {
  if (length(steps) == 0L) return(numeric(0))
  b <- 1 - alpha
  value <- steps * (b * (steps - 1) + 2 * staying) / 2 / theta
  terms <- variance_series
  for (order in 2:4) {
    rows <- terms[terms[, "order"] == order, , drop = FALSE]
    sum <- 0
    for (r in seq_len(nrow(rows))) {
      sum <- sum + rows[r, "numerator"] / rows[r, "denominator"] * steps^rows[r, "m"] *
        seated^rows[r, "n"] * staying^rows[r, "s"] * b^rows[r, "b"]
    }
    value <- value + sum / theta^order
  }
  value
}

# How the mean number of tables that `steps` customers open after `seated`
# customers grows with the tables already open, elementwise: the mean is
# linear in them, with slope expm1(alpha L) for a discount (L the run of
# log1p(alpha / (theta + i)) / alpha), 0 without one, and with a negative
# discount minus the chance that a given unseen species is met.
openings_slope <- function(steps, seated, alpha, theta) {
  with(recycle_all(list(steps = steps, seated = seated, alpha = alpha, theta = theta)), {
    value <- numeric(length(steps))
    some <- steps > 0 & is.finite(theta)
    totals <- total_weight(seated, theta)
    shifted <- some & alpha > 0
    value[shifted] <- expm1(alpha[shifted] * run_sum(shift_rate_run, totals[shifted], 1,
                                                      steps[shifted], shift = alpha[shifted]))
    finite <- some & alpha < 0
    value[finite] <- expm1(unseen_log_share(steps[finite], totals[finite], -alpha[finite], 1))
    value
  })
}
