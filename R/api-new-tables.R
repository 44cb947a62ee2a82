# The law of the number of new tables among m further customers, given n
# customers seated at k tables, its moments, and the chance of a new table
# after them.

dnew_tables <- function(j, m, n, k, alpha = 0, theta = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    args <- gate_new_law(j, "j", m, n, k, alpha, theta)
    warn_non_integer(j, "j")
    shaped_like(law_density(args, new_tables_family, log), j, m, n, k, alpha, theta)
  })
}

pnew_tables <- function(q, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    args <- gate_new_law(q, "q", m, n, k, alpha, theta)
    value <- law_distribution(args, new_tables_family, lower.tail, log.p)
    shaped_like(value, q, m, n, k, alpha, theta)
  })
}

qnew_tables <- function(p, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    args <- gate_new_law(p, "p", m, n, k, alpha, theta)
    warn_outside_probability(p, log.p)
    value <- law_quantile(args, new_tables_family, lower.tail, log.p)
    shaped_like(value, p, m, n, k, alpha, theta)
  })
}

rnew_tables <- function(nsim, m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    nsim <- check_single_count(nsim, "nsim")
    m <- check_single_count(m, "m", largest = 2^53 - 1)
    seated <- check_seated_restaurant(n, k)
    parameters <- gate_scalars(alpha, theta)
    check_within_species(seated$k, parameters$alpha, parameters$theta)
    counts_as_rbinom(draw_openings(nsim, m, seated$n, seated$k, parameters$alpha, parameters$theta), m)
  })
}

expected_new_tables <- function(m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_new_tables(m, n, k, alpha, theta)
    shaped_like(mean_new_tables(args$m, args$n, args$k, args$alpha, args$theta),
                m, n, k, alpha, theta)
  })
}

var_new_tables <- function(m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_new_tables(m, n, k, alpha, theta)
    shaped_like(new_tables_variance(args$m, args$n, args$k, args$alpha, args$theta),
                m, n, k, alpha, theta)
  })
}

discovery_probability <- function(m, n, k, alpha = 0, theta = 1) {
  with_front_call({
    args <- gate_new_tables(m, n, k, alpha, theta)
    shaped_like(new_table_chance(args$m, args$n, args$k, args$alpha, args$theta),
                m, n, k, alpha, theta)
  })
}
