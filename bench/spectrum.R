# Times of the spread, the spectrum, the continuations and the sizes, each
# against a baseline of the same size in this process: pairs alternate
# which runs first, and the median of the per-pair ratios is printed with
# the median seconds.
#
#   R CMD INSTALL . && Rscript bench/spectrum.R [pairs]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
pairs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 5L
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

set.seed(1)
grid <- list(alpha = runif(1e5, 0, 0.99), theta = runif(1e5, 0, 100))
x <- rep(seq_len(1e5), rep_len(c(1, 1, 2, 5, 30), 1e5))
seated <- rgcrp(2e5, 0.5, 1)
pairings <- list(
  list(label = "rcontinue(1e6) after 2e5 customers / rgcrp of all 1.2e6",
       f = function() rcontinue(1e6, seated, 0.5, 1),
       baseline = function() rgcrp(1.2e6, 0.5, 1)),
  list(label = "var_tables, 1e5 pairs at n = 1e12 / expected_tables",
       f = function() var_tables(1e12, grid$alpha, grid$theta),
       baseline = function() expected_tables(1e12, grid$alpha, grid$theta)),
  list(label = "var_new_tables, 1e5 pairs, m = 1e9 / expected_new_tables",
       f = function() var_new_tables(1e9, 1e6, 2000, grid$alpha, grid$theta),
       baseline = function() expected_new_tables(1e9, 1e6, 2000, grid$alpha, grid$theta)),
  list(label = "expected_frequencies(1:1000, 1e9) / expected_tables of 1000",
       f = function() expected_frequencies(1:1000, 1e9, 0.5, 1),
       baseline = function() expected_tables(1e9 - 0:999, 0.5, 1)),
  list(label = "var_frequencies(1:1000, 1e9) / expected_tables of 1000",
       f = function() var_frequencies(1:1000, 1e9, 0.5, 1),
       baseline = function() expected_tables(1e9 - 0:999, 0.5, 1)),
  list(label = "expected_frequencies_after(1:100, 1e6, 1e5 tables) / table(x)",
       f = function() expected_frequencies_after(1:100, 1e6, x, 0.5, 1),
       baseline = function() table(x)),
  list(label = "rsizes(1e9, 0.5, 1) / rgamma over its tables",
       f = function() rsizes(1e9, 0.5, 1),
       baseline = function() rgamma(71363, 1)),
  list(label = "rsizes(1e12, 0.5, 1) / rgamma over its tables",
       f = function() rsizes(1e12, 0.5, 1),
       baseline = function() rgamma(2256757, 1))
)

print_paired_ratios(pairings, pairs)
