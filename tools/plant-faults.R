# Plants plausible faults in the package, one at a time, each in a clean
# copy of the tracked files, builds the copy and runs the whole test suite
# against it: every fault must fail at least one test. A fault replaces one
# piece of text, found exactly once, in one file. Copies of R-only faults
# keep the objects already compiled in src/ (make then skips the kernel);
# a fault in src/ is built from sources alone, since make does not see a
# change to a header.
#
#   Rscript tools/plant-faults.R [--jobs N] [which ...]
#   Rscript tools/plant-faults.R --check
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
  fault("R/api-spectrum.R", "log_mean_frequency(args$l, args$n, args$alpha, args$theta))\n    shaped_like(if (log) value else exp(value), l, n, alpha, theta)", "log_mean_frequency(args$l, args$n, args$alpha, args$theta))\n    shaped_like(exp(value), l, n, alpha, theta)", "the spectrum's log flag ignored"),
  fault("R/law-spectrum.R", "new_table_chance(m[new], n", "new_table_chance(m[seq_len(sum(new))], n", "a misaligned subset of further customers"),
  fault("R/draw-continuation.R", "c(multinomial_counts(on_left, weights[left]), multinomial_counts(total - on_left, weights[-left]))", "c(multinomial_counts(total - on_left, weights[left]), multinomial_counts(on_left, weights[-left]))", "the halves of a large multinomial swapped"),
  fault("R/draw-theta.R", "kept_openings, numeric(1), k = k, alpha = alpha)", "kept_openings, numeric(1), k = k, alpha = 0)", "the blocked Gibbs step without its discount"),
  fault("R/law-rarefaction.R", "(n - 1) * f1 / ((n - 1) * f1 + 2 * f2)", "(n - 1) * f2 / ((n - 1) * f2 + 2 * f1)", "the coverage's singletons and doubletons swapped"),
  fault("R/law-band.R", "stats::qnorm(level_tails(level)[2L])", "stats::qnorm(level)", "a one-sided normal quantile"),
  fault("R/fit-prediction.R", "variance <- with(args, exp(log_frequency_variance(l, n, alpha, theta)))", "variance <- with(args, exp(log_frequency_variance(l, n, alpha, theta) / 2))", "the spectrum band from the sd as the variance"),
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
  fault("R/fit-species.R", "a * run_sum(power_run(1), species * a + 1, 1, data$n - 1)", "a * run_sum(power_run(1), species * a, 1, data$n - 1)", "the score in m a customer early"),
  fault("R/law-band.R", "if (alpha < 0) stats::qnorm(probs)", "if (alpha < 0) stats::qnorm(probs) * 0.8", "the normal band narrowed"),
  fault("R/law-species.R", "log_rising_ratio(total - v * a, total, v * a, chain$steps)", "log_rising_ratio(total - v * a, total, v * a, chain$steps + 1)", "the species' sums a customer too long"),
  fault("R/law-far-tails.R", "if (summed) law$first - law$offset else 0", "if (summed) law$first - law$offset - 1 else 0", "the far tail read one count off"),

  # the eighteen that passed every test before
  fault("R/fit-prediction.R", "mean(stats::pnorm(x + 0.5, centre", "mean(stats::pnorm(x - 0.5, centre", "the mixed band's continuity correction turned"),
  fault("R/fit-prediction.R", "least_count_reaching(mixed, p, low - 1, high)", "least_count_reaching(mixed, p, low, high)", "the mixed band's search started at its lowest count"),
  fault("R/fit-prediction.R", "spread <- sqrt(1 / fit$information[\"theta\", \"theta\"]) / opening", "spread <- sqrt(1 / fit$information[\"theta\", \"theta\"]) / p$theta", "the spread of log(theta + alpha) as sd(theta) / theta"),
  fault("R/fit-prediction.R", "jacobian <- diag(c(-1 / a, 1 / species))", "jacobian <- diag(c(1 / a, 1 / species))", "the Jacobian of log |alpha| with its sign turned"),
  fault("R/api-plots.R", "top <- max(c(spectrum$observed, spectrum$upper, 1))", "top <- max(c(spectrum$observed, 1))", "the spectrum plot's range without the band"),
  fault("R/api-plots.R", "xlim = range(c(curve$size, n)),", "xlim = range(curve$size),", "the curve plot's range without n"),
  fault("R/law-neutrality.R", "p <- (1 + sum(at_most(drawn, observed, slack))) / (nsim + 1)", "p <- sum(at_most(drawn, observed, slack)) / nsim", "the Monte Carlo p-value without the observed configuration"),
  fault("R/law-neutrality.R", "(homozygosity - moments[[\"mean\"]]) / spread", "(moments[[\"mean\"]] - homozygosity) / spread", "Watterson's normalized deviate turned"),
  fault("R/law-given-tables.R", "if (opened[b] < 0) return(0)", "if (opened[b] <= 0) return(0)", "the moments with a discount past the enumeration at few classes"),
  fault("R/law-given-tables.R", "value[at] <- f(args$n[at[1L]], args$k[at[1L]], args$alpha[at[1L]], at)", "value[at] <- f(args$n[at[1L]], args$k[at[1L]], args$alpha[1L], at)", "a vector of discounts answered as its first"),
  fault("R/law-configurations.R", "value[large] <- run_sum(log_run, 1 - alpha, 1, s[large] - 1)", "value[large] <- run_sum(log_run, 1 - alpha, 1, s[large])", "a class above 1e5 genes weighed by (1 - alpha)_s"),
  fault("R/api-neutrality.R", "given_frequency_moments(args$l[at], 0, n, k, alpha)", "given_frequency_moments(args$l[seq_along(at)], 0, n, k, alpha)", "a recycled l misaligned against (n, k)"),
  fault("R/fit-species.R", "0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE)", "0.5 * stats::pchisq(statistic, 1, lower.tail = TRUE)", "the test of m = Inf from the lower tail"),
  fault("R/api-fit-methods.R", "gradient <- c(-estimate[[\"species\"]], -estimate[[\"alpha\"]])", "gradient <- c(estimate[[\"species\"]], -estimate[[\"alpha\"]])", "the standard error of theta with a sign turned in its gradient"),
  fault("R/fit-species.R", "a^2 * run_sum(power_run(2), species * a + 1, 1, data$n - 1)", "a^2 * run_sum(power_run(2), species * a, 1, data$n - 1)", "the curvature in m a customer off"),
  fault("R/fit-species.R", "shrink^2 * f1^4 / (4 * (k + unseen))", "shrink^2 * f1^4 / (4 * unseen)", "Chao1's interval without doubletons over the unseen alone"),
  fault("R/fit-species.R", "else -abundance_end(gap, log(1e6 * data$n^2 / drop), TRUE)", "else abundance_end(gap, log(1e6 * data$n^2 / drop), TRUE)", "alpha's upper end at alpha = -Inf without its sign"),
  fault("R/weights.R", "species_count <- function(alpha, theta) round(theta / -alpha)", "species_count <- function(alpha, theta) trunc(theta / -alpha)", "m made whole by truncation"),

  # the floors, each kind of breach planted in real code
  fault("R/law-chain.R", "  start <- if (seated == 0 && steps > 0)", "  invisible(vapply(list(TRUE), check_flag, TRUE, \"x\"))\n  start <- if (seated == 0 && steps > 0)", "a gate function handed to vapply by an engine"),
  fault("R/recycle.R", "  size <- do.call(recycled_length, unname(args))", "  size <- do.call(recycled_length, unname(args))\n  if (size < 0) openings_law(NULL)", "the numeric base calling an engine"),
  fault("R/fit-estimates.R", "  free <- if (is.null(alpha)) c(\"alpha\", \"theta\") else \"theta\"", "  free <- if (is.null(alpha)) c(\"alpha\", \"theta\") else \"theta\"\n  if (is.null(data)) partition_line(data)", "an engine calling a front end's helper"),

  # the refusals, limits and floors (blind audit)
  fault("R/conditions.R", "structure(class = c(class, \"dovix_error\", \"error\", \"condition\"),", "structure(class = c(class, \"error\", \"condition\"),", "the refusals without the class dovix_error"),
  fault("R/conditions.R", "with_front_call <- function(body, call = sys.call(-1L)) {", "with_front_call <- function(body, call = sys.call(-2L)) {", "a refusal named after the front end's caller"),
  fault("R/conditions.R", "withCallingHandlers(body, dovix_error = function(e) {", "withCallingHandlers(body, error = function(e) {", "every error renamed as the front end's, internal ones too"),
  fault("R/conditions.R", "    e$call <- call\n    stop(e)", "    stop(e)", "a refusal left without the front end's call"),
  fault("R/conditions.R", "    stop(e)", "    stop(simpleError(conditionMessage(e), call))", "the front end's call given by a new error that drops the refusal's classes"),
  fault("R/conditions.R", "beyond_reach <- function(message) stop(refusal(message, \"dovix_beyond_reach\"))", "beyond_reach <- function(message) stop(refusal(message, \"dovix_invalid_argument\"))", "work out of reach refused as an invalid argument"),
  fault("R/gate.R", "refuse <- function(message) stop(refusal(message, \"dovix_invalid_argument\"))", "refuse <- function(message) stop(refusal(message, \"dovix_beyond_reach\"))", "an invalid argument refused as out of reach"),
  fault("R/gate.R", "beyond_reach(\"the partition must have fewer than 2^53 customers", "refuse(\"the partition must have fewer than 2^53 customers", "a partition past 2^53 customers refused as an invalid argument"),
  fault("R/gate.R", "beyond_reach(sprintf(\"with alpha < 0, theta / |alpha| = %s species is more than 2^53 can count\",", "refuse(sprintf(\"with alpha < 0, theta / |alpha| = %s species is more than 2^53 can count\",", "species past 2^53 refused as an invalid argument"),
  fault("R/gate.R", "    beyond_reach(\"`n` must be below 2^53, past which counts are not exact\")", "    refuse(\"`n` must be below 2^53, past which counts are not exact\")", "n past 2^53 given k refused as an invalid argument"),
  fault("R/gate.R", "    beyond_reach(sprintf(\"%s draws of %s class sizes would take %s GB", "    refuse(sprintf(\"%s draws of %s class sizes would take %s GB", "draws given k past memory refused as an invalid argument"),
  fault("R/api-draws.R", "      beyond_reach(sprintf(paste(\"about %s tables are expected", "      refuse(sprintf(paste(\"about %s tables are expected", "rsizes() past memory refused as an invalid argument"),
  fault("R/api-posterior.R", "      beyond_reach(sprintf(\"with a discount the step draws a Bernoulli variable per table", "      refuse(sprintf(\"with a discount the step draws a Bernoulli variable per table", "update_theta()'s max_openings refused as an invalid argument"),
  fault("R/api-posterior.R", "if (alpha > 0 && k > limit(\"max_openings\")) {", "if (alpha >= 0 && k > limit(\"max_openings\")) {", "update_theta() refusing many tables without a discount"),
  fault("R/api-posterior.R", "        beyond_reach(sprintf(paste(\"the partition's log-probability", "        refuse(sprintf(paste(\"the partition's log-probability", "rposterior()'s precision refused as an invalid argument"),
  fault("R/api-choosing.R", "beyond_reach(paste(\"quantile targets need the law of K_n:\", conditionMessage(e)))", "refuse(paste(\"quantile targets need the law of K_n:\", conditionMessage(e)))", "parameters_for_tables() re-raising the reach refusal as an invalid argument"),
  fault("R/api-choosing.R", "beyond_reach(paste(\"quantile targets need the law of K_n:\", conditionMessage(e)))", "beyond_reach(conditionMessage(e))", "parameters_for_tables() re-raising the reach refusal without saying which law"),
  fault("R/limits.R", "set <- getOption(option)", "set <- getOption(name)", "limit() reading the option without its dovix. prefix"),
  fault("R/limits.R", "is.na(set) || set <= 0)", "is.na(set) || set < 0)", "limit() accepting an option of 0"),
  fault("R/limits.R", "!is.numeric(set) || length(set) != 1L || is.na(set)", "!is.numeric(set) || is.na(set)", "limit() accepting a vector option"),
  fault("R/limits.R", "paste(format(set), collapse = \" \")), \"dovix_invalid_argument\"))", "paste(format(set), collapse = \" \")), \"dovix_beyond_reach\"))", "a bad option refused as out of reach"),
  fault("R/limits.R", "settable_limits <- c(\"max_seconds\", \"exact_seconds\", \"max_draw_seconds\", \"max_configurations\",", "settable_limits <- c(\"max_seconds\", \"exact_seconds\", \"max_configurations\",", "dovix.max_draw_seconds not settable"),
  fault("R/limits.R", "\"max_gigabytes\", \"posterior_grid\")", "\"max_gigabytes\")", "dovix.posterior_grid not settable"),
  fault("R/limits.R", "  max_seconds = 600,", "  max_seconds = 60,", "an exact law's reach a minute, not ten"),
  fault("R/limits.R", "  max_configurations = 1e5,", "  max_configurations = 1e4,", "the exact tests of neutrality to 1e4 configurations"),
  fault("R/limits.R", "  given_weights = 2^24,", "  given_weights = 2^23,", "the table of path weights halved"),
  fault("R/limits.R", "  posterior_grid = 2^22,", "  posterior_grid = 2^20,", "rposterior()'s grid a quarter of four million points"),
  fault("R/limits.R", "  exact_seconds = 1,", "  exact_seconds = 0.1,", "predict()'s exact bands and quantiles to a tenth of a second"),
  fault("R/limits.R", "most_sizes <- function() limit(\"max_gigabytes\") * 2^27", "most_sizes <- function() limit(\"max_gigabytes\") * 2^30", "a gigabyte counted as 2^30 sizes, not 2^27 doubles"),
  fault("R/formats.R", "if (value == 1) sub(\"s$\", \"\", names(units)[unit]) else names(units)[unit]", "names(units)[unit]", "duration() without its singular"),
  fault("R/formats.R", "unit <- max(which(seconds >= units), 1L)", "unit <- max(which(seconds > units), 1L)", "duration() of exactly one unit in the unit below"),
  fault("R/law-cost.R", "stop_beyond_reach <- function(chain, top, instead, reach = limit(\"max_seconds\")) {", "stop_beyond_reach <- function(chain, top, instead, reach = limit(\"exact_seconds\")) {", "the exact law's reach read from exact_seconds"),
  fault("R/law-far-tails.R", "if (seconds > limit(\"max_seconds\")) {", "if (seconds > limit(\"exact_seconds\")) {", "the far tails' reach read from exact_seconds"),
  fault("R/draw-given-tables.R", "if (seconds > limit(\"max_draw_seconds\")) {", "if (seconds > limit(\"max_seconds\")) {", "draws given k limited by max_seconds"),
  fault("R/law-neutrality.R", "if (is.null(nsim) && count <= limit(\"max_configurations\")) {", "if (is.null(nsim) && count <= limit(\"enumerated_moments\")) {", "the exact tests limited by the moments' enumeration"),
  fault("R/roots.R", "findInterval(target, increasing, left.open = TRUE) + 1", "findInterval(target, increasing, left.open = FALSE) + 1", "first_at_least one past a tie"),
  fault("R/roots.R", "if (cdf(middle) >= p) high <- middle else low <- middle", "if (cdf(middle) > p) high <- middle else low <- middle", "least_count_reaching passing a count that reaches p exactly"),
  fault("R/log_sums.R", "  out[larger == -Inf] <- -Inf\n", "", "log_add without its -Inf case"),
  fault("R/log_sums.R", "ifelse(lp > -log(2), log(-expm1(lp)), log1p(-exp(lp)))", "ifelse(lp < -log(2), log(-expm1(lp)), log1p(-exp(lp)))", "log_complement's branches turned"),
  fault("R/probabilities.R", "level_tails <- function(level) c((1 - level) / 2, (1 + level) / 2)", "level_tails <- function(level) c(1 - level, level)", "level_tails one-sided"),
  fault("R/probabilities.R", "fuzzed_down <- function(p) p * (1 - quantile_fuzz)\nfuzzed_up <- function(p) p * (1 + quantile_fuzz)", "fuzzed_down <- function(p) p * (1 + quantile_fuzz)\nfuzzed_up <- function(p) p * (1 - quantile_fuzz)", "the quantiles' fuzz turned"),
  fault("R/partition_summary.R", "order <- order(size, decreasing = TRUE)", "order <- order(size)", "the partition's sizes from the smallest"),
  fault("R/partition_summary.R", "keep <- count > 0", "keep <- count >= 0", "sizes with no tables kept in the summary"),
  fault("R/gate.R", "outside_seating(data$n, data$tables, args$alpha, args$theta)", "outside_seating(data$n, length(data$size), args$alpha, args$theta)", "the spectrum after x checking its distinct sizes, not its tables, against the species"),
  fault("R/fit-species.R", "    species * run_sum(power_run(1), species * a, 1, data$n)", "    a * run_sum(power_run(1), species * a, 1, data$n)", "the score in a with a for species"),
  fault("R/api-neutrality.R", "estimate_theta <- function(n, k, level = 0.95) {\n  with_front_call({", "estimate_theta <- function(n, k, level = 0.95) {\n  ({", "estimate_theta() not wrapped in with_front_call"),
  fault("R/api-plots.R", "plot.tables_curve <- function(x, coverage = FALSE, ...) {\n  with_front_call({", "plot.tables_curve <- function(x, coverage = FALSE, ...) {\n  ({", "plot.tables_curve() not wrapped in with_front_call"),

  # the spectrum's test
  fault("R/fit-spectrum-test.R", "if (low == 1) 1 else 2 * (low - 1))", "if (low == 1) 1 else 2 * low)", "the dyadic classes' upper bounds one size high"),
  fault("R/fit-spectrum-test.R", "spectrum_classes <- function(n, model, least = 2) {", "spectrum_classes <- function(n, model, least = 1) {", "the bootstrap's classes merged until each expects 1, not 2"),
  fault("R/fit-spectrum-test.R", "left <- total - closed - gathered", "left <- total - gathered", "what is left for the classes above counted without the closed classes"),
  fault("R/fit-spectrum-test.R", "class <- findInterval(data$size, lows)", "class <- findInterval(data$size, lows, left.open = TRUE)", "a size at a class's lower bound counted in the class below"),
  fault("R/fit-spectrum-test.R", "expected * tables / sum(expected)", "expected", "the expected counts not scaled to the observed K"),
  fault("R/fit-spectrum-test.R", "sum(each[lows[j]:(lows[j + 1L] - 1)])", "sum(each[lows[j]:lows[j + 1L]])", "a class's expected count reaching into the next class's first size"),
  fault("R/fit-spectrum-test.R", "finite = fit_species(data, NULL),", "finite = fit_partition(data, NULL, NULL),", "the finite family's replicates refitted in the two-parameter family"),
  fault("R/fit-spectrum-test.R", " - sum(lfactorial(data$count)) + one", " + one", "the exact bootstrap's shapes weighed without the orderings of equal tables"),
  fault("R/fit-spectrum-test.R", "    p <- sum(weights[reaching(values, statistic)]) / sum(weights)\n    how", "    p <- sum(weights[reaching(values, statistic)])\n    how", "the exact bootstrap's weights not normalised"),
  fault("R/fit-spectrum-test.R", "unlist(lapply(seq_len(n), function(k) {", "unlist(lapply(seq_len(n - 1), function(k) {", "every partition of n but the one of all singletons"),
  fault("R/limits.R", "  spectrum_partitions = 100,", "  spectrum_partitions = 50,", "the exact bootstrap only to n = 10"),
  fault("R/fit-spectrum-test.R", "values >= observed - 1e-9 * (1 + abs(observed))", "values > observed + 1e-9 * (1 + abs(observed))", "ties of the deviance counted on the wrong side of the p-value"),
  fault("R/fit-spectrum-test.R", "p <- (1 + sum(reaching(values, statistic))) / (nsim + 1)", "p <- sum(reaching(values, statistic)) / nsim", "the bootstrap's p-value without the observed statistic"),
  fault("R/fit-spectrum-test.R", "partitions <- c(list(data), lapply(seq_len(nsim), function(b) summarise_sizes(sizes[, b])))\n    weights <- rep(1, nsim + 1)", "partitions <- lapply(seq_len(nsim), function(b) summarise_sizes(sizes[, b]))\n    weights <- rep(1, nsim)", "the Monte Carlo test given K without the observed partition"),
  fault("R/fit-spectrum-test.R", "dyadic <- unique(c(1, 2^(0:floor(", "dyadic <- unique(c(1, 2^(1:floor(", "the classes given K without the class of doubletons"),
  fault("R/fit-spectrum-test.R", "if (gathered >= least && left >= least && j < length(lows)) {", "if (gathered >= least && j < length(lows)) {", "the classes given K closed without leaving the tail its 2"),
  fault("R/fit-spectrum-test.R", "law <- configuration_law(n, k, alpha)", "law <- configuration_law(n, k, 0)", "the exact law given K without its discount"),
  fault("R/fit-spectrum-test.R", "sizes <- given_sizes(nsim, n, k, alpha)", "sizes <- given_sizes(nsim, n, k, 0)", "the draws given K without their discount"),
  fault("R/fit-spectrum-test.R", "    weights <- law$p\n", "    weights <- rep(1, ncol(law$excess))\n", "the configurations given K weighed alike"),
  fault("R/fit-spectrum-test.R", "rejected = result$p.value <= level", "rejected = result$p.value < level", "a p-value at the level not rejected"),
  fault("R/fit-spectrum-test.R", "  level <- format(test$level)", "  level <- format(1 - test$level)", "the verdict naming 1 - level"),
  fault("R/api-fit.R", "attr(out, \"spectrum_test\") <- summary_spectrum_test(fit, nsim, 1 - level)", "attr(out, \"spectrum_test\") <- summary_spectrum_test(fit, nsim, level)", "richness() testing at its interval's level"),
  fault("R/api-fit.R", "if (is.list(test) && test$rejected) {", "if (is.list(test) && test$p.value < 0.05) {", "richness()'s advice on Chao1 at 5% whatever the level"),
  fault("R/api-fit-methods.R", "gof <- summary_spectrum_test(object, args$nsim, args$level)", "gof <- summary_spectrum_test(object, args$nsim, 0.05)", "summary() testing at 5% whatever its level"),
  fault("R/fit-spectrum-test.R", "on.exit(if (had) assign(\".Random.seed\", old, envir = globalenv()) else\n    rm(\".Random.seed\", envir = globalenv()))", "on.exit(if (!had) rm(\".Random.seed\", envir = globalenv()))", "the session's generator not restored"),
  fault("R/fit-spectrum-test.R", "  key <- sum((data$size", "  force(expr)\n  key <- sum((data$size", "the summary's test run before its stream is seeded"),
  fault("R/fit-spectrum-test.R", "  if (nsim < 1) return(NULL)\n  if (model_tables", "  if (nsim < 0) return(NULL)\n  if (model_tables", "a bootstrap of no draws answered p = 1"),
  fault("R/fit-spectrum-test.R", "if (length(fit$free) == 2L) \"two-parameter\" else \"alpha fixed\"", "if (length(fit$free) >= 1L) \"two-parameter\" else \"alpha fixed\"", "a fit with alpha fixed bootstrapped as two-parameter"),
  fault("R/gate.R", "is.na(level) || level <= 0 || level >= 1) {\n    refuse(\"`level` must be a single number strictly between 0 and 1: the size of the test\")", "is.na(level) || level < 0 || level > 1) {\n    refuse(\"`level` must be a single number strictly between 0 and 1: the size of the test\")", "the test's level of 0 or 1 accepted"),
  fault("R/gate.R", "if (nsim > limit(\"max_refits\")) {", "if (nsim >= limit(\"max_refits\")) {", "nsim at max_refits refused"),
  fault("R/fit-spectrum-test.R", "highs <- c(lows[-1L] - 1, n)", "highs <- c(lows[-1L], n)", "the classes' names reaching into the next"),
  fault("R/api-fit-methods.R", "if (fit_family(object) == \"alpha fixed\") 999 else 0", "if (fit_family(object) == \"alpha fixed\") 99 else 0", "summary()'s draws given K 99, not 999")
)

args <- commandArgs(TRUE)
# --check: only say which faults' texts are not found exactly once
if ("--check" %in% args) {
  for (i in seq_along(faults)) {
    f <- faults[[i]]
    text <- paste(readLines(file.path(root, f$file)), collapse = "\n")
    found <- lengths(regmatches(text, gregexpr(f$text, text, fixed = TRUE)))
    if (found != 1L) cat(sprintf("fault %d (%s): its text is found %d times\n", i, f$file, found))
  }
  quit(save = "no")
}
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
