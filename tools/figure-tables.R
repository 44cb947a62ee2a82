# Draws the README's figure: tables against customers on log-log axes, one
# sampled draw per (alpha, theta) with the expected count over it.
#
#   R CMD INSTALL . && Rscript tools/figure-tables.R
library(dovix)

n <- 1e6
regimes <- data.frame(
  alpha = c(0, 0, 0.5, 0.8),
  theta = c(1, 100, 1, 1),
  colour = c("#1b9e77", "#d95f02", "#7570b3", "#e7298a")
)
at <- unique(round(10^seq(0, log10(n), length.out = 200)))

png(file.path("man", "figures", "tables.png"), width = 1400, height = 1000, res = 200)
par(mar = c(4, 4, 1, 1))
plot(NA, xlim = c(1, n), ylim = c(1, n), log = "xy", xaxt = "n", yaxt = "n",
     xlab = "customers n", ylab = "occupied tables K")
ticks <- 10^(0:6)
axis(1, at = ticks, labels = c("1", "10", "100", "1e3", "1e4", "1e5", "1e6"))
axis(2, at = ticks, labels = c("1", "10", "100", "1e3", "1e4", "1e5", "1e6"), las = 1)
set.seed(2026)
for (r in seq_len(nrow(regimes))) {
  with(regimes[r, ], {
    tables <- cummax(rgcrp(n, alpha, theta))
    points(at, tables[at], pch = 16, cex = 0.35, col = colour)
    lines(at, expected_tables(at, alpha, theta), col = colour, lwd = 1.5)
  })
}
legend("topleft", bty = "n", lwd = 1.5, col = regimes$colour,
       legend = sprintf("alpha = %g, theta = %g", regimes$alpha, regimes$theta))
legend("bottomright", bty = "n", pch = c(16, NA), lty = c(NA, 1),
       legend = c("one draw", "expected_tables()"))
invisible(dev.off())
