# Moments of a partition given its number of customers n and of tables k,
# at any n: from the chain of the number of tables rather than from the
# configurations.
#
# The chain's step from i customers at K tables depends on (i, K) alone, so
# that for genes 1 .. r forming a given partition with b tables,
#   P(that partition, K_n = k) = P(that partition) h(r, b),
#   h(r, b) = P(K_n = k | K_r = b).
# By exchangeability, with F = sum_i n_i^2 / n^2 = S / n^2 and P the number
# of pairs of genes that share a table (S = n + 2 P), everything the mean
# and variance of F need is the chance given k that two, three, or two
# pairs of genes share tables:
#   p2  = P({12}) h(2, 1) / h(1, 1),
#   p3  = P({123}) h(3, 1) / h(1, 1),
#   p22 = (P({1234}) h(4, 1) + P({12}{34}) h(4, 2)) / h(1, 1).
# The law given k does not depend on theta, so theta is taken where k is
# the mean of K_n: there h(4, .) sits in the middle of its chain's window,
# where each probability keeps its relative digits. The h(r, .) below
# r = 4 follow from h(4, .) by single steps of the chain, sums of terms
# >= 0.

# The homozygosity's mean and variance given (n, k), by enumeration where
# the configurations are few.
homozygosity_moments <- function(n, k, alpha) {
  if (k == 1 || k == n) return(c(mean = if (k == 1) 1 else 1 / n, variance = 0))
  if (configuration_count(n, k) <= limit("enumerated_moments")) {
    return(enumerated_homozygosity(n, k, alpha))
  }
  chances <- sharing_chances(n, k, alpha)
  pairs <- n * (n - 1) / 2
  # C(n,2)^2 = C(n,2) + n(n-1)(n-2) + C(n,2) C(n-2,2), so that each kind of
  # pair of pairs carries its own covariance
  with(as.list(chances), {
    pair_variance <- pairs * p2 * (1 - p2) + n * (n - 1) * (n - 2) * (p3 - p2^2) +
      pairs * (n - 2) * (n - 3) / 2 * (p22 - p2^2)
    c(mean = (n + 2 * pairs * p2) / n^2, variance = 4 * pair_variance / n^4)
  })
}

# p2, p3 and p22 for 1 < k < n, n >= 4.
sharing_chances <- function(n, k, alpha) {
  theta <- solve_theta(n, k, alpha)
  h4 <- chances_from_four(n, k, alpha, theta)
  open <- function(seated, tables) opening_weight(tables, alpha, theta) / total_weight(seated, theta)
  step <- function(seated, tables, up, same) {
    o <- open(seated, tables)
    o * up + (1 - o) * same
  }
  h3 <- c(step(3, 1, h4[2], h4[1]), step(3, 2, h4[3], h4[2]), step(3, 3, h4[4], h4[3]))
  h2 <- c(step(2, 1, h3[2], h3[1]), step(2, 2, h3[3], h3[2]))
  h1 <- step(1, 1, h2[2], h2[1])
  joins <- function(seated, sizes) (sizes - alpha) / total_weight(seated, theta)
  pair <- joins(1, 1)
  triple <- pair * joins(2, 2)
  all_four <- triple * joins(3, 3)
  two_pairs <- pair * open(2, 1) * joins(3, 1)
  c(p2 = pair * h2[1] / h1, p3 = triple * h3[1] / h1,
    p22 = (all_four * h4[1] + two_pairs * h4[2]) / h1)
}

# h(4, b) = P(K_n = k | K_4 = b), b = 1 .. 4. Without a discount the tables
# the last n - 4 open do not depend on b, and one transform gives all four
# where it keeps its digits; otherwise each b is its own chain.
chances_from_four <- function(n, k, alpha, theta) {
  opened <- k - 1:4
  if (alpha == 0) {
    window <- sound_bernoulli_window(openings_chain(n - 4, 4, 1, 0, theta))
    if (!is.null(window)) return(window_density(window, opened, log = FALSE))
  }
  vapply(1:4, function(b) {
    if (opened[b] < 0) return(0)
    chain <- openings_chain(n - 4, 4, b, alpha, theta)
    stop_beyond_reach(chain, opened[b], given_tables_instead, reach = limit("given_chain_seconds"))
    window_density(openings_law(chain, opened[b]), opened[b], log = FALSE)
  }, 1)
}

given_tables_instead <- paste(
  "without a discount the moments come from the characteristic function wherever it keeps its",
  "digits, and rsizes_given() draws partitions given k to estimate them."
)

# E[A_i | n, k] and E[A_i A_j | n, k], A_l the number of tables of l
# customers, from the chance that given sets of customers make whole tables:
# by exchangeability, that the last s customers make b tables of the given
# sizes and the first n - s make the other k - b. Over the ordered choices
# of the sets,
#   E[A_i]       = C(n, i) w_i W(n - i, k - 1) / W(n, k),
#   E[A_i A_j]   = C(n, i) C(n - i, j) w_i w_j W(n - i - j, k - 2) / W(n, k)   (i != j),
#   E[A_i (A_i - 1)] the same with j = i,
# w_l = (1 - alpha)_(l-1), and W(m, c), the total weight of the ways m
# customers fill c tables, is P(K_m = c) (theta + 1)_(m-1) / prod_(r<c) (theta + r alpha)
# at any theta, taken where k is the mean of K_n. `j` is 0 for the first
# moment; i = j gives E[A_i^2]. For one (n, k, alpha).
given_frequency_moments <- function(i, j, n, k, alpha) {
  args <- recycle_all(list(i = i, j = j))
  i <- args$i
  j <- args$j
  if (configuration_count(n, k) <= limit("enumerated_moments")) {
    return(enumerated_frequency_moments(i, j, n, k, alpha))
  }
  blocks <- 1 + (j > 0)
  left <- n - i - j
  value <- numeric(length(i))
  # every table holds at least one customer, and the rest need k - b tables
  possible <- i >= 1 & blocks <= k & left >= k - blocks & (left == 0) == (k == blocks)
  some <- possible & left > 0
  theta <- solve_theta(n, k, alpha)
  log_p <- log_tables_density(c(k, k - blocks[some]), c(n, left[some]), alpha, theta)
  rest <- numeric(length(i))  # log P(K_left = k - b) - log P(K_n = k)
  rest[some] <- log_p[-1L] - log_p[1L]
  rest[possible & left == 0] <- -log_p[1L]
  value[possible] <- with(list(i = i[possible], j = j[possible], b = blocks[possible],
                               rest = rest[possible]), {
    exp(lchoose(n, i) + lchoose(n - i, j) + log_table_weight(i, alpha) +
          log_table_weight(pmax(j, 1), alpha) +
          rest + log(opening_weight(k - 1, alpha, theta)) +
          ifelse(b == 2, log(opening_weight(k - 2, alpha, theta)), 0) -
          run_sum(log_run, total_weight(n - i - j, theta), 1, i + j))
  })
  same <- j == i & i > 0
  if (any(same)) value[same] <- value[same] + given_frequency_moments(i[same], 0, n, k, alpha)
  value
}

# log P(K_m = x) at one alpha and theta, elementwise. Without a discount,
# where the chain would take over a second, from the transform's window
# where it keeps its digits, whose probabilities above 1e-5 keep a
# relative 1e-9; the rest, and every law with a discount, from the exact
# law.
log_tables_density <- function(x, m, alpha, theta) {
  value <- rep(NA_real_, length(x))
  if (alpha == 0) {
    for (at in same_parameters(m)) {
      chain <- openings_chain(m[at[1L]], 0, 0, 0, theta)
      if (law_seconds(chain) <= 1) next
      window <- sound_bernoulli_window(chain)
      if (is.null(window)) next
      p <- window_density(window, x[at], log = FALSE)
      value[at[p >= 1e-5]] <- log(p[p >= 1e-5])
    }
  }
  rest <- is.na(value)
  if (any(rest)) {
    value[rest] <- law_density(recycle_all(list(x = x[rest], n = m[rest], alpha = alpha,
                                                theta = theta)),
                               tables_family, log = TRUE)
  }
  value
}

# f(n, k, alpha, at) for each distinct (n, k, alpha) of checked, recycled
# arguments, `at` the positions that share it: the values there.
by_given_set <- function(args, f) {
  value <- numeric(length(args$n))
  for (at in same_parameters(args$n, args$k, args$alpha)) {
    value[at] <- f(args$n[at[1L]], args$k[at[1L]], args$alpha[at[1L]], at)
  }
  value
}
