# log(1 + z) and exp(z) - 1 at complex z, keeping an absolute error of a
# few eps |z|. Along the contours of the laws of table counts the exponent
# is a sum of terms like (m + 1) log(t / t0), with m up to 1e8 and t / t0
# near 1: log(1 + z) loses that accuracy once |z| is below eps^(1/2), since
# 1 + z rounds away the low digits of z.

complex_log1p <- function(z) {
  z <- as.complex(z)
  x <- Re(z)
  y <- Im(z)
  small <- Mod(z) < 0.5
  small[is.na(small)] <- FALSE
  out <- log(1 + z)
  # |1 + z|^2 - 1 = 2x + x^2 + y^2, each term of size |z| or less
  out[small] <- complex(real = 0.5 * log1p((2 * x + x * x + y * y)[small]),
                        imaginary = atan2(y[small], 1 + x[small]))
  out
}

complex_expm1 <- function(z) {
  z <- as.complex(z)
  x <- Re(z)
  y <- Im(z)
  # cos y - 1 = -2 sin^2(y / 2), so the real part keeps its digits
  complex(real = expm1(x) * cos(y) - 2 * sin(y / 2)^2, imaginary = exp(x) * sin(y))
}
