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
  with_front_call({
    check_chain_states(theta)
    n <- check_single_count(n, largest = 2^53 - 1)
    k <- check_single_count(k, "k", largest = 2^53 - 1)
    check_seated(n, k)
    alpha <- check_single_discount(alpha)
    check_gamma_prior(shape, rate)
    if (alpha > 0 && k > limit("max_openings")) {
      beyond_reach(sprintf("with a discount the step draws a Bernoulli variable per table: at most %s tables",
                           format(limit("max_openings"))))
    }
    shaped_like(gibbs_theta(theta, n, k, alpha, shape, rate), theta)
  })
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
                       sizes = NULL, frequencies = NULL, labels = NULL) {
  with_front_call({
    nsim <- check_single_count(nsim, "nsim")
    data <- read_partition(labels_given(if (missing(x)) NULL else x, labels), sizes, frequencies)
    check_gamma_prior(shape, rate)
    if (is.null(alpha)) {
      check_beta_prior(alpha_prior)
    } else {
      alpha <- check_single_discount(alpha)
    }
    # a Gamma prior of shape s pins log theta to within about 1 / sqrt(s):
    # within a few doubles of its mode no grid can envelope it
    width <- 1 / sqrt(shape)
    if (data$n > 1 && width < 4 * .Machine$double.eps * max(1, abs(log(shape) - log(rate)))) {
      beyond_reach(sprintf(paste("a Gamma prior of shape %s holds log theta within about %s of %s,",
                                 "finer than doubles resolve the posterior there: theta is the prior's",
                                 "own to double precision (rgamma(nsim, shape, rate))"),
                           format(shape, digits = 3), format(width, digits = 2),
                           format(log(shape) - log(rate), digits = 4)))
    }
    if (data$n > 1) {
      scale <- abs(log_likelihood(data, if (is.null(alpha)) 0.5 else alpha, 1))
      if (scale * 2^-52 > 0.01) {
        beyond_reach(sprintf(paste("the partition's log-probability, about %s, is too large for its",
                                   "changes with alpha and theta to be resolved in double precision"),
                             format(-scale, digits = 3)))
      }
    }
    draws <- posterior_draws(nsim, data, alpha, shape, rate, alpha_prior)
    dimnames(draws) <- list(NULL, c("alpha", "theta"))
    draws
  })
}
