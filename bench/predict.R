# Paired A/B timing of predict() and estimate_theta(): the R code of a git
# revision against the installed package's, both in one R process. The
# revision's R files are sourced into an environment whose parent is the
# installed namespace (its compiled routines, imports and data), so its
# functions call one another and the installed ones only where it has no
# function of that name. Each pair runs both with the same arguments, the
# order alternating between pairs; the median of the per-pair ratios is
# printed (below 1: the installed package is faster), with whether the two
# give the same values.
#
#   R CMD INSTALL . && Rscript bench/predict.R [REV] [pairs]
args <- commandArgs(trailingOnly = TRUE)
revision <- if (length(args) >= 1L) args[[1L]] else "43069d0"
pairs <- if (length(args) >= 2L) as.integer(args[[2L]]) else 11L
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
suppressMessages(library(dovix))
source(file.path("bench", "shared.R"))

checked_out <- tempfile("predict-ab")
dir.create(checked_out)
if (system(sprintf("git archive %s R | tar -x -C %s", shQuote(revision), shQuote(checked_out))) != 0L) {
  stop("could not check out ", revision)
}
before <- new.env(parent = asNamespace("dovix"))
for (file in sort(list.files(file.path(checked_out, "R"), "[.]R$", full.names = TRUE))) {
  sys.source(file, before)
}

# A partition of 2e4 customers with a discount, and one without, and the
# sizes of an extrapolated curve to twice the sample, as iNEXT draws one.
set.seed(42)
discounted <- fit_gcrp(rgcrp(2e4, 0.5, 10))
flat <- fit_gcrp(rgcrp(2e4, 0, 50), alpha = 0)
sizes <- round(seq(2e4 / 100, 2e4, length.out = 100))
pairs_of_counts <- list(n = c(16, 200, 16975, 1e4, 2586, 1e5, 50, 3000),
                        k = c(7, 30, 24, 30, 1825, 300, 49, 2999))

cases <- list(
  list(label = "predict, alpha = 0.5 fit to 2e4, 100 sizes to 2n",
       after = function() predict(discounted, sizes),
       before = function() before$predict.gcrp_fit(discounted, sizes)),
  list(label = "predict, alpha = 0 fit to 2e4, 100 sizes to 2n",
       after = function() predict(flat, sizes),
       before = function() before$predict.gcrp_fit(flat, sizes)),
  list(label = "tables_curve, alpha = 0.5 fit, 200 sizes to 2n",
       after = function() tables_curve(discounted, round(seq(100, 4e4, length.out = 200))),
       before = function() before$tables_curve(discounted, round(seq(100, 4e4, length.out = 200)))),
  list(label = sprintf("estimate_theta, %d pairs", length(pairs_of_counts$n)),
       after = function() estimate_theta(pairs_of_counts$n, pairs_of_counts$k),
       before = function() before$estimate_theta(pairs_of_counts$n, pairs_of_counts$k))
)

# how far apart two results are: identical, or the largest relative gap
# between their numbers
difference <- function(a, b) {
  if (identical(a, b)) return("identical")
  numbers <- function(x) unlist(Filter(is.numeric, unclass(x)))
  x <- numbers(a)
  y <- numbers(b)
  gap <- abs(x - y) / pmax(abs(y), 1e-300)
  sprintf("largest relative difference %.1e", max(gap[is.finite(gap)], 0))
}

cat(sprintf("%s against the installed package, %d pairs\n", revision, pairs))
for (case in cases) {
  same <- difference(case$after(), case$before())
  times <- alternating_seconds(list(after = case$after, before = case$before), pairs)
  ratio <- times[, "after"] / times[, "before"]
  cat(sprintf("%-50s after %7.3f s  before %7.3f s  ratio %.3f (quartiles %.3f, %.3f)  %s\n",
              case$label, median(times[, "after"]), median(times[, "before"]), median(ratio),
              quantile(ratio, 0.25), quantile(ratio, 0.75), same))
}
