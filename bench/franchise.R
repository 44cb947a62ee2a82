# Paired timing of the franchise, in this process, against what it saves:
#   - ddishes(), one pass of the top level's chain over the tables, against
#     the same law as a sum over the tables' law of dtables() at each count
#     of tables, a chain per count;
#   - rfranchise() against rgcrp() over as many customers, the draw's own
#     seating, so the ratio is what the tables' dishes and the data frame add;
#   - dfranchise(), through the states of each restaurant's tables, at
#     sizes where the plain sum over every table count is still possible.
#
#   R CMD INSTALL . && Rscript bench/franchise.R [pairs]
library(dovix)
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))
args <- commandArgs(trailingOnly = TRUE)
pairs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 3L

# P(D = d) as the sum over t of P(T = t) P(K_t = d), with a chain per t.
dishes_by_counts <- function(d, n, alpha, theta, alpha0, theta0) {
  tables <- seq_len(sum(n))
  law <- Reduce(function(p, j) {
    stats::convolve(p, rev(dtables(0:n[j], n[j], alpha, theta)), type = "open")
  }, seq_along(n), 1)
  law <- law[-1L][tables]
  kept <- which(law > 1e-300)
  vapply(d, function(x) sum(law[kept] * dtables(x, tables[kept], alpha0, theta0)), 1)
}

# The partition's probability as the plain sum over every table count.
partition_by_every_count <- function(counts, alpha, theta, alpha0, theta0) {
  stirling <- function(m, l) {
    s <- matrix(0, m + 1, m + 1)
    s[1, 1] <- 1
    for (i in seq_len(m)) for (k in seq_len(i)) s[i + 1, k + 1] <- s[i, k] + (i - 1 - alpha * k) * s[i, k + 1]
    s[m + 1, l + 1]
  }
  grid <- as.matrix(expand.grid(lapply(counts, seq_len)))
  cells <- matrix(counts, nrow(grid), length(counts), byrow = TRUE)
  v <- function(n, k, a, t) prod(t + seq_len(k - 1) * a) / prod(t + seq_len(n - 1))
  rows <- nrow(counts)
  total <- 0
  for (g in seq_len(nrow(grid))) {
    l <- matrix(grid[g, ], rows)
    term <- prod(vapply(seq_len(rows), function(j) v(sum(counts[j, ]), sum(l[j, ]), alpha, theta), 1)) *
      prod(mapply(stirling, counts, l)) * v(sum(l), ncol(counts), alpha0, theta0) *
      prod(vapply(colSums(l), function(c) prod(seq_len(c - 1) - alpha0), 1))
    total <- total + term
  }
  total
}

n <- c(300, 200)
counts <- matrix(c(4, 3, 2, 3, 2, 4), 2)
dish <- rep(rep(1:3, 2), counts)
restaurant <- rep(rep(1:2, 3), counts)
# the baselines are the same laws
stopifnot(isTRUE(all.equal(dishes_by_counts(1:60, n, 0.5, 1, 0.3, 2), ddishes(1:60, n, 0.5, 1, 0.3, 2))),
          isTRUE(all.equal(partition_by_every_count(counts, 0.3, 1, 0.2, 2),
                           dfranchise(dish, restaurant, 0.3, 1, 0.2, 2))))
cat(sprintf("%d pairs; seconds of the first call, and its median ratio to the second\n\n", pairs))
print_paired_ratios(list(
  list(label = "a chain per t / ddishes(1:60, c(300, 200), 0.5, 1, 0.3, 2)",
       f = function() dishes_by_counts(1:60, n, 0.5, 1, 0.3, 2),
       baseline = function() ddishes(1:60, n, 0.5, 1, 0.3, 2)),
  list(label = "rfranchise(c(1e6, 1e6), 0.5, 1, 0.5, 1) / rgcrp(2e6, 0.5, 1)",
       f = function() rfranchise(c(1e6, 1e6), 0.5, 1, 0.5, 1),
       baseline = function() rgcrp(2e6, 0.5, 1)),
  list(label = "every table count / dfranchise(), 2 restaurants, 18 customers",
       f = function() partition_by_every_count(counts, 0.3, 1, 0.2, 2),
       baseline = function() dfranchise(dish, restaurant, 0.3, 1, 0.2, 2))
), pairs)
