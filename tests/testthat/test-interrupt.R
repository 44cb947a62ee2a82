# A child R process starts a draw of many customers and is sent SIGINT; the
# draw must stop, return nothing and leave the seed as it was.
test_that("Ctrl-C stops a long draw and leaves the random stream untouched", {
  skip_on_os("windows")
  dir <- tempfile("interrupt")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE))
  script <- file.path(dir, "draw.R")
  pid_file <- file.path(dir, "pid")
  report <- file.path(dir, "report")
  writeLines(c(
    "library(dovix)",
    "set.seed(42)",
    "before <- .Random.seed",
    sprintf("writeLines(as.character(Sys.getpid()), %s)", deparse(pid_file)),
    "out <- tryCatch(rgcrp(2e8, 0.9, 1), interrupt = function(e) NULL)",
    "status <- if (is.null(out)) 'interrupted' else 'finished'",
    sprintf("writeLines(c(status, identical(before, .Random.seed)), %s)", deparse(report))
  ), script)
  system2(file.path(R.home("bin"), "Rscript"), c("--vanilla", shQuote(script)),
          stdout = FALSE, stderr = FALSE, wait = FALSE)
  wait_for <- function(path, seconds) {
    for (i in seq_len(10 * seconds)) if (file.exists(path) && length(readLines(path)) > 0L) break else Sys.sleep(0.1)
    file.exists(path)
  }
  expect_true(wait_for(pid_file, 60))
  Sys.sleep(0.5)  # let the draw start
  tools::pskill(as.integer(readLines(pid_file)), tools::SIGINT)
  expect_true(wait_for(report, 300))
  expect_identical(readLines(report), c("interrupted", "TRUE"))
})
