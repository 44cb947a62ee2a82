# How much of a draw's cost per customer, and of its growth from 1e7 to 3e8
# customers at alpha = 0.9, theta = 1, is the wait for memory: against a
# compiled loop that makes no search but touches what the draw's seating
# must touch. Given the labels of that very draw, it takes per customer one
# uniform from unif_rand(), as the kernel does, and adds one to the count
# of the customer's table on each level of a tree of 16-entry nodes over
# the draw's K tables, as large as the draw's and in an R vector, then
# writes the label: the same tables in the same order, so the same memory,
# without the search. It walks the levels two ways: each on its own, as a
# seating that knew its table would record it, and chained from the root
# down, each level's address waiting for the count read on the level
# above, as any descent through a tree of counts must wait. The sizes and
# the calls take turns. Where the draw's cost beyond the chained walk stays
# flat, what grows is that wait for memory. The last line gives the growth
# a draw would have if all it did beyond the unchained walk, whose reads
# and writes overlap as freely as they can, cost no more at the larger
# size than at the smaller: a seating that keeps this tree of counts grows
# at least that much unless its other work costs more at the smaller size.
#
#   R CMD INSTALL . && Rscript bench/memory-floor.R [rounds] [small] [large] [alpha theta]
#
# A draw of fewer than 2e5 customers is timed as a loop of calls that
# seats 2e5 in all. `large` (3e8) needs about 7 GB.
library(dovix)

args <- commandArgs(trailingOnly = TRUE)
rounds <- if (length(args) >= 1L) as.integer(args[[1L]]) else 5L
sizes <- c(if (length(args) >= 2L) as.numeric(args[[2L]]) else 1e7,
           if (length(args) >= 3L) as.numeric(args[[3L]]) else 3e8)
alpha <- if (length(args) >= 5L) as.numeric(args[[4L]]) else 0.9
theta <- if (length(args) >= 5L) as.numeric(args[[5L]]) else 1

source_code <- '
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Random.h>
SEXP walk_tree(SEXP drawn, SEXP tables_, SEXP chained_)
{
    const int chained = LOGICAL(chained_)[0];
    const int n = LENGTH(drawn);
    const int tables = INTEGER(tables_)[0];
    const int *table = INTEGER(drawn);
    int depth = 1;
    long long span = 16;
    while (span < tables) {
        span *= 16;
        ++depth;
    }
    /* level d (0 = leaves) holds ceil(tables / 16^d) counts, rounded up to a node */
    long long length = 0, offset[16];
    for (int d = 0; d < depth; ++d) {
        long long width = 1;
        for (int e = 0; e < d; ++e) width *= 16;
        offset[d] = length;
        length += ((tables + width - 1) / width + 15) / 16 * 16;
    }
    SEXP label = PROTECT(Rf_allocVector(INTSXP, n));
    SEXP tree = PROTECT(Rf_allocVector(INTSXP, (R_xlen_t) length));
    int *x = INTEGER(label), *count = INTEGER(tree);
    for (long long j = 0; j < length; ++j) count[j] = 0;
    GetRNGstate();
    x[0] = 1;
    for (int i = 1; i < n; ++i) {
        const double u = unif_rand();
        const int leaf = table[i] - 1;
        if (chained) {
            /* each level from the root down waits for the count read on
             * the level above, as a descent does: (v >> 31) is 0 for the
             * counts >= 0 here, but the address depends on v */
            unsigned carry = 0;
            for (int d = depth - 1; d >= 0; --d) {
                const int v = ++count[offset[d] + (leaf >> (4 * d)) + carry];
                carry = (unsigned) v >> 31;
            }
        } else {
            for (int d = 0; d < depth; ++d)
                ++count[offset[d] + (leaf >> (4 * d))];
        }
        x[i] = table[i] + (u < 0);
    }
    PutRNGstate();
    UNPROTECT(2);
    return label;
}
'
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))
loop_file <- file.path(tempfile("memory"), "walk.c")
dir.create(dirname(loop_file))
writeLines(source_code, loop_file)
walk_tree <- getNativeSymbolInfo("walk_tree", compile_library("walk", loop_file))

# one draw of each size, whose tables every round's walk follows; the
# rounds' draws, from other seeds, seat as many tables in the same way
set.seed(1)
drawn <- lapply(sizes, function(n) rgcrp(n, alpha, theta))
tables <- vapply(drawn, max, 1L)
times <- pmax(1, round(2e5 / sizes))
repeated <- function(f, times) function() for (i in seq_len(times)) f()
runs <- list(draw_small = repeated(function() rgcrp(sizes[1], alpha, theta), times[1]),
             walk_small = repeated(function() .Call(walk_tree, drawn[[1]], tables[1], FALSE), times[1]),
             chain_small = repeated(function() .Call(walk_tree, drawn[[1]], tables[1], TRUE), times[1]),
             draw_large = repeated(function() rgcrp(sizes[2], alpha, theta), times[2]),
             walk_large = repeated(function() .Call(walk_tree, drawn[[2]], tables[2], FALSE), times[2]),
             chain_large = repeated(function() .Call(walk_tree, drawn[[2]], tables[2], TRUE), times[2]),
             runif_small = repeated(function() runif(sizes[1] - 1), times[1]),
             runif_large = repeated(function() runif(sizes[2] - 1), times[2]))
s <- alternating_seconds(runs, rounds)
ns <- 1e9 * apply(s, 2, min) / c(rep(sizes * times, each = 3), sizes * times)
load <- tryCatch(readLines("/proc/loadavg", n = 1L), error = function(e) "unknown")
cat(sprintf("alpha = %g, theta = %g, %d rounds, load average %s; K = %g at n = %g, K = %g at n = %g\n",
            alpha, theta, rounds, load, tables[1], sizes[1], tables[2], sizes[2]))
for (run in c("draw", "walk", "chain", "runif")) {
  small <- paste0(run, "_small")
  large <- paste0(run, "_large")
  cat(sprintf("%-5s %5.1f ns a customer at %g, %5.1f at %g: growth %.2f (median of rounds %.2f)\n",
              run, ns[small], sizes[1], ns[large], sizes[2], ns[large] / ns[small],
              median((s[, large] / (sizes[2] * times[2])) / (s[, small] / (sizes[1] * times[1])))))
}
cat(sprintf("the draw beyond the chained walk: %.1f ns a customer at %g, %.1f at %g: growth %.2f\n",
            ns["draw_small"] - ns["chain_small"], sizes[1], ns["draw_large"] - ns["chain_large"],
            sizes[2], (ns["draw_large"] - ns["chain_large"]) / (ns["draw_small"] - ns["chain_small"])))
search <- ns["draw_small"] - ns["walk_small"]
cat(sprintf("the draw's growth were its work beyond the walk %.1f ns a customer at both sizes: %.2f\n",
            search, (search + ns["walk_large"]) / ns["draw_small"]))
