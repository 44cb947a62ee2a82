# The laws of incidence data: which of T sampling units each species is
# detected in.
#
# Under the three-parameter buffet (Teh and Görür 2009) each unit detects
# a Poisson number of new species, and every species it has already met
# with a chance that grows with the units it was detected in. Its species
# are those of a Poisson process of detection chances p, of intensity
#   mass Gamma(1 + theta) / (Gamma(1 - alpha) Gamma(theta + alpha)) p^(-1-alpha) (1 - p)^(theta+alpha-1),
# each detected in each unit independently with its own p. So the species
# detected in exactly r of T units are Poisson, independently for each r,
# with mean mass E M_r, where E M_r is the two-parameter restaurant's
# expected number of tables of r among T customers (log_mean_frequency());
# their total is mass G_T, G_T the restaurant's mean number of tables
# (mean_tables()), and given its count r each species' units are any r of
# the T alike.
#
# The beta-Bernoulli model has N species whose chances are Beta(a, b),
# a = -alpha > 0, b = theta + alpha > 0. Each is detected in r units with
# the beta-binomial chance C(T, r) (a)_r (b)_(T-r) / (theta)_T, which is
# (a / theta) E M_r of the same formula, so that (N - K, M_1, ..., M_T) is
# multinomial; the chance of going undetected is (b)_T / (theta)_T. At a =
# Inf, with a / theta = p, every species has the one chance p: the
# binomial end. Both models draw unit by unit by the same rule (see
# draw-incidence.R), with a binomial number of new species in place of
# the Poisson one.

# The models' parameters as one list: mass, alpha, theta and species (Inf
# for the buffet), and at the binomial end alpha = -Inf, theta = Inf with
# the common chance `detection`.
incidence_model <- function(mass, alpha, theta, species = Inf, detection = NA_real_) {
  list(mass = mass, alpha = alpha, theta = theta, species = species, detection = detection)
}

at_binomial_end <- function(model) is.finite(model$species) && is.infinite(model$alpha)

# log E M_r per unit of mass: the restaurant's spectrum, elementwise.
log_spectrum <- function(r, units, alpha, theta) {
  args <- recycle_all(list(r = r, units = units, alpha = alpha, theta = theta))
  with(args, log_mean_frequency(r, units, alpha, theta))
}

# log of each species' chance of r detections in its T units under a
# model, where it is detected in any (beta-Bernoulli), or of the mean
# number with r detections (buffet).
log_detections <- function(r, units, model) {
  if (is.infinite(model$species)) return(log(model$mass) + log_spectrum(r, units, model$alpha, model$theta))
  if (at_binomial_end(model)) {
    p <- model$detection
    return(lchoose(units, r) + r * log(p) + (units - r) * log1p(-p))
  }
  log(-model$alpha / model$theta) + log_spectrum(r, units, model$alpha, model$theta)
}

# log of the chance that a species of the beta-Bernoulli model goes
# undetected in T units: (b)_T / (theta)_T, (1 - p)^T at the binomial end.
log_undetected <- function(units, model) {
  if (at_binomial_end(model)) return(units * log1p(-model$detection))
  a <- -model$alpha
  log_rising_ratio(model$theta - a, model$theta, a, units)
}

# log of the weight of one pattern of r detections among T units, a
# species' chance of exactly those units, per unit of mass for the buffet:
#   (1 - alpha)_(r-1) (theta + alpha)_(T-r) / (theta + 1)_(T-1)
# as two ratios of rising factorials near 1, (theta + 1)_(T-1) being
# (theta + 1)_(r-1) (theta + r)_(T-r).
log_pattern_weight <- function(r, units, alpha, theta) {
  log_rising_ratio(1 - alpha, theta + 1, theta + alpha, r - 1) +
    log_rising_ratio(theta + alpha, theta + r, r - alpha, units - r)
}

# log G_T, the buffet's expected number of species per unit of mass.
log_buffet_total <- function(units, alpha, theta) log(mean_tables(units, alpha, theta))

# The log probability of a species-by-units matrix of detections whose
# species are unlabelled, the multiset of its rows: `patterns` holds the
# units, each species' detection count (as size and count) and the sum of
# log K_h! over the repeated patterns h. Under the buffet the species of
# each pattern are Poisson of mean mass times its weight, whose total is
# mass G_T; under the beta-Bernoulli model the N species fall on the
# patterns, the empty one included, multinomially.
incidence_log_probability <- function(patterns, model) {
  units <- patterns$units
  k <- patterns$tables
  if (is.infinite(model$species)) {
    if (model$mass == 0) return(if (k == 0) 0 else -Inf)
    total <- if (units == 0) 0 else model$mass * exp(log_buffet_total(units, model$alpha, model$theta))
    weights <- log(model$mass) + log_pattern_weight(patterns$size, units, model$alpha, model$theta)
    return(-total + sum(patterns$count * weights) - patterns$log_repeats)
  }
  species <- model$species
  if (k > species) return(-Inf)
  if (k == 0) return(species * log_undetected(units, model))
  a <- -model$alpha
  weights <- log(a / model$theta) + log_pattern_weight(patterns$size, units, model$alpha, model$theta)
  run_sum(log_run, species - k + 1, 1, k) - patterns$log_repeats +
    (species - k) * log_undetected(units, model) + sum(patterns$count * weights)
}

# The log probability of the detection spectrum, the numbers M_r of
# species detected in exactly r units, whichever form the data came in:
# under the buffet independent Poisson counts, under the beta-Bernoulli
# model a multinomial of the N species. This is the fits' likelihood.
spectrum_log_likelihood <- function(data, model) {
  units <- data$units
  k <- data$tables
  if (is.infinite(model$species)) {
    total <- model$mass * exp(log_buffet_total(units, model$alpha, model$theta))
    return(-total + sum(data$count * log_detections(data$size, units, model)) -
             sum(lfactorial(data$count)))
  }
  species <- model$species
  if (k > species) return(-Inf)
  run_sum(log_run, species - k + 1, 1, k) - sum(lfactorial(data$count)) +
    (species - k) * log_undetected(units, model) + sum(data$count * log_detections(data$size, units, model))
}

# log lambda_(T+1) = log((theta + alpha)_T / (theta + 1)_T): the buffet's
# expected new species in unit T + 1 per unit of mass, and in both models
# the factor by which a species' chance of going undetected in T units
# shrinks its weight in the next.
log_next_share <- function(units, alpha, theta) {
  log_rising_ratio(theta + alpha, theta + 1, 1 - alpha, units)
}

# The expected number of new species in `more` further units, elementwise
# over `more`, given K species detected in T units. Under the buffet the
# new species are Poisson, whatever was seen, with mean
#   mass sum_(i = T+1)^(T+t) lambda_i = mass lambda_(T+1) G_t(alpha, theta + T),
# the restaurant's mean number of tables of t customers at concentration
# theta + T. Under the beta-Bernoulli model each of the N - K undetected
# species, whose chance is now Beta(a, b + T), is found with chance
# 1 - (b + T)_t / (theta + T)_t.
new_species_mean <- function(more, data, model) {
  units <- data$units
  if (is.infinite(model$species)) {
    return(model$mass * exp(log_next_share(units, model$alpha, model$theta)) *
             mean_tables(more, model$alpha, model$theta + units))
  }
  (model$species - data$tables) * new_species_chance(more, units, model)
}

# The chance that a species undetected in T units is detected in `more`
# further ones, under the beta-Bernoulli model.
new_species_chance <- function(more, units, model) {
  if (at_binomial_end(model)) return(-expm1(more * log1p(-model$detection)))
  a <- -model$alpha
  -expm1(log_rising_ratio(model$theta - a + units, model$theta + units, a, more))
}

# The model's coverage after `more` further units, given the data: the
# expected share of a later unit's detections that fall on species
# detected by then. A species detected in Y_k of the T units is detected
# in each later unit with chance (Y_k - alpha) / (theta + T) on average,
# so those detected weigh (U - K alpha) / (theta + T), U the sum of the
# Y_k; the undetected weigh mass lambda_(T+1) under the buffet and
# (N - K) a / (theta + T) under the beta-Bernoulli model, of which
# (theta + alpha + T)_t / (theta + T + 1)_t stays undetected after t more.
# At the data, more = 0, iNEXT estimates the same share by
# 1 - Q1 / U (T - 1) Q1 / ((T - 1) Q1 + 2 Q2).
incidence_coverage <- function(more, data, model) {
  units <- data$units
  k <- data$tables
  # at the binomial end every species keeps the one chance p, seen or not
  if (at_binomial_end(model)) {
    return(1 - (model$species - k) / model$species * exp(more * log1p(-model$detection)))
  }
  alpha <- model$alpha
  theta <- model$theta
  seen <- (data$n - k * alpha) / (theta + units)
  unseen <- if (is.infinite(model$species)) {
    model$mass * exp(log_next_share(units, alpha, theta))
  } else {
    (model$species - k) * -alpha / (theta + units)
  }
  staying <- log_rising_ratio(theta + alpha + units, theta + units + 1, 1 - alpha, more)
  1 - unseen * exp(staying) / (seen + unseen)
}

# The log probability of one matrix at each position of recycled
# parameters.
incidence_log_densities <- function(patterns, args) {
  as.numeric(Map(function(mass, alpha, theta, species) {
    incidence_log_probability(patterns, incidence_model(mass, alpha, theta, species))
  }, args$mass, args$alpha, args$theta, args$species))
}

# The expected number of species detected in T units.
expected_detected <- function(units, model) {
  if (units == 0) return(0)
  if (is.infinite(model$species)) return(model$mass * mean_tables(units, model$alpha, model$theta))
  -model$species * expm1(log_undetected(units, model))
}
