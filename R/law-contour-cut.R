# The coefficient [t^n] (1 - t)^(-a) u(t)^k, u(t) = 1 - (1 - t)^alpha, along
# the branch cut t in [1, Inf), for table counts well below n^alpha, where
# the real saddle point of u^k t^(-n-1) lies within a few 1 / n of the
# branch point t = 1 and the steepest-descent path from it
# (law-contour-saddle.R) would have to wind about t = 1.
#
# Since [t^n] 1 = 0 for n > 0, and u^k - 1 vanishes at t = 1, Hankel's loop
# about [1, Inf) closes onto the cut:
#   [t^n] u^k = (1 / pi) int_0^Inf Im[(1 - rho^alpha e^(-i pi alpha))^k] (1 + rho)^(-n-1) d rho.
# Near rho = 0 the integrand is k sin(pi alpha) rho^alpha, and it falls
# like exp(-n rho); in rho = exp(x) / (n + 1), x = x_c + 2 sinh(s), it
# falls doubly exponentially at both ends, and the trapezoid rule in s
# converges geometrically. Where k rho^alpha reaches pi before n rho is
# large the imaginary part changes sign and digits cancel: the share that
# cancels is returned, for the caller to take the saddle path instead.
# With `a` > 0 the coefficient is that of (1 - t)^(-a) u^k, for a < 1 only
# (from a = 1 on the loop about t = 1 no longer vanishes as it shrinks).
cut_log_coefficient <- function(k, n, alpha, h = 0.025, a = 0) {
  size <- max(length(k), length(n))
  k <- rep_len(k, size)
  n <- rep_len(n, size)
  # far out the integrand falls only like rho^(alpha k - n), in x = log rho
  # like exp(-(n - alpha k) x): the last node is where that is exp(-45)
  reach <- asinh(max(45 / min(n - alpha * k), 10) / 2)
  # at s = -3.85, x lies 47 below its centre, where the integrand, like
  # rho^(1 + alpha) in x, is below 1e-20 of its bulk
  s <- seq(-3.85, reach + h, by = h)
  # the integrand lives where (n + 1) rho - k log|u| is of order 1, which
  # for alpha near 1 is rho ~ 1 / (n - k), far above 1 / n
  centre <- log1p(alpha) + log((n + 1) / (n + 1 - alpha * k))
  jacobian <- 2 * cosh(s)
  values <- matrix(0, size, length(s))
  sizes <- matrix(0, size, length(s))  # the sizes of the terms of the exponent
  for (node in seq_along(s)) {
    log_rho <- centre + 2 * sinh(s[node]) - log(n + 1)
    exponent <- complex(real = alpha * log_rho, imaginary = -pi * alpha)
    power <- exp(exponent)
    # u = 1 - power: near 1 by log1p, and by expm1 where power is near 1
    log_u <- complex_log1p(-power)
    near_one <- Mod(power) >= 0.5
    log_u[near_one] <- log(-complex_expm1(exponent[near_one]))
    # with seated tables the factor (1 - t)^(-a) = rho^(-a) e^(i pi a) on the
    # cut, integrable at rho = 0 for a < 1
    lu <- k * log_u + complex(real = -a * log_rho, imaginary = pi * a)
    falling <- (n + 1) * log1p(exp(log_rho))
    values[, node] <- exp(Re(lu) - falling + log_rho) * sin(Im(lu)) * jacobian[node] / pi
    sizes[, node] <- abs(Re(lu)) + abs(Im(lu)) + falling
  }
  total <- as.vector(values %*% rep(h, length(s)))
  absolute <- as.vector(abs(values) %*% rep(h, length(s)))
  rounding <- 8 * .Machine$double.eps * as.vector((abs(values) * sizes) %*% rep(h, length(s))) /
    abs(total)
  edge <- pmax(abs(values[, 1L]), abs(values[, length(s)])) * h / abs(total)
  list(log = log(pmax(total, 0)), change = abs(cut_every_other_sum(values, h, 2) / total - 1),
       change_coarse = abs(cut_every_other_sum(values, h, 4) / total - 1), rounding = rounding,
       cancelled = absolute / abs(total) - 1, settled = total > 0, tail = edge)
}

# The trapezoid sum over every `by`-th node, for the rule's own error
# estimate: the nodes run far enough out at both ends that none is halved.
cut_every_other_sum <- function(values, h, by) {
  nodes <- seq(1, ncol(values), by = by)
  as.vector(values[, nodes, drop = FALSE] %*% rep(by * h, length(nodes)))
}
