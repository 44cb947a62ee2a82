# A plain-R seating rule, written from the process's definition and driven
# by given uniforms: the oracle the compiled samplers must match exactly.
reference_labels <- function(u, alpha, theta) {
  n <- length(u) + 1L
  label <- occupancy <- integer(n)
  label[1L] <- occupancy[1L] <- 1L
  tables <- 1L
  for (i in seq_along(u)) {
    target <- u[i] * (i + theta)
    cumulative <- 0
    joined <- 0L
    for (k in seq_len(tables)) {
      cumulative <- cumulative + (occupancy[k] - alpha)
      if (isTRUE(cumulative >= target)) {
        joined <- k
        break
      }
    }
    if (joined == 0L) {
      tables <- tables + 1L
      joined <- tables
    }
    occupancy[joined] <- occupancy[joined] + 1L
    label[i + 1L] <- joined
  }
  label
}

# The same draw taken from the session's generator, one uniform per customer
# after the first.
reference_draw <- function(n, alpha, theta) {
  if (n == 0) return(integer(0))
  reference_labels(runif(n - 1), alpha, theta)
}

# Every partition of n items as a label vector numbered in order of first
# use (restricted growth strings).
all_partitions <- function(n) {
  out <- list(1L)
  for (i in seq_len(n - 1L)) {
    out <- unlist(lapply(out, function(x) {
      lapply(seq_len(max(x) + 1L), function(k) c(x, k))
    }), recursive = FALSE)
  }
  out
}

# Exact probability of one label vector: the product of the seating
# probabilities met along it.
seating_probability <- function(x, alpha, theta) {
  p <- 1
  occupancy <- 1
  for (i in seq_len(length(x) - 1L)) {
    k <- x[i + 1L]
    tables <- length(occupancy)
    if (k > tables) {
      p <- p * (theta + tables * alpha) / (i + theta)
      occupancy <- c(occupancy, 1)
    } else {
      p <- p * (occupancy[k] - alpha) / (i + theta)
      occupancy[k] <- occupancy[k] + 1
    }
  }
  p
}

random_state <- function() get0(".Random.seed", envir = globalenv())

# The p-value of a chi-square test of drawn counts against their
# probabilities, with the cells expected fewer than five times pooled into
# one (and that one into the least other, should it still be sparse), so
# that the test's law applies. A cell of probability 0 that was drawn fails.
chi_square_p <- function(observed, p) {
  observed <- as.numeric(observed)
  p <- p / sum(p)
  if (any(observed[p == 0] > 0)) return(0)
  observed <- observed[p > 0]
  p <- p[p > 0]
  sparse <- sum(observed) * p < 5
  if (any(sparse)) {
    observed <- c(observed[!sparse], sum(observed[sparse]))
    p <- c(p[!sparse], sum(p[sparse]))
    last <- length(p)
    if (last > 2L && sum(observed) * p[last] < 5) {
      least <- which.min(p[-last])
      observed <- c(observed[-c(least, last)], observed[least] + observed[last])
      p <- c(p[-c(least, last)], p[least] + p[last])
    }
  }
  stats::chisq.test(observed, p = p)$p.value
}

# log(sum(exp(lp))) and its running sums, without underflow, written from
# the definition.
log_sum_exp <- function(lp) {
  top <- max(lp)
  if (top == -Inf) -Inf else top + log(sum(exp(lp - top)))
}

log_cumsum_exp <- function(lp) {
  Reduce(function(a, b) if (max(a, b) == -Inf) -Inf else max(a, b) + log1p(exp(-abs(a - b))), lp,
         accumulate = TRUE)
}

# The quantiles of the count law with mean `mu` and variance `v`, summed
# term by term from its probabilities: the gamma mixture of Poisson laws
# whose shape r meets v = mu + mu^2 / r where the counts spread more than
# Poisson ones, the Poisson law of the mean else.
count_quantiles <- function(mu, v, probs) {
  x <- 0:ceiling(mu + 80 * sqrt(v) + 80)
  log_p <- if (v > mu * (1 + 1e-9)) {
    r <- mu^2 / (v - mu)
    lgamma(x + r) - lgamma(r) - lfactorial(x) + r * log(r / (r + mu)) + x * log(mu / (r + mu))
  } else {
    x * log(mu) - mu - lfactorial(x)
  }
  cdf <- cumsum(exp(log_p))
  vapply(probs, function(p) x[which(cdf >= p * (1 - 64 * .Machine$double.eps))[1L]], 1)
}
