rdovix <- function(n, theta = 1) {
  n <- check_count(n)
  theta <- check_number(theta, "theta")
  check_concentration(theta)
  .Call(C_rdovix_c, n, theta)
}
