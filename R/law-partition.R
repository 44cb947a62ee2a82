# The log-likelihood of a partition and its derivatives, from its distinct
# table sizes: a cost that grows with the number of distinct sizes, not
# with the customers, the tables or the largest table.

# The log probability of the partition. The probability is the same for
# every order of the customers, so they are taken in one that pairs every
# weight with its total and leaves nothing to cancel: first one customer
# per table (customer i opens table i + 1 with probability
# (theta + i alpha) / (theta + i), a share run), then the tables filled in
# turn from the largest. The l-th customer to join a table, with `seated`
# customers before, comes with probability
#   (l - alpha) / (theta + seated) = 1 / (1 + ((theta + alpha) + (seated - l)) / (l - alpha)),
# so a table that starts filling after `seated` customers contributes minus
# a shift run. Once the tables are small against the customers seated
# (each at most half of them), every joiner's probability is below about
# 1/2, and the rest are summed as their weights less their totals, two log
# runs whose difference is then at least a third of either. Vectorised over
# alpha and theta, recycled.
log_likelihood <- function(data, alpha, theta) {
  args <- recycle_all(list(alpha = alpha, theta = theta))
  value <- numeric(length(args$alpha))
  if (data$n <= 1) return(value)
  # all alone, or one table only
  alone <- is.infinite(args$theta)
  value[alone] <- if (data$tables == data$n) 0 else -Inf
  single <- !alone & opening_weight(1, args$alpha, args$theta) == 0
  value[single] <- if (data$tables > 1) -Inf else 0
  # more tables than species
  crowded <- !alone & !single & args$alpha < 0 &
    opening_weight(data$tables - 1, args$alpha, args$theta) == 0
  value[crowded] <- -Inf
  some <- !alone & !single & !crowded
  if (any(some)) value[some] <- partition_log_probability(data, args$alpha[some], args$theta[some])
  value
}

partition_log_probability <- function(data, alpha, theta) {
  n <- data$n
  opening <- opening_weight(1, alpha, theta)
  value <- opening_log_share(data$tables - 1, alpha, theta)
  seated <- data$tables
  size <- data$size
  count <- data$count
  for (g in seq_along(size)) {
    while (count[g] > 0 && size[g] - 1 > seated / 2) {
      value <- value - run_sum(shift_run, staying_weight(1, 1, alpha), 1, size[g] - 1,
                               shift = opening + (seated - 1))
      seated <- seated + size[g] - 1
      count[g] <- count[g] - 1
    }
  }
  if (seated < n) {
    # a row per (alpha, theta), a column per distinct size
    rows <- length(alpha)
    weights <- matrix(run_sum(log_run, rep(staying_weight(1, 1, alpha), times = length(size)), 1,
                              rep(size - 1, each = rows)), rows)
    value <- value + rowSums(weights * rep(count, each = rows)) -
      run_sum(log_run, total_weight(seated, theta), 1, n - seated)
  }
  value
}

# The log chance that customers 2, ..., count + 1 each open a table: a
# share run of the opening weights against their totals, or with a
# negative discount, whose weights fall, the log run of those weights from
# the smallest up less that of the totals. Vectorised over alpha and theta.
opening_log_share <- function(count, alpha, theta) {
  finite <- alpha < 0
  value <- numeric(length(alpha))
  value[!finite] <- run_sum(share_run, opening_weight(1, alpha[!finite], theta[!finite]),
                            alpha[!finite], count,
                            complement = staying_weight(1, 1, alpha[!finite]),
                            complement_step = 1 - alpha[!finite])
  if (any(finite)) {
    value[finite] <- log_openings(1, count, alpha[finite], theta[finite]) -
      run_sum(log_run, total_weight(1, theta[finite]), 1, count)
  }
  value
}

# The score and the second derivatives, from the sums over the customers
# who open tables (i = 1 .. K - 1, weights theta + i alpha), over all the
# customers (totals theta + i) and over each table as it fills (l - alpha).
opening_run <- function(data, alpha, theta, power, weight = 0) {
  run_sum(power_run(power, weight), opening_weight(1, alpha, theta), alpha, data$tables - 1)
}

total_run <- function(data, theta, power) {
  run_sum(power_run(power), total_weight(1, theta), 1, data$n - 1)
}

filling_run <- function(data, alpha, power) {
  sum(data$count * run_sum(power_run(power), staying_weight(1, 1, alpha), 1, data$size - 1))
}

theta_score <- function(data, alpha, theta) {
  opening_run(data, alpha, theta, 1) - total_run(data, theta, 1)
}

alpha_score <- function(data, alpha, theta) {
  opening_run(data, alpha, theta, 1, 1) - filling_run(data, alpha, 1)
}

# The matrix of second derivatives, alpha first.
log_likelihood_hessian <- function(data, alpha, theta) {
  by_theta <- total_run(data, theta, 2) - opening_run(data, alpha, theta, 2)
  cross <- -opening_run(data, alpha, theta, 2, 1)
  by_alpha <- -opening_run(data, alpha, theta, 2, 2) - filling_run(data, alpha, 2)
  matrix(c(by_alpha, cross, cross, by_theta), 2, 2,
         dimnames = list(c("alpha", "theta"), c("alpha", "theta")))
}

# The log probability of each partition at its parameter pair, recycled.
partition_log_densities <- function(args) {
  as.numeric(Map(function(sizes, alpha, theta) {
    log_likelihood(summarise_sizes(unname(sizes)), alpha, theta)
  }, args$sizes, args$alpha, args$theta))
}

# The tables' probabilities, then the new table's, for one parameter pair.
next_seat <- function(sizes, alpha, theta) {
  seated <- sum(sizes)
  if (seated == 0) return(1)  # the first customer opens table 1
  if (is.infinite(theta)) return(c(sizes * 0, 1))
  c(sizes - alpha, opening_weight(length(sizes), alpha, theta)) / total_weight(seated, theta)
}
