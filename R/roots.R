# Root finders for functions that change sign once, in coordinates that
# resolve a root near the end of its range as finely as one in the middle,
# and the searches of counts at which a tail reaches its target.

# On (lowest, Inf), in s = log(x - lowest). `rising` says which way the
# function crosses zero. The bracket is sought from s = -1 and 1 outwards
# in doubling steps, or, where the caller has a guess `near` = c(centre,
# width) in s, from centre -+ width, so that a good guess leaves few
# evaluations; the values at its ends are handed to uniroot(), which would
# otherwise evaluate them again.
root_above <- function(f, lowest, rising, tol = 1e-13, near = NULL) {
  g <- function(s) if (rising) f(lowest + exp(s)) else -f(lowest + exp(s))
  if (is.null(near)) {
    low <- -1
    while ((g_low <- g(low)) > 0) low <- 2 * low
    high <- 1
    while ((g_high <- g(high)) < 0) high <- 2 * high
  } else {
    width <- near[2L]
    low <- near[1L] - width
    high <- near[1L] + width
    g_low <- g(low)
    g_high <- if (g_low > 0) g_low else g(high)
    while (g_low > 0) {
      high <- low
      g_high <- g_low
      width <- 2 * width
      low <- low - width
      g_low <- g(low)
    }
    while (g_high < 0) {
      low <- high
      g_low <- g_high
      width <- 2 * width
      high <- high + width
      g_high <- g(high)
    }
  }
  root <- stats::uniroot(g, c(low, high), f.lower = g_low, f.upper = g_high, tol = tol,
                         maxiter = 1000)$root
  lowest + exp(root)
}

# Between `lower` and `upper`, in the logit of the position between them.
# The ends themselves are never tried: past a logit of 32 the position
# rounds to them.
root_between <- function(f, lower, upper, tol = 1e-12) {
  at <- function(v) lower + (upper - lower) * stats::plogis(v)
  g <- function(v) f(at(v))
  wide <- 2
  while (wide < 32 && sign(g(-wide)) == sign(g(wide))) wide <- 2 * wide
  ends <- c(g(-wide), g(wide))
  if (sign(ends[1L]) == sign(ends[2L])) return(at(if (abs(ends[1L]) < abs(ends[2L])) -wide else wide))
  at(stats::uniroot(g, c(-wide, wide), f.lower = ends[1L], f.upper = ends[2L],
                    tol = tol, maxiter = 1000)$root)
}

# The least count in (low, high] at which a rising tail `cdf` reaches p, by
# bisection. Past 2^53 the doubles between low and high can run out before
# they are one apart; the search stops there.
least_count_reaching <- function(cdf, p, low, high) {
  repeat {
    middle <- floor((low + high) / 2)
    if (middle <= low || middle >= high) return(high)
    if (cdf(middle) >= p) high <- middle else low <- middle
  }
}

# The first position at which a non-decreasing vector reaches each target,
# and at which a non-increasing one falls to it; length + 1 if none does.
first_at_least <- function(increasing, target) {
  findInterval(target, increasing, left.open = TRUE) + 1
}

first_at_most <- function(decreasing, target) {
  length(decreasing) - findInterval(target, rev(decreasing)) + 1
}

# For f increasing in x, the x_i in [low_i, high_i] where f(x)_i =
# target_i, given f(low) <= target <= f(high), for many i at once: regula
# falsi with the Illinois halving of the end that stays twice running.
# f(x, at) evaluates the points `at` only, so that the settled ones drop
# out.
increasing_roots <- function(f, target, low, high, f_low, f_high, tol = 1e-5, iterations = 60L) {
  root <- (low + high) / 2
  open <- seq_along(target)
  side <- integer(length(target))
  for (step in seq_len(iterations)) {
    if (length(open) == 0L) break
    width <- f_high[open] - f_low[open]
    share <- ifelse(width > 0, (target[open] - f_low[open]) / width, 0.5)
    x <- low[open] + pmin(pmax(share, 0), 1) * (high[open] - low[open])
    value <- f(x, open) - target[open]
    root[open] <- x
    done <- abs(value) < tol | (high[open] - low[open]) < tol
    up <- value < 0
    low[open][up] <- x[up]
    f_low[open][up] <- value[up] + target[open][up]
    high[open][!up] <- x[!up]
    f_high[open][!up] <- value[!up] + target[open][!up]
    stale_high <- up & side[open] == 1L
    stale_low <- !up & side[open] == -1L
    f_high[open][stale_high] <- target[open][stale_high] +
      (f_high[open][stale_high] - target[open][stale_high]) / 2
    f_low[open][stale_low] <- target[open][stale_low] +
      (f_low[open][stale_low] - target[open][stale_low]) / 2
    side[open] <- ifelse(up, 1L, -1L)
    open <- open[!done]
  }
  root
}

# Where f, increasing and 0 at `centre`, falls to each target below 0 (or
# rises to each above, for upper_roots): the bracket grows from the centre
# by doubling until it holds the target, up to a width of 1e3.
lower_roots <- function(f, target, centre, start_width = 0.5) {
  width <- rep(start_width, length(target))
  low <- centre - width
  f_low <- f(low, seq_along(target))
  short <- which(f_low > target)
  while (length(short) > 0L) {
    width[short] <- 2 * width[short]
    low[short] <- centre[short] - width[short]
    f_low[short] <- f(low[short], short)
    short <- short[f_low[short] > target[short] & width[short] < 1e3]
  }
  increasing_roots(f, target, low, centre, f_low, rep(0, length(target)))
}

upper_roots <- function(f, target, centre, start_width = 0.5) {
  -lower_roots(function(x, at) -f(-x, at), -target, -centre, start_width)
}
