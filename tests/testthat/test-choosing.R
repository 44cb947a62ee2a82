test_that("seat_probabilities are the ratios of the partition law", {
  x <- c("b", "a", "b", "c", "b", "a")
  for (params in list(c(0, 1), c(0.5, 1), c(0.3, -0.2), c(0.9, 20), c(1 - 1e-12, 2))) {
    alpha <- params[1]
    theta <- params[2]
    p <- seat_probabilities(x, alpha, theta)
    after <- vapply(c("b", "a", "c", "d"), function(next_label) {
      dgcrp(c(x, next_label), alpha, theta) / dgcrp(x, alpha, theta)
    }, numeric(1))
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    expect_named(p, c("b", "a", "c", "new"))
    expect_equal(unname(p), unname(after), tolerance = 1e-12, info = info)
    expect_equal(sum(p), 1, tolerance = 1e-15, info = info)
  }
  expect_identical(seat_probabilities(integer(0), 0.5, 2), c(new = 1))
  expect_identical(seat_probabilities(c(1, 2, 1), 0.5, Inf), c(`1` = 0, `2` = 0, new = 1))
  expect_identical(seat_probabilities(c(1, 1), 0, 0), c(`1` = 1, new = 0))
  expect_identical(seat_probabilities(c(1, 1), 0.3, -0.3), c(`1` = 1, new = 0))
  # a table labelled "new" keeps its name; the new table's entry stays last
  expect_identical(seat_probabilities(c("new", "new", "a")), c(new = 0.5, a = 0.25, new.1 = 0.25))
  # one row per parameter pair, recycled
  both <- seat_probabilities(c(1, 1, 2), c(0, 0.5), c(1, 2, 3))
  expect_identical(dim(both), c(3L, 3L))
  expect_identical(colnames(both), c("1", "2", "new"))
  expect_identical(both[3, ], seat_probabilities(c(1, 1, 2), 0, 3))
  # 1 - alpha tiny: the one table keeps its share's digits
  expect_identical(seat_probabilities(1, 1 - 2^-40, 1)[[1]], 2^-40 / 2)
})

test_that("theta_for_tables inverts expected_tables", {
  cases <- data.frame(
    n = c(500, 500, 500, 500, 1e6, 1e9, 2, 500, 500, 1e4),
    k = c(10, 1.001, 499.9, 2, 50, 1e5, 1.5, 10, 100, 9999),
    alpha = c(0, 0, 0, 0.5, 0.5, 0.25, 0, 0.9, 0.99, 0.5)
  )
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      theta <- theta_for_tables(n, k, alpha)
      expect_gt(theta, -alpha)
      expect_equal(expected_tables(n, alpha, theta), k, tolerance = 1e-8,
                   info = sprintf("n = %g, k = %g, alpha = %g", n, k, alpha))
    })
  }
  expect_equal(theta_for_tables(2, 1.5), 1, tolerance = 1e-10)  # 1 + theta / (1 + theta)
  expect_identical(theta_for_tables(c(100, 200), 10), c(theta_for_tables(100, 10),
                                                        theta_for_tables(200, 10)))
  expect_identical(theta_for_tables(100, numeric(0)), numeric(0))
  expect_identical(theta_for_tables(500, 10, c(0, 0.5)),
                   c(theta_for_tables(500, 10, 0), theta_for_tables(500, 10, 0.5)))
  expect_named(theta_for_tables(c(a = 500, b = 1000), 10), c("a", "b"))
  expect_identical(dim(theta_for_tables(matrix(c(50, 60, 70, 80), 2), 10)), c(2L, 2L))
})

test_that("theta_for_tables finds the huge theta of a count within a hair of n", {
  for (alpha in c(0, 0.5)) {
    for (gap in c(1e-7, 1e-3, 0.5)) {
      k <- 1e5 - gap
      theta <- theta_for_tables(1e5, k, alpha)
      expect_equal(deficit_by_recursion(1e5, alpha, theta), 1e5 - k, tolerance = 1e-8,
                   info = sprintf("alpha = %g, gap = %g", alpha, gap))
    }
  }
  # at n = 1e9 the first term of the deficit, (1 - alpha) n^2 / (2 theta), is
  # exact to about n / theta
  m <- 1e9 - 1
  expect_equal(theta_for_tables(1e9, 1e9 - 0.5), m * (m + 1) / 2 / 0.5, tolerance = 1e-8)
  expect_equal(theta_for_tables(1e9, 1e9 - 0.5, 0.25), 0.75 * m * (m + 1) / 2 / 0.5, tolerance = 1e-8)
})

test_that("choosing functions refuse bad arguments", {
  between <- "`k` must lie strictly between 1 and `n`"
  refused <- list(
    list(quote(theta_for_tables(100, 1)), between),
    list(quote(theta_for_tables(100, 100)), between),
    list(quote(theta_for_tables(100, 0.5)), between),
    list(quote(theta_for_tables(c(10, 100), 50)), between),
    list(quote(theta_for_tables(100, NA)), "`k` must be a numeric vector without NA"),
    list(quote(theta_for_tables(-5, 2)), "`n` must be a vector of finite whole numbers >= 0"),
    list(quote(theta_for_tables(100, 10, alpha = 1)), "alpha must be in [0,1)"),
    list(quote(theta_for_tables(100, 10, alpha = NaN)), "`alpha` must be a numeric vector without NA"),
    list(quote(seat_probabilities(c(1, NA))), "`x` must not contain NA labels"),
    list(quote(seat_probabilities(list(1, 2))), "`x` must be a vector or factor of table labels"),
    list(quote(seat_probabilities(1, alpha = -0.3)), "theta / |alpha| must be a whole number m >= 1"),
    list(quote(seat_probabilities(1, alpha = 0.5, theta = -1)), "theta must be >= -alpha"),
    list(quote(seat_probabilities(1, theta = NA)), "`theta` must be a numeric vector without NA")
  )
  expect_all_refused(refused)
})
