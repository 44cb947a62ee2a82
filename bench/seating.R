# Time of one draw against the time R takes to produce the same uniforms.
#
#   R CMD INSTALL . && Rscript bench/seating.R [n] [repetitions]
#
# For each regime it prints the number of tables K of the last draw, the
# median time of rgcrp(n, alpha, theta), the median time of runif(n - 1)
# timed alternately with it in this process, and their ratio.  Each timing
# starts after a full garbage collection, so neither side pays for the
# other's garbage.
#
# A second table takes the draws to ten, thirty, a hundred and three
# hundred million customers and up to 51 million tables, three repetitions
# each, with the time per customer, so that a cost that grows with the
# tables shows at a glance. The last row needs about 5 GB of memory.
#
# A third table covers restaurants that stay small, where the plain
# table-by-table scan is hard to beat: it times the draw against that scan
# (the tests' compiled reference) on ready uniforms plus the time of
# runif(n - 1), so both sides pay for the same uniforms and allocations.
library(dovix)

args <- commandArgs(trailingOnly = TRUE)
n <- if (length(args) >= 1L) as.numeric(args[[1L]]) else 1e6
repetitions <- if (length(args) >= 2L) as.integer(args[[2L]]) else 11L

regimes <- data.frame(
  alpha = c(0, 0, 0, 0.5, 0.75, 0.9, 0.5),
  theta = c(1, 1e3, 1e5, 1, 1, 1, 1e3)
)
scale_regimes <- data.frame(
  n = c(1e7, 1e7, 1e7, 1e7, 1e7, 3e7, 1e8, 1e8, 1e8, 3e8),
  alpha = c(0.9, 0.95, 0.99, 0.5, 0, 0.9, 0.9, 0.5, 0, 0.9),
  theta = c(1, 1, 1, 1e4, 1e6, 1, 1, 1e4, 1e6, 1)
)
small_regimes <- data.frame(
  alpha = c(0, 0, 0, 0.3, 0.5),
  theta = c(0.1, 1, 10, 1, 0.1)
)

if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

# Medians of each timed expression, the expressions taking turns.
alternate <- function(..., times_each = repetitions) {
  timed <- eval(substitute(alist(...)))
  frame <- parent.frame()
  runs <- lapply(timed, function(e) function() eval(e, frame))
  apply(alternating_seconds(runs, times_each), 2, median)
}

compile_scan <- function() {
  dll <- compile_library("linear_scan", file.path("tests", "testthat", "compiled", "linear_scan.c"))
  getNativeSymbolInfo("linear_scan_labels", dll)
}

set.seed(20261216)
invisible(runif(n - 1))  # let the allocator settle before the first timing
invisible(rgcrp(n, 0.5, 1))
rows <- lapply(seq_len(nrow(regimes)), function(r) {
  alpha <- regimes$alpha[r]
  theta <- regimes$theta[r]
  median_s <- alternate(x <- rgcrp(n, alpha, theta), runif(n - 1))
  data.frame(
    alpha = alpha, theta = theta, K = max(x),
    draw_ms = round(1e3 * median_s[1], 1),
    runif_ms = round(1e3 * median_s[2], 1),
    ratio = round(median_s[1] / median_s[2], 2)
  )
})
cat(sprintf("n = %g, %d repetitions, %s\n", n, repetitions, R.version.string))
print(do.call(rbind, rows), row.names = FALSE)

scale_rows <- lapply(seq_len(nrow(scale_regimes)), function(r) {
  size <- scale_regimes$n[r]
  alpha <- scale_regimes$alpha[r]
  theta <- scale_regimes$theta[r]
  median_s <- alternate(x <- rgcrp(size, alpha, theta), runif(size - 1), times_each = 3L)
  data.frame(
    n = size, alpha = alpha, theta = theta, K = max(x),
    draw_s = round(median_s[1], 3),
    runif_s = round(median_s[2], 3),
    ratio = round(median_s[1] / median_s[2], 2),
    ns_per_customer = round(1e9 * median_s[1] / size, 1)
  )
})
cat("\nAt scale, 3 repetitions:\n")
print(do.call(rbind, scale_rows), row.names = FALSE)

scan <- compile_scan()
small_rows <- lapply(seq_len(nrow(small_regimes)), function(r) {
  alpha <- small_regimes$alpha[r]
  theta <- small_regimes$theta[r]
  u <- runif(n - 1)
  median_s <- alternate(x <- rgcrp(n, alpha, theta), runif(n - 1),
                        .Call(scan, u, alpha, theta))
  scan_s <- median_s[2] + median_s[3]
  data.frame(
    alpha = alpha, theta = theta, K = max(x),
    draw_ms = round(1e3 * median_s[1], 1),
    scan_ms = round(1e3 * scan_s, 1),
    ratio = round(median_s[1] / scan_s, 2)
  )
})
cat("\nSmall restaurants, against the plain scan (runif(n - 1) time added):\n")
print(do.call(rbind, small_rows), row.names = FALSE)
