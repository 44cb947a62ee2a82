# What the laws of table counts share, whichever count they are of: the
# d, p and q answers over a family of laws (the table count and the new
# tables), from the ends of the support and from the law's window.

# The two families of laws of table counts: which of the recycled arguments
# are their parameters, the chain of one set of them, and what to use where
# the exact law is out of reach.
tables_family <- list(
  parameters = c("n", "alpha", "theta"),
  chain = function(p) openings_chain(p$n, 0, 0, p$alpha, p$theta),
  instead = "expected_tables() gives its mean at any n, and rtables() draws it."
)

new_tables_family <- list(
  parameters = c("m", "n", "k", "alpha", "theta"),
  chain = function(p) openings_chain(p$m, p$n, p$k, p$alpha, p$theta),
  instead = paste("expected_new_tables() gives its mean at any m, rnew_tables() draws it,",
                  "and predict() on a fit gives a band from a limit law.")
)

# The d, p and q answers of a family's laws at recycled arguments (`x` and
# the family's parameters). Each answers from the two ends of the support
# where it can, in closed form, and from the law's window elsewhere.
law_density <- function(args, family, log) {
  # without logs, the table counts beyond the largest asked for are not needed
  top <- if (log) function(k) Inf else function(k) max(k[is.finite(k)], 0)
  density <- function(law, k) window_density(law, k, log)
  answer_by_law(args, family, density,
                function(chain, ends, k) density_at_ends(chain, ends, k, log), top,
                direct = by_species_sums(density, function(k) min(k)))
}

law_distribution <- function(args, family, lower.tail, log.p) {
  distribution <- function(law, q) window_distribution(law, q, lower.tail, log.p)
  answer_by_law(args, family, distribution, function(chain, ends, q) {
    distribution_at_ends(chain, ends, q, lower.tail, log.p)
  }, direct = by_species_sums(distribution, function(q) min(floor(q))))
}

# Past `exact_reach` seconds of the chain, the quantiles of probabilities
# come without a discount from the characteristic function, as the bands of
# predict() do, at any size; with a negative one from the species' sums,
# over the whole support where a target is beyond what a window tells.
law_quantile <- function(args, family, lower.tail, log.p, exact_reach = limit("exact_seconds")) {
  quantile <- function(law, p) window_quantile(law, p, lower.tail, log.p)
  deepest <- function(p) if (log.p && any(p < log(trusted_probability))) -Inf else Inf
  summed <- by_species_sums(quantile, deepest, exact_reach)
  direct <- function(chain, p) {
    if (chain$alpha < 0) return(summed(chain, p))
    if (chain$alpha != 0 || log.p || law_seconds(chain) <= exact_reach) return(NULL)
    bernoulli_sum_quantiles(chain, if (lower.tail) p else 1 - p)
  }
  answer_by_law(args, family, quantile, function(chain, ends, p) {
    quantile_at_ends(chain, ends, p, lower.tail, log.p)
  }, direct = direct)
}

# With a negative discount, and past `exact_reach` seconds of the chain,
# the answers from the window of the Dirichlet-multinomial sums, reaching
# down to the count `deepest(x)`, where they keep their digits; NULL, for
# the chain, elsewhere.
by_species_sums <- function(answer, deepest, exact_reach = limit("exact_seconds")) {
  function(chain, x) {
    if (chain$alpha >= 0 || law_seconds(chain) <= exact_reach) return(NULL)
    law <- species_sum_law(chain, deepest(x))
    if (is.null(law)) NULL else answer(law, x)
  }
}

# P(K_n <= q) for one law, elementwise over q, summed from the law's window
# up to the largest q, which needs no count above it. The root finders of
# the targets call it some hundred times, each within limit("target_seconds").
tables_lower_tail <- function(q, n, alpha, theta) {
  chain <- openings_chain(n, 0, 0, alpha, theta)
  if (chain$support[1L] == chain$support[2L]) return(as.numeric(q >= chain$support[1L]))
  top <- max(q)
  stop_beyond_reach(chain, top, tables_family$instead, reach = limit("target_seconds"))
  law <- openings_law(chain, top)
  counts <- law$first + seq_along(law$p) - 1
  vapply(q, function(x) sum(law$p[counts <= x]), 1)
}

# Once for each distinct set of parameters, answers what it can by
# `at_ends(chain, ends, x)` (NA where it cannot), then by `direct(chain, x)`
# where that is not NULL, and the rest by `answer(law, x)`. `top(x)` is the
# largest table count the answers for x need. NA and NaN stay as they are.
answer_by_law <- function(args, family, answer, at_ends, top = function(x) Inf,
                          direct = function(chain, x) NULL) {
  value <- args$x
  parameters <- args[family$parameters]
  for (at in do.call(same_parameters, parameters)) {
    known <- at[!is.na(args$x[at])]
    if (length(known) == 0L) next
    chain <- family$chain(lapply(parameters, `[[`, known[1L]))
    ends <- support_ends(chain)
    value[known] <- at_ends(chain, ends, args$x[known])
    inner <- known[is.na(value[known])]
    if (length(inner) == 0L) next
    shortcut <- direct(chain, args$x[inner])
    if (!is.null(shortcut)) {
      value[inner] <- shortcut
      next
    }
    law <- exact_law(chain, top(args$x[inner]), family$instead)
    value[inner] <- answer(with_exact_ends(law, ends), args$x[inner])
  }
  value
}

# The law's window with the ends of the support in closed form, so that its
# tails agree with those the ends give alone.
with_exact_ends <- function(law, ends) {
  last <- law$first + length(law$p) - 1
  if (law$first == law$support[1L]) law$p[1L] <- exp(ends[1L])
  if (last == law$support[2L] && !is.na(ends[2L])) law$p[length(law$p)] <- exp(ends[2L])
  law
}

# The answers that the ends of the support give: the counts outside it, the
# two ends, and the tails and quantiles that stop there. NA elsewhere.
density_at_ends <- function(chain, ends, k, log) {
  low <- chain$support[1L]
  high <- chain$support[2L]
  whole <- k == round(k)
  lp <- rep(NA_real_, length(k))
  lp[!whole | k < low | k > high] <- -Inf
  lp[whole & k == high] <- ends[2L]
  lp[whole & k == low] <- ends[1L]
  if (log) lp else exp(lp)
}

distribution_at_ends <- function(chain, ends, q, lower.tail, log.p) {
  low <- chain$support[1L]
  high <- chain$support[2L]
  j <- floor(q)
  # log P(K <= j)
  lower <- rep(NA_real_, length(q))
  lower[j < low] <- -Inf
  lower[j >= high] <- 0
  lower[j == high - 1] <- log_complement(ends[2L])
  lower[j == low & low < high] <- ends[1L]
  upper <- log_complement(lower)
  upper[j == high - 1] <- ends[2L]
  out <- if (lower.tail) lower else upper
  if (log.p) out else exp(out)
}

quantile_at_ends <- function(chain, ends, p, lower.tail, log.p) {
  low <- chain$support[1L]
  high <- chain$support[2L]
  bad <- outside_probability(p, log.p)
  lp <- if (log.p) p else log(ifelse(bad, 1, p))
  # the rounding of the summed tails allowed for as window_quantile() does;
  # within it the law decides
  fuzz <- quantile_fuzz
  at_low <- if (lower.tail) lp <= ends[1L] + fuzz else log_complement(ends[1L]) <= lp + fuzz
  at_high <- if (lower.tail) lp - fuzz > log_complement(ends[2L]) else ends[2L] > lp + fuzz
  at_high[is.na(at_high)] <- FALSE  # a top end without a closed form
  out <- rep(NA_real_, length(p))
  out[at_high | lp == if (lower.tail) 0 else -Inf] <- high
  out[at_low | lp == if (lower.tail) -Inf else 0] <- low
  out[bad | is.nan(p)] <- NaN
  out
}

window_density <- function(law, k, log) {
  at <- k - law$first + 1
  inside <- k == round(k) & at >= 1 & at <= length(law$p)
  p <- numeric(length(k))
  p[inside] <- law$p[at[inside]]
  if (!log) return(p)
  out <- base::log(p)
  # the log of a probability near 1 from the sum of all the others, which
  # keeps the digits that log(p) loses
  mode <- which.max(law$p)
  near_one <- inside & at == mode & law$p[mode] > 0.5
  out[near_one] <- log1p(-sum(law$p[-mode]))
  possible <- k == round(k) & k >= law$support[1L] & k <= law$support[2L]
  far <- which(possible & p < trusted_probability)
  if (length(far) > 0L) out[far] <- far_log_density(law, k[far])
  out
}

# The two tails at j = first - 1, ..., last: P(K <= j) and P(K > j), each
# summed over its own side while it is at most 1/2 and taken as one minus
# the other beyond, so that both lie in [0, 1] and keep their digits near 0,
# and made monotone against the rounding where the two sums meet. With
# their logarithms: near 1 through log1p of the other tail, and marked as
# `far` where the window cannot be trusted with the tail, or with the other
# tail of one near 1.
window_tails <- function(law) {
  lower <- c(0, cumsum(law$p))
  upper <- c(rev(cumsum(rev(law$p))), 0)
  small_lower <- lower <= 0.5
  small_upper <- upper <= 0.5
  list(lower = cummax(ifelse(small_lower, lower, 1 - upper)),
       upper = rev(cummax(rev(ifelse(small_upper, upper, 1 - lower)))),
       log_lower = log_tail(lower, upper, small_lower),
       log_upper = log_tail(upper, lower, small_upper),
       far_lower = ifelse(small_lower, lower, upper) < trusted_probability,
       far_upper = ifelse(small_upper, upper, lower) < trusted_probability)
}

log_tail <- function(tail, other, small) {
  out <- log(tail)
  out[!small] <- log1p(-pmin(other[!small], 1))
  out
}

window_distribution <- function(law, q, lower.tail, log.p) {
  tails <- window_tails(law)
  j <- pmin(pmax(floor(q), law$support[1L] - 1), law$support[2L])
  at <- pmin(pmax(j - law$first + 2, 1), length(tails$lower))
  if (!log.p) return(if (lower.tail) tails$lower[at] else tails$upper[at])
  out <- if (lower.tail) tails$log_lower[at] else tails$log_upper[at]
  far <- if (lower.tail) tails$far_lower[at] else tails$far_upper[at]
  # outside the support the tails are exactly 0 and 1
  none <- if (lower.tail) j < law$support[1L] else j >= law$support[2L]
  all <- if (lower.tail) j >= law$support[2L] else j < law$support[1L]
  out[none] <- -Inf
  out[all] <- 0
  far <- which(far & !none & !all)
  if (length(far) > 0L) {
    # a tail near 1 is log1p(-other) = -other to the last digit here
    tiny <- (if (lower.tail) tails$lower else tails$upper)[at[far]] <= 0.5
    if (any(tiny)) out[far[tiny]] <- far_log_tail(law, j[far[tiny]], lower.tail)
    if (!all(tiny)) out[far[!tiny]] <- -exp(far_log_tail(law, j[far[!tiny]], !lower.tail))
  }
  out
}

# The least j with P(K <= j) >= p (or P(K > j) <= p), allowing for the
# rounding of the summed tails as qbinom() does. A p near 1 is compared
# with the other tail through 1 - p, which keeps the digits that p has lost,
# and also with the tail as ptables() shows it, so that qtables() gives
# back the count whose ptables() value it is given. With log.p the
# comparison is made on the log scale, where the tails have no floor.
window_quantile <- function(law, p, lower.tail, log.p) {
  fuzz <- quantile_fuzz
  tails <- window_tails(law)
  bad <- outside_probability(p, log.p)
  near_one <- !bad & (if (log.p) p > -log(2) else p > 0.5)
  prob <- if (log.p) exp(p) else p
  complement <- if (log.p) -expm1(p) else 1 - p
  at <- if (lower.tail) {
    shown <- if (log.p) first_at_least(tails$log_lower, p) else first_at_least(tails$lower, prob)
    fuzzy <- if (log.p) first_at_least(tails$log_lower, p - fuzz) else
      first_at_least(tails$lower, fuzzed_down(prob))
    ifelse(near_one, pmin(shown, first_at_most(tails$upper, fuzzed_up(complement))), fuzzy)
  } else {
    shown <- if (log.p) first_at_most(tails$log_upper, p) else first_at_most(tails$upper, prob)
    fuzzy <- if (log.p) first_at_most(tails$log_upper, p + fuzz) else
      first_at_most(tails$upper, fuzzed_up(prob))
    ifelse(near_one, pmin(shown, first_at_least(tails$lower, fuzzed_down(complement))), fuzzy)
  }
  value <- law$first - 2 + at
  # a log.p target below what the window can tell: the far tails
  deep <- which(log.p & !bad & !near_one & p < log(trusted_probability))
  if (length(deep) > 0L) value[deep] <- far_log_quantile(law, p[deep], lower.tail, tails)
  support <- law$support
  value <- pmin(pmax(value, support[1L]), support[2L])
  # probabilities 0 and 1, told apart from their neighbours on the log scale
  zero <- if (log.p) p == -Inf else p == 0
  one <- if (log.p) p == 0 else p == 1
  value[!bad & (if (lower.tail) zero else one)] <- support[1L]
  value[!bad & (if (lower.tail) one else zero)] <- support[2L]
  value[bad] <- NaN
  value
}

far_log_quantile <- function(law, lp, lower.tail, tails) {
  trusted <- !(if (lower.tail) tails$far_lower else tails$far_upper)
  if (lower.tail) {
    # the answer lies at or below the first count whose tail is trusted
    edge <- law$first - 2 + which(trusted)[1L]
    if (is.na(edge)) edge <- law$support[2L]
    if (!is.null(law$contour)) return(contour_far_log_quantile(law, lp, lower.tail, edge))
    j <- seq(law$support[1L], edge)
    at <- first_at_least(far_log_tail(law, j, TRUE), lp - quantile_fuzz)
    ifelse(at > length(j), edge, j[at])
  } else {
    edge <- law$first - 2 + max(which(trusted), 0)
    edge <- max(edge, law$support[1L])
    if (!is.null(law$contour)) return(contour_far_log_quantile(law, lp, lower.tail, edge))
    j <- seq(edge, law$support[2L] - 1)
    at <- first_at_most(far_log_tail(law, j, FALSE), lp + quantile_fuzz)
    ifelse(at > length(j), law$support[2L], j[at])
  }
}

