# Plants plausible faults in the package, one at a time, each in a clean
# copy of the tracked files, builds the copy and runs the whole test suite
# against it: every fault must fail at least one test. A fault replaces one
# piece of text, found exactly once, in one file. Copies of R-only faults
# keep the objects already compiled in src/ (make then skips the kernel);
# a fault in src/ is built from sources alone, since make does not see a
# change to a header.
#
#   Rscript tools/plant-faults.R [--jobs N] [which ...]
#
# prints a line a fault, "caught" with the number of failing tests (those
# that fail in the copy with nothing planted, fault 0, run by default, do
# not count) and the first of them, or "SURVIVED", and the totals.
if (!file.exists("DESCRIPTION")) stop("run this script from the package's root")
root <- normalizePath(".")

fault <- function(file, text, replacement, why) {
  list(file = file, text = text, replacement = replacement, why = why)
}

faults <- list(
  # earlier capabilities
  fault("R/law-moments.R", "theta > variance_series_from * (seated + steps)", "theta > variance_series_from * steps", "the variance's switch to its series"),
  fault("R/choose-targets.R", "for (rung in 1 - 2^-discount_ladder)", "for (rung in 1 - 2^-rev(discount_ladder))", "the ladder of discounts from the bottom"),
  fault("R/api-spectrum.R", "shaped_like(if (log) value else exp(value), l, n, alpha, theta)", "shaped_like(exp(value), l, n, alpha, theta)", "the spectrum's log flag ignored"),
  fault("R/law-spectrum.R", "new_table_chance(m[new], n", "new_table_chance(m[seq_len(sum(new))], n", "a misaligned subset of further customers"),
  fault("R/draw-continuation.R", "c(multinomial_counts(on_left, weights[left]), multinomial_counts(total - on_left, weights[-left]))", "c(multinomial_counts(total - on_left, weights[left]), multinomial_counts(on_left, weights[-left]))", "the halves of a large multinomial swapped"),
  fault("R/draw-theta.R", "kept_openings, numeric(1), k = k, alpha = alpha)", "kept_openings, numeric(1), k = k, alpha = 0)", "the blocked Gibbs step without its discount"),
  fault("R/law-rarefaction.R", "(n - 1) * f1 / ((n - 1) * f1 + 2 * f2)", "(n - 1) * f2 / ((n - 1) * f2 + 2 * f1)", "the coverage's singletons and doubletons swapped"),
  fault("R/law-band.R", "stats::qnorm(level_tails(level)[2L])", "stats::qnorm(level)", "a one-sided normal quantile"),
  fault("R/fit-prediction.R", "exp(log_frequency_variance(l, n, alpha, theta))), level)", "exp(log_frequency_variance(l, n, alpha, theta) / 2)), level)", "the spectrum band from the sd as the variance"),
  fault("R/law-band.R", "ceiling(mean + spread * shape - 0.5)", "ceiling(mean + spread * shape + 0.5)", "the limit band's continuity correction turned"),
  fault("R/fit-prediction.R", "shifts <- z %*% chol(jacobian %*% covariance %*% t(jacobian))", "shifts <- z %*% t(chol(jacobian %*% covariance %*% t(jacobian)))", "the lattice's Cholesky factor transposed"),
  fault("R/law-given-tables.R", "two_pairs <- pair * open(2, 1) * joins(3, 1)", "two_pairs <- pair * open(2, 1) * joins(3, 2)", "two pairs joined at the wrong table"),
  fault("R/law-given-tables.R", "ifelse(b == 2, log(opening_weight(k - 2, alpha, theta)), 0)", "ifelse(b == 2, log(opening_weight(k - 1, alpha, theta)), 0)", "the second block's opening weight one table off"),
  fault("R/draw-given-tables.R", "return(rbind(n + 1, openers[k:2, , drop = FALSE]) - openers[k:1, , drop = FALSE])", "return((rbind(n + 1, openers[k:2, , drop = FALSE]) - openers[k:1, , drop = FALSE])[k:1, , drop = FALSE])", "sizes given k reversed"),
  fault("R/draw-given-tables.R", "weight <- sizes[i, ] - alpha", "weight <- sizes[i, ]", "the urn's weights without the discount"),
  fault("R/law-configurations.R", "x <= observed + slack", "x < observed + slack", "ties of the statistic left out"),
  fault("R/law-configurations.R", "colSums(log_table_weight(sizes, alpha) - lfactorial(sizes))", "colSums(log_table_weight(sizes, alpha))", "the rank score without its factorials"),
  fault("R/fit-theta-from-tables.R", "if (upper) counts >= k else counts <= k", "if (upper) counts > k else counts <= k", "the interval's upper tail without k"),
  fault("R/weights.R", "(-alpha * pmax(unseen, 0))[finite]", "(-alpha * pmax(unseen + 1, 0))[finite]", "one species too many"),
  fault("R/draw-species.R", "- (s / q) * log(stats::runif(length(q)))", "- (s / p) * log(stats::runif(length(q)))", "a logit share's second shape"),
  fault("R/draw-species.R", "stats::rbeta(sum(!small), p[!small], q[!small])", "stats::rbeta(sum(!small), q[!small], p[!small])", "the beta shares' shapes swapped"),
  fault("R/draw-species.R", "order(stats::rexp(length(counts)) / counts)", "order(stats::rexp(length(counts)) * counts)", "the size-biased order turned"),
  fault("R/law-moments.R", "unseen * (unseen - 1) * kept^2 * (-expm1(-a^2 * shortfall))", "unseen * (unseen - 1) * kept^2 * (-expm1(-a * shortfall))", "the unseen species' variance with a for a^2"),
  fault("R/fit-species.R", "species <- whole_maximum(fine, low, high)", "species <- grid[at]", "the grid's best m taken without the golden search"),
  fault("R/fit-species.R", "first_inside(function(x) !inside(x), species, outside) - 1", "first_inside(function(x) !inside(x), species, outside)", "m's upper end one past the region"),
  fault("R/fit-species.R", "variance <- f2 * (shrink / 2 * ratio^2 + shrink^2 * ratio^3 + shrink^2 / 4 * ratio^4)", "variance <- f2 * (shrink / 2 * ratio^2 + shrink^2 * ratio^3 + shrink / 4 * ratio^4)", "Chao1's variance with a factor dropped"),
  fault("R/fit-species.R", "lower <- if (inside(k)) k else first_inside(inside, k, species)", "lower <- if (inside(k)) k else first_inside(inside, k, species) + 1", "m's lower end one above the region"),
  fault("R/fit-species.R", "- a * run_sum(power_run(1), species * a + 1, 1, data$n - 1)", "- a * run_sum(power_run(1), species * a, 1, data$n - 1)", "the score in m a customer early"),
  fault("R/law-band.R", "if (alpha < 0) stats::qnorm(probs)", "if (alpha < 0) stats::qnorm(probs) * 0.8", "the normal band narrowed"),
  fault("R/law-species.R", "log_rising_ratio(total - v * a, total, v * a, chain$steps)", "log_rising_ratio(total - v * a, total, v * a, chain$steps + 1)", "the species' sums a customer too long"),
  fault("R/law-far-tails.R", "if (summed) law$first - law$offset else 0", "if (summed) law$first - law$offset - 1 else 0", "the far tail read one count off"),

  # the eighteen that passed every test before
  fault("R/fit-prediction.R", "mean(stats::pnorm(x + 0.5, centre", "mean(stats::pnorm(x - 0.5, centre", "the mixed band's continuity correction turned"),
  fault("R/fit-prediction.R", "least_count_reaching(mixed, p, low - 1, high)", "least_count_reaching(mixed, p, low, high)", "the mixed band's search started at its lowest count"),
  fault("R/fit-prediction.R", "spread <- sqrt(covariance[\"theta\", \"theta\"]) / opening", "spread <- sqrt(covariance[\"theta\", \"theta\"]) / p$theta", "the spread of log(theta + alpha) as sd(theta) / theta"),
  fault("R/fit-prediction.R", "jacobian <- diag(c(-1 / a, 1 / species))", "jacobian <- diag(c(1 / a, 1 / species))", "the Jacobian of log |alpha| with its sign turned"),
  fault("R/api-plots.R", "top <- max(c(spectrum$observed, spectrum$upper, 1))", "top <- max(c(spectrum$observed, 1))", "the spectrum plot's range without the band"),
  fault("R/api-plots.R", "xlim = range(c(curve$size, n)),", "xlim = range(curve$size),", "the curve plot's range without n"),
  fault("R/law-neutrality.R", "p <- (1 + sum(at_most(drawn, observed, slack))) / (nsim + 1)", "p <- sum(at_most(drawn, observed, slack)) / nsim", "the Monte Carlo p-value without the observed configuration"),
  fault("R/law-neutrality.R", "\"normalized deviate\" = (homozygosity - moments[[\"mean\"]]) / spread)", "\"normalized deviate\" = (moments[[\"mean\"]] - homozygosity) / spread)", "Watterson's normalized deviate turned"),
  fault("R/law-given-tables.R", "if (opened[b] < 0) return(0)", "if (opened[b] <= 0) return(0)", "the moments with a discount past the enumeration at few classes"),
  fault("R/law-given-tables.R", "value[at] <- f(args$n[at[1L]], args$k[at[1L]], args$alpha[at[1L]], at)", "value[at] <- f(args$n[at[1L]], args$k[at[1L]], args$alpha[1L], at)", "a vector of discounts answered as its first"),
  fault("R/law-configurations.R", "value[large] <- run_sum(log_run, 1 - alpha, 1, s[large] - 1)", "value[large] <- run_sum(log_run, 1 - alpha, 1, s[large])", "a class above 1e5 genes weighed by (1 - alpha)_s"),
  fault("R/api-neutrality.R", "given_frequency_moments(args$l[at], 0, n, k, alpha)", "given_frequency_moments(args$l[seq_along(at)], 0, n, k, alpha)", "a recycled l misaligned against (n, k)"),
  fault("R/fit-species.R", "0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE)", "0.5 * stats::pchisq(statistic, 1, lower.tail = TRUE)", "the test of m = Inf from the lower tail"),
  fault("R/api-fit-methods.R", "gradient <- c(-estimate[[\"species\"]], -estimate[[\"alpha\"]])", "gradient <- c(estimate[[\"species\"]], -estimate[[\"alpha\"]])", "the standard error of theta with a sign turned in its gradient"),
  fault("R/fit-species.R", "a^2 * run_sum(power_run(2), species * a + 1, 1, data$n - 1)", "a^2 * run_sum(power_run(2), species * a, 1, data$n - 1)", "the curvature in m a customer off"),
  fault("R/fit-species.R", "shrink^2 * f1^4 / (4 * (k + unseen))", "shrink^2 * f1^4 / (4 * unseen)", "Chao1's interval without doubletons over the unseen alone"),
  fault("R/fit-species.R", "return(c(-Inf, -abundance_end(gap, log(1e6 * data$n^2 / drop), TRUE)))", "return(c(-Inf, abundance_end(gap, log(1e6 * data$n^2 / drop), TRUE)))", "alpha's upper end at alpha = -Inf without its sign"),
  fault("R/weights.R", "species_count <- function(alpha, theta) round(theta / -alpha)", "species_count <- function(alpha, theta) trunc(theta / -alpha)", "m made whole by truncation"),

  # the floors, each kind of breach planted in real code
  fault("R/law-chain.R", "  start <- if (seated == 0 && steps > 0)", "  invisible(vapply(list(TRUE), check_flag, TRUE, \"x\"))\n  start <- if (seated == 0 && steps > 0)", "a gate function handed to vapply by an engine"),
  fault("R/recycle.R", "  size <- do.call(recycled_length, unname(args))", "  if (FALSE) openings_law(NULL)\n  size <- do.call(recycled_length, unname(args))", "the numeric base calling an engine"),
  fault("R/fit-estimates.R", "  free <- if (is.null(alpha)) c(\"alpha\", \"theta\") else \"theta\"", "  free <- if (is.null(alpha)) c(\"alpha\", \"theta\") else \"theta\"\n  if (FALSE) partition_line(data)", "an engine calling a front end's helper")
)

args <- commandArgs(TRUE)
jobs <- 1L
at <- match("--jobs", args)
if (!is.na(at)) {
  jobs <- as.integer(args[at + 1L])
  args <- args[-c(at, at + 1L)]
}
which <- if (length(args)) as.integer(args) else c(0L, seq_along(faults))

tracked <- system2("git", c("-C", root, "ls-files"), stdout = TRUE)

# The number of tests that fail with fault i planted, or NA with the reason
# where it could not be planted or built.
run_fault <- function(i) {
  f <- if (i == 0L) fault("DESCRIPTION", "Package: dovix", "Package: dovix", "nothing planted") else faults[[i]]
  copy <- tempfile(sprintf("fault%02d-", i))
  library <- file.path(copy, "library")
  dir.create(library, recursive = TRUE)
  files <- tracked
  in_kernel <- startsWith(f$file, "src/")
  if (!in_kernel) files <- c(files, file.path("src", list.files(file.path(root, "src"), "\\.(o|so)$")))
  for (path in files) {
    dir.create(dirname(file.path(copy, "pkg", path)), recursive = TRUE, showWarnings = FALSE)
    file.copy(file.path(root, path), file.path(copy, "pkg", path), copy.date = TRUE)
  }
  target <- file.path(copy, "pkg", f$file)
  text <- paste(readLines(target), collapse = "\n")
  found <- lengths(regmatches(text, gregexpr(f$text, text, fixed = TRUE)))
  if (found != 1L) return(list(failed = NA, note = sprintf("its text is found %d times", found)))
  writeLines(sub(f$text, f$replacement, text, fixed = TRUE), target)
  built <- system2(file.path(R.home("bin"), "R"),
                   c("CMD", "INSTALL", "--no-docs", "--no-test-load", "-l", shQuote(library),
                     shQuote(file.path(copy, "pkg"))), stdout = FALSE, stderr = FALSE)
  if (built != 0L) return(list(failed = NA, note = "the copy does not build"))
  script <- file.path(copy, "run.R")
  writeLines(c(
    "suppressMessages(library(testthat))",
    sprintf(".libPaths(c(%s, .libPaths()))", deparse(library)),
    "library(dovix)",
    sprintf("r <- as.data.frame(test_dir(%s, package = 'dovix', load_package = 'installed',",
            deparse(file.path(copy, "pkg", "tests", "testthat"))),
    "  reporter = 'silent', stop_on_failure = FALSE))",
    "writeLines(unique(paste(r$file[r$failed > 0 | r$error], r$test[r$failed > 0 | r$error], sep = ': ')))",
    "cat('END\\n')"
  ), script)
  # the tests' own worker processes find the copy through R_LIBS
  out <- system2(file.path(R.home("bin"), "Rscript"), shQuote(script), stdout = TRUE, stderr = FALSE,
                 env = paste0("R_LIBS=", shQuote(library)))
  unlink(copy, recursive = TRUE)
  if (!identical(tail(out, 1L), "END")) return(list(failed = NA, note = "the suite did not finish"))
  list(failed = head(out, -1L), note = "")
}

results <- parallel::mclapply(which, run_fault, mc.cores = jobs, mc.preschedule = FALSE)
# a test that fails with nothing planted catches nothing
control <- if (0L %in% which) results[[match(0L, which)]]$failed else character()
if (0L %in% which) {
  cat(if (length(control) == 0L) "nothing planted: the copy passes\n" else
    paste0("nothing planted: THE COPY FAILS ", paste(control, collapse = "; "), "\n"))
}
caught <- 0L
for (r in seq_along(which)) {
  i <- which[[r]]
  if (i == 0L) next
  res <- results[[r]]
  failing <- setdiff(res$failed, control)
  verdict <- if (identical(res$failed, NA)) paste("NOT RUN:", res$note) else if (length(failing)) {
    caught <- caught + 1L
    sprintf("caught by %d tests (%s)", length(failing), failing[1L])
  } else {
    "SURVIVED"
  }
  cat(sprintf("fault %2d %-24s %s: %s\n", i, faults[[i]]$file, faults[[i]]$why, verdict))
}
cat(sprintf("\n%d planted, %d caught\n", sum(which > 0L), caught))
