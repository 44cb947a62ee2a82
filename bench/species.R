# The finite-species fit at scale: fit_gcrp(finite = TRUE), which profiles
# the likelihood over whole numbers of species, its profile intervals and
# richness(), on partitions of n = 1e7 customers drawn from m species, each
# timed against the two-parameter fit of the same partition in alternating
# pairs with the same seed; the ratios say what the profile over m costs.
# richness() runs without its test of the spectrum (nsim = 0), whose
# bootstrap costs as many finite fits as it draws.
#
#   R CMD INSTALL . && Rscript bench/species.R [pairs]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
pairs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 5L

if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

n <- 1e7
cat(sprintf("R %s, n = %g, %d alternating pairs; median seconds and ratio to fit_gcrp(sizes)\n\n",
            getRversion(), n, pairs))
for (regime in list(c(a = 0.5, m = 1e3), c(a = 0.1, m = 1e5), c(a = 2, m = 1e6))) {
  set.seed(1)
  sizes <- rsizes(n, -regime[["a"]], regime[["a"]] * regime[["m"]])
  fit <- fit_gcrp(sizes = sizes, finite = TRUE)
  cat(sprintf("|alpha| = %g, m = %g: K = %d, %d distinct sizes; estimate m = %g, alpha = %.4g\n",
              regime[["a"]], regime[["m"]], length(sizes), length(unique(sizes)),
              coef(fit)[["species"]], coef(fit)[["alpha"]]))
  two <- function() fit_gcrp(sizes = sizes)
  print_paired_ratios(list(
    list(label = "  fit_gcrp(sizes, finite = TRUE)",
         f = function() fit_gcrp(sizes = sizes, finite = TRUE), baseline = two),
    list(label = "  confint(finite fit): alpha and m profiles",
         f = function() confint(fit), baseline = two),
    list(label = "  richness(finite fit)", f = function() richness(fit, nsim = 0), baseline = two)
  ), pairs)
}
