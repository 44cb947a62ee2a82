# The first k weights of the stick-breaking construction of the process's
# random measure, with what is left of the stick as attribute "rest".
stick_weights <- function(k, alpha, theta) {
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
