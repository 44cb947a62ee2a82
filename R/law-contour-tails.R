# The far tails of a contour window (law-contour-window.R) on the log
# scale: log P at any count is read directly, and a tail is summed from
# the count nearest the bulk outwards, over the counts until the terms have
# fallen by e^-60 (or to the end of the support). Far from the bulk log P
# falls ever faster away from it, so what lies beyond is below e^-60 times
# the reach over 60 of the first term, under 1e-18 of the tail at a reach
# of 1e8 counts.

contour_tail_drop <- 60

contour_far_log_density <- function(law, k) {
  contour_log_density(law, k - law$offset, law$contour$ends)$log
}

# log P(K <= k), or log P(K > k), for counts k whose tail is far out.
contour_far_log_tail <- function(law, k, lower.tail) {
  support <- law$support - law$offset
  density <- function(j) contour_log_density(law, j, law$contour$ends)
  # the tail's count nearest the bulk, within the support
  edge <- pmin(pmax(k - law$offset + if (lower.tail) 0 else 1, support[1L]), support[2L])
  out <- if (lower.tail) {
    low <- contour_tail_reach(density, min(edge), support, lower.tail)
    tail_sums(law, density, low, max(edge), support, cumulative_log_sum)[edge - low + 1]
  } else {
    high <- contour_tail_reach(density, max(edge), support, lower.tail)
    reversed <- function(lp) rev(cumulative_log_sum(rev(lp)))
    tail_sums(law, density, min(edge), high, support, reversed)[edge - min(edge) + 1]
  }
  # P(K > k) is 0 from the top of the support on
  if (!lower.tail) out[k - law$offset >= support[2L]] <- -Inf
  out
}

tail_sums <- function(law, density, low, high, support, summed) {
  values <- contour_log_values(density, low, high, support, law$contour$spread)
  if (is.null(values)) {
    beyond_reach(sprintf(paste("the law's far tail is out of reach here: its contour integrals",
                               "over %s counts would take more than %s evaluations"),
                         format(high - low + 1), format(limit("contour_evaluations"))))
  }
  summed(values$log)
}

# The count, from `from` outwards (down for the lower tail), at which log P
# has fallen by contour_tail_drop below its value at `from`, by probes at
# doubling distances; the end of the support where it never does.
contour_tail_reach <- function(density, from, support, lower.tail) {
  room <- if (lower.tail) from - support[1L] else support[2L] - from
  if (room <= 0) return(from)
  distances <- unique(c(2^(0:floor(log2(room))), room))
  probes <- if (lower.tail) from - distances else from + distances
  lp <- density(c(from, probes))$log
  fallen <- which(lp[-1L] < lp[1L] - contour_tail_drop)
  if (length(fallen)) probes[fallen[1L]] else probes[length(probes)]
}

# The far quantiles on the log scale, as far_log_quantile() defines them:
# the least count at or below `edge` whose lower tail reaches lp (less the
# fuzz), or at or above it whose upper tail falls to lp. A tail lies
# between the log P of its count nearest the bulk and that plus the log of
# the number of its counts, so two searches of log P alone bracket the
# answer, and the tails are summed only across the bracket.
contour_far_log_quantile <- function(law, lp, lower.tail, edge) {
  support <- law$support - law$offset
  edge <- edge - law$offset
  density <- function(j) contour_log_density(law, j, law$contour$ends)$log
  vapply(lp, function(target) {
    if (lower.tail) {
      target <- target - quantile_fuzz
      reaches <- function(extra) function(j) density(j) + extra(j)
      high <- least_count_reaching(reaches(function(j) 0), target, support[1L] - 1, edge)
      low <- least_count_reaching(reaches(function(j) log(j - support[1L] + 1)), target,
                                  support[1L] - 1, high)
      tails <- contour_far_log_tail(law, seq(low, high) + law$offset, TRUE)
      at <- first_at_least(tails, target)
      law$offset + if (at > length(tails)) high else low + at - 1
    } else {
      target <- target + quantile_fuzz
      # the upper tail at j, P(K > j), falls below -bound(j) as j rises
      falls <- function(extra) function(j) {
        if (j >= support[2L]) Inf else -(density(j + 1) + extra(j))
      }
      low <- least_count_reaching(falls(function(j) 0), -target, edge - 1, support[2L])
      high <- least_count_reaching(falls(function(j) log(support[2L] - j)), -target, low - 1,
                                   support[2L])
      tails <- contour_far_log_tail(law, seq(low, high) + law$offset, FALSE)
      at <- first_at_most(tails, target)
      law$offset + if (at > length(tails)) support[2L] else low + at - 1
    }
  }, 1)
}
