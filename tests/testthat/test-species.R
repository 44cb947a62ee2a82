# A negative discount with theta = m |alpha|: m species of symmetric
# Dirichlet(|alpha|) abundances. Exactly representable parameters, so that
# the last opening weight is exactly 0 in the references too.
finite_cases <- list(c(alpha = -0.5, theta = 1.5), c(alpha = -2, theta = 8),
                     c(alpha = -0.25, theta = 0.5))

# At each end of alpha's profile interval, the likelihood maximised by brute
# force over every m from K to `most` lies on the cut.
expect_discount_ends_on_cut <- function(fit, x, most) {
  cutoff <- logLik(fit)[1] - stats::qchisq(0.95, 1) / 2
  for (alpha in confint(fit)["alpha", ]) {
    expect_equal(max(dgcrp(x, alpha, -alpha * (max(x):most), log = TRUE)), cutoff,
                 tolerance = 1e-9, info = sprintf("alpha = %g", alpha))
  }
}

# (x)_n / (y)_n in logs, cancellation-free where both are large.
log_rising_ratio <- function(x, y, n) lgamma(x + n) - lgamma(x) - lgamma(y + n) + lgamma(y)

# The same for n far above x and y, from the expansion
#   log Gamma(n + x) / Gamma(n + y) = (x - y) log n + (B2(x) - B2(y)) / (2 n)
#                                     - (B3(x) - B3(y)) / (6 n^2) + O(n^-3),
# free of the cancellation of lgamma() there.
log_rising_ratio_far <- function(x, y, n) {
  b2 <- function(t) t^2 - t + 1 / 6
  b3 <- function(t) t^3 - 1.5 * t^2 + 0.5 * t
  lgamma(y) - lgamma(x) + (x - y) * log(n) + (b2(x) - b2(y)) / (2 * n) -
    (b3(x) - b3(y)) / (6 * n^2)
}

test_that("with a negative discount every law agrees with the enumerated partitions", {
  for (case in finite_cases) {
    alpha <- case[["alpha"]]
    theta <- case[["theta"]]
    m <- theta / -alpha
    for (n in 1:6) {
      info <- sprintf("n = %d, alpha = %g, theta = %g", n, alpha, theta)
      parts <- all_partitions(n)
      blocks <- vapply(parts, max, integer(1))
      p <- dgcrp(parts, alpha, theta)
      expect_equal(p, vapply(parts, seating_probability, 1, alpha, theta), tolerance = 1e-13,
                   info = info)
      expect_identical(p[blocks > m] == 0, rep(TRUE, sum(blocks > m)), info = info)
      expect_equal(sum(p), 1, tolerance = 1e-13, info = info)
      law <- vapply(seq_len(n), function(k) sum(p[blocks == k]), 1)
      expect_relative(dtables(seq_len(n), n, alpha, theta), law, 1e-12, info)
      expect_equal(ptables(seq_len(n), n, alpha, theta), cumsum(law), tolerance = 1e-12, info = info)
      expect_equal(expected_tables(n, alpha, theta), sum(seq_len(n) * law), tolerance = 1e-12,
                   info = info)
      expect_equal(var_tables(n, alpha, theta),
                   sum(seq_len(n)^2 * law) - sum(seq_len(n) * law)^2, tolerance = 1e-12,
                   info = info)
      spectrum <- vapply(seq_len(n), function(l) {
        sum(p * vapply(parts, function(x) sum(tabulate(x) == l), 1))
      }, 1)
      expect_equal(expected_frequencies(seq_len(n), n, alpha, theta), spectrum, tolerance = 1e-12,
                   info = info)
    }
    # the new tables after a seated partition, and the spectrum after it
    x <- c(1L, 1L, 2L)
    for (further in 1:3) {
      info <- sprintf("alpha = %g, theta = %g, m = %d", alpha, theta, further)
      ahead <- all_continuations(x, further, alpha, theta)
      law <- vapply(0:further, function(j) sum(ahead$p[ahead$new == j]), 1)
      expect_relative(dnew_tables(0:further, further, 3, 2, alpha, theta), law, 1e-12, info)
      expect_equal(expected_new_tables(further, 3, 2, alpha, theta), sum(0:further * law),
                   tolerance = 1e-12, info = info)
      after <- vapply(1:(3 + further), function(l) {
        sum(ahead$p * vapply(ahead$y, function(y) sum(tabulate(c(x, y)) == l), 1))
      }, 1)
      expect_equal(expected_frequencies_after(1:(3 + further), further, x, alpha, theta), after,
                   tolerance = 1e-12, info = info)
    }
  }
})

test_that("the law of the number of species matches the Dirichlet-multinomial forms at larger n", {
  # P(K_n = k) = C(m, k) sum_j (-1)^j C(k, j) ((k - j) a)_n / (m a)_n, kept
  # where its terms cancel by less than six digits
  for (case in list(c(a = 0.75, m = 8, n = 200), c(a = 3, m = 12, n = 2000))) {
    a <- case[["a"]]
    m <- case[["m"]]
    n <- case[["n"]]
    info <- sprintf("a = %g, m = %g, n = %g", a, m, n)
    for (k in 1:m) {
      j <- 0:(k - 1)
      terms <- (-1)^j * exp(lchoose(m, k) + lchoose(k, j) + log_rising_ratio((k - j) * a, m * a, n))
      exact <- sum(terms)
      if (exact > 1e-300 && sum(abs(terms)) < 1e6 * exact) {
        expect_relative(dtables(k, n, -a, m * a), exact, 1e-8, info)
      }
    }
    expect_equal(dtables((m + 1):(m + 3), n, -a, m * a), rep(0, 3), info = info)
    expect_equal(ptables(m, n, -a, m * a), 1, tolerance = 1e-14, info = info)
    expect_equal(qtables(1, n, -a, m * a), m, info = info)
  }
  # E K_n = m (1 - ((m - 1) a)_n / (m a)_n); at n >= 1e6 the ratio from its
  # expansion
  for (case in list(c(a = 0.5, m = 3), c(a = 0.01, m = 5000), c(a = 40, m = 2))) {
    a <- case[["a"]]
    m <- case[["m"]]
    for (n in c(10, 1e3)) {
      expect_relative(expected_tables(n, -a, m * a),
                      -m * expm1(log_rising_ratio((m - 1) * a, m * a, n)), 1e-10,
                      sprintf("a = %g, m = %g, n = %g", a, m, n))
    }
    for (n in c(1e6, 1e12)) {
      log_ratio <- log_rising_ratio_far((m - 1) * a, m * a, n)
      expect_relative(expected_tables(n, -a, m * a), -m * expm1(log_ratio), 1e-10,
                      sprintf("a = %g, m = %g, n = %g", a, m, n))
    }
    expect_lte(expected_tables(1e12, -a, m * a), m)
  }
  for (case in list(c(alpha = -0.5, theta = 3), c(alpha = -0.02, theta = 100))) {
    steps <- 600
    expected <- variance_by_recursion(steps, 1, 1, case[["alpha"]], case[["theta"]])[steps]
    expect_relative(var_tables(steps, case[["alpha"]], case[["theta"]]), expected, 1e-9,
                    sprintf("alpha = %g, theta = %g", case[["alpha"]], case[["theta"]]))
  }
})

test_that("the far tails with a negative discount keep their digits", {
  # P(K_n = 1) is m (a)_n / (m a)_n, far below the double range at n = 3000
  alpha <- -200
  theta <- 1200
  n <- 3000
  chain <- log_law_by_chain(n, alpha, theta, top = 6)
  expect_lt(chain[1L], -1000)
  expect_equal(dtables(1:6, n, alpha, theta, log = TRUE), chain, tolerance = 1e-9)
  expect_equal(ptables(2, n, alpha, theta, log.p = TRUE),
               log(sum(exp(chain[1:2] - chain[2L]))) + chain[2L], tolerance = 1e-9)
  expect_equal(dtables(1, n, alpha, theta, log = TRUE),
               log(6) + log_rising_ratio(200, 1200, n), tolerance = 1e-9)
})

test_that("past the chain's reach, few species left unseen, the Dirichlet-multinomial sums give the law", {
  # the sums' window against the chain in logs over every count it holds,
  # the tables' law and the new tables' after K of m species
  sums <- function(...) dovix:::species_sum_law(dovix:::openings_chain(...), -Inf)
  for (case in list(c(n = 2000, alpha = -0.5, theta = 2.5), c(n = 20000, alpha = -1, theta = 30))) {
    with(as.list(case), {
      law <- sums(n, 0, 0, alpha, theta)
      counts <- law$first + seq_along(law$p) - 1
      expect_equal(law$log_p, log_law_by_chain(n, alpha, theta, theta / -alpha)[counts],
                   tolerance = 1e-10,
                   info = sprintf("n = %g, m = %g", n, theta / -alpha))
    })
  }
  law <- sums(3000, 100, 3, -2, 16)
  expect_equal(law$log_p, dnew_tables(law$first:5, 3000, 100, 3, -2, 16, log = TRUE),
               tolerance = 1e-10)
  # at n = 1e12, far past the chain, P(K_n = k) = C(m, k) sum_j (-1)^j C(k, j)
  # ((k - j) a)_n / (m a)_n with each ratio from the expansion of log Gamma
  a <- 0.5
  m <- 1000
  n <- 1e12
  log_ratio <- function(x, y) log_rising_ratio_far(x, y, n)
  by_inclusion <- function(k) {
    vapply(k, function(k) {
      j <- 0:(k - 1)
      terms <- (-1)^j * exp(lchoose(k, j) + log_ratio((k - j) * a, m * a) - log_ratio(k * a, m * a))
      lchoose(m, k) + log_ratio(k * a, m * a) + log(sum(terms))
    }, 1)
  }
  k <- 900:1000
  reference <- by_inclusion(k)
  expect_equal(dtables(k, n, -a, m * a, log = TRUE), reference, tolerance = 1e-10)
  # the far tail, below exp(-4000), where each count is some exp(-13) of the next
  far <- by_inclusion(480:500)
  expect_equal(dtables(480:500, n, -a, m * a, log = TRUE), far, tolerance = 1e-10)
  expect_equal(ptables(500, n, -a, m * a, log.p = TRUE), log_cumsum_exp(far)[21], tolerance = 1e-10)
  # its moments are the closed forms', its tails and quantiles agree
  whole <- dtables(k, n, -a, m * a)
  expect_equal(sum(whole), 1, tolerance = 1e-14)
  expect_relative(sum(k * whole), expected_tables(n, -a, m * a), 1e-14)
  expect_relative(sum(k^2 * whole) - sum(k * whole)^2, var_tables(n, -a, m * a), 1e-8)
  # the counts below 900 are some exp(-400) of the tails from 950 on
  expect_equal(ptables(950:1000, n, -a, m * a, log.p = TRUE), log_cumsum_exp(reference)[k >= 950],
               tolerance = 1e-10)
  probs <- c(1e-20, 0.01, 0.5, 0.99)
  q <- qtables(probs, n, -a, m * a)
  expect_true(all(ptables(q, n, -a, m * a) >= probs & ptables(q - 1, n, -a, m * a) < probs))
  # the new tables after 995 of the 1000 seen, and predict()'s band
  expect_relative(sum(0:5 * dnew_tables(0:5, n, 1e6, 995, -a, m * a)),
                  expected_new_tables(n, 1e6, 995, -a, m * a), 1e-12)
  set.seed(5)
  fit <- fit_gcrp(rgcrp(3000, -0.5, 0.5 * 250), finite = TRUE)
  expect_identical(predict(fit, 1e12)$method, "exact")
  # where many species are left the sums would cancel: still refused
  expect_refused(quote(dtables(1000, n, -1e-6, 1)), "the exact law is out of reach",
                 "dovix_beyond_reach")
})

test_that("draws with a negative discount follow the enumerated law", {
  # the species' shares drawn through their logits (shapes below 1), by
  # rbeta(), and down 28 halvings to 2^28 species of tiny abundance
  for (case in list(c(alpha = -0.5, theta = 1.5), c(alpha = -2, theta = 6),
                    c(alpha = -2^-26, theta = 4))) {
    alpha <- case[["alpha"]]
    theta <- case[["theta"]]
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    set.seed(34)
    parts <- all_partitions(4)
    keys <- vapply(parts, paste, "", collapse = "")
    draws <- replicate(4000, paste(rgcrp(4, alpha, theta), collapse = ""))
    observed <- tabulate(match(draws, keys), length(keys))
    p <- dgcrp(parts, alpha, theta)
    expect_identical(observed[p == 0], integer(sum(p == 0)), info = info)
    expect_gt(chi_square_p(observed[p > 0], p[p > 0]), 1e-3, label = info)
    counts <- tabulate(rtables(4000, 6, alpha, theta), 6)
    law <- dtables(1:6, 6, alpha, theta)
    expect_gt(chi_square_p(counts[law > 0], law[law > 0]), 1e-3, label = info)
    sizes <- replicate(4000, paste(rsizes(6, alpha, theta), collapse = " "))
    tables <- lengths(strsplit(sizes, " "))
    expect_gt(chi_square_p(tabulate(tables, 6)[law > 0], law[law > 0]), 1e-3, label = info)
    # the sizes in order of opening: those of the labels in order of first use
    six <- all_partitions(6)
    in_order <- vapply(six, function(x) paste(tabulate(x), collapse = " "), "")
    law <- tapply(dgcrp(six, alpha, theta), in_order, sum)
    law <- law[law > 0]
    expect_true(all(sizes %in% names(law)), label = info)
    expect_gt(chi_square_p(table(factor(sizes, names(law))), law), 1e-3, label = info)
  }
  # the same seed, the same draw; labels in order of first use
  set.seed(7)
  x <- rgcrp(1e5, -0.3, 3)
  set.seed(7)
  expect_identical(rgcrp(1e5, -0.3, 3), x)
  expect_identical(unique(x), seq_len(max(x)))
  expect_lte(max(x), 10)
})

test_that("the finite fit is the maximum over whole m and alpha < 0", {
  sizes <- c(30, 25, 22, 20, 18, 15, 12, 10, 9, 8, 6, 5, 4, 3, 2, 2, 1, 1, 1)
  fit <- fit_gcrp(sizes = sizes, finite = TRUE)
  estimate <- coef(fit)
  expect_named(estimate, c("alpha", "theta", "species"))
  expect_equal(estimate[["theta"]], -estimate[["alpha"]] * estimate[["species"]])
  expect_equal(logLik(fit)[1], dgcrp(rep(seq_along(sizes), sizes), estimate[["alpha"]],
                                     estimate[["theta"]], log = TRUE))
  # brute force: every m up to 400, its best a by optimize()
  profile <- vapply(19:400, function(m) {
    stats::optimize(function(a) dgcrp(rep(seq_along(sizes), sizes), -a, m * a, log = TRUE),
                    c(1e-3, 100), maximum = TRUE, tol = 1e-10)$objective
  }, 1)
  expect_equal(estimate[["species"]], (19:400)[which.max(profile)])
  expect_equal(logLik(fit)[1], max(profile), tolerance = 1e-8)
  # the profile interval: its ends inside, their outer neighbours outside
  ends <- confint(fit)["species", ]
  cutoff <- max(profile) - stats::qchisq(0.95, 1) / 2
  expect_true(all(profile[ends - 18] >= cutoff))
  expect_true(ends[[1]] == 19 || profile[ends[[1]] - 19] < cutoff)
  expect_lt(profile[ends[2] - 17], cutoff)
  expect_lt(confint(fit)["alpha", 1], estimate[["alpha"]])
  expect_gt(confint(fit)["alpha", 2], estimate[["alpha"]])
  expect_discount_ends_on_cut(fit, rep(seq_along(sizes), sizes), 5000)
})

test_that("the finite fit meets its ends: the one-parameter formula and equal abundances", {
  # a partition from a positive discount: no finite m does better than m = Inf
  set.seed(3)
  x <- rgcrp(3000, 0.5, 5)
  wide <- fit_gcrp(x, finite = TRUE)
  expect_identical(unname(coef(wide)[c("alpha", "species")]), c(0, Inf))
  expect_equal(logLik(wide)[1], logLik(fit_gcrp(x, alpha = 0))[1])
  expect_identical(confint(wide)["species", 2], Inf)
  expect_identical(confint(wide)["alpha", 2], 0)
  expect_output(print(wide), "species = Inf")
  # far out the profile is within rounding of its end: no m of 1e14 from that
  expect_identical(coef(fit_gcrp(sizes = c(5, 1, 1), finite = TRUE))[["species"]], Inf)
  r <- richness(wide)
  expect_identical(r$estimate[1:3], rep(Inf, 3))
  # counts more even than equal abundances: the uniform multinomial, alpha = -Inf
  even <- fit_gcrp(rep(1:10, 5), finite = TRUE)
  expect_identical(unname(coef(even)[c("alpha", "species")]), c(-Inf, 10))
  expect_equal(logLik(even)[1], lfactorial(10) - 50 * log(10))
  # its laws are the uniform multinomial's: 10 species all seen, nothing new
  expect_identical(unlist(predict(even, 10)[c("expected", "lower", "upper")]),
                   c(expected = 0, lower = 0, upper = 0))
  expect_output(print(even), "more even than equal abundances")
})

test_that("the finite fit recovers m and alpha within its intervals", {
  set.seed(2026)
  a <- 0.8
  m <- 150
  covered <- replicate(20, {
    fit <- fit_gcrp(sizes = rsizes(1500, -a, m * a), finite = TRUE)
    ends <- confint(fit)
    c(species = ends["species", 1] <= m && m <= ends["species", 2],
      alpha = ends["alpha", 1] <= -a && -a <= ends["alpha", 2])
  })
  # 95% intervals: 16 or more of 20 fail with chance below 2%
  expect_gte(sum(covered["species", ]), 16)
  expect_gte(sum(covered["alpha", ]), 16)
})

test_that("the finite fit's methods and richness answer", {
  set.seed(11)
  x <- rgcrp(2000, -0.5, 150)
  fit <- fit_gcrp(x, finite = TRUE)
  m <- coef(fit)[["species"]]
  # the profile intervals by brute force: m's lower end above K, inside the
  # cut with its neighbour below outside, and alpha's ends on the cut
  lower <- confint(fit)[["species", 1]]
  cutoff <- logLik(fit)[1] - stats::qchisq(0.95, 1) / 2
  profile <- function(m) {
    stats::optimize(function(a) dgcrp(x, -a, m * a, log = TRUE), c(1e-3, 100), maximum = TRUE,
                    tol = 1e-10)$objective
  }
  expect_gt(lower, max(x))
  expect_gte(profile(lower), cutoff)
  expect_lt(profile(lower - 1), cutoff)
  expect_discount_ends_on_cut(fit, x, 3000)
  s <- summary(fit)
  expect_identical(rownames(s$coefficients), c("alpha", "theta", "species"))
  expect_gt(s$species_test[["statistic"]], 0)
  expect_lt(s$aic[["finite"]], s$aic[["one-parameter"]])
  expect_output(print(s), "infinitely many species")
  ahead <- predict(fit, c(10, 1e4, 1e12))
  expect_true(all(max(x) + ahead$upper <= m))
  expect_equal(max(x) + ahead$expected[3], m, tolerance = 1e-5)
  expect_true(all(predict(fit, c(10, 1e4), band = "parameters")$method == "mixed"))
  curve <- tables_curve(fit, c(1000, 2000, 1e9))
  expect_equal(curve$expected[3], m, tolerance = 1e-3)
  r <- richness(fit)
  expect_identical(r$estimate[1], m)
  expect_identical(r$unseen[1], m - max(x))
  expect_identical(unname(unlist(r[1, c("lower", "upper")])), unname(confint(fit)["species", ]))
  # Chao's bound by hand: K + (n - 1) / n f1^2 / (2 f2), its log-normal interval
  sizes <- tabulate(x)
  f1 <- sum(sizes == 1)
  f2 <- sum(sizes == 2)
  unseen <- (1999 / 2000) * f1^2 / (2 * f2)
  ratio <- f1 / f2
  variance <- f2 * (0.5 * 1999 / 2000 * ratio^2 + (1999 / 2000)^2 * (ratio^3 + ratio^4 / 4))
  spread <- exp(stats::qnorm(0.975) * sqrt(log(1 + variance / unseen^2)))
  expect_equal(unname(unlist(r[4, c("estimate", "lower", "upper")])),
               max(x) + unseen * c(1, 1 / spread, spread))
  # a fit of the infinite families is refitted as the finite one
  expect_equal(richness(fit_gcrp(x)), r)
})

test_that("a negative discount outside its range gets the package's own message", {
  refused <- list(
    list(quote(rgcrp(5, -0.3, 1)), "theta = 0.9 (m = 3) or 1.2 (m = 4) would make it whole"),
    list(quote(rgcrp(5, -0.3, Inf)), "with alpha < 0, theta must be finite and > 0"),
    list(quote(rsizes(5, -0.3, 0)), "with alpha < 0, theta must be finite and > 0"),
    list(quote(expected_tables(5, -0.5, 0.5 * 2^54)), "is more than 2^53 can count", "dovix_beyond_reach"),
    list(quote(rcontinue(3, 1:4, -1, 3)), "4 tables are more than the m"),
    list(quote(update_theta(1, 5, 3, alpha = -0.5)), "alpha must be in [0,1)"),
    list(quote(fit_gcrp(1:3, alpha = 0.2, finite = TRUE)), "cannot be fixed with `finite = TRUE`"),
    list(quote(fit_gcrp(1:3, finite = NA)), "`finite` must be TRUE or FALSE"),
    list(quote(fit_gcrp(sizes = 5, finite = TRUE)), "m = 1 species seats it with probability 1"),
    list(quote(fit_gcrp(1:4, finite = TRUE)), "rises toward 1 as m and -alpha grow without bound"),
    list(quote(richness(1:3)), "`fit` must be a fit from fit_gcrp()")
  )
  expect_all_refused(refused)
  # the vectorised functions answer a parameter out of range NaN, as base R does
  expect_answered(quote(dgcrp(1:3, c(-0.3, -0.5), 1)), nan = 1)
  expect_answered(quote(expected_tables(5, -0.3, c(0, 0.6))), nan = 1)
  expect_answered(quote(dtables(1, 5, -0.3, c(-0.6, 0.6))), nan = 1)
  expect_answered(quote(expected_tables(5, c(-0.5, 1.2), 1)), nan = 2)
  expect_answered(quote(expected_new_tables(10, 20, c(5, 3), -1, 3)), nan = 1)
  expect_answered(quote(rnew_tables(2, 3, 5, c(4, 2), -1, 3)), nan = 1, warning = "NAs produced")
})

test_that("past the chain's reach, the normal band of the unseen species is the exact one", {
  # against the chain where both run, from a few unseen species to hundreds,
  # every quantile within one species
  cases <- data.frame(m = c(1e4, 500, 1e5, 2e4, 50), n = c(2000, 100, 50, 300, 30),
                      k = c(200, 40, 10, 250, 20), alpha = c(-0.5, -2, -0.1, -1, -0.5),
                      theta = c(150, 200, 3, 300, 15))
  expect_band_near_exact(cases, "normal")
})

test_that("the finite fit's curvature, standard errors and test are the likelihood's", {
  set.seed(11)
  x <- rgcrp(2000, -0.5, 150)
  fit <- fit_gcrp(x, finite = TRUE)
  sizes <- tabulate(x)
  n <- 2000
  k <- length(sizes)
  # the log-likelihood at a = -alpha and m species, m continuous
  log_lik <- function(a, m) {
    (k - 1) * log(a) + lgamma(m) - lgamma(m - k + 1) + sum(lgamma(sizes + a) - lgamma(1 + a)) -
      (lgamma(m * a + n) - lgamma(m * a + 1))
  }
  a <- -coef(fit)[["alpha"]]
  species <- coef(fit)[["species"]]
  expect_equal(log_lik(a, species), logLik(fit)[1], tolerance = 1e-12)
  hessian <- function(f, at, h) {
    outer(1:2, 1:2, Vectorize(function(i, j) {
      e <- function(s, t) at + s * h * (1:2 == i) + t * h * (1:2 == j)
      (f(e(1, 1)) - f(e(1, -1)) - f(e(-1, 1)) + f(e(-1, -1))) / (4 * h[i] * h[j])
    }))
  }
  by_alpha <- hessian(function(p) log_lik(-p[1], p[2]), c(-a, species), c(1e-4, 0.1))
  expect_equal(vcov(fit), solve(-by_alpha), tolerance = 1e-4, ignore_attr = TRUE)
  # theta = m |alpha|: its standard error from the curvature in (theta, m)
  by_theta <- hessian(function(p) log_lik(p[1] / p[2], p[2]), c(species * a, species), c(1e-2, 0.1))
  errors <- summary(fit)$coefficients[, "Std. Error"]
  expect_equal(errors[["theta"]], sqrt(solve(-by_theta)[1, 1]), tolerance = 1e-4)
  expect_equal(errors[c("alpha", "species")], sqrt(diag(solve(-by_alpha))), tolerance = 1e-4,
               ignore_attr = TRUE)
  # the test of m = Inf: half the upper tail of chi-square(1) at twice the gain
  gain <- logLik(fit)[1] - logLik(fit_gcrp(x, alpha = 0))[1]
  expect_equal(log(summary(fit)$species_test[["p.value"]]),
               log(0.5) + pchisq(2 * gain, 1, lower.tail = FALSE, log.p = TRUE), tolerance = 1e-10)
})

test_that("alpha's upper end at the uniform limit lies on the cut, below 0", {
  x <- rep(1:10, 5)
  even <- fit_gcrp(x, finite = TRUE)
  ends <- confint(even)["alpha", ]
  expect_identical(ends[[1]], -Inf)
  expect_lt(ends[[2]], 0)
  cutoff <- logLik(even)[1] - stats::qchisq(0.95, 1) / 2
  expect_equal(max(dgcrp(x, ends[[2]], -ends[[2]] * (10:5000), log = TRUE)), cutoff, tolerance = 1e-9)
})

test_that("theta / |alpha| is made whole by rounding, from either side", {
  # 7 * 1.3 / 1.3 is 7 less an ulp: seven species, not six
  theta <- 7 * 1.3
  expect_lt(theta / 1.3, 7)
  expect_gt(dtables(7, 1000, -1.3, theta), 0.98)
  expect_equal(expected_tables(1e9, -1.3, theta), 7)
  expect_identical(max(rgcrp(1000, -1.3, theta)) <= 7, TRUE)
})

test_that("Chao1 and its interval are iNEXT's, with and without doubletons", {
  reference <- read.csv(test_path("fixtures", "chao1.csv"), comment.char = "#")
  for (r in seq_len(nrow(reference))) {
    sizes <- as.numeric(strsplit(reference$sizes[r], " ")[[1]])
    chao <- richness(fit_gcrp(sizes = sizes))[4, c("estimate", "lower", "upper")]
    # iNEXT prints three decimals
    expect_lte(max(abs(unlist(chao) - unlist(reference[r, -1]))), 5e-4 + 1e-9, label = reference$sizes[r])
  }
})

test_that("a finite fit at alpha = -Inf predicts, plots and curves as the uniform multinomial", {
  fit <- fit_gcrp(frequencies = c(`1` = 10, `2` = 5, `3` = 1), finite = TRUE)
  species <- coef(fit)[["species"]]
  expect_identical(coef(fit)[["alpha"]], -Inf)
  # the law of the new species among m more, by its chain written out: a
  # customer meets a new species with chance (m - K) / m
  chain_law <- function(steps, tables, m) {
    p <- 1
    for (i in seq_len(steps)) {
      j <- seq_along(p) - 1
      p <- c(p * (tables + j) / m, 0) + c(0, p * (m - tables - j) / m)
    }
    p
  }
  ahead <- predict(fit, c(1, 5, 23, 200))
  for (r in seq_len(nrow(ahead))) {
    p <- chain_law(ahead$m[r], 16, species)
    counts <- seq_along(p) - 1
    expect_equal(ahead$expected[r], sum(counts * p), tolerance = 1e-12)
    expect_identical(c(ahead$lower[r], ahead$upper[r]),
                     c(counts[which(cumsum(p) >= 0.025 * (1 - 1e-12))[1L]],
                       counts[which(cumsum(p) >= 0.975 * (1 - 1e-12))[1L]]))
    after <- sum(p * (species - 16 - counts)) / species
    expect_equal(ahead$discovery[r], after, tolerance = 1e-12)
  }
  # the variance of the new species, which the band over the parameters
  # reads, against the chain's law, down to two species
  for (case in list(c(2, 1, 3), c(3, 1, 4), c(5, 2, 7), c(8, 3, 12), c(species, 16, 23))) {
    p <- chain_law(case[3], case[2], case[1])
    counts <- seq_along(p) - 1
    expect_equal(dovix:::uniform_new_variance(case[3], case[2], case[1]),
                 sum(counts^2 * p) - sum(counts * p)^2, tolerance = 1e-12,
                 info = sprintf("m = %g, K = %g, %g more", case[1], case[2], case[3]))
  }
  # past the chain, the inclusion-exclusion sums; far past, nothing unseen
  expect_identical(predict(fit, 1e6)[c("lower", "upper")], data.frame(lower = 12, upper = 12))
  expect_identical(predict(fit, c(5, 23), band = "parameters")$method, c("mixed", "mixed"))
  # the curve: rarefied from the sample alone up to n, the model's past it
  curve <- tables_curve(fit, c(10, 23, 30))
  expect_identical(curve$method, c("rarefied", "observed", "extrapolated"))
  expect_equal(curve$expected[3], 16 + predict(fit, 7)$expected)
  # the spectrum: each species is Binomial(n, 1 / m); its variance against
  # every allocation of 4 customers to 3 species
  pdf(NULL)
  on.exit(dev.off())
  spectrum <- plot(fit, sizes = 1:3)
  expect_equal(spectrum$expected, species * dbinom(1:3, 23, 1 / species))
  allocations <- as.matrix(expand.grid(rep(list(1:3), 4)))
  held <- t(apply(allocations, 1, function(a) tabulate(tabulate(a, 3), 4)))
  expect_equal(dovix:::uniform_frequency_variance(1:4, 4, 3), apply(held, 2, function(x) mean(x^2) - mean(x)^2))
  expect_equal(dovix:::uniform_mean_frequency(1:4, 4, 3), colMeans(held))
  # alpha's interval ends at 0 where the one-parameter formula lies within the cut
  expect_identical(confint(fit)[["alpha", 2]], 0)
})

test_that("the finite fit's profile intervals at tiny levels close on the estimate", {
  # alpha-hat = 0 (m = Inf), where the search for alpha's lower end starts
  # far below 1 / n, and a finite m, where the cut nears the maximum
  x <- rep(1:7, c(3, 1, 1, 1, 1, 1, 1))
  at_zero <- fit_gcrp(x, finite = TRUE)
  expect_identical(coef(at_zero)[["species"]], Inf)
  sizes <- c(30, 25, 22, 20, 18, 15, 12, 10, 9, 8, 6, 5, 4, 3, 2, 2, 1, 1, 1)
  whole <- fit_gcrp(sizes = sizes, finite = TRUE)
  levels <- c(0.5, 1e-2, 1e-3, 1e-6, 1e-12)
  for (fit in list(at_zero, whole)) {
    estimate <- coef(fit)
    ends <- lapply(levels, function(level) confint(fit, level = level))
    for (i in seq_along(levels)) {
      info <- sprintf("level %g, m-hat = %g", levels[i], estimate[["species"]])
      expect_lte(ends[[i]]["alpha", 1], estimate[["alpha"]])
      expect_gte(ends[[i]]["alpha", 2], estimate[["alpha"]])
      expect_lte(ends[[i]]["species", 1], estimate[["species"]])
      expect_gte(ends[[i]]["species", 2], estimate[["species"]])
      # nested in the interval of the larger level
      if (i > 1) {
        expect_gte(ends[[i]]["alpha", 1], ends[[i - 1]]["alpha", 1], label = info)
        expect_lte(ends[[i]]["alpha", 2], ends[[i - 1]]["alpha", 2], label = info)
      }
    }
    # at 1e-12 the cut is within rounding of the maximum: alpha's ends are the estimate's
    expect_equal(ends[[5]]["alpha", ], rep(estimate[["alpha"]], 2), tolerance = 1e-6,
                 ignore_attr = TRUE)
  }
  # at alpha-hat = 0 the lower end lies on the cut: the best whole m at that
  # alpha, by the density, is the maximum less qchisq(level, 1) / 2
  for (level in c(1e-2, 1e-3)) {
    a <- -confint(at_zero, level = level)[["alpha", 1]]
    expect_lt(a, 1e-3)
    best <- stats::optimize(function(log_m) dgcrp(x, -a, round(exp(log_m)) * a, log = TRUE),
                            c(log(7), log(1e12)), maximum = TRUE, tol = 1e-9)$objective
    expect_equal(best, logLik(at_zero)[1] - stats::qchisq(level, 1) / 2, tolerance = 1e-12,
                 info = sprintf("level %g", level))
  }
})
