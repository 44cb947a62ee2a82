# Writes data/quadrats.rda: a survey of 40 quadrats drawn from the
# beta-Bernoulli model of 150 species, each found in a quadrat with its
# own Beta(0.3, 2.1) chance (alpha = -0.3, theta = 2.4), as a species of a
# grassland is found or missed in a plot: a few common, most rare. The
# draw is dovix's rincidence() at seed 1; run from the package's root
# with dovix installed:
#   Rscript tools/make-quadrats.R
library(dovix)
set.seed(1)
quadrats <- rincidence(40, alpha = -0.3, theta = 2.4, species = 150)
dimnames(quadrats) <- list(species = sprintf("sp%03d", seq_len(nrow(quadrats))),
                           quadrat = sprintf("q%02d", seq_len(ncol(quadrats))))
stopifnot(nrow(quadrats) == 100, sum(quadrats) == 852)
save(quadrats, file = "data/quadrats.rda", version = 2)
