# The law of K_n, the number of occupied tables after n customers, as d, p,
# q and r functions with base R's conventions.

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

# A law of table counts, for the d, p and q functions below: its parameters
# checked, each keeping its names and dimensions for the shape of the
# result; the chain of one set of them; and what else the parameters must
# satisfy once recycled.
count_law_family <- function(n, alpha, theta, call = sys.call(-1L)) {
  list(parameters = list(n = shaped_like(check_count_vector(n, call = call), n),
                         alpha = shaped_like(check_number_vector(alpha, "alpha", call = call), alpha),
                         theta = shaped_like(check_number_vector(theta, "theta", call = call), theta)),
       chain = function(p) openings_chain(p$n, 0, 0, p$alpha, p$theta),
       instead = "expected_tables() gives its mean at any n, and rtables() draws it.",
       check = function(args, call) NULL)
}

# The parameters of a law of K_n, checked and recycled, for the functions
# that give its moments.
recycled_tables_law <- function(n, alpha, theta, call = sys.call(-1L)) {
  recycle_parameters(count_law_family(n, alpha, theta, call)$parameters, call)
}
