# The frequency spectrum M_l against every partition of a small n, weighted
# by dgcrp(), and against closed forms evaluated with 80 or more digits.
spectrum_by_enumeration <- function(n, alpha, theta) {
  partitions <- all_partitions(n)
  p <- dgcrp(partitions, alpha, theta)
  counts <- vapply(partitions, function(x) tabulate(tabulate(x), n), numeric(n))
  mean <- drop(counts %*% p)
  list(mean = mean, variance = drop(counts^2 %*% p) - mean^2)
}

test_that("the spectrum's mean and variance are those of every partition of n", {
  cases <- data.frame(alpha = c(0, 0.5, 0.3, 0.9, 0.2, 0.999, 0),
                      theta = c(1, 1, -0.3, 0.2, 5, 3, 40))
  for (n in c(1, 2, 7)) {
    for (r in seq_len(nrow(cases))) {
      alpha <- cases$alpha[r]
      theta <- cases$theta[r]
      info <- sprintf("n = %d, alpha = %g, theta = %g", n, alpha, theta)
      exact <- spectrum_by_enumeration(n, alpha, theta)
      l <- 0:(n + 1)
      expect_equal(expected_frequencies(l, n, alpha, theta), c(0, exact$mean, 0),
                   tolerance = 1e-13, info = info)
      expect_equal(var_frequencies(l, n, alpha, theta), c(0, exact$variance, 0),
                   tolerance = 1e-12, info = info)
    }
  }
})

test_that("the spectrum keeps its digits at sizes no enumeration reaches", {
  cases <- read.csv(test_path("fixtures", "frequencies.csv"))
  mean <- with(cases, expected_frequencies(l, n, alpha, theta))
  variance <- with(cases, var_frequencies(l, n, alpha, theta))
  info <- with(cases, sprintf("l = %g, n = %g, alpha = %g, theta = %g", l, n, alpha, theta))
  expect_relative(mean, cases$mean, 1e-12, info = "means")
  # where nearly every customer sits alone, the variance of M_1 is a small
  # difference that loses up to log10(min(theta / n, n)) digits
  small <- cases$l == 1 & cases$theta > 1e4 * cases$n
  expect_relative(variance[!small], cases$variance[!small], 1e-10, info = "variances")
  expect_relative(variance[small], cases$variance[small], 1e-8, info = "variances of M_1")
})

test_that("the spectrum adds up to the tables and to the customers", {
  for (params in list(c(0, 1), c(0.5, 2), c(0.95, 100), c(0.3, -0.3), c(0, 1e6))) {
    info <- sprintf("alpha = %g, theta = %g", params[1], params[2])
    l <- 1:3000
    mean <- expected_frequencies(l, 3000, params[1], params[2])
    expect_equal(sum(mean), expected_tables(3000, params[1], params[2]), tolerance = 1e-12,
                 info = info)
    expect_equal(sum(l * mean), 3000, tolerance = 1e-12, info = info)
  }
})

test_that("its extremes are exact and its far tails are kept in logarithms", {
  # every customer alone, or all at one table
  expect_equal(expected_frequencies(c(1, 2, 5), 5, 0.5, Inf), c(5, 0, 0), tolerance = 1e-15)
  expect_identical(var_frequencies(c(1, 2, 5), 5, 0.5, Inf), c(0, 0, 0))
  expect_identical(expected_frequencies(c(1, 4, 5), 5, 0.5, -0.5), c(0, 0, 1))
  expect_identical(var_frequencies(c(1, 4, 5), 5, 0.5, -0.5), c(0, 0, 0))
  expect_identical(expected_frequencies(c(0, 1), 0), c(0, 0))
  # one table of all n: (1 - alpha)_(n-1) / (theta + 1)_(n-1), far below the least double
  n <- 5000
  for (params in list(c(0, 1e3), c(0.5, 50))) {
    exact <- lgamma(n - params[1]) - lgamma(1 - params[1]) - lgamma(params[2] + n) +
      lgamma(params[2] + 1)
    expect_equal(expected_frequencies(n, n, params[1], params[2], log = TRUE), exact,
                 tolerance = 1e-13)
    # M_n is 0 or 1, so its variance is its mean less the square
    expect_equal(var_frequencies(n, n, params[1], params[2], log = TRUE),
                 exact + log(-expm1(exact)), tolerance = 1e-13)
  }
  expect_identical(expected_frequencies(n, n, 0, 1e3), 0)
  # theta near 0: nearly all at one table. M_n is 0 or 1 with 1 - E = P(K_n > 1),
  # about theta H_(n-1); two tables of n / 2 (M = 0 or 2) have probability
  # theta / l to first order, so Var = 4 P = 2 E
  for (n in c(2, 1e6, 2^53)) {
    harmonic <- if (n == 2) 1 else log(n - 1) + 0.57721566490153286 + 1 / (2 * (n - 1))
    expect_lt(abs(var_frequencies(n, n, 0, 1e-300, log = TRUE) -
                    (log(1e-300) + log(harmonic))), 1e-6, label = sprintf("n = %g", n))
  }
  # (its second factorial moment is a difference of sums of order l: 1e-16 l)
  expect_lt(abs(var_frequencies(5e11, 1e12, 0, 1e-300) / 8e-312 - 1), 1e-4)
})

test_that("new tables' spectrum matches every continuation and adds up to the new tables", {
  x <- c(1, 1, 2, 1, 3)
  for (params in list(c(0, 1), c(0.5, 0.7), c(0.8, -0.6))) {
    all <- all_continuations(x, 4, params[1], params[2])
    new_sizes <- vapply(all$y, function(y) tabulate(tabulate(y[y > 3] - 3), 4), numeric(4))
    exact <- drop(new_sizes %*% all$p)
    expect_equal(expected_new_frequencies(1:4, 4, 5, 3, params[1], params[2]), exact,
                 tolerance = 1e-13)
  }
  l <- 1:2000
  expect_equal(sum(expected_new_frequencies(l, 2000, 100, 17, 0.4, 3)),
               expected_new_tables(2000, 100, 17, 0.4, 3), tolerance = 1e-12)
  # with nobody seated the new tables are the whole spectrum
  expect_identical(expected_new_frequencies(1:5, 10, 0, 0, 0.3, 2),
                   expected_frequencies(1:5, 10, 0.3, 2))
  expect_identical(expected_new_frequencies(1, 10, 4, 1, 0.5, -0.5), 0)
})

test_that("the spectrum after more customers matches every continuation", {
  x <- c("a", "b", "a", "c", "a", "b")
  for (params in list(c(0, 1), c(0.5, 0.7), c(0.9, 3))) {
    info <- sprintf("alpha = %g, theta = %g", params[1], params[2])
    for (m in 0:3) {
      all <- all_continuations(c(1, 2, 1, 3, 1, 2), m, params[1], params[2])
      sizes <- vapply(all$y, function(y) {
        tabulate(tabulate(c(c(1, 2, 1, 3, 1, 2), y)), 6 + m)
      }, numeric(6 + m))
      exact <- drop(matrix(sizes, nrow = 6 + m) %*% all$p)
      l <- 0:(6 + m)
      expect_equal(expected_frequencies_after(l, m, x, params[1], params[2]), c(0, exact),
                   tolerance = 1e-13, info = info)
      chances <- discovery_by_frequency(l, m, x, params[1], params[2])
      expect_equal(sum(chances), 1, tolerance = 1e-14, info = info)
      expect_identical(chances[1], discovery_probability(m, 6, 3, params[1], params[2]))
    }
  }
  # before anyone else comes they are the grouped seating chances
  expect_equal(discovery_by_frequency(1:3, 0, x, 0.5, 0.7),
               c(0.5, 1.5, 2.5) / 6.7)
  # from nobody, the spectrum of m customers
  expect_equal(expected_frequencies_after(1:4, 9, NULL, 0.2, 1),
               expected_frequencies(1:4, 9, 0.2, 1), tolerance = 1e-14)
})

test_that("the spectrum after a large sample costs a pass per distinct size", {
  x <- rep(seq_len(1e5), rep_len(c(1, 1, 2, 5, 30), 1e5))
  mean <- expected_frequencies_after(1:40, 1e9, x, 0.5, 10)
  expect_true(all(is.finite(mean) & mean >= 0))
  # the old tables all grow past 40 customers, bar those the new ones hold
  expect_lt(sum(mean), expected_new_tables(1e9, length(x), 1e5, 0.5, 10))
})

test_that("odd arguments are refused or recycled as base R would", {
  v <- expected_frequencies(c(one = 1, two = 2), 10)
  expect_named(v, c("one", "two"))
  expect_identical(var_frequencies(matrix(1:4, 2), 10, 0.5), matrix(var_frequencies(1:4, 10, 0.5), 2))
  expect_identical(expected_frequencies(numeric(0), 10), numeric(0))
  expect_identical(discovery_by_frequency(numeric(0), 3, 1:3), numeric(0))
  expect_all_refused(list(
    list(quote(expected_frequencies("1", 10)), "`l` must be numeric"),
    list(quote(expected_frequencies(1, 10, log = NA)), "`log` must be TRUE or FALSE"),
    list(quote(expected_frequencies_after(1, 2, c(1, NA))), "`x` must not contain NA labels"),
    list(quote(discovery_by_frequency(1, 2, list(1, 2))), "`x` must be a vector or factor of table labels")
  ))
  expect_answered(quote(expected_frequencies(c(-1, 1.5, 1), 10)), nan = 1:2)
  expect_answered(quote(expected_frequencies(c(NA, 1), 10)), na = 1)
  expect_answered(quote(var_frequencies(1, c(Inf, 10))), nan = 1)
  expect_answered(quote(expected_frequencies(1, 10, c(1, 0.5))), nan = 1)
  expect_answered(quote(var_frequencies(1, 10, 0.5, c(-0.6, 1))), nan = 1)
  expect_answered(quote(expected_new_frequencies(1, 5, 3, c(4, 2))), nan = 1)
  expect_answered(quote(expected_frequencies_after(1, c(-2, 2), 1:3)), nan = 1)
  expect_answered(quote(discovery_by_frequency(1, 2, 1:3, c(NaN, 0))), na = 1)
  # four tables are more than three species: every element
  expect_answered(quote(expected_frequencies_after(1:2, 3, 1:4, -1, 3)), nan = 1:2)
})

test_that("the log scale and recycled arguments give the values one by one", {
  x <- c("a", "b", "a", "c", "a", "b")
  cases <- data.frame(l = c(0, 1, 2, 0, 3, 1), m = c(0, 3, 10, 10, 1, 1e6),
                      alpha = c(0.5, 0.5, 0.2, 0, 0.9, 0.3), theta = c(0.7, 2, 1, 4, -0.5, 10))
  one_by_one <- function(f, ...) vapply(seq_len(nrow(cases)), function(r) {
    with(cases[r, ], f(l, m, x, alpha, theta, ...))
  }, numeric(1))
  expect_equal(with(cases, discovery_by_frequency(l, m, x, alpha, theta)),
               one_by_one(discovery_by_frequency), tolerance = 1e-14)
  expect_equal(with(cases, expected_frequencies_after(l, m, x, alpha, theta)),
               one_by_one(expected_frequencies_after), tolerance = 1e-14)
  # the new tables' spectrum on the log scale
  l <- c(1, 50, 4000, 9e5)
  expect_equal(expected_new_frequencies(l, 1e6, 20, 5, 0.3, 2, log = TRUE),
               log(expected_new_frequencies(l, 1e6, 20, 5, 0.3, 2)), tolerance = 1e-12)
})
