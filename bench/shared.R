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
