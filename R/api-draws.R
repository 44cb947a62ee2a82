# Draws of partitions: labels seat by seat, sticks, continuations and sizes.

rdovix <- function(n, theta = 1) {
  with_front_call({
    n <- check_single_count(n)
    theta <- check_single_number(theta, "theta")
    check_concentration(theta)
    .Call(C_rdovix_c, n, theta)
  })
}

rgcrp <- function(n, alpha = 0, theta = 1) {
  with_front_call({
    n <- check_single_count(n)
    parameters <- gate_scalars(alpha, theta)
    seated_labels(n, parameters$alpha, parameters$theta)
  })
}

rgem <- function(k, alpha = 0, theta = 1) {
  with_front_call({
    k <- check_single_count(k, "k")
    parameters <- gate_scalars(alpha, theta)
    stick_weights(k, parameters$alpha, parameters$theta)
  })
}

rcontinue <- function(m, x, alpha = 0, theta = 1) {
  with_front_call({
    m <- check_single_count(m, "m")
    sizes <- read_labels(x)
    check_labels_extend(x)
    parameters <- gate_scalars(alpha, theta)
    check_within_species(length(sizes), parameters$alpha, parameters$theta)
    continued_partition(m, x, sizes, parameters$alpha, parameters$theta)
  })
}

# The sizes of the tables of one partition, in order of opening, without
# its labels: a first stretch drawn by the seating rule, then doubled by
# continuations, whose newcomers form a restaurant of their own drawn the
# same way. Memory grows with the tables, time with the tables and log n.
rsizes <- function(n, alpha = 0, theta = 1) {
  with_front_call({
    n <- check_single_count(n, largest = 2^53 - 1)
    parameters <- gate_scalars(alpha, theta)
    tables <- mean_tables(n, parameters$alpha, parameters$theta)
    if (tables > most_sizes()) {
      beyond_reach(sprintf(paste("about %s tables are expected, whose sizes would take %s GB:",
                                 "rtables() draws their number, and expected_frequencies() their spectrum"),
                           format(tables, digits = 3), format(8 * tables / 1e9, digits = 2)))
    }
    drawn_sizes(n, parameters$alpha, parameters$theta, tables)
  })
}
