# What a fit says of further customers, for predict(), the curve and the
# plots alike.

# A fit's estimate and the partition it was fitted to.
fit_parameters <- function(fit) {
  list(alpha = fit$coefficients[["alpha"]], theta = fit$coefficients[["theta"]],
       n = fit$data$n, k = fit$data$tables)
}

# What m further customers bring at the estimate: the expected number of
# new tables, an equal-tailed band of probability `level` for it (none when
# `level` is NULL) with the way it was found, which names the band too, and
# the chance that the customer after them opens a table. The "plug-in"
# band is the law at the estimate ("exact" or "limit"); the "parameters"
# band mixes the laws over the estimate's uncertainty ("mixed").
fit_prediction <- function(fit, m, level, band = "plug-in") {
  if (at_uniform_end(fit)) return(uniform_prediction(fit, m, level, band, lattice_quantiles()[, 1L]))
  p <- fit_parameters(fit)
  args <- recycle_all(list(m = m, n = p$n, k = p$k, alpha = p$alpha, theta = p$theta))
  out <- data.frame(m = m, expected = with(args, mean_new_tables(m, n, k, alpha, theta)))
  if (!is.null(level)) {
    ends <- if (band == "plug-in") {
      openings_band(level_tails(level), m, p$n, p$k, p$alpha, p$theta)
    } else {
      mixed_band(level_tails(level), m, p$n, p$k, estimate_lattice(fit))
    }
    out$lower <- ends$ends[, 1L]
    out$upper <- ends$ends[, 2L]
    out$method <- ends$method
  }
  out$discovery <- with(args, new_table_chance(m, n, k, alpha, theta, out$expected))
  out
}

# The uniform fit's predictions, as fit_prediction() gives them: the mean
# and the band of the new species among m further customers, plug-in or
# over m's uncertainty (the lattice of m at the fixed quantiles of its
# weights, each point's law normal with a continuity correction, as
# mixed_band() mixes them), and the chance of a new one after them.
uniform_prediction <- function(fit, m, level, band, quantiles) {
  k <- fit$data$tables
  species <- fit$coefficients[["species"]]
  out <- data.frame(m = m, expected = vapply(m, uniform_mean_new, 1, tables = k, species = species))
  if (!is.null(level)) {
    probs <- level_tails(level)
    bands <- if (band == "plug-in") {
      lapply(m, function(steps) uniform_band(probs, steps, k, species))
    } else {
      weights <- uniform_species_weights(fit$data, species)
      cdf <- cumsum(weights$weight)
      lattice <- weights$species[pmin(findInterval(quantiles, cdf) + 1L, length(cdf))]
      lapply(m, function(steps) {
        if (steps == 0) return(list(ends = c(0, 0), method = "mixed"))
        centre <- vapply(lattice, uniform_mean_new, 1, steps = steps, tables = k)
        spread <- sqrt(vapply(lattice, uniform_new_variance, 1, steps = steps, tables = k))
        list(ends = mixed_normal_ends(probs, steps, centre, spread), method = "mixed")
      })
    }
    out$lower <- vapply(bands, function(b) b$ends[1L], 1)
    out$upper <- vapply(bands, function(b) b$ends[2L], 1)
    out$method <- vapply(bands, `[[`, "", "method")
  }
  out$discovery <- vapply(m, uniform_discovery, 1, tables = k, species = species)
  out
}

# Parameter values that stand for the estimate's uncertainty: the normal
# law of the maximum likelihood estimate, in (logit alpha, log(theta +
# alpha)), where it keeps to the parameters' range, by the delta method
# from vcov(), taken at a fixed lattice of `points` quantiles rather than
# drawn, so that the band is the same at every call and touches no seed.
# With alpha fixed, or estimated on the boundary at 0, only theta varies,
# by its variance with alpha held where it is: at the boundary the joint
# curvature would carry alpha's spread below 0 into theta's. A
# finite-species fit varies |alpha| and m.
estimate_lattice <- function(fit, points = 377L) {
  p <- fit_parameters(fit)
  opening <- p$theta + p$alpha
  z <- stats::qnorm(lattice_quantiles(points))
  if (isTRUE(fit$finite)) return(species_lattice(fit, z))
  covariance <- fit_covariance(fit)
  if (length(fit$free) == 1L || fit$boundary || !positive_definite(covariance)) {
    spread <- sqrt(1 / fit$information["theta", "theta"]) / opening
    return(list(alpha = rep(p$alpha, points), theta = opening * exp(spread * z[, 1L]) - p$alpha))
  }
  jacobian <- matrix(c(1 / (p$alpha * (1 - p$alpha)), 1 / opening, 0, 1 / opening), 2L)
  # rows of z R have covariance R^T R, the transformed covariance
  shifts <- z %*% chol(jacobian %*% covariance %*% t(jacobian))
  alpha <- stats::plogis(stats::qlogis(p$alpha) + shifts[, 1L])
  list(alpha = alpha, theta = opening * exp(shifts[, 2L]) - alpha)
}

# The lattice's fixed points in the unit square: a rank-1 lattice along
# the golden ratio, so that its two margins both spread evenly.
lattice_quantiles <- function(points = 377L) {
  i <- seq_len(points)
  cbind((i - 0.5) / points, ((i - 0.5) * 0.6180339887498949) %% 1)
}

# The finite fit at its end alpha = -Inf, the uniform multinomial.
at_uniform_end <- function(fit) isTRUE(fit$finite) && is.infinite(fit$coefficients[["alpha"]])

# The finite family's, in (log |alpha|, log m) with m rounded to a whole
# number no less than K; at m = Inf, theta's alone as in the one-parameter
# fit.
species_lattice <- function(fit, z) {
  p <- fit_parameters(fit)
  if (fit$boundary) {
    spread <- sqrt(-1 / log_likelihood_hessian(fit$data, 0, p$theta)[["theta", "theta"]]) / p$theta
    return(list(alpha = rep(0, nrow(z)), theta = p$theta * exp(spread * z[, 1L])))
  }
  a <- -p$alpha
  species <- fit$coefficients[["species"]]
  jacobian <- diag(c(-1 / a, 1 / species))
  covariance <- jacobian %*% fit_covariance(fit) %*% t(jacobian)
  root <- if (positive_definite(covariance)) chol(covariance) else diag(sqrt(pmax(diag(covariance), 0)))
  shifts <- z %*% root
  a <- a * exp(shifts[, 1L])
  species <- pmax(round(species * exp(shifts[, 2L])), p$k)
  list(alpha = -a, theta = species * a)
}

# Equal-tailed ends of the mixture, with equal weights, of the laws of the
# new tables at each parameter value, each read as normal with its exact
# mean and variance and a continuity correction: the least counts whose
# mixed lower tails reach each of `probs`.
mixed_band <- function(probs, m, n, k, parameters) {
  bands <- lapply(m, function(steps) {
    if (steps == 0) return(c(0, 0))
    mixed_normal_ends(probs, steps, mean_openings(steps, n, k, parameters$alpha, parameters$theta),
                      openings_spread(steps, n, k, parameters$alpha, parameters$theta))
  })
  list(ends = matrix(unlist(bands), ncol = length(probs), byrow = TRUE),
       method = rep("mixed", length(m)))
}

# The least counts in [0, steps] whose lower tails, averaged over normal
# laws of means `centre` and sds `spread` with a continuity correction,
# reach each of `probs`.
mixed_normal_ends <- function(probs, steps, centre, spread) {
  mixed <- function(x) mean(stats::pnorm(x + 0.5, centre, pmax(spread, 1e-300)))
  low <- max(floor(min(centre - 40 * spread)), 0)
  high <- min(ceiling(max(centre + 40 * spread)), steps)
  vapply(probs, function(p) least_count_reaching(mixed, p, low - 1, high), 1)
}

# The points of a curve at sample sizes `size`: rarefied from the partition
# up to n, and the fit's prediction past it, where `fit` is given; with a
# band of probability `level` (past n, the `band` that predict() names) and
# the coverage. Where a fit is given, the coverage of the full sample is
# the model's, as beyond it: the number of tables is continuous at n, the
# coverage steps by the fit's misreading of the singletons.
curve_points <- function(size, level, data, fit, band = "plug-in") {
  n <- data$n
  k <- data$tables
  none <- rep(NA_real_, length(size))
  out <- data.frame(size = size,
                    method = as.character(ifelse(size < n, "rarefied",
                                                 ifelse(size == n, "observed", "extrapolated"))),
                    expected = none, lower = none, upper = none, coverage = none,
                    stringsAsFactors = FALSE)
  below <- size <= n
  if (any(below)) {
    rare <- rarefied_tables(size[below], data)
    rare_band <- normal_band(rare$expected, sqrt(rare$variance), level, pmin(size[below], 1),
                             pmin(size[below], k))
    out$expected[below] <- rare$expected
    out$lower[below] <- rare_band$lower
    out$upper[below] <- rare_band$upper
    out$coverage[below] <- rare$coverage
  }
  if (is.null(fit)) return(out)
  beyond <- size >= n
  ahead <- fit_prediction(fit, size[beyond] - n, level, band)
  above <- size[beyond] > n
  out$expected[beyond][above] <- k + ahead$expected[above]
  out$lower[beyond][above] <- k + ahead$lower[above]
  out$upper[beyond][above] <- k + ahead$upper[above]
  out$coverage[beyond] <- 1 - ahead$discovery
  out
}

# The observed and expected spectrum at table sizes l, with an equal-tailed
# band of probability `level` for each count: from the negative binomial
# law of the same mean and variance where the variance exceeds the mean,
# from the Poisson law of the mean otherwise, so that small counts get a
# band of counts rather than a normal one cut at 0.
fitted_spectrum <- function(fit, l, level) {
  data <- fit$data
  observed <- vapply(l, function(size) sum(data$count[data$size == size]), numeric(1))
  p <- fit_parameters(fit)
  if (at_uniform_end(fit)) {
    species <- fit$coefficients[["species"]]
    expected <- uniform_mean_frequency(l, p$n, species)
    variance <- uniform_frequency_variance(l, p$n, species)
  } else {
    args <- recycle_all(list(l = l, n = p$n, alpha = p$alpha, theta = p$theta))
    expected <- with(args, exp(log_mean_frequency(l, n, alpha, theta)))
    variance <- with(args, exp(log_frequency_variance(l, n, alpha, theta)))
  }
  band <- count_band(expected, variance, level)
  data.frame(size = l, observed = observed, expected = expected, lower = band$lower,
             upper = band$upper)
}

count_band <- function(mean, variance, level) {
  tails <- level_tails(level)
  over <- is.finite(variance) & variance > mean * (1 + 1e-9) & mean > 0
  size <- mean[over]^2 / (variance[over] - mean[over])
  lower <- stats::qpois(tails[1L], mean)
  upper <- stats::qpois(tails[2L], mean)
  lower[over] <- stats::qnbinom(tails[1L], size = size, mu = mean[over])
  upper[over] <- stats::qnbinom(tails[2L], size = size, mu = mean[over])
  list(lower = lower, upper = upper)
}
