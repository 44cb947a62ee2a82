law_grid <- data.frame(
  alpha = c(0, 0, 0, 0.5, 0.3, 0.3, 0.9, 1 - 1e-10, 0.5, 0.25, 2^-40),
  theta = c(1, 0, 7.5, 1, -0.3, 0, 2, 1, Inf, 1e6, 0.5)
)

test_that("dtables is the partition law summed over partitions with k tables", {
  for (n in c(1L, 2L, 7L)) {
    for (r in seq_len(nrow(law_grid))) {
      alpha <- law_grid$alpha[r]
      theta <- law_grid$theta[r]
      info <- sprintf("n = %d, alpha = %g, theta = %g", n, alpha, theta)
      expect_relative(dtables(seq_len(n), n, alpha, theta),
                      tables_by_enumeration(n, alpha, theta), 1e-12, info)
    }
  }
})

test_that("without a discount it is the Stirling-number closed form", {
  n <- 15
  for (theta in c(0.01, 1, 7.5, 300)) {
    exact <- stirling_first(n) * theta^(1:n) / prod(theta + 0:(n - 1))
    expect_relative(dtables(1:n, n, 0, theta), exact, 1e-12, info = paste("theta", theta))
  }
})

test_that("its ends match their products far out, alpha near 1 and theta near -alpha included", {
  n <- 3000
  seated <- seq_len(n - 1)
  cases <- data.frame(alpha = c(0.5, 1 - 2^-30, 0.3, 0, 0.5, 0.999),
                      theta = c(1, 0.5, -0.3 + 1e-9, 1e-6, 1e6, 1e7))
  for (r in seq_len(nrow(cases))) {
    alpha <- cases$alpha[r]
    theta <- cases$theta[r]
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    # one table: every customer stays; n tables: every customer opens.
    # Each factor has a relative error of a few units in the last place
    # (1 - alpha is exact), so the products are good to about n of them.
    one <- exp(sum(log(((seated - 1) + (1 - alpha)) / (seated + theta))))
    all <- exp(sum(log((theta + seated * alpha) / (seated + theta))))
    ends <- dtables(c(1, n), n, alpha, theta)
    expected <- c(one, all)
    kept <- expected > 1e-250
    expect_true(any(kept), info = info)
    expect_relative(ends[kept], expected[kept], 1e-9, info)
  }
})

test_that("the law sums to 1 and its mean is expected_tables", {
  for (params in list(c(0.5, 1), c(0, 10), c(0.8, -0.5))) {
    alpha <- params[1]
    theta <- params[2]
    for (n in c(1000, 2e4)) {
      p <- dtables(seq_len(n), n, alpha, theta)
      info <- sprintf("n = %g, alpha = %g, theta = %g", n, alpha, theta)
      expect_equal(sum(p), 1, tolerance = 1e-12, info = info)
      expect_equal(sum(seq_len(n) * p), expected_tables(n, alpha, theta),
                   tolerance = 1e-10, info = info)
    }
  }
})

test_that("impossible counts have probability 0, on both scales", {
  expect_identical(dtables(c(0, 6, -1, Inf), 5, 0.5, 1), c(0, 0, 0, 0))
  expect_identical(dtables(c(0, 6), 5, 0.5, 1, log = TRUE), c(-Inf, -Inf))
  expect_warning(half <- dtables(2.5, 5, 0.5, 1), "non-integer")
  expect_identical(half, 0)
  expect_identical(dtables(c(1, NA, 2), 3, 0.5, -0.5), c(1, NA, 0))
  expect_identical(dtables(c(a = 0, b = 1), 0), c(a = 1, b = 0))
  expect_identical(dtables(matrix(1:4, 2), 4, 0, Inf), matrix(c(0, 0, 0, 1), 2))
  expect_identical(dtables(1:3, 3, 0, 0), c(1, 0, 0))
})

test_that("ptables sums each tail on its own", {
  n <- 60
  for (params in list(c(0, 1), c(0.5, 1), c(0.3, 1e4))) {
    alpha <- params[1]
    theta <- params[2]
    p <- dtables(1:n, n, alpha, theta)
    q <- c(-1, 0:n, n + 1, 2.5)
    lower <- c(0, 0, cumsum(p), 1, sum(p[1:2]))
    upper <- c(1, 1, rev(cumsum(rev(p)))[-1], 0, 0, sum(p[3:n]))
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    expect_relative(ptables(q, n, alpha, theta), lower, 1e-12, info)
    expect_relative(ptables(q, n, alpha, theta, lower.tail = FALSE), upper, 1e-12, info)
    expect_equal(ptables(q, n, alpha, theta, log.p = TRUE), log(lower), tolerance = 1e-12)
  }
  # an upper tail of about 1e-68, which 1 - P(K <= q) would make 0
  tiny <- ptables(40, 60, 0, 1, lower.tail = FALSE)
  expect_gt(tiny, 0)
  expect_relative(tiny, sum(dtables(41:60, 60, 0, 1)), 1e-12)
})

test_that("qtables inverts ptables and gives the ends of the support at 0 and 1", {
  n <- 50
  for (params in list(c(0, 1), c(0.5, 1), c(0.3, 100))) {
    alpha <- params[1]
    theta <- params[2]
    k <- which(dtables(1:n, n, alpha, theta) > 1e-12)
    info <- sprintf("alpha = %g, theta = %g", alpha, theta)
    expect_identical(qtables(ptables(k, n, alpha, theta), n, alpha, theta), as.double(k), info = info)
    upper <- ptables(k, n, alpha, theta, lower.tail = FALSE)
    expect_identical(qtables(upper, n, alpha, theta, lower.tail = FALSE), as.double(k), info = info)
    log_upper <- ptables(k, n, alpha, theta, lower.tail = FALSE, log.p = TRUE)
    expect_identical(qtables(log_upper, n, alpha, theta, lower.tail = FALSE, log.p = TRUE),
                     as.double(k), info = info)
    log_lower <- ptables(k, n, alpha, theta, log.p = TRUE)
    expect_identical(qtables(log_lower, n, alpha, theta, log.p = TRUE), as.double(k), info = info)
    expect_identical(qtables(c(0, 1), n, alpha, theta), c(1, n), info = info)
    expect_identical(qtables(c(0, 1), n, alpha, theta, lower.tail = FALSE), c(n, 1), info = info)
  }
  expect_identical(qtables(c(0, 0.5, 1), 10, 0.4, -0.4), c(1, 1, 1))
  expect_identical(qtables(c(0, 0.5, 1), 10, 0.4, Inf), c(10, 10, 10))
  expect_identical(qtables(c(0, 1), 0), c(0, 0))
  expect_identical(qtables(c(x = NA, y = 0.5), 5), c(x = NA, y = 2))
  expect_warning(out <- qtables(c(-0.1, 1.1, NaN), 5), "NaNs produced")
  expect_identical(out, c(NaN, NaN, NaN))
})

test_that("rtables draws follow dtables", {
  n <- 30
  set.seed(20261216)
  for (params in list(c(0, 1), c(0.5, 1), c(0.75, -0.5), c(0.2, 20), c(0.99, 0.5))) {
    alpha <- params[1]
    theta <- params[2]
    p <- dtables(1:n, n, alpha, theta)
    draws <- rtables(20000, n, alpha, theta)
    expect_true(all(draws >= 1 & draws <= n))
    observed <- tabulate(draws, nbins = n)
    expect_gt(chi_square_p(observed, p), 1e-3, label = sprintf("alpha %g, theta %g", alpha, theta))
  }
})

test_that("rtables is reproducible and exact at the edges", {
  set.seed(9)
  a <- rtables(50, 1000, 0.5, 1)
  set.seed(9)
  expect_identical(rtables(50, 1000, 0.5, 1), a)
  expect_type(a, "integer")
  expect_identical(rtables(3, 10, 0.4, -0.4), rep(1L, 3))
  expect_identical(rtables(3, 10, 0, 0), rep(1L, 3))
  expect_identical(rtables(3, 10, 0.4, Inf), rep(10L, 3))
  expect_identical(rtables(2, 0), c(0L, 0L))
  expect_identical(rtables(2, 1), c(1L, 1L))
  expect_identical(rtables(0, 10), integer(0))
  # a Beta draw that underflows to 0 means no further table
  set.seed(1)
  expect_true(all(rtables(200, 50, 0, 1e-300) == 1L))
})

test_that("the law's functions refuse bad arguments", {
  refused <- list(
    list(quote(rtables(-1, 5)), "`nsim` must be a single whole number"),
    list(quote(rtables(2, "5")), "`n` must be numeric"),
    list(quote(dtables(1, "5")), "`n` must be numeric"),
    list(quote(dtables("1", 5)), "`k` must be numeric"),
    list(quote(ptables("1", 5)), "`q` must be numeric"),
    list(quote(qtables("a", 5)), "`p` must be numeric"),
    list(quote(dtables(1, 5, log = NA)), "`log` must be TRUE or FALSE"),
    list(quote(ptables(1, 5, lower.tail = "no")), "`lower.tail` must be TRUE or FALSE"),
    list(quote(qtables(0.5, 5, log.p = c(TRUE, FALSE))), "`log.p` must be TRUE or FALSE")
  )
  expect_all_refused(refused)
  # as dbinom(), pbinom(), qbinom() and rbinom() answer them
  expect_answered(quote(dtables(1, c(-1, 5, 2.5))), nan = c(1, 3))
  expect_answered(quote(ptables(1, c(NA, 5))), na = 1)
  expect_answered(quote(qtables(0.5, c(Inf, 5))), nan = 1)
  expect_answered(quote(dtables(1, 5, alpha = c(1, 0.5))), nan = 1)
  expect_answered(quote(ptables(1, 5, alpha = 0.5, theta = c(-0.6, 1))), nan = 1)
  expect_answered(quote(qtables(0.5, 5, theta = c(NaN, 1))), na = 1)
  expect_answered(quote(ptables(1, c(5, 6), alpha = 0.3, theta = c(0, -0.3 - 2^-52))), nan = 2)
  expect_answered(quote(rtables(2, NaN)), nan = 1:2, warning = "NAs produced")
  expect_answered(quote(rtables(2, 5, alpha = c(NA, 0.5))), nan = 1, warning = "NAs produced")
  expect_answered(quote(rtables(3, 5, alpha = c(1.2, 0.5))), nan = c(1, 3), warning = "NAs produced")
  # the parameters recycled over the draws, and the length of a longer first argument
  set.seed(8)
  recycled <- rtables(c(9, 9, 9, 9), 40, alpha = c(0, 0.5), theta = c(1, 1, 30, 30))
  set.seed(8)
  one_set <- rtables(1, 40, 0, 1)
  expect_identical(recycled[1], one_set)
  expect_length(recycled, 4L)
  # each set of parameters takes the stream as its own call would, in the
  # order the sets first appear, and is drawn with its own values
  set.seed(8)
  one_by_one <- c(rtables(1, 40, 0, 1), rtables(1, 40, 0.5, 1), rtables(1, 40, 0, 30),
                  rtables(1, 40, 0.5, 30))
  expect_identical(recycled, one_by_one)
  set.seed(1)
  alternating <- rtables(6, c(5, 500), c(0, 0.5), 1)
  set.seed(1)
  small <- rtables(3, 5, 0, 1)
  large <- rtables(3, 500, 0.5, 1)
  expect_identical(alternating, c(rbind(small, large)))
})

# Closed forms at the ends of the support, on the log scale:
#   P(K_n = 1) = prod (i - alpha) / (theta + i),  P(K_n = n) = prod (theta + i alpha) / (theta + i),
# and without a discount P(K_n = 2) = theta^2 (n - 1)! H_{n-1} / (theta)_n.
log_one_table <- function(n, alpha, theta) {
  lgamma(n - alpha) - lgamma(1 - alpha) + lgamma(theta + 1) - lgamma(theta + n)
}
log_all_tables <- function(n, alpha, theta) {
  spread <- if (alpha == 0) (n - 1) * log(theta) else
    (n - 1) * log(alpha) + lgamma(theta / alpha + n) - lgamma(theta / alpha + 1)
  spread + lgamma(theta + 1) - lgamma(theta + n)
}

test_that("the log scale keeps its digits far below the window of ordinary probabilities", {
  cases <- data.frame(n = c(1e4, 1e4, 3000, 3000, 2000),
                      alpha = c(0, 0, 0.5, 0.9, 0.3),
                      theta = c(300, 0.5, 1e4, 500, 5))
  for (r in seq_len(nrow(cases))) {
    n <- cases$n[r]
    alpha <- cases$alpha[r]
    theta <- cases$theta[r]
    info <- sprintf("n = %g, alpha = %g, theta = %g", n, alpha, theta)
    expected <- c(log_one_table(n, alpha, theta), log_all_tables(n, alpha, theta))
    expect_true(any(expected < log(1e-300)), info = info)
    expect_relative(dtables(c(1, n), n, alpha, theta, log = TRUE), expected, 1e-9, info)
    # the tails at the ends are those single counts
    expect_relative(ptables(1, n, alpha, theta, log.p = TRUE), expected[1], 1e-9, info)
    expect_relative(ptables(n - 1, n, alpha, theta, lower.tail = FALSE, log.p = TRUE),
                    expected[2], 1e-9, info)
  }
  expect_equal(dtables(1, 1e4, 0, 300, log = TRUE), -1352.637, tolerance = 1e-6)
  n <- 1e4
  theta <- 300
  two <- 2 * log(theta) + lgamma(n) + log(sum(1 / seq_len(n - 1))) - lgamma(theta + n) + lgamma(theta)
  expect_relative(dtables(2, n, 0, theta, log = TRUE), two, 1e-9)
  expect_relative(ptables(2, n, 0, theta, log.p = TRUE),
                  two + log1p(exp(log_one_table(n, 0, theta) - two)), 1e-9)
})

test_that("log probabilities near 0 keep their digits", {
  theta <- 1e-10
  exact <- -log1p(theta)  # P(K_2 = 1) = 1 / (1 + theta)
  expect_relative(dtables(1, 2, 0, theta, log = TRUE), exact, 1e-12)
  expect_relative(ptables(1, 2, 0, theta, log.p = TRUE), exact, 1e-12)
  expect_relative(ptables(0, 2, 0, theta, lower.tail = FALSE, log.p = TRUE), 0, 0)
  # P(K_3 = 1) = 2 / ((1 + theta)(2 + theta))
  expect_relative(dtables(1, 3, 0, theta, log = TRUE), -log1p(theta) - log1p(theta / 2), 1e-12)
})

test_that("the tails and quantiles work on the log scale, far below 1e-300", {
  # against exact Stirling numbers: with n = 60, theta = 1e-6 puts the upper
  # counts far below 1e-300, and theta = 1e6 the lower ones
  n <- 60
  for (theta in c(1e-6, 1e6)) {
    info <- paste("theta", theta)
    log_p <- log(stirling_first(n)) + seq_len(n) * log(theta) - sum(log(theta + 0:(n - 1)))
    expect_relative(dtables(1:n, n, 0, theta, log = TRUE), log_p, 1e-9, info)
    j <- seq_len(n - 1)
    log_lower <- log_cumsum_exp(log_p)[j]
    log_upper <- rev(log_cumsum_exp(rev(log_p)))[j + 1]
    if (theta < 1) {
      # upper tails from the top; the lower ones are then -P(K > j)
      expect_relative(ptables(j, n, 0, theta, lower.tail = FALSE, log.p = TRUE), log_upper, 1e-9, info)
      expect_relative(ptables(j[-1], n, 0, theta, log.p = TRUE), -exp(log_upper[-1]), 1e-9, info)
      targets <- c(-1e-20, -1e-5, -30, -400, -1500, -3000)
      expect_identical(qtables(targets, n, 0, theta, lower.tail = FALSE, log.p = TRUE),
                       vapply(targets, function(t) as.double(c(which(log_upper <= t), n)[1]), 1),
                       info = info)
    } else {
      expect_relative(ptables(j, n, 0, theta, log.p = TRUE), log_lower, 1e-9, info)
      targets <- c(-2000, -700, -300, -20, -1e-3)
      expect_identical(qtables(targets, n, 0, theta, log.p = TRUE),
                       vapply(targets, function(t) as.double(c(which(log_lower >= t), n)[1]), 1),
                       info = info)
    }
  }
  # answers of an independent 60-digit reference
  expect_identical(qtables(-800, 1000, 0, 1, lower.tail = FALSE, log.p = TRUE), 244)
  expect_identical(qtables(-1e-20, 1000, 0, 1, log.p = TRUE), 40)
  lower <- ptables(1:300, 1e4, 0, 300, log.p = TRUE)
  expect_identical(qtables(-1000, 1e4, 0, 300, log.p = TRUE), as.double(which(lower >= -1000)[1]))
  expect_lt(lower[1], -1000)
  # near p = 1 the upper tail decides: the exact answer is 679, and the
  # rounding of p itself allows down to 652
  q <- qtables(1 - 2^-53, 1000, 0.75, -0.7490234375)
  expect_gte(q, 652)
  expect_lte(q, 679)
})

test_that("the distribution function stays in [0, 1] and qtables inverts it at both ends", {
  cases <- data.frame(n = c(300, 300, 1000), alpha = c(0.9, 0, 0.75), theta = c(-0.8, 5, -0.7490234375))
  for (r in seq_len(nrow(cases))) {
    n <- cases$n[r]
    info <- sprintf("n = %g, alpha = %g, theta = %g", n, cases$alpha[r], cases$theta[r])
    q <- 0:n
    for (lower in c(TRUE, FALSE)) {
      p <- ptables(q, n, cases$alpha[r], cases$theta[r], lower.tail = lower)
      expect_true(all(p >= 0 & p <= 1), info = info)
      # a probability that several counts round to gives back the least of them
      inside <- p > 0 & p < 1
      expect_identical(qtables(p[inside], n, cases$alpha[r], cases$theta[r], lower.tail = lower),
                       as.double(q[match(p, p)][inside]), info = info)
    }
  }
})

test_that("every argument recycles, and the result is shaped like the first full-length one", {
  grid <- expand.grid(k = 1:4, n = c(4, 6), alpha = c(0, 0.5), theta = c(1, 10))
  one_at_a_time <- mapply(dtables, grid$k, grid$n, grid$alpha, grid$theta)
  expect_identical(dtables(grid$k, grid$n, grid$alpha, grid$theta), one_at_a_time)
  expect_identical(ptables(grid$k, grid$n, grid$alpha, grid$theta, lower.tail = FALSE),
                   mapply(ptables, grid$k, grid$n, grid$alpha, grid$theta, lower.tail = FALSE))
  p <- c(0.1, 0.5, 0.9)
  expect_identical(qtables(p, c(10, 100), c(0.2, 0.4, 0.6), 2),
                   mapply(qtables, p, c(10, 100, 10), c(0.2, 0.4, 0.6), 2))
  expect_identical(dtables(1:3, c(5, 6)), c(dtables(1, 5), dtables(2, 6), dtables(3, 5)))
  expect_identical(names(dtables(2, c(a = 3, b = 4))), c("a", "b"))
  expect_identical(dim(ptables(matrix(1:4, 2), 4, c(0, 0.5))), c(2L, 2L))
  expect_identical(dtables(c(NaN, NA, 1), 5), c(NaN, NA, dtables(1, 5)))
  # a missing value stays NA or NaN as it came, in whichever argument, as
  # dbinom() keeps it; identical() itself, since testthat's comparison takes
  # NA and NaN as equal
  missing <- c(NA, NaN)
  cases <- list(
    list(quote(dtables(1, c(NA, NaN, 5))), dtables(1, 5)),
    list(quote(dtables(1, 5, alpha = c(NA, NaN, 0))), dtables(1, 5, 0)),
    list(quote(ptables(1, 5, theta = c(NA, NaN, 1))), ptables(1, 5, theta = 1)),
    list(quote(qtables(0.5, c(NA, NaN, 5))), qtables(0.5, 5)),
    list(quote(dtables(c(NA, NaN, 1), 5, log = TRUE)), dtables(1, 5, log = TRUE))
  )
  for (case in cases) {
    value <- eval(case[[1]])
    expect_true(identical(value, c(missing, case[[2]])), info = deparse(case[[1]]))
    expect_identical(is.nan(value), c(FALSE, TRUE, FALSE), info = deparse(case[[1]]))
  }
  expect_identical(qtables(c(NaN, NA), 5), c(NaN, NA))
  expect_identical(dtables(1, numeric(0)), numeric(0))
})

test_that("far below the window, each count's log probability is its own", {
  # counts just below the trusted window, deep in both tails, and tails
  # summed there, against the chain in logarithms
  cases <- list(list(n = 3000, alpha = 0, theta = 300, k = c(1, 60, 150, 160, 170, 1500, 3000)),
                list(n = 2000, alpha = 0.6, theta = 2, k = c(1, 2, 5, 400, 900, 1999, 2000)))
  for (case in cases) {
    reference <- log_law_by_chain(case$n, case$alpha, case$theta)
    info <- sprintf("alpha = %g, theta = %g", case$alpha, case$theta)
    expect_relative(dtables(case$k, case$n, case$alpha, case$theta, log = TRUE),
                    reference[case$k], 1e-9, info)
    lower <- vapply(case$k, function(k) log_sum_exp(reference[seq_len(k)]), 1)
    upper <- vapply(case$k[case$k < case$n], function(k) log_sum_exp(reference[(k + 1):case$n]), 1)
    below <- lower < log(1e-250)
    expect_relative(ptables(case$k[below], case$n, case$alpha, case$theta, log.p = TRUE),
                    lower[below], 1e-9, info)
    above <- upper < log(1e-250)
    expect_relative(ptables(case$k[case$k < case$n][above], case$n, case$alpha, case$theta,
                            lower.tail = FALSE, log.p = TRUE), upper[above], 1e-9, info)
  }
  # where the window first drops below the trusted probability
  expect_relative(dtables(204, 1e4, 0, 300, log = TRUE), log_law_by_chain(1e4, 0, 300, 204)[204],
                  1e-9)
})

test_that("the ends of the support are exact at any size, and the rest says its reach", {
  # P(K_n = n) at alpha = 1/2, theta = 1 is prod (1 + i / 2) / (1 + i) = (n + 1) / 2^n;
  # P(K_n = 1) is Gamma(n - 1/2) / (Gamma(1/2) Gamma(n + 1)), to O(1 / n^2) from
  # the expansion of the ratio
  n <- 1e12
  expected <- c(-lgamma(0.5) - 1.5 * log(n) + 0.375 / n, log(n + 1) - n * log(2))
  expect_relative(dtables(c(1, n), n, 0.5, 1, log = TRUE), expected, 1e-12)
  expect_relative(dtables(1, 1e9, 0, 1), 1e-9, 1e-12)  # prod i / (1 + i)
  expect_identical(ptables(c(0, n), n, 0.5, 1), c(0, 1))
  expect_relative(ptables(n - 1, n, 0.5, 1, lower.tail = FALSE, log.p = TRUE), expected[2], 1e-12)
  expect_identical(qtables(c(0, 1), n, 0, 1), c(1, n))
  # the end's own tail gives it back, within the rounding of the tail
  expect_identical(qtables(ptables(1, n, 0.5, 1), n, 0.5, 1), 1)
  expect_identical(qtables(ptables(1, n, 0.5, 0.5, lower.tail = FALSE), n, 0.5, 0.5,
                           lower.tail = FALSE), 1)
  # no table opens among the new customers: prod (i - 5/2) / (i + 1) over i = 20..20+m-1
  m <- 1e12
  expect_relative(dnew_tables(0, m, 20, 5, 0.5, 1, log = TRUE),
                  lgamma(21) - lgamma(17.5) - 3.5 * log(m) - 3.5 * 37.5 / (2 * m), 1e-11)
  reach <- "the exact law is out of reach here"
  expect_all_refused(list(
    list(quote(ptables(50, n, 0.5, 1)), reach, "dovix_beyond_reach"),
    list(quote(qnew_tables(0.5, m, 20, 5, 0.5)), "rnew_tables() draws it", "dovix_beyond_reach"),
    list(quote(dtables(2, 1e9, 0, 1)), "expected_tables() gives its mean", "dovix_beyond_reach"),
    # past any size whose spread a double holds, still the package's refusal
    list(quote(qtables(0.5, 1e300, 0.5, 1)), reach, "dovix_beyond_reach")
  ))
  # one-point laws need no chain at all
  expect_identical(qtables(-800, 1, 0.5, 1, lower.tail = FALSE, log.p = TRUE), 1)
  expect_identical(qtables(c(-800, 0, -Inf), 10, 0.5, -0.5, log.p = TRUE), c(1, 1, 1))
  expect_identical(qtables(c(0.3, 1), 10, 0, 0, lower.tail = FALSE), c(1, 1))
  expect_identical(qnew_tables(0.2, n, 3, 1, 0.2, -0.2), 0)
})

test_that("table counts are drawn at any size, as integers while they fit", {
  set.seed(4)
  expect_type(rtables(3, 1e12, 0, 1), "double")
  expect_type(rtables(3, 1e4, 0, 1), "integer")
  expect_type(rnew_tables(2, 3e9, 10, 4, 0.3, 1), "double")
  expect_true(all(rtables(5, 1e12, 0, 1) >= 1))
  expect_refused(quote(rtables(1, 2^53)), "must be below 2^53", "dovix_beyond_reach")
})

test_that("without a discount the quantiles past the chain's reach come from the transform", {
  # where both run, the transform's quantiles are the chain's, the ends of
  # the support and the lower and upper tails included
  probs <- c(1e-10, 0.01, 0.3, 0.5, 0.9, 1 - 1e-6)
  for (case in list(c(2e4, 1), c(5000, 300), c(300, 0.01))) {
    args <- recycle_all(list(x = probs, n = case[1], alpha = 0, theta = case[2]))
    for (lower in c(TRUE, FALSE)) {
      expect_identical(law_quantile(args, tables_family, lower, FALSE, exact_reach = -1),
                       qtables(probs, case[1], 0, case[2], lower.tail = lower),
                       label = sprintf("n = %g, theta = %g, lower.tail = %s", case[1], case[2], lower))
    }
  }
  # at sizes the chain cannot reach, in a fraction of a second
  expect_lte(abs(qtables(0.5, 1e300) - expected_tables(1e300)), 1)
  expect_lte(abs(qnew_tables(0.5, 1e12, 20, 5) - expected_new_tables(1e12, 20, 5)), 1)
  n <- 1e12
  centre <- expected_tables(n, 0, 3)
  spread <- sqrt(var_tables(n, 0, 3))
  q <- qtables(c(0.025, 0.5, 0.975), n, 0, 3)
  expect_lt(max(abs(q - (centre + qnorm(c(0.025, 0.5, 0.975)) * spread))), 2)
})

test_that("far counts on both sides of a law are answered together as one by one", {
  # a Newton step from the low window to a count 94,000 tables on would
  # leave the concentrations' range
  k <- c(307, 94381)
  together <- dtables(k, 1e5, 0.3, 1e6, log = TRUE)
  expect_identical(together, c(dtables(k[1], 1e5, 0.3, 1e6, log = TRUE),
                               dtables(k[2], 1e5, 0.3, 1e6, log = TRUE)))
  expect_lt(together[1], -3e5)
})
