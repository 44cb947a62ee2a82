rgcrp <- function(n, alpha = 0, theta = 1) {
  n <- check_count(n)
  alpha <- check_number(alpha, "alpha")
  theta <- check_number(theta, "theta")
  # The range of alpha and theta is checked by the compiled routine, whose
  # messages are the ones users see.
  .Call(C_gcrp_c, n, alpha, theta)
}
