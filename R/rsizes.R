# The sizes of the tables of one partition, in order of opening, without
# its labels: a first stretch drawn by the seating rule, then doubled by
# continuations, whose newcomers form a restaurant of their own drawn the
# same way. Memory grows with the tables, time with the tables and log n.
rsizes <- function(n, alpha = 0, theta = 1) {
  n <- check_single_count(n, largest = 2^53 - 1)
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  check_discount(alpha, theta)
  tables <- mean_tables(n, alpha, theta)
  if (tables > most_sizes) {
    refuse(sprintf(paste("about %s tables are expected, whose sizes would take %s GB:",
                         "rtables() draws their number, and expected_frequencies() their spectrum"),
                   format(tables, digits = 3), format(8 * tables / 1e9, digits = 2)), sys.call())
  }
  grown_sizes(n, alpha, theta)
}

# 2^27 sizes take a gigabyte.
most_sizes <- 2^27

grown_sizes <- function(n, alpha, theta, by_labels = seated_by_labels) {
  if (n == 0) return(numeric(0))
  first <- min(n, by_labels)
  sizes <- as.double(tabulate(rgcrp(first, alpha, theta)))
  seated <- first
  while (seated < n) {
    m <- min(seated, n - seated)
    step <- continuation_counts(sizes, m, alpha, theta)
    opened <- grown_sizes(step$newcomers, alpha, opening_weight(length(sizes), alpha, theta),
                          by_labels)
    sizes <- c(sizes + step$joining, opened)
    seated <- seated + m
  }
  sizes
}

# Below this many customers the labels are cheaper than a continuation.
seated_by_labels <- 2^16
