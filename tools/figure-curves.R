# Draws the README's figures of the plot methods into man/figures/, at the
# size a figure is published at (7 inches wide, 150 dpi): a fit's spectrum
# against the data and curves of tables against sample size, with their
# coverage, for the tomato reads, a small sample, a bare partition and a
# community of forest-plot size. About a second.
#
#   R CMD INSTALL . && Rscript tools/figure-curves.R
library(dovix)

draw_figure <- function(name, height, plotting) {
  png(file.path("man", "figures", name), width = 7, height = height, units = "in", res = 150)
  on.exit(dev.off())
  plotting()
}

# About 21,000 trees of about 225 species, of lognormal abundances, as in
# a 50 ha tropical forest plot.
forest_sizes <- function() {
  set.seed(7)
  counts <- rmultinom(1, 21000, rlnorm(240, meanlog = 0, sdlog = 1.9))[, 1]
  counts[counts > 0]
}

tomato <- fit_gcrp(frequencies = tomato_est)
small <- fit_gcrp(sizes = c(5, 3, 2, 1, 1))
forest <- fit_gcrp(sizes = forest_sizes())
n_forest <- nobs(forest)

draw_figure("spectrum-tomato.png", 5, function() plot(tomato))
draw_figure("spectrum-forest.png", 5, function() plot(forest))
draw_figure("curve-tomato.png", 5, function() {
  plot(tables_curve(tomato, c(10, 100, 1000, 2586, 1e4, 1e5)), log = "x")
})
draw_figure("curve-small.png", 7, function() plot(tables_curve(small, 0:40), coverage = TRUE))
draw_figure("curve-partition.png", 5, function() {
  plot(tables_curve(c(1, 1, 2, 3, 3, 3, 4, 5, 5, 6), 1:10))
})
draw_figure("curve-forest.png", 7, function() {
  sizes <- c(round(10^seq(1, log10(n_forest), length.out = 25)), n_forest * c(1.5, 2, 3, 5))
  plot(tables_curve(forest, sizes), coverage = TRUE, log = "x")
})
