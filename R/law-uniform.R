# The uniform multinomial over m species, the end alpha = -Inf of the
# finite family, where every customer meets each species with chance 1 / m
# whatever came before: the new species among further customers, and the
# spectrum, as the finite fit at that end predicts them.

# log of the chance that `steps` customers miss each of v given species.
uniform_missed <- function(v, steps, species) steps * log1p(-v / species)

# The expected number of new species among `steps` customers after
# `tables` seen, each unseen one met with chance 1 - (1 - 1/m)^steps.
uniform_mean_new <- function(steps, tables, species) {
  -(species - tables) * expm1(uniform_missed(1, steps, species))
}

# Its variance: U q1 (1 - q1) + U (U - 1) (q2 - q1^2) over the U unseen,
# q_v the chance that v of them are all missed, and q2 - q1^2 taken as
# q1^2 expm1(steps log1p(-1 / (m - 1)^2)), one term of one sign.
uniform_new_variance <- function(steps, tables, species) {
  unseen <- species - tables
  log_kept <- uniform_missed(1, steps, species)
  kept <- exp(log_kept)
  together <- if (species > 1) expm1(steps * log1p(-1 / (species - 1)^2)) else 0
  pmax(unseen * kept * -expm1(log_kept) + unseen * (unseen - 1) * kept^2 * together, 0)
}

# The chance that the customer after them meets a new species.
uniform_discovery <- function(steps, tables, species) {
  (species - tables - uniform_mean_new(steps, tables, species)) / species
}

# The law of the new species among `steps` customers, as a window (first,
# p) over their counts: from the inclusion-exclusion sums over the unseen,
# R(v) = (1 - v / m)^steps, where they keep their digits, from the chain
# of customers (a customer meets a new one with chance (m - K) / m) where
# that is short, and otherwise NULL.
uniform_law <- function(steps, tables, species) {
  unseen <- species - tables
  top <- min(steps, unseen)
  support <- c(0, top)
  missed <- function(v) uniform_missed(v, steps, species)
  if (unseen * exp(missed(1)) <= species_sum_lambda && unseen + 1 <= limit("species_sum_width")) {
    log_p <- species_sums(unseen, 0:unseen, missed)
    if (!is.null(log_p)) {
      log_p <- rev(log_p)
      return(list(first = 0, p = exp(log_p), support = support, log_p = log_p))
    }
  }
  if (steps * (top + 1) > 1e7) return(NULL)
  p <- c(1, numeric(top))
  for (i in seq_len(steps)) {
    new <- c(0, p[-length(p)]) * (unseen - seq_len(top + 1) + 2) / species
    p <- p * (tables + seq_len(top + 1) - 1) / species + new
  }
  list(first = 0, p = p, support = support)
}

# An equal-tailed band for the new species: the exact law where it is had,
# and otherwise the normal law of the same mean and variance with a
# continuity correction.
uniform_band <- function(probs, steps, tables, species) {
  if (steps == 0 || tables == species) return(list(ends = c(0, 0), method = "exact"))
  law <- uniform_law(steps, tables, species)
  if (!is.null(law)) return(list(ends = window_quantile(law, probs, TRUE, FALSE), method = "exact"))
  mean <- uniform_mean_new(steps, tables, species)
  spread <- sqrt(uniform_new_variance(steps, tables, species))
  ends <- ceiling(mean + spread * stats::qnorm(probs) - 0.5)
  list(ends = pmin(pmax(ends, 0), min(steps, species - tables)), method = "normal")
}

# E[M_l] and Var[M_l], the species met exactly l times among n customers:
# each species is Binomial(n, 1 / m), and two of them together
# multinomial, so that Var = m p_l (1 - p_l) + m (m - 1) (p_ll - p_l^2).
uniform_mean_frequency <- function(l, n, species) {
  species * stats::dbinom(l, n, 1 / species)
}

uniform_frequency_variance <- function(l, n, species) {
  p <- stats::dbinom(l, n, 1 / species)
  both <- ifelse(2 * l <= n, exp(lfactorial(n) - 2 * lfactorial(l) - lfactorial(pmax(n - 2 * l, 0)) -
                                   2 * l * log(species) +
                                   pmax(n - 2 * l, 0) * log1p(-2 / species)), 0)
  pmax(species * p * (1 - p) + species * (species - 1) * (both - p^2), 0)
}
