# The same log-likelihood, maximised by a general-purpose optimiser over
# logit(alpha) and log(theta + alpha).
likelihood_by_optim <- function(x) {
  negative <- function(p) -dgcrp(x, plogis(p[1]), exp(p[2]) - plogis(p[1]), log = TRUE)
  best <- optim(c(0, 1), negative, method = "L-BFGS-B", lower = c(-15, -15), upper = c(15, 15),
                control = list(factr = 1, pgtol = 0, maxit = 1000))
  c(alpha = plogis(best$par[1]), theta = exp(best$par[2]) - plogis(best$par[1]))
}

test_that("the estimate is the optimiser's, with standard errors from the curvature", {
  set.seed(5)
  for (params in list(c(0.3, 5), c(0.6, 1), c(0.1, 50))) {
    x <- rgcrp(3000, params[1], params[2])
    fit <- fit_gcrp(x)
    info <- sprintf("alpha = %g, theta = %g", params[1], params[2])
    expect_equal(coef(fit), likelihood_by_optim(x), tolerance = 1e-6, info = info)
    # both scores vanish at the estimate
    data <- observed_partition(x, NULL, NULL)
    expect_lt(abs(theta_score(data, coef(fit)[[1]], coef(fit)[[2]])), 1e-9 * data$tables / coef(fit)[[2]])
    expect_lt(abs(alpha_score(data, coef(fit)[[1]], coef(fit)[[2]])), 1e-7 * data$tables)
    # the inverse of a numerical Hessian of dgcrp's log-likelihood
    h <- c(1e-4, 1e-4 * coef(fit)[[2]])
    f <- function(a, t) dgcrp(x, a, t, log = TRUE)
    a <- coef(fit)[[1]]
    t <- coef(fit)[[2]]
    hessian <- matrix(c(
      (f(a + h[1], t) - 2 * f(a, t) + f(a - h[1], t)) / h[1]^2,
      (f(a + h[1], t + h[2]) - f(a + h[1], t - h[2]) - f(a - h[1], t + h[2]) +
         f(a - h[1], t - h[2])) / (4 * h[1] * h[2]),
      0, (f(a, t + h[2]) - 2 * f(a, t) + f(a, t - h[2])) / h[2]^2), 2, 2)
    hessian[1, 2] <- hessian[2, 1]
    expect_equal(unname(vcov(fit)), solve(-hessian), tolerance = 1e-4, info = info)
    expect_equal(as.numeric(logLik(fit)), dgcrp(x, a, t, log = TRUE), tolerance = 1e-13)
  }
})

test_that("the three forms of a partition give the same fit", {
  sizes <- rep(as.numeric(names(tomato_est)), tomato_est)
  labels <- rep(sample(seq_along(sizes)), sizes)
  by_frequencies <- fit_gcrp(frequencies = tomato_est)
  expect_identical(coef(fit_gcrp(sizes = rev(sizes))), coef(by_frequencies))
  expect_identical(coef(fit_gcrp(labels)), coef(by_frequencies))
  unnamed <- tabulate(sizes)
  expect_identical(coef(fit_gcrp(frequencies = unnamed)), coef(by_frequencies))
  expect_identical(coef(fit_gcrp(sizes = sizes, alpha = 0.5)),
                   coef(fit_gcrp(frequencies = tomato_est, alpha = 0.5)))
})

test_that("a fixed alpha is one free parameter, and alpha = 0 solves E K = k", {
  fit <- fit_gcrp(frequencies = tomato_est, alpha = 0)
  expect_identical(coef(fit), c(alpha = 0, theta = theta_for_tables(2586, 1825)))
  expect_identical(dim(vcov(fit)), c(1L, 1L))
  expect_identical(attr(logLik(fit), "df"), 1L)
  expect_identical(attr(logLik(fit), "nobs"), 2586)
  expect_identical(rownames(confint(fit)), "theta")
  fixed <- fit_gcrp(frequencies = tomato_est, alpha = 0.999)
  data <- observed_partition(NULL, NULL, tomato_est)
  expect_lt(abs(theta_score(data, 0.999, coef(fixed)[["theta"]])), 1e-10)
  both <- fit_gcrp(frequencies = tomato_est)
  expect_equal(AIC(both), -2 * as.numeric(logLik(both)) + 4)
  expect_equal(BIC(both), -2 * as.numeric(logLik(both)) + 2 * log(2586))
})

test_that("the test of alpha = 0 and the profile intervals follow the likelihood", {
  fit <- fit_gcrp(frequencies = tomato_est)
  fit0 <- fit_gcrp(frequencies = tomato_est, alpha = 0)
  test <- summary(fit)$alpha_test
  statistic <- 2 * (as.numeric(logLik(fit)) - as.numeric(logLik(fit0)))
  expect_equal(test[["statistic"]], statistic, tolerance = 1e-9)
  expect_equal(test[["p.value"]], pchisq(statistic, 1, lower.tail = FALSE) / 2)
  # at each end of an interval the profile log-likelihood, maximised here by
  # optimize() over the other parameter, is qchisq(0.95, 1) / 2 below the top
  sizes <- rep(as.numeric(names(tomato_est)), tomato_est)
  labels <- rep(seq_along(sizes), sizes)
  top <- as.numeric(logLik(fit))
  intervals <- confint(fit)
  for (a in intervals["alpha", ]) {
    best <- optimize(function(s) dgcrp(labels, a, exp(s) - a, log = TRUE), c(0, 12),
                     maximum = TRUE, tol = 1e-10)$objective
    expect_equal(top - best, qchisq(0.95, 1) / 2, tolerance = 1e-6)
  }
  for (t in intervals["theta", ]) {
    best <- optimize(function(a) dgcrp(labels, a, t, log = TRUE), c(0, 0.99),
                     maximum = TRUE, tol = 1e-10)$objective
    expect_equal(top - best, qchisq(0.95, 1) / 2, tolerance = 1e-6)
  }
  expect_true(all(intervals[, 1] < coef(fit) & coef(fit) < intervals[, 2]))
})

test_that("an estimate on the boundary alpha = 0 is reported as such", {
  # no table of one: nothing calls for a discount
  fit <- fit_gcrp(sizes = c(6, 5, 5, 4, 3, 3, 2, 2))
  expect_identical(coef(fit)[["alpha"]], 0)
  expect_true(fit$boundary)
  expect_output(print(fit), "boundary")
  expect_identical(summary(fit)$alpha_test[["p.value"]], 1)
  expect_identical(confint(fit, "alpha")[1, 1], 0)
})

test_that("predict plugs the estimate into the law of the new tables", {
  fit <- fit_gcrp(frequencies = tomato_est)
  a <- coef(fit)[["alpha"]]
  t <- coef(fit)[["theta"]]
  out <- predict(fit, c(0, 10, 2586), level = 0.9)
  expect_named(out, c("m", "expected", "lower", "upper", "discovery"))
  expect_identical(out$expected, expected_new_tables(c(0, 10, 2586), 2586, 1825, a, t))
  expect_identical(out$lower, qnew_tables(0.05, c(0, 10, 2586), 2586, 1825, a, t))
  expect_identical(out$upper, qnew_tables(0.95, c(0, 10, 2586), 2586, 1825, a, t))
  expect_identical(out$discovery, discovery_probability(c(0, 10, 2586), 2586, 1825, a, t))
})

test_that("where no maximum exists the fit says why", {
  refused <- list(
    list(quote(fit_gcrp(rep(1, 10))), "one table"),
    list(quote(fit_gcrp(1:10)), "every customer alone"),
    list(quote(fit_gcrp(sizes = 1:1 * 0 + 1, alpha = 0.5)), "fewer than two customers"),
    list(quote(fit_gcrp(integer(0))), "fewer than two customers"),
    list(quote(fit_gcrp(1:3, sizes = 3)), "exactly one form"),
    list(quote(fit_gcrp()), "exactly one form"),
    list(quote(fit_gcrp(sizes = c(2, 0))), "`sizes` must be positive whole numbers"),
    list(quote(fit_gcrp(frequencies = c(`a` = 2))), "names of `frequencies`"),
    list(quote(fit_gcrp(frequencies = c(2, -1))), "`frequencies` must be whole numbers"),
    list(quote(fit_gcrp(c(1, 1, 2), alpha = 1)), "alpha must be in [0,1)")
  )
  for (case in refused) {
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, info = deparse(case[[1]]))
  }
})
