# The law of the tables that a chain opens with a negative discount, from
# the Dirichlet-multinomial form rather than the chain: with s customers
# seated at K of the m species, each seen species weighs its count plus a
# = -alpha and each unseen one a, s + m a in all. The next M customers meet
# none of v given unseen species with chance
#   R(v) = (s + theta - v a)_M / (s + theta)_M,
# so by inclusion-exclusion over the U = m - K unseen ones, with u of them
# still unseen at the end,
#   P(U - u opened) = C(U, u) sum_i (-1)^i C(U - u, i) R(u + i).
# Its terms fall like those of a Poisson series in lambda = U R(1), the
# expected number still unseen, and their sum is smaller than the sum of
# their sizes by about exp(2 lambda). That is small just where the chain,
# which takes every one of the M customers, is out of reach: M large
# against the species left to meet. Each R(v) comes from a rate run, with
# its digits at any M.

# The sums are used while they lose at most about four digits (lambda up
# to 4), over at most limit("species_sum_width") counts, with `species_sum_terms`
# terms each: lambda^i / i! is below 1e-24 of the first past 40 at lambda = 4.
species_sum_lambda <- 4
species_sum_terms <- 60
species_sum_loss <- 1e4

# The window of the law from the top of the support, U openings, down past
# `deepest` (a table count, with the chain's offset) to where the law is
# negligible, as the chain's window is; NULL where the sums would not keep
# their digits or the window would be too wide.
species_sum_law <- function(chain, deepest = Inf) {
  a <- -chain$alpha
  unseen <- species_count(chain$alpha, chain$theta) - chain$tables
  if (unseen < 1 || chain$support[2L] - chain$offset != unseen) return(NULL)
  total <- chain$seated + chain$theta
  missed <- function(v) log_rising_ratio(total - v * a, total, v * a, chain$steps)
  if (!(unseen * exp(missed(1)) <= species_sum_lambda)) return(NULL)
  low <- min(unseen, max(unseen - (deepest - chain$offset), 0) + 40)
  repeat {
    if (low + 1 > limit("species_sum_width")) return(NULL)
    log_p <- species_sums(unseen, 0:low, missed)
    if (is.null(log_p)) return(NULL)
    if (low == unseen || log_p[low + 1] < log(negligible_probability)) break
    low <- min(unseen, 2 * low)
  }
  log_p <- rev(log_p)
  c(chain, list(first = chain$offset + unseen - low, p = exp(log_p), log_p = log_p))
}

# log P(u still unseen) for each u, from the inclusion-exclusion sums with
# `missed(v)` = log R(v); NULL where one of them loses its digits.
species_sums <- function(unseen, u, missed) {
  i <- 0:species_sum_terms
  ratios <- missed(0:min(unseen, max(u) + species_sum_terms))
  # C(U - u, i) is 0 past i = U - u
  seen <- unseen - u
  log_terms <- lchoose(unseen, u) + outer(seen, i, lchoose) +
    ratios[pmin(outer(u, i, `+`), unseen) + 1]
  log_terms[outer(seen, i, `<`)] <- -Inf
  lead <- apply(log_terms, 1L, max)
  scaled <- exp(log_terms - lead)
  sums <- as.vector(scaled %*% (-1)^i)
  # the cancellation, and what the terms past the last would add
  kept <- sums > 0 & rowSums(scaled) <= species_sum_loss * sums &
    scaled[, length(i)] <= 1e-17 * sums
  if (!all(kept)) return(NULL)
  lead + log(sums)
}
