# What the benchmarks share: a timer, the one loop that times several
# calls in turns, and a compile step for C sources. Sourced from the
# package's root.

# Seconds of evaluating `expr`, after a full garbage collection, so that no
# timing pays for garbage left by the one before.
seconds <- function(expr) {
  gc(verbose = FALSE)
  start <- Sys.time()
  force(expr)
  as.numeric(difftime(Sys.time(), start, units = "secs"))
}

# The seconds of each of `runs` (functions of no argument), `rounds` times:
# in each round every run starts from the same seed, and the order turns
# round by round, so that neither a warm nor a cold cache favours one. A
# matrix with a row per round and a column per run.
alternating_seconds <- function(runs, rounds) {
  times <- matrix(NA_real_, rounds, length(runs), dimnames = list(NULL, names(runs)))
  for (round in seq_len(rounds)) {
    order <- if (round %% 2L == 1L) seq_along(runs) else rev(seq_along(runs))
    for (j in order) {
      set.seed(round)
      times[round, j] <- seconds(runs[[j]]())
    }
  }
  times
}

# For each pairing, `f` against its `baseline`: the median seconds of `f`
# and the median of the per-pair ratios.
print_paired_ratios <- function(pairings, pairs) {
  for (pairing in pairings) {
    times <- alternating_seconds(list(pairing$f, pairing$baseline), pairs)
    cat(sprintf("%-62s %8.3f s  ratio %7.1f\n", pairing$label, median(times[, 1L]),
                median(times[, 1L] / times[, 2L])))
  }
}

# C or C++ sources compiled by R CMD SHLIB into a temporary shared library
# and loaded; headers (and a Makevars) are copied beside them.
compile_library <- function(name, sources, headers = character()) {
  build <- tempfile(name)
  dir.create(build)
  file.copy(c(sources, headers), build)
  library_file <- file.path(build, paste0(name, .Platform$dynlib.ext))
  output <- system2(file.path(R.home("bin"), "R"),
                    c("CMD", "SHLIB", "-o", shQuote(library_file),
                      shQuote(file.path(build, basename(sources)))),
                    stdout = TRUE, stderr = TRUE)
  if (!file.exists(library_file)) stop("could not compile ", name, ":\n", paste(output, collapse = "\n"))
  dyn.load(library_file)
}
