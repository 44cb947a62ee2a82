# The parameter values over which the band of a finite-species fit mixes
# the laws of the new tables: spread by the likelihood itself. A normal law
# in (log |alpha|, log m) does not do: the profile of m rises from K,
# peaks and falls slowly, or flattens onto its end at m = Inf, so that the
# uncertainty of m is skewed and often unbounded above, and a band from a
# symmetric spread covered 81% of the model's own draws at 95%.
#
# For each pair (z1, z2) of normal quantiles: m is where the signed root of
# the profile deviance, sign(m - m_hat) sqrt(2 (l_hat - l_p(m))), equals
# z1, read off a grid of the profile, m = Inf for the points past the
# root at Inf where the profile flattens onto the one-parameter formula;
# then |alpha| where the signed root of the likelihood at that m, about
# its best |alpha| there, equals z2, in q = -log(1 + 1 / |alpha|), a
# coordinate whose end q = 0 is the uniform multinomial. At m = Inf, theta
# by the same root in log theta of the one-parameter formula.

# |alpha| = a and its coordinate q, q = 0 being a = Inf.
abundance_coordinate <- function(a) -log1p(1 / a)
abundance_from_coordinate <- function(q) ifelse(q >= 0, Inf, 1 / expm1(-q))

# Where the lattice says a = Inf it takes a large finite a instead, at
# which the abundances spread by about 3% of the multinomial's own noise
# (sd ratio sqrt(n / (m a))): the data cannot tell it from the uniform,
# and theta = m a stays within 1000 n, where the variance of the new
# tables is summed rather than expanded.
far_abundance <- function(n, species) 900 * n / species

# The log-likelihood at a (Inf allowed) and m species, vectorised.
species_log_likelihoods <- function(data, a, species) {
  args <- recycle_all(list(a = a, species = species))
  uniform <- is.infinite(args$a)
  value <- numeric(length(args$a))
  value[uniform] <- vapply(args$species[uniform], species_log_likelihood, 1, data = data, a = Inf)
  some <- !uniform
  if (any(some)) value[some] <- log_likelihood(data, -args$a[some], args$species[some] * args$a[some])
  value
}

# The profile of m over whole numbers from K to a top where it lies
# `depth` below its maximum or, where it never does, where it has
# flattened onto its end at m = Inf: first spaced evenly in
# log(m - K + 1), with the estimate among them, then filled in wherever
# the signed root within `reach` of 0 steps by more than `step` between
# neighbours, since a profile flat to m = Inf stretches the grid over
# millions of m of which only a few hundred matter. The best a at each.
species_profile_grid <- function(fit, depth, reach, step = 0.25, size = 24L) {
  data <- fit$data
  k <- data$tables
  best <- fit$coefficients[["species"]]
  # an error d in log a moves the profile by about d^2
  profile <- species_profile(data, 1e-7)
  top <- if (is.finite(best)) max(2 * best, k + 16) else 2 * k + 16
  unbounded <- unbounded_log_likelihood(data)
  flat <- FALSE
  repeat {
    value <- profile(top)
    if (value < fit$log_likelihood - depth) break
    # the profile nears its end by about 1 / m: past this it adds nothing
    if (abs(value - unbounded) < 1e-4) {
      flat <- TRUE
      break
    }
    if (top >= 2^50) break
    top <- 2 * top
  }
  at <- function(species) {
    near <- 1
    a <- vapply(species, function(m) {
      a <- best_abundance(data, m, 1e-7, near)
      if (is.finite(a)) near <<- a
      a
    }, 1)
    list(species = species, a = a, value = species_log_likelihoods(data, a, species))
  }
  species <- unique(round(k - 1 + exp(seq(0, log(top - k + 1), length.out = size))))
  grid <- at(if (is.finite(best)) sort(unique(c(species, best))) else species)
  for (round in 1:8) {
    root <- sign(grid$species - best) * sqrt(2 * pmax(fit$log_likelihood - grid$value, 0))
    last <- length(root)
    wide <- which(abs(diff(root)) > step & pmax(root[-last], -reach) < pmin(root[-1L], reach) &
                    diff(grid$species) > 1)
    if (length(wide) == 0L) break
    middle <- round(k - 1 + sqrt((grid$species[wide] - k + 1) * (grid$species[wide + 1L] - k + 1)))
    middle <- setdiff(middle, grid$species)
    if (length(middle) == 0L) break
    more <- at(middle)
    order <- order(c(grid$species, more$species))
    grid <- lapply(list(species = "species", a = "a", value = "value"),
                   function(name) c(grid[[name]], more[[name]])[order])
  }
  grid$flat <- flat
  grid
}

# m for each z1, by the signed root of the profile deviance, a monotone
# cubic in log(m - K + 1) between the grid's points, and rounded: a line
# there would miss the root by up to a tenth.
species_by_root <- function(fit, grid, z1) {
  k <- fit$data$tables
  best <- fit$coefficients[["species"]]
  root <- cummax(sign(grid$species - best) * sqrt(2 * pmax(fit$log_likelihood - grid$value, 0)))
  kept <- !duplicated(root)
  place <- log(grid$species - k + 1)
  species <- if (sum(kept) >= 2L) {
    inverse <- stats::splinefun(root[kept], place[kept], method = "monoH.FC")
    inner <- pmin(pmax(z1, root[1L]), root[length(root)])
    round(k - 1 + exp(inverse(inner)))
  } else rep(grid$species[1L], length(z1))
  species[z1 <= root[1L]] <- k
  beyond <- z1 > root[length(root)]
  species[beyond] <- if (grid$flat) Inf else grid$species[length(grid$species)]
  species
}

# a for each (m, z2), m finite (within the grid), by the signed root in q
# of the likelihood at that m about its best q there, read off the grid's
# best q, linear in log(m - K + 1): a search of its own at each of the few
# hundred m would cost four times the rest, for a shift of the centre that
# moves the roots by a few thousandths.
abundance_by_root <- function(data, grid, species, z2) {
  place <- log(grid$species - data$tables + 1)
  centre <- stats::approx(place, abundance_coordinate(grid$a), log(species - data$tables + 1),
                          rule = 2L)$y
  peak <- species_log_likelihoods(data, abundance_from_coordinate(centre), species)
  root_at <- function(q, at) {
    value <- species_log_likelihoods(data, abundance_from_coordinate(pmin(q, 0)), species[at])
    sign(q - centre[at]) * sqrt(2 * pmax(peak[at] - value, 0))
  }
  # the points above the centre that the end q = 0 does not reach
  q <- centre
  up <- which(z2 > 0 & centre < 0)
  if (length(up) > 0L) {
    at_end <- root_at(rep(0, length(up)), up)
    inside <- up[at_end > z2[up]]
    q[setdiff(up, inside)] <- 0
    if (length(inside) > 0L) {
      q[inside] <- increasing_roots(function(x, i) root_at(x, inside[i]), z2[inside], centre[inside],
                                    rep(0, length(inside)), rep(0, length(inside)),
                                    at_end[at_end > z2[up]])
    }
  }
  down <- which(z2 < 0)
  if (length(down) > 0L) {
    q[down] <- lower_roots(function(x, i) root_at(x, down[i]), z2[down], centre[down])
  }
  pmin(abundance_from_coordinate(q), far_abundance(data$n, species))
}

# theta for each z2 at m = Inf: the signed root of the one-parameter
# formula's likelihood in log theta.
theta_by_root <- function(data, z2) {
  centre <- rep(log(best_theta(data, 0)), length(z2))
  peak <- log_likelihood(data, 0, exp(centre[1L]))
  root_at <- function(t, at) {
    sign(t - centre[at]) * sqrt(2 * pmax(peak - log_likelihood(data, 0, exp(t)), 0))
  }
  log_theta <- centre
  up <- which(z2 > 0)
  down <- which(z2 < 0)
  if (length(up) > 0L) log_theta[up] <- upper_roots(function(x, i) root_at(x, up[i]), z2[up], centre[up])
  if (length(down) > 0L) {
    log_theta[down] <- lower_roots(function(x, i) root_at(x, down[i]), z2[down], centre[down])
  }
  exp(log_theta)
}

# The lattice: for a matrix z of normal quantiles (points x 2), the lists
# alpha and theta that mixed_band() mixes. The fit has at least two
# tables and one shared, or it would have been refused.
species_lattice <- function(fit, z) {
  data <- fit$data
  grid <- species_profile_grid(fit, max(z^2) / 2 + 1, max(abs(z)))
  species <- species_by_root(fit, grid, z[, 1L])
  alpha <- numeric(nrow(z))
  theta <- numeric(nrow(z))
  finite <- is.finite(species)
  if (any(finite)) {
    a <- abundance_by_root(data, grid, species[finite], z[finite, 2L])
    alpha[finite] <- -a
    theta[finite] <- species[finite] * a
  }
  if (any(!finite)) theta[!finite] <- theta_by_root(data, z[!finite, 2L])
  list(alpha = alpha, theta = theta)
}
