# Times of the posterior and of the curve, each against a baseline of the
# same size in this process (see print_paired_ratios()).
#
#   R CMD INSTALL . && Rscript bench/posterior.R [pairs]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
pairs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 5L
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

chains <- rgamma(1e4, 2, 1)
fit <- fit_gcrp(frequencies = tomato_est)
set.seed(1)
big <- rgcrp(1e6, 0.5, 10)
pairings <- list(
  list(label = "update_theta, 1e4 chains, alpha = 0 / rgamma of 1e4",
       f = function() update_theta(chains, 1e6, 3000, 0, 2, 1),
       baseline = function() rgamma(1e4, 2, 1)),
  list(label = "update_theta, 1e4 chains, k = 50, alpha = 0.5 / rgamma of 1e4",
       f = function() update_theta(chains, 1e6, 50, 0.5, 2, 1),
       baseline = function() rgamma(1e4, 2, 1)),
  list(label = "rposterior(1000) given the tomato data / fit_gcrp",
       f = function() rposterior(1000, frequencies = tomato_est, shape = 1, rate = 0.001),
       baseline = function() fit_gcrp(frequencies = tomato_est)),
  list(label = "tables_curve, 100 rarefied sizes, 1e6 customers / table(x)",
       f = function() tables_curve(big, round(seq(1e4, 1e6, length.out = 100))),
       baseline = function() table(big)),
  list(label = "tables_curve of a fit, 10 sizes above n / predict",
       f = function() tables_curve(fit, 2586 * (2:11)),
       baseline = function() predict(fit, 2586 * (1:10)))
)
print_paired_ratios(pairings, pairs)
