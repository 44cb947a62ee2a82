# Odd arguments of every kind, in every position, to both routines and both
# samplers. They run in a child R process so that a crash fails this test
# instead of ending the run; the child reports each call on its own line.
test_that("no combination of odd arguments crashes R or returns a bad label vector", {
  script <- tempfile(fileext = ".R")
  on.exit(unlink(script))
  writeLines(c(
    "library(dovix)",
    "odd_counts <- list(5L, 0L, 1L, -1L, NA_integer_, integer(0), c(3L, 4L), 5, -0, 2.5,",
    "                   NaN, Inf, -Inf, NA, '5', TRUE, NULL, list(5L), 3i)",
    "odd_numbers <- list(0.5, 0, -0, -1, 1, NA_real_, NaN, Inf, -Inf, numeric(0),",
    "                    c(0.2, 0.3), 1L, NA_integer_, '0.5', TRUE, NULL, list(0.5), 1i)",
    "valid_labels <- function(x) is.integer(x) && is.null(attributes(x)) &&",
    "  (length(x) == 0 || (x[1] == 1L && !anyNA(x) && all(x[-1] <= cummax(x)[-length(x)] + 1L)))",
    "calls <- 0",
    "try_call <- function(f, args) {",
    "  calls <<- calls + 1",
    "  set.seed(calls)",
    "  result <- tryCatch(do.call(f, args), error = function(e) e)",
    "  if (inherits(result, 'error')) {",
    "    if (!nzchar(conditionMessage(result))) cat('EMPTY ERROR', calls, '\\n')",
    "  } else if (!valid_labels(result)) {",
    "    cat('INVALID', calls, deparse(args), '\\n')",
    "  }",
    "}",
    "rdovix_c <- function(n, theta) .Call(dovix:::C_rdovix_c, n, theta)",
    "gcrp_c <- function(n, alpha, theta) .Call(dovix:::C_gcrp_c, n, alpha, theta)",
    "for (n in odd_counts) for (theta in odd_numbers) {",
    "  try_call(rdovix_c, list(n, theta)); try_call(rdovix, list(n, theta))",
    "  for (alpha in odd_numbers) {",
    "    try_call(gcrp_c, list(n, alpha, theta)); try_call(rgcrp, list(n, alpha, theta))",
    "  }",
    "}",
    "cat('done', calls, '\\n')"
  ), script)
  output <- suppressWarnings(system2(file.path(R.home("bin"), "Rscript"),
                                     c("--vanilla", shQuote(script)),
                                     stdout = TRUE, stderr = TRUE))
  status <- attr(output, "status")
  expect_null(status, info = paste(tail(output, 20), collapse = "\n"))
  expect_match(tail(output, 1), "^done [0-9]+", info = paste(tail(output, 20), collapse = "\n"))
  expect_false(any(grepl("^(INVALID|EMPTY ERROR)", output)),
               info = paste(grep("^(INVALID|EMPTY)", output, value = TRUE), collapse = "\n"))
})
