# The fit and its predictions at scale: time and memory of fit_gcrp() and
# its methods on a partition of n customers at K tables given by their
# sizes, and of predict() for m up to 1e12. The fit works from the distinct
# sizes, so neither time nor memory should follow n or K; memory is R's peak
# over each call ("max used" of gc(), less what was in use before).
#
#   R CMD INSTALL . && Rscript bench/fit.R [repetitions]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
repetitions <- if (length(args) >= 1L) as.integer(args[[1L]]) else 5L

if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

# median seconds and peak megabytes of evaluating `expression`
measure <- function(expression) {
  code <- substitute(expression)
  frame <- parent.frame()
  megabytes <- numeric(0)
  seconds <- alternating_seconds(list(function() {
    before <- sum(gc(reset = TRUE)[, 2L])
    eval(code, frame)
    megabytes <<- c(megabytes, sum(gc()[, 6L]) - before)
  }), repetitions)
  c(seconds = median(seconds), megabytes = max(megabytes))
}

show <- function(label, result) {
  cat(sprintf("%-52s %8.3f s %8.1f MB\n", label, result[["seconds"]], result[["megabytes"]]))
}

cat(sprintf("R %s, %d repetitions, median time and peak memory\n\n", getRversion(), repetitions))
for (copies in c(10, 1000)) {
  sizes <- rep(1:300, copies)
  label <- sprintf("n = %.3g, K = %.3g", sum(sizes), length(sizes))
  show(sprintf("fit_gcrp(sizes = rep(1:300, %d)), %s", copies, label),
       measure(fit <- fit_gcrp(sizes = sizes)))
  show("  summary(fit)", measure(summary(fit)))
  show("  confint(fit)", measure(confint(fit)))
}
frequencies <- c(`1` = 1e12, `2` = 3e11, `7` = 5e6)
show("fit_gcrp(frequencies = ...), n = 1.6e12, K = 1.3e12", measure(huge <- fit_gcrp(frequencies = frequencies)))
show("fit_gcrp(sizes = c(3e9, 1, 1))", measure(fit_gcrp(sizes = c(3e9, 1, 1))))

cat("\n")
tomato <- fit_gcrp(frequencies = tomato_est)
tomato0 <- fit_gcrp(frequencies = tomato_est, alpha = 0)
for (m in c(1e4, 1e6, 1e12)) {
  show(sprintf("predict(tomato fit, m = %g)", m), measure(band <- predict(tomato, m)))
  cat(sprintf("%52s band %s to %s, %s\n", "", format(band$lower), format(band$upper), band$method))
  show(sprintf("predict(tomato fit without a discount, m = %g)", m), measure(predict(tomato0, m)))
}
