# The fit of the finite family: m species whose abundances are symmetric
# Dirichlet(a), alpha = -a and theta = m a. For a fixed m the likelihood is
# that of the Dirichlet-multinomial, whose score in a is
#   sum_j sum_{l < n_j} 1 / (a + l) - m sum_{i < n} 1 / (m a + i),
# positive as a nears 0 (K >= 2) and of the sign of
#   n (n - 1) / m - sum_j n_j (n_j - 1)
# as a grows: where the counts are more even than m equal shares would
# make them, the likelihood rises all the way to a = Inf, the uniform
# multinomial. As m grows with m a fixed the family tends to the
# one-parameter sampling formula, the "m = Inf" end of the profile.

# The log-likelihood at (a, m), the uniform limit included.
species_log_likelihood <- function(data, a, species) {
  if (is.infinite(a)) {
    if (data$tables > species) return(-Inf)
    return(run_sum(log_run, species - data$tables + 1, 1, data$tables) - data$n * log(species))
  }
  log_likelihood(data, -a, species * a)
}

abundance_score <- function(data, a, species) {
  sum(data$count * run_sum(power_run(1), a, 1, data$size)) -
    species * run_sum(power_run(1), species * a, 1, data$n)
}

# The a that maximises the likelihood at m species, searched for in log a
# from `near` outward: from a neighbouring m's a where it is known.
best_abundance <- function(data, species, tol = 1e-12, near = 1) {
  evenness <- data$n * (data$n - 1) / species - sum(data$count * data$size * (data$size - 1))
  if (evenness >= 0) return(Inf)
  score <- function(log_a) abundance_score(data, exp(log_a), species)
  if (!is.finite(near)) near <- 1
  width <- 1 / 16
  low <- log(near) - width
  high <- log(near) + width
  at_low <- score(low)
  at_high <- score(high)
  while (at_low < 0) {
    high <- low
    at_high <- at_low
    width <- 2 * width
    low <- low - width
    at_low <- score(low)
  }
  while (at_high > 0) {
    low <- high
    at_low <- at_high
    width <- 2 * width
    high <- high + width
    at_high <- score(high)
  }
  exp(stats::uniroot(score, c(low, high), f.lower = at_low, f.upper = at_high, tol = tol,
                     maxiter = 1000)$root)
}

# The profile log-likelihood of m, a whole number of species >= K, as a
# function that starts each search for a from the last one's theta = m a:
# theta moves slowly along the profile where a halves as m doubles, so
# that on the doubling grid of best_species() a start at the last a alone
# would spend its first steps widening the bracket.
species_profile <- function(data, tol = 1e-10) {
  near <- 1
  last <- NA
  function(species) {
    vapply(species, function(species) {
      start <- if (is.na(last)) near else near * last / species
      if (!(start > 0)) start <- near
      a <- best_abundance(data, species, tol, start)
      near <<- a
      last <<- if (is.finite(a)) species else NA
      species_log_likelihood(data, a, species)
    }, 1)
  }
}

# The one-parameter sampling formula at its best theta, the end m = Inf.
unbounded_log_likelihood <- function(data) log_likelihood(data, 0, best_theta(data, 0))

# The m of largest profile: the best of a doubling grid from K to 2^53,
# its a found coarsely (an error d in log a moves the profile by d^2), then
# a golden search over the whole numbers between its neighbours. The
# profile has one maximum in every case tried; the grid keeps a second one
# from hiding the first where it is wide. Inf where the one-parameter
# formula does as well as every m, to rounding.
best_species <- function(data) {
  k <- data$tables
  grid <- unique(c(k, floor(k * 2^seq_len(floor(log2(2^53 / k))))))
  profile <- species_profile(data, 1e-5)(grid)
  at <- which.max(profile)
  low <- grid[max(at - 1L, 1L)]
  high <- grid[min(at + 1L, length(grid))]
  fine <- species_profile(data)
  species <- whole_maximum(fine, low, high)
  # the profile nears its end at Inf by about 1 / m, so that far out a gain
  # is rounding, not evidence
  unbounded <- unbounded_log_likelihood(data)
  if (fine(species) <= unbounded + 1e-10 * (1 + abs(unbounded))) Inf else species
}

# The maximum of a function with one maximum over the whole numbers in
# [low, high], by golden sections until a few numbers are left.
whole_maximum <- function(f, low, high) {
  known <- new.env()
  f <- local({
    plain <- f
    function(species) {
      key <- format(species, scientific = FALSE)
      if (is.null(known[[key]])) known[[key]] <- plain(species)
      known[[key]]
    }
  })
  golden <- (sqrt(5) - 1) / 2
  while (high - low > 4) {
    left <- floor(high - golden * (high - low))
    right <- ceiling(low + golden * (high - low))
    if (f(left) >= f(right)) high <- right else low <- left
  }
  candidates <- low:high
  candidates[which.max(vapply(candidates, f, 1))]
}

fit_species <- function(data, call) {
  species <- best_species(data)
  if (is.infinite(species)) {
    a <- 0
    estimate <- c(alpha = 0, theta = best_theta(data, 0), species = Inf)
    value <- log_likelihood(data, 0, estimate[["theta"]])
  } else {
    a <- best_abundance(data, species)
    estimate <- c(alpha = -a, theta = species * a, species = species)
    value <- species_log_likelihood(data, a, species)
  }
  structure(list(
    coefficients = estimate,
    free = c("alpha", "species"),
    information = species_information(data, a, species),
    log_likelihood = value,
    boundary = is.infinite(species) || is.infinite(a),
    finite = TRUE,
    data = data,
    call = call
  ), class = "gcrp_fit")
}

# Minus the second derivatives in (alpha, m), m taken as continuous: the
# curvature that the standard errors read. None at the ends m = Inf or
# a = Inf.
species_information <- function(data, a, species) {
  names <- list(c("alpha", "species"), c("alpha", "species"))
  if (is.infinite(species) || is.infinite(a)) return(matrix(NA_real_, 2L, 2L, dimnames = names))
  k <- data$tables
  totals <- function(power, weight = 0) {
    run_sum(power_run(power, weight), species * a, 1, data$n, first = 0)
  }
  by_a <- sum(data$count * run_sum(power_run(2), a, 1, data$size)) - species^2 * totals(2)
  # the terms of the first customer, 1 / m^2 and a^2 / (m a)^2, cancel
  by_species <- run_sum(power_run(2), species - k + 1, 1, k - 1) -
    a^2 * run_sum(power_run(2), species * a + 1, 1, data$n - 1)
  # d/dm of the score in a is -sum_i i / (m a + i)^2; alpha = -a turns its sign
  cross <- -totals(2, 1)
  matrix(c(by_a, cross, cross, by_species), 2L, 2L, dimnames = names)
}

# The likelihood ratio test of the one-parameter formula (m = Inf), on the
# boundary of the finite family: half chi-square(0), half chi-square(1).
finite_species_test <- function(fit) {
  statistic <- max(2 * (fit$log_likelihood - unbounded_log_likelihood(fit$data)), 0)
  p_value <- if (statistic > 0) 0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE) else 1
  c(statistic = statistic, p.value = p_value)
}

# The AICs of the three families on the same partition.
family_aics <- function(fit) {
  data <- fit$data
  two <- best_parameters(data)
  c(finite = 2 * 2 - 2 * fit$log_likelihood,
    `one-parameter` = 2 * 1 - 2 * unbounded_log_likelihood(data),
    `two-parameter` = 2 * 2 - 2 * log_likelihood(data, two[1L], two[2L]))
}

# Whether a log-likelihood lies within the cut, to its rounding: the end of
# the profile at m = Inf, alpha = 0, is reached only in the limit, and a
# shortfall of rounding would put an end at a = 1e-15 where it is 0.
within_cut <- function(value, cutoff) value >= cutoff - 1e-10 * (1 + abs(cutoff))

# The whole numbers m whose profile lies within `drop` of the maximum:
# from K, or the least m inside, to the greatest, or Inf where the
# one-parameter formula itself lies within it.
species_interval <- function(fit, drop) {
  data <- fit$data
  species <- fit$coefficients[["species"]]
  cutoff <- fit$log_likelihood - drop
  profile <- species_profile(data)
  inside <- function(species) profile(species) >= cutoff
  k <- data$tables
  if (is.infinite(species)) {
    # the profile rises to its end at Inf: the lower end is all there is
    species <- 2^53
  }
  lower <- if (inside(k)) k else first_inside(inside, k, species)
  upper <- if (within_cut(unbounded_log_likelihood(data), cutoff)) Inf else {
    outside <- species
    while (inside(outside)) outside <- min(2 * outside, 2^53)
    first_inside(function(x) !inside(x), species, outside) - 1
  }
  c(lower, upper)
}

# The least whole number in (low, high] where `test` holds, given that it
# fails at low and holds at high.
first_inside <- function(test, low, high) {
  while (high - low > 1) {
    middle <- floor(low + (high - low) / 2)
    if (test(middle)) high <- middle else low <- middle
  }
  high
}

# The profile of alpha: the likelihood at a = -alpha maximised over the
# whole numbers m >= K, near the continuous m where the score in m,
#   sum_{0 < i < K} 1 / (m - i) - a sum_{0 < i < n} 1 / (m a + i),
# changes sign.
abundance_profile <- function(data, a) {
  k <- data$tables
  score <- function(species) {
    run_sum(power_run(1), species - k + 1, 1, k - 1) -
      a * run_sum(power_run(1), species * a + 1, 1, data$n - 1)
  }
  species <- if (score(k) <= 0) k else root_above(score, k, rising = FALSE, tol = 1e-9)
  near <- unique(pmin(pmax(c(floor(species), ceiling(species)), k), 2^53))
  max(vapply(near, function(species) species_log_likelihood(data, a, species), 1))
}

# The values of alpha < 0 whose profile lies within `drop` of the maximum;
# its upper end is 0 where the one-parameter formula lies within it, its
# lower end -Inf where the uniform multinomial of some m does.
discount_interval <- function(fit, drop) {
  data <- fit$data
  cutoff <- fit$log_likelihood - drop
  gap <- function(log_a) abundance_profile(data, exp(log_a)) - cutoff
  at <- -fit$coefficients[["alpha"]]
  unbounded <- within_cut(unbounded_log_likelihood(data), cutoff)
  # past a = n^2 / drop the profile is the uniform multinomial's to within the drop
  if (is.infinite(at)) {
    return(c(-Inf, if (unbounded) 0 else -abundance_end(gap, log(1e6 * data$n^2 / drop), TRUE)))
  }
  from <- log(at)
  if (at == 0) {
    # the profile falls from its end at a = 0 about in proportion to a: a
    # start of 1e-10 / n is inside the cut at common levels, a tiny level
    # needs a smaller one, and where none down to the least double is
    # inside, the interval is (-a, 0] at that a, the estimate to rounding
    from <- -log(data$n) - 10
    while (gap(from) < 0) {
      if (from - 10 < log(.Machine$double.xmin)) return(c(-exp(from), 0))
      from <- from - 10
    }
  }
  near <- if (unbounded) 0 else abundance_end(gap, from, TRUE)
  far <- if (uniform_best(data) >= cutoff) Inf else abundance_end(gap, from, FALSE)
  c(-far, -near)
}

# The a where the profile leaves the region, going down (toward 0) or up.
abundance_end <- function(gap, from, down) {
  # at a tiny level the cut can lie within the profile's rounding of the
  # maximum: the end is the estimate itself
  if (gap(from) < 0) return(exp(from))
  step <- if (down) -1 else 1
  to <- from + step
  while (gap(to) >= 0) {
    step <- 2 * step
    to <- from + step
  }
  exp(stats::uniroot(gap, sort(c(from, to)), tol = 1e-9, maxiter = 1000)$root)
}

# The largest likelihood of the uniform multinomial over m >= K.
uniform_best <- function(data) {
  k <- data$tables
  whole <- function(species) species_log_likelihood(data, Inf, species)
  high <- k
  while (whole(2 * high) > whole(high)) high <- 2 * high
  whole(whole_maximum(whole, k, 2 * high))
}

# The profile interval of alpha or of m.
finite_interval <- function(fit, parameter, drop) {
  if (parameter == "alpha") discount_interval(fit, drop) else species_interval(fit, drop)
}

# The total number of species: the finite family's estimate and profile
# interval, beside Chao's lower bound, K + f1^2 / (2 f2) with the factor
# (n - 1) / n (K + f1 (f1 - 1) / 2 with it where no species is seen
# twice), its variance and its log-normal interval, which keeps the lower
# end at K or above (Chao 1984, 1987).
species_richness <- function(fit, level) {
  data <- fit$data
  k <- data$tables
  ends <- species_interval(fit, stats::qchisq(level, 1) / 2)
  bound <- chao_bound(data, level)
  species <- fit$coefficients[["species"]]
  structure(data.frame(
    family = c("finite species (alpha < 0)", "one-parameter (alpha = 0)",
               "two-parameter (0 <= alpha < 1)", "Chao1 lower bound"),
    estimate = c(species, Inf, Inf, bound[["estimate"]]),
    lower = c(ends[1L], Inf, Inf, bound[["lower"]]),
    upper = c(ends[2L], Inf, Inf, bound[["upper"]]),
    unseen = c(species - k, Inf, Inf, bound[["estimate"]] - k),
    stringsAsFactors = FALSE
  ), class = c("gcrp_richness", "data.frame"), observed = c(n = data$n, k = k), level = level)
}

# Chao's bound with its standard error and interval. `effort` is what the
# factor (effort - 1) / effort counts: the customers, or for incidence
# data the sampling units, which makes it Chao2 (Chao 1987), the species
# detected in one and in two units in place of f1 and f2.
chao_bound <- function(data, level, effort = data$n) {
  k <- data$tables
  f1 <- sum(data$count[data$size == 1])
  f2 <- sum(data$count[data$size == 2])
  shrink <- (effort - 1) / effort
  if (f2 > 0) {
    ratio <- f1 / f2
    unseen <- shrink * f1^2 / (2 * f2)
    variance <- f2 * (shrink / 2 * ratio^2 + shrink^2 * ratio^3 + shrink^2 / 4 * ratio^4)
  } else {
    unseen <- shrink * f1 * (f1 - 1) / 2
    variance <- shrink * f1 * (f1 - 1) / 2 + shrink^2 * f1 * (2 * f1 - 1)^2 / 4 -
      shrink^2 * f1^4 / (4 * (k + unseen))
  }
  if (unseen == 0) return(c(estimate = k, std_error = 0, lower = k, upper = k))
  variance <- max(variance, 0)
  factor <- exp(stats::qnorm(level_tails(level)[2L]) * sqrt(log1p(variance / unseen^2)))
  c(estimate = k + unseen, std_error = sqrt(variance), lower = k + unseen / factor,
    upper = k + unseen * factor)
}
