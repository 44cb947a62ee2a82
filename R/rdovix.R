rdovix <- function(n, theta = 1) {
  n <- check_single_count(n)
  theta <- check_single_number(theta, "theta")
  check_concentration(theta)
  .Call(C_rdovix_c, n, theta)
}
