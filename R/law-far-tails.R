# The law of table counts far below the trusted probability, on the log
# scale.
#
# Every way of seating the customers that opens j tables has probability
#   prod_{r<j} (theta + (T + r) alpha) (what the joiners bring) / prod_i (theta + i),
# T being the tables open at the start, and the joiners' part does not
# depend on theta. So the chain at any other concentration theta' gives the
# law at theta:
#   P_theta(J = j) = P_theta'(J = j) exp(tilt(j)),
#   tilt(j) = sum_{r<j} log((theta + (T + r) alpha) / (theta' + (T + r) alpha))
#             + sum_i log((theta' + i) / (theta + i)),
# two shift runs, in closed form. At a theta' whose mean number of openings
# is j, the count j sits in the middle of the window, where the plain chain
# keeps its relative digits. As theta' runs over (-T alpha, Inf), the mean
# runs over (0, steps), so every count of the support is reached; a window
# spans some sixty standard deviations of the counts, so a few laws cover
# the whole support.

# tilt(j) for openings j, taking the law at `other` back to the law's theta.
tilt <- function(law, other, j) {
  alpha <- law$alpha
  theta <- law$theta
  openers <- if (alpha == 0) {
    # every opener brings theta / other, its log taken from the ratio >= 1
    if (theta >= other) j * log1p((theta - other) / other) else -j * log1p((other - theta) / theta)
  } else if (theta >= other) {
    run_sum(shift_run, opening_weight(law$tables, alpha, other), alpha, j, shift = theta - other)
  } else {
    -run_sum(shift_run, opening_weight(law$tables, alpha, theta), alpha, j, shift = other - theta)
  }
  totals <- if (other >= theta) {
    run_sum(shift_run, total_weight(law$seated, theta), 1, law$steps, shift = other - theta)
  } else {
    -run_sum(shift_run, total_weight(law$seated, other), 1, law$steps, shift = theta - other)
  }
  openers + totals
}

# The chain's window at a concentration whose mean is near `target`
# openings, without the counts past `top`. The window need only be near the
# target: from the last window `from`, Newton steps in log(theta' + T alpha),
# along which the mean rises smoothly, and otherwise a coarse root.
tilted_window <- function(law, target, top = Inf, from = NULL) {
  target <- min(max(target, 0.5), law$steps - 0.5)
  lowest <- -law$tables * law$alpha
  mean_at <- function(s) mean_openings(law$steps, law$seated, law$tables, law$alpha, lowest + exp(s))
  other <- if (is.null(from)) {
    root_above(function(other) mean_at(log(other - lowest)) - target, lowest, rising = TRUE,
               tol = 1e-2)
  } else if (law$alpha == 0) {
    # without a discount the mean's slope in log theta' is the variance: one
    # Newton step from the last window's own mean and spread, kept within
    # a factor e^4, since the window need only be near the target
    step <- (target - from$mean) / from$spread^2
    from$other * exp(min(max(step, -4), 4))
  } else {
    s <- log(from$other - lowest)
    means <- mean_at(s + c(0, 1e-3))
    slope <- diff(means) / 1e-3
    s <- s + (target - means[1L]) / slope
    s <- s + (target - mean_at(s)) / slope
    lowest + exp(s)
  }
  chain <- openings_chain(law$steps, law$seated, law$tables, law$alpha, other)
  # without a discount a transform gives the window at once, each
  # probability to about 1e-14 rather than relative
  window <- if (law$alpha == 0) bernoulli_window(chain) else openings_law(chain, top)
  trusted <- which(window$p >= if (law$alpha == 0) 1e-5 else trusted_probability)
  list(other = other, first = window$first, p = window$p,
       trusted = window$first - 1 + range(trusted), mean = window$mean, spread = window$spread)
}

# answer(window, j) for openings j, from windows laid where each j is
# trusted. The least j not yet answered goes near the low end of the next
# window, whose width is taken from the last one, so that windows overlap
# little; where the width has changed too much for that, at its middle.
by_tilted_windows <- function(law, j, answer) {
  out <- numeric(length(j))
  todo <- order(j)
  reach <- 0  # half the trusted width of the last window
  while (length(todo) > 0L) {
    least <- j[todo[1L]]
    # a count far past the last window is sought afresh: a Newton step from
    # so far off can leave the concentrations' range
    near <- reach > 0 && least - window$trusted[2L] <= 4 * reach
    window <- if (near) tilted_window(law, least + 0.6 * reach, least + 1.8 * reach + 1, window)
    if (!near || least < window$trusted[1L] || least > window$trusted[2L]) {
      window <- tilted_window(law, least)
    }
    reach <- diff(window$trusted) / 2
    trusted <- j[todo] >= window$trusted[1L] & j[todo] <= window$trusted[2L]
    trusted[1L] <- TRUE  # at the mean of its own window
    out[todo[trusted]] <- answer(window, j[todo[trusted]])
    todo <- todo[!trusted]
  }
  out
}

# With a negative discount no other concentration is a law of the same
# species, so there is no tilt: the far tails come from the chain itself
# carried in logarithms, which has no floor, over the openings up to
# `top`. Its cost is the plain chain's across the whole support, a few
# times over for the logs, and is refused past the law's reach.
finite_log_law <- function(law, top) {
  top <- min(top - law$offset, law$support[2L] - law$offset)
  seconds <- law$steps * (1e-5 + 3e-8 * (top + 1))
  if (seconds > limit("max_seconds")) {
    beyond_reach(sprintf(paste("the law's far tails are out of reach here: with a negative",
                               "discount they take the chain in logarithms over %s customers",
                               "and %s counts, some %s of work"),
                         format(law$steps, digits = 3), format(top + 1), duration(seconds)))
  }
  lp <- 0  # no openings yet
  for (seated in law$seated - 1 + seq_len(law$steps)) {
    tables <- law$tables + seq_along(lp) - 1
    total <- log(total_weight(seated, law$theta))
    stay <- lp + log(staying_weight(seated, tables, law$alpha)) - total
    open <- lp + log(opening_weight(tables, law$alpha, law$theta)) - total
    lp <- log_add(c(stay, -Inf), c(-Inf, open))[seq_len(min(length(lp) + 1, top + 1))]
  }
  lp
}

# log P(K = k) for counts k of the law's support.
far_log_density <- function(law, k) {
  if (!is.null(law$log_p)) return(law$log_p[k - law$first + 1])
  if (!is.null(law$contour)) return(contour_far_log_density(law, k))
  if (law$alpha < 0) return(finite_log_law(law, max(k))[k - law$offset + 1])
  by_tilted_windows(law, k - law$offset, function(window, j) {
    log(window$p[j - window$first + 1]) + tilt(law, window$other, j)
  })
}

# log P(K <= k), or log P(K > k), for counts k where that tail is far out.
# Both sum a side of a window that the tilt makes fall away from k, so the
# terms the window leaves out are negligible.
far_log_tail <- function(law, k, lower.tail) {
  if (!is.null(law$contour)) return(contour_far_log_tail(law, k, lower.tail))
  edge <- k - law$offset + if (lower.tail) 0 else 1  # the tail's count nearest the bulk
  if (law$alpha < 0) {
    # the window of the species' sums, negligible below its first count, or
    # the chain in logs from the offset
    summed <- !is.null(law$log_p)
    lp <- if (summed) law$log_p else finite_log_law(law, if (lower.tail) max(k) else Inf)
    sums <- if (lower.tail) cumulative_log_sum(lp) else rev(cumulative_log_sum(rev(lp)))
    return(sums[edge + 1 - if (summed) law$first - law$offset else 0])
  }
  by_tilted_windows(law, edge, function(window, j) {
    counts <- window$first + seq_along(window$p) - 1
    side <- if (lower.tail) counts <= max(j) else counts >= min(j)
    lp <- log(window$p[side]) + tilt(law, window$other, counts[side])
    if (lower.tail) {
      cumulative_log_sum(lp)[j - counts[side][1L] + 1]
    } else {
      rev(cumulative_log_sum(rev(lp)))[j - counts[side][1L] + 1]
    }
  })
}
