test_that("rcontinue follows the exact law of the continuations", {
  x <- c(1L, 1L, 2L, 1L)
  set.seed(20261217)
  for (params in list(c(0, 1), c(0.5, 2), c(0.3, -0.2))) {
    exact <- all_continuations(x, 3, params[1], params[2])
    keys <- vapply(exact$y, paste, character(1), collapse = "")
    draws <- replicate(20000, paste(rcontinue(3, x, params[1], params[2]), collapse = ""))
    expect_true(all(draws %in% keys))
    observed <- tabulate(match(draws, keys), nbins = length(keys))
    expect_gt(chi_square_p(observed, exact$p), 1e-3, label = paste(params, collapse = ", "))
  }
})

test_that("rcontinue keeps the labels of x and numbers new tables after them", {
  set.seed(3)
  y <- rcontinue(200, c(10L, 20L, 10L), 0.5, 5)
  expect_type(y, "integer")
  expect_true(all(y %in% c(10L, 20L) | y > 20L))
  opened <- unique(y[y > 20L])
  expect_identical(opened, 20L + seq_along(opened))  # in order of first use
  z <- rcontinue(50, c("b", "1", "b"), 0.5, 5)
  expect_type(z, "character")
  # new tables take the first whole numbers that x does not use, "1" being taken
  opened <- unique(z[!z %in% c("b", "1")])
  expect_identical(opened, as.character(1 + seq_along(opened)))
  f <- rcontinue(30, factor(c("p", "q"), levels = c("q", "p")), 0.5, 5)
  expect_s3_class(f, "factor")
  expect_identical(levels(f)[1:2], c("q", "p"))
  # the edges: nobody new, everybody new, nothing to continue
  expect_identical(rcontinue(6, c(2, 2), 0.3, -0.3), rep(2, 6))
  expect_identical(rcontinue(4, c(1L, 2L, 1L), 0.5, Inf), 3:6)
  expect_identical(rcontinue(0, c(1L, 2L)), integer(0))
  set.seed(4)
  fresh <- rcontinue(10, integer(0), 0.5, 1)
  set.seed(4)
  expect_identical(fresh, rgcrp(10, 0.5, 1))
  set.seed(9)
  a <- rcontinue(100, c(1, 2, 2), 0.2, 3)
  set.seed(9)
  expect_identical(rcontinue(100, c(1, 2, 2), 0.2, 3), a)
})

test_that("rgem's weights have the stick-breaking law", {
  set.seed(11)
  for (params in list(c(0, 1), c(0.5, 1), c(0.25, 4))) {
    alpha <- params[1]
    theta <- params[2]
    draws <- replicate(20000, rgem(4, alpha, theta))
    # E P_j = E V_j prod_{i<j} (1 - E V_i), E V_j = (1 - alpha) / (1 + theta + (j - 1) alpha)
    v <- (1 - alpha) / (1 + theta + (0:3) * alpha)
    expected <- v * cumprod(c(1, 1 - v[-4]))
    error <- apply(draws, 1, sd) / sqrt(ncol(draws))
    expect_true(all(abs(rowMeans(draws) - expected) < 4 * error),
                label = sprintf("alpha = %g, theta = %g", alpha, theta))
  }
  w <- rgem(50, 0.5, 1)
  expect_equal(sum(w) + attr(w, "rest"), 1, tolerance = 1e-14)
  # a rest far below the weights' rounding, where 1 - sum(w) is 0: the
  # product of what each stick leaves, from the same draws
  set.seed(12)
  w <- rgem(300, 0, 0.5)
  set.seed(12)
  v <- rbeta(300, 1, 0.5)
  expect_lt(attr(w, "rest"), 1e-60)
  expect_lte(abs(attr(w, "rest") / exp(sum(log1p(-v))) - 1), 1e-12)
  expect_identical(as.vector(rgem(3, 0.3, -0.3)), c(1, 0, 0))
  expect_identical(attr(rgem(3, 0.3, -0.3), "rest"), 0)
  expect_identical(attr(rgem(0), "rest"), 1)
  expect_refused(quote(rgem(2, 0.5, -0.6)), "theta must be >= -alpha")
})

test_that("new tables get labels of x's own class that x does not use", {
  cases <- list(
    integer_max = c(.Machine$integer.max, 1L),
    huge = c(1e300, 1),
    near_exact_end = c(2^53 - 1, 5),
    infinite = c(Inf, 3),
    dates = as.Date(c("2020-01-01", "2020-01-01")),
    times = as.POSIXct(c("2020-01-01 10:00", "2020-01-01 10:00"), tz = "UTC"),
    complex = c(1 + 2i, 1 + 2i, 2 + 0i),
    factor = factor(c("1", "b"), levels = c("2", "1", "b"))
  )
  set.seed(6)
  for (name in names(cases)) {
    x <- cases[[name]]
    y <- rcontinue(40, x, 0.5, 20)
    expect_identical(class(y), class(x), info = name)
    expect_identical(typeof(y), typeof(x), info = name)
    expect_identical(attr(y, "tzone"), attr(x, "tzone"), info = name)
    new <- unique(y[!y %in% x])
    expect_false(anyNA(y), info = name)
    expect_gt(length(new), 0)
    # tables are told apart by their labels: as many labels as tables
    expect_identical(length(unique(c(x, y))), length(unique(x)) + length(new), info = name)
  }
  expect_identical(rcontinue(3, c(.Machine$integer.max, 1L), 0.5, Inf), 2:4)
  expect_identical(rcontinue(2, as.Date("2020-01-31"), 0.5, Inf), as.Date(c("2020-02-01", "2020-02-02")))
})

test_that("functions of one partition refuse a matrix and labels that cannot grow", {
  one <- "`x` must hold the labels of one partition, not a matrix: pass one column, x[, j]"
  refused <- list(
    list(quote(rcontinue(3, matrix(1:4, 2))), one),
    list(quote(seat_probabilities(matrix(1:4, 2))), one),
    list(quote(fit_gcrp(matrix(c(1, 1, 2, 3), 2))), one),
    list(quote(rcontinue(3, c(TRUE, FALSE))), "labels of type logical cannot name new tables"),
    list(quote(dgcrp(1:3, partitions = "diagonal")), "`partitions` must be one of")
  )
  expect_all_refused(refused)
})
