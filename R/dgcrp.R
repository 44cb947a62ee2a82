ddovix <- function(x, theta = 1, log = FALSE, partitions = c("columns", "rows")) {
  partitions <- check_choice(partitions, c("columns", "rows"), "partitions")
  sizes <- partition_sizes(x, partitions)
  theta <- check_number_vector(theta, "theta")
  log <- check_flag(log, "log")
  check_concentration(theta)
  partition_densities(sizes, 0, theta, log)
}

dgcrp <- function(x, alpha = 0, theta = 1, log = FALSE, partitions = c("columns", "rows")) {
  partitions <- check_choice(partitions, c("columns", "rows"), "partitions")
  sizes <- partition_sizes(x, partitions)
  alpha <- check_number_vector(alpha, "alpha")
  theta <- check_number_vector(theta, "theta")
  log <- check_flag(log, "log")
  partition_densities(sizes, alpha, theta, log)
}

# One value per partition and parameter pair, recycled, named by the
# partitions when they are as many as the values.
partition_densities <- function(sizes, alpha, theta, log) {
  args <- recycle_parameters(list(sizes = sizes, alpha = alpha, theta = theta), sys.call(-1L))
  value <- as.numeric(Map(function(sizes, alpha, theta) {
    log_likelihood(summarise_sizes(unname(sizes)), alpha, theta)
  }, args$sizes, args$alpha, args$theta))
  if (length(sizes) == length(value)) names(value) <- names(sizes)
  if (log) value else exp(value)
}
