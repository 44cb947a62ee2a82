# Draws of partitions: labels seat by seat, sticks, continuations and sizes.

rdovix <- function(n, theta = 1) {
  n <- check_single_count(n)
  theta <- check_single_number(theta, "theta")
  check_concentration(theta)
  .Call(C_rdovix_c, n, theta)
}

rgcrp <- function(n, alpha = 0, theta = 1) {
  n <- check_single_count(n)
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  # The range of alpha and theta is checked by the compiled routine, whose
  # messages are the ones users see.
  .Call(C_gcrp_c, n, alpha, theta)
}

rgem <- function(k, alpha = 0, theta = 1) {
  k <- check_single_count(k, "k")
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  check_discount(alpha, theta)
  j <- seq_len(k)
  # V_j ~ Beta(1 - alpha, theta + j alpha), with theta + j alpha written as
  # opening_weight(j, ...) so that theta = -alpha gives exactly 0 at j = 1
  v <- rbeta(k, 1 - alpha, opening_weight(j, alpha, theta))
  # what is left before each stick, as a sum of logs so that it cannot
  # underflow before it is truly negligible
  left <- cumsum(log1p(-v))
  weights <- v * exp(c(0, left[-k]))[j]
  attr(weights, "rest") <- if (k == 0) 1 else exp(left[k])
  weights
}

rcontinue <- function(m, x, alpha = 0, theta = 1) {
  m <- check_single_count(m, "m")
  sizes <- table_sizes(x)
  if (length(x) > 0 && !(is.factor(x) || typeof(x) %in% c("integer", "double", "complex", "character"))) {
    refuse(sprintf("labels of type %s cannot name new tables: give `x` as numbers, text, dates or a factor",
                   typeof(x)), sys.call())
  }
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  check_discount(alpha, theta)
  k <- length(sizes)
  if (k == 0) return(rgcrp(m, alpha, theta))
  step <- continuation_counts(sizes, m, alpha, theta)
  newcomers <- step$newcomers
  joining <- step$joining
  # The newcomers seat among themselves as a fresh restaurant whose
  # concentration is the opening weight theta + k alpha, and all arrive in
  # a random order.
  table <- integer(m)
  new_at <- sort(sample.int(m, newcomers))
  table[new_at] <- k + rgcrp(newcomers, alpha, opening_weight(k, alpha, theta))
  old_at <- setdiff(seq_len(m), new_at)
  joined <- rep.int(seq_len(k), joining)
  table[old_at] <- joined[sample.int(length(joined))]
  continued_labels(x, names(sizes), table)
}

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
