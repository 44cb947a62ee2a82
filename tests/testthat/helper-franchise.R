# Every history of a small franchise, written from its definition and
# sharing nothing with the package: every seating of each restaurant's
# customers, seat by seat, and every assignment of dishes to the tables by
# the top level's seating of them as its customers, in order of opening,
# with the probability of each. A restaurant with theta = Inf seats every
# customer alone.
seat_by_seat_probability <- function(x, alpha, theta) {
  p <- 1
  occupancy <- integer(0)
  for (i in seq_along(x)) {
    k <- x[i]
    tables <- length(occupancy)
    if (i == 1L) {
      occupancy <- 1L
      next
    }
    if (is.infinite(theta)) {
      if (k <= tables) return(0)
      occupancy <- c(occupancy, 1L)
      next
    }
    if (k > tables) {
      p <- p * (theta + tables * alpha) / (i - 1 + theta)
      occupancy <- c(occupancy, 1L)
    } else {
      p <- p * (occupancy[k] - alpha) / (i - 1 + theta)
      occupancy[k] <- occupancy[k] + 1L
    }
  }
  p
}

franchise_histories <- function(n, alpha, theta, alpha0, theta0) {
  restaurants <- length(n)
  alpha <- rep_len(alpha, restaurants)
  theta <- rep_len(theta, restaurants)
  seatings <- lapply(seq_len(restaurants), function(j) {
    labels <- if (n[j] == 0) list(integer(0)) else all_partitions(n[j])
    list(labels = labels, p = vapply(labels, seat_by_seat_probability, 1, alpha[j], theta[j]))
  })
  grid <- as.matrix(expand.grid(lapply(seatings, function(s) seq_along(s$labels))))
  histories <- list()
  for (g in seq_len(nrow(grid))) {
    tables <- lapply(seq_len(restaurants), function(j) seatings[[j]]$labels[[grid[g, j]]])
    p <- prod(vapply(seq_len(restaurants), function(j) seatings[[j]]$p[grid[g, j]], 1))
    opened <- vapply(tables, function(x) max(c(x, 0L)), 1L)
    before <- c(0L, cumsum(opened))[seq_len(restaurants)]
    tops <- if (sum(opened) == 0) list(integer(0)) else all_partitions(sum(opened))
    for (top in tops) {
      p_top <- seat_by_seat_probability(top, alpha0, theta0)
      if (p * p_top == 0) next
      dish <- unlist(lapply(seq_len(restaurants), function(j) top[tables[[j]] + before[j]]))
      histories[[length(histories) + 1L]] <- list(restaurant = rep(seq_len(restaurants), n),
                                                 dish = as.integer(dish), p = p * p_top)
    }
  }
  histories
}

# What the histories say: the law of the number of dishes, the moments of
# the dishes restaurants 1 and 2 share, and the law of the partition of the
# customers by dish, keyed by its labels in order of first use.
franchise_enumeration <- function(n, alpha, theta, alpha0, theta0) {
  histories <- franchise_histories(n, alpha, theta, alpha0, theta0)
  p <- vapply(histories, `[[`, 1, "p")
  dishes <- vapply(histories, function(h) length(unique(h$dish)), 1)
  shared <- vapply(histories, function(h) {
    length(intersect(h$dish[h$restaurant == 1], h$dish[h$restaurant == 2]))
  }, 1)
  key <- vapply(histories, function(h) paste(match(h$dish, unique(h$dish)), collapse = ","), "")
  law <- tapply(p, dishes, sum)
  list(total = sum(p), dishes = as.numeric(names(law)), law = as.vector(law),
       mean = sum(p * dishes), variance = sum(p * (dishes - sum(p * dishes))^2),
       shared_mean = sum(p * shared), shared_variance = sum(p * (shared - sum(p * shared))^2),
       partitions = tapply(p, key, sum))
}

# The dish labels of a key of franchise_enumeration().
key_labels <- function(key) as.integer(strsplit(key, ",", fixed = TRUE)[[1L]])
