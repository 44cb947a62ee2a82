# Pictures of a fit and of a curve, in base graphics.

# The observed number of tables of each size against the fit's mean
# spectrum, with a band of probability `level` from a count law of the same
# mean and variance. The counts are drawn on a log(1 + y) axis, so that
# sizes with no table and means below one show as they are.
plot.gcrp_fit <- function(x, sizes = NULL, level = 0.95, ...) {
  with_front_call({
    data <- x$data
    if (is.null(sizes)) sizes <- seq_len(min(max(data$size), 30))
    sizes <- check_count_vector(sizes, "sizes")
    check_nonempty(sizes, "sizes")
    level <- check_level(level)
    spectrum <- fitted_spectrum(x, sizes, level)
    plot_spectrum(spectrum, level, ...)
    invisible(spectrum)
  })
}

# The curve: rarefied part solid, extrapolated part dashed, the band
# shaded, the observed sample marked, with a legend; the coverage below it
# on request.
plot.tables_curve <- function(x, coverage = FALSE, ...) {
  with_front_call({
    coverage <- check_flag(coverage, "coverage")
    plot_curve(x, coverage, ...)
    invisible(x)
  })
}

# The spectrum on a log(1 + y) axis (or, with log = "" or "x" in `...`, a
# plain one), labelled in counts: the band as steps of counts, the mean as a
# line, the observed counts as points, zeros on the axis's floor. What the
# user passes in `...` (labels, a title, limits in counts) overrides the
# defaults, as in base R's plot methods.
plot_spectrum <- function(spectrum, level, ...) {
  dots <- list(...)
  logged <- is.null(dots$log) || grepl("y", dots$log)
  lift <- if (logged) log1p else identity
  top <- max(c(spectrum$observed, spectrum$upper, 1))
  frame <- list(x = spectrum$size, y = lift(spectrum$expected), type = "n", yaxt = "n",
                ylim = c(0, top), xlab = "table size l", ylab = "tables of size l")
  frame[names(dots)] <- dots
  frame$ylim <- lift(frame$ylim)
  frame$log <- if (is.null(dots$log)) "" else gsub("y", "", dots$log)
  do.call(plot, frame)
  ticks <- if (logged) c(0, 10^(0:ceiling(log10(top)))) else pretty(c(0, top))
  axis(2, at = lift(ticks), labels = format_count(ticks),
       las = 1, cex.axis = 0.8)
  half <- 0.5
  rect(spectrum$size - half, lift(spectrum$lower), spectrum$size + half, lift(spectrum$upper),
       col = adjustcolor("steelblue", 0.25), border = NA)
  lines(spectrum$size, lift(spectrum$expected), col = "steelblue", lwd = 2)
  points(spectrum$size, lift(spectrum$observed), pch = 16)
  legend("topright", bty = "n", pch = c(16, NA, 15), lty = c(NA, 1, NA), lwd = c(NA, 2, NA),
         col = c("black", "steelblue", adjustcolor("steelblue", 0.25)), pt.cex = c(1, 1, 2),
         legend = c("observed", "expected", sprintf("%g%% band", 100 * level)))
}

# The curve and, on request, its coverage, one panel each. The sizes are
# marked where the curve was worked out, so that a kink between sparse
# sizes is not read as a feature; the observed sample is always in view.
# What the user passes in `...` (labels, a title, limits) overrides the
# defaults of the first panel.
plot_curve <- function(x, coverage, ...) {
  curve <- x[order(x$size), ]
  observed <- attr(x, "observed")
  n <- observed[["n"]]
  k <- observed[["k"]]
  dots <- list(...)
  old <- par(mar = c(4, 6, if (is.null(dots$main)) 1 else 3, 1),
             mfrow = if (coverage) c(2, 1) else c(1, 1))
  on.exit(par(old))
  frame <- list(x = curve$size, y = curve$expected, type = "n", xaxt = "n", yaxt = "n",
                xlim = range(c(curve$size, n)),
                ylim = range(c(curve$lower, curve$upper, k), na.rm = TRUE),
                xlab = "sample size", ylab = "")
  frame[names(dots)] <- dots
  do.call(plot, frame)
  axis(1, at = axTicks(1), labels = format_count(axTicks(1)))
  axis(2, at = axTicks(2), labels = format_count(axTicks(2)), las = 1, cex.axis = 0.85)
  if (is.null(dots$ylab)) title(ylab = "tables", line = 4.5)
  polygon(c(curve$size, rev(curve$size)), c(curve$lower, rev(curve$upper)),
          col = adjustcolor("steelblue", 0.25), border = NA)
  within <- curve$size <= n
  beyond <- curve$size >= n
  # the dashed part starts from the observed sample when no size is n
  joined <- !any(curve$size == n) && any(curve$size > n)
  lines(curve$size[within], curve$expected[within], col = "steelblue", lwd = 2)
  lines(c(if (joined) n, curve$size[beyond]), c(if (joined) k, curve$expected[beyond]),
        col = "steelblue", lwd = 2, lty = 2)
  points(curve$size, curve$expected, pch = 20, cex = 0.6, col = "steelblue")
  points(n, k, pch = 16)
  legend("bottomright", bty = "n", cex = 0.85,
         lty = c(1, 2, NA, NA), lwd = c(2, 2, NA, NA), pch = c(NA, NA, 15, 16),
         pt.cex = c(NA, NA, 2, 1),
         col = c("steelblue", "steelblue", adjustcolor("steelblue", 0.25), "black"),
         legend = c("rarefied", "extrapolated",
                    sprintf("%g%% band", 100 * attr(x, "level")), "observed sample"))
  if (coverage) {
    plot(curve$size, curve$coverage, type = "n", las = 1, ylim = c(0, 1), xaxt = "n",
         xlim = frame$xlim, xlab = "sample size", ylab = "")
    axis(1, at = axTicks(1), labels = format_count(axTicks(1)))
    title(ylab = "coverage", line = 4.5)
    lines(curve$size[within], curve$coverage[within], lwd = 2)
    lines(curve$size[beyond], curve$coverage[beyond], lwd = 2, lty = 2)
    points(curve$size, curve$coverage, pch = 20, cex = 0.6)
  }
}
