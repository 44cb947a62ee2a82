test_that("var_tables follows the recursion over the whole parameter range", {
  cases <- data.frame(
    alpha = c(0, 0, 1e-300, 1e-6, 0.3, 0.3, 0.4999, 0.5, 0.9, 0.999, 1 - 1e-9, 0.5, 0.2),
    theta = c(1, 1e8, 1, 10, 0, -0.3, 2, 1e4, 1, 0.5, 3, 2e7, 1e9)
  )
  # around the switches of the sums to their series, and of the expansion in 1 / theta
  at <- c(1, 2, 3, 10, 64, 65, 66, 1000, 9999, 10001, 20000, 20001, 30000)
  for (r in seq_len(nrow(cases))) {
    alpha <- cases$alpha[r]
    theta <- cases$theta[r]
    by_recursion <- variance_by_recursion(29999, 1, 1, alpha, theta)[at]
    expect_equal(var_tables(at, alpha, theta), by_recursion, tolerance = 1e-10,
                 info = sprintf("alpha = %g, theta = %g", alpha, theta))
  }
  # the example of a cancelling closed form: 14.838399, not 4.45
  expect_equal(var_tables(100, 1e-6, 10), variance_by_recursion(99, 1, 1, 1e-6, 10)[100],
               tolerance = 1e-12)
})

test_that("var_new_tables follows the recursion from the seated customers", {
  cases <- data.frame(
    n = c(1, 10, 50, 400, 1000, 3, 10, 2e4),
    k = c(1, 10, 7, 20, 999, 1, 1, 300),
    alpha = c(0, 0.5, 0.3, 0.9, 0.6, 0, 0.99, 0.4),
    # the last: theta far above the new customers but not above the seated
    theta = c(2, 1, 5, -0.9, 1e7, 1e9, 0.1, 1e5)
  )
  m <- c(1, 2, 100, 5000)
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      by_recursion <- variance_by_recursion(max(m), n, k, alpha, theta)[m + 1]
      expect_equal(var_new_tables(m, n, k, alpha, theta), by_recursion, tolerance = 1e-10,
                   info = sprintf("n = %g, k = %g, alpha = %g, theta = %g", n, k, alpha, theta))
    })
  }
  # with nobody seated, the new tables are all the tables
  expect_identical(var_new_tables(c(0, 1, 2, 500), 0, 0, 0.4, 2), var_tables(c(0, 1, 2, 500), 0.4, 2))
})

test_that("the variance keeps its digits at sizes no recursion reaches", {
  # the closed form in Gamma ratios, evaluated with 80 or more digits
  cases <- read.csv(test_path("fixtures", "var-tables.csv"))
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      value <- var_tables(n, alpha, theta)
      info <- sprintf("n = %g, alpha = %g, theta = %g", n, alpha, theta)
      if (variance == 0) expect_identical(value, 0, info = info)
      else expect_lt(abs(value / variance - 1), 1e-10, label = info)
    })
  }
})

test_that("the count is certain where nobody can choose", {
  expect_identical(var_tables(c(0, 1, 2, 1e12), 0.3, -0.3), c(0, 0, 0, 0))
  expect_identical(var_tables(c(0, 1, 5, 1e12), 0, 0), c(0, 0, 0, 0))
  expect_identical(var_tables(c(0, 1, 5, 1e12), 0.5, Inf), c(0, 0, 0, 0))
  expect_identical(var_tables(c(0, 1), 0.5, 3), c(0, 0))
  expect_identical(var_new_tables(0, 10, 4, 0.5, 1), 0)
  expect_identical(var_new_tables(10, 10, 1, 0.5, -0.5), 0)
  # but not when a seated table can still be joined by weight: alpha > 0 and theta = -alpha opens
  # nothing only from one table
  expect_gt(var_new_tables(10, 10, 2, 0.5, -0.5), 0)
})

test_that("the variances recycle, keep names and refuse what the mean refuses", {
  v <- var_tables(c(a = 10, b = 100), c(0, 0.5), 1)
  expect_named(v, c("a", "b"))
  expect_identical(var_tables(matrix(1:4, 2), 0.5, 1), matrix(var_tables(1:4, 0.5, 1), 2))
  expect_identical(var_tables(numeric(0)), numeric(0))
  expect_all_refused(list(
    list(quote(var_tables("a")), "`n` must be numeric"),
    list(quote(var_new_tables(5, 10, "3")), "`k` must be numeric")
  ))
  expect_answered(quote(var_tables(c(10, NA))), na = 2)
  expect_answered(quote(var_tables(10, c(NaN, 0), 1)), na = 1)
  expect_answered(quote(var_tables(c(-1, 2.5, 3))), nan = 1:2)
  expect_answered(quote(var_tables(10, c(1, 0.5), c(1, -0.6))), nan = 1:2)
  expect_answered(quote(var_new_tables(c(5, -1, 5, 5), 10, c(11, 3, 0, 3))), nan = 1:3)
})

test_that("the variance holds at counts near the largest double and at theta far above them", {
  # without a discount Var K_n = sum_{j=2}^n (1 / j - 1 / j^2) = H_n - zeta_n(2), at theta = 1
  n <- 1e300
  expect_lt(abs(var_tables(n) / (log(n) + 0.57721566490153286 - pi^2 / 6) - 1), 1e-13)
  # 10 seated at 3 tables, 1e300 more: the same sums from j = 11
  seated <- sum(1 / (1:10)) - sum(1 / (1:10)^2)
  expect_lt(abs(var_new_tables(n, 10, 3) /
                  (log(n) + 0.57721566490153286 - pi^2 / 6 - seated) - 1), 1e-13)
  # theta above every customer: n (n - 1) / (2 theta) to first order in n / theta
  expect_lt(abs(var_tables(1e12, 0, 1e300) / ((1e24 - 1e12) / 2e300) - 1), 1e-12)
})
