# What m further customers bring, at the estimate: the expected number of
# new tables, an equal-tailed band of probability `level` for it (none when
# `level` is NULL) with the way it was found, and the chance that the
# customer after them opens a table.
predict.gcrp_fit <- function(object, m, level = 0.95, ...) {
  if (missing(m)) refuse("`m` must give the numbers of further customers", sys.call())
  m <- check_count_vector(m, "m")
  if (!is.null(level)) level <- check_level(level)
  alpha <- coef(object)[["alpha"]]
  theta <- coef(object)[["theta"]]
  n <- object$data$n
  k <- object$data$tables
  out <- data.frame(m = m, expected = expected_new_tables(m, n, k, alpha, theta))
  if (!is.null(level)) {
    band <- openings_band(c((1 - level) / 2, (1 + level) / 2), m, n, k, alpha, theta)
    out$lower <- band$ends[, 1L]
    out$upper <- band$ends[, 2L]
    out$method <- band$method
  }
  out$discovery <- discovery_probability(m, n, k, alpha, theta)
  out
}
