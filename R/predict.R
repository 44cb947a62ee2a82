# What m further customers bring, at the estimate.
predict.gcrp_fit <- function(object, m, level = 0.95, ...) {
  m <- check_counts(m, "m")
  level <- check_level(level)
  alpha <- coef(object)[["alpha"]]
  theta <- coef(object)[["theta"]]
  n <- object$data$n
  k <- object$data$tables
  # both ends of each band from one law
  ends <- matrix(qnew_tables(c((1 - level) / 2, (1 + level) / 2), rep(m, each = 2), n, k,
                             alpha, theta), nrow = 2)
  data.frame(
    m = m,
    expected = expected_new_tables(m, n, k, alpha, theta),
    lower = ends[1, ],
    upper = ends[2, ],
    discovery = discovery_probability(m, n, k, alpha, theta)
  )
}
