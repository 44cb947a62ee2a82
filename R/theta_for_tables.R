theta_for_tables <- function(n, k, alpha = 0) {
  n <- check_counts(n)
  k <- check_numbers(k, "k")
  alpha <- check_number(alpha, "alpha")
  check_discount(alpha, -alpha)
  size <- recycled_length(n, k)
  n <- rep_len(n, size)
  k <- rep_len(k, size)
  if (any(!(k > 1 & k < n))) {
    refuse("`k` must lie strictly between 1 and `n`: one table is theta = -alpha, n tables theta = Inf",
           sys.call())
  }
  vapply(seq_len(size), function(j) solve_theta(n[j], k[j], alpha), numeric(1))
}

# The expected count grows with theta from 1 at theta = -alpha to n as theta
# grows without bound, so there is one root. It is sought in
# log(theta + alpha), which spreads that range over the whole line.
solve_theta <- function(n, k, alpha) {
  theta_at <- function(s) exp(s) - alpha
  gap <- function(s) expected_tables_at(n, alpha, theta_at(s)) - k
  low <- -1
  while (gap(low) > 0) low <- 2 * low
  high <- 1
  while (gap(high) < 0) high <- 2 * high
  root <- uniroot(gap, c(low, high), tol = 1e-13, maxiter = 1000)$root
  theta_at(root)
}
