# The expected number of distinct tables in a subsample of m of the n
# customers drawn without replacement (Hurlbert 1971), its variance (Heck,
# van Belle and Simberloff 1975), and the subsample's coverage (Chao and
# Jost 2012), grouped by table size. A table of size s is missed with
# chance C(n - s, m) / C(n, m), a ratio of rising factorials near 1 when s
# is small against n - m, taken as a run of logs.
rarefied_tables <- function(m, data) {
  n <- data$n
  size <- data$size
  count <- data$count
  # log C(n - s, m) / C(n, m) = sum_{i<s} log1p(-m / (n - i)), a row per s:
  # for the sizes up to `by_product`, as running sums over s at each m (a
  # relative error below s times the rounding), and beyond as runs. In
  # logs, the chance of seeing a table, -expm1 of it, keeps its digits
  # where it is near 0 (one customer drawn from a trillion).
  missed_log <- function(s) {
    out <- matrix(-Inf, length(s), length(m))
    short <- s <= by_product
    if (any(short)) {
      top <- max(s[short])
      for (j in seq_along(m)) {
        if (m[j] <= n) {
          out[short, j] <- cumsum(log1p(pmax(-m[j] / (n - 0:(top - 1)), -1)))[s[short]]
        }
      }
    }
    if (!all(short)) out[!short, ] <- subsample_ratios(s[!short], m, n, log = TRUE)
    out
  }
  missed <- function(s) exp(missed_log(s))
  q_log <- missed_log(size)
  q <- exp(q_log)
  expected <- colSums(count * -expm1(q_log))
  # sum over pairs of tables i < j of (q_ij - q_i q_j), q_ij = C(n - s - t, m) / C(n, m)
  # taken once per distinct s + t
  pair_sum <- outer(size, size, "+")
  pair_count <- outer(count, count)
  diag(pair_count) <- count * (count - 1) / 2
  upper <- upper.tri(pair_sum, diag = TRUE)
  pairs <- tapply(pair_count[upper], pair_sum[upper], sum)
  pairs <- pairs[pairs > 0]
  together <- colSums(as.vector(pairs) * missed(as.numeric(names(pairs))))
  single <- colSums(count * q)
  variance <- colSums(count * q * (1 - q)) + 2 * together - (single^2 - colSums(count * q^2))
  # the chance mass of the subsample's unseen tables, as the share of the
  # next draw (Chao and Jost 2012): n_j / n C(n - n_j, m) / C(n - 1, m)
  unseen <- missed_next(m, data)
  coverage <- 1 - unseen
  # the full sample's coverage, by the Good-Turing estimate Chao and Jost
  # refine with the doubletons
  full <- m >= n
  f1 <- sum(count[size == 1])
  f2 <- sum(count[size == 2])
  # with one customer, (n - 1) f1 + 2 f2 is 0: Good and Turing's 1 - f1 / n
  coverage[full] <- 1 - f1 / n * if (f1 == 0) 0 else if (n == 1) 1 else
    (n - 1) * f1 / ((n - 1) * f1 + 2 * f2)
  expected[full] <- data$tables
  variance[full] <- 0
  list(expected = expected, variance = pmax(variance, 0), coverage = coverage)
}

# sum_j n_j / n C(n - n_j, m) / C(n - 1, m), for m < n, grouped by size:
# C(n - s, m) / C(n - 1, m) = (n - m - s + 1)_(s - 1) / (n - s + 1)_(s - 1).
missed_next <- function(m, data) {
  ratios <- subsample_ratios(data$size, m, data$n, data$size - 1)
  colSums(data$count * data$size / data$n * ratios)
}

# (n - m - s + 1)_j / (n - s + 1)_j with j = `factors`, as a matrix with a
# row per s and a column per m: 0 where fewer than m customers lie outside
# a table of s.
subsample_ratios <- function(s, m, n, factors = s, log = FALSE) {
  sizes <- rep(s, times = length(m))
  steps <- rep(m, each = length(s))
  value <- rep(-Inf, length(steps))
  some <- n - sizes >= steps
  value[some] <- log_rising_ratio(n - steps[some] - sizes[some] + 1, n - sizes[some] + 1,
                                  steps[some], rep(factors, times = length(m))[some])
  matrix(if (log) value else exp(value), length(s))
}

by_product <- 2^20
