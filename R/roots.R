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
