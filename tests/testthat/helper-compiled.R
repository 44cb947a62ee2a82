# Sources compiled by R CMD SHLIB in a temporary folder into a library
# that is never installed, with `flags` for the preprocessor; headers are
# copied beside them.
compiled_sources <- function(name, sources, headers = character(), flags = "") {
  folder <- tempfile(name)
  dir.create(folder)
  file.copy(c(sources, headers), folder)
  writeLines(paste("PKG_CPPFLAGS =", flags), file.path(folder, "Makevars"))
  built <- file.path(folder, paste0(name, .Platform$dynlib.ext))
  log <- in_folder(folder, system2(file.path(R.home("bin"), "R"),
                                   c("CMD", "SHLIB", "-o", basename(built), basename(sources)),
                                   stdout = TRUE, stderr = TRUE))
  if (!file.exists(built)) stop("could not compile ", name, ":\n", paste(log, collapse = "\n"))
  dyn.load(built)
}

in_folder <- function(dir, code) {
  old <- setwd(dir)
  on.exit(setwd(old))
  force(code)
}

# The linear-scan reference in C, compiled once per test run.
compiled_reference <- local({
  dll <- NULL
  function() {
    if (is.null(dll)) dll <<- compiled_sources("linear_scan", test_path("compiled", "linear_scan.c"))
    dll
  }
})

linear_scan <- function(u, alpha, theta) {
  .Call(getNativeSymbolInfo("linear_scan_labels", compiled_reference()),
        as.double(u), as.double(alpha), as.double(theta))
}

# Runs `code` under another generator kind, then restores the session's
# kind and state.
with_generator <- function(kind, code) {
  old_kind <- RNGkind()
  old_seed <- random_state()
  on.exit({
    RNGkind(old_kind[1L], old_kind[2L], old_kind[3L])
    if (is.null(old_seed)) rm(".Random.seed", envir = globalenv())
    else assign(".Random.seed", old_seed, envir = globalenv())
  })
  suppressWarnings(RNGkind(kind))
  force(code)
}

# Runs `code` with RNGkind("user-supplied") handing out exactly `u`; returns
# the value and the draws left.
with_fed_uniforms <- function(u, code) {
  dll <- compiled_reference()
  .Call(getNativeSymbolInfo("feed_uniforms", dll), as.double(u))
  with_generator("user-supplied", list(
    value = force(code),
    left = .Call(getNativeSymbolInfo("uniforms_left", dll))
  ))
}

# A draw from the session's generator against the compiled scan fed by
# runif(n - 1) from the same seed: the same labels, the same state after.
expect_scan_draw <- function(seed, n, alpha, theta, draw = rgcrp(n, alpha, theta)) {
  set.seed(seed)
  drawn <- force(draw)
  after_draw <- .Random.seed
  set.seed(seed)
  expected <- linear_scan(runif(n - 1), alpha, theta)
  info <- sprintf("%s, seed %d, alpha = %g, theta = %g, n = %d, tables = %d",
                  RNGkind()[1], seed, alpha, theta, n, max(expected, 0L))
  expect_identical(drawn, expected, info = info)
  expect_identical(after_draw, .Random.seed, info = info)
  invisible(drawn)
}

# Uniforms aimed at the scan's running sums at table boundaries, for `count`
# customers after the partition `prefix`, and the labels the scan gives them;
# with `spread`, aims that miss the sums by up to 2^spread grid steps, at
# any table or among the `newest`.
boundary_uniforms <- function(prefix, alpha, theta, count, seed, spread = 0L, newest = 0L) {
  out <- .Call(getNativeSymbolInfo("boundary_uniforms", compiled_reference()),
               as.integer(prefix), as.double(alpha), as.double(theta),
               as.integer(count), as.integer(seed), as.integer(spread), as.integer(newest))
  list(u = out[[1]], labels = out[[2]])
}

# Draws n customers from `seed`, then `count` more aimed at the running sums
# of that draw (see boundary_uniforms()): they must be seated as the scan
# seats them, taking every uniform fed.
expect_aimed_seats <- function(alpha, theta, n, seed, count, spread = 0L) {
  set.seed(seed)
  prefix_u <- runif(n - 1)
  set.seed(seed)
  prefix <- rgcrp(n, alpha, theta)
  aimed <- boundary_uniforms(prefix, alpha, theta, count, seed, spread)
  fed <- with_fed_uniforms(c(prefix_u, aimed$u), rgcrp(n + count, alpha, theta))
  info <- sprintf("alpha = %.17g, theta = %g, tables = %d", alpha, theta, max(prefix))
  expect_identical(fed$value[-seq_len(n)], aimed$labels, info = info)
  expect_identical(fed$left, 0, info = info)
}

# A cluster of worker processes on this machine. On a busy machine a worker
# can take longer to start and call back than makeCluster() waits for when
# it starts them all at once; they are started one after another, with
# time to spare, and the start is tried again before it is given up.
start_cluster <- function(workers, tries = 3) {
  for (try in seq_len(tries)) {
    cluster <- tryCatch(parallel::makePSOCKcluster(workers, setup_strategy = "sequential",
                                                   timeout = 600),
                        error = function(e) if (try == tries) stop(e) else NULL)
    if (!is.null(cluster)) return(cluster)
    Sys.sleep(5)
  }
}

# Runs `code` with the portable node operations (SSE2 on x86-64), which
# the kernel otherwise leaves for AVX2 where the processor has it: it reads
# DOVIX_PORTABLE_NODES once a draw, when it plants the tree.
with_portable_nodes <- function(code) {
  old <- Sys.getenv("DOVIX_PORTABLE_NODES", unset = NA)
  Sys.setenv(DOVIX_PORTABLE_NODES = "1")
  on.exit(if (is.na(old)) Sys.unsetenv("DOVIX_PORTABLE_NODES") else Sys.setenv(DOVIX_PORTABLE_NODES = old))
  force(code)
}

# Whether this processor has AVX2, where the system tells.
has_avx2 <- function() {
  flags <- tryCatch(readLines("/proc/cpuinfo", warn = FALSE), error = function(e) character())
  any(grepl("^flags.*\\bavx2\\b", flags))
}
