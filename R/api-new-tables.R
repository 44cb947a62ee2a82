# The law of the number of new tables among m further customers, given n
# customers seated at k tables, its moments, and the chance of a new table
# after them.

dnew_tables <- function(j, m, n, k, alpha = 0, theta = 1, log = FALSE) {
  log <- check_flag(log, "log")
  family <- new_law_family(m, n, k, alpha, theta)
  law_density(j, "j", family, log)
}

pnew_tables <- function(q, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  lower.tail <- check_flag(lower.tail, "lower.tail")
  log.p <- check_flag(log.p, "log.p")
  family <- new_law_family(m, n, k, alpha, theta)
  law_distribution(q, "q", family, lower.tail, log.p)
}

qnew_tables <- function(p, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  lower.tail <- check_flag(lower.tail, "lower.tail")
  log.p <- check_flag(log.p, "log.p")
  family <- new_law_family(m, n, k, alpha, theta)
  law_quantile(p, "p", family, lower.tail, log.p)
}

rnew_tables <- function(nsim, m, n, k, alpha = 0, theta = 1) {
  nsim <- check_single_count(nsim, "nsim")
  m <- check_single_count(m, "m", largest = 2^53 - 1)
  n <- check_count_vector(n)
  k <- check_count_vector(k, "k")
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  if (length(n) != 1L || length(k) != 1L) refuse("`n` and `k` must be single numbers", sys.call())
  check_discount(alpha, theta)
  check_seated(n, k)
  counts_as_rbinom(draw_openings(nsim, m, n, k, alpha, theta), m)
}

expected_new_tables <- function(m, n, k, alpha = 0, theta = 1) {
  args <- recycled_new_law(m, n, k, alpha, theta)
  shaped_like(mean_new_tables(args$m, args$n, args$k, args$alpha, args$theta),
              m, n, k, alpha, theta)
}

var_new_tables <- function(m, n, k, alpha = 0, theta = 1) {
  args <- recycled_new_law(m, n, k, alpha, theta)
  value <- with(args, {
    # with nobody seated the first of the m opens a table for certain
    empty <- n == 0
    openings_variance(ifelse(empty, pmax(m - 1, 0), m), ifelse(empty, 1, n),
                      ifelse(empty, 1, k), alpha, theta)
  })
  shaped_like(value, m, n, k, alpha, theta)
}

# The probability that customer n + m + 1 opens a table: its chance
# (theta + K alpha) / (theta + n + m) averaged over K after the m in
# between, which is linear in K, so only the mean of K is needed.
discovery_probability <- function(m, n, k, alpha = 0, theta = 1) {
  args <- recycled_new_law(m, n, k, alpha, theta)
  value <- with(args, {
    tables <- k + mean_new_tables(m, n, k, alpha, theta)
    chance <- ifelse(tables == 0, 1,  # nobody seated: the first customer opens
                     opening_weight(tables, alpha, theta) / total_weight(n + m, theta))
    chance[is.infinite(theta)] <- 1
    chance
  })
  shaped_like(value, m, n, k, alpha, theta)
}
