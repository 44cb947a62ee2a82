# What an incidence fit says of further units.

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
