# The law of K_n, the number of occupied tables after n customers, as d, p,
# q and r functions with base R's conventions, and its mean and variance.

dtables <- function(k, n, alpha = 0, theta = 1, log = FALSE) {
  log <- check_flag(log, "log")
  family <- count_law_family(n, alpha, theta)
  law_density(k, "k", family, log)
}

ptables <- function(q, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  lower.tail <- check_flag(lower.tail, "lower.tail")
  log.p <- check_flag(log.p, "log.p")
  family <- count_law_family(n, alpha, theta)
  law_distribution(q, "q", family, lower.tail, log.p)
}

qtables <- function(p, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  lower.tail <- check_flag(lower.tail, "lower.tail")
  log.p <- check_flag(log.p, "log.p")
  family <- count_law_family(n, alpha, theta)
  law_quantile(p, "p", family, lower.tail, log.p)
}

rtables <- function(nsim, n, alpha = 0, theta = 1) {
  nsim <- check_single_count(nsim, "nsim")
  n <- check_single_count(n, largest = 2^53 - 1)
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  check_discount(alpha, theta)
  counts_as_rbinom(draw_openings(nsim, n, 0, 0, alpha, theta), n)
}

expected_tables <- function(n, alpha = 0, theta = 1) {
  args <- recycled_tables_law(n, alpha, theta)
  shaped_like(mean_tables(args$n, args$alpha, args$theta), n, alpha, theta)
}

var_tables <- function(n, alpha = 0, theta = 1) {
  args <- recycled_tables_law(n, alpha, theta)
  value <- with(args, openings_variance(pmax(n - 1, 0), 1, 1, alpha, theta))
  shaped_like(value, n, alpha, theta)
}
