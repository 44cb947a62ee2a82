# Paired A/B timing of the compiled samplers: the build of a git revision
# against the working tree's, both loaded into one R process; or, with
# REV = plain-nodes, the working tree's plain node operations against its
# vector ones (node_ops.h), which must draw the same labels. Each pair
# draws with the same seed, the order alternates between pairs, and the
# median of the per-pair ratios is printed for each regime (below 1: the
# working tree is faster). Pin it to one CPU with taskset to compare like
# with like; a single timing proves nothing on a shared machine.
#
#   Rscript bench/ab.R REV [pairs] [n] [alpha theta]
#
# With alpha and theta, only that regime is timed: at a hundred million
# customers the seven regimes would take an hour.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 1L) stop("usage: Rscript bench/ab.R REV [pairs] [n] [alpha theta]")
revision <- args[[1L]]
pairs <- if (length(args) >= 2L) as.integer(args[[2L]]) else 20L
n <- if (length(args) >= 3L) as.integer(as.numeric(args[[3L]])) else 1000000L
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")

source(file.path("bench", "shared.R"))

# The package's compiled sources from `dir`, the registration left out: the
# routines are called through their symbols. `flags` go to the compiler.
build <- function(name, dir, flags = "") {
  sources <- setdiff(list.files(dir, pattern = "[.]cpp$", full.names = TRUE),
                     file.path(dir, "init.cpp"))
  headers <- list.files(dir, pattern = "[.]h$", full.names = TRUE)
  makevars <- file.path(tempfile("makevars"), "Makevars")
  dir.create(dirname(makevars))
  writeLines(c(readLines(file.path(dir, "Makevars")), paste("PKG_CPPFLAGS =", flags)), makevars)
  compile_library(name, sources, c(headers, makevars))
}
before <- if (revision == "plain-nodes") {
  build("dovix_plain", "src", "-DDOVIX_PLAIN_NODES")
} else {
  checked_out <- file.path(tempfile("ab"), "src")
  dir.create(checked_out, recursive = TRUE)
  if (system(sprintf("git archive %s src | tar -x -C %s --strip-components=1",
                     shQuote(revision), shQuote(checked_out))) != 0L) {
    stop("could not check out ", revision)
  }
  build("dovix_before", checked_out)
}
after <- build("dovix_after", "src")

draw <- function(dll, alpha, theta) .Call(getNativeSymbolInfo("gcrp_c", dll), n, alpha, theta)

regimes <- data.frame(alpha = c(0, 0, 0, 0.5, 0.75, 0.9, 0.5),
                      theta = c(1, 1e3, 1e5, 1, 1, 1, 1e3))
if (length(args) >= 5L)
  regimes <- data.frame(alpha = as.numeric(args[[4L]]), theta = as.numeric(args[[5L]]))
cat(sprintf("n = %d, %d pairs, %s against the working tree\n", n, pairs, revision))
for (r in seq_len(nrow(regimes))) {
  alpha <- regimes$alpha[r]
  theta <- regimes$theta[r]
  for (k in 1:3) {  # warm up, and check that the builds agree
    set.seed(k)
    labels <- draw(before, alpha, theta)
    set.seed(k)
    if (!identical(labels, draw(after, alpha, theta))) stop("the builds draw different labels")
  }
  times <- alternating_seconds(list(after = function() draw(after, alpha, theta),
                                    before = function() draw(before, alpha, theta)), pairs)
  ratio <- times[, "after"] / times[, "before"]
  cat(sprintf("alpha = %-4g theta = %-6g after / before: median %.3f  (quartiles %.3f, %.3f)\n",
              alpha, theta, median(ratio), quantile(ratio, 0.25), quantile(ratio, 0.75)))
}
