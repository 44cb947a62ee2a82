# The frequency spectrum: M_l, the number of tables that hold exactly l
# customers, its mean and variance, and its mean after further customers.

expected_frequencies <- function(l, n, alpha = 0, theta = 1, log = FALSE) {
  log <- check_flag(log, "log")
  args <- recycled_frequency_law(l, n, alpha, theta)
  value <- with(args, log_mean_frequency(l, n, alpha, theta))
  shaped_like(if (log) value else exp(value), l, n, alpha, theta)
}

var_frequencies <- function(l, n, alpha = 0, theta = 1, log = FALSE) {
  log <- check_flag(log, "log")
  args <- recycled_frequency_law(l, n, alpha, theta)
  value <- with(args, log_frequency_variance(l, n, alpha, theta))
  shaped_like(if (log) value else exp(value), l, n, alpha, theta)
}

expected_new_frequencies <- function(l, m, n, k, alpha = 0, theta = 1, log = FALSE) {
  log <- check_flag(log, "log")
  l <- shaped_like(check_count_vector(l, "l"), l)
  args <- recycle_all(c(list(l = l), recycled_new_law(m, n, k, alpha, theta)))
  value <- with(args, log_mean_new_frequency(l, m, n, k, alpha, theta))
  shaped_like(if (log) value else exp(value), l, m, n, k, alpha, theta)
}

expected_frequencies_after <- function(l, m, x, alpha = 0, theta = 1) {
  sizes <- table_sizes(x)
  args <- recycled_continuation(l, m, alpha, theta)
  value <- with(args, mean_frequency_after(l, m, sizes, alpha, theta))
  shaped_like(value, l, m, alpha, theta)
}

# The chance that customer n + m + 1 joins a table then holding l
# customers: (l - alpha) E[M_l] / (theta + n + m) after the m in between,
# and for l = 0 the chance of a new table.
discovery_by_frequency <- function(l, m, x, alpha = 0, theta = 1) {
  sizes <- table_sizes(x)
  args <- recycled_continuation(l, m, alpha, theta)
  value <- with(args, {
    n <- sum(sizes)
    chance <- staying_weight(l, 1, alpha) * mean_frequency_after(l, m, sizes, alpha, theta) /
      total_weight(n + m, theta)
    chance[is.infinite(theta)] <- 0
    new <- l == 0
    chance[new] <- discovery_probability(m[new], n, length(sizes), alpha[new], theta[new])
    chance
  })
  shaped_like(value, l, m, alpha, theta)
}
