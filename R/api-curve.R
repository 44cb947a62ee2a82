# Rarefaction and extrapolation as one curve: the number of tables a sample
# of each size holds, below the observed n from the partition alone, above
# it from a fit, with a band and the sample's coverage.
tables_curve <- function(object, size, level = 0.95) {
  call <- sys.call()
  fit <- if (inherits(object, "gcrp_fit")) object else NULL
  data <- if (is.null(fit)) summarise_sizes(as.double(table_sizes(object, call))) else fit$data
  if (data$n == 0) refuse("the partition is empty: there is nothing to rarefy", call)
  size <- check_count_vector(size, "size", call)
  level <- check_level(level, call)
  n <- data$n
  k <- data$tables
  if (is.null(fit) && any(size > n)) {
    refuse(sprintf("sizes above the observed %s customers need a fit: pass fit_gcrp(x) as `object`",
                   format(n)), call)
  }
  z <- stats::qnorm((1 + level) / 2)
  out <- data.frame(size = size, method = ifelse(size < n, "rarefied",
                                                 ifelse(size == n, "observed", "extrapolated")),
                    expected = NA_real_, lower = NA_real_, upper = NA_real_, coverage = NA_real_,
                    stringsAsFactors = FALSE)
  below <- size <= n
  if (any(below)) {
    rare <- rarefied_tables(size[below], data)
    out$expected[below] <- rare$expected
    spread <- z * sqrt(rare$variance)
    out$lower[below] <- pmax(rare$expected - spread, pmin(size[below], 1))
    out$upper[below] <- pmin(rare$expected + spread, pmin(size[below], k))
    out$coverage[below] <- rare$coverage
  }
  above <- size > n
  if (any(above)) {
    alpha <- coef(fit)[["alpha"]]
    theta <- coef(fit)[["theta"]]
    more <- size[above] - n
    band <- openings_band(c((1 - level) / 2, (1 + level) / 2), more, n, k, alpha, theta)
    out$expected[above] <- k + expected_new_tables(more, n, k, alpha, theta)
    out$lower[above] <- k + band$ends[, 1L]
    out$upper[above] <- k + band$ends[, 2L]
    out$coverage[above] <- 1 - discovery_probability(more, n, k, alpha, theta)
  }
  # where a fit is given, the coverage of the full sample is the model's too,
  # so that the curve's two parts meet
  if (!is.null(fit)) {
    at_n <- size == n
    out$coverage[at_n] <- 1 - discovery_probability(0, n, k, coef(fit)[["alpha"]],
                                                    coef(fit)[["theta"]])
  }
  structure(out, class = c("tables_curve", "data.frame"), level = level, observed = c(n = n, k = k))
}
