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
