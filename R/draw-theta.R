# One exact Gibbs step for theta given n customers at k tables, under a
# Gamma(shape, rate) prior, for each element of `theta` (many chains at
# once). The posterior
#   p(theta | alpha, k) ∝ pi(theta) prod_{i<k} (theta + i alpha) / (theta + 1)_(n-1)
# is the margin of a joint law with two kinds of auxiliary variables:
# 1 / (theta + 1)_(n-1) = B(theta + 1, n - 1) / Gamma(n - 1) brings
# x ~ Beta(theta + 1, n - 1), whose density carries x^theta; and each
# factor theta + i alpha, split as theta or i alpha, brings
# y_i ~ Bernoulli(theta / (theta + i alpha)), which is 1 without a
# discount. Given them theta is Gamma(shape + sum(y), rate - log x).
gibbs_theta <- function(theta, n, k, alpha, shape, rate) {
  chains <- length(theta)
  log_x <- if (n >= 2) log(rbeta(chains, theta + 1, n - 1)) else numeric(chains)
  openings <- if (k < 2) numeric(chains) else if (alpha == 0) rep(k - 1, chains) else {
    if (chains * (k - 1) <= limit("opening_block")) {
      # every chain's chances at once, a row per table
      chances <- outer(seq_len(k - 1) * alpha, theta, function(weight, t) t / (t + weight))
      colSums(matrix(runif(chains * (k - 1)), k - 1) < chances)
    } else {
      vapply(theta, kept_openings, numeric(1), k = k, alpha = alpha)
    }
  }
  value <- rgamma(chains, shape + openings, rate - log_x)
  # a shape far below 1 can draw a Gamma variable that underflows to 0,
  # which no chain could leave
  pmax(value, .Machine$double.xmin)
}

# sum(y_i), i < k, drawn a block of tables at a time so that memory stays
# bounded whatever k.
kept_openings <- function(theta, k, alpha, block = limit("opening_block")) {
  total <- 0
  for (from in seq(1, k - 1, by = block)) {
    i <- from + seq_len(min(block, k - from)) - 1
    total <- total + sum(runif(length(i)) < theta / (theta + i * alpha))
  }
  total
}
