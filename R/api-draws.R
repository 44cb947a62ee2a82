# Draws of partitions: labels seat by seat, sticks, continuations and sizes.

rdovix <- function(n, theta = 1) {
  with_front_call({
    n <- check_single_count(n)
    theta <- check_single_number(theta, "theta")
    check_concentration(theta)
    .Call(C_rdovix_c, n, theta)
  })
}

# The common call, plain double parameters in [0, 1) and theta >= -alpha
# and a plain whole n, is checked inline: with the gate's closures and
# with_front_call() a draw of ten customers spent three quarters of its
# time in its checks. The inline test accepts only what the gate accepts,
# as the gate would read it (as.integer(n) is exact there, a plain double
# is its own as.double()), and from it no refusal or warning can arise;
# anything else, an object or a length other than 1 included, goes
# through the gate. is.na() of the sum catches an NA or NaN in any of the
# three once their lengths are 1, and `m == n` a fraction once n is in the
# range where as.integer() is exact.
rgcrp <- function(n, alpha = 0, theta = 1) {
  if ((is.double(n) || is.integer(n)) && is.double(alpha) && is.double(theta) &&
      length(n) == 1L && length(alpha) == 1L && length(theta) == 1L &&
      !(is.object(n) || is.object(alpha) || is.object(theta) || is.na(n + alpha + theta)) &&
      n >= 0 && n <= 2147483647 && (m <- as.integer(n)) == n &&
      alpha >= 0 && alpha < 1 && theta >= -alpha) {
    return(.Call(C_gcrp_c, m, alpha, theta))
  }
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
