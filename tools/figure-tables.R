# Draws the README's figure: the number of occupied tables against the
# number of customers on log-log axes, for four (alpha, theta). Each regime
# shows where 90% of draws fall (between the 5% and 95% quantiles from
# qtables()), the mean from expected_tables(), and one draw. The bands are
# the slow part: about three minutes, most of it for alpha = 0.8.
#
#   R CMD INSTALL . && Rscript tools/figure-tables.R
library(dovix)

n <- 1e5
regimes <- data.frame(
  alpha = c(0, 0, 0.5, 0.8),
  theta = c(1, 100, 1, 1),
  colour = c("#1b9e77", "#d95f02", "#7570b3", "#e7298a")
)
band_at <- unique(round(10^seq(0, log10(n), length.out = 31)))
draw_at <- unique(round(10^seq(0, log10(n), length.out = 60)))
line_at <- unique(round(10^seq(0, log10(n), length.out = 200)))
draw_symbol <- list(pch = 16, cex = 0.55)

bands <- lapply(seq_len(nrow(regimes)), function(r) {
  with(regimes[r, ], vapply(band_at, function(m) qtables(c(0.05, 0.95), m, alpha, theta),
                            numeric(2)))
})
set.seed(2026)
draws <- lapply(seq_len(nrow(regimes)), function(r) {
  with(regimes[r, ], cummax(rgcrp(n, alpha, theta))[draw_at])
})

png(file.path("man", "figures", "tables.png"), width = 1400, height = 1000, res = 200)
par(mar = c(4, 5.4, 1, 1))
plot(NA, xlim = c(1, n), ylim = c(1, 10 * n), log = "xy", xaxt = "n", yaxt = "n",
     xlab = "customers n", ylab = "")
title(ylab = "occupied tables K", line = 4.3)
tick_labels <- function(ticks) format(ticks, big.mark = ",", scientific = FALSE, trim = TRUE)
axis(1, at = 10^(0:5), labels = tick_labels(10^(0:5)))
axis(2, at = 10^(0:5), labels = tick_labels(10^(0:5)), las = 1)
band_colour <- function(colour) adjustcolor(colour, alpha.f = 0.25)
for (r in seq_len(nrow(regimes))) {
  colour <- regimes$colour[r]
  polygon(c(band_at, rev(band_at)), c(bands[[r]][1, ], rev(bands[[r]][2, ])),
          col = band_colour(colour), border = NA)
  lines(line_at, expected_tables(line_at, regimes$alpha[r], regimes$theta[r]),
        col = colour, lwd = 1.5)
  points(draw_at, draws[[r]], pch = draw_symbol$pch, cex = draw_symbol$cex, col = colour)
}
# Every key is drawn with the plot's own symbols: a band is a translucent
# square, the mean a line, a draw a dot of the plotted size.
legend("topleft", bty = "n", lty = 1, lwd = 1.5, col = regimes$colour,
       pch = 22, pt.bg = band_colour(regimes$colour), pt.cex = 2.4, pt.lwd = 0.5,
       legend = sprintf("alpha = %g, theta = %g", regimes$alpha, regimes$theta))
legend("topright", bty = "n",
       col = c(band_colour("grey30"), "grey30", "grey30"),
       lty = c(0, 1, 0), lwd = 1.5, pch = c(15, NA, draw_symbol$pch),
       pt.cex = c(2.4, NA, draw_symbol$cex),
       legend = c("90% of draws (qtables)", "mean (expected_tables)", "one draw"))
invisible(dev.off())
