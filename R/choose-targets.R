# The discount and concentration that meet two targets for the number of tables.

# At a fixed mean the spread grows with alpha, so one root in alpha meets
# the sd; theta follows from the mean.
moments_targets <- function(n, mean, sd, call) {
  if (is.null(mean) || is.null(sd)) refuse("give both `mean` and `sd`", call)
  mean <- check_single_number(mean, "mean", call)
  sd <- check_single_number(sd, "sd", call)
  if (!(mean > 1 && mean < n)) {
    refuse("`mean` must lie strictly between 1 and `n`: the number of tables is between them", call)
  }
  theta_at <- function(alpha) solve_theta(n, mean, alpha)
  spread <- function(alpha) sqrt(var_tables(n, alpha, theta_at(alpha)))
  holds <- function(alpha) abs(mean_tables(n, alpha, theta_at(alpha)) / mean - 1) < 1e-8
  alpha <- discount_for(spread, sd, holds, "sd",
                        sprintf("for K_%s at mean %s", format(n), format(mean)), call)
  c(alpha = alpha, theta = theta_at(alpha))
}

# theta meets the first point for each alpha (the chance of at most q[1]
# tables falls as theta grows), and alpha the second: a wider law puts less
# below the upper point.
quantile_targets <- function(n, q, p, call) {
  if (is.null(q) || is.null(p)) refuse("give both `q` and `p`", call)
  q <- check_count_vector(q, "q", call)
  if (!is.numeric(p) || length(p) != 2L || anyNA(p) || any(p <= 0 | p >= 1)) {
    refuse("`p` must be two probabilities strictly between 0 and 1", call)
  }
  if (length(q) != 2L || any(q < 1 | q >= n) || q[1L] >= q[2L] || p[1L] >= p[2L]) {
    refuse("`q` must be two increasing counts from 1 to `n` - 1, with increasing `p`", call)
  }
  theta_at <- function(alpha) {
    root_above(function(theta) p[1L] - ptables(q[1L], n, alpha, theta), -alpha, rising = TRUE)
  }
  below <- function(alpha) ptables(q[2L], n, alpha, theta_at(alpha))
  holds <- function(alpha) abs(ptables(q[1L], n, alpha, theta_at(alpha)) / p[1L] - 1) < 1e-8
  alpha <- discount_for(below, p[2L], holds, "p[2]",
                        sprintf("once P(K_%s <= %s) = %s", format(n), format(q[1L]), format(p[1L])),
                        call)
  c(alpha = alpha, theta = theta_at(alpha))
}

# The discount at which `measure`, monotone in alpha, meets `target`, or a
# refusal that gives the range it can reach. Near alpha = 1 the first
# target can need theta + alpha below the rounding of alpha itself; the
# range ends at the largest discount where the first target `holds`.
discount_for <- function(measure, target, holds, name, context, call) {
  top <- 1 - 2^-discount_ladder
  top <- top[vapply(top, holds, logical(1))][1L]
  ends <- c(measure(0), if (is.na(top)) measure(0) else measure(top))
  if (target == ends[1L]) return(0)
  if ((target - ends[1L]) * (target - ends[2L]) > 0) {
    refuse(sprintf(paste("`%s` = %s is out of reach %s: it must lie between %s (alpha = 0)",
                         "and %s (alpha = %s)"),
                   name, format(target), context, format(ends[1L], digits = 6),
                   format(ends[2L], digits = 6), format(top, digits = 10)), call)
  }
  gap <- function(alpha) measure(alpha) - target
  stats::uniroot(gap, c(0, top), f.lower = ends[1L] - target, f.upper = ends[2L] - target,
                 tol = 1e-13, maxiter = 1000)$root
}

# 1 - 2^-k, tried from the top down
discount_ladder <- c(30, 24, 18, 14, 10, 8, 6, 4, 3, 2, 1)
