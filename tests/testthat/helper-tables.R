# The law of the number of tables by brute force: dgcrp() summed over every
# set partition with k blocks.
tables_by_enumeration <- function(n, alpha, theta) {
  partitions <- all_partitions(n)
  blocks <- vapply(partitions, max, integer(1))
  p <- dgcrp(partitions, alpha, theta)
  vapply(seq_len(n), function(k) sum(p[blocks == k]), numeric(1))
}

# Unsigned Stirling numbers of the first kind |s(n, k)|, k = 1..n, exact in
# doubles while n! < 2^53.
stirling_first <- function(n) {
  row <- 1  # n = 1
  for (m in seq_len(n - 1)) row <- c(m * row, 0) + c(0, row)
  row
}

# Relative difference, exact zeros required to match.
expect_relative <- function(actual, expected, tolerance, info = NULL) {
  expect_identical(actual == 0, expected == 0, info = info)
  nonzero <- expected != 0
  expect_lte(max(c(0, abs(actual[nonzero] / expected[nonzero] - 1))), tolerance, label = info)
}

# Every continuation of a partition x (labels 1..k in order of first use)
# by m customers, as label vectors that number new tables after k, with its
# exact probability dgcrp(c(x, y)) / dgcrp(x).
all_continuations <- function(x, m, alpha, theta) {
  k <- max(c(x, 0L))
  whole <- Filter(function(y) all(y[seq_along(x)] == x), all_partitions(length(x) + m))
  continuations <- lapply(whole, function(y) y[-seq_along(x)])
  p <- dgcrp(whole, alpha, theta) / dgcrp(x, alpha, theta)
  list(y = continuations, p = p,
       new = vapply(continuations, function(y) max(c(y, k)) - k, numeric(1)))
}

# log P(K_n = k) for k = 1..top by the seating chain carried in logarithms,
# which has no floor: the reference for the far tails. Counts only grow, so
# those above `top` can be dropped without changing the ones below.
log_law_by_chain <- function(n, alpha, theta, top = n) {
  lp <- 0  # K_1 = 1
  for (i in seq_len(n - 1)) {
    k <- seq_along(lp)
    stay <- log((i - k * alpha) / (i + theta))
    open <- log((theta + k * alpha) / (i + theta))
    grown <- c(lp + stay, -Inf)
    opened <- c(-Inf, lp + open)
    larger <- pmax(grown, opened)
    lp <- ifelse(larger == -Inf, -Inf, larger + log1p(exp(-abs(grown - opened))))
    lp <- lp[seq_len(min(length(lp), top))]
  }
  lp
}

# The variance of the table count by the one-step recursion
#   v <- v (1 + 2 alpha / (theta + i)) + p q,  p = (theta + alpha e) / (theta + i),
#   e <- e + p,
# started from `tables` tables among `seated` customers; each element is the
# variance after that many further customers. The chance of staying,
# q = 1 - p = (i - e + (1 - alpha) e) / (theta + i), is carried as i - e so
# that it keeps its digits when alpha is near 1.
variance_by_recursion <- function(steps, seated, tables, alpha, theta) {
  v <- numeric(steps + 1)
  e <- tables
  stayed <- seated - tables
  for (j in seq_len(steps)) {
    total <- theta + seated + j - 1
    p <- (theta + alpha * e) / total
    q <- (stayed + (1 - alpha) * e) / total
    v[j + 1] <- v[j] * (1 + 2 * alpha / total) + p * q
    e <- e + p
    stayed <- stayed + q
  }
  v
}

# openings_band()'s limit and normal bands, taken past the chain's reach
# (and, for a negative discount, without the exact sums) even where the
# exact law is cheap, against qnew_tables() for each row of `cases` (m, n, k, alpha,
# theta): every quantile within one table, and, rounded to the nearest
# count, most of them exact, which a shift of one table would not leave.
expect_band_near_exact <- function(cases, method) {
  probs <- c(0.025, 0.1, 0.25, 0.5, 0.75, 0.9, 0.975)
  matched <- 0
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      band <- openings_band(probs, m, n, k, alpha, theta, exact_reach = -1, species_sums = FALSE)
      expect_identical(band$method, method)
      exact <- qnew_tables(probs, m, n, k, alpha, theta)
      expect_lte(max(abs(band$ends - exact)), 1, label = sprintf("m = %g, n = %g", m, n))
      matched <<- matched + sum(band$ends == exact)
    })
  }
  expect_gte(matched, 0.75 * length(probs) * nrow(cases))
}

# n - E K_n, the expected number of customers who join a table, by its own
# recursion d_{i+1} = d_i + (i (1 - alpha) + alpha d_i) / (theta + i),
# whose terms are all >= 0: a reference that keeps its digits when nearly
# every customer opens a table.
deficit_by_recursion <- function(n, alpha, theta) {
  d <- 0
  for (i in seq_len(n - 1)) d <- d + (i * (1 - alpha) + alpha * d) / (theta + i)
  d
}
