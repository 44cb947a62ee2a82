# The discounted laws past the chain's reach come from contour integrals
# (R/law-contour*.R). Setting dovix.exact_seconds near 0 sends every law
# with a discount there, so that it can be held against the chain where
# both run; at a million customers, where the chain takes minutes, against
# what is known there without it.

by_contour <- function(code) {
  old <- options(dovix.exact_seconds = 1e-12)
  on.exit(options(old))
  force(code)
}

# |exp(a - b) - 1|, the relative error of the probabilities whose logs
# are a and b
log_gap <- function(a, b) max(abs(expm1(a - b)))

test_that("the contour window is the chain's window across alpha and theta", {
  # n, alpha, theta: small and large discounts, theta at -alpha, between
  # -alpha and 0, at 0 and up to 1e6, windows from 60 counts read one by
  # one to 5000 read through panels, and 1e5 customers
  cases <- data.frame(
    n = c(1e5, 1e4, 2000, 1e4, 3000, 3000, 1e4, 1000, 1e5, 1e5),
    alpha = c(1e-6, 1e-6, 0.01, 0.3, 0.3, 0.5, 0.5, 0.9, 0.999, 0.01),
    theta = c(0, 100, 1e6, -0.3 + 1e-9, -0.15, 1e6, 1, -0.45, 1e6, -0.01 + 1e-9)
  )
  probs <- c(1e-9, 0.025, 0.5, 0.975, 1 - 1e-9)
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      info <- sprintf("n = %g, alpha = %g, theta = %g", n, alpha, theta)
      chain <- openings_chain(n, 0, 0, alpha, theta)
      exact <- openings_law(chain)
      law <- contour_law(chain)$law
      # the chain drops what falls below 1e-300 customer by customer, so
      # its window can be a few counts narrower
      at <- exact$first - law$first + seq_along(exact$p)
      expect_true(all(at >= 1 & at <= length(law$p)), info = info)
      kept <- exact$p > 1e-250
      expect_relative(law$p[at][kept], exact$p[kept], 1e-10, info)
      # the window's tails give the same quantiles, to the count
      expect_identical(window_quantile(law, probs, TRUE, FALSE), window_quantile(exact, probs, TRUE, FALSE),
                       info = info)
    })
  }
  # the option sends the public functions to the contours: their digits
  # are not the chain's, and they are its law
  by_chain <- dtables(1:50, 2000, 0.5, 1)
  through_contours <- by_contour(dtables(1:50, 2000, 0.5, 1))
  expect_false(identical(through_contours, by_chain))
  expect_relative(through_contours, by_chain, 1e-10)
})

test_that("the new tables' contour window is the chain's, with few or many seated", {
  cases <- data.frame(m = c(3000, 1e4, 2000, 5000), n = c(10, 1000, 1e5, 1),
                      k = c(3, 50, 2000, 1), alpha = c(0.5, 0.01, 0.9, 0.999),
                      theta = c(1, 1e6, -0.9 + 1e-9, 1))
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], {
      info <- sprintf("m = %g, n = %g, k = %g, alpha = %g, theta = %g", m, n, k, alpha, theta)
      chain <- openings_chain(m, n, k, alpha, theta)
      exact <- openings_law(chain)
      law <- contour_law(chain)$law
      at <- exact$first - law$first + seq_along(exact$p)
      kept <- exact$p > 1e-250
      expect_relative(law$p[at][kept], exact$p[kept], 1e-10, info)
      probs <- c(0.001, 0.5, 0.999)
      expect_identical(window_quantile(law, probs, TRUE, FALSE), window_quantile(exact, probs, TRUE, FALSE),
                       info = info)
    })
  }
  # and through the public functions
  j <- 0:40
  expect_relative(by_contour(dnew_tables(j, 1000, 20, 5, 0.5, 1)), dnew_tables(j, 1000, 20, 5, 0.5, 1),
                  1e-10)
})

test_that("far below the window the contours' log densities and tails are the chain's", {
  n <- 1500
  for (params in list(c(0.5, 1), c(0.3, 100), c(0.9, 1e6))) {
    alpha <- params[1]
    theta <- params[2]
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    reference <- log_law_by_chain(n, alpha, theta)
    k <- seq_len(n)
    far <- k[reference < log(1e-250)]
    expect_gt(length(far), 10)
    at <- unique(far[round(seq(1, length(far), length.out = 12))])
    expect_lt(log_gap(by_contour(dtables(at, n, alpha, theta, log = TRUE)), reference[at]), 1e-9)
    # the tails from the reference's own log sums, on the far side of each count
    lower <- cumulative_log_sum(reference)
    upper <- rev(cumulative_log_sum(rev(reference)))
    below <- at[at < which.max(reference)]
    above <- at[at > which.max(reference)]
    if (length(below)) {
      expect_lt(log_gap(by_contour(ptables(below, n, alpha, theta, log.p = TRUE)), lower[below]), 1e-9,
                label = info)
    }
    if (length(above)) {
      expect_lt(log_gap(by_contour(ptables(above - 1, n, alpha, theta, lower.tail = FALSE, log.p = TRUE)),
                        upper[above]), 1e-9, label = info)
    }
  }
})

test_that("the far quantiles on the log scale give back the count of their tail", {
  n <- 1500
  for (params in list(c(0.5, 1), c(0.9, 1e6), c(0.01, 100))) {
    alpha <- params[1]
    theta <- params[2]
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    window <- openings_law(openings_chain(n, 0, 0, alpha, theta))
    last <- window$first + length(window$p) - 1
    # counts of each far side, the tail of one less than it or one more.
    # Each tail is asked for alone: asked together, a tail is summed over
    # the range they span, whose interpolated panels move log P by up to
    # the panels' tolerance, 2e-12, and a quantile asked exactly at a
    # tail's value may then land on the next count
    one_by_one <- function(at, lower.tail) {
      vapply(at, function(k) by_contour(ptables(k, n, alpha, theta, lower.tail = lower.tail, log.p = TRUE)), 1)
    }
    if (last + 5 < n - 2) {
      high <- round(seq(last + 5, n - 2, length.out = 4))
      tail <- one_by_one(high, FALSE)
      expect_identical(by_contour(qtables(tail, n, alpha, theta, lower.tail = FALSE, log.p = TRUE)), high,
                       info = info)
      together <- by_contour(ptables(high, n, alpha, theta, lower.tail = FALSE, log.p = TRUE))
      expect_lt(log_gap(together, tail), 1e-11, label = info)
    }
    if (window$first > 20) {
      low <- round(seq(2, window$first - 5, length.out = 4))
      tail <- one_by_one(low, TRUE)
      expect_identical(by_contour(qtables(tail, n, alpha, theta, log.p = TRUE)), low, info = info)
      together <- by_contour(ptables(low, n, alpha, theta, log.p = TRUE))
      expect_lt(log_gap(together, tail), 1e-11, label = info)
    }
    # the chain's own far quantiles, where the two tails differ only in
    # their last digits, land on the same counts or the next
    targets <- c(-2000, -1000, -800)
    expect_lte(max(abs(by_contour(qtables(targets, n, alpha, theta, lower.tail = FALSE, log.p = TRUE)) -
                         qtables(targets, n, alpha, theta, lower.tail = FALSE, log.p = TRUE))), 1,
               label = info)
  }
})

test_that("at a million customers the window is the law it must be", {
  n <- 1e6
  # the window sums to 1 and has the exact mean and variance of K_n
  for (params in list(c(0.5, 1), c(0.9, -0.45))) {
    alpha <- params[1]
    theta <- params[2]
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    chain <- openings_chain(n, 0, 0, alpha, theta)
    law <- contour_law(chain)$law
    expect_false(is.null(law), info = info)
    k <- law$first + seq_along(law$p) - 1
    expect_equal(sum(law$p), 1, tolerance = 1e-10, info = info)
    mean <- sum(k * law$p)
    expect_equal(mean, expected_tables(n, alpha, theta), tolerance = 1e-10, info = info)
    expect_equal(sum((k - mean)^2 * law$p), var_tables(n, alpha, theta), tolerance = 1e-9, info = info)
  }
  alpha <- 0.5
  theta <- 1
  # two tables, in closed form: theta + alpha openers' weight, and the
  # joiners' coefficient (1 - alpha)_(n-1) - (1 - 2 alpha)_(n-1), whose
  # second term is 0 at alpha = 1/2; n - 1 tables: one customer joins
  two <- log((theta + alpha) / alpha) + log_rising_ratio(1 - alpha, theta + 1, theta + alpha, n - 1)
  openers <- run_sum(share_run, theta + alpha, alpha, n - 2, complement = 1 - alpha,
                     complement_step = 1 - alpha)
  most <- openers + log(n * (n - 1) * (1 - alpha) / 2) - log(theta + n - 1)
  by_law <- dtables(c(2, n - 1), n, alpha, theta, log = TRUE)
  expect_lt(log_gap(by_law, c(two, most)), 1e-9)
  # and its quantiles lie in the window, at the counts its tails give
  q <- qtables(c(0.05, 0.95), n, alpha, theta)
  # (lower.tail is one value a call)
  expect_lt(ptables(q[1] - 1, n, alpha, theta), 0.05)
  expect_gte(ptables(q[1], n, alpha, theta), 0.05)
  expect_lt(ptables(q[2], n, alpha, theta, lower.tail = FALSE), 0.05)
  expect_gte(ptables(q[2] - 1, n, alpha, theta, lower.tail = FALSE), 0.05)
})

test_that("where the contours do not serve, the chain or its refusal answers as before", {
  # a window that memory would not hold: the refusal says so
  chain <- openings_chain(1e9, 0, 0, 0.9, 1)
  declined <- contour_law(chain)
  expect_null(declined$law)
  expect_match(declined$reason, "window would hold 3.3e\\+08 counts")
  # an estimate past the bound at the mean, found at once
  declined <- contour_law(openings_chain(1e15, 0, 0, 0.9, 1))
  expect_null(declined$law)
  expect_match(declined$reason, "their error estimate at the mean")
  # where the chain is cheap it answers, digit for digit, within the
  # support's two ends, which come in closed form
  exact <- openings_law(openings_chain(300, 0, 0, 0.5, 1))
  k <- exact$first - 1 + seq_along(exact$p)
  inner <- k > 1 & k < 300
  expect_identical(dtables(k[inner], 300, 0.5, 1), exact$p[inner])
})
