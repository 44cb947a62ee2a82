theta_for_tables <- function(n, k, alpha = 0) {
  counts <- check_count_vector(n)
  targets <- check_number_vector(k, "k")
  discounts <- check_number_vector(alpha, "alpha")
  args <- recycle_parameters(list(n = counts, k = targets, alpha = discounts))
  if (any(!(args$k > 1 & args$k < args$n))) {
    refuse("`k` must lie strictly between 1 and `n`: one table is theta = -alpha, n tables theta = Inf",
           sys.call())
  }
  theta <- vapply(seq_along(args$n), function(j) solve_theta(args$n[j], args$k[j], args$alpha[j]),
                  numeric(1))
  shaped_like(theta, n, k, alpha)
}

# The expected count grows with theta from 1 at theta = -alpha to n as theta
# grows without bound, so there is one root. Where k is nearer n than 1 it
# is sought through the expected number of customers who join a table,
# which keeps the digits that a mean near n loses.
solve_theta <- function(n, k, alpha, tol = 1e-13) {
  gap <- if (n - k < k - 1) {
    function(theta) (n - k) - tables_deficit(n, alpha, theta)
  } else {
    function(theta) mean_tables(n, alpha, theta) - k
  }
  root_above(gap, -alpha, rising = TRUE, tol)
}
