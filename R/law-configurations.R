# The law of a partition given its number of customers n and of tables k.
# Every seating with those two numbers carries the same factors of theta,
# theta + alpha, ..., and the same totals, so given (n, k) a partition's
# probability is proportional to
#   n! / (prod_i n_i! prod_j a_j!) prod_i (1 - alpha)_(n_i - 1),
# n_i the table sizes and a_j the number of tables of size j: it does not
# depend on theta. The configurations are enumerated here while they are
# few; the statistics of the tests of neutrality are written once, for
# enumerated configurations and drawn ones alike.

# The number of partitions of n into exactly k parts, or Inf once it is
# surely above `above`. With one customer at each table first, it is the
# number of partitions of the r = n - k left over into at most min(k, r)
# parts; from three parts on, that is at least round((r + 3)^2 / 12), the
# number into at most three.
configuration_count <- function(n, k, above = limit("max_configurations")) {
  r <- n - k
  q <- min(k, r)
  if (q <= 1) return(1)
  if (q == 2) return(floor(r / 2) + 1)
  if (r^2 / 12 > above) return(Inf)
  # partitions of 0 .. r into parts of at most j, j = 1 .. q, by blocks of j
  ways <- rep(1, r + 1)
  for (j in 2:q) {
    for (from in seq(j, r, by = j)) {
      to <- min(from + j - 1, r)
      ways[from:to + 1] <- ways[from:to + 1] + ways[from:to - j + 1]
    }
  }
  ways[r + 1]
}

# The partitions of n into k parts, as the excesses over one customer a
# table: a matrix of q = min(k, n - k) rows, each column a partition of
# n - k in decreasing order padded with zeros; the other k - q tables hold
# one customer each. Built one row at a time: a part of at least
# ceiling(rest / rows left) and at most the part above it.
configurations <- function(n, k) {
  r <- n - k
  q <- min(k, r)
  parts <- matrix(numeric(0), 0L, 1L)
  rest <- r
  above <- r
  for (row in seq_len(q)) {
    low <- ceiling(rest / (q - row + 1))
    high <- pmin(above, rest)
    choices <- pmax(high - low + 1, 0)
    from <- rep.int(seq_along(rest), choices)
    part <- low[from] + sequence(choices) - 1
    parts <- rbind(parts[, from, drop = FALSE], part)
    rest <- rest[from] - part
    above <- part
  }
  dimnames(parts) <- NULL
  parts
}

# log (1 - alpha)_(s - 1), elementwise: what a table of s brings. Past 1e5
# the difference of log-gammas would lose digits to their size, and the
# sum of logs is taken as a run.
log_table_weight <- function(s, alpha) {
  value <- lgamma(s - alpha) - lgamma(1 - alpha)
  large <- s > 1e5
  value[large] <- run_sum(log_run, 1 - alpha, 1, s[large] - 1)
  value
}

# F = sum_i n_i^2 / n^2 over columns of table sizes, with `ones` more
# tables of one; whole numbers until n^2 passes 2^53, so ties are exact.
homozygosity_sums <- function(sizes, ones) colSums(sizes^2) + ones

# The rank of the ordered table sizes: log of prod_i (1 - alpha)_(n_i - 1) / n_i!,
# which is -log prod_i n_i without a discount; a table of one adds 0.
configuration_scores <- function(sizes, alpha) {
  colSums(log_table_weight(sizes, alpha) - lfactorial(sizes))
}

# The enumerated law given (n, k): for each configuration its homozygosity
# sum, its rank score and its probability.
configuration_law <- function(n, k, alpha) {
  excess <- configurations(n, k)
  ones <- k - nrow(excess)
  sizes <- excess + 1
  score <- configuration_scores(sizes, alpha)
  log_p <- lfactorial(n) + score - repeats_log_factorial(excess, ones)
  p <- exp(log_p - max(log_p))
  list(sums = homozygosity_sums(sizes, ones), score = score, p = p / sum(p), excess = excess)
}

# sum_j log a_j! for each column: the singletons, then the runs of equal
# excesses down the sorted columns, each place in a run adding the log of
# its place.
repeats_log_factorial <- function(excess, ones) {
  singletons <- ones + colSums(excess == 0)
  value <- lfactorial(singletons)
  place <- rep(1, ncol(excess))
  for (row in seq_len(nrow(excess))[-1L]) {
    same <- excess[row, ] == excess[row - 1L, ] & excess[row, ] > 0
    place <- ifelse(same, place + 1, 1)
    value <- value + log(place)
  }
  value
}

# Which statistics x are at most the observed one, ties counted: `slack`
# absorbs the rounding of statistics that are sums of logs.
at_most <- function(x, observed, slack) x <= observed + slack

score_slack <- function(score) 1e-10 * (1 + abs(score))

# E F and Var F by enumeration, Var as the mean square deviation.
enumerated_homozygosity <- function(n, k, alpha) {
  law <- configuration_law(n, k, alpha)
  f <- law$sums / n^2
  mean <- sum(law$p * f)
  c(mean = mean, variance = sum(law$p * (f - mean)^2))
}

# E[A_i | n, k] (j = 0) and E[A_i A_j | n, k] by enumeration.
enumerated_frequency_moments <- function(i, j, n, k, alpha) {
  law <- configuration_law(n, k, alpha)
  sizes <- law$excess + 1
  ones <- k - nrow(law$excess)
  held <- function(size) colSums(sizes == size) + if (size == 1) ones else 0
  vapply(seq_along(i), function(at) {
    both <- held(i[at]) * if (j[at] == 0) 1 else held(j[at])
    sum(law$p * both)
  }, 1)
}
