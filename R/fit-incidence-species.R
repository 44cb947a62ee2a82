# The fit of the beta-Bernoulli model: N species, each detected in a unit
# with its own Beta(a, b) chance, a = -alpha and b = theta + alpha. Its
# likelihood is that of N beta-binomial counts of which the N - K zeros
# went unseen,
#   N! / (N - K)! / prod_r M_r! * ((b)_T / (a + b)_T)^(N - K) * prod_k C(T, Y_k) (a)_(Y_k) (b)_(T - Y_k) / (a + b)_T,
# that is A(a) + B(b) - N C(a + b) in logs, with A, B and C sums of
# log(x + i) over runs of units. For each whole N it is maximised over
# (a, b) by Newton's steps on its exact derivatives; the profile over N is
# searched as the finite-species partition fit searches m (fit-species.R).
# As N grows with N a fixed the model tends to the buffet without a
# discount, the end N = Inf; where the detection counts spread less than
# one common chance would make them, the likelihood rises toward a = b =
# Inf, one chance p = a / (a + b) for every species: the binomial end.

# The end of a run of sums sum_(i < T) 1 / ((b + i)(a + b + i)), which the
# difference of two runs of 1 / (x + i) would lose where a is small
# against b: there 1 / ((t + a/2)^2 - a^2/4), whose last term is below
# (a / 2b)^2 of the first.
shape_gap <- function(a, b, units) {
  if (a <= 1e-6 * b) return(a * run_sum(power_run(2), b + a / 2, 1, units))
  run_sum(power_run(1), b, 1, units) - run_sum(power_run(1), a + b, 1, units)
}

# The same for 1 / (x + i)^2, to the six digits a Newton step needs.
shape_gap_squares <- function(a, b, units) {
  if (a > 1e-6 * b) return(run_sum(power_run(2), b, 1, units) - run_sum(power_run(2), a + b, 1, units))
  h <- 1e-5 * b
  a / h * (run_sum(power_run(2), b, 1, units) - run_sum(power_run(2), b + h, 1, units))
}

# The gradient and Hessian in (log a, log b) at N species, each written as
# sums of terms that keep their digits as a nears 0 with N a fixed: K
# against N a S1(a + b), not K / a against N S1(a + b).
shape_derivatives <- function(data, species, a, b) {
  r <- data$size
  c <- data$count
  units <- data$units
  k <- data$tables
  s1 <- function(start, count) run_sum(power_run(1), start, 1, count)
  s2 <- function(start, count) run_sum(power_run(2), start, 1, count)
  total1 <- s1(a + b, units)
  total2 <- s2(a + b, units)
  by_log_a <- k + a * sum(c * s1(a + 1, r - 1)) - species * a * total1
  by_log_b <- -b * sum(c * s1(b + units - r, r)) + species * b * shape_gap(a, b, units)
  second_a <- -k - a^2 * sum(c * s2(a + 1, r - 1)) + species * a^2 * total2 + by_log_a
  second_b <- b^2 * (sum(c * s2(b + units - r, r)) - species * shape_gap_squares(a, b, units)) + by_log_b
  cross <- species * a * b * total2
  list(gradient = c(by_log_a, by_log_b), hessian = matrix(c(second_a, cross, cross, second_b), 2L))
}

finite_model <- function(species, a, b) incidence_model(NA_real_, -a, a + b, species)

binomial_model <- function(data, species) {
  incidence_model(NA_real_, -Inf, Inf, species, detection = data$n / (species * data$units))
}

# Whether one common chance does at least as well as any spread of them
# near it: the likelihood in s = a + b at p = a / s, as s grows, tends to
# the binomial one as C / s, C the detection counts' dispersion beyond
# the binomial's,
#   sum over the N species of Y (Y - 1) / (2 p) + (T - Y)(T - Y - 1) / (2 (1 - p)) - T (T - 1) / 2,
# the undetected ones with Y = 0.
binomial_at_least_as_good <- function(data, species) {
  units <- data$units
  p <- data$n / (species * units)
  r <- data$size
  spread <- sum(data$count * (r * (r - 1) / (2 * p) + (units - r) * (units - r - 1) / (2 * (1 - p)))) +
    (species - data$tables) * units * (units - 1) / (2 * (1 - p)) - species * units * (units - 1) / 2
  spread <= 0
}

# A start for the shapes: the beta-binomial's moments over the N species.
moment_shapes <- function(data, species) {
  units <- data$units
  mean <- data$n / species
  p <- mean / units
  variance <- sum(data$count * data$size^2) / species - mean^2
  correlation <- (variance / (units * p * (1 - p)) - 1) / (units - 1)
  s <- if (is.finite(correlation) && correlation > 1e-12 && correlation < 1) 1 / correlation - 1 else 1
  c(p * s, (1 - p) * s)
}

# The best (a, b) at N species, by Newton's steps in (log a, log b) from
# `near` (or the moments), each halved until the likelihood rises, to
# where the rise it promises is below rounding. list(model, value).
best_shapes <- function(data, species, near = NULL) {
  if (binomial_at_least_as_good(data, species)) {
    model <- binomial_model(data, species)
    return(list(model = model, value = spectrum_log_likelihood(data, model), shapes = NULL))
  }
  value_at <- function(x) spectrum_log_likelihood(data, finite_model(species, exp(x[1L]), exp(x[2L])))
  # from the moments, or a neighbour's shapes with a scaled by the ratio of
  # the species, as N a stays near K / S1 where N is large
  starts <- list(log(moment_shapes(data, species)))
  if (!is.null(near)) starts <- c(starts, list(log(c(near[1L] * near[3L] / species, near[2L]))))
  values <- vapply(starts, value_at, 1)
  x <- starts[[which.max(values)]]
  value <- max(values)
  for (iteration in seq_len(200)) {
    parts <- shape_derivatives(data, species, exp(x[1L]), exp(x[2L]))
    gradient <- parts$gradient
    hessian <- parts$hessian
    step <- if (positive_definite(-hessian)) -solve(hessian, gradient) else gradient / max(abs(gradient))
    promised <- sum(step * gradient)
    if (abs(promised) < 1e-13 * (1 + abs(value))) break
    scale <- 1
    repeat {
      trial <- x + scale * step
      trial_value <- value_at(trial)
      if (is.finite(trial_value) && trial_value >= value) break
      scale <- scale / 2
      if (scale < 1e-12) break
    }
    if (scale < 1e-12) break
    x <- trial
    value <- trial_value
    # the shapes run off together toward one common chance
    if (x[1L] > 40) {
      model <- binomial_model(data, species)
      return(list(model = model, value = spectrum_log_likelihood(data, model), shapes = NULL))
    }
  }
  list(model = finite_model(species, exp(x[1L]), exp(x[2L])), value = value,
       shapes = c(exp(x), species))
}

# The profile over whole N >= K, as a function that starts each Newton
# search from the last one's shapes.
species_shape_profile <- function(data) {
  near <- NULL
  function(species) {
    vapply(species, function(species) {
      best <- best_shapes(data, species, near)
      if (!is.null(best$shapes)) near <<- best$shapes
      best$value
    }, 1)
  }
}

# The N of largest profile: the best of a doubling grid from K to 2^53,
# then golden sections over the whole numbers between its neighbours; Inf
# where the buffet without a discount does as well, to rounding.
best_detection_species <- function(data) {
  k <- data$tables
  grid <- unique(c(k, floor(k * 2^seq_len(floor(log2(2^53 / k))))))
  values <- species_shape_profile(data)(grid)
  at <- which.max(values)
  profile <- species_shape_profile(data)
  species <- whole_maximum(profile, grid[max(at - 1L, 1L)], grid[min(at + 1L, length(grid))])
  unbounded <- buffet_without_discount(data)$value
  if (profile(species) <= unbounded + 1e-10 * (1 + abs(unbounded))) Inf else species
}

fit_detection_species <- function(data, call) {
  species <- best_detection_species(data)
  if (is.infinite(species)) {
    limit <- buffet_without_discount(data)
    model <- incidence_model(limit$mass, 0, limit$theta, Inf)
    value <- limit$value
  } else {
    best <- best_shapes(data, species)
    model <- best$model
    value <- best$value
  }
  binomial_end <- at_binomial_end(model)
  structure(list(
    coefficients = c(species = species, alpha = model$alpha, theta = model$theta),
    free = c("species", "alpha", "theta"),
    information = species_shape_information(data, model),
    log_likelihood = value,
    boundary = is.infinite(species) || binomial_end,
    finite = TRUE,
    # what the ends need beside the coefficients: the mass of the buffet at
    # N = Inf, the common chance at the binomial end
    limit = model,
    data = data,
    call = call
  ), class = "incidence_fit")
}

# Minus the second derivatives in (N, alpha, theta), N taken as
# continuous, from those in (N, a, b): none at the ends.
species_shape_information <- function(data, model) {
  names <- c("species", "alpha", "theta")
  if (is.infinite(model$species) || at_binomial_end(model)) {
    return(matrix(NA_real_, 3L, 3L, dimnames = list(names, names)))
  }
  species <- model$species
  a <- -model$alpha
  b <- model$theta + model$alpha
  units <- data$units
  k <- data$tables
  parts <- shape_derivatives(data, species, a, b)
  # back from (log a, log b): the gradient vanishes at the estimate
  shapes <- parts$hessian / outer(c(a, b), c(a, b))
  by_species <- -run_sum(power_run(2), species - k + 1, 1, k)
  # d/dN of the score: log P0's derivatives, -S1(a + b) and S1(b) - S1(a + b)
  cross <- c(-run_sum(power_run(1), a + b, 1, units), shape_gap(a, b, units))
  hessian <- rbind(c(by_species, cross), cbind(cross, shapes))
  # (N, a, b) = (N, -alpha, theta + alpha)
  jacobian <- rbind(c(1, 0, 0), c(0, -1, 0), c(0, 1, 1))
  information <- -t(jacobian) %*% hessian %*% jacobian
  dimnames(information) <- list(names, names)
  information
}

# The likelihood ratio test of infinitely many species, the buffet without
# a discount on the boundary of the beta-Bernoulli family.
incidence_species_test <- function(fit) {
  statistic <- max(2 * (fit$log_likelihood - buffet_without_discount(fit$data)$value), 0)
  p_value <- if (statistic > 0) 0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE) else 1
  c(statistic = statistic, p.value = p_value)
}

# The AICs of the three families on the same data, each at its best.
incidence_aics <- function(fit) {
  data <- fit$data
  three <- if (!isTRUE(fit$finite) && "alpha" %in% fit$free) fit else fit_buffet(data, NULL, fit$call)
  finite <- if (isTRUE(fit$finite)) fit else fit_detection_species(data, fit$call)
  c(`beta-Bernoulli` = 2 * 3 - 2 * finite$log_likelihood,
    `buffet without a discount` = 2 * 2 - 2 * buffet_without_discount(data)$value,
    `three-parameter buffet` = 2 * 3 - 2 * three$log_likelihood)
}

# The best N for given shapes, in closed form: the likelihood rises from
# N - 1 to N while N <= K / (1 - P0), P0 the chance of going undetected.
species_for_shapes <- function(data, model) {
  k <- data$tables
  detected <- -expm1(log_undetected(data$units, model))
  min(max(floor(k / detected), k), 2^53)
}

# The likelihood at given shapes, at their best N.
shapes_value <- function(data, a, b) {
  model <- finite_model(Inf, a, b)
  model$species <- species_for_shapes(data, model)
  spectrum_log_likelihood(data, model)
}

# The best likelihood at the binomial end, over the whole N >= K.
binomial_best <- function(data) {
  value <- function(species) spectrum_log_likelihood(data, binomial_model(data, species))
  high <- data$tables
  while (value(2 * high) > value(high) && high < 2^52) high <- 2 * high
  value(whole_maximum(value, data$tables, min(2 * high, 2^53)))
}

# The profiles of alpha and of theta, each maximised over the other shape
# with N at its best for the shapes. With alpha fixed, over log b; with
# theta fixed, over the logit of a / theta, whose end a -> 0 is the buffet
# without a discount at that theta.
detection_profile <- function(fit, parameter) {
  data <- fit$data
  if (parameter == "alpha") {
    near <- fit$coefficients[["theta"]] + fit$coefficients[["alpha"]]
    return(function(a) {
      best <- log_scale_maximum(function(b) shapes_value(data, a, b), 0, near, tol = 1e-9)
      near <<- best$at
      best$value
    })
  }
  function(theta) {
    shares <- seq(-30, 30, by = 2)
    value <- function(v) shapes_value(data, theta * stats::plogis(v), theta * stats::plogis(-v))
    values <- vapply(shares, value, 1)
    at <- which.max(values)
    best <- interval_maximum(value, shares[max(at - 1L, 1L)], shares[min(at + 1L, length(shares))],
                             tol = 1e-9)$value
    max(best, buffet_profile_value(data, 0, theta))
  }
}

# The profile intervals of the beta-Bernoulli fit. N: the whole numbers
# from K, or the least inside, to the greatest, or Inf where the buffet
# without a discount lies within the cut. alpha: its upper end 0 there,
# its lower end -Inf where the binomial end lies within it. theta: from
# its lowest value inside to its greatest, Inf where the binomial end is
# inside.
detection_interval <- function(fit, parameter, drop) {
  data <- fit$data
  cutoff <- fit$log_likelihood - drop
  unbounded <- within_cut(buffet_without_discount(data)$value, cutoff)
  binomial <- binomial_best(data) >= cutoff
  if (parameter == "species") {
    profile <- species_shape_profile(data)
    inside <- function(species) profile(species) >= cutoff
    k <- data$tables
    species <- fit$coefficients[["species"]]
    if (is.infinite(species)) species <- 2^53
    lower <- if (inside(k)) k else first_inside(inside, k, species)
    upper <- if (unbounded) Inf else {
      outside <- species
      while (inside(outside)) outside <- min(2 * outside, 2^53)
      first_inside(function(x) !inside(x), species, outside) - 1
    }
    return(c(lower, upper))
  }
  profile <- detection_profile(fit, parameter)
  gap <- function(log_value) profile(exp(log_value)) - cutoff
  sign <- if (parameter == "alpha") -1 else 1
  at <- sign * fit$coefficients[[parameter]]
  if (parameter == "alpha") {
    if (fit$boundary) at <- if (is.infinite(at)) 1e6 * data$units else exp(-10) / data$units
    near <- if (unbounded) 0 else shape_end(gap, log(at), TRUE)
    far <- if (binomial) Inf else shape_end(gap, log(at), FALSE)
    return(c(-far, -near))
  }
  if (is.infinite(at)) at <- 1e6 * data$units
  c(shape_end(gap, log(at), TRUE), if (binomial) Inf else shape_end(gap, log(at), FALSE))
}

# Where a profile in log scale leaves the region, going down or up.
shape_end <- function(gap, from, down) {
  step <- if (down) -1 else 1
  to <- from + step
  while (gap(to) >= 0 && abs(step) < 1e3) {
    step <- 2 * step
    to <- from + step
  }
  exp(stats::uniroot(gap, sort(c(from, to)), tol = 1e-9, maxiter = 1000)$root)
}

# The total number of species: the beta-Bernoulli fit's N with its profile
# interval and the curvature's standard error, beside the buffets' Inf and
# Chao2, K + (T - 1) / T Q1^2 / (2 Q2), with its standard error and
# log-normal interval (Chao 1987), Q_r the species detected in r units.
incidence_richness <- function(fit, level) {
  data <- fit$data
  k <- data$tables
  ends <- detection_interval(fit, "species", stats::qchisq(level, 1) / 2)
  chao <- chao_bound(data, level, effort = data$units)
  species <- fit$coefficients[["species"]]
  spread <- sqrt(diag(incidence_covariance(fit)))[["species"]]
  structure(data.frame(
    family = c("beta-Bernoulli (alpha < 0)", "buffet without a discount (alpha = 0)",
               "three-parameter buffet (0 <= alpha < 1)", "Chao2"),
    estimate = c(species, Inf, Inf, chao[["estimate"]]),
    std_error = c(spread, NA, NA, chao[["std_error"]]),
    lower = c(ends[1L], Inf, Inf, chao[["lower"]]),
    upper = c(ends[2L], Inf, Inf, chao[["upper"]]),
    undetected = c(species - k, Inf, Inf, chao[["estimate"]] - k),
    stringsAsFactors = FALSE
  ), class = c("incidence_richness", "data.frame"), observed = c(units = data$units, k = k),
  level = level)
}
