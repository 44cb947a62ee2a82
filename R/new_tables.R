# The law of the number of new tables among m further customers, given n
# customers seated at k tables: the chain of the table count, started there.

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

# The expected number of new tables, elementwise; with nobody seated the
# first of the m opens a table.
mean_new_tables <- function(m, n, k, alpha, theta) {
  value <- numeric(length(m))
  empty <- n == 0
  value[empty] <- mean_tables(m[empty], alpha[empty], theta[empty])
  seated <- !empty
  value[seated] <- mean_openings(m[seated], n[seated], k[seated], alpha[seated], theta[seated])
  value
}

# The law of the new tables as a family of count_law_family()'s kind.
new_law_family <- function(m, n, k, alpha, theta, call = sys.call(-1L)) {
  list(parameters = list(m = shaped_like(check_count_vector(m, "m", call = call), m),
                         n = shaped_like(check_count_vector(n, call = call), n),
                         k = shaped_like(check_count_vector(k, "k", call = call), k),
                         alpha = shaped_like(check_number_vector(alpha, "alpha", call = call), alpha),
                         theta = shaped_like(check_number_vector(theta, "theta", call = call), theta)),
       chain = function(p) openings_chain(p$m, p$n, p$k, p$alpha, p$theta),
       instead = paste("expected_new_tables() gives its mean at any m, rnew_tables() draws it,",
                       "and predict() on a fit gives a band from a limit law."),
       check = function(args, call) check_seated(args$n, args$k, call))
}

# Its parameters recycled and checked, for the functions that need no law.
recycled_new_law <- function(m, n, k, alpha, theta, call = sys.call(-1L)) {
  family <- new_law_family(m, n, k, alpha, theta, call)
  args <- recycle_parameters(family$parameters, call)
  family$check(args, call)
  args
}
