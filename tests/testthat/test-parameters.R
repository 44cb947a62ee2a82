test_that("the parameters meet a mean and a standard deviation", {
  expect_equal(parameters_for_tables(500, mean = 20, sd = 10),
               c(alpha = 0.347357, theta = 0.611594), tolerance = 2e-6)
  cases <- data.frame(n = c(500, 50, 1e6, 1e12, 1e12),
                      mean = c(20, 40, 300, 1e5, 30),
                      sd = c(4.5, 3, 200, 3e4, 6))
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      info <- sprintf("n = %g, mean = %g, sd = %g", n, mean, sd)
      fit <- parameters_for_tables(n, mean = mean, sd = sd)
      expect_equal(expected_tables(n, fit[["alpha"]], fit[["theta"]]), mean, tolerance = 1e-10,
                   info = info)
      expect_equal(sqrt(var_tables(n, fit[["alpha"]], fit[["theta"]])), sd, tolerance = 1e-10,
                   info = info)
    })
  }
  # the least spread is that without a discount
  least <- sqrt(var_tables(500, 0, theta_for_tables(500, 20)))
  expect_equal(parameters_for_tables(500, mean = 20, sd = least)[["alpha"]], 0)
  # a spread that only a discount near 1 gives, and the reach that ends there
  wide <- parameters_for_tables(500, mean = 20, sd = 82)
  expect_gt(wide[["alpha"]], 0.9)
  expect_equal(sqrt(var_tables(500, wide[["alpha"]], wide[["theta"]])), 82, tolerance = 1e-10)
  expect_refused(quote(parameters_for_tables(500, mean = 20, sd = 3)), "between 3.93")
  expect_refused(quote(parameters_for_tables(500, mean = 20, sd = 300)), "and 95.49")
})

test_that("the parameters meet two points of the distribution function", {
  for (targets in list(list(n = 150, q = c(8, 20), p = c(0.1, 0.9)),
                       list(n = 60, q = c(5, 6), p = c(0.4, 0.5)))) {
    fit <- with(targets, parameters_for_tables(n, q = q, p = p))
    expect_equal(ptables(targets$q, targets$n, fit[["alpha"]], fit[["theta"]]), targets$p,
                 tolerance = 1e-9)
  }
  expect_refused(quote(parameters_for_tables(60, q = c(5, 6), p = c(0.4, 0.99))), "out of reach")
  # where the law is out of reach the refusal is this function's own, and says so by its class
  expect_refused(quote(parameters_for_tables(1e7, q = c(300, 600), p = c(0.1, 0.9))),
                 "quantile targets need the law of K_n: the exact law is out of reach",
                 "dovix_beyond_reach")
})

test_that("targets that do not make a pair are refused", {
  either <- "give either `mean` and `sd`, or two quantiles `q` and their probabilities `p`"
  between <- "`mean` must lie strictly between 1 and `n`"
  increasing <- "`q` must be two increasing counts from 1 to `n` - 1, with increasing `p`"
  probabilities <- "`p` must be two probabilities strictly between 0 and 1"
  expect_all_refused(list(
    list(quote(parameters_for_tables(500)), either),
    list(quote(parameters_for_tables(500, mean = 20)), "give both `mean` and `sd`"),
    list(quote(parameters_for_tables(500, mean = 20, sd = 5, q = c(1, 2), p = c(0.1, 0.2))), either),
    list(quote(parameters_for_tables(500, mean = 1, sd = 5)), between),
    list(quote(parameters_for_tables(500, mean = 500, sd = 5)), between),
    list(quote(parameters_for_tables(500, mean = NA, sd = 5)), "`mean` must be a single non-missing number"),
    list(quote(parameters_for_tables(500, mean = c(2, 3), sd = 5)), "`mean` must be a single non-missing number"),
    list(quote(parameters_for_tables(-5, mean = 2, sd = 5)), "`n` must be a single whole number from 0 to 2^53 - 1"),
    list(quote(parameters_for_tables(500, q = c(30, 10), p = c(0.1, 0.9))), increasing),
    list(quote(parameters_for_tables(500, q = c(10, 30), p = c(0.9, 0.1))), increasing),
    list(quote(parameters_for_tables(500, q = c(10, 30), p = c(0, 0.9))), probabilities),
    list(quote(parameters_for_tables(500, q = c(10, 500), p = c(0.1, 0.9))), increasing),
    list(quote(parameters_for_tables(500, q = 10, p = 0.1)), probabilities)
  ))
})
