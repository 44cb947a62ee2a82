# The closed forms against the recursion E[K_{i+1}] = E[K_i] + (theta +
# alpha E[K_i]) / (theta + i), run past the point where the sums switch to
# their asymptotic series.
expected_by_recursion <- function(n, alpha, theta) {
  e <- numeric(n)
  e[1] <- 1
  for (i in seq_len(n - 1)) e[i + 1] <- e[i] + (theta + alpha * e[i]) / (theta + i)
  e
}

test_that("expected_tables follows the recursion over the whole parameter range", {
  cases <- data.frame(
    alpha = c(0, 0, 0, 0.5, 0.5, 0.5, 0.9, 0.3, 1e-9, 0.999, 0.5),
    theta = c(1, 0, 1e8, 0, -0.5, -0.2, 1, 1e4, 5, 2, 1e8)
  )
  at <- c(1, 2, 3, 10, 64, 65, 66, 9999, 10000, 10001, 10002, 12345, 30000)
  for (r in seq_len(nrow(cases))) {
    alpha <- cases$alpha[r]
    theta <- cases$theta[r]
    by_recursion <- expected_by_recursion(30000, alpha, theta)[at]
    expect_equal(expected_tables(at, alpha, theta), by_recursion, tolerance = 1e-12,
                 info = sprintf("alpha = %g, theta = %g", alpha, theta))
  }
})

test_that("its edges and its far end are exact", {
  expect_identical(expected_tables(c(0, 1, 2, 1e12), 0.3, -0.3), c(0, 1, 1, 1))
  expect_identical(expected_tables(c(0, 5, 1e12), 0, 0), c(0, 1, 1))
  expect_identical(expected_tables(c(0, 3, 1e12), 0.5, Inf), c(0, 3, 1e12))
  expect_identical(expected_tables(numeric(0)), numeric(0))
  # theta log n + gamma, and gamma(theta + 1) n^alpha / (alpha gamma(theta + alpha))
  # - theta / alpha, to O(n^(alpha - 1))
  expect_equal(expected_tables(1e12, 0, 1), log(1e12) - digamma(1), tolerance = 1e-13)
  expect_equal(expected_tables(1e12, 0.5, 0), 1e6 / gamma(1.5), tolerance = 1e-12)
  expect_equal(expected_tables(2^40, 0.75, 0), 2^30 / gamma(1.75), tolerance = 1e-12)
  expect_equal(expected_tables(1e12, 0.5, 1), 1e6 * gamma(2) / (0.5 * gamma(1.5)) - 2,
               tolerance = 1e-12)
  expect_equal(expected_tables(2^40, 0.25, 3), 2^10 * gamma(4) / (0.25 * gamma(3.25)) - 12,
               tolerance = 1e-12)  # a discount too small to matter, down to the least double, whatever theta
  for (alpha in c(1e-300, 5e-324)) {
    for (theta in c(1, 1e10)) {
      expect_equal(expected_tables(100, alpha, theta), expected_tables(100, 0, theta),
                   tolerance = 1e-14, info = sprintf("alpha = %g, theta = %g", alpha, theta))
    }
  }
})

test_that("n, alpha and theta recycle against each other and n keeps its names", {
  n <- c(small = 10, large = 1e6)
  alpha <- c(0, 0.5, 0.9)
  theta <- c(1, 2)
  size <- 6
  by_element <- vapply(seq_len(size), function(j) {
    expected_tables(rep_len(n, size)[j], rep_len(alpha, size)[j], rep_len(theta, size)[j])
  }, numeric(1))
  expect_identical(unname(expected_tables(rep_len(n, size), alpha, theta)), by_element)
  expect_identical(expected_tables(n, 0.5, c(1, 2)),
                   c(small = expected_tables(10, 0.5, 1), large = expected_tables(1e6, 0.5, 2)))
  expect_identical(expected_tables(10, numeric(0), 1), numeric(0))
  expect_identical(expected_tables(c(a = 5), 0.3, -0.3), c(a = 1))
})

test_that("arguments of the wrong type are refused, values out of range answered NaN", {
  expect_all_refused(list(
    list(quote(expected_tables("10")), "`n` must be numeric"),
    list(quote(expected_tables(10, alpha = "0")), "`alpha` must be numeric"),
    list(quote(expected_tables(10, theta = list(1))), "`theta` must be numeric")
  ))
  # as dbinom(1, 5, c(0.5, 1.2)) answers 0.156 and NaN with one warning
  expect_answered(quote(expected_tables(10, c(0.5, 1))), nan = 2)
  expect_answered(quote(expected_tables(10, c(0.5, 0), c(1, -0.1))), nan = 2)
  expect_answered(quote(expected_tables(c(-1, 2.5, Inf, 10))), nan = 1:3)
  expect_answered(quote(expected_tables(10, alpha = c(1, 0.2, 0), theta = c(1, -0.5, 1))), nan = 1:2)
  expect_answered(quote(expected_tables(c(1, NA))), na = 2)
  expect_answered(quote(expected_tables(10, theta = NaN)), na = 1)
  expect_answered(quote(expected_tables(10, alpha = c(0, NA))), na = 2)
  expect_warning(mixed <- expected_tables(c(5, 10), c(0.5, 1)), "NaNs produced")
  expect_identical(mixed, c(expected_tables(5, 0.5), NaN))
})

test_that("a huge theta keeps the mean below n and its digits", {
  for (n in c(10002, 1e5)) {
    for (alpha in c(0, 0.5)) {
      for (theta in c(1e8, 2^60, 1e300)) {
        info <- sprintf("n = %g, alpha = %g, theta = %g", n, alpha, theta)
        mean <- expected_tables(n, alpha, theta)
        expect_lte(mean, n)
        expect_equal(mean, n - deficit_by_recursion(n, alpha, theta), tolerance = 1e-13, info = info)
      }
    }
  }
  expect_identical(expected_tables(c(1, 5, 1e5), 0.5, Inf), c(1, 5, 1e5))
})

test_that("a grid of parameters is one vectorised computation with the same values", {
  theta <- c(0, 0.5, 3, 1e4)
  grid <- expected_tables(1e6, rep(c(0, 0.5), each = 4), theta)
  expect_identical(grid, c(vapply(theta, expected_tables, 1, n = 1e6, alpha = 0),
                           vapply(theta, expected_tables, 1, n = 1e6, alpha = 0.5)))
  expect_identical(dim(expected_tables(matrix(1:4, 2))), c(2L, 2L))
  expect_identical(names(expected_tables(5, c(a = 0, b = 0.5))), c("a", "b"))
})
