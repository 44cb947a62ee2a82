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
  fault("R/fit-prediction.R", "jacobian <- matrix(c(1 / (p$alpha * (1 - p$alpha)), 1 / opening, 0, 1 / opening), 2L)", "jacobian <- matrix(c(-1 / (p$alpha * (1 - p$alpha)), 1 / opening, 0, 1 / opening), 2L)", "the Jacobian of logit alpha with its sign turned, which turns the lattice's correlation"),
  fault("R/api-plots.R", "ylim = c(0, max(c(spectrum$observed, spectrum$upper, 1))),", "ylim = c(0, max(c(spectrum$observed, 1))),", "the spectrum plot's range without the band"),
  fault("R/api-plots.R", "xlim = range(c(curve$size, seen[[\"n\"]])),", "xlim = range(curve$size),", "the curve plot's range without n"),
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
  fault("R/recycle.R", "  size <- if (min(sizes) == 0) 0L else max(sizes)", "  size <- if (min(sizes) == 0) 0L else max(sizes)\n  if (size < 0) openings_law(NULL)", "the numeric base calling an engine"),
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
  fault("R/law-cost.R", "stop_beyond_reach <- function(chain, top, instead, reach = limit(\"max_seconds\"), also = NULL) {", "stop_beyond_reach <- function(chain, top, instead, reach = limit(\"exact_seconds\"), also = NULL) {", "the exact law's reach read from exact_seconds"),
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

  # the edges
  fault("R/recycle.R", "if (any(outside | (drawn & missing))) warn(if", "if (any(outside)) warn(if", "the r functions' NA for a missing parameter without its warning"),
  fault("R/recycle.R", "ifelse(args$missing_nan[missing] & !drawn, NaN, NA_real_)", "ifelse(args$missing_nan[missing] & !drawn, NA_real_, NaN)", "NA and NaN swapped for a missing argument"),
  fault("R/recycle.R", "if (any(outside | (drawn & missing))) warn(if (drawn) \"NAs produced\" else \"NaNs produced\")", "for (i in which(outside | (drawn & missing))) warn(if (drawn) \"NAs produced\" else \"NaNs produced\")", "a warning per element out of range, not one"),
  fault("R/gate.R", "(alpha >= 1 | (!finite & theta < -alpha))", "(alpha > 1 | (!finite & theta < -alpha))", "alpha = 1 taken as inside the range"),
  fault("R/gate.R", "(alpha >= 1 | (!finite & theta < -alpha))", "(alpha >= 1 | (!finite & theta <= -alpha))", "theta = -alpha marked outside the range"),
  fault("R/gate.R", "out[finite] <- (k > species_count(alpha, theta))[finite]", "out[finite] <- (k >= species_count(alpha, theta))[finite]", "k equal to the m species marked outside"),
  fault("R/draw-openings.R", "lapply(parameters, `[[`, at[1L])", "lapply(parameters, `[[`, 1L)", "every set of recycled parameters drawn as the first"),
  fault("R/api-neutrality.R", "rows[args$missing, ] <- NA_real_", "rows[args$missing, ] <- NaN", "estimate_theta's missing rows NaN, not NA"),
  fault("R/api-neutrality.R", "if (any(args$outside)) warn(\"NaNs produced\")", "for (i in which(args$outside)) warn(\"NaNs produced\")", "estimate_theta warning once a row out of range"),
  fault("R/law-neutrality.R", "max(data$size) - min(data$size) <= 1", "max(data$size) - min(data$size) < 1", "the most even configuration missed where its sizes differ by one"),
  fault("R/law-neutrality.R", "is.na(spread) || spread > 0", "is.na(spread) || spread >= 0", "the deviate 0/0 where sd F is 0"),
  fault("R/law-neutrality.R", "sum(lfactorial(data$count)) - log_given_total", "log_given_total", "the configuration's probability without its 1 / prod a_j!"),
  fault("R/law-neutrality.R", "opening_weight(1, alpha, theta), alpha, k - 1)", "opening_weight(1, alpha, theta), alpha, k)", "W(n, k) from the law of K_n with one opening too many"),
  fault("R/law-neutrality.R", "stats::var(tail$drawn) / n^4", "stats::var(tail$drawn) / n^2", "sd F from the draws with a factor n^2 dropped"),
  fault("R/draw-given-blocks.R", "o - 1 - alpha * (t - 1)", "o - 1 - alpha * t", "the block sampler's beta split a table off"),
  fault("R/draw-given-blocks.R", "delta <- alpha * (rank[gapped] - t_b[gapped] + 1)", "delta <- alpha * (rank[gapped] - t_b[gapped])", "the kept chance's gaps one opener short"),
  fault("R/draw-given-plan.R", "tail_w <- c(rev(cumsum(rev(inv[-1L]))), 0)", "tail_w <- rev(cumsum(rev(inv)))", "the opener weight sigma_b(s) summed from s, not s + 1"),
  fault("R/draw-given-blocks.R", "bound[nz] <- open - spread + gap", "bound[nz] <- open + gap", "the crude kept bound without Phi_b"),
  fault("R/fit-species.R", "value >= cutoff - 1e-10 * (1 + abs(cutoff))", "value >= cutoff", "within_cut without its rounding"),
  fault("R/fit-prediction.R", "length(fit$free) == 1L || fit$boundary ||", "length(fit$free) == 1L ||", "the band at alpha-hat = 0 by the joint curvature"),
  fault("R/law-uniform.R", "expm1(steps * log1p(-1 / (species - 1)^2))", "expm1(steps * log1p(-1 / species^2))", "the uniform variance's pair term with m for m - 1"),
  fault("R/law-uniform.R", "p * (tables + seq_len(top + 1) - 1) / species", "p * (tables + seq_len(top + 1)) / species", "the uniform chain counting one species too many as seen"),
  fault("R/fit-species-lattice.R", "    round(k - 1 + exp(inverse(inner)))", "    floor(k - 1 + exp(inverse(inner)))", "the lattice's m rounded down, one low for half its points"),
  fault("R/fit-theta-from-tables.R", "tail - (1 - at_most + exp(lp[n - k + 1]))", "tail - (1 - at_most)", "the joiners' upper tail without n - k itself"),
  fault("R/law-bernoulli.R", "c(count * (count + 1) / (2 * theta)", "c(count * (count - 1) / (2 * theta)", "the joiners' first power sum n (n - 2) / 2 theta"),
  fault("R/api-posterior.R", "width <- 1 / sqrt(shape)", "width <- 1 / shape", "the Gamma prior's width without its square root"),
  fault("R/law-limit.R", "if (min(a, d) > 1e8) return(stats::qnorm(probs))", "if (max(a, d) > 1e8) return(stats::qnorm(probs))", "the limit shape normal when only one shape is large"),
  fault("R/law-far-tails.R", "near <- reach > 0 && least - window$trusted[2L] <= 4 * reach", "near <- reach > 0", "the far tail's window stepped from the last however far"),
  fault("R/api-plots.R", "max(positive) / min(positive) > 100", "max(positive) / min(positive) > 10", "the spectrum's log x past one decade"),
  fault("R/api-plots.R", "if (band_drawn) list(legend", "list(legend", "the spectrum's key listing a band not drawn"),
  fault("R/api-plots.R", "top <- (usr[4] - share * usr[3]) / (1 - share)", "top <- usr[4] + share * (usr[4] - usr[3])", "the frame raised by a share of the old height, not the new"),
  fault("R/api-plots.R", "ylim = range(c(curve$lower, curve$upper, curve$expected, seen[[\"k\"]]), na.rm = TRUE)", "ylim = range(c(curve$expected, seen[[\"k\"]]), na.rm = TRUE)", "the curve's y range without its band"),
  fault("R/api-plots.R", "values <- c(curve$coverage, parts$sample$y)", "values <- curve$coverage", "the coverage range without the sample's own coverage"),
  fault("R/api-plots.R", "range(data$size[left_out])", "range(data$size)", "the note's sizes those of every table, not those left out"),
  fault("R/gate.R", "intersect(c(\"x\", \"sizes\", \"labels\", \"frequencies\")", "intersect(c(\"x\", \"labels\", \"frequencies\")", "a test's data name without sizes ="),

  # the franchise
  fault("R/draw-franchise.R", "  labels <- lapply(seq_along(franchise$n), function(j) {\n    seated_labels(franchise$n[j], franchise$alpha[j], franchise$theta[j])\n  })", "  labels <- rev(lapply(rev(seq_along(franchise$n)), function(j) {\n    seated_labels(franchise$n[j], franchise$alpha[j], franchise$theta[j])\n  }))", "rfranchise() seating the restaurants last first"),
  fault("R/draw-franchise.R", "seated_labels(franchise$n[j], franchise$alpha[j], franchise$theta[j])", "seated_labels(franchise$n[j], franchise$alpha[j], franchise$theta[1L])", "rfranchise() with the first restaurant's theta for all"),
  fault("R/draw-franchise.R", "seated_labels(sum(tables), franchise$alpha0, franchise$theta0)", "seated_labels(sum(tables), franchise$alpha[1L], franchise$theta0)", "rfranchise()'s dishes with a restaurant's discount"),
  fault("R/draw-franchise.R", "1 + draw_chain_openings(sum(some), tables[some] - 1, 1, 1, alpha0, theta0)", "1 + draw_chain_openings(sum(some), tables[some], 1, 1, alpha0, theta0)", "rdishes() running the top chain one table too far"),
  fault("R/draw-openings.R", "came <- arrives <= until[open]", "came <- arrives <= until", "the geometric waits' stops not following the draws still open"),
  fault("R/law-dishes.R", "mixture = list(from = total$first - 1, weight = total$p))", "mixture = list(from = total$first, weight = total$p))", "the top chain's mixture started one table late"),
  fault("R/law-chain.R", "if (!is.null(mixture)) mix(seated - chain_start + 1)", "if (!is.null(mixture)) mix(seated - chain_start)", "the mixture weight taken one customer early in the loop"),
  fault("R/law-dishes.R", "  if (n == 0) return(list(first = 0, p = 1))", "  if (n == 0) return(list(first = 1, p = 1))", "an empty restaurant counted as one table"),
  fault("R/law-dishes.R", "fewest <- if (is.infinite(franchise$theta0)) tables_support(franchise)[1L] else 1", "fewest <- if (is.infinite(franchise$theta0)) tables_support(franchise)[1L] else sum(franchise$n > 0)", "the fewest dishes one per restaurant"),
  fault("R/law-dishes.R", "support_ends(openings_chain(franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[j]))[2L]", "support_ends(openings_chain(franchise$n[j], 0, 0, franchise$alpha[1L], franchise$theta[1L]))[2L]", "P(D = N) with the first restaurant's parameters for all"),
  fault("R/law-dishes.R", "  upper[top_only] <- log_all_apart(franchise)\n  lower[top_only] <- log_complement(upper[top_only])", "  lower[top_only] <- log_all_apart(franchise)\n  upper[top_only] <- log_complement(lower[top_only])", "P(D = N) put on the lower tail at N - 1"),
  fault("R/law-dishes.R", "at <- pmin(pmax(j[inner] - law$first + 2, 1), length(tails$lower))", "at <- pmin(pmax(j[inner] - law$first + 1, 1), length(tails$lower))", "pdishes() read one count low"),
  fault("R/law-dishes.R", "value[inner] <- pmin(pmax(law$first - 2 + at, support[1L]), support[2L])", "value[inner] <- pmin(pmax(law$first - 1 + at, support[1L]), support[2L])", "qdishes() one count high"),
  fault("R/law-dishes.R", "variance <- sum(total$p * tables_variance(t, franchise$alpha0, franchise$theta0)) +\n    sum(total$p * (mean - expected)^2)", "variance <- sum(total$p * tables_variance(t, franchise$alpha0, franchise$theta0))", "var_dishes() without Var m(T)"),
  fault("R/law-shared-dishes.R", "2 * (mean + apart) - 2 * new_dishes_product", "2 * apart - 2 * new_dishes_product", "E[K_1 K_2] without E S"),
  fault("R/law-shared-dishes.R", "staying_weight(2, 1, alpha0), j))", "staying_weight(1, 1, alpha0), j))", "E[W (1 - W)^j] with the untilted shape's shift"),
  fault("R/gauss_beta.R", "weight <- eigen$vectors[1L, ]^2", "weight <- eigen$vectors[, 1L]^2", "Gauss weights from the first eigenvector, not the first components"),
  fault("R/law-shared-dishes.R", "y <- gauss_beta(ceiling((length(u) + length(v)) / 2) + 1, opening_weight(1, alpha0, theta0),\n                  staying_weight(1, 1, alpha0))", "y <- gauss_beta(ceiling((length(u) + length(v)) / 2) + 1, staying_weight(1, 1, alpha0),\n                  opening_weight(1, alpha0, theta0))", "Y's Beta shapes swapped"),
  fault("R/law-shared-dishes.R", "staying_weight(1, 1, alpha0), opening_weight(2, alpha0, theta0))", "staying_weight(1, 1, alpha0), opening_weight(1, alpha0, theta0))", "W_2 as Beta(1 - alpha0, theta0 + alpha0)"),
  fault("R/gauss_beta.R", "centre[1L] <- (b - a) / (a + b + 2)", "centre[1L] <- (a - b) / (a + b + 2)", "the Jacobi matrix's first diagonal entry reflected"),
  fault("R/law-shared-dishes.R", "sum(weight * (m[i] * added + slope * v[i]))", "sum(weight * m[i] * added)", "E[K_1 J_2] without the slope times Var K_1"),
  fault("R/law-shared-dishes.R", "p <- c(numeric(law$first), law$p)", "p <- c(numeric(law$first - 1), law$p)", "the tables' tails one count low"),
  fault("R/law-shared-dishes.R", "shared_negligible <- 1e-20", "shared_negligible <- 1e-8", "the shared dishes' negligible table counts at 1e-8"),
  fault("R/law-franchise-partition.R", "sum(log(opening_weight(seq_len(dishes - 1), alpha0, theta0)))", "sum(log(opening_weight(seq_len(dishes), alpha0, theta0)))", "the top level's V with one opening weight too many"),
  fault("R/law-franchise-partition.R", "    weight <- weight + dish_joining_log_weight(rowSums(tables), franchise$alpha0, franchise$theta0)\n", "", "the partition law without (1 - alpha0)_(l - 1)"),
  fault("R/law-franchise-partition.R", "opening[k + (k == 0)] - sum(log(total_weight(seq_len(max(n - 1, 0)), theta)))", "opening[k + (k == 0)] - sum(log(total_weight(seq_len(n), theta)))", "a restaurant's V over (theta + 1)_n"),
  fault("R/law-franchise-partition.R", "joined <- c(-Inf, log(m - alpha * l) + row[-1L], -Inf)", "joined <- c(-Inf, log(m - alpha * (l - 1)) + row[-1L], -Inf)", "the generalized Stirling recursion's joining weight one table off"),
  fault("R/api-franchise-partition.R", "stats::setNames(next_dish(data$counts, at, franchise)", "stats::setNames(next_dish(data$counts, j, franchise)", "dish_probabilities() indexing the restaurant by its label, not its position"),
  fault("R/gate.R", "else as.character(unique(as.vector(restaurant)))", "else sort(as.character(unique(as.vector(restaurant))))", "the restaurants sorted, not in order of appearance"),
  fault("R/law-franchise-partition.R", "seating_cell_weights(counts[j, ], franchise$alpha[j], franchise$theta[j])", "seating_cell_weights(counts[j, ], franchise$alpha0, franchise$theta[j])", "the restaurants' Stirling numbers with the top level's discount"),
  fault("R/law-franchise-partition.R", "moved[to] <- log_add(moved[to], state[reached] + weight[g])", "moved[to] <- state[reached] + weight[g]", "the partition's sum keeping the last term of each state"),
  fault("R/gate.R", "if (alpha0 >= 0 && theta0 < -alpha0) refuse(\"theta0 must be >= -alpha0\")", "if (alpha0 >= 0 && theta0 <= -alpha0) refuse(\"theta0 must be >= -alpha0\")", "theta0 = -alpha0 refused"),
  fault("R/law-moments.R", "value[finite] <- expm1(unseen_log_share(steps[finite], totals[finite], -alpha[finite], 1))", "value[finite] <- -expm1(unseen_log_share(steps[finite], totals[finite], -alpha[finite], 1))", "the slope with a negative discount's sign turned"),
  fault("R/draw-franchise.R", "tables[some] - 1, 1, 1, alpha0, theta0)", "tables[some] - 1, 1, 0, alpha0, theta0)", "rdishes()'s top chain started at no tables after its first customer"),
  fault("R/draw-franchise.R", "dish_of_table <- seated_labels(sum(tables), franchise$alpha0, franchise$theta0)", "dish_of_table <- rev(seated_labels(sum(tables), franchise$alpha0, franchise$theta0))", "rfranchise()'s dishes numbered from the last table, not in order of first use"),
  fault("R/draw-franchise.R", "draw_openings(nsim, franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[j])", "draw_openings(nsim, franchise$n[j], 0, 0, franchise$alpha[1L], franchise$theta[j])", "rdishes() with the first restaurant's discount for all"),
  fault("R/law-dishes.R", "list(first = window$first + 1, p = window$p)", "list(first = window$first, p = window$p)", "the dishes' window without the first table's dish"),
  fault("R/law-dishes.R", "    min(tables_support(franchise)[2L],\n        if (franchise$alpha0 < 0) species_count(franchise$alpha0, franchise$theta0) else Inf)", "    tables_support(franchise)[2L]", "the most dishes not bounded by the top level's species"),
  fault("R/law-dishes.R", "lower[!is.na(j) & j < support[1L]] <- -Inf", "lower[!is.na(j) & j <= support[1L]] <- -Inf", "P(D <= fewest) taken as 0"),
  fault("R/law-dishes.R", "value[zero] <- if (lower.tail) support[1L] else support[2L]", "value[zero] <- if (lower.tail) support[2L] else support[1L]", "qdishes() at p = 0 from the wrong end"),
  fault("R/law-dishes.R", "if (is.null(windows[[j]])) openings_chain(franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[j])", "if (is.null(windows[[j]])) openings_chain(franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[1L])", "T's chained laws with the first restaurant's theta for all"),
  fault("R/law-dishes.R", "total <- trim_window(total$first + window$first, convolve_direct(total$p, window$p), Inf)", "total <- trim_window(window$first, convolve_direct(total$p, window$p), Inf)", "T's convolution starting at the last restaurant's fewest tables"),
  fault("R/law-dishes.R", "if (support[2L] == sum(franchise$n)) lp[whole & d == support[2L]] <- log_all_apart(franchise)", "if (support[2L] == sum(franchise$n)) lp[whole & d == support[2L]] <- exp(log_all_apart(franchise))", "P(D = N) put in on the linear scale among logs"),
  fault("R/law-chain.R", "if (at >= 1 && at <= length(mixture$weight)) {", "if (at >= 1 && at < length(mixture$weight)) {", "the mixture without its last weight"),
  fault("R/law-chain.R", "    mix(0)\n  }", "  }", "the mixture without the law before the chain's first step"),
  fault("R/law-shared-dishes.R", "log(staying_weight(1, 1, alpha0) / total_weight(1, theta0))", "log(staying_weight(1, 1, alpha0) / total_weight(0, theta0))", "E W over theta0, not theta0 + 1"),
  fault("R/law-shared-dishes.R", "log_rising_ratio(opening_weight(1, alpha0, theta0), total_weight(2, theta0),", "log_rising_ratio(opening_weight(0, alpha0, theta0), total_weight(2, theta0),", "(1 - W)'s rising factorial from theta0, not theta0 + alpha0"),
  fault("R/law-shared-dishes.R", "y <- gauss_beta(ceiling((length(u) + length(v)) / 2) + 1,", "y <- gauss_beta(ceiling(length(u) / 2) + 1,", "Y's quadrature sized for Phi_1 alone, not Phi_1 Psi_2"),
  fault("R/law-shared-dishes.R", "sum(y$weight * y$node * phi * as.vector(psi %*% w$weight))", "sum(y$weight * phi * as.vector(psi %*% w$weight))", "E[Y Phi_1 Psi_2] without the factor Y"),
  fault("R/law-shared-dishes.R", "weight <- pa[i] * second$p[match(pairs$b, b)]", "weight <- pa[i] * second$p[pairs$b]", "the second restaurant's P(T = b) indexed by b, not its place in the window"),
  fault("R/law-shared-dishes.R", "  t <- law$first + seq_along(law$p) - 1\n  sum(law$p * (tables_variance", "  t <- law$first + seq_along(law$p)\n  sum(law$p * (tables_variance", "E K^2 read one table count high"),
  fault("R/law-moments.R", "value[shifted] <- expm1(alpha[shifted] * run_sum(", "value[shifted] <- (alpha[shifted] * run_sum(", "the slope with a positive discount linearised"),
  fault("R/law-franchise-partition.R", "((reached - 1) %/% stride[j]) %% (n[j] + 1)", "(reached %/% stride[j]) %% (n[j] + 1)", "the states' table counts decoded one place off"),
  fault("R/law-franchise-partition.R", "opening[k + (k == 0)] - sum(", "opening[k] - sum(", "a restaurant without customers read at no tables"),
  fault("R/gauss_beta.R", "coupling[1L] <- 4 * (1 + a) * (1 + b) / ((2 + a + b)^2 * (3 + a + b))", "coupling[1L] <- 4 * (1 + a) * (1 + b) / ((2 + a + b) * (3 + a + b))", "the first off-diagonal entry without its squared denominator"),
  fault("R/gate.R", "  if (alpha0 >= 1) {", "  if (alpha0 > 1) {", "alpha0 = 1 let through to the draws"),
  fault("R/law-shared-dishes.R", "    2 * new_dishes_product(second, first, alpha0, theta0)", "    2 * new_dishes_product(first, second, alpha0, theta0)", "E[K_2 J_1] taken as E[K_1 J_2]"),
  fault("R/law-shared-dishes.R", "alone <- list(n = franchise$n[j], alpha = franchise$alpha[j],", "alone <- list(n = franchise$n[j], alpha = franchise$alpha[1L],", "the second restaurant's tables with the first's discount"),
  fault("R/law-shared-dishes.R", "w <- if (opening_weight(2, alpha0, theta0) == 0)", "w <- if (opening_weight(3, alpha0, theta0) == 0)", "W_2 taken as 1 with three dishes, not only two"),
  fault("R/gate.R", "missing_nan = missing && all(is.nan(given[is.na(given)]))", "missing_nan = missing && any(is.nan(given[is.na(given)]))", "a franchise with NA and NaN answered NaN"),
  fault("R/gate.R", "dishes <- as.character(unique(as.vector(dish)))", "dishes <- sort(as.character(unique(as.vector(dish))))", "the dishes sorted, not in order of first use"),
  fault("R/draw-franchise.R", "draw_openings(nsim, franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[j])", "draw_openings(nsim, franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[1L])", "rdishes() with the first restaurant's theta for all"),

  # the contour laws
  fault("R/law-contour-saddle.R", "  weights[1L] <- h / 2\n  total", "  weights[1L] <- h\n  total", "the saddle path's node at tau = 0 weighed whole, not halved"),
  fault("R/law-contour-saddle.R", "log_path <- s$log_v + log(scale / pi)", "log_path <- s$log_v + log(scale / (2 * pi))", "the saddle path's integral halved"),
  fault("R/law-contour-saddle.R", "-j * s$p * alpha * exp((alpha - 1) * growth) / (s$u0 * ratio_u) - a / (1 + delta)", "-j * s$p * alpha * exp((alpha - 1) * growth) / (s$u0 * ratio_u) + a / (1 + delta)", "the seated weight's term of the exponent's slope with its sign turned"),
  fault("R/law-contour-saddle.R", "turns <- ifelse(whole[active], round(Im(residual) / (2 * pi)), 0)", "turns <- ifelse(whole[active], trunc(Im(residual) / (2 * pi)), 0)", "the branch of the exponent's log taken by truncation, not the nearest turn"),
  fault("R/law-contour-saddle.R", "term <- term * (i - alpha) / (i + 1) * ts", "term <- term * (i + alpha) / (i + 1) * ts", "log h's series with the discount's sign turned"),
  fault("R/law-contour-saddle.R", "  for (i in 1:110) {\n    middle", "  for (i in 1:30) {\n    middle", "the saddle point bisected 30 times, not 110"),
  fault("R/law-contour.R", "g[r + 1] <- sum(((counted[at] + 1) * i - r)", "g[r + 1] <- sum((counted[at] * i - r)", "Miller's recurrence for the power c - 1"),
  fault("R/law-contour.R", "take <- by_cut < by_saddle", "take <- by_cut > by_saddle", "the contour with the larger error estimate taken"),
  fault("R/law-contour.R", "less_alpha <- counted[inner] * log(alpha)", "less_alpha <- (counted[inner] - 1) * log(alpha)", "the cut's coefficient less alpha^(c - 1), not alpha^c"),
  fault("R/law-contour.R", "falling <- r$change_coarse > r$change", "falling <- r$change_coarse < r$change", "the trapezoid rule's error taken as falling where it rises"),
  fault("R/law-contour.R", "complement_step = 1 - alpha)", "complement_step = 1)", "the openers' run without the discount in the staying weight"),
  fault("R/law-contour.R", "  out$log[at_low] <- ends[1L]\n", "  out$log[at_low] <- ends[2L]\n", "the bottom of the support given the top's log P"),
  fault("R/law-contour-cut.R", "exponent <- complex(real = alpha * log_rho, imaginary = -pi * alpha)", "exponent <- complex(real = alpha * log_rho, imaginary = pi * alpha)", "the cut read from its other side"),
  fault("R/law-contour-cut.R", "jacobian <- 2 * cosh(s)", "jacobian <- cosh(s)", "the cut's Jacobian halved"),
  fault("R/law-contour-cut.R", "log_u[near_one] <- log(-complex_expm1(exponent[near_one]))", "log_u[near_one] <- log(complex_expm1(exponent[near_one]))", "log u near the branch point off by i pi"),
  fault("R/complex_logs.R", "expm1(x) * cos(y) - 2 * sin(y / 2)^2", "expm1(x) * cos(y) + 2 * sin(y / 2)^2", "complex expm1's cos y - 1 with its sign turned"),
  fault("R/law-contour-window.R", "seq(-60, 60, by = 2)", "seq(-6, 6, by = 2)", "the window's grid to six spreads about the mean"),
  fault("R/law-contour-window.R", "values <- r$log[offset + seq_along(nodes)]", "values <- r$log[offset + seq_along(nodes) + 1]", "a panel's values read one evaluation on"),
  fault("R/law-contour-window.R", "centres <- panel$low + (seq_len(blocks) - 1) * contour_block + half", "centres <- panel$low + (seq_len(blocks) - 1) * contour_block + half + 1", "a block's polynomial centred one count off"),
  fault("R/law-contour-window.R", "setdiff(middle[c(2L, length(middle) %/% 2L, length(middle) - 1L)], nodes)", "setdiff(middle[c(2L, length(middle) %/% 2L)], nodes)", "a panel tested only in its first half"),
  fault("R/law-contour-tails.R", "fallen <- which(lp[-1L] < lp[1L] - contour_tail_drop)", "fallen <- which(lp[-1L] < lp[1L] + contour_tail_drop)", "the far tail summed over two counts"),
  fault("R/law-contour-tails.R", "high <- contour_tail_reach(density, max(edge), support, lower.tail)", "high <- contour_tail_reach(density, max(edge), support, !lower.tail)", "the upper far tail's reach sought on the lower side"),
  fault("R/law-contour-tails.R", "law$offset + if (at > length(tails)) high else low + at - 1", "law$offset + if (at > length(tails)) high else low + at", "the far lower quantile one count high"),
  fault("R/law-answers.R", "    edge <- max(edge, law$support[1L])\n    if (!is.null(law$contour)) return(contour_far_log_quantile(law, lp, lower.tail, edge))", "    edge <- max(edge, law$support[1L])\n    if (!is.null(law$contour)) return(contour_far_log_quantile(law, lp, TRUE, edge))", "the far upper quantile of a contour law searched as a lower one"),
  fault("R/law-cost.R", "exact_law <- function(chain, top, instead, exact_reach = limit(\"exact_seconds\")) {", "exact_law <- function(chain, top, instead, exact_reach = limit(\"exact_seconds\") / 100) {", "the contours taken from a hundredth of the chain's budget"),
  fault("R/law-contour-window.R", "contour_bound <- function(steps) max(1e-9, min(steps, 1e8) * .Machine$double.eps)", "contour_bound <- function(steps) max(1e-6, min(steps, 1e8) * .Machine$double.eps)", "the contours trusted to 1e-6, not the chain's 1e-9"),
  fault("R/law-chain.R", "common$theta, Inf, passing[order])", "common$theta, Inf, passing[order] - 1)", "the passing chain recording each size a customer early"),
  fault("R/fit-theta-from-tables.R", "reached(interval_end(n, k, tail, upper = TRUE, near(-1)))", "reached(interval_end(n, k, tail, upper = TRUE, near(1)))", "the lower end's search started above the estimate"),
  fault("R/roots.R", "f.lower = g_low, f.upper = g_high,", "f.lower = g_high, f.upper = g_low,", "uniroot handed the bracket's values swapped"),
  fault("R/recycle.R", "size <- if (min(sizes) == 0) 0L else max(sizes)", "size <- max(sizes)", "a zero-length argument recycled to the longest"),

  # the finite fit's lattice
  fault("R/fit-species-lattice.R", "root <- sign(grid$species - best) * sqrt", "root <- sign(best - grid$species) * sqrt", "the grid's signed root turned, so that its fill-in never fires"),
  fault("R/fit-species-lattice.R", "cummax(sign(grid$species - best)", "cummax(sign(best - grid$species)", "the signed root read back with its sign turned"),
  fault("R/fit-species-lattice.R", "species_profile_grid(fit, max(z^2) / 2 + 1, max(abs(z)))", "species_profile_grid(fit, stats::qchisq(0.95, 2) / 2, max(abs(z)))", "the profile cut at the 95% chi-square on two degrees, short of the lattice's extreme quantiles"),
  fault("R/fit-species-lattice.R", "max(z^2) / 2 + 1, max(abs(z)))", "max(z^2) / 2 + 1, max(abs(z)) / 2)", "the fill-in reaching only half the lattice's quantiles"),
  fault("R/fit-species-lattice.R", "step = 0.25", "step = 1", "the fill-in threshold moved from a quarter to 1"),
  fault("R/fit-species-lattice.R", "abs(value - unbounded) < 1e-4", "abs(value - unbounded) < 1e-2", "the profile called flat 1e-2 from its end"),
  fault("R/fit-species-lattice.R", "species <- unique(round(k - 1 + exp(seq(0, log(top - k + 1), length.out = size))))", "species <- unique(round(k + exp(seq(0, log(top - k + 1), length.out = size))))", "the profile grid started at K + 1"),
  fault("R/fit-species-lattice.R", "grid <- at(if (is.finite(best)) sort(unique(c(species, best))) else species)", "grid <- at(species)", "the estimate left out of the profile grid"),
  fault("R/fit-species-lattice.R", "diff(grid$species) > 1)", "diff(grid$species) > 2)", "gaps of two m left unfilled"),
  fault("R/fit-species-lattice.R", "order <- order(c(grid$species, more$species))", "order <- order(c(more$species, grid$species))", "the filled-in points merged in a misaligned order"),
  fault("R/fit-species-lattice.R", "method = \"monoH.FC\"", "method = \"fmm\"", "the root read back by a cubic that need not be monotone"),
  fault("R/fit-species-lattice.R", "round(k - 1 + exp(inverse(inner)))", "round(k + exp(inverse(inner)))", "m read back one above, off by one in whole m"),
  fault("R/fit-species-lattice.R", "species[z1 <= root[1L]] <- k", "species[z1 <= root[1L]] <- k + 1", "points below the root at K given K + 1"),
  fault("R/fit-species-lattice.R", "species[beyond] <- if (grid$flat) Inf else grid$species[length(grid$species)]", "species[beyond] <- grid$species[length(grid$species)]", "points past the root at the flat end not kept at m = Inf"),
  fault("R/fit-species-lattice.R", "1 / expm1(-q))", "-1 / expm1(q))", "the coordinate's inverse giving a + 1"),
  fault("R/fit-species-lattice.R", "900 * n / species", "900 * species / n", "the far abundance with n and m swapped"),
  fault("R/fit-species-lattice.R", "sqrt(2 * pmax(peak[at] - value, 0))", "sqrt(2 * pmax(peak[seq_along(at)] - value, 0))", "the peak at each m misaligned against the points evaluated"),
  fault("R/fit-species-lattice.R", "    q[setdiff(up, inside)] <- 0\n", "", "points past the root at the uniform end left at the centre"),
  fault("R/fit-species-lattice.R", "q[down] <- lower_roots(", "q[down] <- upper_roots(", "the root in q below the centre searched above it"),
  fault("R/fit-species-lattice.R", "log_theta[up] <- upper_roots(", "log_theta[up] <- lower_roots(", "the root in log theta above the centre searched below it"),
  fault("R/fit-species-lattice.R", "species <- species_by_root(fit, grid, z[, 1L])", "species <- species_by_root(fit, grid, z[, 2L])", "m read from the column of |alpha|'s quantiles"),
  fault("R/fit-species-lattice.R", "theta_by_root(data, z[!finite, 2L])", "theta_by_root(data, z[!finite, 1L])", "theta at m = Inf read from m's column of quantiles"),
  fault("R/fit-prediction.R", "if (at_uniform_end(fit)) return(uniform_prediction(fit, m, level, band))", "if (at_uniform_end(fit)) return(uniform_prediction(fit, m, level, \"plug-in\"))", "the uniform end's band over its parameters dropped for the plug-in one"),
  fault("R/fit-prediction.R", "ends <- mixed_band(probs, m, fit$data$n, k, estimate_lattice(fit))", "ends <- mixed_band(probs, m, fit$data$n, k, list(alpha = -far_abundance(fit$data$n, species), theta = species * far_abundance(fit$data$n, species)))", "the uniform end's lattice dropped for its estimate alone"),
  fault("R/roots.R", "f_low[open][up] <- value[up] + target[open][up]", "f_low[open][up] <- value[up]", "regula falsi keeping the low end's value less its target"),
  fault("R/roots.R", "stale_high <- up & side[open] == 1L", "stale_high <- up & side[open] == -1L", "the Illinois halving of the end that moved, not the one that stayed"),
  fault("R/roots.R", "short <- short[f_low[short] > target[short] & width[short] < 1e3]", "short <- short[f_low[short] > target[short] & width[short] < 2]", "the lower roots' bracket grown to a width of 2 only"),
  fault("R/roots.R", "-lower_roots(function(x, at) -f(-x, at), -target, -centre, start_width)", "-lower_roots(function(x, at) -f(-x, at), target, -centre, start_width)", "the upper roots' targets not reflected"),
  fault("R/roots.R", "share <- ifelse(width > 0, (target[open] - f_low[open]) / width, 0.5)", "share <- ifelse(width > 0, (f_high[open] - target[open]) / width, 0.5)", "regula falsi's share measured from the wrong end"),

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
  fault("R/api-fit-methods.R", "if (fit_family(object) == \"alpha fixed\") 999 else 0", "if (fit_family(object) == \"alpha fixed\") 99 else 0", "summary()'s draws given K 99, not 999"),

  # incidence data
  fault("R/fit-incidence-species.R", "min(max(floor(k / detected), k), 2^53)", "min(max(ceiling(k / detected), k), 2^53)", "the best whole N for given shapes rounded up"),
  fault("R/fit-incidence-prediction.R", "certain <- vapply(t, function(t) sum(data$count[r > units - t]), 1)", "certain <- vapply(t, function(t) sum(data$count[r >= units - t]), 1)", "the species certain in t units counted from Y_k = T - t"),
  fault("R/fit-incidence-prediction.R", "out$upper <- stats::qnbinom(tails[2L], size = data$tables, mu = expected)", "out$upper <- stats::qnbinom(tails[2L], size = data$tables, prob = expected / (data$tables + expected))", "the negative binomial's upper end with prob for 1 - prob"),
  fault("R/fit-incidence-prediction.R", "out$upper <- stats::qbinom(tails[2L], unseen, chance)", "out$upper <- stats::qbinom(tails[2L], unseen, chance, lower.tail = FALSE)", "the binomial band's upper end from the lower tail"),
  fault("R/fit-incidence-prediction.R", "lower <- stats::qpois(tails[1L], expected)\n    upper", "lower <- stats::qpois(tails[1L], expected, lower.tail = FALSE)\n    upper", "the spectrum's Poisson band's lower end from the upper tail"),
  fault("R/fit-incidence-species.R", "first_inside(function(x) !inside(x), species, outside) - 1", "first_inside(function(x) !inside(x), species, outside)", "N's upper end one past the region"),
  fault("R/fit-incidence.R", "0.5 * stats::pchisq(statistic, 1, lower.tail = FALSE) else 1", "stats::pchisq(statistic, 1, lower.tail = FALSE) else 1", "the test of alpha = 0 as if off the boundary"),
  fault("R/fit-species.R", "    unseen <- shrink * f1 * (f1 - 1) / 2\n    variance <- shrink * f1 * (f1 - 1) / 2 +", "    unseen <- shrink * f1 * (f1 - 1) / 2\n    variance <- f1 * (f1 - 1) / 2 +", "the bound's variance without Q2 with its first (T - 1) / T dropped"),
  fault("R/law-incidence.R", "seen <- (data$n - k * alpha) / (theta + units)", "seen <- (data$n - alpha) / (theta + units)", "the model's coverage with one discount for the K species"),
  fault("R/draw-incidence.R", "c(0, cumsum(log1p(-(1 - alpha) / (theta + seq_len(units - 1)))))", "cumsum(log1p(-(1 - alpha) / (theta + seq_len(units))))", "rincidence()'s new species at mass lambda_(i+1)"),
  fault("R/draw-incidence.R", "(detections - alpha) / total", "detections / total", "the draws' (m_k - alpha) weight without alpha"),
  fault("R/law-incidence.R", "log_rising_ratio(1 - alpha, theta + 1, theta + alpha, r - 1)", "log_rising_ratio(1, theta + 1, theta, r - 1)", "a pattern's (1 - alpha)_(r-1) without alpha"),
  fault("R/law-incidence.R", "log_rising_ratio(theta + alpha, theta + 1, 1 - alpha, units)", "log_rising_ratio(theta + alpha, theta + 1, 1 - alpha, units - 1)", "lambda_(T+1) one unit off, as lambda_T"),
  fault("R/law-incidence.R", "log_buffet_total <- function(units, alpha, theta) log(mean_tables(units, alpha, theta))", "log_buffet_total <- function(units, alpha, theta) log(mean_tables(units - 1, alpha, theta))", "G_T summed over i < T"),
  fault("R/fit-incidence.R", "mass <- data$tables / exp(log_buffet_total(data$units, best$alpha, best$theta))", "mass <- data$tables / exp(log_buffet_total(data$units - 1, best$alpha, best$theta))", "the mass's estimate K / G_(T-1)"),
  fault("R/fit-incidence.R", "sum(data$count * (log_spectrum(data$size, data$units, alpha, theta) - log_total))", "sum(data$count * log_spectrum(data$size, data$units, alpha, theta))", "the profile without the zero-truncation"),
  fault("R/fit-incidence-prediction.R", "unseen <- model$species - data$tables\n", "unseen <- model$species - data$tables - 1\n", "the binomial band over N - K - 1 undetected species"),
  fault("R/law-incidence.R", "(model$species - data$tables) * new_species_chance(more, units, model)", "(model$species - data$tables + 1) * new_species_chance(more, units, model)", "the beta-Bernoulli mean over N - K + 1 undetected species"),
  fault("R/fit-incidence-prediction.R", "missed <- subsample_ratios(r, t, units)", "missed <- subsample_ratios(r, t, units, r - 1)", "the curve's C(T - Y_k, t) / C(T, t) with C(T - 1, t)"),
  fault("R/fit-incidence-prediction.R", "share <- subsample_ratios(r, t, units, r - 1)", "share <- subsample_ratios(r, t, units)", "the coverage's C(T - 1, t) as C(T, t)"),
  fault("R/fit-incidence-prediction.R", "coverage <- 1 - colSums(data$count * r / data$n * share)", "coverage <- 1 - colSums(data$count * r / data$tables * share)", "the coverage's U as K"),
  fault("R/fit-incidence-species.R", "chao_bound(data, level, effort = data$units)", "chao_bound(data, level)", "Chao2's (T - 1) / T counted in detections"),
  fault("R/fit-incidence-prediction.R", "shrink <- (units - 1) / units", "shrink <- 1", "the Chao2 extrapolation without (T - 1) / T"),
  fault("R/gate.R", "read_detection_counts(incidence_freq[-1L], units, \"`incidence_freq`\")", "read_detection_counts(incidence_freq, units, \"`incidence_freq`\")", "iNEXT's incidence_freq read with its units as a species"),
  fault("R/gate.R", "  counts <- counts[counts > 0]\n", "  counts <- counts[counts >= 0]\n", "species detected nowhere kept"),
  fault("R/gate.R", "x <- x[rowSums(x) > 0, , drop = FALSE]", "x <- x[rowSums(x) >= 0, , drop = FALSE]", "dincidence() keeping rows of zeros"),
  fault("R/law-incidence.R", "log_rising_ratio(model$theta - a + units, model$theta + units, a, more)", "log_rising_ratio(model$theta - a, model$theta, a, more)", "an undetected species' chance in later units from its prior, not given T misses"),
  fault("R/gate.R", "above <- counts > units", "above <- counts >= units", "a species detected in every unit refused"),
  fault("R/fit-incidence-prediction.R", "exp((more + 1) * log(kept))", "exp(more * log(kept))", "Chao2's coverage one power short"),
  fault("R/law-incidence.R", "run_sum(log_run, species - k + 1, 1, k) - patterns$log_repeats", "run_sum(log_run, species - k, 1, k) - patterns$log_repeats", "dincidence()'s N! / (N - K)! one species off")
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
