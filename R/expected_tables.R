expected_tables <- function(n, alpha = 0, theta = 1) {
  counts <- check_counts(n)
  discounts <- check_numbers(alpha, "alpha")
  concentrations <- check_numbers(theta, "theta")
  args <- recycle_all(list(n = counts, alpha = discounts, theta = concentrations))
  check_discount(args$alpha, args$theta)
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
# forms whose terms are all >= 0, so nothing cancels, down to
# theta = -alpha and up to theta = Inf (every customer opens a table).
# Rounding can only take the mean past its bounds by an ulp, which the
# bounds take back.
mean_openings <- function(steps, seated, tables, alpha, theta) {
  with(recycle_all(list(steps = steps, seated = seated, tables = tables, alpha = alpha,
                        theta = theta)), {
    sums <- table_opening_sums(steps, alpha, theta + (seated - 1))
    value <- ifelse(alpha == 0, theta * sums,
                    opening_weight(tables, alpha, theta) / alpha * expm1(sums))
    value <- pmin(pmax(value, 0), steps)
    value[steps == 0] <- 0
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

# sum_{i=1}^{m} f(theta + i), with f(x) = 1 / x when alpha = 0 and
# log1p(alpha / x) otherwise, elementwise: term by term up to `head` terms,
# and past them by the difference of the asymptotic series of digamma or
# lgamma, which from arguments beyond `head` on are accurate to the last
# bit. The number of terms past the head is passed as it is, since
# theta + m loses it when theta is large.
table_opening_sums <- function(m, alpha, theta, head = 64) {
  out <- numeric(length(m))
  some <- which(m >= 1 & is.finite(theta))
  if (length(some) == 0L) return(out)
  m <- m[some]
  alpha <- alpha[some]
  theta <- theta[some]
  discounted <- alpha != 0
  sums <- numeric(length(m))
  for (i in seq_len(min(max(m), head))) {
    x <- theta + i
    term <- 1 / x
    term[discounted] <- log1p(alpha[discounted] / x[discounted])
    sums <- sums + ifelse(i <= m, term, 0)
  }
  from <- theta + (head + 1)
  beyond <- m - head
  flat <- which(beyond > 0 & alpha == 0)
  sums[flat] <- sums[flat] + digamma_difference(from[flat], beyond[flat])
  shifted <- which(beyond > 0 & alpha != 0)
  sums[shifted] <- sums[shifted] +
    lgamma_shift_difference(from[shifted], beyond[shifted], alpha[shifted])
  out[some] <- sums
  out
}

# digamma(from + beyond) - digamma(from) for from >= 64, from
#   digamma(x) ~ log x - 1 / (2x) - sum_k B_2k / (2k x^2k),
# each difference of powers written without cancellation.
digamma_difference <- function(from, beyond) {
  bernoulli <- c(1 / 6, -1 / 30, 1 / 42, -1 / 30, 5 / 66, -691 / 2730)
  value <- log1p(beyond / from) + power_difference(from, beyond, 1) / 2
  for (k in seq_along(bernoulli)) {
    value <- value + bernoulli[k] / (2 * k) * power_difference(from, beyond, 2 * k)
  }
  value
}

# D(from + beyond) - D(from) with D(x) = lgamma(x + a) - lgamma(x), for
# from >= 64, from
#   D(x) ~ a log x + sum_k (-1)^(k+1) (B_{k+1}(a) - B_{k+1}(0)) / (k (k+1) x^k),
# with Bernoulli polynomials B.
lgamma_shift_difference <- function(from, beyond, a) {
  value <- a * log1p(beyond / from)
  for (k in 1:12) {
    coefficient <- (-1)^(k + 1) * shifted_bernoulli(k + 1, a) / (k * (k + 1))
    value <- value - coefficient * power_difference(from, beyond, k)
  }
  value
}

# 1 / from^k - 1 / (from + beyond)^k; for k = 1 as beyond / (from (from +
# beyond)), which keeps the digits that from + beyond - from loses.
power_difference <- function(from, beyond, k) {
  to <- from + beyond
  if (k == 1) beyond / (from * to) else 1 / from^k - 1 / to^k
}

# B_j(a) - B_j(0) = sum_{i < j} choose(j, i) B_i a^(j - i), with B_1 = -1/2,
# by Horner's rule in a.
shifted_bernoulli <- function(j, a) {
  numbers <- c(1, -1 / 2, 1 / 6, 0, -1 / 30, 0, 1 / 42, 0, -1 / 30, 0, 5 / 66, 0, -691 / 2730)
  value <- 0
  for (i in 0:(j - 1)) value <- (value + choose(j, i) * numbers[i + 1]) * a
  value
}
