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

# The homozygosity's mean and variance given (n, k), one pair of values a
# configuration count can't enumerate. `call` is the front end's, for a
# chain out of reach.
homozygosity_moments <- function(n, k, alpha, call) {
  if (k == 1 || k == n) return(c(mean = if (k == 1) 1 else 1 / n, variance = 0))
  if (configuration_count(n, k) <= most_configurations / 10) {
    return(enumerated_homozygosity(n, k, alpha))
  }
  chances <- sharing_chances(n, k, alpha, call)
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
sharing_chances <- function(n, k, alpha, call) {
  theta <- solve_theta(n, k, alpha)
  h4 <- chances_from_four(n, k, alpha, theta, call)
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
# the last n - 4 open do not depend on b, and one transform gives all four;
# with one, each b is its own chain.
chances_from_four <- function(n, k, alpha, theta, call) {
  opened <- k - 1:4
  if (alpha == 0) {
    window <- bernoulli_window(openings_chain(n - 4, 4, 1, 0, theta))
    at <- opened - window$first + 1
    return(ifelse(at >= 1 & at <= length(window$p), window$p[pmax(at, 1)], 0))
  }
  vapply(1:4, function(b) {
    if (opened[b] < 0) return(0)
    chain <- openings_chain(n - 4, 4, b, alpha, theta)
    stop_beyond_reach(chain, opened[b], given_tables_instead, call, reach = given_chain_reach)
    law <- openings_law(chain, opened[b])
    at <- opened[b] - law$first + 1
    if (at >= 1 && at <= length(law$p)) law$p[at] else 0
  }, 1)
}

# Each of the four chains with a discount may take this many seconds.
given_chain_reach <- 15

given_tables_instead <- paste(
  "without a discount the moments come from a transform at any size, and rsizes_given()",
  "draws partitions given k to estimate them."
)

# E[A_l | n, k], the expected number of tables of l customers given k: one
# table of the last l customers, the first n - l at k - 1 tables, over all
# choices of the l:
#   C(n, l) P(K_(n-l) = k - 1) (theta + (k - 1) alpha) (1 - alpha)_(l-1) / (theta + n - l)_l / P(K_n = k),
# at any theta, taken where k is the mean of K_n. For one (n, k, alpha).
given_frequencies <- function(l, n, k, alpha, call) {
  value <- numeric(length(l))
  inside <- l >= 1 & l <= n - k + 1 & l == round(l)
  if (k == 1) return(as.numeric(l == n))
  if (configuration_count(n, k) <= most_configurations / 10) {
    value[inside] <- enumerated_frequencies(l[inside], n, k, alpha)
    return(value)
  }
  l <- l[inside]
  theta <- solve_theta(n, k, alpha)
  args <- recycle_all(list(x = c(k, rep(k - 1, length(l))), n = c(n, n - l),
                           alpha = alpha, theta = theta))
  log_p <- law_density(args, tables_family, log = TRUE, call)
  value[inside] <- exp(lchoose(n, l) + log_p[-1L] - log_p[1L] +
                         log(opening_weight(k - 1, alpha, theta)) +
                         run_sum(log_run, 1 - alpha, 1, l - 1) -
                         run_sum(log_run, total_weight(n - l, theta), 1, l))
  value
}

# E F or Var F for each element of checked, recycled (n, k, alpha), once
# for each distinct set.
homozygosity_by_element <- function(args, which, call) {
  value <- numeric(length(args$n))
  for (at in same_parameters(args$n, args$k, args$alpha)) {
    value[at] <- homozygosity_moments(args$n[at[1L]], args$k[at[1L]], args$alpha[at[1L]],
                                      call)[[which]]
  }
  value
}
