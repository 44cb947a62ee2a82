# Whether the draws meet their targets, measured in one process: every
# regime from 1e2 to 1e4 customers within 3 times runif(n - 1), at 1e6
# within 4; the time per customer at (0.9, 1) growing less than 1.3 times
# from 1e7 to 3e8 customers; and rgcrp(10) within 1 us of the bare routine.
#
#   R CMD INSTALL . && taskset -c 6 Rscript bench/draws.R [rounds] [largest]
#
# Each timing repeats the call until it takes a few milliseconds, after a
# full garbage collection; the calls compared take turns, round after
# round, from the same seed (bench/shared.R). A ratio is printed as the
# least time of the draw over the least time of runif, as the targets were
# set, and as the median of the rounds' own ratios; a target is met only
# when both are within it. `largest` (3e8) needs about 5 GB.
library(dovix)

args <- commandArgs(trailingOnly = TRUE)
rounds <- if (length(args) >= 1L) as.integer(args[[1L]]) else 7L
largest <- if (length(args) >= 2L) as.numeric(args[[2L]]) else 3e8

if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

regimes <- data.frame(alpha = c(0, 0, 0, 0.5, 0.75, 0.9, 0.5, 0.5),
                      theta = c(1, 1e3, 1e5, 1, 1, 1, 1e3, 1e4))

# `f` called `times` times: a loop of calls, so that one timing is long
# enough to read on the clock.
repeated <- function(f, times) function() for (i in seq_len(times)) f()

ratio_rows <- function(n, within) {
  times <- max(1L, round(2e5 / n))
  rows <- lapply(seq_len(nrow(regimes)), function(r) {
    alpha <- regimes$alpha[r]
    theta <- regimes$theta[r]
    s <- alternating_seconds(list(draw = repeated(function() rgcrp(n, alpha, theta), times),
                                  runif = repeated(function() runif(n - 1), times)), rounds)
    least <- min(s[, "draw"]) / min(s[, "runif"])
    per_round <- median(s[, "draw"] / s[, "runif"])
    set.seed(1)
    data.frame(n = n, alpha = alpha, theta = theta, K = max(rgcrp(n, alpha, theta)),
               draw_us = round(1e6 * min(s[, "draw"]) / times, 2),
               runif_us = round(1e6 * min(s[, "runif"]) / times, 2),
               ratio = round(least, 2), median_ratio = round(per_round, 2),
               met = if (max(least, per_round) <= within) "yes" else "NO")
  })
  do.call(rbind, rows)
}

load <- tryCatch(readLines("/proc/loadavg", n = 1L), error = function(e) "unknown")
cat(sprintf("%s, %d rounds, load average %s, %d CPUs\n", R.version.string, rounds, load,
            parallel::detectCores()))

set.seed(20270104)
invisible(rgcrp(1e6, 0.5, 1))  # let the allocator settle before the first timing
cat("\nDraws of 1e2 to 1e4 customers against runif(n - 1), target 3:\n")
print(do.call(rbind, lapply(c(1e2, 1e3, 1e4), ratio_rows, within = 3)), row.names = FALSE)
cat("\nDraws of 1e6 customers against runif(n - 1), target 4:\n")
print(ratio_rows(1e6, within = 4), row.names = FALSE)

# The cost per customer at (0.9, 1) from 1e7 to `largest`, the two draws
# taking turns; ln K, on which the descents' depth grows, for comparison.
cat(sprintf("\nThe cost per customer at alpha = 0.9, theta = 1, from 1e7 to %g, target 1.3:\n", largest))
sizes <- c(1e7, largest)
tables <- numeric(2)
s <- alternating_seconds(lapply(seq_along(sizes), function(j) function() {
  tables[j] <<- max(rgcrp(sizes[j], 0.9, 1))
}), max(3L, rounds %/% 2L))
ns <- 1e9 * apply(s, 2, min) / sizes
growth <- ns[2] / ns[1]
per_round <- median((s[, 2] / sizes[2]) / (s[, 1] / sizes[1]))
cat(sprintf("n = %g: %.1f ns a customer, K = %g;  n = %g: %.1f ns a customer, K = %g\n",
            sizes[1], ns[1], tables[1], sizes[2], ns[2], tables[2]))
cat(sprintf("growth %.2f (median of rounds %.2f), ln K grows %.2f: %s\n", growth,
            per_round, log(tables[2]) / log(tables[1]),
            if (max(growth, per_round) <= 1.3) "met" else "NOT met"))

# rgcrp(10) against the routine it calls, .Call() with arguments as the
# inline check hands them on: the difference is the cost of the checks.
C_gcrp_c <- getNativeSymbolInfo("gcrp_c", "dovix")
times <- 2e4
s <- alternating_seconds(list(rgcrp = repeated(function() rgcrp(10), times),
                              bare = repeated(function() .Call(C_gcrp_c, 10L, 0, 1), times)), rounds)
checks <- 1e6 * (min(s[, "rgcrp"]) - min(s[, "bare"])) / times
per_round <- 1e6 * median(s[, "rgcrp"] - s[, "bare"]) / times
cat(sprintf("\nrgcrp(10): %.2f us, the bare routine %.2f us: the checks cost %.2f us (median of rounds %.2f), target 1: %s\n",
            1e6 * min(s[, "rgcrp"]) / times, 1e6 * min(s[, "bare"]) / times, checks,
            per_round, if (max(checks, per_round) <= 1) "met" else "NOT met"))
