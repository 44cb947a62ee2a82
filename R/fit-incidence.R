# The fit of the three-parameter buffet to incidence data. The likelihood
# of the detection spectrum is that of independent Poisson counts M_r of
# means mass E M_r (law-incidence.R), and with mu = mass G_T it is
# Poisson(K; mu) times that of the K detection counts drawn from the
# truncated spectrum E M_r / G_T. The mass is profiled out in closed form,
# mass = K / G_T, and what is left, a function of (alpha, theta) alone,
# is maximised by nested searches: theta at each alpha, then alpha over
# [0, 1). Every value is summed from rising factorials near 1 and G_T from
# log1p(alpha / (theta + i)) per unit of alpha, so that it keeps its
# digits as alpha nears 0, where differences of log-gamma functions put a
# false maximum; the searches need no derivative, whose terms would
# cancel there.

# The log-likelihood with the mass profiled out.
buffet_profile_value <- function(data, alpha, theta) {
  k <- data$tables
  log_total <- log_buffet_total(data$units, alpha, theta)
  sum(data$count * (log_spectrum(data$size, data$units, alpha, theta) - log_total)) +
    k * log(k) - k - sum(lfactorial(data$count))
}

# The log-likelihood at a given mass.
buffet_value <- function(data, mass, alpha, theta) {
  spectrum_log_likelihood(data, incidence_model(mass, alpha, theta))
}

# A value that is not a finite number counts as the lowest there is, so
# that Brent's search can compare it.
finite_or_lowest <- function(f) {
  force(f)
  function(x) {
    value <- f(x)
    if (is.finite(value)) value else -.Machine$double.xmax
  }
}

# The largest value of f over (lowest, Inf), searched in log(x - lowest)
# from `near`: three points walked uphill by doubling steps until the
# middle one is highest, then Brent's search between the outer two.
# list(at, value).
log_scale_maximum <- function(f, lowest, near, tol = 1e-10) {
  g <- finite_or_lowest(function(u) f(lowest + exp(u)))
  x <- log(near - lowest) + c(-0.25, 0, 0.25)
  y <- vapply(x, g, 1)
  while ((y[1L] > y[2L] || y[3L] > y[2L]) && x[3L] - x[1L] < 2000) {
    if (y[3L] >= y[1L]) {
      x <- c(x[2L], x[3L], x[3L] + 2 * (x[3L] - x[2L]))
      y <- c(y[2L], y[3L], g(x[3L]))
    } else {
      x <- c(x[1L] - 2 * (x[2L] - x[1L]), x[1L], x[2L])
      y <- c(g(x[1L]), y[1L], y[2L])
    }
  }
  best <- stats::optimize(g, x[c(1L, 3L)], maximum = TRUE, tol = tol)
  if (best$objective < y[2L]) best <- list(maximum = x[2L], objective = y[2L])
  list(at = lowest + exp(best$maximum), value = best$objective)
}

# The largest value of f over [lower, upper): Brent's search, and the
# lower end itself, which the search never tries.
interval_maximum <- function(f, lower, upper, tol = 1e-10) {
  f <- finite_or_lowest(f)
  best <- stats::optimize(f, c(lower, upper), maximum = TRUE, tol = tol)
  at_lower <- f(lower)
  if (at_lower >= best$objective) return(list(at = lower, value = at_lower))
  list(at = best$maximum, value = best$objective)
}

# The largest value of f(alpha, u) over alpha >= 0, from a point near it,
# by Newton's steps on central differences, each halved until it rises;
# on the edge alpha = 0, where the slope in alpha is downhill, by steps
# in u alone. list(alpha, u, value).
newton_pair_maximum <- function(f, alpha, u, h = 1e-4) {
  value <- f(alpha, u)
  for (iteration in seq_len(100)) {
    edge <- alpha < h
    a <- if (edge) alpha + h else alpha
    grid <- outer(c(-h, 0, h), c(-h, 0, h), Vectorize(function(da, du) f(a + da, u + du)))
    slope <- c(grid[3L, 2L] - grid[1L, 2L], grid[2L, 3L] - grid[2L, 1L]) / (2 * h)
    curvature <- matrix(c(grid[3L, 2L] - 2 * grid[2L, 2L] + grid[1L, 2L],
                          (grid[3L, 3L] - grid[3L, 1L] - grid[1L, 3L] + grid[1L, 1L]) / 4, 0,
                          grid[2L, 3L] - 2 * grid[2L, 2L] + grid[2L, 1L]) / h^2, 2L)
    curvature[1L, 2L] <- curvature[2L, 1L]
    # the slope at alpha itself, where the differences were taken beside it
    slope <- slope - curvature[, 1L] * (a - alpha)
    pinned <- alpha == 0 && slope[1L] <= 0
    step <- if (pinned) {
      c(0, if (curvature[2L, 2L] < 0) -slope[2L] / curvature[2L, 2L] else sign(slope[2L]) * 0.1)
    } else if (positive_definite(-curvature)) {
      -solve(curvature, slope)
    } else {
      slope / max(abs(slope)) * 0.1
    }
    scale <- 1
    repeat {
      next_alpha <- max(alpha + scale * step[1L], 0)
      next_u <- u + scale * step[2L]
      next_value <- f(next_alpha, next_u)
      if (is.finite(next_value) && next_value >= value) break
      scale <- scale / 2
      if (scale < 1e-10) return(list(alpha = alpha, u = u, value = value))
    }
    moved <- max(abs(c(next_alpha - alpha, next_u - u)))
    gain <- next_value - value
    alpha <- next_alpha
    u <- next_u
    value <- next_value
    if (moved < 1e-9 || gain < 1e-13 * (1 + abs(value))) break
  }
  list(alpha = alpha, u = u, value = value)
}

# The theta of largest likelihood at a given alpha (and mass, where it is
# fixed), searched from `near`.
buffet_best_theta <- function(data, alpha, near = 1, mass = NULL, tol = 1e-10) {
  value <- if (is.null(mass)) {
    function(theta) buffet_profile_value(data, alpha, theta)
  } else {
    function(theta) buffet_value(data, mass, alpha, theta)
  }
  log_scale_maximum(value, -alpha, max(near, -alpha + 1e-8), tol)
}

# The profile over alpha, as a function that starts each search for theta
# from the last one's theta.
buffet_alpha_profile <- function(data, mass = NULL, tol = 1e-10) {
  near <- 1
  function(alpha) {
    vapply(alpha, function(alpha) {
      best <- buffet_best_theta(data, alpha, near, mass, tol)
      near <<- best$at
      best$value
    }, 1)
  }
}

# The discounts of a coarse grid, whose best point and its neighbours
# bracket the maximum; its last point stands for the end alpha -> 1.
discount_grid <- c(seq(0, 0.9, by = 0.1), 0.99)

# Both parameters (and the mass's profile value where it is fixed): the
# best of the grid, then Brent's search between its neighbours; alpha = 0
# where no discount does better.
buffet_best_parameters <- function(data, mass = NULL) {
  coarse <- buffet_alpha_profile(data, mass, tol = 1e-4)(discount_grid)
  at <- which.max(coarse)
  low <- discount_grid[max(at - 1L, 1L)]
  high <- if (at == length(discount_grid)) 1 - 1e-9 else discount_grid[at + 1L]
  fine <- buffet_alpha_profile(data, mass)
  best <- interval_maximum(fine, low, high)
  if (low > 0) {
    at_zero <- fine(0)
    if (at_zero >= best$value) best <- list(at = 0, value = at_zero)
  }
  alpha <- best$at
  theta <- buffet_best_theta(data, alpha, mass = mass)$at
  list(alpha = alpha, theta = theta, value = best$value)
}

fit_buffet <- function(data, alpha, call) {
  if (is.null(alpha)) {
    best <- buffet_best_parameters(data)
  } else {
    theta <- buffet_best_theta(data, alpha)
    best <- list(alpha = alpha, theta = theta$at, value = theta$value)
  }
  mass <- data$tables / exp(log_buffet_total(data$units, best$alpha, best$theta))
  free <- if (is.null(alpha)) c("mass", "alpha", "theta") else c("mass", "theta")
  structure(list(
    coefficients = c(mass = mass, alpha = best$alpha, theta = best$theta),
    free = free,
    information = buffet_information(data, mass, best$alpha, best$theta, free),
    log_likelihood = buffet_profile_value(data, best$alpha, best$theta),
    boundary = is.null(alpha) && best$alpha == 0,
    finite = FALSE,
    data = data,
    call = call
  ), class = "incidence_fit")
}

# The observed information over the free parameters. With mu = mass G_T
# the likelihood is Poisson(K; mu) times a function of (alpha, theta)
# alone, so in (mu, alpha, theta) the information is 1 / K for mu beside
# minus the Hessian of the profile, taken here by central differences in
# (alpha, log(theta + alpha)), one-sided ones in alpha near alpha = 0; in
# (mass, alpha, theta) it is J' I J, J the Jacobian of (mu, alpha, theta),
# whose derivatives of G_T are central differences too.
buffet_information <- function(data, mass, alpha, theta, free) {
  k <- data$tables
  units <- data$units
  profile <- function(a, u) buffet_profile_value(data, a, exp(u) - a)
  u <- log(theta + alpha)
  h <- 2e-4
  by_u <- (profile(alpha, u + h) - 2 * profile(alpha, u) + profile(alpha, u - h)) / h^2
  if ("alpha" %in% free) {
    # a step that keeps alpha >= 0, centred where alpha allows it
    slope_u <- function(a) (profile(a, u + h) - profile(a, u - h)) / (2 * h)
    if (alpha >= h) {
      values <- vapply(alpha + c(-h, 0, h), function(a) profile(a, u), 1)
      by_alpha <- (values[1L] - 2 * values[2L] + values[3L]) / h^2
      cross <- (slope_u(alpha + h) - slope_u(alpha - h)) / (2 * h)
    } else {
      # one-sided, to second order as the central ones are
      values <- vapply(alpha + h * 0:3, function(a) profile(a, u), 1)
      by_alpha <- sum(c(2, -5, 4, -1) * values) / h^2
      cross <- sum(c(-3, 4, -1) * vapply(alpha + h * 0:2, slope_u, 1)) / (2 * h)
    }
    # to (alpha, theta): theta = e^u - alpha, so u_alpha = 1 / (theta + alpha) = u_theta
    scale <- 1 / (theta + alpha)
    inverse <- matrix(c(1, scale, 0, scale), 2L)
    hessian <- t(inverse) %*% matrix(c(by_alpha, cross, cross, by_u), 2L) %*% inverse
  } else {
    hessian <- matrix(by_u / (theta + alpha)^2, 1L, 1L)
  }
  log_total <- function(a, t) log_buffet_total(units, a, t)
  step <- 1e-6
  total <- exp(log_total(alpha, theta))
  slope_theta <- total * (log_total(alpha, theta + step * (1 + abs(theta))) -
                            log_total(alpha, theta - step * (1 + abs(theta)))) / (2 * step * (1 + abs(theta)))
  jacobian <- if ("alpha" %in% free) {
    low <- max(alpha - step, 0)
    slope_alpha <- total * (log_total(alpha + step, theta) - log_total(low, theta)) / (alpha + step - low)
    rbind(c(total, mass * slope_alpha, mass * slope_theta), c(0, 1, 0), c(0, 0, 1))
  } else {
    rbind(c(total, mass * slope_theta), c(0, 1))
  }
  core <- matrix(0, length(free), length(free))
  core[1L, 1L] <- 1 / k
  core[-1L, -1L] <- -hessian
  information <- t(jacobian) %*% core %*% jacobian
  dimnames(information) <- list(free, free)
  information
}

# The inverse of the information, scaled to a unit diagonal as the
# partition fits' is. At alpha = 0 on the boundary, where the information
# need not be positive definite, alpha's variance is NA and the others are
# those of the fit with alpha fixed there.
incidence_covariance <- function(fit) {
  information <- fit$information
  if (isTRUE(fit$finite) && fit$boundary) {
    return(matrix(NA_real_, nrow(information), ncol(information), dimnames = dimnames(information)))
  }
  invert <- function(x) {
    scale <- 1 / sqrt(diag(x))
    solve(x * outer(scale, scale)) * outer(scale, scale)
  }
  if (fit$boundary && !positive_definite(information)) {
    out <- matrix(NA_real_, nrow(information), ncol(information), dimnames = dimnames(information))
    kept <- rownames(information) != "alpha"
    out[kept, kept] <- invert(information[kept, kept, drop = FALSE])
    return(out)
  }
  invert(information)
}

# The best log-likelihood of the buffet without a discount, the end of the
# beta-Bernoulli family as N grows.
buffet_without_discount <- function(data) {
  best <- buffet_best_theta(data, 0)
  list(theta = best$at, value = best$value,
       mass = data$tables / exp(log_buffet_total(data$units, 0, best$at)))
}

# The likelihood ratio test of alpha = 0, on the boundary: half
# chi-square(0), half chi-square(1).
buffet_discount_test <- function(fit) {
  statistic <- max(2 * (fit$log_likelihood - buffet_without_discount(fit$data)$value), 0)
  p_value <- if (statistic > 0) 0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE) else 1
  c(statistic = statistic, p.value = p_value)
}

# The profile log-likelihood of one free parameter of a buffet fit.
buffet_profile <- function(fit, parameter) {
  data <- fit$data
  free_alpha <- "alpha" %in% fit$free
  fixed_alpha <- fit$coefficients[["alpha"]]
  switch(parameter,
    alpha = buffet_alpha_profile(data, tol = 1e-9),
    theta = function(theta) {
      if (!free_alpha) return(buffet_profile_value(data, fixed_alpha, theta))
      value <- function(alpha) buffet_profile_value(data, alpha, theta)
      # theta + alpha > 0: below theta = 0 the discount starts above -theta
      interval_maximum(value, max(0, -theta + 1e-12), 1 - 1e-9, tol = 1e-9)$value
    },
    mass = function(mass) {
      if (!free_alpha) return(buffet_best_theta(fit$data, fixed_alpha, fit$coefficients[["theta"]],
                                                mass, tol = 1e-9)$value)
      # from the estimate, along which the best (alpha, theta) move smoothly;
      # a Newton step may leave alpha < 1, where the law is none, and is
      # then halved
      value <- function(alpha, u) {
        if (!(alpha < 1)) return(-Inf)
        buffet_value(data, mass, alpha, exp(u) - alpha)
      }
      estimate <- fit$coefficients
      newton_pair_maximum(value, estimate[["alpha"]], log(estimate[["theta"]] + estimate[["alpha"]]))$value
    })
}

# The values of a free parameter whose profile lies within `drop` of the
# maximum. alpha runs over [0, 1), theta down to -1 (or -alpha where alpha
# is fixed) and the mass over (0, Inf); the likelihood falls without bound
# toward each end but alpha = 0, which ends the interval where it is
# inside.
buffet_interval <- function(fit, parameter, drop) {
  profile <- buffet_profile(fit, parameter)
  gap <- function(value) profile(value) - (fit$log_likelihood - drop)
  at <- fit$coefficients[[parameter]]
  switch(parameter,
    alpha = c(if (at == 0 || gap(0) >= 0) 0 else root_between(gap, 0, at, tol = 1e-9),
              root_between(gap, at, 1, tol = 1e-9)),
    theta = c(root_between(gap, if ("alpha" %in% fit$free) -1 else -fit$coefficients[["alpha"]], at,
                           tol = 1e-9),
              root_above(gap, at, rising = FALSE, tol = 1e-9)),
    mass = c(root_between(gap, 0, at, tol = 1e-9), root_above(gap, at, rising = FALSE, tol = 1e-9)))
}
