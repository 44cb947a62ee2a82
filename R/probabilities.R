# Probabilities as the d, p and q answers and the bands read them.

# The two tail probabilities of an equal-tailed band of probability `level`.
level_tails <- function(level) c((1 - level) / 2, (1 + level) / 2)

# Probabilities that no law takes, whose quantiles are NaN.
outside_probability <- function(p, log.p) if (log.p) p > 0 else p < 0 | p > 1

# The rounding allowed for in the summed tails, as qbinom() allows for it:
# a tail that rises to a target reaches it at fuzzed_down(target), and one
# that falls at fuzzed_up(target).
quantile_fuzz <- 64 * .Machine$double.eps
fuzzed_down <- function(p) p * (1 - quantile_fuzz)
fuzzed_up <- function(p) p * (1 + quantile_fuzz)
