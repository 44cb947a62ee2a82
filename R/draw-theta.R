# The auxiliary variables of the Gibbs step for theta.

# sum(y_i), i < k, drawn a block of tables at a time so that memory stays
# bounded whatever k.
kept_openings <- function(theta, k, alpha, block = 2^20) {
  total <- 0
  for (from in seq(1, k - 1, by = block)) {
    i <- from + seq_len(min(block, k - from)) - 1
    total <- total + sum(runif(length(i)) < theta / (theta + i * alpha))
  }
  total
}

# About a second per chain.
most_openings <- 1e8
