# x: 4 customers at 2 tables; every continuation by up to 4 more customers
continuation_cases <- data.frame(alpha = c(0, 0.5, 0.3, 0.9), theta = c(1, 2, -0.3 + 1e-9, 0.5))
x <- c(1L, 1L, 2L, 1L)

test_that("dnew_tables sums dgcrp over every continuation, and its mean is expected_new_tables", {
  for (r in seq_len(nrow(continuation_cases))) {
    alpha <- continuation_cases$alpha[r]
    theta <- continuation_cases$theta[r]
    for (m in 1:4) {
      info <- sprintf("alpha = %g, theta = %g, m = %d", alpha, theta, m)
      exact <- all_continuations(x, m, alpha, theta)
      law <- vapply(0:m, function(j) sum(exact$p[exact$new == j]), numeric(1))
      expect_relative(dnew_tables(0:m, m, 4, 2, alpha, theta), law, 1e-12, info)
      expect_equal(expected_new_tables(m, 4, 2, alpha, theta), sum(0:m * law),
                   tolerance = 1e-13, info = info)
      expect_relative(pnew_tables(0:m, m, 4, 2, alpha, theta, lower.tail = FALSE),
                      c(rev(cumsum(rev(law)))[-1], 0), 1e-12, info)
    }
  }
  # the law of the table count is the law of the new tables after the first
  expect_identical(dnew_tables(0:9, 9, 1, 1, 0.4, 3), dtables(1:10, 10, 0.4, 3))
  expect_identical(dnew_tables(1:3, 3, 0, 0, 0.4, 3), dtables(1:3, 3, 0.4, 3))
})

test_that("discovery_probability is the one-step chain after the law of the new tables", {
  for (r in seq_len(nrow(continuation_cases))) {
    alpha <- continuation_cases$alpha[r]
    theta <- continuation_cases$theta[r]
    for (m in c(0, 3, 40)) {
      j <- 0:m
      one_step <- sum(dnew_tables(j, m, 4, 2, alpha, theta) *
                        (theta + (2 + j) * alpha) / (theta + 4 + m))
      expect_equal(discovery_probability(m, 4, 2, alpha, theta), one_step, tolerance = 1e-12,
                   info = sprintf("alpha = %g, theta = %g, m = %d", alpha, theta, m))
    }
    expect_equal(discovery_probability(0, 4, 2, alpha, theta),
                 seat_probabilities(x, alpha, theta)[["new"]], tolerance = 1e-15)
  }
  expect_identical(discovery_probability(c(0, 5), 0, 0, 0.5, 1)[1], 1)
  # nobody seated: the first customer opens a table, whatever theta is
  expect_identical(discovery_probability(0, 0, 0, 0, c(0.1, 0, 3)), c(1, 1, 1))
  expect_identical(names(discovery_probability(c(a = 0, b = 3), 10, 4)), c("a", "b"))
  expect_identical(dim(discovery_probability(matrix(0:3, 2), 10, 4, 0.5)), c(2L, 2L))
  expect_identical(discovery_probability(3, 4, 2, 0.5, Inf), 1)
})

test_that("expected_new_tables is exact at the edges and far out", {
  # the mean is affine in the tables already open, so m1 + m2 customers
  # bring what m1 bring plus what m2 bring after them; this holds at 1e12
  for (alpha in c(0, 0.5)) {
    n <- 1e12
    m1 <- 3e11
    m2 <- 7e11
    first <- mean_openings(m1, n, 1e5, alpha, 2)
    expect_equal(mean_openings(m1 + m2, n, 1e5, alpha, 2),
                 first + mean_openings(m2, n + m1, 1e5 + first, alpha, 2), tolerance = 1e-13)
  }
  # against the recursion of the mean from n = 5e4, past the asymptotic switch
  e <- 30
  for (i in 5e4 + 0:29999) e <- e + (2 + 0.3 * e) / (2 + i)
  expect_equal(expected_new_tables(3e4, 5e4, 30, 0.3, 2), e - 30, tolerance = 1e-12)
  expect_identical(expected_new_tables(c(0, 7), 10, 1, 0.3, -0.3), c(0, 0))
  expect_identical(expected_new_tables(7, 10, 3, 0.3, Inf), 7)
  expect_identical(rnew_tables(2, 7, 10, 3, 0.3, Inf), c(7L, 7L))
  expect_identical(rnew_tables(2, 7, 10, 1, 0.3, -0.3), c(0L, 0L))
  expect_identical(expected_new_tables(5, 0, 0, 0.5, 1), expected_tables(5, 0.5, 1))
  expect_identical(dim(expected_new_tables(matrix(1:4, 2), 10, 3)), c(2L, 2L))
})

test_that("rnew_tables follows the law", {
  set.seed(20261217)
  for (params in list(c(0, 1), c(0.5, 2), c(0.9, -0.5))) {
    m <- 30
    p <- dnew_tables(0:m, m, 12, 4, params[1], params[2])
    draws <- rnew_tables(20000, m, 12, 4, params[1], params[2])
    expect_type(draws, "integer")
    observed <- tabulate(draws + 1, nbins = m + 1)
    expect_gt(chi_square_p(observed, p), 1e-3, label = paste(params, collapse = ", "))
  }
})

test_that("the new-table functions answer impossible restaurants NaN", {
  expect_answered(quote(dnew_tables(1, 5, c(3, 3), c(4, 2))), nan = 1)
  expect_answered(quote(pnew_tables(1, 5, 3, c(0, 1))), nan = 1)
  expect_answered(quote(qnew_tables(0.5, 5, c(0, 0), c(1, 0))), nan = 1)
  expect_answered(quote(expected_new_tables(5, c(3, 2), 3)), nan = 2)
  expect_answered(quote(discovery_probability(5, 3, c(2.5, 2))), nan = 1)
  expect_answered(quote(dnew_tables(1, c(-1, 1), 3, 2)), nan = 1)
  expect_answered(quote(expected_new_tables(5, 3, 2, alpha = c(1, 0.5))), nan = 1)
  # draws as rbinom() draws them: the parameters recycled over the draws,
  # NA where out of range
  expect_answered(quote(rnew_tables(2, 5, 3, 4)), nan = 1:2, warning = "NAs produced")
  set.seed(3)
  mixed <- expect_answered(quote(rnew_tables(4, 5, c(3, 1), 2)), nan = c(2, 4), warning = "NAs produced")
  expect_type(mixed, "integer")
  expect_refused(quote(dnew_tables("1", 5, 3, 2)), "`j` must be numeric")
})
