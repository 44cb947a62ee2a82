# Paired timing of the discounted laws of the number of tables at a million
# customers: the contour window that the installed package now reads them
# from, against the chain customer by customer that it took before, both in
# this process (options(dovix.exact_seconds = Inf) sends a law back to the
# chain). Each pair makes the same call, the order alternating between
# pairs; printed are the median seconds of each and the median of the
# per-pair ratios (below 1: the contours are faster), with the largest
# relative difference between their answers. At 1e8 customers the chain
# would take hours, so the contours are timed alone, with the window's
# total mass and its mean against expected_tables().
#
#   R CMD INSTALL . && Rscript bench/contour-laws.R [pairs] [chain_pairs] [part]
#
# `chain_pairs` (default 1) is for the two calls whose chain takes near
# three minutes each; `pairs` (default 3) for the rest. `part` = "1e8"
# times only the calls at 1e8 customers.
suppressMessages(library(dovix))
args <- commandArgs(trailingOnly = TRUE)
pairs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 3L
chain_pairs <- if (length(args) >= 2L) as.integer(args[[2L]]) else 1L
part <- if (length(args) >= 3L) args[[3L]] else "all"
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

by_chain <- function(f) function() {
  old <- options(dovix.exact_seconds = Inf)
  on.exit(options(old))
  f()
}
relative_gap <- function(a, b) {
  if (identical(a, b)) return("identical")
  gap <- abs(a - b) / pmax(abs(b), 1e-300)
  sprintf("largest relative difference %.1e", max(gap[is.finite(gap)], 0))
}

cases <- list(
  list(label = "qtables(c(.05, .95), 1e6, 0.5, 1)", pairs = chain_pairs,
       f = function() qtables(c(0.05, 0.95), 1e6, 0.5, 1)),
  list(label = "ptables(838, 1e6, 0.5, 1)", pairs = chain_pairs,
       f = function() ptables(838, 1e6, 0.5, 1)),
  list(label = "dtables(1:2000, 1e6, 0.5, 1)", pairs = pairs,
       f = function() dtables(1:2000, 1e6, 0.5, 1)),
  list(label = "dnew_tables(0:4000, 1e6, 2e4, 300, 0.5, 1)", pairs = pairs,
       f = function() dnew_tables(0:4000, 1e6, 2e4, 300, 0.5, 1))
)
if (part == "all") {
  cat(sprintf("contours against the chain, %d pairs (%d for the chain's three-minute calls)\n",
              pairs, chain_pairs))
}
for (case in if (part == "all") cases) {
  # the answers are kept from the timed runs: the chain's take minutes
  answers <- list()
  kept <- function(name, f) function() answers[[name]] <<- f()
  times <- alternating_seconds(list(contour = kept("contour", case$f),
                                    chain = kept("chain", by_chain(case$f))), case$pairs)
  same <- relative_gap(answers$contour, answers$chain)
  cat(sprintf("%-44s contour %6.2f s  chain %7.1f s  ratio %.4f  %s\n", case$label,
              median(times[, "contour"]), median(times[, "chain"]),
              median(times[, "contour"] / times[, "chain"]), same))
}

cat("\nat 1e8 customers, the contours alone (the chain would take hours)\n")
big <- list(
  list(label = "qtables(c(.05, .95), 1e8, 0.5, 1)", f = function() qtables(c(0.05, 0.95), 1e8, 0.5, 1)),
  list(label = "ptables(8388, 1e8, 0.5, 1)", f = function() ptables(8388, 1e8, 0.5, 1)),
  list(label = "dtables(1:1e5, 1e8, 0.5, 1)", f = function() dtables(1:1e5, 1e8, 0.5, 1)),
  list(label = "qtables(c(.05, .95), 1e8, 0.3, 10)", f = function() qtables(c(0.05, 0.95), 1e8, 0.3, 10)),
  # a window of 4.2e7 counts, past the default gigabyte
  list(label = "qtables(c(.05, .95), 1e8, 0.9, 1), 4 gigabytes", f = function() {
    old <- options(dovix.max_gigabytes = 4)
    on.exit(options(old))
    qtables(c(0.05, 0.95), 1e8, 0.9, 1)
  })
)
for (case in big) {
  times <- vapply(seq_len(pairs), function(i) seconds(case$f()), 1)
  cat(sprintf("%-48s contour %6.2f s (least %.2f s of %d)\n", case$label, median(times), min(times),
              pairs))
}
p <- dtables(1:1e5, 1e8, 0.5, 1)
cat(sprintf("dtables(1:1e5, 1e8, 0.5, 1): mass %.15f, mean's relative gap to expected_tables() %.1e\n",
            sum(p), abs(sum(seq_along(p) * p) / expected_tables(1e8, 0.5, 1) - 1)))
