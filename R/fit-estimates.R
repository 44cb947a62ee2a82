# The estimates, and the profiles that the intervals follow.

# The fit of a partition that has a maximum, with alpha free or fixed.
fit_partition <- function(data, alpha, call) {
  estimate <- if (is.null(alpha)) best_parameters(data) else c(alpha, best_theta(data, alpha))
  names(estimate) <- c("alpha", "theta")
  free <- if (is.null(alpha)) c("alpha", "theta") else "theta"
  information <- -log_likelihood_hessian(data, estimate[["alpha"]], estimate[["theta"]])
  structure(list(
    coefficients = estimate,
    free = free,
    information = information[free, free, drop = FALSE],
    log_likelihood = log_likelihood(data, estimate[["alpha"]], estimate[["theta"]]),
    boundary = is.null(alpha) && estimate[["alpha"]] == 0,
    data = data,
    call = call
  ), class = "gcrp_fit")
}

# The inverse of the information. Its entries can differ by twenty orders
# of magnitude (theta in the billions), so it is inverted with its diagonal
# scaled to 1. An estimate on the boundary alpha = 0 is no interior maximum
# in alpha, and its information need not be positive there; where it is
# not, alpha's variance is NA and theta's that of the fit with alpha fixed
# at 0. A finite-species fit at an end (m or |alpha| infinite) has none.
fit_covariance <- function(fit) {
  if (isTRUE(fit$finite) && fit$boundary) {
    return(matrix(NA_real_, 2L, 2L, dimnames = dimnames(fit$information)))
  }
  if (fit$boundary && !positive_definite(fit$information)) {
    out <- matrix(NA_real_, 2L, 2L, dimnames = dimnames(fit$information))
    out["theta", "theta"] <- 1 / fit$information["theta", "theta"]
    return(out)
  }
  scale <- 1 / sqrt(diag(fit$information))
  solve(fit$information * outer(scale, scale)) * outer(scale, scale)
}

# A symmetric matrix with a positive diagonal whose scaled form has a
# Cholesky factor.
positive_definite <- function(x) {
  if (any(!(diag(x) > 0))) return(FALSE)
  scale <- 1 / sqrt(diag(x))
  !inherits(tryCatch(chol(x * outer(scale, scale)), error = identity), "error")
}

# The likelihood ratio test of alpha = 0 against a free alpha. The null
# lies on the boundary: half chi-square(0), half chi-square(1).
no_discount_test <- function(fit) {
  data <- fit$data
  without <- log_likelihood(data, 0, best_theta(data, 0))
  statistic <- max(2 * (fit$log_likelihood - without), 0)
  p_value <- if (statistic > 0) 0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE) else 1
  c(statistic = statistic, p.value = p_value)
}

# The theta that maximises the likelihood at a given alpha. Without a
# discount it is the theta whose expected number of tables is the observed
# one. With one, the score falls from +Inf at theta = -alpha to below 0 as
# theta grows (K < n).
best_theta <- function(data, alpha, tol = 1e-13) {
  if (alpha == 0) return(solve_theta(data$n, data$tables, 0, tol))
  root_above(function(theta) theta_score(data, alpha, theta), -alpha, rising = FALSE, tol)
}

# The alpha that maximises the likelihood at a given theta: the
# log-likelihood is concave in alpha, whose score falls to -Inf as alpha
# nears 1 (some table holds two customers), from +Inf as theta + alpha
# nears 0 when theta < 0.
best_alpha <- function(data, theta, tol = 1e-12) {
  lowest <- max(0, -theta)
  score <- function(alpha) alpha_score(data, alpha, theta)
  if (lowest == 0 && score(0) <= 0) return(0)
  root_between(score, lowest, 1, tol)
}

# Both parameters: the profile score in alpha, the alpha score at the best
# theta for that alpha, is positive at alpha = 0 unless the maximum lies on
# that boundary, and falls to -Inf as alpha nears 1, so its root is the
# estimate.
best_parameters <- function(data) {
  profile_score <- function(alpha) alpha_score(data, alpha, best_theta(data, alpha))
  if (profile_score(0) <= 0) return(c(0, best_theta(data, 0)))
  alpha <- root_between(profile_score, 0, 1, tol = 1e-13)
  c(alpha, best_theta(data, alpha))
}

# The profile log-likelihood of one free parameter: the likelihood
# maximised over the other, when it is free. At a maximum an error d in the
# other parameter moves the likelihood by d^2 only, so a coarser root does.
profile_likelihood <- function(fit, parameter) {
  data <- fit$data
  if (parameter == "alpha") {
    return(function(alpha) log_likelihood(data, alpha, best_theta(data, alpha, 1e-9)))
  }
  if (length(fit$free) == 2L) {
    return(function(theta) log_likelihood(data, best_alpha(data, theta, 1e-9), theta))
  }
  alpha <- fit$coefficients[["alpha"]]
  function(theta) log_likelihood(data, alpha, theta)
}

# The values of a free parameter whose profile log-likelihood lies within
# `drop` of the maximum. Alpha runs over [0, 1); theta down to -alpha, or
# to -1 when alpha is free (theta > -alpha for some alpha < 1). Both ends
# are reached in the interior unless the region meets alpha = 0: with K < n
# the likelihood falls without bound as alpha nears 1 or theta grows, and
# with K >= 2 as theta nears its lowest value.
profile_interval <- function(fit, parameter, drop) {
  profile <- profile_likelihood(fit, parameter)
  gap <- function(value) profile(value) - (fit$log_likelihood - drop)
  at <- fit$coefficients[[parameter]]
  if (parameter == "alpha") {
    lower <- if (at == 0 || gap(0) >= 0) 0 else root_between(gap, 0, at)
    return(c(lower, root_between(gap, at, 1)))
  }
  lowest <- if (length(fit$free) == 2L) -1 else -fit$coefficients[["alpha"]]
  c(root_between(gap, lowest, at), root_above(gap, at, rising = FALSE))
}
