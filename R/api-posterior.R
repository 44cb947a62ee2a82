# The posterior of the parameters: a Gibbs step for theta, and exact draws of both.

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

# Independent draws of (alpha, theta) from their posterior given one
# partition, by rejection from an envelope built on a grid.
#
# The posterior is mapped in u = log theta and v = logit alpha (with their
# Jacobians), where it is smooth and bounded: over a box outside of which
# its density stays below e^-30 of its peak, cut into cells. Each cell's
# envelope is its largest corner value raised by twice the most a smooth
# function can rise inside it by its second differences, and never above
# the mode; a point is drawn from a cell chosen by its envelope and kept
# with the chance density / envelope. Every proposal checks the envelope: a
# point above its cell's envelope makes the grid finer and the draws start
# again, so the draws kept come from the posterior restricted to the box.
rposterior <- function(nsim, x, alpha = NULL, shape = 1, rate = 1, alpha_prior = c(1, 1),
                       sizes = NULL, frequencies = NULL) {
  call <- sys.call()
  nsim <- check_single_count(nsim, "nsim")
  data <- observed_partition(if (missing(x)) NULL else x, sizes, frequencies, call)
  check_gamma_prior(shape, rate, call)
  if (is.null(alpha)) {
    check_beta_prior(alpha_prior, call)
  } else {
    alpha <- check_single_number(alpha, "alpha", call)
    check_discount(alpha, 0, call)
  }
  draws <- if (data$n <= 1) {
    # no customer chooses: the posterior is the prior
    cbind(if (is.null(alpha)) rbeta(nsim, alpha_prior[1L], alpha_prior[2L]) else rep(alpha, nsim),
          rgamma(nsim, shape, rate))
  } else {
    density <- posterior_density(data, alpha, shape, rate, alpha_prior)
    scale <- abs(log_likelihood(data, if (is.null(alpha)) 0.5 else alpha, 1))
    if (scale * 2^-52 > 0.01) {
      refuse(sprintf(paste("the partition's log-probability, about %s, is too large for its",
                           "changes with alpha and theta to be resolved in double precision"),
                     format(-scale, digits = 3)), call)
    }
    points <- envelope_draws(nsim, density, free = if (is.null(alpha)) 2L else 1L, call)
    cbind(if (is.null(alpha)) stats::plogis(points[, 2L]) else rep(alpha, nsim), exp(points[, 1L]))
  }
  dimnames(draws) <- list(NULL, c("alpha", "theta"))
  draws
}
