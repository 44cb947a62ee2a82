rdovix <- function(n, theta = 1) {
  n <- check_count(n)
  theta <- check_number(theta, "theta")
  if (theta < 0) stop("theta must be >= 0")
  .Call(C_rdovix_c, n, theta)
}
