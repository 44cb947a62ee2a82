# The finite fit's band over its parameters' uncertainty: its lattice of
# (m, |alpha|) against the likelihood evaluated directly by dgcrp(), at
# the lattice's ends and at the ends of the family.

# The log-likelihood at |alpha| = a and m species, a = Inf the uniform
# multinomial, m! / (m - K)! / m^n, for the partition x.
direct_likelihood <- function(x, a, m) {
  if (is.infinite(a)) return(lgamma(m + 1) - lgamma(m - max(x) + 1) - length(x) * log(m))
  dgcrp(x, -a, m * a, log = TRUE)
}

# The best a at m and its log-likelihood, searched in log a by optimize().
direct_best <- function(x, m) {
  best <- stats::optimize(function(s) direct_likelihood(x, exp(s), m), c(-15, 15), maximum = TRUE,
                          tol = 1e-12)
  c(a = exp(best$maximum), value = best$objective)
}

# The signed root of the profile deviance of m, and of the likelihood in
# q = -log(1 + 1 / a) at m about its best there.
profile_root <- function(x, fit, m) {
  sign(m - coef(fit)[["species"]]) * sqrt(2 * max(logLik(fit)[1] - direct_best(x, m)[["value"]], 0))
}
abundance_root <- function(x, a, m) {
  best <- direct_best(x, m)
  q <- function(a) -log1p(1 / a)
  sign(q(a) - q(best[["a"]])) * sqrt(2 * max(best[["value"]] - direct_likelihood(x, a, m), 0))
}

# The lattice's points at its ends in each coordinate and at +-1.
end_points <- function(z) {
  unique(c(which.min(z[, 1]), which.max(z[, 1]), which.min(z[, 2]), which.max(z[, 2]),
           which.min(abs(z[, 1] - 1)), which.min(abs(z[, 1] + 1))))
}

# At each of the points (by default the end points) with m finite: z1
# lies between the profile's roots at m - 1 and m + 1 (m is rounded), or
# m = K where z1 is below K's root (K short of the estimate); z2 is the
# root in q at m, or a is held at 900 n / m, below the root: its own root
# is at most z2, and the root at the uniform end is too where z2 is above
# the centre. The default tolerance is what reading the centre in q off
# the grid costs.
expect_lattice_on_roots <- function(x, fit, tol = 0.003, points = NULL) {
  z <- qnorm(lattice_quantiles())
  lattice <- estimate_lattice(fit)
  a <- abs(lattice$alpha)
  m <- round(lattice$theta / a)
  k <- max(x)
  for (i in if (is.null(points)) end_points(z) else points) {
    if (!is.finite(m[i])) next
    label <- sprintf("point %d, m = %g", i, m[i])
    if (m[i] == k) {
      # where K is the estimate its root is 0, and the points short of
      # K + 1's root round to K
      if (k < coef(fit)[["species"]]) expect_lte(z[i, 1], profile_root(x, fit, k) + tol, label = label)
    } else {
      expect_gte(z[i, 1], profile_root(x, fit, m[i] - 1) - tol, label = label)
    }
    expect_lte(z[i, 1], profile_root(x, fit, m[i] + 1) + tol, label = label)
    if (isTRUE(all.equal(a[i], 900 * length(x) / m[i]))) {
      expect_lte(abundance_root(x, a[i], m[i]), z[i, 2] + tol, label = label)
      if (z[i, 2] > 0) expect_lte(abundance_root(x, Inf, m[i]), z[i, 2] + tol, label = label)
    } else {
      # in absolute terms: expect_equal()'s tolerance is relative, too
      # tight for a root near 0
      expect_lte(abs(abundance_root(x, a[i], m[i]) - z[i, 2]), tol, label = label)
    }
  }
  invisible(list(m = m, a = a, z = z))
}

test_that("the finite fit's lattice stands on the likelihood's signed roots in m and |alpha|", {
  # a peaked profile, one whose m reaches K, and one whose a reaches the
  # uniform end within the lattice
  set.seed(5)
  x <- rgcrp(500, -1, 150)
  fit <- fit_gcrp(x, finite = TRUE)
  lattice <- expect_lattice_on_roots(x, fit)
  expect_true(all(is.finite(lattice$m)))
  # the lattice is monotone in z1 through m, and spreads m by its
  # profile, not symmetrically in log m: skewed to the right
  expect_true(all(diff(lattice$m[order(lattice$z[, 1])]) >= 0))
  spread <- log(range(lattice$m) / coef(fit)[["species"]])
  expect_gt(spread[2], -1.5 * spread[1])
  set.seed(1)
  few <- rgcrp(2000, -0.05, 0.5)
  few_fit <- fit_gcrp(few, finite = TRUE)
  expect_identical(min(expect_lattice_on_roots(few, few_fit)$m), as.numeric(max(few)))
  set.seed(3)
  even <- rgcrp(500, -3, 3000)
  even_fit <- fit_gcrp(even, finite = TRUE)
  expect_true(is.finite(coef(even_fit)[["alpha"]]))
  held <- expect_lattice_on_roots(even, even_fit)
  expect_true(any(held$a == 900 * 500 / held$m))
  # theta = m a stays within the exact variance's reach
  expect_true(all(held$a * held$m <= 900 * 500 * (1 + 1e-12), na.rm = TRUE))
})

test_that("every point of the lattice stands on the signed roots, at fits with few customers", {
  # at n = 50 the profile of m is steep about its estimate, so that the
  # best q there is read off the grid's nearest points: the estimate has
  # to be one of them, and gaps of two m next to it filled, or the points
  # about it miss their root in q by up to a hundredth
  fixtures <- data.frame(
    seed = c(3, 2),
    theta = c(500, 50),
    what = c("alpha = -Inf, m = 105", "m = 10, K close to it"))
  for (i in seq_len(nrow(fixtures))) {
    set.seed(fixtures$seed[i])
    x <- rgcrp(50, -5, fixtures$theta[i])
    fit <- fit_gcrp(x, finite = TRUE)
    z <- qnorm(lattice_quantiles())
    lattice <- expect_lattice_on_roots(x, fit, points = seq_len(nrow(z)))
    expect_true(any(is.finite(lattice$m) & lattice$m > max(x)), label = fixtures$what[i])
  }
})

test_that("where m's profile is flat to Inf, the lattice's points past its root there take the one-parameter formula", {
  set.seed(1)
  x <- rgcrp(400, 0, 20)
  fit <- fit_gcrp(x, finite = TRUE)
  expect_identical(coef(fit)[["species"]], Inf)
  lattice <- expect_lattice_on_roots(x, fit)
  unbounded <- !is.finite(lattice$m)
  # the profile rises to its end, so its root is below 0 everywhere and
  # the points above its end at Inf, about half, are there
  expect_true(min(lattice$z[unbounded, 1]) > max(lattice$z[!unbounded, 1]))
  expect_equal(mean(unbounded), 0.5, tolerance = 0.02)
  expect_true(all(lattice$a[unbounded] == 0))
  # theta there by the signed root of the one-parameter likelihood in log theta
  best <- stats::optimize(function(s) dgcrp(x, 0, exp(s), log = TRUE), c(-10, 10), maximum = TRUE,
                          tol = 1e-12)
  theta <- estimate_lattice(fit)$theta
  for (i in which(unbounded)[c(which.min(lattice$z[unbounded, 2]), which.max(lattice$z[unbounded, 2]))]) {
    root <- sign(log(theta[i]) - best$maximum) *
      sqrt(2 * (best$objective - dgcrp(x, 0, theta[i], log = TRUE)))
    expect_equal(root, lattice$z[i, 2], tolerance = 1e-3)
  }
  # the band reaches down to the finite m's and up by theta's spread
  plug <- predict(fit, c(100, 1e4))
  mixed <- predict(fit, c(100, 1e4), band = "parameters")
  expect_true(all(mixed$lower <= plug$lower & plug$upper <= mixed$upper))
  expect_lt(mixed$lower[2], plug$lower[2])
})

test_that("a fit with |alpha| near 0 keeps its lattice's a positive and its band finite", {
  # one species holds nearly everyone: a small, its roots far out in q
  x <- rep(1:5, c(5000, 4, 2, 1, 1))
  fit <- fit_gcrp(x, finite = TRUE)
  expect_lt(-coef(fit)[["alpha"]], 0.05)
  lattice <- expect_lattice_on_roots(x, fit)
  finite <- is.finite(lattice$m)
  expect_true(all(lattice$a[finite] > 0 & is.finite(lattice$a[finite])))
  band <- expect_silent(predict(fit, c(10, 1e4, 1e12), band = "parameters"))
  expect_true(all(is.finite(c(band$lower, band$upper)) & band$lower <= band$upper))
})

test_that("the lattice is taken once per call, whatever the number of sizes", {
  set.seed(5)
  fit <- fit_gcrp(rgcrp(500, -1, 150), finite = TRUE)
  calls <- 0
  suppressMessages(trace("species_lattice", function() calls <<- calls + 1, print = FALSE,
                         where = asNamespace("dovix")))
  on.exit(suppressMessages(untrace("species_lattice", where = asNamespace("dovix"))))
  sizes <- c(10, 100, 1000, 1e4, 1e6)
  many <- predict(fit, sizes, band = "parameters")
  expect_identical(calls, 1)
  one_by_one <- do.call(rbind, lapply(sizes, function(m) predict(fit, m, band = "parameters")))
  expect_identical(as.list(many), as.list(one_by_one))
})

test_that("a fit at alpha = -Inf takes the finite family's lattice for its band over the parameters", {
  # the end a = Inf is only where the likelihood in a stops rising: the
  # band mixes over finite a too, from the uniform end down
  sizes <- c(rep(1, 10), rep(2, 5), 3)
  x <- rep(seq_along(sizes), sizes)
  fit <- fit_gcrp(x, finite = TRUE)
  expect_identical(coef(fit)[["alpha"]], -Inf)
  lattice <- expect_lattice_on_roots(x, fit)
  expect_true(any(lattice$a == 900 * length(x) / lattice$m))
  expect_true(any(lattice$a < 900 * length(x) / lattice$m))
  steps <- c(0, 5, 230)
  mixed <- predict(fit, steps, band = "parameters")
  ends <- mixed_band(c(0.025, 0.975), steps, length(x), max(x), estimate_lattice(fit))$ends
  expect_identical(cbind(mixed$lower, mixed$upper), ends)
  plug <- predict(fit, steps)
  expect_true(all(mixed$lower <= plug$lower & plug$upper <= mixed$upper))
  expect_identical(mixed[c("m", "expected", "discovery")], plug[c("m", "expected", "discovery")])
})
