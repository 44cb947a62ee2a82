# The probability of a partition, and of where the next customer sits.

ddovix <- function(x, theta = 1, log = FALSE, partitions = c("columns", "rows")) {
  with_front_call({
    partitions <- check_choice(partitions, c("columns", "rows"), "partitions")
    sizes <- read_partitions(x, partitions)
    log <- check_flag(log, "log")
    args <- gate_vectors(numbers = list(theta = theta), values = list(sizes = sizes, alpha = 0))
    named_densities(by_element(args, partition_log_densities), sizes, log)
  })
}

dgcrp <- function(x, alpha = 0, theta = 1, log = FALSE, partitions = c("columns", "rows")) {
  with_front_call({
    partitions <- check_choice(partitions, c("columns", "rows"), "partitions")
    sizes <- read_partitions(x, partitions)
    log <- check_flag(log, "log")
    args <- gate_vectors(numbers = list(alpha = alpha, theta = theta), values = list(sizes = sizes))
    named_densities(by_element(args, partition_log_densities), sizes, log)
  })
}

# One value per partition and parameter pair, named by the partitions when
# they are as many as the values.
named_densities <- function(log_value, sizes, log) {
  if (length(sizes) == length(log_value)) names(log_value) <- names(sizes)
  if (log) log_value else exp(log_value)
}

seat_probabilities <- function(x, alpha = 0, theta = 1) {
  with_front_call({
    sizes <- read_labels(x)
    args <- gate_vectors(numbers = list(alpha = alpha, theta = theta), strict = TRUE)
    # a table labelled "new" keeps its label; the new table is then named as
    # make.unique() would name a second "new"
    labels <- make.unique(c(names(sizes), "new"))
    rows <- Map(next_seat, list(unname(sizes)), args$alpha, args$theta)
    if (length(alpha) == 1L && length(theta) == 1L) return(stats::setNames(rows[[1L]], labels))
    matrix(unlist(rows), nrow = length(rows), byrow = TRUE, dimnames = list(NULL, labels))
  })
}
