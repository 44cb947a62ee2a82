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
