# Paired timing of the law of the number of tables: the R code of a git
# revision against the installed package, both in this process. Each pair
# makes the same call, the order alternates between pairs, and the median
# of the per-pair ratios is printed (above 1: the installed package is
# faster). A single timing proves nothing on a shared machine.
#
#   R CMD INSTALL . && Rscript bench/tables.R [REV] [pairs] [n] [pattern]
#
# `pattern` keeps only the calls whose label matches it: at n = 1e6 the
# revision before the speed-ups takes about 15 minutes at (0.5, 1), and
# hours at (0.9, 1).
#
# The calls are those a user makes of a prior: dtables() over the counts
# that matter at that n (up to 20 sqrt(n), which is 20000 at n = 1e6), and
# the whole distribution function.
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
revision <- if (length(args) >= 1L) args[[1L]] else "HEAD"
pairs <- if (length(args) >= 2L) as.integer(args[[2L]]) else 3L
n <- if (length(args) >= 3L) as.numeric(args[[3L]]) else 1e5
pattern <- if (length(args) >= 4L) args[[4L]] else ""
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")

# The revision's R code, sourced into an environment of its own.
before <- new.env(parent = globalenv())
files <- system2("git", c("ls-tree", "--name-only", revision, "R/"), stdout = TRUE)
for (file in files) {
  eval(parse(text = system2("git", c("show", paste0(revision, ":", file)), stdout = TRUE)),
       envir = before)
}

top <- round(20 * sqrt(n))
calls <- list(
  list(label = sprintf("dtables(1:%d, n, 0.5, 1)", top), f = "dtables", args = list(1:top, n, 0.5, 1)),
  list(label = sprintf("dtables(1:%d, n, 0.9, 1)", top), f = "dtables", args = list(1:top, n, 0.9, 1)),
  list(label = "dtables(1:2000, n, 0, 1)", f = "dtables", args = list(1:2000, n, 0, 1)),
  list(label = "dtables(1:2000, n, 0, 1000)", f = "dtables", args = list(1:2000, n, 0, 1000)),
  list(label = "ptables(0:n, n, 0.5, 1)", f = "ptables", args = list(0:n, n, 0.5, 1))
)
calls <- Filter(function(call) grepl(pattern, call$label, fixed = TRUE), calls)
source(file.path("bench", "shared.R"))
cat(sprintf("n = %g, %d pairs, %s against the installed package\n\n", n, pairs, revision))
cat(sprintf("%-32s %10s %10s %8s\n", "call", "before, s", "after, s", "ratio"))
for (call in calls) {
  times <- alternating_seconds(list(
    before = function() do.call(get(call$f, before), call$args),
    after = function() do.call(get(call$f, asNamespace("dovix")), call$args)), pairs)
  cat(sprintf("%-32s %10.2f %10.2f %8.2f\n", call$label, median(times[, "before"]),
              median(times[, "after"]), median(times[, "before"] / times[, "after"])))
}
