# The discount and concentration that meet two targets for the number of
# tables: a list of `alpha` and `theta`, or, where the second target is out
# of reach, `alpha` NA with what `reach` says of the range.

# At a fixed mean the spread grows with alpha, so one root in alpha meets
# the sd; theta follows from the mean.
moments_discount <- function(n, mean, sd) {
  theta_at <- function(alpha) solve_theta(n, mean, alpha)
  spread <- function(alpha) sqrt(tables_variance(n, alpha, theta_at(alpha)))
  holds <- function(alpha) abs(mean_tables(n, alpha, theta_at(alpha)) / mean - 1) < 1e-8
  found <- discount_for(spread, sd, holds)
  found$reach$name <- "sd"
  found$reach$context <- sprintf("for K_%s at mean %s", format(n), format(mean))
  with_theta(found, theta_at)
}

# theta meets the first point for each alpha (the chance of at most q[1]
# tables falls as theta grows), and alpha the second: a wider law puts less
# below the upper point.
quantile_discount <- function(n, q, p) {
  below <- function(q, alpha, theta) tables_lower_tail(q, n, alpha, theta)
  theta_at <- function(alpha) {
    root_above(function(theta) p[1L] - below(q[1L], alpha, theta), -alpha, rising = TRUE)
  }
  holds <- function(alpha) abs(below(q[1L], alpha, theta_at(alpha)) / p[1L] - 1) < 1e-8
  found <- discount_for(function(alpha) below(q[2L], alpha, theta_at(alpha)), p[2L], holds)
  found$reach$name <- "p[2]"
  found$reach$context <- sprintf("once P(K_%s <= %s) = %s", format(n), format(q[1L]),
                                 format(p[1L]))
  with_theta(found, theta_at)
}

with_theta <- function(found, theta_at) {
  found$theta <- if (is.na(found$alpha)) NA_real_ else theta_at(found$alpha)
  found
}

# The discount at which `measure`, monotone in alpha, meets `target`, or NA
# with the range it can reach. Near alpha = 1 the first target can need
# theta + alpha below the rounding of alpha itself; the range ends at the
# largest discount where the first target `holds`.
discount_for <- function(measure, target, holds) {
  top <- NA_real_
  for (rung in 1 - 2^-discount_ladder) {
    if (holds(rung)) {
      top <- rung
      break
    }
  }
  ends <- c(measure(0), if (is.na(top)) measure(0) else measure(top))
  reach <- list(target = target, ends = ends, top = top)
  if (target == ends[1L]) return(list(alpha = 0, reach = reach))
  if ((target - ends[1L]) * (target - ends[2L]) > 0) return(list(alpha = NA_real_, reach = reach))
  gap <- function(alpha) measure(alpha) - target
  alpha <- stats::uniroot(gap, c(0, top), f.lower = ends[1L] - target, f.upper = ends[2L] - target,
                          tol = 1e-13, maxiter = 1000)$root
  list(alpha = alpha, reach = reach)
}

# 1 - 2^-k, tried from the top down
discount_ladder <- c(30, 24, 18, 14, 10, 8, 6, 4, 3, 2, 1)
