# Root finders for functions that change sign once, in coordinates that
# resolve a root near the end of its range as finely as one in the middle.

# On (lowest, Inf), in log(x - lowest). `rising` says which way the function
# crosses zero.
root_above <- function(f, lowest, rising, tol = 1e-13) {
  g <- function(s) if (rising) f(lowest + exp(s)) else -f(lowest + exp(s))
  low <- -1
  while (g(low) > 0) low <- 2 * low
  high <- 1
  while (g(high) < 0) high <- 2 * high
  lowest + exp(stats::uniroot(g, c(low, high), tol = tol, maxiter = 1000)$root)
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
