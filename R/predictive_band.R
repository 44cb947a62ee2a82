# Bands for the number of new tables among further customers, at any
# number of them, for predict().
#
# Without a discount the new tables are a sum of independent Bernoulli
# variables, with chances theta / (theta + i), whose characteristic function
#   prod_i (i + theta e^(it)) / (i + theta)
# is a ratio of gamma functions: the law follows exactly, up to rounding,
# by inverting it over a window of the counts.
#
# With one, the exact law comes from its chain where that is cheap. Beyond,
# given n customers at k tables, the new tables J_m among m more satisfy
# J_m / m^alpha -> B S almost surely, with B ~ Beta(k + theta / alpha,
# n / alpha - k) independent of S, the alpha-diversity of the process
# (alpha, theta + n) (Favaro, Lijoi, Mena and Pruenster 2009): in law
# B^alpha times the alpha-diversity of (alpha, theta + k alpha), the share of
# the new customers who go to new tables, to the power alpha, times the
# diversity of the fresh restaurant they form. The band takes the shape of
# that limit, standardised, with the exact mean and variance of J_m: the
# limit alone would miss both by terms of order (theta + n) / m, which at
# m = 10 n narrow the band by a tenth.

# The chain's cost up to which predict() takes the exact law, in seconds.
predict_exact_reach <- 1

openings_band <- function(probs, m, n, k, alpha, theta, exact_reach = predict_exact_reach) {
  shape <- NULL
  bands <- lapply(m, function(steps) {
    chain <- openings_chain(steps, n, k, alpha, theta)
    support <- chain$support
    if (support[1L] == support[2L]) return(list(ends = support, method = "exact"))
    if (alpha == 0) return(list(ends = bernoulli_sum_quantiles(chain, probs), method = "exact"))
    if (law_seconds(chain) <= exact_reach) {
      return(list(ends = law_quantiles(openings_law(chain), probs), method = "exact"))
    }
    if (is.null(shape)) shape <<- limit_shape(probs, chain$seated, chain$tables, alpha, theta)
    with(chain, {
      mean <- mean_openings(steps, seated, tables, alpha, theta)
      spread <- sqrt(openings_variance(steps, seated, tables, alpha, theta))
      ends <- offset + ceiling(mean + spread * shape - 0.5)  # a continuity correction
      list(ends = pmin(pmax(ends, support[1L]), support[2L]), method = "limit")
    })
  })
  list(ends = t(vapply(bands, `[[`, numeric(length(probs)), "ends")),
       method = vapply(bands, `[[`, "", "method"))
}

# The least counts whose lower tails reach each of `probs`, from a law's
# window (the probabilities outside it are negligible).
law_quantiles <- function(law, probs) {
  lower <- cumsum(law$p)
  law$first + vapply(probs, function(p) which(lower >= p * (1 - quantile_fuzz))[1L] - 1, 1)
}

# The quantiles of a chain without a discount, from its characteristic
# function phi at t_k = 2 pi k / N on its grid. Over the grid, from L on,
#   P(J <= j) = (j - L + 1) / N
#               + (2 / N) Re sum_{0 < k <= N/2} phi(t_k) e^(-i t_k L) (1 - e^(-i t_k (j - L + 1))) / (1 - e^(-i t_k)),
# the term at k = N/2 halved,
# where |phi(t)| <= exp(-2 Var(J) t^2 / pi^2) lets the sum stop at
# t = 14 / sd(J), past which each term is below 1e-17: a few hundred terms
# whatever m is.
bernoulli_sum_quantiles <- function(chain, probs) {
  with(bernoulli_grid(chain), {
    k <- seq_len(min(size / 2, ceiling(14 / spread * size / (2 * pi))))
    t <- 2 * pi * k / size
    turned <- exp(bernoulli_log_transform(chain, t, first))
    weight <- turned / (1 - exp(-1i * t)) * ifelse(k == size / 2, 0.5, 1)  # t = pi is its own pair
    cdf <- function(j) {
      (j - first + 1) / size + 2 / size * sum(Re(weight * (1 - exp(-1i * t * (j - first + 1)))))
    }
    last <- min(chain$steps, first + size - 1)
    chain$offset + vapply(probs, function(p) {
      # the least count whose lower tail reaches p, by bisection
      low <- first - 1
      high <- last
      while (high - low > 1) {
        middle <- floor((low + high) / 2)
        if (cdf(middle) >= p * (1 - quantile_fuzz)) high <- middle else low <- middle
      }
      high
    }, 1)
  })
}

# The grid of a chain without a discount: N = size points, past some 20
# standard deviations of the count and 40 counts, from count `first` on;
# what lies further out and folds onto it is below 1e-20.
bernoulli_grid <- function(chain) {
  with(chain, {
    mean <- mean_openings(steps, seated, tables, 0, theta)
    spread <- sqrt(openings_variance(steps, seated, tables, 0, theta))
    size <- 2^max(6, ceiling(log2(20 * spread + 40)))
    list(spread = spread, size = size, first = max(0, round(mean) - size / 2))
  })
}

# log(phi(t) e^(-i t first)), the phase taken back within the logarithm:
# phi(t) = prod_i (i + theta e^(it)) / (i + theta) is a ratio of gamma
# functions at arguments a shift theta (e^(it) - 1) apart.
bernoulli_log_transform <- function(chain, t, first) {
  shift <- chain$theta * (exp(1i * t) - 1)
  lgamma_shift(total_weight(chain$seated + chain$steps, chain$theta), shift) -
    lgamma_shift(total_weight(chain$seated, chain$theta), shift) - 1i * t * first
}

# The law of a chain without a discount over its grid, by the discrete
# Fourier transform of phi: each probability to about 1e-14, so to a
# relative 1e-9 wherever it is above 1e-5.
bernoulli_window <- function(chain) {
  with(bernoulli_grid(chain), {
    t <- 2 * pi * (seq_len(size) - 1) / size
    p <- pmax(Re(stats::fft(exp(bernoulli_log_transform(chain, t, first)))) / size, 0)
    list(first = first + chain$offset, p = p[seq_len(min(size, chain$steps - first + 1))])
  })
}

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
  # and few joiners they fall only like a power of t, and 1e5 points, whose
  # truncation errs by less than 1e-5 in the tails, must do
  reach <- 1
  while (Re(log_moment(1i * reach)) - log(reach) > -40 && reach < 1e5 * h) reach <- 2 * reach
  t <- (seq_len(ceiling(reach / h)) - 0.5) * h
  weight <- exp(log_moment(1i * t)) / t * h / pi
  cdf <- function(x) 0.5 - sum(Im(exp(-1i * t * x) * weight))
  vapply(probs, function(p) {
    x <- stats::uniroot(function(x) cdf(x) - p, centre + c(-below, above), tol = 1e-10)$root
    (exp(x) / mean - 1) / spread
  }, 1)
}
