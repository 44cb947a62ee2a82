# What an incidence fit says of further units, for predict(), the curve
# and the plot alike, and the sample's own curve below its units.

# The model at a fit's estimate; a beta-Bernoulli fit at its ends holds
# the buffet without a discount (N = Inf) or the binomial end.
fitted_incidence_model <- function(fit) {
  if (isTRUE(fit$finite)) return(fit$limit)
  estimate <- fit$coefficients
  incidence_model(estimate[["mass"]], estimate[["alpha"]], estimate[["theta"]])
}

# The new species in `more` further units: their mean, an equal-tailed
# band of probability `level` from their exact law (none when `level` is
# NULL), and the coverage after them. The law is Poisson at the
# estimate under the buffet; with band = "mass" it carries the mass's
# uncertainty, its mu = mass G_T read as Gamma(K, 1) from the K species
# detected (the posterior under the scale-free prior 1 / mu), which makes
# it negative binomial of size K and the same mean; under the
# beta-Bernoulli model it is binomial over the N - K undetected species.
incidence_prediction <- function(fit, more, level, band = "plug-in") {
  data <- fit$data
  model <- fitted_incidence_model(fit)
  expected <- new_species_mean(more, data, model)
  out <- data.frame(units = more, expected = expected)
  if (!is.null(level)) {
    tails <- level_tails(level)
    if (is.finite(model$species)) {
      chance <- new_species_chance(more, data$units, model)
      unseen <- model$species - data$tables
      out$lower <- stats::qbinom(tails[1L], unseen, chance)
      out$upper <- stats::qbinom(tails[2L], unseen, chance)
      out$method <- rep("binomial", length(more))
    } else if (band == "mass") {
      out$lower <- stats::qnbinom(tails[1L], size = data$tables, mu = expected)
      out$upper <- stats::qnbinom(tails[2L], size = data$tables, mu = expected)
      out$method <- rep("negative binomial", length(more))
    } else {
      out$lower <- stats::qpois(tails[1L], expected)
      out$upper <- stats::qpois(tails[2L], expected)
      out$method <- rep("Poisson", length(more))
    }
  }
  out$coverage <- incidence_coverage(more, data, model)
  out
}

# The species that t of the T units show, t <= T: for each species
# detected in r units, the chance that t units drawn from the T miss it,
#   q_r = C(T - r, t) / C(T, t),
# so that the expected number is sum_r M_r (1 - q_r), and the coverage, as
# iNEXT gives it,
#   1 - sum_r M_r (r / U) C(T - r, t) / C(T - 1, t),
# both from ratios of rising factorials (exact in logs at any T). Given the
# detection counts the two models place each species' units anywhere
# alike, independently of the others, so the count is a sum of independent
# Bernoulli variables, of variance sum_r M_r q_r (1 - q_r).
rarefied_species <- function(t, data) {
  units <- data$units
  r <- data$size
  missed <- subsample_ratios(r, t, units)
  expected <- colSums(data$count * (1 - missed))
  variance <- colSums(data$count * missed * (1 - missed))
  share <- subsample_ratios(r, t, units, r - 1)
  coverage <- 1 - colSums(data$count * r / data$n * share)
  full <- t == units
  expected[full] <- data$tables
  variance[full] <- 0
  coverage[full] <- chao2_coverage(0, data)
  # the species detected in more than T - t units cannot be missed
  certain <- vapply(t, function(t) sum(data$count[r > units - t]), 1)
  list(expected = expected, variance = variance, coverage = coverage, certain = certain)
}

# iNEXT's Chao2 extrapolation, t* units past the T: the Q0 species it
# reckons undetected, Q0 = (T - 1) / T Q1^2 / (2 Q2) (Q1 (Q1 - 1) / 2 in
# place of Q1^2 / (2 Q2) where Q2 = 0), are found at the rate
#   S(T + t*) = K + Q0 (1 - (1 - Q1 / (T Q0 + Q1))^t*),
# and the coverage is 1 - Q1 / U A^(t* + 1), A = (T - 1) Q1 / ((T - 1) Q1 +
# 2 Q2), or (T - 1)(Q1 - 1) / ((T - 1)(Q1 - 1) + 2) where Q2 = 0 (Chao et
# al. 2014). The powers are taken in logs.
chao2_species <- function(more, data) {
  units <- data$units
  q1 <- sum(data$count[data$size == 1])
  q2 <- sum(data$count[data$size == 2])
  shrink <- (units - 1) / units
  undetected <- shrink * if (q2 > 0) q1^2 / (2 * q2) else q1 * (q1 - 1) / 2
  if (undetected == 0) return(rep(data$tables, length(more)))
  data$tables + undetected * -expm1(more * log1p(-q1 / (units * undetected + q1)))
}

chao2_coverage <- function(more, data) {
  units <- data$units
  q1 <- sum(data$count[data$size == 1])
  q2 <- sum(data$count[data$size == 2])
  if (q1 == 0) return(rep(1, length(more)))
  kept <- if (q2 > 0) {
    (units - 1) * q1 / ((units - 1) * q1 + 2 * q2)
  } else {
    (units - 1) * (q1 - 1) / ((units - 1) * (q1 - 1) + 2)
  }
  1 - q1 / data$n * exp((more + 1) * log(kept))
}

# The points of a curve at numbers of units `units`: the sample's own up
# to T, with its normal band cut to what t units can show, and past T the
# fitted model's (`model` a fit, with its `band`) or iNEXT's Chao2
# extrapolation, which has no band here (iNEXT's is a bootstrap). At T
# the coverage is the model's, or iNEXT's estimate without one.
incidence_curve_points <- function(units, level, data, fit, extrapolate, band = "plug-in") {
  total <- data$units
  k <- data$tables
  none <- rep(NA_real_, length(units))
  out <- data.frame(units = units,
                    method = as.character(ifelse(units < total, "rarefied",
                                                 ifelse(units == total, "observed", "extrapolated"))),
                    expected = none, lower = none, upper = none, coverage = none,
                    stringsAsFactors = FALSE)
  below <- units <= total
  if (any(below)) {
    rare <- rarefied_species(units[below], data)
    rare_band <- normal_band(rare$expected, sqrt(rare$variance), level, rare$certain, k)
    out$expected[below] <- rare$expected
    out$lower[below] <- rare_band$lower
    out$upper[below] <- rare_band$upper
    out$coverage[below] <- rare$coverage
  }
  beyond <- units >= total
  # without a fit, no unit lies past T and the coverage at T is iNEXT's
  if (!any(beyond) || (extrapolate == "model" && is.null(fit))) return(out)
  more <- units[beyond] - total
  above <- more > 0
  if (extrapolate == "chao2") {
    out$expected[beyond][above] <- chao2_species(more[above], data)
    out$coverage[beyond] <- chao2_coverage(more, data)
    return(out)
  }
  ahead <- incidence_prediction(fit, more, level, band)
  out$expected[beyond][above] <- k + ahead$expected[above]
  out$lower[beyond][above] <- k + ahead$lower[above]
  out$upper[beyond][above] <- k + ahead$upper[above]
  out$coverage[beyond] <- ahead$coverage
  out
}

# The observed and expected detection spectrum, the species detected in r
# units, with the band of probability `level` of each count's exact law:
# Poisson under the buffet, binomial over the N species under the
# beta-Bernoulli model.
incidence_spectrum <- function(fit, r, level) {
  data <- fit$data
  model <- fitted_incidence_model(fit)
  observed <- vapply(r, function(r) sum(data$count[data$size == r]), 1)
  log_mean <- log_detections(r, data$units, model)
  tails <- level_tails(level)
  if (is.finite(model$species)) {
    chance <- exp(log_mean)
    expected <- model$species * chance
    lower <- stats::qbinom(tails[1L], model$species, chance)
    upper <- stats::qbinom(tails[2L], model$species, chance)
  } else {
    expected <- exp(log_mean)
    lower <- stats::qpois(tails[1L], expected)
    upper <- stats::qpois(tails[2L], expected)
  }
  data.frame(detections = r, observed = observed, expected = expected, lower = lower, upper = upper)
}
