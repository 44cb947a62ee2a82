rgcrp <- function(n, alpha = 0, theta = 1) {
  n <- check_single_count(n)
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  # The range of alpha and theta is checked by the compiled routine, whose
  # messages are the ones users see.
  .Call(C_gcrp_c, n, alpha, theta)
}
