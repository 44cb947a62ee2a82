# Brute force over the partitions of n into k parts, written from the
# definition and sharing nothing with the package: each partition as a
# vector of class sizes, with its probability given (n, k) under the
# two-parameter sampling formula, normalized over all of them.
integer_partitions <- function(n, k, largest = n) {
  if (k == 0) return(if (n == 0) list(integer(0)) else list())
  if (n < k) return(list())
  out <- list()
  for (first in seq(min(largest, n - k + 1), 1)) {
    if (first * k < n) break
    for (rest in integer_partitions(n - first, k - 1, first)) out[[length(out) + 1]] <- c(first, rest)
  }
  out
}

given_law <- function(n, k, alpha = 0, parts = integer_partitions(n, k)) {
  log_weight <- vapply(parts, function(s) {
    table_weights <- sum(vapply(s, function(size) sum(log(seq_len(size - 1) - alpha)), 1))
    lfactorial(n) - sum(lfactorial(s)) - sum(lfactorial(table(s))) + table_weights
  }, 1)
  p <- exp(log_weight - max(log_weight))
  list(parts = parts, p = p / sum(p))
}

# The law of the sizes in order of first use: the class of gene 1, then of
# the first gene outside it, and so on, over all compositions of n.
first_use_law <- function(n, k, alpha = 0) {
  grid <- as.matrix(expand.grid(rep(list(seq_len(n - k + 1)), k)))
  comps <- grid[rowSums(grid) == n, , drop = FALSE]
  log_p <- apply(comps, 1, function(s) {
    before <- cumsum(c(0, s[-k]))
    sum(lchoose(n - before - 1, s - 1)) + sum(lgamma(s - alpha) - lgamma(1 - alpha))
  })
  p <- exp(log_p - max(log_p))
  list(keys = apply(comps, 1, paste, collapse = ","), p = p / sum(p))
}

homozygosity_of <- function(s) sum(s^2) / sum(s)^2
