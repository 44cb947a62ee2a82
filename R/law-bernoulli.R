# Without a discount the new tables are a sum of independent Bernoulli
# variables, with chances theta / (theta + i), whose characteristic function
#   prod_i (i + theta e^(it)) / (i + theta)
# is a ratio of gamma functions: the law follows exactly, up to rounding,
# by inverting it over a window of the counts.

# The quantiles of a chain without a discount, from its characteristic
# function phi at t_k = 2 pi k / N on its grid. Over the grid, from L on,
#   P(J <= j) = (j - L + 1) / N
#               + (2 / N) Re sum_{0 < k <= N/2} phi(t_k) e^(-i t_k L) (1 - e^(-i t_k (j - L + 1))) / (1 - e^(-i t_k)),
# the term at k = N/2 halved,
# where |phi(t)| <= exp(-2 Var(J) t^2 / pi^2) lets the sum stop at
# t = 14 / sd(J), past which each term is below 1e-17: a few hundred terms
# whatever m is.
bernoulli_sum_quantiles <- function(chain, probs) {
  law <- bernoulli_distribution(chain)
  chain$offset + vapply(probs, function(p) {
    least_count_reaching(law$cdf, fuzzed_down(p), law$first - 1, law$last)
  }, 1)
}

# That P(J <= j) as a function of j (openings, without the chain's offset),
# for j from first - 1 to last.
bernoulli_distribution <- function(chain) {
  with(bernoulli_grid(chain), {
    k <- seq_len(reach)
    t <- 2 * pi * k / size
    turned <- exp(bernoulli_log_transform(chain, t, first))
    weight <- turned / (1 - exp(-1i * t)) * ifelse(k == size / 2, 0.5, 1)  # t = pi is its own pair
    cdf <- function(j) {
      (j - first + 1) / size + 2 / size * sum(Re(weight * (1 - exp(-1i * t * (j - first + 1)))))
    }
    list(cdf = cdf, first = first, last = min(chain$steps, first + size - 1))
  })
}

# The grid of a chain without a discount: N = size points, past some 20
# standard deviations of the count and 40 counts, from count `first` on;
# what lies further out and folds onto it is below 1e-20. `reach` is the
# last point k before t_k = 14 / sd(J), past which |phi(t_k)| < 1e-17.
bernoulli_grid <- function(chain) {
  with(chain, {
    mean <- mean_openings(steps, seated, tables, 0, theta)
    spread <- sqrt(openings_variance(steps, seated, tables, 0, theta))
    size <- 2^max(6, ceiling(log2(20 * spread + 40)))
    list(mean = mean, spread = spread, size = size, first = max(0, round(mean) - size / 2),
         reach = min(size / 2, ceiling(14 / spread * size / (2 * pi))))
  })
}

# log(phi(t) e^(-i t first)), the phase taken back within the logarithm:
# phi(t) = prod_i (i + theta e^(it)) / (i + theta) is a ratio of gamma
# functions at arguments a shift theta (e^(it) - 1) apart.
bernoulli_log_transform <- function(chain, t, first) {
  near_all <- nearly_all_open(chain)
  if (!is.null(near_all)) {
    z <- exp(-1i * t) - 1
    return(1i * t * (chain$steps - first) + z * near_all[1L] - z^2 * near_all[2L] / 2)
  }
  shift <- chain$theta * (exp(1i * t) - 1)
  lgamma_shift(total_weight(chain$seated + chain$steps, chain$theta), shift) -
    lgamma_shift(total_weight(chain$seated, chain$theta), shift) - 1i * t * first
}

# The law of a chain without a discount over its grid, by the discrete
# Fourier transform of phi: each probability to about 1e-14, so to a
# relative 1e-9 wherever it is above 1e-5.
bernoulli_window <- function(chain) {
  with(bernoulli_grid(chain), {
    half <- size / 2
    # only the points up to `reach` are worked out, and phi(2 pi - t), the
    # conjugate of phi(t), gives the other half
    phi <- complex(half + 1L)
    t <- 2 * pi * (0:reach) / size
    phi[seq_along(t)] <- exp(bernoulli_log_transform(chain, t, first))
    phi <- c(phi, Conj(rev(phi[-c(1L, half + 1L)])))
    p <- pmax(Re(stats::fft(phi)) / size, 0)
    list(first = first + chain$offset, p = p[seq_len(min(size, chain$steps - first + 1))],
         mean = mean, spread = spread)
  })
}

# The window where its probabilities sum to 1 within `tolerance`, and
# otherwise NULL, for the caller to take the exact chain: where theta is
# many times the customers, yet not so many that nearly_all_open() serves,
# the two log-gamma functions lose the digits of their difference (the sum
# is off by 1e-6 at a thousand times a million customers, by 10% at a
# million times a trillion).
sound_bernoulli_window <- function(chain, tolerance = 1e-9) {
  window <- bernoulli_window(chain)
  total <- sum(window$p)
  if (is.finite(total) && abs(total - 1) <= tolerance) window else NULL
}

# Where theta dwarfs the customers nearly every one opens a table, and the
# two log-gamma functions above, each of order theta log theta, would lose
# every digit of their difference. There
#   phi(t) = e^(i m t) prod_i (1 + q_i (e^(-it) - 1)),  q_i = i / (theta + i),
# whose log is z S1 - z^2 S2 / 2 + ..., z = e^(-it) - 1, S_k = sum_i q_i^k:
# the two sums S1 and S2, where what the series leaves out, below
# 8 / 3 max(q) S2, is under 1e-18; otherwise NULL.
nearly_all_open <- function(chain) {
  with(chain, {
    if (!is.finite(theta) || theta <= 1e6 * (seated + steps)) return(NULL)
    totals <- total_weight(seated, theta)
    sums <- c(run_sum(power_run(1, 1), totals, 1, steps, first = seated),
              run_sum(power_run(2, 2), totals, 1, steps, first = seated))
    largest <- (seated + steps) / theta
    if (8 / 3 * largest * sums[2L] < 1e-18) sums else NULL
  })
}

# Where theta is many times n nearly every customer opens a table, and the
# joiners D = n - K_n, independent Bernoulli variables with odds i / theta
# (i < n), are few: P(D = j) = P(D = 0) e_j(i / theta), the elementary
# symmetric polynomials from the power sums p_m = sum_i (i / theta)^m by
# Newton's identities, whose terms after the first fall like j / n. The
# power sums past a thousand terms are Euler-Maclaurin's, which at the
# fourth term err by a relative (m / n)^5, but the first, which is
# n (n - 1) / (2 theta). log P(D = j), j = 0 .. most.
joiners_log_law <- function(n, theta, most) {
  m <- seq_len(most)
  count <- n - 1
  p <- if (count <= 1000) {
    vapply(m, function(r) sum((seq_len(count) / theta)^r), 1)
  } else {
    lead <- (m + 1) * log(count) - m * log(theta) - log(m + 1)
    sums <- exp(lead) * (1 + (m + 1) / (2 * count) + m * (m + 1) / (12 * count^2) -
                           (m + 1) * m * (m - 1) * (m - 2) / (720 * count^4))
    # the first in closed form: its Euler-Maclaurin term in f' is not there
    c(count * (count + 1) / (2 * theta), sums[-1L])[m]
  }
  e <- c(1, numeric(most))
  for (j in m) e[j + 1] <- sum((-1)^(seq_len(j) - 1) * e[j + 1 - seq_len(j)] * p[seq_len(j)]) / j
  -run_sum(log_run, total_weight(1, theta), 1, count) + count * log(theta) + log(pmax(e, 0))
}
