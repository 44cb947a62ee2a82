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
    data <- read_partition(x, NULL, NULL)
    expect_lt(abs(theta_score(data, coef(fit)[[1]], coef(fit)[[2]])), 1e-9 * data$tables / coef(fit)[[2]])
    expect_lt(abs(alpha_score(data, coef(fit)[[1]], coef(fit)[[2]])), 1e-7 * data$tables)
    # the inverse of a numerical Hessian of dgcrp's log-likelihood; with a
    # log-likelihood near -1e4, a smaller step leaves rounding noise of 1e-4
    h <- c(1e-3, 1e-3 * coef(fit)[[2]])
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
  # the labels by the name the tests of neutrality give them, in every reader
  expect_identical(coef(fit_gcrp(labels = labels)), coef(by_frequencies))
  expect_identical(tables_curve(labels = labels, size = 1:3), tables_curve(labels, 1:3))
  set.seed(2)
  by_name <- rposterior(2, labels = c(1, 1, 2))
  set.seed(2)
  expect_identical(by_name, rposterior(2, c(1, 1, 2)))
  expect_all_refused(list(
    list(quote(fit_gcrp(labels, labels = labels)), "give the labels once: as `x` or as `labels`"),
    list(quote(tables_curve(fit_gcrp(labels), 5, labels = labels)), "a fit carries its partition")
  ))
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
  data <- read_partition(NULL, NULL, tomato_est)
  expect_lt(abs(theta_score(data, 0.999, coef(fixed)[["theta"]])), 1e-10)
  both <- fit_gcrp(frequencies = tomato_est)
  expect_equal(AIC(both), -2 * as.numeric(logLik(both)) + 4)
  expect_equal(BIC(both), -2 * as.numeric(logLik(both)) + 2 * log(2586))
})

# At each end of an interval the profile log-likelihood, maximised here by
# optimize() over the other parameter, lies qchisq(level, 1) / 2 below the top.
expect_profile_ends <- function(fit, labels, level = 0.95) {
  intervals <- confint(fit, level = level)
  top <- as.numeric(logLik(fit))
  drop <- qchisq(level, 1) / 2
  for (a in intervals["alpha", ]) {
    if (a == 0) next
    best <- optimize(function(s) dgcrp(labels, a, exp(s) - a, log = TRUE), c(-20, 12),
                     maximum = TRUE, tol = 1e-10)$objective
    expect_equal(top - best, drop, tolerance = 1e-6, info = sprintf("alpha = %g", a))
  }
  for (t in intervals["theta", ]) {
    best <- optimize(function(a) dgcrp(labels, a, t, log = TRUE), c(max(0, -t), 1 - 1e-9),
                     maximum = TRUE, tol = 1e-12)$objective
    expect_equal(top - best, drop, tolerance = 1e-6, info = sprintf("theta = %g", t))
  }
  expect_true(all(intervals[, 1] < coef(fit) & coef(fit) < intervals[, 2]))
  intervals
}

test_that("the test of alpha = 0 and the profile intervals follow the likelihood", {
  fit <- fit_gcrp(frequencies = tomato_est)
  fit0 <- fit_gcrp(frequencies = tomato_est, alpha = 0)
  test <- summary(fit)$alpha_test
  statistic <- 2 * (as.numeric(logLik(fit)) - as.numeric(logLik(fit0)))
  expect_equal(test[["statistic"]], statistic, tolerance = 1e-9)
  # a p-value near 1e-24: compared on the log scale, where half of it shows
  expect_equal(log(test[["p.value"]]), pchisq(statistic, 1, lower.tail = FALSE, log.p = TRUE) - log(2),
               tolerance = 1e-9)
  sizes <- rep(as.numeric(names(tomato_est)), tomato_est)
  labels <- rep(seq_along(sizes), sizes)
  for (level in c(0.95, 0.8)) expect_profile_ends(fit, labels, level)
  expect_identical(confint(fit, "theta", level = 0.8), confint(fit, level = 0.8)["theta", , drop = FALSE])
  expect_identical(confint(fit, 1), confint(fit)["alpha", , drop = FALSE])
  # columns labelled as stats::confint() labels them, at any level
  expect_identical(colnames(confint(fit)), c("2.5 %", "97.5 %"))
  expect_identical(colnames(confint(fit, "theta", level = 1 - 1e-12)),
                   c("0.00000000005 %", "99.99999999995 %"))
  # the standard errors are those of the whole covariance matrix
  expect_identical(summary(fit)$coefficients[, "Std. Error"], sqrt(diag(vcov(fit))))
})

test_that("with a discount the interval for theta reaches below 0, down to -alpha", {
  # the likelihood peaks at theta < 0, or its profile stays high there
  for (sizes in list(c(1000, 1, 1), c(50, 3, 1, 1), c(9, 7, 1, 1, 1))) {
    fit <- fit_gcrp(sizes = sizes)
    intervals <- expect_profile_ends(fit, rep(seq_along(sizes), sizes))
    expect_lt(intervals["theta", 1], 0)
    expect_gt(intervals["theta", 1], -1)
  }
  expect_lt(coef(fit_gcrp(sizes = c(1000, 1, 1)))[["theta"]], 0)
  # with alpha fixed, theta runs down to -alpha
  fixed <- fit_gcrp(sizes = c(50, 3, 1, 1), alpha = 0.7)
  lower <- confint(fixed)[1, 1]
  expect_gt(lower, -0.7)
  labels <- rep(1:4, c(50, 3, 1, 1))
  expect_equal(as.numeric(logLik(fixed)) - dgcrp(labels, 0.7, lower, log = TRUE),
               qchisq(0.95, 1) / 2, tolerance = 1e-8)
})

test_that("a fit's cost does not grow with the tables' sizes or numbers", {
  # a word read three billion times, and a trillion tables of one or two
  fit <- fit_gcrp(sizes = c(3e9, 1, 1))
  a <- coef(fit)[["alpha"]]
  t <- coef(fit)[["theta"]]
  data <- read_partition(NULL, c(3e9, 1, 1), NULL)
  for (step in c(-1e-4, 1e-4)) {
    expect_lt(log_likelihood(data, a + step, t), as.numeric(logLik(fit)))
    expect_lt(log_likelihood(data, a, t + step), as.numeric(logLik(fit)))
  }
  expect_true(all(is.finite(confint(fit))))
  many <- fit_gcrp(frequencies = c(`1` = 1e12, `2` = 3e11, `7` = 5))
  expect_identical(nobs(many), 1e12 + 6e11 + 35)
  expect_true(all(is.finite(vcov(many))))
  # against every customer's seating probability, each log taken through
  # log1p of the exact complement where the probability is near 1, and added
  # in long double; the sums of the weights and of the totals, each near
  # 2.7e7, would differ by 3e-9 from either
  sizes <- c(2e6, 40, 3, 1, 1)
  alpha <- 0.4
  theta <- 0.7
  seated <- seq_len(sum(sizes) - 1)
  at <- c(rep(0, 4), sequence(sizes - 1))   # customers at the table joined, 0 to open
  weight <- ifelse(at == 0, theta + seated * alpha, at - alpha)
  complement <- ifelse(at == 0, seated * (1 - alpha), (theta + alpha) + (seated - at))
  total <- theta + seated
  expected <- sum(ifelse(weight < total / 2, log(weight / total), log1p(-complement / total)))
  expect_equal(log_likelihood(read_partition(NULL, sizes, NULL), alpha, theta), expected,
               tolerance = 1e-14)
})

test_that("an estimate on the boundary alpha = 0 is reported as such", {
  # no table of one: nothing calls for a discount
  fit <- fit_gcrp(sizes = c(6, 5, 5, 4, 3, 3, 2, 2))
  expect_identical(coef(fit)[["alpha"]], 0)
  expect_true(fit$boundary)
  expect_output(print(fit), "boundary")
  expect_identical(summary(fit)$alpha_test[["p.value"]], 1)
  expect_identical(confint(fit, "alpha")[1, 1], 0)
  # where the information is not positive there, alpha's standard error is
  # NA and theta's that of the fit with alpha fixed at 0
  far <- fit_gcrp(frequencies = c(`1` = 1e12, `2` = 1))
  expect_silent(far_se <- summary(far)$coefficients[, "Std. Error"])
  expect_true(is.na(far_se[["alpha"]]))
  fixed_far <- fit_gcrp(frequencies = c(`1` = 1e12, `2` = 1), alpha = 0)
  expect_equal(far_se[["theta"]], sqrt(vcov(fixed_far)[1, 1]))
  # alpha fixed at 0 is not an estimate on the boundary
  fixed <- fit_gcrp(sizes = c(6, 5, 5, 4, 3, 3, 2, 2), alpha = 0)
  expect_false(fixed$boundary)
  expect_false(any(grepl("boundary", capture.output(print(fixed), summary(fixed)))))
})

test_that("predict plugs the estimate into the law of the new tables", {
  fit <- fit_gcrp(frequencies = tomato_est)
  a <- coef(fit)[["alpha"]]
  t <- coef(fit)[["theta"]]
  out <- predict(fit, c(0, 10, 2586), level = 0.9)
  expect_named(out, c("m", "expected", "lower", "upper", "method", "discovery"))
  expect_identical(out$expected, expected_new_tables(c(0, 10, 2586), 2586, 1825, a, t))
  expect_identical(out$lower, qnew_tables(0.05, c(0, 10, 2586), 2586, 1825, a, t))
  expect_identical(out$upper, qnew_tables(0.95, c(0, 10, 2586), 2586, 1825, a, t))
  expect_identical(out$method, rep("exact", 3))
  expect_identical(out$discovery, discovery_probability(c(0, 10, 2586), 2586, 1825, a, t))
  # no band asked for, none computed
  expect_named(predict(fit, 1e12, level = NULL), c("m", "expected", "discovery"))
  # far out the band comes from the limit law, and still brackets the mean;
  # at 1e6 it is the exact law's (qnew_tables() from its contour window)
  # or one table off
  far <- predict(fit, c(1e6, 1e12))
  expect_identical(far$method, c("limit", "limit"))
  expect_lte(max(abs(c(far$lower[1L], far$upper[1L]) -
                       qnew_tables(c(0.025, 0.975), 1e6, 2586, 1825, a, t))), 1)
  expect_true(all(far$lower < far$expected & far$expected < far$upper))
})

test_that("without a discount the band is the exact law at any m", {
  fit <- fit_gcrp(frequencies = tomato_est, alpha = 0)
  t <- coef(fit)[["theta"]]
  m <- c(0, 50, 1e4, 3e4)
  out <- predict(fit, m, level = 0.8)
  expect_identical(out$lower, qnew_tables(0.1, m, 2586, 1825, 0, t))
  expect_identical(out$upper, qnew_tables(0.9, m, 2586, 1825, 0, t))
  expect_identical(out$method, rep("exact", 4))
  # from a few customers to a trillion tables of one, quantiles across the
  # whole law
  probs <- c(1e-6, 0.01, 0.3, 0.5, 0.9, 0.999999)
  for (case in list(c(3000, 10, 3, 0.5), c(500, 1, 1, 20), c(2e4, 100, 90, 1e4))) {
    chain <- openings_chain(case[1], case[2], case[3], 0, case[4])
    expect_identical(bernoulli_sum_quantiles(chain, probs),
                     qnew_tables(probs, case[1], case[2], case[3], 0, case[4]),
                     label = paste(case, collapse = ", "))
  }
  # every count from just below its own lower tail, where the law is a few
  # counts wide: the tails are exact to about 1e-15
  for (case in list(c(30, 1, 1, 0.5), c(200, 5, 2, 3))) {
    j <- 0:12
    tails <- pnew_tables(j, case[1], case[2], case[3], 0, case[4])
    keep <- tails < 1 - 1e-6
    chain <- openings_chain(case[1], case[2], case[3], 0, case[4])
    expect_identical(bernoulli_sum_quantiles(chain, tails[keep] * (1 - 1e-8)), as.double(j[keep]))
  }
  expect_identical(predict(fit, 1e12)$method, "exact")
  # theta far above the customers: nearly all the new ones open tables, and
  # the few who join are nearly Poisson, with mean sum i / (theta + i)
  far <- fit_gcrp(frequencies = c(`1` = 1e12, `2` = 1))
  theta <- coef(far)[["theta"]]
  band <- predict(far, c(1, 10, 1e12))
  expect_identical(band$lower[1:2], c(1, 10))
  expect_identical(band$upper[1:2], c(1, 10))
  # past 2^53 the counts cannot be bisected to one apart: the nearest double
  huge_far <- predict(far, 1e300, band = "parameters")
  expect_true(huge_far$lower <= huge_far$expected && huge_far$expected <= huge_far$upper)
  joiners <- ((2e12)^2 - (1e12)^2) / (2 * theta)
  expect_identical(1e12 - c(band$upper[3], band$lower[3]), qpois(c(0.025, 0.975), joiners))
  # past the largest double's square the band keeps the limit's spread over
  # its mean; without a discount it stays exact
  huge <- predict(fit_gcrp(frequencies = tomato_est), c(1e200, 1e300))
  expect_equal((huge$upper - huge$lower) / huge$expected,
               rep((huge$upper[1] - huge$lower[1]) / huge$expected[1], 2), tolerance = 1e-6)
  expect_true(all(huge$lower < huge$expected & huge$expected < huge$upper))
  flat <- predict(fit_gcrp(frequencies = tomato_est, alpha = 0), 1e300)
  expect_identical(flat$method, "exact")
  expect_true(flat$lower < flat$expected && flat$expected < flat$upper && flat$upper < 2e6)
  huge <- predict(fit_gcrp(frequencies = c(`1` = 1e12, `2` = 3e11)), 1e12)
  expect_true(huge$lower < huge$expected && huge$expected < huge$upper)
})

test_that("with a discount, the limit law with the exact mean and spread gives the exact band", {
  # against the chain where both run, from a few customers to the tomato
  # data, every quantile within one table
  cases <- data.frame(m = c(1e4, 2e4, 5000, 2e4), n = c(2586, 50, 10, 5), k = c(1825, 20, 3, 1),
                      alpha = c(0.6119, 0.5, 0.8, 0.3), theta = c(741.33, 2, -0.5, 10))
  expect_band_near_exact(cases, "limit")
  # a discount so small that the limit is never reached: the law without one
  exact <- predict(fit_gcrp(frequencies = tomato_est, alpha = 0), c(1e6, 1e12))
  for (alpha in c(1e-8, 1e-15, 1e-30, 1e-300)) {
    band <- predict(fit_gcrp(frequencies = tomato_est, alpha = alpha), c(1e6, 1e12))
    expect_lte(max(abs(c(band$lower - exact$lower, band$upper - exact$upper))), 1,
               label = sprintf("alpha = %g", alpha))
  }
})

test_that("the spread of the new tables follows the one-step recursion", {
  cases <- data.frame(m = c(500, 3000, 2000), n = c(20, 100, 7), k = c(5, 60, 1),
                      alpha = c(0, 0.4, 0.9), theta = c(3, 50, -0.5))
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      v <- variance_by_recursion(m, n, k, alpha, theta)[m + 1]
      expect_equal(openings_variance(m, n, k, alpha, theta), v, tolerance = 1e-10,
                   label = sprintf("alpha = %g", alpha))
    })
  }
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
    list(quote(fit_gcrp(c(1, 1, 2), alpha = 1)), "alpha must be in [0,1)"),
    list(quote(fit_gcrp(matrix(c(1, 1, 2, 1), 2))), "pass one column"),
    list(quote(fit_gcrp(sizes = c(2^53 + 2, 1))), "`sizes` must be positive whole numbers"),
    list(quote(fit_gcrp(sizes = c(2^53, 1))), "fewer than 2^53 customers", "dovix_beyond_reach"),
    list(quote(fit_gcrp(frequencies = c(`2` = 1, `2` = 3))), "must not repeat a size")
  )
  expect_all_refused(refused)
})

test_that("the methods refuse bad arguments in words of their own", {
  fit <- fit_gcrp(frequencies = tomato_est)
  level <- "`level` must be a single number strictly between 0 and 1"
  refused <- list(
    list(quote(confint(fit, level = 1.5)), level),
    list(quote(confint(fit, level = NA)), level),
    list(quote(confint(fit, level = c(0.9, 0.95))), level),
    list(quote(confint(fit, level = "0.95")), level),
    list(quote(confint(fit, "beta")), "`parm` must name free parameters: alpha, theta"),
    list(quote(confint(fit, 3)), "`parm` must name free parameters"),
    list(quote(confint(fit_gcrp(frequencies = tomato_est, alpha = 0.5), "alpha")),
         "`parm` must name free parameters: theta"),
    list(quote(predict(fit, 10, level = 0)), level),
    list(quote(predict(fit, -1)), "`m` must be"),
    list(quote(print(fit, digits = -1)), "`digits` must be a single whole number"),
    list(quote(print(summary(fit), digits = NA)), "`digits` must be a single whole number")
  )
  expect_all_refused(refused)
})

test_that("the band over the estimate's uncertainty holds the plug-in band and says which it is", {
  fit <- fit_gcrp(frequencies = tomato_est)
  m <- c(0, 1000, 1e4, 1e6, 1e12)
  plug <- predict(fit, m)
  # the same at every call, and no random number taken
  set.seed(7)
  state <- .Random.seed
  mixed <- predict(fit, m, band = "parameters")
  expect_identical(.Random.seed, state)
  expect_identical(predict(fit, m, band = "parameters"), mixed)
  expect_identical(mixed$method, rep("mixed", 5))
  expect_true(all(plug$method %in% c("exact", "limit")))
  expect_identical(mixed[c("m", "expected", "discovery")], plug[c("m", "expected", "discovery")])
  expect_true(all(mixed$lower <= plug$lower & plug$upper <= mixed$upper))
  # where the mixture is nearly normal, its width is that of the delta
  # method: the new tables' variance plus the gradient of their mean in
  # (alpha, theta) through vcov()
  a <- coef(fit)[["alpha"]]
  t <- coef(fit)[["theta"]]
  for (steps in c(1000, 1e4)) {
    mean_at <- function(a, t) expected_new_tables(steps, 2586, 1825, a, t)
    gradient <- c((mean_at(a + 1e-6, t) - mean_at(a - 1e-6, t)) / 2e-6,
                  (mean_at(a, t + 1e-3) - mean_at(a, t - 1e-3)) / 2e-3)
    spread <- sqrt(drop(gradient %*% vcov(fit) %*% gradient) + var_new_tables(steps, 2586, 1825, a, t))
    width <- diff(unlist(predict(fit, steps, band = "parameters")[c("lower", "upper")]))
    expect_lt(abs(width / (2 * qnorm(0.975) * spread) - 1), 0.03, label = sprintf("m = %g", steps))
  }
  # wider the further out, where the discount's uncertainty compounds
  expect_true(all(diff((mixed$upper - mixed$lower) / (plug$upper - plug$lower + 1))[-1] > 0))
  # where the estimate is sharp against the new customers' own spread, the
  # two bands agree to a count or two
  sharp <- fit_gcrp(frequencies = c(`1` = 4e5, `2` = 1e5, `3` = 4e4, `5` = 1e4, `20` = 2e3))
  near <- predict(sharp, c(100, 1000))
  far <- predict(sharp, c(100, 1000), band = "parameters")
  expect_lte(max(abs(c(far$lower - near$lower, far$upper - near$upper))), 2)
  # alpha fixed: theta alone varies
  fixed <- predict(fit_gcrp(frequencies = tomato_est, alpha = 0), 1e4, band = "parameters")
  expect_true(fixed$lower < 2824 && fixed$upper > 2998)
  # the curve past n takes the same band
  curve <- tables_curve(fit, c(5000, 1e5), band = "parameters")
  expect_equal(curve$lower, 1825 + predict(fit, c(5000, 1e5) - 2586, band = "parameters")$lower)
  expect_refused(quote(predict(fit, 10, band = "posterior")), "`band` must be one of")
})

test_that("the band over the estimate's uncertainty is the mixture of the exact laws over its lattice", {
  fit <- fit_gcrp(frequencies = tomato_est)
  lattice <- estimate_lattice(fit)
  # the least counts whose lower tails, averaged over the lattice's exact
  # laws, reach 2.5% and 97.5%
  exact_mixture <- function(m) {
    counts <- 0:m
    cdf <- rowMeans(mapply(function(a, t) pnew_tables(counts, m, 2586, 1825, a, t),
                           lattice$alpha, lattice$theta))
    vapply(c(0.025, 0.975), function(p) counts[which(cdf >= p)[1L]], 1)
  }
  for (m in c(1, 100, 1000)) {
    band <- predict(fit, m, band = "parameters")
    expect_identical(c(band$lower, band$upper), exact_mixture(m), info = sprintf("m = %g", m))
  }
})

test_that("the lattice of parameter values spreads as the delta method says", {
  # alpha fixed, theta near -alpha: log(theta + alpha) has sd(theta) / (theta + alpha)
  fixed <- fit_gcrp(sizes = c(200, 100, 40, 10, 5, 2, 1, 1), alpha = 0.3)
  theta <- coef(fixed)[["theta"]]
  expect_lt(theta, 0.3)  # so that theta + alpha and theta differ by half
  lattice <- estimate_lattice(fixed)
  expect_equal(sd(log(lattice$theta + 0.3)), sqrt(vcov(fixed)[["theta", "theta"]]) / (theta + 0.3),
               tolerance = 0.005)
  # the finite family, in (log |alpha|, log m), where the two covary
  set.seed(11)
  x <- rgcrp(2000, -0.5, 150)
  finite <- fit_gcrp(x, finite = TRUE)
  a <- -coef(finite)[["alpha"]]
  species <- coef(finite)[["species"]]
  lattice <- estimate_lattice(finite)
  logs <- cbind(log(-lattice$alpha), log(lattice$theta / -lattice$alpha))
  jacobian <- diag(c(-1 / a, 1 / species))
  expect_equal(cov(logs), jacobian %*% vcov(finite) %*% t(jacobian), tolerance = 0.01,
               ignore_attr = TRUE)
  # and its band is as wide as the delta method makes it, the new tables'
  # variance plus their mean's through vcov(), m taken as continuous
  for (steps in c(1000, 1e4)) {
    mean_at <- function(alpha, m) expected_new_tables(steps, 2000, max(x), alpha, -alpha * m)
    gradient <- c((mean_at(-a + 1e-6, species) - mean_at(-a - 1e-6, species)) / 2e-6,
                  (mean_at(-a, species + 1) - mean_at(-a, species - 1)) / 2)
    spread <- sqrt(drop(gradient %*% vcov(finite) %*% gradient) +
                     var_new_tables(steps, 2000, max(x), -a, species * a))
    width <- diff(unlist(predict(finite, steps, band = "parameters")[c("lower", "upper")]))
    expect_lt(abs(width / (2 * qnorm(0.975) * spread) - 1), 0.05, label = sprintf("m = %g", steps))
  }
})

test_that("with alpha estimated at 0 the band carries theta's spread alone", {
  singles <- c(rep(1, 1000), 2)
  fit <- fit_gcrp(sizes = singles)
  expect_true(fit$boundary)
  mixed <- predict(fit, c(10, 1e6), band = "parameters")
  expect_identical(c(mixed$lower[1], mixed$upper[1]), c(10, 10))
  # the band of the fit with alpha held at 0
  held <- predict(fit_gcrp(sizes = singles, alpha = 0), c(10, 1e6), band = "parameters")
  expect_identical(mixed[c("lower", "upper")], held[c("lower", "upper")])
  # a discount too small to show leaves no warning from the limit law's spread
  expect_silent(predict(fit_gcrp(c(1, 1, 2), alpha = 1e-15), c(1e6, 1e12)))
})
