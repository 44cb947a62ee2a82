# The engines of the frequency spectrum.

# log P(a table of s among n seated customers gains exactly g of m further
# ones), elementwise: a beta-binomial law of weights a = s - alpha and
# theta + n - a, written as three ratios of rising factorials near 1,
#   (a)_g / (1)_g,  (m - g + 1)_g / (theta + n + m - g)_g,  (b)_(m-g) / (theta + n)_(m-g),
# b = theta + n - a, which keeps its digits at any m, where differences of
# log-gamma functions would not.
log_table_growth <- function(g, m, s, n, alpha, theta) {
  kept <- staying_weight(s, 1, alpha)
  total <- total_weight(n, theta)
  # as written, not through opening_weight(): theta here may be a shifted
  # one (theta + n for the new tables), with no species count of its own
  rest <- (theta + alpha) + (n - s)
  value <- log_rising_ratio(kept, 1, alpha - (s - 1), g) +
    log_rising_ratio(m - g + 1, total + (m - g), (n - 1) + theta, g) +
    log_rising_ratio(rest, total, kept, m - g)
  value[is.infinite(theta)] <- ifelse(g == 0, 0, -Inf)[is.infinite(theta)]
  value
}

# log E[M_l] over n customers: l E[M_l] / n is the chance that the first
# customer's table ends with l, which grew by l - 1 of the n - 1 others.
log_mean_frequency <- function(l, n, alpha, theta) {
  value <- rep_len(-Inf, length(l))
  some <- l >= 1 & l <= n
  value[some] <- log(n[some] / l[some]) +
    log_table_growth(l[some] - 1, n[some] - 1, 1, 1, alpha[some], theta[some])
  value
}

# The new tables among m further customers, given n at k: (theta + k alpha)
# / (theta + n) of the spectrum of a restaurant of concentration theta + n.
log_mean_new_frequency <- function(l, m, n, k, alpha, theta) {
  args <- recycle_all(list(l = l, m = m, n = n, k = k, alpha = alpha, theta = theta))
  with(args, {
    seated <- n > 0 & is.finite(theta)
    share <- numeric(length(l))
    share[seated] <- log(opening_weight(k, alpha, theta)[seated]) -
      log(total_weight(n, theta)[seated])
    theta[seated] <- total_weight(n, theta)[seated]
    share + log_mean_frequency(l, m, alpha, theta)
  })
}

# E[M_l] after m further customers join the tables of a partition: each
# old table of size s <= l grows to l with its beta-binomial chance, and
# new tables add their own; one pass per distinct size.
mean_frequency_after <- function(l, m, data, alpha, theta) {
  n <- data$n
  value <- exp(log_mean_new_frequency(l, m, n, data$tables, alpha, theta))
  for (j in seq_along(data$size)) {
    s <- data$size[j]
    grows <- l >= s & l - s <= m
    value[grows] <- value[grows] + data$count[j] *
      exp(log_table_growth(l[grows] - s, m[grows], s, n, alpha[grows], theta[grows]))
  }
  value
}

# The chance that customer n + m + 1 joins a table then holding l
# customers: (l - alpha) E[M_l] / (theta + n + m) after the m in between,
# and for l = 0 the chance of a new table.
chance_by_frequency <- function(l, m, data, alpha, theta) {
  n <- data$n
  chance <- staying_weight(l, 1, alpha) * mean_frequency_after(l, m, data, alpha, theta) /
    total_weight(n + m, theta)
  chance[is.infinite(theta)] <- 0
  new <- l == 0
  chance[new] <- new_table_chance(m[new], n, data$tables, alpha[new], theta[new])
  chance
}

# log Var M_l = log(E + E^2 expm1(D)), D = log(E[M_l (M_l - 1)] / E^2), from
# the second factorial moment: two given disjoint sets of l customers are
# two tables with chance
#   (1 - alpha)_(l-1)^2 (theta + alpha) (theta + 2 alpha)_(n-2l) / (theta + 1)_(n-1),
# and there are n! / (l!^2 (n - 2l)!) ordered pairs of them. Where M_l is
# nearly Poisson E^2 expm1(D) nearly cancels E, so D is summed from ratios
# near 1 rather than as a difference of two logs.
log_frequency_variance <- function(l, n, alpha, theta) {
  log_mean <- log_mean_frequency(l, n, alpha, theta)
  pairs <- l >= 1 & 2 * l <= n & opening_weight(1, alpha, theta) > 0 & is.finite(theta)
  moment_ratio <- rep_len(-Inf, length(l))
  moment_ratio[pairs] <- log_pair_ratio(l[pairs], n[pairs], alpha[pairs], theta[pairs])
  value <- log_mean + log1p(pmax(mean_times_expm1(log_mean, moment_ratio), -1))
  # at most one table of l: M_l is 0 or 1, and its variance E (1 - E) takes
  # 1 - E from the log of E, which keeps its digits where E is near 1
  single <- 2 * l > n & l <= n
  value[single] <- log_mean[single] + log(-expm1(log_mean[single]))
  lone <- l == 1 & n >= 2 & is.finite(theta) & theta > n^2
  value[lone] <- log_singletons_variance(n[lone], alpha[lone], theta[lone])
  value[is.infinite(theta)] <- -Inf
  value
}

# E expm1(D) from log E and D, without the underflow of E or the overflow
# of expm1(D) that their plain product meets where E is below the least
# double and D above 709.
mean_times_expm1 <- function(log_mean, d) {
  out <- -exp(log_mean) * -expm1(d)
  up <- d > 0
  out[up] <- exp(log_mean[up] + d[up] + log(-expm1(-d[up])))
  out
}

# Where theta is far above n, nearly every customer sits alone, and the
# variance of M_1 is a small difference: E + E^2 expm1(D) loses about
# log10(theta / n) digits. With r1 = (theta + alpha)_(n-1) / (theta + 1)_(n-1)
# and r2 = (theta + 2 alpha)_(n-2) / (theta + alpha + 1)_(n-2), both near 1,
#   Var M_1 = n r1 (n (1 - r1) - (n - 1) (1 - r2)),
# which loses only about log10(n) digits, so it serves once theta > n^2.
log_singletons_variance <- function(n, alpha, theta) {
  opening <- opening_weight(1, alpha, theta)
  alone <- log_rising_ratio(opening, total_weight(1, theta), 1 - alpha, n - 1)
  pair_alone <- log_rising_ratio(opening + alpha, opening + 1, 1 - alpha, n - 2)
  log(n) + alone + log(n * -expm1(alone) - (n - 1) * -expm1(pair_alone))
}

# D, with N = n - 2l the customers outside the two tables, as the log of
# the share of pairs of l-sets that are disjoint, (N + 1)_l / (N + l + 1)_l,
# and of the Gamma part, whose factors paired customer by customer are near
# 1 once theta or n is large:
#   (theta + i) (theta + 2 alpha + i) / (theta + alpha + i)^2 = 1 - (alpha / (theta + alpha + i))^2
# for 0 < i < N, and for the last customers, j < l,
#   (theta + N + j) / (theta + alpha + N + j)  and  (theta + N + l + j) / (theta + alpha + N + j).
log_pair_ratio <- function(l, n, alpha, theta) {
  outside <- n - 2 * l
  opening <- opening_weight(1, alpha, theta)
  value <- log_rising_ratio(outside + 1, outside + l + 1, l, l)
  some <- outside > 0
  o <- outside[some]
  shortfall <- run_sum(even_run, opening[some] + 1, 1, o - 1, outer = 0, gap = -alpha[some]^2)
  value[some] <- value[some] + log1p(alpha[some] / opening[some]) - alpha[some]^2 * shortfall +
    log_rising_ratio(theta[some] + o, opening[some] + o, alpha[some], l[some]) -
    log_rising_ratio(opening[some] + o, theta[some] + o + l[some], l[some] - alpha[some], l[some])
  # with nobody outside, the first pair is (theta + l) / (theta + alpha)
  none <- !some
  value[none] <- value[none] +
    log_rising_ratio(theta[none] + 1, opening[none] + 1, alpha[none], l[none] - 1) -
    log_rising_ratio(opening[none], theta[none] + l[none], l[none] - alpha[none], l[none])
  value
}
