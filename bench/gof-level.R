# The level and power of spectrum_test(): the share of samples whose test
# rejects at 5%, with its binomial standard error, on draws of each family's
# own model (the level) and on communities the families do not hold: 300
# species of lognormal (sdlog 1.5) or geometric (ratio 0.98) abundances
# (the power). Each case seeds itself, so a case's rate does not depend on
# which others run or in what order.
#
#   R CMD INSTALL . && Rscript bench/gof-level.R [samples] [nsim] [cases]
#
# `cases` is a comma-separated list of the case numbers below (all by
# default). A bootstrap of the finite family costs one finite fit a refit,
# some 0.2 s at n = 2000, so that 100 samples of 99 refits take half an hour.
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
samples <- if (length(args) >= 1L) as.integer(args[[1L]]) else 100L
nsim <- if (length(args) >= 2L) as.integer(args[[2L]]) else 99L

lognormal <- function(n) {
  sizes <- stats::rmultinom(1L, n, stats::rlnorm(300, 0, 1.5))[, 1L]
  sizes[sizes > 0]
}
geometric <- function(n) {
  sizes <- stats::rmultinom(1L, n, 0.98^seq_len(300))[, 1L]
  sizes[sizes > 0]
}

cases <- list(
  list("level", "finite", "m = 100, alpha = -1, n = 500", function() rsizes(500, -1, 100), TRUE, NULL),
  list("level", "finite", "m = 300, alpha = -0.5, n = 2000", function() rsizes(2000, -0.5, 150), TRUE, NULL),
  list("level", "two-parameter", "alpha = 0.25, theta = 20, n = 2000", function() rsizes(2000, 0.25, 20),
       FALSE, NULL),
  list("level", "alpha fixed at 0", "theta = 20, n = 2000", function() rsizes(2000, 0, 20), FALSE, 0),
  list("level", "alpha fixed at 0.5", "theta = 5, n = 2000", function() rsizes(2000, 0.5, 5), FALSE, 0.5),
  list("level", "alpha fixed at 0 (exact)", "theta = 3, n = 25", function() rsizes(25, 0, 3), FALSE, 0),
  list("power", "finite", "lognormal, 300 species, n = 2000", function() lognormal(2000), TRUE, NULL),
  list("power", "finite", "geometric, 300 species, n = 2000", function() geometric(2000), TRUE, NULL),
  list("power", "two-parameter", "lognormal, 300 species, n = 2000", function() lognormal(2000), FALSE, NULL)
)
chosen <- if (length(args) >= 3L) as.integer(strsplit(args[[3L]], ",")[[1L]]) else seq_along(cases)

cat(sprintf("R %s, %d samples a case, %d refits or draws a test; rejection at 5%%\n\n",
            getRversion(), samples, nsim))
for (i in chosen) {
  case <- cases[[i]]
  set.seed(1000 + i)
  started <- proc.time()[["elapsed"]]
  p <- vapply(seq_len(samples), function(r) {
    repeat {
      sizes <- case[[4L]]()
      if (length(sizes) >= 2L && any(sizes > 1)) break
    }
    fit <- if (case[[5L]]) fit_gcrp(sizes = sizes, finite = TRUE) else
      fit_gcrp(sizes = sizes, alpha = case[[6L]])
    spectrum_test(fit, nsim = nsim)$p.value
  }, 1)
  rate <- mean(p <= 0.05)
  cat(sprintf("%2d %-5s %-26s %-36s rejected %.3f (se %.3f); P(p <= 0.10) %.3f; %.0f s\n", i,
              case[[1L]], case[[2L]], case[[3L]], rate, sqrt(rate * (1 - rate) / samples),
              mean(p <= 0.10), proc.time()[["elapsed"]] - started))
}
