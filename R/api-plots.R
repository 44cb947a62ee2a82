# Pictures of a fit and of a curve, in base graphics.

# The observed number of tables of each size against the fit's mean
# spectrum, with a band of the mean give or take qnorm((1 + level) / 2)
# standard deviations.
plot.gcrp_fit <- function(x, sizes = NULL, level = 0.95, ...) {
  data <- x$data
  if (is.null(sizes)) sizes <- seq_len(min(max(data$size), 30))
  sizes <- check_count_vector(sizes, "sizes")
  check_nonempty(sizes, "sizes")
  level <- check_level(level)
  observed <- vapply(sizes, function(l) sum(data$count[data$size == l]), numeric(1))
  fitted <- fit_spectrum(x, sizes)
  expected <- fitted$expected
  band <- normal_band(expected, fitted$sd, level, lowest = 0)
  spectrum <- data.frame(size = sizes, observed = observed, expected = expected,
                         lower = band$lower, upper = band$upper)
  floor <- 0.5
  shown <- c(spectrum$observed, spectrum$upper)
  top <- max(shown[shown > 0], 1)
  plot(sizes, pmax(expected, floor), log = "y", type = "n", yaxt = "n",
       ylim = c(floor, top), xlab = "table size l", ylab = "tables of size l", ...)
  ticks <- 10^(0:ceiling(log10(top)))
  axis(2, at = ticks, labels = format(ticks, big.mark = ",", scientific = FALSE, trim = TRUE),
       las = 1, cex.axis = 0.8)
  polygon(c(sizes, rev(sizes)), c(pmax(spectrum$lower, floor), rev(pmax(spectrum$upper, floor))),
          col = adjustcolor("steelblue", 0.25), border = NA)
  lines(sizes, pmax(expected, floor), col = "steelblue", lwd = 2)
  seen <- observed > 0
  points(sizes[seen], observed[seen], pch = 16)
  legend("topright", bty = "n", pch = c(16, NA, 15), lty = c(NA, 1, NA), lwd = c(NA, 2, NA),
         col = c("black", "steelblue", adjustcolor("steelblue", 0.25)), pt.cex = c(1, 1, 2),
         legend = c("observed", "expected", sprintf("%g%% band", 100 * level)))
  invisible(spectrum)
}

# The curve: rarefied part solid, extrapolated part dashed, the band
# shaded, the observed sample marked; the coverage below it on request.
plot.tables_curve <- function(x, coverage = FALSE, ...) {
  coverage <- check_flag(coverage, "coverage")
  curve <- x[order(x$size), ]
  observed <- attr(x, "observed")
  if (coverage) {
    old <- par(mfrow = c(2, 1), mar = c(4, 4.5, 1, 1))
    on.exit(par(old))
  }
  plot(curve$size, curve$expected, type = "n", las = 1,
       ylim = range(c(curve$lower, curve$upper, observed[["k"]]), na.rm = TRUE),
       xlab = "sample size", ylab = "tables", ...)
  polygon(c(curve$size, rev(curve$size)), c(curve$lower, rev(curve$upper)),
          col = adjustcolor("steelblue", 0.25), border = NA)
  within <- curve$size <= observed[["n"]]
  lines(curve$size[within], curve$expected[within], col = "steelblue", lwd = 2)
  beyond <- curve$size >= observed[["n"]]
  # the dashed part starts from the observed sample when no size is n
  joined <- !any(curve$size == observed[["n"]]) && any(within)
  lines(c(if (joined) observed[["n"]], curve$size[beyond]),
        c(if (joined) observed[["k"]], curve$expected[beyond]), col = "steelblue", lwd = 2, lty = 2)
  points(observed[["n"]], observed[["k"]], pch = 16)
  if (coverage) {
    plot(curve$size, curve$coverage, type = "n", las = 1, ylim = c(0, 1),
         xlab = "sample size", ylab = "coverage")
    lines(curve$size[within], curve$coverage[within], lwd = 2)
    lines(curve$size[beyond], curve$coverage[beyond], lwd = 2, lty = 2)
  }
  invisible(x)
}
