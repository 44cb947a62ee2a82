ddovix <- function(x, theta = 1, log = FALSE) {
  sizes <- table_sizes(x)
  theta <- check_number(theta, "theta")
  log <- check_flag(log, "log")
  check_concentration(theta)
  partition_density(sizes, 0, theta, log)
}

dgcrp <- function(x, alpha = 0, theta = 1, log = FALSE) {
  sizes <- table_sizes(x)
  alpha <- check_number(alpha, "alpha")
  theta <- check_number(theta, "theta")
  log <- check_flag(log, "log")
  check_discount(alpha, theta)
  partition_density(sizes, alpha, theta, log)
}

# Exchangeable partition probability of K tables of the given sizes:
#   prod_{k=1}^{K-1} (theta + k alpha) * prod_j (1 - alpha)_{n_j - 1}
#     / (theta + 1)_{n - 1}.
# The table factors are summed term by term, so theta = -alpha, and theta = 0
# with alpha = 0, give log(0) = -Inf exactly when a second table is open.
partition_density <- function(sizes, alpha, theta, log) {
  n <- sum(sizes)
  tables <- length(sizes)
  value <- if (n == 0) {
    0
  } else if (is.infinite(theta)) {
    # every customer opens a table of its own
    if (tables == n) 0 else -Inf
  } else if (tables == 1L) {
    # the same two products, so theta = -alpha gives exactly log 1
    log_rising(1 - alpha, n - 1) - log_rising(theta + 1, n - 1)
  } else {
    sum(base::log(theta + alpha * seq_len(tables - 1L))) +
      sum(lgamma(sizes - alpha)) - tables * lgamma(1 - alpha) -
      log_rising(theta + 1, n - 1)
  }
  if (log) value else exp(value)
}

# log of a (a + 1) ... (a + m - 1).  lgamma(a + m) - lgamma(a) loses the
# digits of a small product of large factors (theta = 1e6 and ten
# customers), so few factors are summed one by one, and a large a goes
# through Stirling's series, whose leading terms are then differenced
# analytically.
log_rising <- function(a, m, few = 10000) {
  if (m <= few) return(sum(log(a + seq_len(m) - 1)))
  if (a < few) return(lgamma(a + m) - lgamma(a))
  b <- a + m
  (a - 0.5) * log1p(m / a) + m * log(b) - m +
    (1 / b - 1 / a) / 12 - (1 / b^3 - 1 / a^3) / 360 + (1 / b^5 - 1 / a^5) / 1260
}
