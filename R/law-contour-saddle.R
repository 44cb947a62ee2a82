# The coefficient [t^m] (1 - t)^(-a) u(t)^j, u(t) = 1 - (1 - t)^alpha, by
# the path of steepest descent through its real saddle point, for the laws
# of table counts with a discount (law-contour.R).
#
# u has coefficients >= 0 (it is the generating function of the Sibuya
# law), and so has (1 - t)^(-a) for a >= 0: t^(-m) (1 - t)^(-a) u(t)^j is
# log-convex in log t on (0, 1), with one minimum t0 there, the saddle
# point. Along the path of steepest descent from t0 the exponent is
#   Phi(t) = Phi(t0) - tau^2,  tau real,
# so the integrand has no phase to cancel and decays like exp(-tau^2); the
# path t(tau) is analytic in tau, and the trapezoid rule in tau converges
# geometrically. With v = 1 - t = v0 (1 + delta), every term of
# Phi(t) - Phi(t0) is written as a log1p of a small relative change, which
# keeps an absolute error of eps times the size of its first-order terms
# (some (m v0)^(1/2) tau), not eps |Phi(t0)|.

# The real saddle point, as y0 = log(v0 / t0) (so that neither t0 near 0
# nor v0 near 0, which can be below the least double, loses its digits):
# the root of log(t Phi'(t) + m + 1) - log(m + 1), which falls as y rises.
# 110 halvings take the bracket, under 2^8 wide, below 1e-31.
saddle_point <- function(j, m, a, alpha) {
  slope_gap <- function(y) {
    log_v <- stats::plogis(y, log.p = TRUE)
    log_t <- stats::plogis(-y, log.p = TRUE)
    opening <- log(j * alpha) + log_t + (alpha - 1) * log_v - log(-expm1(alpha * log_v))
    seated <- rep(-Inf, length(y))
    some <- rep_len(a, length(y)) > 0
    seated[some] <- (log(a) + log_t - log_v)[some]
    log_add(opening, seated) - log(m + 1)
  }
  low <- -(log((m + 1) / (j * alpha)) + 10) / (1 - alpha) - 10
  high <- 2 * log(m + 1) + 10
  for (i in 1:110) {
    middle <- (low + high) / 2
    above <- slope_gap(middle) > 0
    low <- ifelse(above, middle, low)
    high <- ifelse(above, high, middle)
  }
  y0 <- (low + high) / 2
  log_v <- stats::plogis(y0, log.p = TRUE)
  log_t <- stats::plogis(-y0, log.p = TRUE)
  u0 <- -expm1(alpha * log_v)
  list(log_v = log_v, log_t = log_t, p = exp(alpha * log_v), u0 = u0, log_u = log(u0),
       q = exp(y0))
}

# Phi(v0 (1 + delta)) - Phi(v0), the sizes of its three terms, and its
# derivative in delta.
saddle_exponent_change <- function(delta, s, j, m, a, alpha) {
  growth <- complex_log1p(delta)  # log(v / v0)
  relative_u <- -s$p * complex_expm1(alpha * growth) / s$u0  # u / u0 - 1
  j * complex_log1p(relative_u) - a * growth - (m + 1) * complex_log1p(-s$q * delta)
}

saddle_exponent_sizes <- function(delta, s, j, m, a, alpha) {
  growth <- complex_log1p(delta)
  relative_u <- -s$p * complex_expm1(alpha * growth) / s$u0
  Mod(j * complex_log1p(relative_u)) + Mod(a * growth) +
    Mod((m + 1) * complex_log1p(-s$q * delta))
}

saddle_exponent_slope <- function(delta, s, j, m, a, alpha) {
  growth <- complex_log1p(delta)
  ratio_u <- 1 - s$p * complex_expm1(alpha * growth) / s$u0
  -j * s$p * alpha * exp((alpha - 1) * growth) / (s$u0 * ratio_u) - a / (1 + delta) +
    (m + 1) * s$q / (1 - s$q * delta)
}

# log h(t0), h(t) = u(t) / (alpha t) = sum_i (1 - alpha)_i / (i + 1)! t^i, the
# generating function of the Sibuya law less one, over alpha: by its series
# where t0 < 1/4 (60 terms, each under 4^-i of h), so that j log h keeps its
# digits when j is near m (then h is near 1 and log u0 - log alpha - log t0
# would cancel).
saddle_log_h <- function(log_t, log_v, log_u, alpha) {
  t <- exp(log_t)
  # u0 / alpha = -expm1(x) / alpha, x = alpha log v0: for small alpha as
  # (-log v0) expm1(x) / x, since log u0 - log alpha cancels there (both
  # near log alpha)
  x <- alpha * log_v
  out <- if (alpha < 0.1) log(-log_v) + log(expm1_ratio(x)) - log_t else log_u - log(alpha) - log_t
  small <- t < 0.25
  if (any(small)) {
    ts <- t[small]
    term <- rep(1, length(ts))
    total <- numeric(length(ts))
    for (i in 1:60) {
      term <- term * (i - alpha) / (i + 1) * ts
      total <- total + term
    }
    out[small] <- log1p(total)
  }
  out
}

# The trapezoid sums over every `by`-th node of a path from tau = 0 (the
# node at 0 halved), for the rule's own error estimate.
saddle_coarser_sums <- function(sums, h, by) {
  nodes <- seq(1, ncol(sums), by = by)
  weights <- rep(by * h, length(nodes))
  weights[1L] <- by * h / 2
  as.vector(sums[, nodes, drop = FALSE] %*% weights)
}

# log [t^m] (1 - t)^(-a) u^j, elementwise over j (and m, a), alpha one
# number, and the same less j log(alpha) (`log_less_alpha`, the coefficient
# of t^(m - j) in (1 - t)^(-a) h^j). The path is traced by Newton's method
# from tau = 0 in steps of `h`, to tau = `reach`, past which
# exp(-tau^2) < 1e-18. Also returned: the trapezoid sum's change when h is
# doubled and quadrupled (relative: the error of the coarser rule, whose
# square bounds that of the finer, as the error falls geometrically in
# 1 / h), the rounding that the path's terms bring, the share of the
# integrand that cancels (sum |f| / |sum f| - 1), the share of the last
# node, and whether Newton settled at every node.
saddle_log_coefficient <- function(j, m, a, alpha, h = 0.0625, reach = 6.5) {
  size <- max(length(j), length(m), length(a))
  j <- rep_len(j, size)
  m <- rep_len(m, size)
  a <- rep_len(a, size)
  s <- saddle_point(j, m, a, alpha)
  # Phi'' in delta at 0, from the saddle condition (m + 1) q = a + b
  b <- j * s$p * alpha / s$u0
  curvature <- b * (1 - alpha) - b^2 / j + a + (m + 1) * s$q^2
  # a saddle so near the branch point that v0^alpha underflows is the cut's
  usable <- is.finite(curvature) & curvature > 0 & s$p > 0 & s$u0 > 0
  curvature[!usable] <- 1
  scale <- sqrt(2 / curvature)  # delta = scale z, so Phi - Phi0 = z^2 + O(z^3)
  taus <- seq(0, reach, by = h)
  settled <- usable
  sums <- matrix(0, size, length(taus))
  sums[, 1L] <- 1  # Im z'(0) = 1
  sizes <- matrix(0, size, length(taus))  # the sizes of the terms of Phi - Phi0
  z <- complex(size)
  slope <- complex(real = 0, imaginary = rep(1, size))
  whole <- j == round(j) & m == round(m)
  for (step in seq_along(taus)[-1L]) {
    tau <- taus[step]
    z <- if (step == 2L) complex(real = 0, imaginary = rep(tau, size)) else z + h * slope
    # Newton's method, each count until its own step is below 1e-14 of z
    move <- complex(size)
    active <- seq_len(size)
    for (iteration in 1:30) {
      delta <- scale[active] * z[active]
      sub <- lapply(s, `[`, active)
      residual <- saddle_exponent_change(delta, sub, j[active], m[active], a[active], alpha) + tau^2
      # for whole j and m the integrand is one-valued: its phase counts mod 2 pi
      turns <- ifelse(whole[active], round(Im(residual) / (2 * pi)), 0)
      residual <- residual - complex(real = 0, imaginary = 2 * pi * turns)
      step_size <- residual /
        (scale[active] * saddle_exponent_slope(delta, sub, j[active], m[active], a[active], alpha))
      step_size[!is.finite(step_size)] <- 0
      z[active] <- z[active] - step_size
      move[active] <- step_size
      active <- active[Mod(step_size) > 1e-14 * pmax(Mod(z[active]), 1)]
      if (length(active) == 0L) break
    }
    lost <- !is.finite(z)
    z[lost] <- 0
    settled <- settled & !lost & Mod(move) <= 1e-10 * pmax(Mod(z), 1)
    slope <- -2 * tau / (scale * saddle_exponent_slope(scale * z, s, j, m, a, alpha))
    slope[!is.finite(slope)] <- 0
    sums[, step] <- exp(-tau^2) * Im(slope)
    sizes[, step] <- saddle_exponent_sizes(scale * z, s, j, m, a, alpha)
  }
  weights <- rep(h, length(taus))
  weights[1L] <- h / 2
  total <- as.vector(sums %*% weights)
  absolute <- as.vector(abs(sums) %*% weights)
  # the integrand is taken as exp(-tau^2) where the path meets
  # Phi - Phi0 = -tau^2, which rounding meets only to eps times the sizes of
  # its terms: their weighted mean over the path is the rounding estimate
  rounding <- 8 * .Machine$double.eps * as.vector((abs(sums) * sizes) %*% weights) / abs(total)
  # t = 1 - v0 (1 + scale z): dt = -v0 scale dz, and the path runs down in t
  # as tau rises, so the coefficient is v0 scale / pi times the sum
  log_path <- s$log_v + log(scale / pi) + log(pmax(total, 0))
  lh <- saddle_log_h(s$log_t, s$log_v, s$log_u, alpha)
  list(log = j * s$log_u - a * s$log_v - (m + 1) * s$log_t + log_path,
       log_less_alpha = j * lh - a * s$log_v - (m - j + 1) * s$log_t + log_path,
       size = abs(j * lh) + abs(a * s$log_v) + abs((m - j + 1) * s$log_t) + abs(log_path),
       change = abs(saddle_coarser_sums(sums, h, 2) / total - 1),
       change_coarse = abs(saddle_coarser_sums(sums, h, 4) / total - 1),
       rounding = rounding, cancelled = absolute / abs(total) - 1,
       settled = settled & total > 0, tail = abs(sums[, length(taus)]) * h / abs(total))
}
