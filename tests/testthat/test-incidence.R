# Incidence data: which of T sampling units each species is detected in,
# under the three-parameter buffet and the beta-Bernoulli model.

# lambda_i = Gamma(theta + 1) Gamma(theta + alpha + i - 1) / (Gamma(theta + i) Gamma(theta + alpha)),
# from its definition.
buffet_rate <- function(i, alpha, theta) {
  exp(lgamma(theta + 1) + lgamma(theta + alpha + i - 1) - lgamma(theta + i) - lgamma(theta + alpha))
}

# A matrix's rows as one key that does not depend on their order.
multiset_key <- function(x) {
  if (nrow(x) == 0L) return("")
  paste(sort(apply(x, 1L, paste, collapse = "")), collapse = " ")
}

key_matrix <- function(key, units) {
  if (key == "") return(matrix(0L, 0L, units))
  rows <- strsplit(strsplit(key, " ")[[1]], "")
  matrix(as.integer(unlist(rows)), ncol = units, byrow = TRUE)
}

# Every history of the first `units` units with at most `most` species, by
# the rule unit by unit: unit i detects each species met in m earlier units
# with chance (m - alpha) / (theta + i - 1), then its new species, a number
# drawn from `new_law(i, count, species so far)`. The chance of each
# multiset of rows, summed over the histories that lead to it.
history_law <- function(units, most, alpha, theta, new_law) {
  states <- list(list(x = matrix(0L, 0L, 0L), p = 1))
  for (i in seq_len(units)) {
    grown <- list()
    for (state in states) {
      k <- nrow(state$x)
      chance <- (rowSums(state$x) - alpha) / (theta + i - 1)
      choices <- as.matrix(expand.grid(rep(list(0:1), k)))
      if (k == 0L) choices <- matrix(0L, 1L, 0L)
      for (row in seq_len(nrow(choices))) {
        taken <- choices[row, ]
        p_old <- prod(ifelse(taken == 1, chance, 1 - chance))
        for (new in 0:(most - k)) {
          x <- rbind(cbind(state$x, as.integer(taken)), cbind(matrix(0L, new, i - 1L), rep(1L, new)))
          grown[[length(grown) + 1L]] <- list(x = x, p = state$p * p_old * new_law(i, new, k))
        }
      }
    }
    states <- grown
  }
  keys <- vapply(states, function(s) multiset_key(s$x), "")
  tapply(vapply(states, `[[`, 1, "p"), keys, sum)
}

# Every multiset of `size` rows drawn from the non-empty patterns of T units.
all_multisets <- function(units, size) {
  patterns <- as.matrix(expand.grid(rep(list(0:1), units)))[-1L, , drop = FALSE]
  if (size == 0L) return(list(matrix(0L, 0L, units)))
  picks <- as.matrix(expand.grid(rep(list(seq_len(nrow(patterns))), size)))
  picks <- unique(matrix(t(apply(picks, 1L, sort)), ncol = size))
  lapply(seq_len(nrow(picks)), function(j) patterns[picks[j, ], , drop = FALSE])
}

test_that("dincidence is the chance of every history leading to the matrix, unit by unit", {
  units <- 3
  # the buffet: a Poisson number of new species of mean mass lambda_i
  mass <- 0.9
  alpha <- 0.3
  theta <- 0.7
  law <- history_law(units, 4, alpha, theta, function(i, new, k) dpois(new, mass * buffet_rate(i, alpha, theta)))
  answered <- vapply(names(law), function(key) dincidence(key_matrix(key, units), mass, alpha, theta), 1)
  expect_equal(unname(answered), as.vector(law), tolerance = 1e-12)
  # the beta-Bernoulli model: each species not yet detected found with chance -alpha / (theta + i - 1)
  species <- 3
  alpha <- -0.6
  theta <- 1.5
  law <- history_law(units, species, alpha, theta,
                     function(i, new, k) dbinom(new, species - k, -alpha / (theta + i - 1)))
  answered <- vapply(names(law), function(key) {
    dincidence(key_matrix(key, units), alpha = alpha, theta = theta, species = species)
  }, 1)
  expect_equal(unname(answered), as.vector(law), tolerance = 1e-12)
  expect_equal(sum(law), 1, tolerance = 1e-14)
})

test_that("dincidence sums over every allocation to the law of the number of species", {
  units <- 3
  # the beta-Bernoulli model's 4 species fall on the 7 patterns, or none: all of its law
  each <- lapply(0:4, function(k) {
    vapply(all_multisets(units, k), dincidence, 1, alpha = -1.2, theta = 2, species = 4)
  })
  expect_equal(sum(unlist(each)), 1, tolerance = 1e-13)
  # K is binomial: each species is missed with chance (b)_T / (a + b)_T
  missed <- beta(1.2, 0.8 + units) / beta(1.2, 0.8)
  expect_equal(vapply(each, sum, 1), dbinom(0:4, 4, 1 - missed), tolerance = 1e-13)
  # the buffet's K is Poisson of mean mass G_T, G_T = sum_i lambda_i
  for (p in list(c(1.3, 0, 2), c(0.4, 0.7, -0.5), c(2, 0.2, 40))) {
    total <- sum(buffet_rate(1:units, p[2], p[3]))
    by_k <- vapply(0:3, function(k) sum(vapply(all_multisets(units, k), dincidence, 1, p[1], p[2], p[3])), 1)
    expect_equal(by_k, dpois(0:3, p[1] * total), tolerance = 1e-13, info = toString(p))
  }
  # the empty matrix, and no units at all
  expect_equal(dincidence(matrix(0L, 0L, 5), 2, 0.5, 1), exp(-2 * sum(buffet_rate(1:5, 0.5, 1))),
               tolerance = 1e-14)
  expect_identical(dincidence(matrix(0L, 0L, 0L), 2, 0.5, 1), 1)
  # rows of zeros are species not detected, and the species are unlabelled
  x <- rbind(c(1, 0, 1, 0), c(0, 0, 0, 0), c(1, 1, 1, 1), c(1, 0, 1, 0))
  expect_equal(dincidence(x, 2, 0.5, 1), dincidence(x[c(4, 3, 1), ], 2, 0.5, 1))
  expect_equal(dincidence(x > 0, 2, 0.5, 1), dincidence(3 * x, 2, 0.5, 1))
})

test_that("dincidence answers vectors of parameters, NaN outside their range", {
  x <- rbind(c(1, 0, 1), c(0, 1, 1))
  one <- function(mass, alpha, theta) dincidence(x, mass, alpha, theta)
  value <- expect_answered(quote(dincidence(x, c(1, 2, -1, 1), c(0.2, 0.5, 0.5, 1), c(1, 3, 1, 1))),
                           nan = 3:4)
  expect_equal(value[1:2], c(one(1, 0.2, 1), one(2, 0.5, 3)))
  expect_answered(quote(dincidence(x, 1, 0.5, c(-0.4, -0.6, NA))), nan = 2, na = 3)
  expect_answered(quote(dincidence(x, alpha = -0.5, theta = c(1, 0.4, 2), species = c(3, 3, 2.5))),
                  nan = 2:3)
  expect_equal(dincidence(x, 1, 0.3, 2, log = TRUE), log(dincidence(x, 1, 0.3, 2)))
  # more species detected than there are
  expect_identical(dincidence(x, alpha = -0.5, theta = 1, species = 1), 0)
})

test_that("draws follow dincidence, and their numbers of species the Poisson and binomial laws", {
  set.seed(41)
  units <- 3
  for (model in list(list(mass = 0.8, alpha = 0.3, theta = 1, species = Inf),
                     list(mass = NULL, alpha = -0.7, theta = 1.2, species = 3))) {
    draws <- replicate(3000, multiset_key(do.call(rincidence, c(list(units), model))))
    keys <- unlist(lapply(0:3, function(k) vapply(all_multisets(units, k), multiset_key, "")))
    p <- vapply(keys, function(key) do.call(dincidence, c(list(key_matrix(key, units)), model)), 1)
    # every matrix of up to three species, and the rest of the law in one cell
    observed <- c(table(factor(draws, levels = keys)), sum(!draws %in% keys))
    expect_gt(chi_square_p(observed, c(p, max(1 - sum(p), 0))), 1e-3)
  }
  # K over 60 units
  counts <- replicate(2000, nrow(rincidence(60, 2, 0.5, 3)))
  total <- sum(buffet_rate(1:60, 0.5, 3))
  support <- 0:max(counts)
  expect_gt(chi_square_p(table(factor(counts, levels = support)), c(dpois(support, 2 * total)[-length(support)],
                                                                     ppois(max(counts) - 1, 2 * total, lower.tail = FALSE))), 1e-3)
  counts <- replicate(2000, nrow(rincidence(60, alpha = -0.2, theta = 5, species = 40)))
  found <- 1 - beta(0.2, 4.8 + 60) / beta(0.2, 4.8)
  expect_gt(chi_square_p(table(factor(counts, levels = 0:40)), dbinom(0:40, 40, found)), 1e-3)
  # R's generator: the same seed, the same matrix
  set.seed(5)
  first <- rincidence(20, 3, 0.4, 2)
  set.seed(5)
  expect_identical(rincidence(20, 3, 0.4, 2), first)
  expect_identical(dim(rincidence(0, 3, 0.4, 2)), c(0L, 0L))
})

# The Hessian of f at x by central differences of steps h and h / 2,
# extrapolated to remove their h^2 error.
richardson_hessian <- function(f, x, h) {
  n <- length(x)
  at_step <- function(h) {
    out <- matrix(0, n, n)
    for (i in seq_len(n)) for (j in seq_len(n)) {
      ei <- replace(numeric(n), i, h[i])
      ej <- replace(numeric(n), j, h[j])
      out[i, j] <- (f(x + ei + ej) - f(x + ei - ej) - f(x - ei + ej) + f(x - ei - ej)) / (4 * h[i] * h[j])
    }
    out
  }
  (4 * at_step(h / 2) - at_step(h)) / 3
}

# The log-likelihood of the detection spectrum written from scratch with
# log-gamma functions, maximised by optim(): the buffet's M_r are Poisson
# of mean mass E M_r, the beta-Bernoulli model's (N - K, M_1, ...) multinomial.
buffet_spectrum_loglik <- function(y, units, mass, alpha, theta) {
  r <- seq_len(units)
  mean <- mass * choose(units, r) * exp(lgamma(r - alpha) - lgamma(1 - alpha) + lgamma(units - r + theta + alpha) -
                                          lgamma(theta + alpha) - lgamma(units + theta) + lgamma(1 + theta))
  sum(dpois(tabulate(y, units), mean, log = TRUE))
}

beta_bernoulli_loglik <- function(y, units, species, a, b) {
  r <- 0:units
  chance <- choose(units, r) * beta(r + a, units - r + b) / beta(a, b)
  counts <- c(species - length(y), tabulate(y, units))
  dmultinom(counts, prob = chance, log = TRUE)
}

test_that("the buffet's estimate and curvature are the optimiser's", {
  set.seed(7)
  for (p in list(c(4, 0.35, 2), c(10, 0.1, 6), c(3, 0.6, 0.5))) {
    x <- rincidence(25, p[1], p[2], p[3])
    y <- rowSums(x)
    fit <- fit_incidence(x)
    negative <- function(q) -buffet_spectrum_loglik(y, 25, exp(q[1]), plogis(q[2]), exp(q[3]) - plogis(q[2]))
    best <- optim(c(1, 0, 0), negative, control = list(reltol = 1e-14, maxit = 5000))
    best <- optim(best$par, negative, method = "BFGS", control = list(reltol = 1e-15, maxit = 1000))
    by_optim <- c(exp(best$par[1]), plogis(best$par[2]), exp(best$par[3]) - plogis(best$par[2]))
    info <- toString(p)
    expect_equal(unname(coef(fit)), by_optim, tolerance = 1e-5, info = info)
    expect_equal(as.numeric(logLik(fit)), -best$value, tolerance = 1e-9, info = info)
    # the information is minus the Hessian in (mass, alpha, theta), whose
    # log-gamma form continues past alpha = 0 where an estimate lies on it
    plain <- function(q) buffet_spectrum_loglik(y, 25, q[1], q[2], q[3])
    hessian <- richardson_hessian(plain, unname(coef(fit)), 1e-2 * pmax(abs(coef(fit)), 0.1))
    expect_equal(unname(solve(vcov(fit))), -hessian, tolerance = 1e-6, info = info)
  }
  # at the ends of the profile intervals the likelihood maximised over the
  # other two parameters lies the cut below the top
  set.seed(16)
  x <- rincidence(30, 6, 0.4, 3)
  y <- rowSums(x)
  fit <- fit_incidence(x)
  expect_gt(coef(fit)[["alpha"]], 0)
  cut <- as.numeric(logLik(fit)) - qchisq(0.9, 1) / 2
  ends <- confint(fit, level = 0.9)
  start <- unname(coef(fit))
  for (end in 1:2) {
    mass <- ends["mass", end]
    profile <- optim(c(qlogis(start[2]), log(start[3] + start[2])), function(q) {
      -buffet_spectrum_loglik(y, 30, mass, plogis(q[1]), exp(q[2]) - plogis(q[1]))
    }, control = list(reltol = 1e-14, maxit = 4000))
    expect_equal(-profile$value, cut, tolerance = 1e-7)
    theta <- ends["theta", end]
    profile <- optimize(function(a) {
      buffet_spectrum_loglik(y, 30, nrow(x) / sum(buffet_rate(1:30, a, theta)), a, theta)
    }, c(max(0, -theta), 1), maximum = TRUE, tol = 1e-12)
    expect_equal(profile$objective, cut, tolerance = 1e-7)
  }
  # alpha fixed: two free parameters, theta at its best given alpha
  fixed <- fit_incidence(x, alpha = 0.2)
  expect_identical(fixed$free, c("mass", "theta"))
  at <- optimize(function(t) buffet_spectrum_loglik(y, 30, nrow(x) / sum(buffet_rate(1:30, 0.2, t)), 0.2, t),
                 c(-0.19, 50), maximum = TRUE, tol = 1e-12)
  expect_equal(coef(fixed)[["theta"]], at$maximum, tolerance = 1e-6)
  expect_identical(dim(vcov(fixed)), c(2L, 2L))
  expect_identical(rownames(confint(fixed)), c("mass", "theta"))
})

test_that("the mass's profile keeps its steps inside alpha < 1, silently", {
  # a fit whose profile of the mass stepped past alpha = 1 on the way
  set.seed(5)
  draws <- lapply(1:6, function(i) rincidence(40, 3, 0.2, 8))
  x <- draws[[6]]
  y <- rowSums(x)
  fit <- fit_incidence(x)
  expect_no_warning(ends <- confint(fit, "mass"))
  cut <- as.numeric(logLik(fit)) - qchisq(0.95, 1) / 2
  start <- unname(coef(fit))
  for (mass in ends) {
    profile <- optim(c(qlogis(start[2]), log(start[3] + start[2])), function(q) {
      -buffet_spectrum_loglik(y, 40, mass, plogis(q[1]), exp(q[2]) - plogis(q[1]))
    }, control = list(reltol = 1e-14, maxit = 4000))
    expect_equal(-profile$value, cut, tolerance = 1e-7)
  }
})

test_that("the beta-Bernoulli estimate is the optimiser's best over whole N", {
  set.seed(8)
  x <- rincidence(15, alpha = -1, theta = 4, species = 60)
  y <- rowSums(x)
  fit <- fit_incidence(x, finite = TRUE)
  species <- nrow(x):160
  by_optim <- lapply(species, function(n) {
    negative <- function(q) -beta_bernoulli_loglik(y, 15, n, exp(q[1]), exp(q[2]))
    best <- optim(c(0, 1), negative, control = list(reltol = 1e-13, maxit = 4000))
    optim(best$par, negative, method = "BFGS", control = list(reltol = 1e-15))
  })
  at <- which.min(vapply(by_optim, `[[`, 1, "value"))
  expect_identical(coef(fit)[["species"]], as.numeric(species[at]))
  shapes <- exp(by_optim[[at]]$par)
  expect_equal(unname(coef(fit)[c("alpha", "theta")]), c(-shapes[1], sum(shapes)), tolerance = 1e-5)
  expect_equal(as.numeric(logLik(fit)), -by_optim[[at]]$value, tolerance = 1e-9)
  # the profile interval of N: the whole numbers within the cut
  inside <- species[-vapply(by_optim, `[[`, 1, "value") >= -by_optim[[at]]$value - qchisq(0.95, 1) / 2]
  expect_identical(unname(confint(fit, "species")[1, ]), as.numeric(range(inside)))
  # the curvature with N continuous, its factorials as log-gamma functions,
  # in (N, alpha, theta)
  continuous <- function(q) {
    n <- q[1]
    r <- 0:15
    a <- -q[2]
    b <- q[3] + q[2]
    chance <- choose(15, r) * beta(r + a, 15 - r + b) / beta(a, b)
    counts <- c(n - length(y), tabulate(y, 15))
    lgamma(n + 1) - sum(lgamma(counts + 1)) + sum(counts * log(chance))
  }
  # at the ends of alpha's interval the likelihood maximised over N and b
  # lies the cut below the top
  cut <- as.numeric(logLik(fit)) - qchisq(0.95, 1) / 2
  for (alpha in confint(fit, "alpha")) {
    best <- max(vapply(nrow(x):400, function(n) {
      optimize(function(b) beta_bernoulli_loglik(y, 15, n, -alpha, b), c(1e-3, 100), maximum = TRUE,
               tol = 1e-10)$objective
    }, 1))
    expect_equal(best, cut, tolerance = 1e-7)
  }
  estimate <- unname(coef(fit))
  expect_equal(continuous(estimate), beta_bernoulli_loglik(y, 15, estimate[1], -estimate[2], sum(estimate[2:3])),
               tolerance = 1e-12)
  hessian <- richardson_hessian(continuous, estimate, c(0.25, 1e-2 * abs(estimate[2:3])))
  expect_equal(unname(solve(vcov(fit))), -hessian, tolerance = 1e-6)
})

test_that("the likelihood is the detection spectrum's, and dincidence that of its patterns", {
  set.seed(9)
  x <- rincidence(12, 5, 0.4, 3)
  x <- rbind(x, x[1:2, ])
  fit <- fit_incidence(x)
  y <- rowSums(x)
  estimate <- coef(fit)
  expect_equal(as.numeric(logLik(fit)), buffet_spectrum_loglik(y, 12, estimate[[1]], estimate[[2]], estimate[[3]]),
               tolerance = 1e-12)
  # the patterns add which units, and the spectrum counts which species shared them
  repeats <- table(apply(x, 1, paste, collapse = ""))
  expect_equal(dincidence(x, estimate[[1]], estimate[[2]], estimate[[3]], log = TRUE),
               as.numeric(logLik(fit)) - sum(lchoose(12, y)) + sum(lfactorial(tabulate(y, 12))) -
                 sum(lfactorial(repeats)), tolerance = 1e-12)
  expect_identical(attr(logLik(fit), "df"), 3L)
  expect_identical(nobs(fit), as.numeric(nrow(x)))
  expect_equal(BIC(fit), -2 * as.numeric(logLik(fit)) + 3 * log(nrow(x)))
})

test_that("the three forms of incidence data give the same fit", {
  set.seed(10)
  x <- rincidence(20, 4, 0.3, 2)
  counts <- rowSums(x)
  by_matrix <- fit_incidence(x)
  # detections as counts of individuals, logical, a data frame, rows of zeros added
  noisy <- x * rpois(length(x), 3) + x
  expect_identical(coef(fit_incidence(noisy)), coef(by_matrix))
  expect_identical(coef(fit_incidence(x > 0)), coef(by_matrix))
  expect_identical(coef(fit_incidence(as.data.frame(rbind(x, 0)))), coef(by_matrix))
  expect_identical(coef(fit_incidence(c(0, sample(counts)), units = 20)), coef(by_matrix))
  expect_identical(coef(fit_incidence(incidence_freq = c(20, counts, 0))), coef(by_matrix))
  expect_identical(coef(fit_incidence(counts, units = 20, finite = TRUE)),
                   coef(fit_incidence(x, finite = TRUE)))
})

test_that("the finite model's interval for N covers at its level on draws of the model", {
  set.seed(11)
  draws <- 60
  covered <- vapply(seq_len(draws), function(d) {
    ends <- confint(fit_incidence(rincidence(12, alpha = -0.8, theta = 4, species = 60), finite = TRUE),
                    "species")
    ends[1] <= 60 && 60 <= ends[2]
  }, TRUE)
  # a 95% interval misses this often with chance below 1e-3
  expect_gte(sum(covered), qbinom(1e-3, draws, 0.95))
})

test_that("the curve is iNEXT's to ten digits", {
  reference <- read.csv(test_path("fixtures", "incidence-curve.csv"), comment.char = "#")
  methods <- c(Rarefaction = "rarefied", Observed = "observed", Extrapolation = "extrapolated")
  for (data in unique(reference$incidence_freq)) {
    rows <- reference[reference$incidence_freq == data, ]
    freq <- as.numeric(strsplit(data, " ")[[1]])
    curve <- incidence_curve(incidence_freq = freq, units = rows$units, extrapolate = "chao2")
    expect_equal(curve$expected, rows$species, tolerance = 1e-10, info = data)
    expect_equal(curve$coverage, rows$coverage, tolerance = 1e-10, info = data)
    expect_identical(curve$method, unname(methods[rows$method]), info = data)
  }
})

test_that("Chao2 is iNEXT's as it prints it", {
  chao <- read.csv(test_path("fixtures", "chao2.csv"), comment.char = "#")
  for (i in seq_len(nrow(chao))) {
    freq <- as.numeric(strsplit(chao$incidence_freq[i], " ")[[1]])
    answer <- richness(fit_incidence(incidence_freq = freq))[4, ]
    # with no species detected in one unit only, Chao2 adds none, and its
    # spread is 0 (iNEXT's standard error there comes from another formula)
    if (!any(freq[-1] == 1)) {
      expect_identical(unlist(answer[c("estimate", "std_error", "lower", "upper")]),
                       c(estimate = length(freq) - 1, std_error = 0, lower = length(freq) - 1,
                         upper = length(freq) - 1))
      next
    }
    expect_equal(round(unlist(answer[c("estimate", "std_error", "lower", "upper")]), 3),
                 unlist(chao[i, c("estimate", "std_error", "lower", "upper")]), tolerance = 2e-4,
                 info = chao$incidence_freq[i])
  }
})

test_that("below T the curve is every choice of t units, and the species' Bernoulli variance", {
  x <- rbind(c(1, 1, 0, 0, 1), c(0, 1, 0, 0, 0), c(1, 1, 1, 1, 1), c(0, 0, 1, 0, 1), c(0, 0, 0, 1, 0))
  y <- rowSums(x)
  curve <- incidence_curve(x, 1:5, level = 0.9)
  for (t in 1:4) {
    subsets <- combn(5, t)
    seen <- apply(subsets, 2, function(s) sum(rowSums(x[, s, drop = FALSE]) > 0))
    expect_equal(curve$expected[t], mean(seen), tolerance = 1e-13)
    # species independent given their counts: each missed with chance q
    q <- choose(5 - y, t) / choose(5, t)
    spread <- sqrt(sum(q * (1 - q)))
    certain <- sum(y > 5 - t)
    expect_equal(c(curve$lower[t], curve$upper[t]),
                 c(max(mean(seen) - qnorm(0.95) * spread, certain), min(mean(seen) + qnorm(0.95) * spread, 5)),
                 tolerance = 1e-12)
  }
  expect_identical(curve$method, c(rep("rarefied", 4), "observed"))
  expect_identical(curve$expected[5], 5)
})

test_that("below T the curve keeps its digits at a million units", {
  units <- 1e6
  y <- c(1:40, 1000, 5e5, units - 1, units)
  t <- c(1, 10, 1e3, 5e5, units - 10)
  # each ratio of binomial coefficients as a product of factors near 1,
  # prod_j (1 - t / (T - j)), summed in logs without cancellation
  missed <- function(y, t, from) {
    if (y > units - t) return(0)
    j <- seq_len(y) - 1 + from
    j <- j[j < y]
    exp(sum(log1p(-t / (units - j))))
  }
  curve <- incidence_curve(incidence_freq = c(units, y), units = t)
  for (i in seq_along(t)) {
    q <- vapply(y, missed, 1, t = t[i], from = 0)
    share <- vapply(y, missed, 1, t = t[i], from = 1)
    expect_equal(curve$expected[i], sum(1 - q), tolerance = 1e-12, info = t[i])
    expect_equal(1 - curve$coverage[i], sum(y / sum(y) * share), tolerance = 1e-10, info = t[i])
  }
})

test_that("predictions are the models' laws of new species, and their coverage the next unit's", {
  set.seed(12)
  mass <- 3
  alpha <- 0.4
  theta <- 2
  # the buffet's new species in t more units are Poisson whatever was seen
  new <- replicate(2000, {
    x <- rincidence(25, mass, alpha, theta)
    sum(rowSums(x[, 1:15, drop = FALSE]) == 0)
  })
  mean_new <- mass * sum(buffet_rate(16:25, alpha, theta))
  support <- 0:max(new)
  expect_gt(chi_square_p(table(factor(new, levels = support)),
                         c(dpois(support[-length(support)], mean_new),
                           ppois(max(new) - 1, mean_new, lower.tail = FALSE))), 1e-3)
  fit <- fit_incidence(rincidence(15, mass, alpha, theta))
  ahead <- predict(fit, c(0, 10, 1000), level = 0.9)
  estimate <- coef(fit)
  expected <- estimate[["mass"]] * c(0, sum(buffet_rate(16:25, estimate[["alpha"]], estimate[["theta"]])),
                                     sum(buffet_rate(16:1015, estimate[["alpha"]], estimate[["theta"]])))
  expect_equal(ahead$expected, expected, tolerance = 1e-10)
  expect_identical(ahead$lower, qpois(0.05, expected))
  expect_identical(ahead$method, rep("Poisson", 3))
  carried <- predict(fit, 10, level = 0.9, band = "mass")
  expect_identical(carried$upper, qnbinom(0.95, size = nobs(fit), mu = expected[2]))
  # the coverage: the share of unit T + t + 1's expected detections that fall
  # on species detected by then, which draws of that unit average to
  parts <- replicate(3000, {
    x <- rincidence(11, mass, alpha, theta)
    seen <- rowSums(x[, 1:10, drop = FALSE]) > 0
    y <- rowSums(x[seen, 1:10, drop = FALSE])
    c(drawn_seen = sum(x[seen, 11]), drawn_new = sum(x[!seen, 11]),
      seen = (sum(y) - length(y) * alpha) / (theta + 10))
  })
  expect_lt(abs(mean(parts["drawn_seen", ]) - mean(parts["seen", ])),
            4 * sd(parts["drawn_seen", ] - parts["seen", ]) / sqrt(3000))
  expect_lt(abs(mean(parts["drawn_new", ]) - mass * buffet_rate(11, alpha, theta)),
            4 * sd(parts["drawn_new", ]) / sqrt(3000))
  data <- c(fit$data$n, fit$data$tables)
  unseen <- estimate[["mass"]] * buffet_rate(16, estimate[["alpha"]], estimate[["theta"]])
  seen <- (data[1] - data[2] * estimate[["alpha"]]) / (estimate[["theta"]] + 15)
  expect_equal(ahead$coverage[1], seen / (seen + unseen), tolerance = 1e-12)
  # the beta-Bernoulli model: binomial over the species not yet detected
  finite <- fit_incidence(rincidence(15, alpha = -0.5, theta = 3, species = 80), finite = TRUE)
  estimate <- coef(finite)
  a <- -estimate[["alpha"]]
  b <- estimate[["theta"]] - a
  found <- 1 - beta(a, b + 15 + 40) / beta(a, b + 15)
  left <- estimate[["species"]] - nobs(finite)
  ahead <- predict(finite, 40, level = 0.8)
  expect_equal(ahead$expected, left * found, tolerance = 1e-12)
  expect_identical(c(ahead$lower, ahead$upper), qbinom(c(0.1, 0.9), left, found))
  expect_refused(quote(predict(finite, 40, band = "mass")), "band = \"mass\" is the buffet's")
})

test_that("above T the curve is the fit's, from the data or a fit, and the plots draw it", {
  set.seed(13)
  x <- rincidence(20, 4, 0.3, 2)
  fit <- fit_incidence(x)
  curve <- incidence_curve(fit, c(5, 20, 30, 60), level = 0.9)
  expect_identical(curve$method, c("rarefied", "observed", "extrapolated", "extrapolated"))
  ahead <- predict(fit, c(0, 10, 40), level = 0.9)
  expect_equal(curve$expected[3:4], nrow(x) + ahead$expected[2:3])
  expect_equal(curve$upper[3:4], nrow(x) + ahead$upper[2:3])
  expect_equal(curve$coverage[2:4], ahead$coverage)
  # from the data, the buffet is fitted on the way
  expect_equal(incidence_curve(x, c(5, 20, 30, 60), level = 0.9), curve)
  expect_named(curve, c("units", "method", "expected", "lower", "upper", "coverage"))
  pdf(NULL)
  on.exit(dev.off())
  expect_identical(plot(curve, coverage = TRUE), curve)
  chao2 <- incidence_curve(x, c(5, 20, 30), extrapolate = "chao2")
  expect_identical(plot(chao2, main = "Chao2"), chao2)
  spectrum <- plot(fit, level = 0.9)
  expect_identical(spectrum$observed, as.numeric(tabulate(rowSums(x), max(rowSums(x)))))
  expected <- coef(fit)[["mass"]] * expected_frequencies(spectrum$detections, 20, coef(fit)[["alpha"]],
                                                         coef(fit)[["theta"]])
  expect_equal(spectrum$expected, expected)
  expect_identical(spectrum$upper, qpois(0.95, expected))
  expect_identical(spectrum$lower, qpois(0.05, expected))
  finite_fit <- fit_incidence(x, finite = TRUE)
  finite <- plot(finite_fit, detections = 1:5)
  expect_identical(finite$detections, as.numeric(1:5))
  # the beta-Bernoulli model's counts are binomial over its N species
  species <- coef(finite_fit)[["species"]]
  chance <- finite$expected / species
  expect_equal(finite$lower, qbinom(0.025, species, chance))
  expect_equal(finite$upper, qbinom(0.975, species, chance))
})

test_that("at a million units the fit keeps its digits near alpha = 0", {
  set.seed(14)
  units <- 1e6
  # counts spread from one unit to a tenth of them, as the buffet without a
  # discount spreads them (E M_r near theta / r)
  support <- unique(round(10^seq(0, 5, by = 0.1)))
  y <- sample(support, 3000, replace = TRUE, prob = 1 / support)
  at_zero <- fit_incidence(y, units = units, alpha = 0)
  near_zero <- fit_incidence(y, units = units, alpha = 1e-9)
  # the profile moves by its slope, a few thousand per unit of alpha, and no more
  expect_lt(abs(as.numeric(logLik(near_zero)) - as.numeric(logLik(at_zero))), 1e-4)
  free <- fit_incidence(y, units = units)
  expect_lt(coef(free)[["alpha"]], confint(free, "alpha")[2])
  expect_gte(as.numeric(logLik(free)), as.numeric(logLik(at_zero)))
})

test_that("the methods summarise, test alpha = 0 and compare the families", {
  set.seed(15)
  x <- rincidence(15, alpha = -0.6, theta = 3, species = 70)
  fit <- fit_incidence(x)
  finite <- fit_incidence(x, finite = TRUE)
  for (f in list(fit, finite)) {
    s <- summary(f)
    expect_output(print(s), "AIC: beta-Bernoulli")
    expect_output(print(f), "species detected in 15 units")
    expect_equal(unname(s$aic), unname(summary(finite)$aic))
  }
  expect_equal(summary(fit)$aic[["three-parameter buffet"]], AIC(fit))
  expect_equal(summary(finite)$aic[["beta-Bernoulli"]], AIC(finite))
  test <- summary(finite)$test
  expect_equal(test[["statistic"]], 2 * (as.numeric(logLik(finite)) -
                                           as.numeric(logLik(fit_incidence(x, alpha = 0)))), tolerance = 1e-9)
  # alpha = 0 lies on the boundary of both families: the statistic's law is
  # half chi-square(0), half chi-square(1), on draws where alpha-hat is inside
  discounted <- {set.seed(8); rincidence(30, mass = 10, alpha = 0.6, theta = 1)}
  for (f in list(finite, fit_incidence(discounted))) {
    test <- summary(f)$test
    expect_gt(test[["statistic"]], 0)
    expect_equal(test[["p.value"]], pchisq(test[["statistic"]], 1, lower.tail = FALSE) / 2, tolerance = 1e-12)
  }
  r <- richness(fit)
  expect_identical(r, richness(finite))
  expect_identical(r$estimate[1], coef(finite)[["species"]])
  expect_identical(unname(unlist(r[1, c("lower", "upper")])), unname(confint(finite, "species")[1, ]))
  expect_output(print(r), "Chao2")
  ends <- confint(fit)
  expect_true(all(ends[, 1] <= coef(fit) & coef(fit) <= ends[, 2]))
  # at each end of the buffet's intervals the profile lies the cut below the top
  cut <- as.numeric(logLik(fit)) - qchisq(0.95, 1) / 2
  data <- fit$data
  expect_equal(as.numeric(logLik(fit_incidence(x, alpha = ends["alpha", 2]))), cut, tolerance = 1e-7)
})

test_that("bad incidence data and arguments are refused in the package's words", {
  x <- rbind(c(1, 0, 1), c(0, 1, 1))
  fit <- fit_incidence(rbind(c(1, 0, 1), c(0, 1, 1), c(1, 0, 0)))
  counts <- "must be whole numbers >= 0: the units each species was detected in"
  detections <- "`x` must hold detections: TRUE or FALSE, or counts >= 0"
  expect_all_refused(list(
    list(quote(fit_incidence(c(2, 5), units = 4)), "the detection count 5 of `x` is above the 4 units"),
    list(quote(fit_incidence(incidence_freq = c(3, 1, 4))), "the detection count 4 of `incidence_freq` is above the 3 units"),
    list(quote(fit_incidence(c(1, -1), units = 4)), counts),
    list(quote(fit_incidence(c(1, 1.5), units = 4)), counts),
    list(quote(fit_incidence(c(1, NA), units = 4)), counts),
    list(quote(fit_incidence(matrix(c(1, 0.5, 0, 1), 2))), detections),
    list(quote(fit_incidence(matrix(c(1, -1, 0, 1), 2))), detections),
    list(quote(fit_incidence(matrix(c(1, NA, 0, 1), 2))), detections),
    list(quote(fit_incidence(matrix(c("1", "0"), 1))), detections),
    list(quote(fit_incidence(data.frame(a = c("x", "y")))), detections),
    list(quote(fit_incidence(array(1, c(2, 2, 2)))), "`x` has 3 dimensions: give a species-by-units matrix"),
    list(quote(fit_incidence(array(1, c(2, 2, 2)), units = 2)), "`x` has 3 dimensions"),
    list(quote(fit_incidence(matrix(0, 2, 0))), "the number of columns of `x` is 0: there are no sampling units"),
    list(quote(fit_incidence(c(1, 2), units = 0)), "`units` is 0: there are no sampling units"),
    list(quote(fit_incidence(incidence_freq = 0)), "the first element of `incidence_freq` is 0"),
    list(quote(fit_incidence(c(1, 2), units = 2.5)), "`units` must be the number of sampling units"),
    list(quote(fit_incidence(c(1, 2))), "detection counts need their number of units: give `units`"),
    list(quote(fit_incidence(x, units = 3)), "a species-by-units matrix holds its number of units"),
    list(quote(fit_incidence(x, incidence_freq = c(3, 1))), "give the incidence data in exactly one form"),
    list(quote(fit_incidence()), "give the incidence data in exactly one form"),
    list(quote(fit_incidence(incidence_freq = c(3, 1), units = 3)), "`incidence_freq` holds its number of units first"),
    list(quote(fit_incidence(matrix(0, 2, 3))), "no species was detected: there is nothing to fit"),
    list(quote(fit_incidence(c(3, 3), units = 3)), "every species was detected in every unit"),
    list(quote(fit_incidence(c(1, 1), units = 1, finite = TRUE)), "every species was detected in every unit"),
    list(quote(fit_incidence(c(1, 1, 1), units = 5)), "every species was detected in one unit only"),
    list(quote(fit_incidence(x, finite = TRUE, alpha = 0.5)), "`alpha` cannot be fixed with `finite = TRUE`"),
    list(quote(fit_incidence(x, alpha = -0.5)), "alpha must be in [0,1)"),
    list(quote(fit_incidence(x, finite = NA)), "`finite` must be TRUE or FALSE"),
    list(quote(dincidence(c(1, 0, 1), 1, 0.5, 1)), "`x` must be a species-by-units matrix"),
    list(quote(dincidence(x, alpha = 0.5, theta = 1)), "`mass` must be given for the buffet"),
    list(quote(dincidence(x, 1, -0.5, 1, species = 4)), "`mass` is the buffet's"),
    list(quote(dincidence(x, 1, 0.5, 1, species = c(Inf, 4))), "`species` must be all Inf"),
    list(quote(dincidence(x, "1", 0.5, 1)), "`mass` must be numeric"),
    list(quote(rincidence(5, 1, 1.5, 1)), "the buffet (species = Inf) needs"),
    list(quote(rincidence(5, alpha = 0.5, theta = 1, species = 10)), "the beta-Bernoulli model needs"),
    list(quote(rincidence(-1, 1, 0.5, 1)), "`units` must be a single whole number"),
    list(quote(rincidence(1e6, 1e6, 0.5, 1)), "a matrix of", "dovix_beyond_reach"),
    list(quote(predict(fit)), "`units` must give the numbers of further units"),
    list(quote(predict(fit, 2.5)), "`units` must be a vector of finite whole numbers >= 0"),
    list(quote(predict(fit, 2, band = "parameters")), "`band` must be one of"),
    list(quote(confint(fit, "species")), "`parm` must name free parameters: mass, alpha, theta"),
    list(quote(richness(fit, level = 2)), "`level` must be a single number strictly between 0 and 1")
  ))
})

test_that("a curve and the plots refuse what they cannot draw", {
  fit <- fit_incidence(rbind(c(1, 0, 1), c(0, 1, 1), c(1, 0, 0)))
  expect_all_refused(list(
    list(quote(incidence_curve(c(1, 2), 1:3)), "give detection counts as `incidence_freq` = c(T, counts)"),
    list(quote(incidence_curve(fit, 1:3, incidence_freq = c(3, 1))), "a fit carries its data"),
    list(quote(incidence_curve(fit, -1)), "`units` must be a vector of finite whole numbers >= 0"),
    list(quote(incidence_curve(fit)), "`units` must give the numbers of units"),
    list(quote(incidence_curve(fit, 2, extrapolate = "linear")), "`extrapolate` must be one of"),
    list(quote(incidence_curve(matrix(0, 2, 3), 1:3)), "no species was detected: there is no curve"),
    list(quote(incidence_curve(matrix(1, 2, 3), 1:4)), "every species was detected in every unit"),
    list(quote(incidence_curve(fit_incidence(c(1, 2, 3), units = 3, finite = TRUE), 4, band = "mass")),
         "band = \"mass\" is the buffet's"),
    list(quote(plot(fit, detections = integer(0))), "`detections` must hold at least one value"),
    list(quote(plot(incidence_curve(fit, 1:3), coverage = NA)), "`coverage` must be TRUE or FALSE")
  ))
})
