# The goodness of fit of a fit's spectrum, against a reference written from
# the closed forms: every partition of n by recursion, its probability from
# the partition law, E[M_l] as n / l times a beta-binomial chance, the
# classes by their stated rule, and the refits by fit_gcrp() itself.

reference_partitions <- function(n, largest = n) {
  if (n == 0) return(list(numeric(0)))
  out <- list()
  for (first in min(n, largest):1) {
    for (rest in reference_partitions(n - first, first)) out <- c(out, list(c(first, rest)))
  }
  out
}

# log of the chance of the partition's shape: the set partitions of it,
# n! / (prod n_i! prod a_j!), times the partition law.
reference_log_shape <- function(sizes, alpha, theta, species = Inf) {
  n <- sum(sizes)
  k <- length(sizes)
  shapes <- lfactorial(n) - sum(lfactorial(sizes)) - sum(lfactorial(table(sizes)))
  if (is.infinite(alpha)) {
    if (k > species) return(-Inf)
    return(shapes + sum(log(species - seq_len(k) + 1)) - n * log(species))
  }
  opening <- theta + alpha * seq_len(k - 1)
  if (any(opening <= 0)) return(-Inf)
  shapes + sum(log(opening)) - (lgamma(theta + n) - lgamma(theta + 1)) +
    sum(lgamma(sizes - alpha) - lgamma(1 - alpha))
}

reference_spectrum <- function(n, alpha, theta, species = Inf) {
  l <- seq_len(n)
  if (is.infinite(alpha)) return(species * dbinom(l, n, 1 / species))
  exp(lchoose(n, l) + lbeta(l - alpha, n - l + theta + alpha) - lbeta(1 - alpha, theta + alpha))
}

# Dyadic classes 1, 2, 3-4, 5-8, ... merged from the smallest: a class
# closes once it expects 2 and leaves 2 for the classes above.
reference_classes <- function(spectrum) {
  n <- length(spectrum)
  lows <- unique(c(1, 2^(0:floor(log2(max(n - 1, 1)))) + 1))
  lows <- lows[lows <= n]
  each <- vapply(seq_along(lows), function(j) {
    sum(spectrum[lows[j]:(if (j < length(lows)) lows[j + 1] - 1 else n)])
  }, 1)
  starts <- 1
  gathered <- 0
  left <- sum(each)
  for (j in seq_along(lows)) {
    gathered <- gathered + each[j]
    left <- left - each[j]
    if (gathered >= 2 && left >= 2 && j < length(lows)) {
      starts <- c(starts, lows[j + 1])
      gathered <- 0
    }
  }
  starts
}

reference_counts <- function(sizes, lows) tabulate(findInterval(sizes, lows), length(lows))

reference_deviance <- function(observed, expected) {
  seen <- observed > 0
  2 * sum(observed[seen] * log(observed[seen] / expected[seen]))
}

# The deviance of a partition at its own refit in the family of `finite`.
reference_refitted <- function(sizes, lows, finite) {
  if (length(sizes) == 1 || all(sizes == 1)) return(0)
  fit <- if (finite) fit_gcrp(sizes = sizes, finite = TRUE) else fit_gcrp(sizes = sizes)
  estimate <- coef(fit)
  spectrum <- reference_spectrum(sum(sizes), estimate[["alpha"]], estimate[["theta"]],
                                 if (finite) estimate[["species"]] else Inf)
  ends <- c(lows[-1] - 1, sum(sizes))
  expected <- mapply(function(a, b) sum(spectrum[a:b]), lows, ends)
  reference_deviance(reference_counts(sizes, lows), expected * length(sizes) / sum(expected))
}

class_lows <- function(test) as.numeric(sub("[-+].*$", "", names(test$observed)))

test_that("the exact bootstrap is the sum over every partition of n, refitted", {
  cases <- list(
    list(sizes = c(4, 3, 1, 1, 1), finite = TRUE),
    list(sizes = c(3, 2, 2, 1, 1, 1), finite = FALSE),
    list(sizes = c(5, 2, 1, 1, 1, 1, 1), finite = FALSE),
    # even counts: the finite fit is the uniform multinomial, alpha = -Inf
    list(sizes = c(2, 2, 2, 2), finite = TRUE)
  )
  for (case in cases) {
    sizes <- case$sizes
    n <- sum(sizes)
    fit <- fit_gcrp(sizes = sizes, finite = case$finite)
    test <- spectrum_test(fit)
    estimate <- coef(fit)
    species <- if (case$finite) estimate[["species"]] else Inf
    spectrum <- reference_spectrum(n, estimate[["alpha"]], estimate[["theta"]], species)
    lows <- reference_classes(spectrum)
    expect_identical(class_lows(test), lows)
    observed <- reference_deviance(reference_counts(sizes, lows),
                                   vapply(seq_along(lows), function(j) {
                                     sum(spectrum[lows[j]:c(lows[-1] - 1, n)[j]])
                                   }, 1) * length(sizes) / sum(spectrum))
    expect_equal(test$statistic[["deviance"]], observed, tolerance = 1e-9)
    partitions <- reference_partitions(n)
    log_p <- vapply(partitions, reference_log_shape, 1, alpha = estimate[["alpha"]],
                    theta = estimate[["theta"]], species = species)
    expect_equal(sum(exp(log_p)), 1, tolerance = 1e-12)
    values <- vapply(partitions, reference_refitted, 1, lows = lows, finite = case$finite)
    p <- sum(exp(log_p)[values >= observed - 1e-9 * (1 + observed)])
    expect_equal(test$p.value, p, tolerance = 1e-10, label = paste(sizes, collapse = " "))
    expect_true(test$exact)
    expect_identical(test$nsim, 0)
  }
})

test_that("the test given K is the sum over every configuration, and holds its level exactly", {
  # P(configuration | n, k) from the partition law at any theta, here 1
  conditional <- function(sizes, alpha) {
    k <- length(sizes)
    shapes <- Filter(function(s) length(s) == k, reference_partitions(sum(sizes)))
    log_p <- vapply(shapes, reference_log_shape, 1, alpha = alpha, theta = 1)
    list(shapes = shapes, p = exp(log_p - max(log_p)) / sum(exp(log_p - max(log_p))))
  }
  reference_given <- function(sizes, alpha) {
    law <- conditional(sizes, alpha)
    n <- sum(sizes)
    lows <- unique(c(1, 2^(0:floor(log2(n - 1))) + 1))
    lows <- lows[lows <= n]
    # the merge rule on the conditional means of the dyadic classes
    means <- Reduce(`+`, Map(function(s, p) p * reference_counts(s, lows), law$shapes, law$p))
    spectrum <- numeric(n)
    spectrum[lows] <- means
    lows <- reference_classes(spectrum)
    counts <- lapply(law$shapes, reference_counts, lows = lows)
    expected <- Reduce(`+`, Map(`*`, counts, law$p))
    values <- vapply(counts, reference_deviance, 1, expected = expected)
    observed <- reference_deviance(reference_counts(sizes, lows), expected)
    c(statistic = observed, p = sum(law$p[values >= observed - 1e-9 * (1 + observed)]))
  }
  cases <- list(list(c(6, 3, 2, 1, 1, 1, 1), 0), list(c(9, 2, 2, 1, 1), 0.4), list(c(3, 3, 2, 2, 1), 0.7),
                list(c(7, 5, 1, 1, 1, 1), 0))
  for (case in cases) {
    fit <- fit_gcrp(sizes = case[[1]], alpha = case[[2]])
    test <- spectrum_test(fit, nsim = 0)
    expected <- reference_given(case[[1]], case[[2]])
    expect_equal(unname(c(test$statistic, test$p.value)), unname(expected), tolerance = 1e-10)
    expect_match(test$method, "exact given K")
  }
  # the level: the chance over every partition of n = 11 at two thetas that
  # p <= a is at most a, at several a, since it is so given each K
  n <- 11
  partitions <- reference_partitions(n)
  fitted <- vapply(partitions, function(s) {
    if (length(s) == 1 || length(s) == n) return(1)
    spectrum_test(fit_gcrp(sizes = s, alpha = 0))$p.value
  }, 1)
  for (theta in c(0.7, 4)) {
    chance <- exp(vapply(partitions, reference_log_shape, 1, alpha = 0, theta = theta))
    for (a in c(0.05, 0.1, 0.25, 0.5)) {
      expect_lte(sum(chance[fitted <= a]), a + 1e-12)
    }
  }
  # and the test is not empty: some partitions are rejected at 10%
  expect_gt(sum(fitted <= 0.1), 0)
})

test_that("the bootstrap is the reference's loop on the same draws, reproduced by the seed", {
  set.seed(7)
  sizes <- rsizes(300, 0.3, 10)
  fit <- fit_gcrp(sizes = sizes)
  set.seed(99)
  test <- spectrum_test(fit, nsim = 19)
  after <- .Random.seed
  lows <- class_lows(test)
  set.seed(99)
  estimate <- coef(fit)
  values <- vapply(1:19, function(b) {
    reference_refitted(rsizes(300, estimate[["alpha"]], estimate[["theta"]]), lows, FALSE)
  }, 1)
  expect_identical(.Random.seed, after)
  observed <- test$statistic[["deviance"]]
  expect_equal(observed, reference_refitted(sizes, lows, FALSE), tolerance = 1e-9)
  expect_identical(test$p.value, (1 + sum(values >= observed - 1e-9 * (1 + observed))) / 20)
  set.seed(99)
  expect_identical(spectrum_test(fit, nsim = 19), test)
  # the finite family's refits are finite fits
  set.seed(3)
  small <- fit_gcrp(sizes = rsizes(150, -1, 40), finite = TRUE)
  set.seed(5)
  test <- spectrum_test(small, nsim = 4)
  estimate <- coef(small)
  set.seed(5)
  values <- vapply(1:4, function(b) {
    reference_refitted(rsizes(150, estimate[["alpha"]], estimate[["theta"]]), class_lows(test), TRUE)
  }, 1)
  observed <- test$statistic[["deviance"]]
  expect_identical(test$p.value, (1 + sum(values >= observed - 1e-9 * (1 + observed))) / 5)
  expect_match(test$method, "finite-species fit.*parametric bootstrap: 4 partitions")
})

test_that("summary() and richness() report the test without moving the session's stream", {
  set.seed(21)
  sizes <- rsizes(400, 0, 12)
  fixed <- fit_gcrp(sizes = sizes, alpha = 0)
  before <- .Random.seed
  s <- summary(fixed)
  expect_identical(.Random.seed, before)
  expect_identical(summary(fixed)$spectrum_test, s$spectrum_test)
  expect_match(s$spectrum_test$method, "Monte Carlo given K = .*999 draws")
  expect_output(print(s), "goodness of fit of the spectrum: deviance")
  # no bootstrap unless asked for, then on the partition's own stream
  two <- fit_gcrp(sizes = sizes)
  expect_null(summary(two)$spectrum_test)
  expect_output(print(summary(two)), "not tested")
  asked <- summary(two, nsim = 9)$spectrum_test
  expect_identical(.Random.seed, before)
  expect_identical(asked$nsim, 9)
  # the level asked for decides the words
  lenient <- summary(two, nsim = 9, level = 0.999)
  expect_true(lenient$spectrum_test$rejected)
  expect_output(print(lenient), "rejects the model at level 0.999")
  # richness() tests the finite fit at 1 - level
  r <- richness(fit_gcrp(sizes = c(4, 3, 2, 1, 1), finite = TRUE), level = 0.9)
  test <- attr(r, "spectrum_test")
  expect_identical(test$level, 1 - 0.9)
  expect_true(test$exact)
  expect_null(attr(richness(two, nsim = 0), "spectrum_test"))
})

test_that("the spectrum of lognormal abundances rejects the finite model, and richness() says so", {
  # 300 species of lognormal abundances, sdlog 1.5, 2000 draws: a sample
  # whose deviance lies far past every one of the bootstrap's
  set.seed(7)
  sizes <- rmultinom(1, 2000, rlnorm(300, 0, 1.5))[, 1]
  fit <- fit_gcrp(sizes = sizes[sizes > 0], finite = TRUE)
  set.seed(1)
  test <- spectrum_test(fit, nsim = 39)
  expect_identical(test$p.value, 1 / 40)
  expect_true(test$rejected)
  r <- richness(fit, nsim = 39)
  expect_output(print(r), "rejects the model at level 0.05")
  expect_output(print(r), "Chao1's lower bound")
})

test_that("the test refuses what it cannot take, in its own words", {
  fit <- fit_gcrp(sizes = c(30, 20, 10, 5, 3, 2, 1, 1, 1, 1, 1))
  far <- fit_gcrp(sizes = c(4e11, 3e11, 2e11, 1e11, 5, 1))
  expect_all_refused(list(
    list(quote(spectrum_test(1:3)), "`fit` must be a fit from fit_gcrp()"),
    list(quote(spectrum_test(fit, nsim = -1)), "`nsim` must be a single whole number"),
    list(quote(spectrum_test(fit, nsim = 2.5)), "`nsim` must be a single whole number"),
    list(quote(spectrum_test(fit, nsim = 1e5)), "more than the 10,000 a bootstrap", "dovix_beyond_reach"),
    list(quote(spectrum_test(fit, level = 1)), "`level` must be a single number strictly between 0 and 1"),
    list(quote(spectrum_test(fit, level = NA)), "`level` must be a single number strictly between 0 and 1"),
    list(quote(spectrum_test(fit, nsim = 0)), "no exact law of the test is within reach"),
    list(quote(summary(fit, nsim = -2)), "`nsim` must be a single whole number"),
    list(quote(summary(fit, level = 2)), "`level` must be a single number strictly between 0 and 1"),
    list(quote(richness(fit, nsim = "a")), "`nsim` must be a single whole number"),
    # sizes in the hundreds of billions: classes of E[M_l] summed one by one
    list(quote(spectrum_test(far, nsim = 1)), "would need E[M_l] at 8,388,608 sizes one by one",
         "dovix_beyond_reach")
  ))
  # where summary() meets it, it says so rather than failing
  expect_output(print(summary(far, nsim = 1)), "goodness of fit of the spectrum: out of reach")
})

test_that("the Monte Carlo test given K is the reference's on the same draws, the observed among them", {
  # 79 tables of 300: too many configurations for the exact law
  set.seed(3)
  sizes <- rsizes(300, alpha = 0.5, theta = 5)
  fit <- fit_gcrp(sizes = sizes, alpha = 0.5)
  k <- length(sizes)
  for (nsim in c(19, 99)) {
    set.seed(4)
    test <- spectrum_test(fit, nsim = nsim)
    set.seed(4)
    draws <- rsizes_given(nsim, 300, k, 0.5)
    partitions <- c(list(sizes), lapply(seq_len(nsim), function(b) draws[, b]))
    dyadic <- c(1, 2^(0:8) + 1)
    spectrum <- numeric(300)
    spectrum[dyadic] <- Reduce(`+`, lapply(partitions, reference_counts, lows = dyadic)) / (nsim + 1)
    lows <- reference_classes(spectrum)
    expect_identical(class_lows(test), lows)
    counts <- lapply(partitions, reference_counts, lows = lows)
    expected <- Reduce(`+`, counts) / (nsim + 1)
    expect_equal(unname(test$expected), expected, tolerance = 1e-12)
    expect_identical(unname(test$observed), as.double(counts[[1]]))
    values <- vapply(counts, reference_deviance, 1, expected = expected)
    observed <- values[1]
    expect_equal(test$statistic[["deviance"]], observed, tolerance = 1e-10)
    # the observed partition counted among the nsim + 1
    expect_identical(test$p.value * (nsim + 1), as.double(sum(values >= observed - 1e-9 * (1 + observed))))
    expect_identical(test$nsim, as.double(nsim))
  }
})

test_that("the Monte Carlo test given K agrees with the exact one where both can run", {
  # small samples at a discount far from 0, where the law given K at
  # alpha = 0 would give a p-value several times smaller; the Monte Carlo
  # path forced by a limit of one configuration
  cases <- list(list(c(10, 1, 1, 1, 1, 1, 1), 0.7), list(c(12, 3, 1, 1, 1, 1, 1, 1), 0.6))
  nsim <- 4000
  for (case in cases) {
    fit <- fit_gcrp(sizes = case[[1]], alpha = case[[2]])
    exact <- spectrum_test(fit)
    expect_true(exact$exact)
    old <- options(dovix.max_configurations = 1)
    set.seed(8)
    drawn <- spectrum_test(fit, nsim = nsim)
    options(old)
    expect_false(drawn$exact)
    expect_identical(names(drawn$observed), names(exact$observed))
    p <- exact$p.value
    # four standard errors of a Monte Carlo p-value
    expect_lt(abs(drawn$p.value - p), 4 * sqrt(p * (1 - p) / nsim) + 1 / nsim,
              label = paste(case[[1]], collapse = " "))
    # and the mean counts: a class count lies in [0, n], so its standard
    # deviation is at most n / 2
    expect_lt(max(abs(drawn$expected - exact$expected)), 4 * sum(case[[1]]) / 2 / sqrt(nsim))
  }
})

test_that("a p-value at the level rejects, one just below it does not", {
  # the bootstrap's p-value is 1 / 20 where the observed deviance passes
  # all 19 draws; the exact tests' p-values are sums of weights
  set.seed(1)
  abundance <- rlnorm(300, 0, 1.5)
  counts <- tabulate(sample.int(300, 2000, TRUE, prob = abundance))
  lognormal <- fit_gcrp(sizes = counts[counts > 0], finite = TRUE)
  cases <- list(
    list(fit = lognormal, nsim = 19, seed = 2),
    list(fit = fit_gcrp(sizes = c(10, 1, 1, 1, 1, 1, 1), alpha = 0.7), nsim = 0, seed = 1),
    list(fit = fit_gcrp(sizes = c(5, 2, 1, 1, 1, 1, 1)), nsim = 0, seed = 1)
  )
  for (case in cases) {
    set.seed(case$seed)
    p <- spectrum_test(case$fit, nsim = case$nsim)$p.value
    expect_lt(p, 1)
    for (level in c(p, p * (1 - 1e-9))) {
      set.seed(case$seed)
      test <- spectrum_test(case$fit, nsim = case$nsim, level = level)
      expect_identical(test$p.value, p)
      expect_identical(test$rejected, level == p)
    }
  }
  # summary()'s own stream gives the lognormal sample p = 1 / 20 too
  s <- summary(lognormal, nsim = 19, level = 0.05)$spectrum_test
  expect_identical(s$p.value, 1 / 20)
  expect_true(s$rejected)
})

test_that("summary() and richness() give the same test whatever the session's seed", {
  set.seed(3)
  sizes <- rsizes(300, alpha = 0.5, theta = 5)
  fixed <- fit_gcrp(sizes = sizes, alpha = 0.5)
  small <- fit_gcrp(sizes = c(6, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1), finite = TRUE)
  tests <- lapply(c(10, 11, 12), function(seed) {
    set.seed(seed)
    list(summary = summary(fixed)$spectrum_test,
         richness = attr(richness(small, nsim = 9), "spectrum_test"))
  })
  expect_false(tests[[1]]$summary$exact)
  expect_false(tests[[1]]$richness$exact)
  for (other in tests[-1]) expect_identical(other, tests[[1]])
})

test_that("nsim at the limit of refits is answered, one above it refused", {
  fit <- fit_gcrp(sizes = c(3, 2, 2, 1, 1, 1))
  expect_true(spectrum_test(fit, nsim = 10000)$exact)
  expect_error(spectrum_test(fit, nsim = 10001), "more than the 10,000 a bootstrap",
               class = "dovix_beyond_reach")
})

test_that("the classes' names give their bounds, none reaching into the next", {
  reference_names <- function(lows, n) {
    highs <- c(lows[-1] - 1, n)
    last <- seq_along(lows) == length(lows)
    ifelse(last, paste0(lows, "+"), ifelse(lows == highs, lows, paste0(lows, "-", highs)))
  }
  cases <- list(
    list(sizes = c(3, 2, 2, 1, 1, 1), finite = FALSE),
    list(sizes = c(4, 3, 1, 1, 1), finite = TRUE),
    list(sizes = c(5, 2, 1, 1, 1, 1, 1), finite = FALSE)
  )
  for (case in cases) {
    n <- sum(case$sizes)
    fit <- fit_gcrp(sizes = case$sizes, finite = case$finite)
    estimate <- coef(fit)
    species <- if (case$finite) estimate[["species"]] else Inf
    lows <- reference_classes(reference_spectrum(n, estimate[["alpha"]], estimate[["theta"]], species))
    test <- spectrum_test(fit)
    expect_identical(names(test$observed), reference_names(lows, n))
    expect_identical(names(test$expected), reference_names(lows, n))
  }
  # a sample of many classes: 1, 2, 3-4, ... as the dyadic bounds give them
  set.seed(3)
  sizes <- rsizes(300, alpha = 0.5, theta = 5)
  set.seed(4)
  test <- spectrum_test(fit_gcrp(sizes = sizes, alpha = 0.5), nsim = 19)
  lows <- class_lows(test)
  expect_gt(length(lows), 3)
  expect_identical(names(test$observed), reference_names(lows, 300))
})
