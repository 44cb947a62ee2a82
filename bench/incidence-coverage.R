# How often the incidence fits' profile intervals cover the parameters
# that drew the data: matrices drawn by rincidence() at known parameters,
# fitted, and each interval set against the truth. The beta-Bernoulli
# model's interval for N may be unbounded above, and then covers every N
# above its lower end. Each line gives the share covered and the binomial
# interval of probability 0.99 around it, which holds the nominal level
# where the intervals are right.
#
#   R CMD INSTALL . && Rscript bench/incidence-coverage.R [replicates]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
replicates <- if (length(args) >= 1L) as.integer(args[[1L]]) else 200L

covered_share <- function(hits, level) {
  ends <- stats::qbinom(c(0.005, 0.995), length(hits), level) / length(hits)
  sprintf("%6.3f   (%.3f to %.3f expected)", mean(hits), ends[1], ends[2])
}

finite_cases <- data.frame(units = c(12, 12, 30, 40), species = c(60, 60, 200, 150),
                           alpha = c(-0.8, -0.8, -0.5, -0.3), theta = c(4, 4, 5, 1.5),
                           level = c(0.95, 0.8, 0.95, 0.95))
set.seed(2027)
cat(sprintf("%d replicates of each case\n\nbeta-Bernoulli model, interval for N\n", replicates))
for (r in seq_len(nrow(finite_cases))) {
  case <- finite_cases[r, ]
  hits <- vapply(seq_len(replicates), function(i) {
    x <- rincidence(case$units, alpha = case$alpha, theta = case$theta, species = case$species)
    ends <- confint(fit_incidence(x, finite = TRUE), "species", level = case$level)
    ends[1] <= case$species && case$species <= ends[2]
  }, TRUE)
  cat(sprintf("  T %2g, N %3g, alpha %4g, theta %3g, level %.2f: %s\n", case$units, case$species,
              case$alpha, case$theta, case$level, covered_share(hits, case$level)))
}

buffet_cases <- data.frame(units = c(20, 40), mass = c(5, 3), alpha = c(0.4, 0.2), theta = c(3, 8))
cat("\nthree-parameter buffet, 95% intervals for mass, alpha and theta\n")
for (r in seq_len(nrow(buffet_cases))) {
  case <- buffet_cases[r, ]
  truth <- c(mass = case$mass, alpha = case$alpha, theta = case$theta)
  hits <- vapply(seq_len(replicates), function(i) {
    ends <- confint(fit_incidence(rincidence(case$units, case$mass, case$alpha, case$theta)))
    ends[, 1] <= truth & truth <= ends[, 2]
  }, logical(3))
  for (p in names(truth)) {
    cat(sprintf("  T %2g, mass %g, alpha %g, theta %g, %-5s: %s\n", case$units, case$mass, case$alpha,
                case$theta, p, covered_share(hits[p, ], 0.95)))
  }
}
