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
                list(n = 3, k = 3, alpha = 0.9, shape = 0.5, rate = 2))
  for (case in cases) {
    info <- paste(names(case), unlist(case), sep = " = ", collapse = ", ")
    exact <- with(case, theta_posterior(n, k, alpha, shape, rate))
    # 4000 chains from the prior, 40 steps each: the last states are
    # independent draws from the posterior
    theta <- rgamma(4000, case$shape, case$rate)
    for (step in 1:40) theta <- with(case, update_theta(theta, n, k, alpha, shape, rate))
    expect_gt(ks.test(theta, exact$cdf)$p.value, 1e-3, label = info)
    expect_lt(abs(mean(theta) - exact$mean) / (exact$sd / sqrt(4000)), 4, label = info)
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
  bad <- list(quote(update_theta(1, 10, 3, shape = 0)), quote(update_theta(1, 10, 3, rate = 0)),
              quote(update_theta(1, 10, 3, rate = Inf)), quote(update_theta(1, 10, 3, shape = -1)),
              quote(update_theta(1, 10, 3, shape = NA)), quote(update_theta(0, 10, 3)),
              quote(update_theta(-1, 10, 3)), quote(update_theta(Inf, 10, 3)),
              quote(update_theta(NA, 10, 3)), quote(update_theta(1, 10, 11)),
              quote(update_theta(1, 10, 0)), quote(update_theta(1, 2.5, 1)),
              quote(update_theta(1, 10, 3, alpha = 1)))
  for (call in bad) expect_error(eval(call), class = "simpleError", label = deparse(call))
  expect_error(update_theta(1, 10, 3, rate = 0), "not proper")
})
