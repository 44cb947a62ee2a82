# Writes tests/testthat/fixtures/chao1.csv: Chao1 and its log-normal 95%
# interval as iNEXT's ChaoRichness() prints them (three decimals), for
# samples with and without doubletons, for the tests to compare with
# richness() without needing iNEXT. Run from the package root with iNEXT
# installed in a library of its own (it is not a dependency):
#   Rscript tools/chao1-reference.R /path/to/library
args <- commandArgs(TRUE)
if (length(args)) .libPaths(c(args[1], .libPaths()))
library(iNEXT)
samples <- list(c(5, 1, 1, 1, 3, 4), c(10, 1, 1, 1, 1, 7, 3), c(rep(1, 6), 4, 5, 9, 12),
                c(20, 1, 3, 1, 1, 1, 1, 1, 6), c(8, 2, 1, 1, 1, 2, 5), c(30, 12, 2, 2, 2, 1, 1),
                c(rep(1, 40), rep(2, 3), 10, 50))
rows <- lapply(samples, function(x) {
  chao <- ChaoRichness(x, datatype = "abundance", conf = 0.95)
  data.frame(sizes = paste(x, collapse = " "), estimate = chao[["Estimator"]],
             lower = chao[["95% Lower"]], upper = chao[["95% Upper"]])
})
out <- do.call(rbind, rows)
writeLines(sprintf("# iNEXT %s, ChaoRichness(x, datatype = \"abundance\", conf = 0.95)",
                   packageVersion("iNEXT")), "tests/testthat/fixtures/chao1.csv")
suppressWarnings(write.table(out, "tests/testthat/fixtures/chao1.csv", sep = ",", row.names = FALSE,
                             append = TRUE))
