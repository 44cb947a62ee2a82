# The cost of a finite fit's refit in the bootstrap of spectrum_test() and
# richness(): fit_species() on partitions drawn at a fit's estimates, with
# the profile's searches for a started from the last theta = m a (the
# package's) against started from the last a (the start before it),
# swapped in within one process. Pairs fit the same partitions, alternate
# in order, and must give identical estimates; the median ratio of the
# pairs is printed (below 1: the package's start is faster).
#
#   R CMD INSTALL . && Rscript bench/refit-start.R [pairs] [fits]
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
pairs <- if (length(args) >= 1L) as.integer(args[[1L]]) else 5L
fits <- if (length(args) >= 2L) as.integer(args[[2L]]) else 20L
ns <- asNamespace("dovix")

started_at_a <- function(data, tol = 1e-10) {
  near <- 1
  function(species) {
    vapply(species, function(species) {
      a <- best_abundance(data, species, tol, near)
      near <<- a
      species_log_likelihood(data, a, species)
    }, 1)
  }
}
environment(started_at_a) <- ns
started_at_theta <- ns$species_profile

timed <- function(profile, draws) {
  utils::assignInNamespace("species_profile", profile, "dovix")
  on.exit(utils::assignInNamespace("species_profile", started_at_theta, "dovix"))
  seconds <- system.time(estimates <- lapply(draws, function(x) ns$fit_species(x, NULL)$coefficients))
  list(seconds = seconds[["elapsed"]] / length(draws), estimates = estimates)
}

lognormal <- function(n) {
  sizes <- stats::rmultinom(1L, n, stats::rlnorm(300, 0, 1.5))[, 1L]
  sizes[sizes > 0]
}
cases <- list(`lognormal, 300 species, n = 2000` = function() lognormal(2000),
              `m = 100, alpha = -1, n = 500` = function() rsizes(500, -1, 100),
              `m = 300, alpha = -0.5, n = 2000` = function() rsizes(2000, -0.5, 150))
cat(sprintf("R %s, %d pairs of %d refits a case; seconds a refit, median over pairs\n\n",
            getRversion(), pairs, fits))
for (name in names(cases)) {
  set.seed(7)
  fit <- fit_gcrp(sizes = cases[[name]](), finite = TRUE)
  model <- ns$fitted_model(fit)
  old <- new <- numeric(pairs)
  same <- TRUE
  for (i in seq_len(pairs)) {
    draws <- lapply(seq_len(fits), function(b) ns$model_draw(fit$data$n, model))
    order <- if (i %% 2L) c("old", "new") else c("new", "old")
    runs <- list()
    for (which in order) runs[[which]] <- timed(if (which == "old") started_at_a else started_at_theta, draws)
    old[i] <- runs$old$seconds
    new[i] <- runs$new$seconds
    same <- same && identical(runs$old$estimates, runs$new$estimates)
  }
  cat(sprintf("%-34s from a %.3f s, from theta %.3f s, ratio %.2f; estimates identical: %s\n", name,
              stats::median(old), stats::median(new), stats::median(new / old), same))
}
