# The logarithm of the gamma function at complex arguments, for the
# characteristic functions that the predictive bands invert. Only its
# exponential is used, so any branch of the logarithm will do.

# Stirling's series, B_2k / (2k (2k - 1)), k = 1..8: from |z| >= 17 on the
# first term left out is below 1e-20.
stirling_terms <- c(1 / 12, -1 / 360, 1 / 1260, -1 / 1680, 1 / 1188, -691 / 360360, 1 / 156,
                    -3617 / 122400)

complex_lgamma <- function(z) {
  z <- as.complex(z)
  out <- complex(length(z))
  left <- Re(z) < 0.5
  # reflection: Gamma(z) Gamma(1 - z) = pi / sin(pi z)
  out[left] <- log(pi) - log_sin_pi(z[left]) - lgamma_right(1 - z[left])
  out[!left] <- lgamma_right(z[!left])
  out
}

# For Re(z) >= 0.5: up by the recurrence until |z| >= 17, then Stirling.
lgamma_right <- function(z) {
  shift <- pmax(0, ceiling(17 - Mod(z)))
  below <- complex(length(z))
  for (j in seq_len(max(c(shift, 0))) - 1) {
    on <- j < shift
    below[on] <- below[on] + log(z[on] + j)
  }
  w <- z + shift
  w2 <- w * w
  series <- complex(length(w))
  for (k in rev(seq_along(stirling_terms))) series <- series / w2 + stirling_terms[k]
  (w - 0.5) * log(w) - w + 0.5 * log(2 * pi) + series / w - below
}

# log sin(pi z), without the overflow of sin() far from the real line:
# sin(pi z) = (i / 2) e^(-i pi z) (1 - e^(2 i pi z)) when Im z >= 0.
log_sin_pi <- function(z) {
  upper <- Im(z) >= 0
  w <- ifelse(upper, z, Conj(z))
  value <- log(0.5i) - 1i * pi * w + log(1 - exp(2i * pi * w))
  ifelse(upper, value, Conj(value))
}

# log(1 + z) - z for complex z, by its series where |z| is small, so that
# the small value keeps its digits.
complex_log1pmx <- function(z) {
  small <- Mod(z) < 0.25
  out <- complex(length(z))
  x <- z[small]
  series <- complex(length(x))
  for (k in 40:2) series <- series * x + (-1)^(k + 1) / k
  out[small] <- series * x * x
  out[!small] <- log(1 + z[!small]) - z[!small]
  out
}

# lgamma(w + a) - lgamma(w) for real w > 0 and complex a: where w is large
# against a, from the Stirling series as
#   w lm(a / w) - log(1 + a / w) / 2 + a log(w + a) + (series differences),
# lm(x) = log(1 + x) - x, which keeps the digits that two near values of
# lgamma would lose; elsewhere the two values themselves.
lgamma_shift <- function(w, a) {
  a <- as.complex(a)
  w <- rep_len(w, length(a))
  far <- w >= 17 & Mod(a) <= w / 2
  out <- complex(length(a))
  near <- !far
  out[near] <- complex_lgamma(w[near] + a[near]) - lgamma(w[near])
  x <- a[far] / w[far]
  v <- w[far] + a[far]
  s_v <- s_w <- complex(length(v))
  for (k in rev(seq_along(stirling_terms))) {
    s_v <- s_v / (v * v) + stirling_terms[k]
    s_w <- s_w / (w[far] * w[far]) + stirling_terms[k]
  }
  out[far] <- w[far] * complex_log1pmx(x) - log(1 + x) / 2 + a[far] * log(v) +
    s_v / v - s_w / w[far]
  out
}
