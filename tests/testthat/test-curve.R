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

# The arguments of each call that the current plot made to the graphics
# engine routine `routine` (C_rect, C_plotXY, ...), from its display list.
drawn <- function(routine) {
  calls <- recordPlot()[[1]]
  Filter(Negate(is.null), lapply(calls, function(call) {
    if (identical(call[[2]][[1]]$name, routine)) call[[2]][-1]
  }))
}

test_that("the plots draw and return what they drew", {
  pdf(NULL)
  dev.control("enable")
  on.exit(dev.off())
  fit <- fit_gcrp(frequencies = tomato_est)
  alpha <- coef(fit)[["alpha"]]
  theta <- coef(fit)[["theta"]]
  spectrum <- plot(fit, sizes = 1:40, level = 0.9)
  expect_identical(spectrum$size, as.numeric(1:40))
  counts <- setNames(as.numeric(tomato_est), names(tomato_est))[as.character(1:40)]
  expect_identical(spectrum$observed, unname(ifelse(is.na(counts), 0, counts)))
  mean <- expected_frequencies(1:40, nobs(fit), alpha, theta)
  variance <- var_frequencies(1:40, nobs(fit), alpha, theta)
  expect_equal(spectrum$expected, mean)
  # the band of a count law with the same mean and variance
  ends <- mapply(count_quantiles, mean, variance, MoreArgs = list(probs = c(0.05, 0.95)))
  expect_identical(spectrum$lower, ends[1, ])
  expect_identical(spectrum$upper, ends[2, ])
  # what was drawn, on the log(1 + y) axis: the band, the mean, every count,
  # zeros included
  band <- drawn("C_rect")[[1]]
  expect_equal(expm1(c(band[[2]], band[[4]])), c(spectrum$lower, spectrum$upper))
  xy <- drawn("C_plotXY")
  expect_equal(expm1(xy[[2]][[1]]$y), spectrum$expected)
  expect_equal(expm1(xy[[3]][[1]]$y), spectrum$observed)
  # what a user passes replaces the defaults; a plain axis on request
  plain <- plot(fit, sizes = 1:5, main = "genes", xlab = "words", ylim = c(0, 2000), log = "")
  expect_equal(drawn("C_plotXY")[[3]][[1]]$y, plain$observed)
  curve <- tables_curve(fit, c(10, 1000, 2000, 5000))
  expect_identical(plot(curve, coverage = TRUE, main = "genes"), curve)
  # the curve as drawn, its sizes marked; with sizes only above n the
  # dashed part starts at the observed sample
  marks <- drawn("C_plotXY")
  expect_equal(marks[[length(marks)]][[1]]$y, curve$coverage[order(curve$size)])
  plot(tables_curve(fit, 2586 * c(2, 3)))
  dashed <- drawn("C_plotXY")[[3]][[1]]
  expect_equal(dashed$x, c(2586, 2586 * c(2, 3)))
  expect_refused(quote(plot(curve, coverage = NA)), "`coverage` must be TRUE or FALSE")
  expect_refused(quote(plot(fit, sizes = integer(0))), "`sizes` must hold at least one value")
})

test_that("the plots hold in their frames what they draw", {
  pdf(NULL)
  on.exit(dev.off())
  # a band whose top is far above every count: the counts' axis reaches it
  spectrum <- plot(fit_gcrp(sizes = c(5, 3, 2, 1, 1)))
  expect_gt(max(spectrum$upper), 2 * max(spectrum$observed))
  expect_gte(par("usr")[4], log1p(max(spectrum$upper)))
  # sizes only above the sample: the sample is still in view
  plot(tables_curve(fit_gcrp(frequencies = tomato_est), 2586 * c(2, 3)))
  expect_lte(par("usr")[1], 2586)
})
