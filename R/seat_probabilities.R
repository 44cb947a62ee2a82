seat_probabilities <- function(x, alpha = 0, theta = 1) {
  sizes <- table_sizes(x)
  alpha <- check_number(alpha, "alpha")
  theta <- check_number(theta, "theta")
  check_discount(alpha, theta)
  seated <- sum(sizes)
  tables <- length(sizes)
  if (seated == 0) return(c(new = 1))  # the first customer opens table 1
  if (is.infinite(theta)) return(c(sizes * 0, new = 1))
  c(sizes - alpha, new = opening_weight(tables, alpha, theta)) / total_weight(seated, theta)
}
