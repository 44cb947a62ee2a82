# Time of one draw against the time R takes to produce the same uniforms.
#
#   R CMD INSTALL . && Rscript bench/seating.R [n] [repetitions]
#
# For each regime it prints the number of tables K of the last draw, the
# median time of rgcrp(n, alpha, theta), the median time of runif(n - 1)
# timed alternately with it in this process, and their ratio.  Each timing
# starts after a full garbage collection, so neither side pays for the
# other's garbage.
library(dovix)

args <- commandArgs(trailingOnly = TRUE)
n <- if (length(args) >= 1L) as.numeric(args[[1L]]) else 1e6
repetitions <- if (length(args) >= 2L) as.integer(args[[2L]]) else 11L

regimes <- data.frame(
  alpha = c(0, 0, 0, 0.5, 0.75, 0.9, 0.5),
  theta = c(1, 1e3, 1e5, 1, 1, 1, 1e3)
)

seconds <- function(expr) {
  gc(verbose = FALSE)
  start <- Sys.time()
  force(expr)
  as.numeric(difftime(Sys.time(), start, units = "secs"))
}

set.seed(20261216)
invisible(runif(n - 1))  # let the allocator settle before the first timing
rows <- lapply(seq_len(nrow(regimes)), function(r) {
  alpha <- regimes$alpha[r]
  theta <- regimes$theta[r]
  draw <- uniforms <- numeric(repetitions)
  for (k in seq_len(repetitions)) {
    draw[k] <- seconds(x <- rgcrp(n, alpha, theta))
    uniforms[k] <- seconds(runif(n - 1))
  }
  data.frame(
    alpha = alpha, theta = theta, K = max(x),
    draw_ms = round(1e3 * median(draw), 1),
    runif_ms = round(1e3 * median(uniforms), 1),
    ratio = round(median(draw) / median(uniforms), 2)
  )
})
cat(sprintf("n = %g, %d repetitions, %s\n", n, repetitions, R.version.string))
print(do.call(rbind, rows), row.names = FALSE)
