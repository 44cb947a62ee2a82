ddovix <- function(x, theta = 1, log = FALSE, partitions = c("columns", "rows")) {
  sizes <- partition_sizes(x, match.arg(partitions))
  theta <- check_numbers(theta, "theta")
  log <- check_flag(log, "log")
  check_concentration(theta)
  partition_densities(sizes, 0, theta, log)
}

dgcrp <- function(x, alpha = 0, theta = 1, log = FALSE, partitions = c("columns", "rows")) {
  sizes <- partition_sizes(x, match.arg(partitions))
  alpha <- check_numbers(alpha, "alpha")
  theta <- check_numbers(theta, "theta")
  log <- check_flag(log, "log")
  partition_densities(sizes, alpha, theta, log)
}

# One value per partition and parameter pair, recycled, named by the
# partitions when they are as many as the values.
partition_densities <- function(sizes, alpha, theta, log) {
  args <- recycle_all(list(sizes = sizes, alpha = alpha, theta = theta))
  check_discount(args$alpha, args$theta, call = sys.call(-1L))
  value <- as.numeric(Map(log_partition_probability, args$sizes, args$alpha, args$theta))
  if (length(sizes) == length(value)) names(value) <- names(sizes)
  if (log) value else exp(value)
}

# The exchangeable partition probability is the same for every order in
# which the customers could have come, so it is taken as the product of the
# seating probabilities met when the tables are filled one after another.
# Every factor lies in [0, 1], so its log is <= 0 and their sum cannot
# cancel: the log-gamma form, a difference of two large sums, lost all
# digits of a one-table partition with a small theta, and of any partition
# with 1 - alpha tiny.
log_partition_probability <- function(sizes, alpha, theta) {
  n <- sum(sizes)
  tables <- length(sizes)
  if (n <= 1) return(0)
  if (is.infinite(theta)) return(if (tables == n) 0 else -Inf)  # all alone
  seated <- seq_len(n - 1)
  table <- rep.int(seq_len(tables), sizes)[-1L]
  already <- sequence(sizes)[-1L] - 1  # customers at the table it joins
  opens <- already == 0
  weight <- already - alpha
  complement <- (seated - already) + (theta + alpha)
  weight[opens] <- opening_weight(table[opens] - 1, alpha, theta)
  complement[opens] <- staying_weight(seated[opens], table[opens] - 1, alpha)
  sum(log_share(weight, complement, total_weight(seated, theta)))
}
