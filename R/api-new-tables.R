# The law of the number of new tables among m further customers, given n
# customers seated at k tables, its moments, and the chance of a new table
# after them.

dnew_tables <- function(j, m, n, k, alpha = 0, theta = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    args <- gate_new_law(j, "j", m, n, k, alpha, theta)
    warn_non_integer(j, "j")
    value <- by_element(args, function(args) law_density(args, new_tables_family, log))
    shaped_like(value, j, m, n, k, alpha, theta)
  })
}

pnew_tables <- function(q, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    args <- gate_new_law(q, "q", m, n, k, alpha, theta)
    value <- by_element(args, function(args) {
      law_distribution(args, new_tables_family, lower.tail, log.p)
    })
    shaped_like(value, q, m, n, k, alpha, theta)
  })
}

qnew_tables <- function(p, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    args <- gate_new_law(p, "p", m, n, k, alpha, theta)
    warn_outside_probability(p, log.p)
    value <- by_element(args, function(args) law_quantile(args, new_tables_family, lower.tail, log.p))
    shaped_like(value, p, m, n, k, alpha, theta)
  })
}

rnew_tables <- function(nsim, m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    nsim <- check_draw_count(nsim)
    args <- gate_draws(nsim, list(m = m, n = n, k = k), list(alpha = alpha, theta = theta),
                       seated = TRUE)
    drawn <- by_element(args, function(args) {
      draw_by_parameters(args, function(count, p) draw_openings(count, p$m, p$n, p$k, p$alpha, p$theta))
    }, drawn = TRUE)
    counts_as_rbinom(drawn, max(c(args$m, 0), na.rm = TRUE))
  })
}

expected_new_tables <- function(m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_new_tables(m, n, k, alpha, theta)
    value <- by_element(args, function(args) {
      mean_new_tables(args$m, args$n, args$k, args$alpha, args$theta)
    })
    shaped_like(value, m, n, k, alpha, theta)
  })
}

var_new_tables <- function(m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_new_tables(m, n, k, alpha, theta)
    value <- by_element(args, function(args) {
      new_tables_variance(args$m, args$n, args$k, args$alpha, args$theta)
    })
    shaped_like(value, m, n, k, alpha, theta)
  })
}

discovery_probability <- function(m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_new_tables(m, n, k, alpha, theta)
    value <- by_element(args, function(args) {
      new_table_chance(args$m, args$n, args$k, args$alpha, args$theta)
    })
    shaped_like(value, m, n, k, alpha, theta)
  })
}
