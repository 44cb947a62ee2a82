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
