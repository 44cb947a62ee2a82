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

# Samples past every table of path weights: 10,000 draws given k, with and
# without a discount, each run once (they take seconds to a minute), with
# the peak memory R held.
sample_of <- function(n, k) {
  set.seed(1)
  rsizes_given(1, n, k)[, 1]
}
for (case in list(c(1e5, 2000, 0), c(1e5, 2000, 0.5), c(1e7, 1e4, 0), c(1e7, 1e4, 0.5))) {
  x <- sample_of(case[1], case[2])
  gc(reset = TRUE)
  time <- seconds(test <- homozygosity_test(x, alpha = case[3], nsim = 1e4))
  peak <- sum(gc()[, 6])
  cat(sprintf("%-52s %7.2f s   p = %.4f, peak %.0f MB\n",
              sprintf("homozygosity test, n = %g, k = %g, alpha = %g, 1e4 draws", case[1], case[2],
                      case[3]), time, test$p.value, peak))
}
