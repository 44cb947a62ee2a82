# The law of K_n, the number of occupied tables after n customers, as d, p,
# q and r functions with base R's conventions, and its mean and variance.

dtables <- function(k, n, alpha = 0, theta = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    args <- gate_law(k, "k", list(n = n), list(alpha = alpha, theta = theta))
    warn_non_integer(k, "k")
    value <- by_element(args, function(args) law_density(args, tables_family, log))
    shaped_like(value, k, n, alpha, theta)
  })
}

ptables <- function(q, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    args <- gate_law(q, "q", list(n = n), list(alpha = alpha, theta = theta))
    value <- by_element(args, function(args) law_distribution(args, tables_family, lower.tail, log.p))
    shaped_like(value, q, n, alpha, theta)
  })
}

qtables <- function(p, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    args <- gate_law(p, "p", list(n = n), list(alpha = alpha, theta = theta))
    warn_outside_probability(p, log.p)
    value <- by_element(args, function(args) law_quantile(args, tables_family, lower.tail, log.p))
    shaped_like(value, p, n, alpha, theta)
  })
}

rtables <- function(nsim, n, alpha = 0, theta = 1) {
  with_front_call({
    nsim <- check_draw_count(nsim)
    args <- gate_draws(nsim, list(n = n), list(alpha = alpha, theta = theta))
    drawn <- by_element(args, function(args) {
      draw_by_parameters(args, function(count, p) draw_openings(count, p$n, 0, 0, p$alpha, p$theta))
    }, drawn = TRUE)
    counts_as_rbinom(drawn, max(c(args$n, 0), na.rm = TRUE))
  })
}

expected_tables <- function(n, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_vectors(list(n = n), list(alpha = alpha, theta = theta))
    value <- by_element(args, function(args) mean_tables(args$n, args$alpha, args$theta))
    shaped_like(value, n, alpha, theta)
  })
}

var_tables <- function(n, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_vectors(list(n = n), list(alpha = alpha, theta = theta))
    value <- by_element(args, function(args) tables_variance(args$n, args$alpha, args$theta))
    shaped_like(value, n, alpha, theta)
  })
}
