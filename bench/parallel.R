# The speed-up of spreading a simulation's draws over two worker processes
# with base R's parallel, against the same jobs run one after another in
# this process. Each job has its own L'Ecuyer-CMRG stream, so both ways
# give the same results, which are checked; the two ways take turns, from
# the same streams, and the median of the per-round ratios is printed.
#
#   R CMD INSTALL . && taskset -c 6,7 Rscript bench/parallel.R [jobs] [rounds] [n]
#
# Pinned to two CPUs, the workers inherit the pinning, so the serial run
# has one of them and the cluster both; a worker's start is not timed.
library(dovix)
library(parallel)

args <- commandArgs(trailingOnly = TRUE)
jobs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 16L
rounds <- if (length(args) >= 2L) as.integer(args[[2L]]) else 5L
n <- if (length(args) >= 3L) as.numeric(args[[3L]]) else 1e6

if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

RNGkind("L'Ecuyer-CMRG")
set.seed(2026)
streams <- Reduce(function(s, i) nextRNGStream(s), seq_len(jobs - 1L), .Random.seed,
                  accumulate = TRUE)
# A replicate of a simulation study: a partition drawn from its own
# stream, of which only a few statistics travel back.
job <- function(stream, n) {
  assign(".Random.seed", stream, envir = globalenv())
  x <- dovix::rgcrp(n, alpha = 0.5, theta = 10)
  sizes <- tabulate(x)
  c(tables = length(sizes), largest = max(sizes), singletons = sum(sizes == 1L))
}

cluster <- makePSOCKcluster(2L)
invisible(clusterCall(cluster, .libPaths, .libPaths()))
invisible(clusterCall(cluster, function() library(dovix)))
serial <- lapply(streams, job, n = n)
spread <- parLapply(cluster, streams, job, n = n)
if (!identical(serial, spread)) stop("the workers drew other partitions than this process")

times <- alternating_seconds(list(
  serial = function() lapply(streams, job, n = n),
  two_workers = function() parLapply(cluster, streams, job, n = n)
), rounds)
stopCluster(cluster)

load <- tryCatch(readLines("/proc/loadavg", n = 1L), error = function(e) "unknown")
cat(sprintf("%d jobs of rgcrp(%g, 0.5, 10), %d rounds, load average %s\n", jobs, n, rounds, load))
cat("seconds of each round:\n")
print(round(times, 3))
cat(sprintf("one process:   median %.3f s\n", median(times[, "serial"])))
cat(sprintf("two workers:   median %.3f s\n", median(times[, "two_workers"])))
cat(sprintf("speed-up:      median %.2f  (quartiles %.2f, %.2f), the same draws\n",
            median(times[, "serial"] / times[, "two_workers"]),
            quantile(times[, "serial"] / times[, "two_workers"], 0.25),
            quantile(times[, "serial"] / times[, "two_workers"], 0.75)))
