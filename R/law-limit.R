# With a discount, given n customers at k tables, the new tables J_m among
# m more satisfy J_m / m^alpha -> B S almost surely, with
# B ~ Beta(k + theta / alpha, n / alpha - k) independent of S, the
# alpha-diversity of the process (alpha, theta + n) (Favaro, Lijoi, Mena
# and Pruenster 2009): in law B^alpha times the alpha-diversity of
# (alpha, theta + k alpha), the share of the new customers who go to new
# tables, to the power alpha, times the diversity of the fresh restaurant
# they form.

# The quantiles of (Z - E Z) / sd(Z) for Z = B S, by inverting the
# characteristic function of log Z, whose transform E Z^s is a product of
# gamma ratios: E B^s E S^s with
#   E S^s = Gamma(c + 1) Gamma(c / alpha + 1 + s) / (Gamma(c / alpha + 1) Gamma(c + 1 + alpha s)).
limit_shape <- function(probs, n, k, alpha, theta) {
  a <- k + theta / alpha
  ab <- n / alpha + theta / alpha
  d <- (theta + n) / alpha + 1
  c1 <- theta + n + 1
  log_moment <- function(s) {
    lgamma_shift(a, s) - lgamma_shift(ab, s) + lgamma_shift(d, s) - lgamma_shift(c1, alpha * s)
  }
  # with a discount so small that B and S both hold the shape parameters
  # of a Beta and a Gamma above 1e8, log Z is normal to within 1e-4 of its
  # spread in skewness, and so is Z: the window below would be narrower
  # than the rounding of its centre, and the variance below, a difference
  # of terms of order 1 / a, no more than their rounding
  if (min(a, d) > 1e8) return(stats::qnorm(probs))
  # E Z and the variance of Z / E Z, whose second differences of lgamma in
  # s are written out where they are exact
  mean <- exp(Re(log_moment(1)))
  spread <- sqrt(expm1(log1p(1 / a) - log1p(1 / ab) + log1p(1 / d) -
                         Re(lgamma_shift(c1 + alpha, alpha) - lgamma_shift(c1, alpha))))
  # a window for log Z: its left tail falls like exp(min(a, d) y)
  centre <- digamma(a) - digamma(ab) + digamma(d) - alpha * digamma(c1)
  sd <- sqrt(max(trigamma(a) - trigamma(ab) + trigamma(d) - alpha^2 * trigamma(c1), 0))
  below <- max(12 * sd, 40 / min(a, d))
  above <- 12 * sd + 1e-3
  h <- pi / (below + above)
  # the terms past `reach` add less than exp(-40) each; with alpha near 1
  # and few joiners they fall only like a power of t, and limit("limit_points")
  # points, whose truncation errs by less than 1e-5 in the tails, must do
  reach <- 1
  while (Re(log_moment(1i * reach)) - log(reach) > -40 && reach < limit("limit_points") * h) reach <- 2 * reach
  t <- (seq_len(ceiling(reach / h)) - 0.5) * h
  weight <- exp(log_moment(1i * t)) / t * h / pi
  cdf <- function(x) 0.5 - sum(Im(exp(-1i * t * x) * weight))
  vapply(probs, function(p) {
    x <- stats::uniroot(function(x) cdf(x) - p, centre + c(-below, above), tol = 1e-10)$root
    (exp(x) / mean - 1) / spread
  }, 1)
}
