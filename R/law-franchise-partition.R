# The probability of the partition of a franchise's customers by dish,
# the tables summed out. With n_jd customers of restaurant j eating dish d
# at l_jd tables,
#   P = sum_l prod_j [V_j(n_j, l_j.) prod_d S_j(n_jd, l_jd)]
#             V_0(l.., D) prod_d (1 - alpha0)_(l.d - 1),
# V(n, k) = prod_{i<k} (theta + i alpha) / (theta + 1)_(n - 1), and
# S_j(m, l) = S_alpha_j(m, l), the generalized Stirling numbers: the sum
# over the ways of seating m customers at l tables of the tables' joining
# weights. Every factor is >= 0, so nothing cancels; the sum is carried in
# logarithms, which neither overflow nor underflow.
#
# The sum over the J x D table counts is taken dish by dish: the V factors
# need only each restaurant's total of tables, so the counts of a dish
# move a state, the vector of those totals, and the dish's own factors
# are a weight of the move alone. The work is the number of states times
# the table counts of each dish, sum_d prod_j n_jd, rather than
# prod_{j,d} n_jd.

# What the sum costs, in seconds on one core, from its terms: each move of
# the states costs about 6e-8 s a state.
franchise_partition_seconds <- function(counts) {
  states <- prod(rowSums(counts) + 1)
  moves <- sum(apply(counts, 2L, function(column) prod(pmax(column, 1))))
  2e-4 * ncol(counts) + 6e-8 * states * moves + 1e-7 * max(c(counts, 0))^2 * nrow(counts)
}

franchise_partition_log_probability <- function(counts, franchise) {
  restaurants <- nrow(counts)
  counts <- counts[, colSums(counts) > 0, drop = FALSE]
  if (ncol(counts) == 0L) return(0)  # nobody: the empty partition is certain
  seconds <- franchise_partition_seconds(counts)
  states <- prod(rowSums(counts) + 1)
  if (seconds > limit("max_seconds") || states > most_sizes()) {
    beyond_reach(sprintf(paste(
      "the partition's probability is out of reach here: it sums over the tables of %s",
      "restaurants and %s dishes through %s states of their numbers of tables, some %s of work",
      "(it is computed up to about %s of work)"),
      format(restaurants), format(ncol(counts)), format_count(states), duration(seconds),
      duration(limit("max_seconds"))))
  }
  n <- rowSums(counts)
  # the states: each restaurant's number of tables, 0..n_j, flattened
  stride <- cumprod(c(1, n + 1))[seq_len(restaurants)]
  state <- rep(-Inf, prod(n + 1))
  state[1L] <- 0
  cells <- lapply(seq_len(restaurants), function(j) {
    seating_cell_weights(counts[j, ], franchise$alpha[j], franchise$theta[j])
  })
  # dishes with many moves first, while few states are reached
  moves <- apply(counts, 2L, function(column) prod(pmax(column, 1)))
  for (d in order(moves, decreasing = TRUE)) {
    choices <- lapply(seq_len(restaurants), function(j) cells[[j]][[d]])
    grid <- as.matrix(expand.grid(lapply(choices, function(choice) seq_along(choice$tables))))
    tables <- vapply(seq_len(restaurants), function(j) choices[[j]]$tables[grid[, j]],
                     numeric(nrow(grid)))
    weight <- rowSums(matrix(vapply(seq_len(restaurants), function(j) choices[[j]]$log_weight[grid[, j]],
                                    numeric(nrow(grid))), nrow(grid)))
    tables <- matrix(tables, nrow(grid))
    weight <- weight + dish_joining_log_weight(rowSums(tables), franchise$alpha0, franchise$theta0)
    reached <- which(state > -Inf)
    moved <- rep(-Inf, length(state))
    for (g in which(weight > -Inf)) {
      to <- reached + sum(tables[g, ] * stride)
      moved[to] <- log_add(moved[to], state[reached] + weight[g])
    }
    state <- moved
  }
  reached <- which(state > -Inf)
  if (length(reached) == 0L) return(-Inf)
  opened <- vapply(seq_len(restaurants), function(j) ((reached - 1) %/% stride[j]) %% (n[j] + 1),
                   numeric(length(reached)))
  opened <- matrix(opened, length(reached))
  total <- state[reached] + dish_tables_log_weight(rowSums(opened), ncol(counts), franchise$alpha0,
                                                    franchise$theta0)
  for (j in seq_len(restaurants)) {
    total <- total + restaurant_tables_log_weight(opened[, j], n[j], franchise$alpha[j], franchise$theta[j])
  }
  top <- max(total)
  if (top == -Inf) -Inf else top + log(sum(exp(total - top)))
}

# For each dish, the table counts that restaurant j's n_jd customers of it
# can sit at and log S_alpha(n_jd, l); with theta = Inf every customer
# sits alone, at n_jd tables.
seating_cell_weights <- function(row, alpha, theta) {
  stirling <- if (is.finite(theta)) log_generalized_stirling(max(row), alpha)
  lapply(row, function(m) {
    if (m == 0) return(list(tables = 0, log_weight = 0))
    if (is.infinite(theta)) return(list(tables = m, log_weight = 0))
    list(tables = seq_len(m), log_weight = stirling[[m + 1]][-1L])
  })
}

# log S_alpha(m, l), l = 0..m, for m = 0..most, as a list by m: the
# recursion S(m + 1, l) = S(m, l - 1) + (m - alpha l) S(m, l), of terms
# >= 0, in logarithms.
log_generalized_stirling <- function(most, alpha) {
  rows <- vector("list", most + 1L)
  rows[[1L]] <- 0  # S(0, 0) = 1
  for (m in seq_len(most) - 1) {
    row <- rows[[m + 1L]]
    l <- seq_len(m)
    joined <- c(-Inf, log(m - alpha * l) + row[-1L], -Inf)  # S(m, l), l = 0..m + 1
    rows[[m + 2L]] <- log_add(c(-Inf, row), joined)
  }
  rows
}

# log prod_{i<k} opening weight / (theta + 1)_(n - 1): restaurant j's V
# factor at k tables (certain with theta = Inf, where k = n).
restaurant_tables_log_weight <- function(k, n, alpha, theta) {
  if (is.infinite(theta)) return(numeric(length(k)))
  opening <- cumsum(c(0, log(opening_weight(seq_len(max(c(k, 1)) - 1), alpha, theta))))
  opening[k + (k == 0)] - sum(log(total_weight(seq_len(max(n - 1, 0)), theta)))
}

# The top level's V factor at `tables` tables and `dishes` dishes, and
# each dish's joining weights (1 - alpha0)_(c - 1) for its c tables; with
# theta0 = Inf every table has its own dish.
dish_tables_log_weight <- function(tables, dishes, alpha0, theta0) {
  if (is.infinite(theta0)) return(numeric(length(tables)))
  totals <- cumsum(c(0, log(total_weight(seq_len(max(tables) - 1), theta0))))
  sum(log(opening_weight(seq_len(dishes - 1), alpha0, theta0))) - totals[tables]
}

dish_joining_log_weight <- function(tables, alpha0, theta0) {
  if (is.infinite(theta0)) return(ifelse(tables == 1, 0, -Inf))
  joins <- cumsum(c(0, log(staying_weight(seq_len(max(tables) - 1), 1, alpha0))))
  joins[tables]
}

# The chances that the next customer of restaurant j eats each dish of the
# partition, then a new one: each the probability of the partition it
# makes over that of the partition as it is.
next_dish <- function(counts, j, franchise) {
  before <- franchise_partition_log_probability(counts, franchise)
  grown <- cbind(counts, 0)
  vapply(seq_len(ncol(grown)), function(d) {
    grown[j, d] <- grown[j, d] + 1
    franchise$n <- rowSums(grown)
    exp(franchise_partition_log_probability(grown, franchise) - before)
  }, 1)
}
