# Writes tests/testthat/fixtures/incidence-curve.csv and chao2.csv: iNEXT's
# species-against-units curve for incidence data (rarefied below the T
# units, observed at T, Chao2-extrapolated above) with its sample
# coverage, and its Chao2 estimate with the log-normal 95% interval, for
# the tests to compare with incidence_curve() and richness() without
# needing iNEXT. The curve is written to 15 significant digits, Chao2 as
# ChaoRichness() prints it (three decimals). Run from the package root
# with iNEXT installed in a library of its own (it is not a dependency):
#   Rscript tools/incidence-reference.R /path/to/library
args <- commandArgs(TRUE)
if (length(args)) .libPaths(c(args[1], .libPaths()))
library(iNEXT)
# incidence_freq vectors: the units first, then each species' detection
# count; with and without units shared by two species (Q2 = 0), none seen
# once (Q1 = 0), and a survey of 400 units
set.seed(41)
many <- c(400, rbinom(150, 400, rbeta(150, 0.3, 20)))
many <- many[c(TRUE, many[-1] > 0)]
samples <- list(c(10, 5, 3, 3, 2, 1, 1, 1, 1), c(12, 6, 4, 1, 1, 1, 3, 3, 7),
                c(20, rep(1, 6), 2, 5, 9, 12, 2, 17), c(8, 3, 3, 4, 2, 2, 5),
                c(15, 1, 1, 1, 1, 2, 2, 3, 4, 6, 8, 14, 15), many)
rows <- lapply(samples, function(x) {
  units <- x[1]
  t <- sort(unique(c(1, 2, round(units * c(0.25, 0.5, 0.9)), units - 1, units, units + 1,
                     round(units * c(1.5, 2, 3)))))
  out <- iNEXT(x, q = 0, datatype = "incidence_freq", size = t, nboot = 0)$iNextEst$size_based
  data.frame(incidence_freq = paste(x, collapse = " "), units = out$t, method = out$Method,
             species = sprintf("%.15g", out$qD), coverage = sprintf("%.15g", out$SC))
})
write_fixture <- function(table, file, header) {
  writeLines(header, file)
  suppressWarnings(write.table(table, file, sep = ",", row.names = FALSE, append = TRUE))
}
write_fixture(do.call(rbind, rows), "tests/testthat/fixtures/incidence-curve.csv",
              sprintf("# iNEXT %s, iNEXT(x, q = 0, datatype = \"incidence_freq\", size = t, nboot = 0)",
                      packageVersion("iNEXT")))
chao <- lapply(samples, function(x) {
  chao <- ChaoRichness(x, datatype = "incidence_freq", conf = 0.95)
  data.frame(incidence_freq = paste(x, collapse = " "), estimate = chao[["Estimator"]],
             std_error = chao[["Est_s.e."]], lower = chao[["95% Lower"]], upper = chao[["95% Upper"]])
})
write_fixture(do.call(rbind, chao), "tests/testthat/fixtures/chao2.csv",
              sprintf("# iNEXT %s, ChaoRichness(x, datatype = \"incidence_freq\", conf = 0.95)",
                      packageVersion("iNEXT")))
