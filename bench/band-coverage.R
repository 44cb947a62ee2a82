# How often the predictive bands cover the new tables that the process
# itself brings: partitions of n customers drawn at known parameters, fitted,
# and the new tables among m more drawn given the observed n and k, against
# the plug-in band and the band over the estimate's uncertainty.
#
#   R CMD INSTALL . && Rscript bench/band-coverage.R [replicates]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
replicates <- if (length(args) >= 1L) as.integer(args[[1L]]) else 200L

cases <- data.frame(alpha = c(0.5, 0.5, 0, 0.3), theta = c(5, 5, 10, 50), n = c(2000, 2000, 2000, 5000),
                    m = c(4000, 40000, 40000, 1e5))
set.seed(2026)
cat(sprintf("%d replicates of each case; 95%% bands\n\n", replicates))
cat(sprintf("%-28s %10s %12s\n", "case", "plug-in", "parameters"))
for (r in seq_len(nrow(cases))) {
  covered <- with(cases[r, ], vapply(seq_len(replicates), function(i) {
    x <- rgcrp(n, alpha, theta)
    fit <- fit_gcrp(x)
    k <- max(x)
    truth <- rnew_tables(1, m, n, k, alpha, theta)
    plug <- predict(fit, m)
    mixed <- predict(fit, m, band = "parameters")
    c(plug$lower <= truth && truth <= plug$upper, mixed$lower <= truth && truth <= mixed$upper)
  }, logical(2)))
  with(cases[r, ], cat(sprintf("%-28s %10.3f %12.3f\n",
                               sprintf("alpha %g, theta %g, n %g, m %g", alpha, theta, n, m),
                               mean(covered[1, ]), mean(covered[2, ]))))
}
