# Incidence data at scale: seconds of fit_incidence() and its methods on
# detection counts over a million sampling units, for the buffet and the
# beta-Bernoulli model, and of predict() and incidence_curve() there. The
# likelihood costs a few sums per distinct detection count, so the time
# should follow those, not the units or the species: the paired runs set
# a fit at 1e6 units against one at 1e4 units with as many distinct
# counts.
#
#   R CMD INSTALL . && Rscript bench/incidence.R [rounds]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
rounds <- if (length(args) >= 1L) as.integer(args[[1L]]) else 3L

if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
source(file.path("bench", "shared.R"))

median_seconds <- function(f) median(alternating_seconds(list(f), rounds)[, 1L])

show <- function(label, f) cat(sprintf("%-66s %8.3f s\n", label, median_seconds(f)))

# detection counts drawn from the buffet: K Poisson of mean mass G_T, each
# count from the spectrum E M_r / G_T
buffet_counts <- function(units, mass, alpha, theta) {
  spectrum <- expected_frequencies(seq_len(units), units, alpha, theta)
  sample.int(units, rpois(1L, mass * sum(spectrum)), replace = TRUE, prob = spectrum)
}

# and from the beta-Bernoulli model: N species of Beta(a, b) chances
beta_bernoulli_counts <- function(units, species, a, b) {
  counts <- rbinom(species, units, rbeta(species, a, b))
  counts[counts > 0]
}

cat(sprintf("R %s, %d rounds, median seconds\n\n", getRversion(), rounds))
set.seed(1)
units <- 1e6
counts <- buffet_counts(units, 5, 0.4, 10)
cat(sprintf("buffet counts: T = %s units, K = %s species, %d distinct counts\n",
            format(units, big.mark = ",", scientific = FALSE), format(length(counts), big.mark = ","), length(unique(counts))))
show("fit_incidence(counts, units = 1e6)", function() fit_incidence(counts, units = units))
fit <- fit_incidence(counts, units = units)
print(coef(fit))
show("  confint(fit, c(\"alpha\", \"theta\"))", function() confint(fit, c("alpha", "theta")))
show("  confint(fit, \"mass\")", function() confint(fit, "mass"))
show("  predict(fit, c(1e3, 1e6, 1e9))", function() predict(fit, c(1e3, 1e6, 1e9)))
show("  incidence_curve(fit, 100 points up to 4e6 units)",
     function() incidence_curve(fit, round(seq(1e4, 4e6, length.out = 100))))

# as many distinct counts over a hundred times fewer units
small <- 1e4
matched <- NULL
for (mass in c(5, 10, 20, 40, 80, 160, 320)) {
  matched <- buffet_counts(small, mass, 0.4, 10)
  if (length(unique(matched)) >= length(unique(counts))) break
}
cat(sprintf("\nbuffet counts: T = %s units, K = %s species, %d distinct counts\n",
            format(small, big.mark = ",", scientific = FALSE), format(length(matched), big.mark = ","), length(unique(matched))))
print_paired_ratios(list(list(label = "fit at 1e6 units, against 1e4 units",
                              f = function() fit_incidence(counts, units = units),
                              baseline = function() fit_incidence(matched, units = small))), rounds)

set.seed(2)
finite_counts <- beta_bernoulli_counts(units, 5000, 0.3, 1e4)
cat(sprintf("\nbeta-Bernoulli counts: N = 5,000 species, K = %s detected, %d distinct counts\n",
            format(length(finite_counts), big.mark = ","), length(unique(finite_counts))))
show("fit_incidence(counts, units = 1e6, finite = TRUE)",
     function() fit_incidence(finite_counts, units = units, finite = TRUE))
finite <- fit_incidence(finite_counts, units = units, finite = TRUE)
print(coef(finite))
show("  confint(finite, \"species\")", function() confint(finite, "species"))
show("  richness(finite)", function() richness(finite))
