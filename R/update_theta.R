# One exact Gibbs step for theta given n customers at k tables, under a
# Gamma(shape, rate) prior, for each element of `theta` (many chains at
# once). The posterior
#   p(theta | alpha, k) ∝ pi(theta) prod_{i<k} (theta + i alpha) / (theta + 1)_(n-1)
# is the margin of a joint law with two kinds of auxiliary variables:
# 1 / (theta + 1)_(n-1) = B(theta + 1, n - 1) / Gamma(n - 1) brings
# x ~ Beta(theta + 1, n - 1), whose density carries x^theta; and each
# factor theta + i alpha, split as theta or i alpha, brings
# y_i ~ Bernoulli(theta / (theta + i alpha)), which is 1 without a
# discount. Given them theta is Gamma(shape + sum(y), rate - log x).
update_theta <- function(theta, n, k, alpha = 0, shape = 1, rate = 1) {
  call <- sys.call()
  if (!is.numeric(theta) || anyNA(theta) || any(!is.finite(theta) | theta <= 0)) {
    refuse("`theta` must be finite numbers > 0, the current states of the chains", call)
  }
  n <- check_single_count(n, largest = 2^53 - 1)
  k <- check_single_count(k, "k", largest = 2^53 - 1)
  check_seated(n, k, call)
  alpha <- check_single_number(alpha, "alpha")
  check_discount(alpha, 0, call)
  check_gamma_prior(shape, rate, call)
  if (alpha > 0 && k > most_openings) {
    refuse(sprintf("with a discount the step draws a Bernoulli variable per table: at most %s tables",
                   format(most_openings)), call)
  }
  chains <- length(theta)
  log_x <- if (n >= 2) log(rbeta(chains, theta + 1, n - 1)) else numeric(chains)
  openings <- if (k < 2) numeric(chains) else if (alpha == 0) rep(k - 1, chains) else {
    if (chains * (k - 1) <= 2^20) {
      # every chain's chances at once, a row per table
      chances <- outer(seq_len(k - 1) * alpha, theta, function(weight, t) t / (t + weight))
      colSums(matrix(runif(chains * (k - 1)), k - 1) < chances)
    } else {
      vapply(theta, kept_openings, numeric(1), k = k, alpha = alpha)
    }
  }
  value <- rgamma(chains, shape + openings, rate - log_x)
  # a shape far below 1 can draw a Gamma variable that underflows to 0,
  # which no chain could leave
  shaped_like(pmax(value, .Machine$double.xmin), theta)
}

# sum(y_i), i < k, drawn a block of tables at a time so that memory stays
# bounded whatever k.
kept_openings <- function(theta, k, alpha, block = 2^20) {
  total <- 0
  for (from in seq(1, k - 1, by = block)) {
    i <- from + seq_len(min(block, k - from)) - 1
    total <- total + sum(runif(length(i)) < theta / (theta + i * alpha))
  }
  total
}

# About a second per chain.
most_openings <- 1e8

# A proper Gamma prior: a shape and a rate, both finite and > 0.
check_gamma_prior <- function(shape, rate, call = sys.call(-1L)) {
  shape <- check_single_number(shape, "shape", call)
  rate <- check_single_number(rate, "rate", call)
  if (!(is.finite(shape) && shape > 0 && is.finite(rate) && rate > 0)) {
    refuse("the Gamma prior needs a finite `shape` > 0 and a finite `rate` > 0 (a rate, not a scale): else it is not proper",
           call)
  }
}
