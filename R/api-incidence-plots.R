# Pictures of an incidence fit and of an incidence curve, in base graphics,
# drawn as the partition fits' are.

# The species detected in r units against the fit's expected numbers, with
# the band of each count's exact law, on a log(1 + y) axis.
plot.incidence_fit <- function(x, detections = NULL, level = 0.95, ...) {
  with_front_call({
    data <- x$data
    if (is.null(detections)) detections <- seq_len(min(max(data$size), 30))
    detections <- check_count_vector(detections, "detections")
    check_nonempty(detections, "detections")
    level <- check_level(level)
    spectrum <- incidence_spectrum(x, detections, level)
    draw_detection_spectrum(spectrum, level, ...)
    invisible(spectrum)
  })
}

# The curve: rarefied part solid, extrapolated part dashed, the band
# shaded, the observed sample marked; the coverage below it on request.
plot.incidence_curve <- function(x, coverage = FALSE, ...) {
  with_front_call({
    coverage <- check_flag(coverage, "coverage")
    draw_incidence_curve(x, coverage, ...)
    invisible(x)
  })
}

# The spectrum on a log(1 + y) axis (a plain one with log = "" or "x" in
# `...`), labelled in counts: the band as steps, the mean as a line, the
# observed counts as points. What the user passes in `...` overrides the
# defaults.
draw_detection_spectrum <- function(spectrum, level, ...) {
  dots <- list(...)
  logged <- is.null(dots$log) || grepl("y", dots$log)
  lift <- if (logged) log1p else identity
  top <- max(c(spectrum$observed, spectrum$upper, 1))
  frame <- list(x = spectrum$detections, y = lift(spectrum$expected), type = "n", yaxt = "n",
                ylim = c(0, top), xlab = "units a species is detected in, r",
                ylab = "species detected in r units")
  frame[names(dots)] <- dots
  frame$ylim <- lift(frame$ylim)
  frame$log <- if (is.null(dots$log)) "" else gsub("y", "", dots$log)
  do.call(plot, frame)
  ticks <- if (logged) c(0, 10^(0:ceiling(log10(top)))) else pretty(c(0, top))
  axis(2, at = lift(ticks), labels = format_count(ticks), las = 1, cex.axis = 0.8)
  rect(spectrum$detections - 0.5, lift(spectrum$lower), spectrum$detections + 0.5, lift(spectrum$upper),
       col = adjustcolor("steelblue", 0.25), border = NA)
  lines(spectrum$detections, lift(spectrum$expected), col = "steelblue", lwd = 2)
  points(spectrum$detections, lift(spectrum$observed), pch = 16)
  legend("topright", bty = "n", pch = c(16, NA, 15), lty = c(NA, 1, NA), lwd = c(NA, 2, NA),
         col = c("black", "steelblue", adjustcolor("steelblue", 0.25)), pt.cex = c(1, 1, 2),
         legend = c("observed", "expected", sprintf("%g%% band", 100 * level)))
}

# The curve and, on request, its coverage, one panel each, the units
# marked where the curve was worked out and the observed sample always in
# view. Where the Chao2 extrapolation has no band, none is shaded past T.
draw_incidence_curve <- function(x, coverage, ...) {
  curve <- x[order(x$units), ]
  observed <- attr(x, "observed")
  total <- observed[["units"]]
  k <- observed[["k"]]
  dots <- list(...)
  old <- par(mar = c(4, 6, if (is.null(dots$main)) 1 else 3, 1),
             mfrow = if (coverage) c(2, 1) else c(1, 1))
  on.exit(par(old))
  frame <- list(x = curve$units, y = curve$expected, type = "n", xaxt = "n", yaxt = "n",
                xlim = range(c(curve$units, total)),
                ylim = range(c(curve$lower, curve$upper, curve$expected, k), na.rm = TRUE),
                xlab = "sampling units", ylab = "")
  frame[names(dots)] <- dots
  do.call(plot, frame)
  axis(1, at = axTicks(1), labels = format_count(axTicks(1)))
  axis(2, at = axTicks(2), labels = format_count(axTicks(2)), las = 1, cex.axis = 0.85)
  if (is.null(dots$ylab)) title(ylab = "species", line = 4.5)
  banded <- !is.na(curve$lower)
  polygon(c(curve$units[banded], rev(curve$units[banded])),
          c(curve$lower[banded], rev(curve$upper[banded])),
          col = adjustcolor("steelblue", 0.25), border = NA)
  within <- curve$units <= total
  beyond <- curve$units >= total
  joined <- !any(curve$units == total) && any(curve$units > total)
  lines(curve$units[within], curve$expected[within], col = "steelblue", lwd = 2)
  lines(c(if (joined) total, curve$units[beyond]), c(if (joined) k, curve$expected[beyond]),
        col = "steelblue", lwd = 2, lty = 2)
  points(curve$units, curve$expected, pch = 20, cex = 0.6, col = "steelblue")
  points(total, k, pch = 16)
  extrapolation <- if (identical(attr(x, "extrapolate"), "chao2")) "Chao2 extrapolation" else "extrapolated"
  legend("bottomright", bty = "n", cex = 0.85,
         lty = c(1, 2, NA, NA), lwd = c(2, 2, NA, NA), pch = c(NA, NA, 15, 16),
         pt.cex = c(NA, NA, 2, 1),
         col = c("steelblue", "steelblue", adjustcolor("steelblue", 0.25), "black"),
         legend = c("rarefied", extrapolation, sprintf("%g%% band", 100 * attr(x, "level")),
                    "observed sample"))
  if (coverage) {
    plot(curve$units, curve$coverage, type = "n", las = 1, ylim = c(0, 1), xaxt = "n",
         xlim = frame$xlim, xlab = "sampling units", ylab = "")
    axis(1, at = axTicks(1), labels = format_count(axTicks(1)))
    title(ylab = "coverage", line = 4.5)
    lines(curve$units[within], curve$coverage[within], lwd = 2)
    lines(curve$units[beyond], curve$coverage[beyond], lwd = 2, lty = 2)
    points(curve$units, curve$coverage, pch = 20, cex = 0.6)
  }
}
