# Plants faults in the R code, one at a time, and runs the test file that
# should catch each: every line it prints should count failures. A fault is
# a replacement of text in one file of R/; the file is parsed with it and
# its functions replace the installed package's in this session only, so
# nothing is built and the working tree is left as it is.
#
#   R CMD INSTALL . && Rscript tools/plant-faults.R [which ...]
library(testthat)
library(dovix)
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
root <- getwd()
# the file, its text, the fault that replaces it, and the test file that
# must catch it
faults <- list(
  list("R/law-moments.R", "theta > variance_series_from * (seated + steps)", "theta > variance_series_from * steps", "spread"),
  list("R/choose-targets.R", "for (rung in 1 - 2^-discount_ladder)", "for (rung in 1 - 2^-rev(discount_ladder))", "parameters"),
  list("R/api-spectrum.R", "shaped_like(if (log) value else exp(value), l, m, n, k, alpha, theta)", "shaped_like(exp(value), l, m, n, k, alpha, theta)", "frequencies"),
  list("R/law-spectrum.R", "new_table_chance(m[new], n", "new_table_chance(m[seq_len(sum(new))], n", "frequencies"),
  list("R/draw-continuation.R", "c(multinomial_counts(on_left, weights[left]), multinomial_counts(total - on_left, weights[-left]))", "c(multinomial_counts(total - on_left, weights[left]), multinomial_counts(on_left, weights[-left]))", "rsizes"),
  list("R/draw-theta.R", "kept_openings, numeric(1), k = k, alpha = alpha)", "kept_openings, numeric(1), k = k, alpha = 0)", "posterior"),
  list("R/law-rarefaction.R", "(n - 1) * f1 / ((n - 1) * f1 + 2 * f2)", "(n - 1) * f2 / ((n - 1) * f2 + 2 * f1)", "curve"),
  list("R/law-band.R", "stats::qnorm(level_tails(level)[2L])", "stats::qnorm(level)", "curve"),
  list("R/fit-prediction.R", "exp(log_frequency_variance(l, n, alpha, theta))), level)", "exp(log_frequency_variance(l, n, alpha, theta) / 2)), level)", "curve"),
  list("R/law-band.R", "ceiling(mean + spread * shape - 0.5)", "ceiling(mean + spread * shape + 0.5)", "fit"),
  list("R/fit-prediction.R", "shifts <- z %*% chol(jacobian %*% covariance %*% t(jacobian))", "shifts <- z %*% t(chol(jacobian %*% covariance %*% t(jacobian)))", "fit"),
  list("R/law-given-tables.R", "two_pairs <- pair * open(2, 1) * joins(3, 1)", "two_pairs <- pair * open(2, 1) * joins(3, 2)", "neutrality"),
  list("R/law-given-tables.R", "ifelse(b == 2, log(opening_weight(k - 2, alpha, theta)), 0)", "ifelse(b == 2, log(opening_weight(k - 1, alpha, theta)), 0)", "neutrality"),
  list("R/draw-given-tables.R", "return(rbind(n + 1, openers[k:2, , drop = FALSE]) - openers[k:1, , drop = FALSE])", "return((rbind(n + 1, openers[k:2, , drop = FALSE]) - openers[k:1, , drop = FALSE])[k:1, , drop = FALSE])", "neutrality"),
  list("R/draw-given-tables.R", "weight <- sizes[i, ] - alpha", "weight <- sizes[i, ]", "neutrality"),
  list("R/law-configurations.R", "x <= observed + slack", "x < observed + slack", "neutrality"),
  list("R/law-configurations.R", "colSums(log_table_weight(sizes, alpha) - lfactorial(sizes))", "colSums(log_table_weight(sizes, alpha))", "neutrality"),
  list("R/fit-theta-from-tables.R", "if (upper) counts >= k else counts <= k", "if (upper) counts > k else counts <= k", "neutrality"),
  list("R/weights.R", "(-alpha * pmax(unseen, 0))[finite]", "(-alpha * pmax(unseen + 1, 0))[finite]", "species"),
  list("R/draw-species.R", "- (s / q) * log(stats::runif(length(q)))", "- (s / p) * log(stats::runif(length(q)))", "species"),
  list("R/draw-species.R", "stats::rbeta(sum(!small), p[!small], q[!small])", "stats::rbeta(sum(!small), q[!small], p[!small])", "species"),
  list("R/draw-species.R", "order(stats::rexp(length(counts)) / counts)", "order(stats::rexp(length(counts)) * counts)", "species"),
  list("R/law-moments.R", "unseen * (unseen - 1) * kept^2 * (-expm1(-a^2 * shortfall))", "unseen * (unseen - 1) * kept^2 * (-expm1(-a * shortfall))", "species"),
  list("R/fit-species.R", "m <- whole_maximum(fine, low, high)", "m <- grid[at]", "species"),
  list("R/fit-species.R", "first_inside(function(x) !inside(x), m, outside) - 1", "first_inside(function(x) !inside(x), m, outside)", "species"),
  list("R/fit-species.R", "variance <- f2 * (shrink / 2 * ratio^2 + shrink^2 * ratio^3 + shrink^2 / 4 * ratio^4)", "variance <- f2 * (shrink / 2 * ratio^2 + shrink^2 * ratio^3 + shrink / 4 * ratio^4)", "species"),
  list("R/fit-species.R", "lower <- if (inside(k)) k else first_inside(inside, k, m)", "lower <- if (inside(k)) k else first_inside(inside, k, m) + 1", "species"),
  list("R/fit-species.R", "- a * run_sum(power_run(1), m * a + 1, 1, data$n - 1)", "- a * run_sum(power_run(1), m * a, 1, data$n - 1)", "species"),
  list("R/law-band.R", "if (alpha < 0) stats::qnorm(probs)", "if (alpha < 0) stats::qnorm(probs) * 0.8", "species"),
  list("R/law-species.R", "log_rising_ratio(total - v * a, total, v * a, chain$steps)", "log_rising_ratio(total - v * a, total, v * a, chain$steps + 1)", "species"),
  list("R/law-far-tails.R", "if (summed) law$first - law$offset else 0", "if (summed) law$first - law$offset - 1 else 0", "species")
)
args <- commandArgs(TRUE)
which <- if (length(args)) as.integer(args) else seq_along(faults)
ns <- asNamespace("dovix")
for (i in which) {
  f <- faults[[i]]
  text <- readLines(file.path(root, f[[1]]))
  joined <- paste(text, collapse = "\n")
  if (!grepl(f[[2]], joined, fixed = TRUE)) {
    cat(sprintf("fault %d: its text is no longer in %s\n", i, f[[1]]))
    next
  }
  exprs <- parse(text = sub(f[[2]], f[[3]], joined, fixed = TRUE))
  saved <- list()
  env <- new.env(parent = ns)
  for (e in exprs) eval(e, env)
  for (name in ls(env)) {
    saved[[name]] <- get(name, ns)
    unlockBinding(name, ns)
    assign(name, get(name, env), ns)
  }
  result <- as.data.frame(test_file(file.path(root, "tests/testthat", paste0("test-", f[[4]], ".R")),
                      package = "dovix", load_package = "none", reporter = "silent"))
  cat(sprintf("fault %d (%s): %d failed\n", i, f[[4]], sum(result$failed) + sum(result$error)))
  for (name in names(saved)) assign(name, saved[[name]], ns)
}
