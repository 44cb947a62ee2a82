# What a draw of n customers cannot avoid, against runif(n - 1) and rgcrp():
# a compiled loop that takes the n - 1 uniforms from unif_rand() as the
# kernel does and writes one integer label for each (the uniform scaled to
# K tables, so that no search is made), in an integer vector allocated as
# the draw allocates its own. The gap between this loop and a draw is the
# cost of finding and recording the table.
#
#   R CMD INSTALL . && Rscript bench/floor.R [n] [repetitions]
library(dovix)

args <- commandArgs(trailingOnly = TRUE)
n <- if (length(args) >= 1L) as.numeric(args[[1L]]) else 1e6
repetitions <- if (length(args) >= 2L) as.integer(args[[2L]]) else 11L

source_code <- '
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Random.h>
SEXP labels_only(SEXP n_, SEXP tables_)
{
    const int n = INTEGER(n_)[0];
    const double tables = REAL(tables_)[0];
    SEXP label = PROTECT(Rf_allocVector(INTSXP, n));
    int *x = INTEGER(label);
    GetRNGstate();
    x[0] = 1;
    for (int i = 1; i < n; ++i)
        x[i] = 1 + (int) (unif_rand() * tables);
    PutRNGstate();
    UNPROTECT(1);
    return label;
}
'
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))
loop_file <- file.path(tempfile("floor"), "floor.c")
dir.create(dirname(loop_file))
writeLines(source_code, loop_file)
labels_only <- getNativeSymbolInfo("labels_only", compile_library("floor", loop_file))

regimes <- data.frame(alpha = c(0.5, 0.75, 0.9, 0.5), theta = c(1, 1, 1, 1e3))
rows <- lapply(seq_len(nrow(regimes)), function(r) {
  alpha <- regimes$alpha[r]
  theta <- regimes$theta[r]
  set.seed(1)
  K <- max(rgcrp(n, alpha, theta))
  times <- alternating_seconds(list(function() rgcrp(n, alpha, theta), function() runif(n - 1),
                                    function() .Call(labels_only, as.integer(n), as.double(K))),
                               repetitions)
  m <- apply(times, 2, median)
  data.frame(alpha = alpha, theta = theta, K = K,
             draw_ns = round(1e9 * m[1] / n, 1), runif_ns = round(1e9 * m[2] / n, 1),
             loop_ns = round(1e9 * m[3] / n, 1),
             draw_over_runif = round(m[1] / m[2], 2), loop_over_runif = round(m[3] / m[2], 2),
             search_ns = round(1e9 * (m[1] - m[3]) / n, 1))
})
cat(sprintf("n = %g, %d repetitions, times per customer\n", n, repetitions))
print(do.call(rbind, rows), row.names = FALSE)
