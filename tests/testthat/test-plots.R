# The plots, read back from the display list of a null pdf device: what
# each panel drew, where its key went and what it lists, how its axes are
# labelled and what range they span.

# Each panel's calls to the graphics engine, a panel starting at each new
# plot, as (routine, arguments) pairs.
panels <- function() {
  calls <- lapply(recordPlot()[[1]], function(call) {
    list(routine = call[[2]][[1]]$name, args = call[[2]][-1])
  })
  starts <- cumsum(vapply(calls, function(call) identical(call$routine, "C_plot_new"), logical(1)))
  unname(split(calls, starts))
}

# The arguments of each call to `routine` (C_rect, C_plotXY, ...) that
# panel `panel` made.
drawn <- function(routine, panel = 1) {
  calls <- Filter(function(call) identical(call$routine, routine), panels()[[panel]])
  lapply(calls, `[[`, "args")
}

# Whether panel `panel` set a log x axis in every window it opened.
logged_x <- function(panel) {
  all(vapply(drawn("C_plot_window", panel), function(args) grepl("x", args[[3]]), logical(1)))
}

# The entries of a panel's key: the labels legend() wrote.
key_entries <- function(panel = 1) unname(drawn("C_text", panel)[[1]][[2]])

# The box of what a panel's key drew, in user units (log10 on a log x
# axis): its line samples and symbols on the left, its labels' rows, and
# their text on the right, as wide as the labels are in characters of the
# key's own line samples, which legend() draws two characters long.
key_box <- function(panel = 1, xlog = FALSE) {
  to_x <- if (xlog) log10 else identity
  text <- drawn("C_text", panel)[[1]]
  rows <- text[[1]]$y
  samples <- drawn("C_segments", panel)[[1]]
  character <- (to_x(samples[[3]][1]) - to_x(samples[[1]][1])) / 2
  symbols <- drawn("C_plotXY", panel)
  symbols <- symbols[[length(symbols)]][[1]]
  text_chars <- max(strwidth(text[[2]], units = "inches", cex = 1)) / (par("cex") * par("cin")[1])
  half_row <- if (length(rows) > 1) abs(diff(rows[1:2])) / 2 else 0
  c(left = min(to_x(c(samples[[1]], symbols$x))),
    right = max(to_x(text[[1]]$x)) + text_chars * character,
    bottom = min(rows) - half_row, top = max(rows) + half_row)
}

# Whether anything drawn between (x, low) and (x, high), joined by straight
# lines from one x to the next, or at single points, lies in `box`.
meets <- function(box, x, low, high = low, joined = TRUE) {
  force(high)
  if (joined && length(x) > 1) {
    steps <- seq(0, 1, length.out = 200)
    between <- function(v) unlist(lapply(seq_len(length(v) - 1), function(i) v[i] + steps * (v[i + 1] - v[i])))
    x <- between(x)
    low <- between(low)
    high <- between(high)
  }
  any(x >= box[["left"]] & x <= box[["right"]] & high >= box[["bottom"]] & low <= box[["top"]])
}

# A community of about 21,000 individuals in about 225 species, of
# lognormal abundances, like a large forest plot.
forest_sizes <- function() {
  set.seed(7)
  counts <- rmultinom(1, 21000, rlnorm(240, meanlog = 0, sdlog = 1.9))[, 1]
  counts[counts > 0]
}

# A null device of a size a figure is drawn at, keeping its display list.
open_display <- function() {
  pdf(NULL, width = 7, height = 5)
  dev.control("enable")
}

test_that("the spectrum plot draws the fit's spectrum and returns it", {
  open_display()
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
  # what was drawn, on the log(1 + y) axis: the band, the mean, every
  # count, zeros included
  band <- drawn("C_rect")[[1]]
  expect_equal(expm1(c(band[[2]], band[[4]])), c(spectrum$lower, spectrum$upper))
  xy <- drawn("C_plotXY")
  expect_equal(expm1(xy[[2]][[1]]$y), spectrum$expected)
  expect_equal(expm1(xy[[3]][[1]]$y), spectrum$observed)
  expect_identical(key_entries(), c("observed", "expected", "90% band"))
  # what a user passes replaces the defaults; a plain axis on request
  plain <- plot(fit, sizes = 1:5, main = "genes", xlab = "words", ylim = c(0, 2000), log = "")
  expect_equal(drawn("C_plotXY")[[3]][[1]]$y, plain$observed)
  titles <- unlist(lapply(drawn("C_title"), function(args) Filter(is.character, args)))
  expect_true(all(c("genes", "words", "tables of size l") %in% titles))
  expect_equal(par("usr")[4], 2000 * 1.04, tolerance = 0.01)
  expect_refused(quote(plot(fit, sizes = integer(0))), "`sizes` must hold at least one value")
})

test_that("the spectrum shows every size present by default, and says what sizes = leaves out", {
  open_display()
  on.exit(dev.off())
  sizes <- forest_sizes()
  spectrum <- plot(fit_gcrp(sizes = sizes))
  expect_identical(spectrum$size, as.numeric(seq_len(max(sizes))))
  expect_identical(sum(spectrum$observed), as.numeric(length(sizes)))
  # sizes over three decades on a log axis, a few dozen on a plain one
  expect_true(logged_x(1))
  expect_identical(nrow(plot(fit_gcrp(frequencies = tomato_est))), 27L)
  expect_false(logged_x(1))
  plot(fit_gcrp(frequencies = tomato_est), sizes = 1:12)
  note <- unlist(lapply(drawn("C_mtext"), `[[`, 1))
  left_out <- sum(tomato_est[as.numeric(names(tomato_est)) > 12])
  expect_identical(note, sprintf("not shown: %d tables of sizes 13 to 27", left_out))
  plot(fit_gcrp(frequencies = tomato_est))
  expect_length(drawn("C_mtext"), 0)
})

test_that("the axes are labelled in counts, clear of the margin's edge and of the y title", {
  open_display()
  on.exit(dev.off())
  fit <- fit_gcrp(frequencies = tomato_est)
  plot(fit, sizes = 1:1e5)
  axes <- drawn("C_axis")
  labels <- unlist(lapply(axes, `[[`, 3))
  expect_false(any(grepl("e[+-]", labels)))
  expect_true(all(c("1", "100", "100,000") %in% labels))
  # the log(1 + y) axis labelled below 10 too, at 1, 2, 5 in each decade
  # where there is room
  plot(fit)
  counts <- Filter(function(args) args[[1]] == 2 && is.character(args[[3]]), drawn("C_axis"))[[1]][[3]]
  expect_identical(counts, c("0", "1", "2", "5", "10", "20", "50", "100", "200", "500", "1,000", "2,000"))
  # large counts: the widest label within the margin, the title next to it
  plot(tables_curve(fit, c(10, 2586, 1e6)))
  counts <- Filter(function(args) args[[1]] == 2 && is.character(args[[3]]), drawn("C_axis"))[[1]][[3]]
  expect_true("100,000" %in% counts)
  label_lines <- max(strwidth(counts, units = "inches", cex = 0.85)) / par("csi")
  ylab <- Filter(function(args) identical(args[[4]], "tables"), drawn("C_title"))[[1]]
  title_line <- ylab[[5]]
  expect_gt(title_line, label_lines + 0.5)
  expect_lt(title_line, label_lines + 2)
  expect_lt(title_line + 1, par("mar")[2])
  # no room kept for a title that is not there
  expect_lt(par("mai")[3], 0.2)
})

test_that("the keys list what was drawn and nothing else", {
  open_display()
  on.exit(dev.off())
  fit <- fit_gcrp(frequencies = tomato_est)
  plot(tables_curve(c(1, 1, 2, 3, 3, 3, 4, 5, 5, 6), 1:10))
  expect_identical(key_entries(), c("rarefied", "95% band", "observed sample"))
  plot(tables_curve(fit, 2586))
  expect_identical(key_entries(), "observed sample")
  expect_length(drawn("C_polygon"), 0)
  # no band where it has no width: the largest sizes, which no model expects
  spectrum <- plot(fit, sizes = 1000:1001)
  expect_identical(spectrum$upper, c(0, 0))
  expect_identical(key_entries(), c("observed", "expected"))
  # a lone rarefied coverage is a point, not a line
  plot(tables_curve(fit, c(10, 2586, 5000)), coverage = TRUE)
  expect_identical(key_entries(2), c("extrapolated", "observed sample"))
  plot(tables_curve(fit, c(10, 100, 2586, 5000)), coverage = TRUE)
  expect_identical(key_entries(1), c("rarefied", "extrapolated", "95% band", "observed sample"))
  expect_identical(key_entries(2), c("rarefied", "extrapolated", "observed sample"))
})

test_that("the keys sit where nothing is drawn", {
  open_display()
  on.exit(dev.off())
  small <- tables_curve(fit_gcrp(sizes = c(5, 3, 2, 1, 1)), 0:40)
  observed <- attr(small, "observed")
  off_the_curve <- function(curve, box) {
    expect_false(meets(box, curve$size, curve$lower, curve$upper))
    expect_false(meets(box, curve$size, curve$expected, joined = FALSE))
    expect_false(meets(box, observed[["n"]], observed[["k"]]))
  }
  plot(small)
  off_the_curve(small, key_box())
  tomato <- fit_gcrp(frequencies = tomato_est)
  sparse <- tables_curve(tomato, c(10, 100, 1000, 2586, 1e4, 1e5))
  observed <- attr(sparse, "observed")
  plot(sparse, log = "x")
  logged <- transform(sparse, size = log10(size))
  off_the_curve(logged, key_box(xlog = TRUE))
  # a frame too flat for any corner to be free: its top is raised instead
  pdf(NULL, width = 7, height = 2.5)
  dev.control("enable")
  plot(small)
  off_the_curve(small, key_box())
  expect_gt(par("usr")[4], max(small$upper) * 1.2)
  dev.off()
  # y limits the user fixed are kept, and the key goes above the frame,
  # within its width, in rows where one is too wide
  pdf(NULL, width = 5, height = 4)
  dev.control("enable")
  plot(sparse, ylim = c(0, 30000))
  box <- key_box()
  usr <- par("usr")
  expect_equal(usr[3:4], c(0, 30000) + c(-1, 1) * 1200)
  expect_gt(box[["bottom"]], usr[4])
  expect_gte(box[["left"]], usr[1])
  expect_lte(box[["right"]], usr[2])
  dev.off()
  # the coverage panel's key is off the coverage
  plot(small, coverage = TRUE)
  expect_false(meets(key_box(2), small$size, small$coverage))
  # the spectrum's key off its band's steps, its mean and its counts
  for (fit in list(tomato, fit_gcrp(sizes = c(5, 3, 2, 1, 1)))) {
    spectrum <- plot(fit)
    box <- key_box()
    expect_false(any(spectrum$size + 0.5 >= box[["left"]] & spectrum$size - 0.5 <= box[["right"]] &
                       log1p(spectrum$upper) >= box[["bottom"]] & log1p(spectrum$lower) <= box[["top"]]))
    expect_false(meets(box, spectrum$size, log1p(spectrum$expected)))
    expect_false(meets(box, spectrum$size, log1p(spectrum$observed), joined = FALSE))
  }
})

test_that("the coverage panel fits its range to the coverages and shares the curve's x axis and styles", {
  open_display()
  on.exit(dev.off())
  fit <- fit_gcrp(sizes = forest_sizes())
  n <- nobs(fit)
  curve <- tables_curve(fit, c(5000, 10000, n, 2 * n, 5 * n))
  expect_true(all(curve$coverage > 0.9))
  plot(curve, coverage = TRUE, log = "x")
  expect_true(logged_x(1))
  expect_true(logged_x(2))
  window <- par("usr")[3:4]
  expect_lte(window[1], min(curve$coverage))
  expect_gte(window[2], max(curve$coverage))
  expect_gt(window[1], 0.85)
  expect_lt(window[2], 1.05)
  # solid and dashed in the curve's colour, the dashed part from the
  # observed sample, which is marked
  lines_of <- function(panel) {
    Filter(function(args) identical(args[[2]], "l"), drawn("C_plotXY", panel))
  }
  top <- lines_of(1)
  bottom <- lines_of(2)
  expect_identical(lapply(bottom, `[[`, 4), lapply(top, `[[`, 4))
  expect_identical(lapply(bottom, `[[`, 5), lapply(top, `[[`, 5))
  at_n <- curve$coverage[curve$size == n]
  expect_equal(bottom[[2]][[1]]$x, c(n, 2 * n, 5 * n))
  expect_equal(bottom[[2]][[1]]$y[1], at_n)
  marked <- drawn("C_plotXY", 2)
  expect_true(any(vapply(marked, function(args) {
    identical(args[[2]], "p") && identical(args[[1]]$x, n) && isTRUE(all.equal(args[[1]]$y, at_n))
  }, logical(1))))
  # where n is not among the sizes, the dashed part still starts from the
  # sample's own coverage, which the curve carries
  skipping <- tables_curve(fit, c(5000, 10000, 2 * n, 5 * n))
  plot(skipping, coverage = TRUE)
  dashed <- lines_of(2)[[2]][[1]]
  expect_equal(dashed$x, c(n, 2 * n, 5 * n))
  expect_equal(dashed$y[1], at_n)
  expect_equal(attr(skipping, "observed")[["coverage"]], at_n)
  # one panel again for the next plot
  expect_identical(par("mfrow"), c(1L, 1L))
  expect_refused(quote(plot(curve, coverage = NA)), "`coverage` must be TRUE or FALSE")
})

test_that("the curve runs through the observed sample and returns what it drew", {
  open_display()
  on.exit(dev.off())
  fit <- fit_gcrp(frequencies = tomato_est)
  curve <- tables_curve(fit, c(10, 1000, 5000))
  expect_identical(plot(curve, main = "genes"), curve)
  lines <- Filter(function(args) identical(args[[2]], "l"), drawn("C_plotXY"))
  expect_equal(lines[[1]][[1]]$x, c(10, 1000, 2586))
  expect_equal(lines[[1]][[1]]$y, c(curve$expected[1:2], 1825))
  expect_equal(lines[[2]][[1]]$x, c(2586, 5000))
  expect_equal(lines[[2]][[1]]$y, c(1825, curve$expected[3]))
  # the band closes at the sample, where it has no width
  band <- drawn("C_polygon")[[1]]
  expect_equal(band[[1]], c(10, 1000, 2586, 5000, 5000, 2586, 1000, 10))
  expect_equal(band[[2]][c(3, 6)], c(1825, 1825))
})

test_that("the plots hold in their frames what they draw", {
  open_display()
  on.exit(dev.off())
  # a band whose top is far above every count: the counts' axis reaches it
  spectrum <- plot(fit_gcrp(sizes = c(5, 3, 2, 1, 1)))
  expect_gt(max(spectrum$upper), 2 * max(spectrum$observed))
  expect_gte(par("usr")[4], log1p(max(spectrum$upper)))
  # sizes only above the sample: the sample is still in view
  plot(tables_curve(fit_gcrp(frequencies = tomato_est), 2586 * c(2, 3)))
  expect_lte(par("usr")[1], 2586)
})

test_that("a size asked for twice draws the picture of the size asked for once", {
  open_display()
  on.exit(dev.off())
  fit <- fit_gcrp(sizes = c(5, 1))
  # n = 6 among the sizes twice, and a size below it twice, in any order
  for (coverage in c(FALSE, TRUE)) {
    expect_no_warning(plot(tables_curve(fit, c(9, 6, 3, 6, 3)), coverage = coverage))
    twice <- panels()
    plot(tables_curve(fit, c(3, 6, 9)), coverage = coverage)
    expect_identical(twice, panels(), info = sprintf("coverage = %s", coverage))
  }
})

test_that("on a small device the raised frame holds the key above all that is drawn", {
  pdf(NULL, width = 2, height = 2)
  dev.control("enable")
  on.exit(dev.off())
  spectrum <- plot(fit_gcrp(sizes = c(50, 20, 10, 5, 3, 3, 2, 1, 1, 1)))
  box <- key_box()
  usr <- par("usr")
  # no corner is free here: the frame was raised above the counts' range
  highest <- log1p(max(c(spectrum$observed, spectrum$upper, 1)))
  expect_gt(usr[4], highest)
  expect_gte(box[["bottom"]], highest)
  expect_lte(box[["top"]], usr[4])
  expect_gte(box[["left"]], usr[1])
  expect_lte(box[["right"]], usr[2])
})

test_that("the coverage panel's range holds the sample's own coverage where no size reaches n", {
  open_display()
  on.exit(dev.off())
  fit <- fit_gcrp(sizes = c(50, 20, 10, 5, 3, 3, 2, 1, 1, 1))
  curve <- tables_curve(fit, c(10, 30, 50))
  seen <- attr(curve, "observed")
  expect_true(all(curve$size < seen[["n"]]))
  expect_gt(seen[["coverage"]], max(curve$coverage))
  plot(curve, coverage = TRUE)
  window <- par("usr")[3:4]
  expect_lte(window[1], min(curve$coverage))
  expect_gte(window[2], seen[["coverage"]])
})

test_that("incidence plots are drawn as the partition fits' are, in their own words", {
  open_display()
  on.exit(dev.off())
  fit <- fit_incidence(quadrats, finite = TRUE)
  spectrum <- plot(fit, detections = 1:15)
  counts <- rowSums(quadrats)
  expect_identical(spectrum$observed, as.numeric(tabulate(counts, 15)))
  note <- unlist(lapply(drawn("C_mtext"), `[[`, 1))
  expect_identical(note, sprintf("not shown: %d species detected in %d to %d units", sum(counts > 15),
                                 min(counts[counts > 15]), max(counts)))
  expect_identical(key_entries(), c("observed", "expected", "95% band"))
  # every count by default, and the axes titled in units and species
  expect_identical(plot(fit)$detections, as.numeric(seq_len(max(counts))))
  expect_length(drawn("C_mtext"), 0)
  titles <- unlist(lapply(drawn("C_title"), function(args) unlist(args[1:4])))
  expect_true(all(c("units a species is detected in, r", "species detected in r units") %in% titles))
  # iNEXT's Chao2 extrapolation has no band past T: none is drawn there,
  # and the frame holds its curve
  units <- c(10, 40, 80, 320)
  chao2 <- incidence_curve(quadrats, units, extrapolate = "chao2")
  plot(chao2, coverage = TRUE)
  band <- drawn("C_polygon")[[1]]
  expect_lte(max(band[[1]]), 40)
  expect_gte(par("usr")[4], max(chao2$coverage))
  plot(chao2, main = "Chao2")
  expect_gte(par("usr")[4], max(chao2$expected))
  expect_identical(key_entries(), c("rarefied", "extrapolated", "95% band", "observed sample"))
  plot(incidence_curve(fit, units), coverage = TRUE)
  expect_gt(max(drawn("C_polygon")[[1]][[1]]), 40)
})
