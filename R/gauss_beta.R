# Gauss quadrature against a Beta law: the nodes y_i and weights w_i with
# sum_i w_i f(y_i) = E f(Y), Y ~ Beta(p, q), exactly for every polynomial
# f of degree below 2 `size`, from the eigenvalues and the first
# components of the eigenvectors of the Jacobi matrix of the shifted
# Jacobi polynomials (Golub and Welsch). The weights are all > 0 and sum
# to 1, so a sum of terms >= 0 stays one.
gauss_beta <- function(size, p, q) {
  a <- q - 1  # on [-1, 1], the weight (1 - x)^a (1 + x)^b, x = 2 y - 1
  b <- p - 1
  n <- seq_len(size) - 1
  s <- 2 * n + a + b
  centre <- (b^2 - a^2) / (s * (s + 2))
  centre[1L] <- (b - a) / (a + b + 2)  # where a + b is 0 the formula is 0 / 0
  m <- n[-1L]
  s <- s[-1L]
  coupling <- 4 * m * (m + a) * (m + b) * (m + a + b) / (s^2 * (s + 1) * (s - 1))
  # at m = 1 the factor a + b + 1 is in both, and may be 0
  if (size > 1L) coupling[1L] <- 4 * (1 + a) * (1 + b) / ((2 + a + b)^2 * (3 + a + b))
  jacobi <- diag((1 + centre) / 2, size)
  if (size > 1L) {
    jacobi[cbind(seq_len(size - 1L), seq_len(size - 1L) + 1L)] <- sqrt(coupling) / 2
    jacobi[cbind(seq_len(size - 1L) + 1L, seq_len(size - 1L))] <- sqrt(coupling) / 2
  }
  eigen <- eigen(jacobi, symmetric = TRUE)
  weight <- eigen$vectors[1L, ]^2
  list(node = pmin(pmax(eigen$values, 0), 1), weight = weight / sum(weight))
}
