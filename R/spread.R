# The spread of the number of tables a chain opens.
#
# Without a discount the openings are independent, with chances
# p_i = theta / (theta + i), and their variance is the run
# sum_i p_i (1 - p_i) = theta sum_i i / (theta + i)^2.
# With one, X = K + theta / alpha grows by one with probability
# alpha X / (theta + i), so that
#   E[X'] = X (1 + alpha / (theta + i)),  E[X' (X' + 1)] = X (X + 1) (1 + 2 alpha / (theta + i)),
# and with P1, P2 the products of those factors over the customers,
#   Var K = X (X (P2 - P1^2) + P2 - P1)
#         = X P1 (expm1(L21) + X P1 expm1(L21 - L1)),
# L1 = log P1 and L21 = log(P2 / P1) being shift runs.
openings_variance <- function(steps, seated, tables, alpha, theta) {
  if (steps == 0 || is.infinite(theta) || opening_weight(tables, alpha, theta) == 0) return(0)
  totals <- total_weight(seated, theta)
  if (alpha == 0) {
    return(theta * run_sum(power_run(2, 1), totals, 1, steps, first = seated))
  }
  x <- opening_weight(tables, alpha, theta) / alpha
  l1 <- run_sum(shift_run, totals, 1, steps, shift = alpha)
  l21 <- run_sum(shift_run, totals + alpha, 1, steps, shift = alpha)
  growth <- exp(l1)
  max(x * growth * (expm1(l21) + x * growth * expm1(l21 - l1)), 0)
}
