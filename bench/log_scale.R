# The log scale against the plain one: each call is made with log = TRUE
# (or log.p = TRUE) and without, in alternating pairs, and the median of the
# per-pair ratios of time is printed. The plain call stops at probabilities
# of 1e-300 and answers 0 below; the log call gives every count asked for
# its relative digits, so where the counts reach far below 1e-300 it has
# the whole support to cover, not a window.
#
#   R CMD INSTALL . && Rscript bench/log_scale.R [pairs]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
pairs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 3L

calls <- list(
  list(label = "dtables(1:200, 1e4, 0, 1)", f = dtables, args = list(1:200, 1e4, 0, 1), flag = "log"),
  list(label = "dtables(1:1e4, 1e4, 0, 1)", f = dtables, args = list(1:1e4, 1e4, 0, 1), flag = "log"),
  list(label = "dtables(1:3000, 1e4, 0.5, 1)", f = dtables, args = list(1:3000, 1e4, 0.5, 1), flag = "log"),
  list(label = "dtables(1:1e4, 1e4, 0.5, 1)", f = dtables, args = list(1:1e4, 1e4, 0.5, 1), flag = "log"),
  list(label = "ptables(0:1e4, 1e4, 0, 300)", f = ptables, args = list(0:1e4, 1e4, 0, 300), flag = "log.p"),
  list(label = "ptables(0:1e4, 1e4, 0.5, 1, FALSE)", f = ptables,
       args = list(0:1e4, 1e4, 0.5, 1, lower.tail = FALSE), flag = "log.p"),
  list(label = "qtables(-(1:100) * 10, 1e4, 0, 300)", f = qtables,
       args = list(-(1:100) * 10, 1e4, 0, 300), flag = "log.p"),
  list(label = "dtables(1:2e4, 1e5, 0.5, 1)", f = dtables, args = list(1:2e4, 1e5, 0.5, 1), flag = "log")
)
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))
timed <- function(call, on) {
  arguments <- call$args
  arguments[[call$flag]] <- on
  if (call$label == "qtables(-(1:100) * 10, 1e4, 0, 300)" && !on) {
    arguments[[1L]] <- exp(arguments[[1L]])  # the same targets as probabilities
  }
  function() do.call(call$f, arguments)
}
cat(sprintf("%d pairs; the log call's time over the plain call's\n\n", pairs))
cat(sprintf("%-38s %9s %9s %7s\n", "call", "plain, s", "log, s", "ratio"))
for (call in calls) {
  times <- alternating_seconds(list(plain = timed(call, FALSE), log = timed(call, TRUE)), pairs)
  cat(sprintf("%-38s %9.2f %9.2f %7.1f\n", call$label, median(times[, "plain"]),
              median(times[, "log"]), median(times[, "log"] / pmax(times[, "plain"], 1e-3))))
}
