# Rarefaction by enumeration: every subsample of m of the customers, the
# tables it holds, and the chance that one more customer drawn from the
# rest sits at a table the subsample has not seen.
rarefied_by_enumeration <- function(labels, m) {
  n <- length(labels)
  subsets <- combn(n, m)
  tables <- apply(subsets, 2, function(s) length(unique(labels[s])))
  unseen <- apply(subsets, 2, function(s) mean(!labels[-s] %in% labels[s]))
  list(mean = mean(tables), variance = mean(tables^2) - mean(tables)^2,
       coverage = 1 - mean(unseen))
}

test_that("the rarefied curve is that of every subsample", {
  labels <- c(1, 1, 1, 2, 2, 3, 4, 1, 5, 5)
  data <- summarise_sizes(as.double(tabulate(labels)))
  for (m in c(1, 2, 5, 9)) {
    exact <- rarefied_by_enumeration(labels, m)
    rare <- rarefied_tables(m, data)
    expect_equal(rare$expected, exact$mean, tolerance = 1e-13, info = sprintf("m = %d", m))
    expect_equal(rare$variance, exact$variance, tolerance = 1e-12, info = sprintf("m = %d", m))
    expect_equal(rare$coverage, exact$coverage, tolerance = 1e-13, info = sprintf("m = %d", m))
  }
  curve <- tables_curve(labels, c(2, 5, 10))
  expect_s3_class(curve, "tables_curve")
  expect_identical(curve$method, c("rarefied", "rarefied", "observed"))
  expect_identical(curve$expected[3], 5)
  expect_true(all(curve$lower <= curve$expected & curve$expected <= curve$upper))
})

test_that("the rarefied band is the normal one, and the full sample's coverage is Chao and Jost's", {
  # three singletons and two doubletons among ten customers
  labels <- c(1, 1, 1, 2, 2, 3, 4, 6, 5, 5)
  m <- c(2, 4, 6)
  curve <- tables_curve(labels, c(m, 10), level = 0.9)
  z <- qnorm(0.95)
  for (j in seq_along(m)) {
    exact <- rarefied_by_enumeration(labels, m[j])
    expect_equal(c(curve$lower[j], curve$upper[j]),
                 c(max(exact$mean - z * sqrt(exact$variance), 1),
                   min(exact$mean + z * sqrt(exact$variance), m[j], 6)),
                 tolerance = 1e-12, info = sprintf("m = %d", m[j]))
  }
  # 1 - f1 / n (n - 1) f1 / ((n - 1) f1 + 2 f2), n = 10, f1 = 3, f2 = 2
  expect_equal(curve$coverage[4], 1 - 3 / 10 * 27 / 31, tolerance = 1e-15)
})

test_that("large tables take the runs where the running product would be too long", {
  data <- partition_summary(c(3e6, 5, 2, 1), c(1, 2, 1, 3))
  m <- c(10, 1e5, 2e6)
  by_runs <- local({
    by_product <- 0
    environment(rarefied_tables) <- environment()
    rarefied_tables(m, data)
  })
  expect_equal(rarefied_tables(m, data), by_runs, tolerance = 1e-10)
})

test_that("above the sample the curve is the fit's, and the two parts meet", {
  fit <- fit_gcrp(frequencies = tomato_est)
  n <- nobs(fit)
  curve <- tables_curve(fit, c(100, n, n + 1000, n + 1e6), level = 0.9)
  expect_identical(curve$method, c("rarefied", "observed", "extrapolated", "extrapolated"))
  k <- as.numeric(sum(tomato_est))
  expect_identical(curve$expected[2], k)
  band <- predict(fit, c(1000, 1e6), level = 0.9)
  expect_equal(curve$expected[3:4], k + band$expected)
  expect_equal(curve$lower[3:4], k + band$lower)
  expect_equal(curve$coverage[2:4], 1 - predict(fit, c(0, 1000, 1e6))$discovery)
  # the curve is increasing, and so is the coverage beyond n
  wide <- tables_curve(fit, c(round(seq(10, n, length.out = 20)), round(n * c(1.2, 2, 3))))
  expect_true(all(diff(wide$expected) > 0))
  expect_true(all(diff(wide$coverage[wide$size >= n]) > 0))
})

test_that("a curve refuses what it cannot give", {
  labels <- c("a", "b", "a")
  size <- "`size` must be a vector of finite whole numbers >= 0"
  expect_all_refused(list(
    list(quote(tables_curve(labels, 4)), "sizes above the observed 3 customers need a fit"),
    list(quote(tables_curve(character(0), 1)), "the partition is empty: there is nothing to rarefy"),
    list(quote(tables_curve(labels, -1)), size),
    list(quote(tables_curve(labels, 1.5)), size),
    list(quote(tables_curve(labels, NA)), size),
    list(quote(tables_curve(labels, 2, level = 1)), "`level` must be a single number strictly between 0 and 1"),
    list(quote(tables_curve(list(1, 2), 1)), "`x` must be a vector or factor of table labels"),
    list(quote(tables_curve(fit_gcrp(c(1, 1, 2)), 2, sizes = c(2, 1))), "a fit carries its partition")
  ))
  one_table <- tables_curve(rep(1, 5), 1:5)
  expect_identical(one_table$expected, rep(1, 5))
  # no sizes: no points; one customer: the coverage of Good and Turing, 0
  empty <- tables_curve(fit_gcrp(frequencies = tomato_est), numeric(0))
  expect_identical(nrow(empty), 0L)
  expect_named(empty, c("size", "method", "expected", "lower", "upper", "coverage"))
  expect_identical(tables_curve(1, 0:1)$coverage, c(0, 0))
  # a trillion tables of one: a subsample of m holds m tables, each seen with
  # chance m / n, which 1 - (chance missed) would lose to rounding
  trillion <- tables_curve(frequencies = c(`1` = 1e12, `2` = 1), size = c(1, 2, 10))
  expect_equal(trillion$expected, c(1, 2, 10), tolerance = 1e-12)
})

test_that("the partition can be given as labels, sizes or frequencies", {
  labels <- c(1, 1, 1, 2, 2, 3, 4, 6, 5, 5)
  by_labels <- tables_curve(labels, 1:10)
  expect_identical(tables_curve(sizes = c(3, 2, 1, 1, 2, 1), size = 1:10), by_labels)
  expect_identical(tables_curve(frequencies = c(`1` = 3, `2` = 2, `3` = 1), size = 1:10), by_labels)
})
