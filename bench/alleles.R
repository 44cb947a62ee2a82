# The tests of neutrality and the moments given the number of classes, at
# the sizes population geneticists meet: the cystic-fibrosis sample's two
# tests to three digits, and E F and Var F from a million to a billion
# genes. Prints the median seconds of three rounds and what they gave.
#   Rscript bench/alleles.R
source("bench/shared.R")
library(dovix)

cf <- c(30, 62, 97, 15, 53, 18, 55, 35, 57, 14866, 160, 439, 18, 356,
        165, 40, 41, 14, 27, 36, 39, 23, 120, 209)
draws <- 2e5  # a standard error below 1e-3 for any p-value

report <- function(label, run) {
  result <- NULL
  times <- alternating_seconds(list(function() result <<- run()), 3)
  cat(sprintf("%-52s %7.2f s   %s\n", label, median(times), result))
}

p_value <- function(test) {
  function() sprintf("p = %.4f (standard error %.4f)", test$p.value, test$std.error)
}
report("homozygosity test, cystic fibrosis, 2e5 draws", function() {
  p_value(homozygosity_test(cf, nsim = draws))()
})
report("exact test, cystic fibrosis, 2e5 draws", function() {
  p_value(configuration_test(cf, nsim = draws))()
})
report("homozygosity test, exact over 62,740 configurations", function() {
  x <- c(20, 10, 8, 6, 5, 4, 3, 2, 1, 1)
  format(homozygosity_test(x)$p.value, digits = 6)
})

moments <- function(n, k, alpha = 0) {
  function() {
    sprintf("E F = %.10g, Var F = %.10g", expected_homozygosity(n, k, alpha),
            var_homozygosity(n, k, alpha))
  }
}
report("E F, Var F at n = 1e6, k = 1e3", moments(1e6, 1e3))
report("E F, Var F at n = 1e9, k = 1e3", moments(1e9, 1e3))
report("E F, Var F at n = 1e9, k = 1e8", moments(1e9, 1e8))
report("E F, Var F at n = 1e5, k = 300, alpha = 0.5", moments(1e5, 300, 0.5))
report("theta from k at n = 1e12, k = 100, with its interval", function() {
  with(estimate_theta(1e12, 100), sprintf("%.4f [%.4f, %.4f]", estimate, lower, upper))
})
