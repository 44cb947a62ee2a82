# What the benchmarks share: the tests' compile step, and a timing that
# starts after a full garbage collection, so that no timing pays for
# garbage left by the one before. Sourced from the package's root.
source(file.path("tests", "testthat", "helper-compile.R"))

seconds <- function(expr) {
  gc(verbose = FALSE)
  start <- Sys.time()
  force(expr)
  as.numeric(difftime(Sys.time(), start, units = "secs"))
}

# For each pairing, `f` against its `baseline` of the same size, the order
# alternating between pairs and the seed the same within one: the median
# seconds of `f` and the median of the per-pair ratios.
print_paired_ratios <- function(pairings, pairs) {
  for (pairing in pairings) {
    times <- matrix(NA_real_, pairs, 2L)
    for (p in seq_len(pairs)) {
      order <- if (p %% 2L == 1L) 1:2 else 2:1
      for (j in order) {
        set.seed(p)
        times[p, j] <- seconds(if (j == 1L) pairing$f() else pairing$baseline())
      }
    }
    cat(sprintf("%-62s %8.3f s  ratio %7.1f\n", pairing$label, median(times[, 1L]),
                median(times[, 1L] / times[, 2L])))
  }
}
