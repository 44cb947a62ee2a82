# The posterior of theta given n customers at k tables, by numerical
# integration of prior times likelihood.
theta_posterior <- function(n, k, alpha, shape, rate) {
  log_density <- function(t) {
    dgamma(t, shape, rate, log = TRUE) +
      vapply(t, function(t) sum(log(t + seq_len(k - 1) * alpha)) - sum(log(t + seq_len(n - 1))),
             numeric(1))
  }
  top <- optimize(log_density, c(1e-8, 1e4), maximum = TRUE)$objective
  density <- function(t) exp(log_density(t) - top)
  mass <- integrate(density, 0, Inf, rel.tol = 1e-10)$value
  moment <- function(j) integrate(function(t) t^j * density(t), 0, Inf, rel.tol = 1e-10)$value / mass
  list(mean = moment(1), sd = sqrt(moment(2) - moment(1)^2),
       cdf = function(q) vapply(q, function(q) integrate(density, 0, q, rel.tol = 1e-8)$value / mass,
                                numeric(1)))
}

test_that("update_theta leaves the posterior of theta invariant", {
  set.seed(21)
  cases <- list(list(n = 50, k = 5, alpha = 0, shape = 2, rate = 1),
                list(n = 50, k = 12, alpha = 0.5, shape = 1, rate = 0.5),
                list(n = 3, k = 3, alpha = 0.9, shape = 0.5, rate = 2),
                # more chances than one matrix holds: a block of tables at a time
                list(n = 2000, k = 400, alpha = 0.5, shape = 2, rate = 1))
  for (case in cases) {
    info <- paste(names(case), unlist(case), sep = " = ", collapse = ", ")
    exact <- with(case, theta_posterior(n, k, alpha, shape, rate))
    # 3000 chains from the prior, 30 steps each: the last states are
    # independent draws from the posterior
    theta <- rgamma(3000, case$shape, case$rate)
    for (step in 1:30) theta <- with(case, update_theta(theta, n, k, alpha, shape, rate))
    expect_gt(ks.test(theta, exact$cdf)$p.value, 1e-3, label = info)
    expect_lt(abs(mean(theta) - exact$mean) / (exact$sd / sqrt(3000)), 4, label = info)
  }
  # the values the issue gives for the first case
  exact <- theta_posterior(50, 5, 0, 2, 1)
  expect_equal(c(exact$mean, exact$sd), c(1.43705, 0.64523), tolerance = 1e-5)
})

test_that("one long chain has the posterior's mean", {
  set.seed(22)
  theta <- numeric(8000)
  theta[1] <- 1
  for (i in 2:8000) theta[i] <- update_theta(theta[i - 1], 50, 5, shape = 2, rate = 1)
  batches <- colMeans(matrix(theta, ncol = 40))
  expect_lt(abs(mean(theta) - 1.43705) / (sd(batches) / sqrt(40)), 4)
})

test_that("update_theta keeps names, reads no data for n = 1 and refuses improper priors", {
  set.seed(23)
  out <- update_theta(c(a = 1, b = 2), 10, 3)
  expect_named(out, c("a", "b"))
  expect_identical(update_theta(numeric(0), 10, 3), numeric(0))
  # with one customer the likelihood is flat: a draw from the prior
  draws <- update_theta(rep(1, 4000), 1, 1, shape = 3, rate = 2)
  expect_gt(ks.test(draws, "pgamma", 3, 2)$p.value, 1e-3)
  improper <- "the Gamma prior needs a finite `shape` > 0 and a finite `rate` > 0 (a rate, not a scale): else it is not proper"
  states <- "`theta` must be finite numbers > 0, the current states of the chains"
  seated <- "`k` tables must be from 1 to `n` (0 when `n` is 0)"
  expect_all_refused(list(
    list(quote(update_theta(1, 10, 3, shape = 0)), improper),
    list(quote(update_theta(1, 10, 3, rate = 0)), improper),
    list(quote(update_theta(1, 10, 3, rate = Inf)), improper),
    list(quote(update_theta(1, 10, 3, shape = -1)), improper),
    list(quote(update_theta(1, 10, 3, shape = NA)), "`shape` must be a single non-missing number"),
    list(quote(update_theta(0, 10, 3)), states),
    list(quote(update_theta(-1, 10, 3)), states),
    list(quote(update_theta(Inf, 10, 3)), states),
    list(quote(update_theta(NA, 10, 3)), states),
    list(quote(update_theta(1, 10, 11)), seated),
    list(quote(update_theta(1, 10, 0)), seated),
    list(quote(update_theta(1, 2.5, 1)), "`n` must be a single whole number from 0 to 2^53 - 1"),
    list(quote(update_theta(1, 10, 3, alpha = 1)), "alpha must be in [0,1)"),
    list(quote(update_theta(1, 1e12, 1e10, alpha = 0.5)),
         "with a discount the step draws a Bernoulli variable per table", "dovix_beyond_reach")
  ))
})

# The posterior of (alpha, theta) given table sizes, on a fine grid in
# (logit alpha, log theta) from the partition's probability in closed form.
grid_posterior <- function(sizes, shape, rate, a, b) {
  n <- sum(sizes)
  k <- length(sizes)
  v <- seq(-12, 8, length.out = 501)
  u <- seq(-14, 6, length.out = 501)
  points <- expand.grid(v = v, u = u)
  alpha <- plogis(points$v)
  theta <- exp(points$u)
  log_partition <- vapply(seq_len(k - 1), function(i) log(theta + i * alpha), numeric(nrow(points)))
  log_density <- rowSums(log_partition) + lgamma(theta + 1) - lgamma(theta + n) +
    rowSums(vapply(sizes, function(s) lgamma(s - alpha) - lgamma(1 - alpha), numeric(nrow(points)))) +
    shape * points$u - rate * theta + a * plogis(points$v, log.p = TRUE) + b * plogis(-points$v, log.p = TRUE)
  mass <- matrix(exp(log_density - max(log_density)), length(v))
  list(alpha = plogis(v), alpha_cdf = cumsum(rowSums(mass)) / sum(mass),
       theta = exp(u), theta_cdf = cumsum(colSums(mass)) / sum(mass))
}

test_that("rposterior draws the posterior of a small partition", {
  set.seed(24)
  sizes <- c(5, 3, 2, 1, 1, 1)
  for (prior in list(c(shape = 1, rate = 1, a = 1, b = 1), c(shape = 2, rate = 0.5, a = 0.5, b = 2))) {
    info <- paste(names(prior), prior, sep = " = ", collapse = ", ")
    draws <- rposterior(4000, sizes = sizes, shape = prior[["shape"]], rate = prior[["rate"]],
                        alpha_prior = prior[c("a", "b")])
    expect_identical(dim(draws), c(4000L, 2L))
    expect_identical(colnames(draws), c("alpha", "theta"))
    exact <- grid_posterior(sizes, prior[["shape"]], prior[["rate"]], prior[["a"]], prior[["b"]])
    alpha_cdf <- approxfun(exact$alpha, exact$alpha_cdf, yleft = 0, yright = 1)
    theta_cdf <- approxfun(exact$theta, exact$theta_cdf, yleft = 0, yright = 1)
    expect_gt(suppressWarnings(ks.test(draws[, "alpha"], alpha_cdf))$p.value, 1e-3, label = info)
    expect_gt(suppressWarnings(ks.test(draws[, "theta"], theta_cdf))$p.value, 1e-3, label = info)
  }
  # with alpha fixed, theta given the partition is that of update_theta's test
  draws <- rposterior(4000, sizes = sizes, alpha = 0.3, shape = 2, rate = 1)
  expect_identical(unique(draws[, "alpha"]), 0.3)
  exact <- theta_posterior(sum(sizes), length(sizes), 0.3, 2, 1)
  # the sizes enter only through a factor free of theta
  expect_gt(ks.test(draws[, "theta"], exact$cdf)$p.value, 1e-3)
})

test_that("rposterior takes the three forms of a partition and refuses improper priors", {
  set.seed(25)
  x <- c("a", "b", "a", "c", "a")
  one <- rposterior(3, x)
  set.seed(25)
  expect_identical(rposterior(3, sizes = c(3, 1, 1)), one)
  set.seed(25)
  expect_identical(rposterior(3, frequencies = c(2, 0, 1)), one)
  expect_identical(dim(rposterior(0, x)), c(0L, 2L))
  # nobody to learn from: the prior
  draws <- rposterior(4000, integer(0), shape = 3, rate = 2, alpha_prior = c(2, 5))
  expect_gt(ks.test(draws[, "theta"], "pgamma", 3, 2)$p.value, 1e-3)
  expect_gt(ks.test(draws[, "alpha"], "pbeta", 2, 5)$p.value, 1e-3)
  # one table, and every customer alone, have proper posteriors under proper priors
  expect_true(all(is.finite(rposterior(50, rep(1, 20)))))
  expect_true(all(is.finite(rposterior(50, 1:20))))
  improper <- "the Gamma prior needs a finite `shape` > 0 and a finite `rate` > 0 (a rate, not a scale): else it is not proper"
  beta <- "`alpha_prior` must be the two finite shapes > 0 of a Beta prior: else it is not proper"
  nsim <- "`nsim` must be a single whole number from 0 to 2147483647"
  one_form <- "give the partition in exactly one form: `x`, `sizes` or `frequencies`"
  expect_all_refused(list(
    list(quote(rposterior(10, x, shape = 0)), improper),
    list(quote(rposterior(10, x, rate = 0)), improper),
    list(quote(rposterior(10, x, rate = Inf)), improper),
    list(quote(rposterior(10, x, alpha_prior = c(0, 1))), beta),
    list(quote(rposterior(10, x, alpha_prior = c(1, Inf))), beta),
    list(quote(rposterior(10, x, alpha_prior = 1)), beta),
    list(quote(rposterior(10, x, alpha = 1)), "alpha must be in [0,1)"),
    list(quote(rposterior(10, x, alpha = -0.1)), "alpha must be in [0,1)"),
    list(quote(rposterior(-1, x)), nsim),
    list(quote(rposterior(2.5, x)), nsim),
    list(quote(rposterior(10)), one_form),
    list(quote(rposterior(10, x, sizes = c(3, 1, 1))), one_form),
    list(quote(rposterior(10, sizes = c(2^52, 2^52 - 1))),
         "is too large for its changes with alpha and theta to be resolved in double precision",
         "dovix_beyond_reach")
  ))
})

test_that("a prior far narrower than the likelihood is the posterior, at once", {
  # three customers say little about theta near the prior's mode: log theta
  # is normal with mean log(shape / rate) and sd 1 / sqrt(shape), however
  # large the shape, where the prior's two terms of order shape cancel
  set.seed(24)
  for (shape in c(1e6, 1e12, 1e15)) {
    draws <- rposterior(2000, c(1, 1, 2), shape = shape, rate = 2)
    z <- (log(draws[, "theta"]) - log(shape / 2)) * sqrt(shape)
    expect_lt(abs(mean(z)) * sqrt(2000), 4, label = sprintf("shape = %g", shape))
    expect_lt(abs(sd(z) - 1), 0.1, label = sprintf("shape = %g", shape))
  }
})
