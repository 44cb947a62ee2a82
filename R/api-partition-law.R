# The probability of a partition, and of where the next customer sits.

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

seat_probabilities <- function(x, alpha = 0, theta = 1) {
  sizes <- table_sizes(x)
  discounts <- check_number_vector(alpha, "alpha")
  concentrations <- check_number_vector(theta, "theta")
  args <- recycle_parameters(list(alpha = discounts, theta = concentrations))
  # a table labelled "new" keeps its label; the new table is then named as
  # make.unique() would name a second "new"
  labels <- make.unique(c(names(sizes), "new"))
  rows <- Map(next_seat, list(unname(sizes)), args$alpha, args$theta)
  if (length(alpha) == 1L && length(theta) == 1L) return(stats::setNames(rows[[1L]], labels))
  matrix(unlist(rows), nrow = length(rows), byrow = TRUE, dimnames = list(NULL, labels))
}
