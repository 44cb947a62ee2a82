# log P at single counts of the law of the tables that a chain opens with
# a discount alpha > 0, without the chain: a closed form times one
# coefficient of a generating function, read by a contour integral.
#
# With s customers seated at T tables, M further customers open c tables
# with probability
#   prod_{i<c} (theta + (T + i) alpha) / (theta + s)_M * M! / c!
#     * [t^M] (1 - t)^(-a) u(t)^c / alpha^c,   a = s - T alpha,
# u(t) = 1 - (1 - t)^alpha (for s = 0, the law of K_n, Pitman's formula
# with the generalised factorial coefficients M! / c! [t^M] u^c; Antoniak
# (1974) has alpha -> 0, the one-parameter sampling formula). Paired
# customer by customer it is A B D with
#   A = prod_{i<c} (theta + (T + i) alpha) / (theta + s + i),
#   B = prod_{c<=i<M} (i + 1) / (theta + s + i),
#   D = [t^(M-c)] (1 - t)^(-a) h(t)^c,  h = u / (alpha t),
# so that no factor carries the size M log M of M! or of (theta + s)_M: A
# and B are runs of terms of one sign, and log D is of the size of the
# M - c customers who join tables. A is the chance that c customers in a
# row open tables, the top end of the chain's support.

# The form of a chain's law: the customers M and the counts c = openings +
# `shift` of the coefficient, the seated weight a, and the customers s
# seated before it. With nobody seated the chain starts after the first
# customer (openings_chain()); the formula starts before it, at s = 0, where
# a = 0 lets the cut integral serve (law-contour-cut.R).
contour_form <- function(chain) {
  if (chain$offset == 1) return(list(shift = 1, customers = chain$steps + 1, seated = 0, a = 0))
  list(shift = 0, customers = chain$steps, seated = chain$seated,
       a = staying_weight(chain$seated, chain$tables, chain$alpha))
}

# log P(J = j) for openings j strictly inside the chain's support, with the
# coefficient's error estimate (relative, so an absolute error in log P)
# and `size`, the sum of the sizes of the terms added, from which rounding
# leaves log P an error of a few eps * size.
contour_log_probability <- function(chain, j) {
  form <- contour_form(chain)
  alpha <- chain$alpha
  theta <- chain$theta
  counted <- j + form$shift
  coefficient <- contour_log_coefficient(counted, form$customers, form$a, alpha)
  openers <- run_sum(share_run, opening_weight(chain$tables, alpha, theta), alpha, j,
                     complement = staying_weight(chain$seated, chain$tables, alpha),
                     complement_step = 1 - alpha)
  joiners <- log_rising_ratio(counted + 1, theta + form$seated + counted,
                              theta + form$seated - 1, form$customers - counted)
  list(log = openers + joiners + coefficient$log, estimate = coefficient$estimate,
       size = abs(openers) + abs(joiners) + coefficient$size)
}

# log P at openings j anywhere in the support, the two ends in closed form.
contour_log_density <- function(chain, j, ends = support_ends(chain)) {
  support <- chain$support - chain$offset
  out <- list(log = numeric(length(j)), estimate = numeric(length(j)), size = numeric(length(j)))
  at_low <- j == support[1L]
  at_high <- j == support[2L]
  out$log[at_low] <- ends[1L]
  out$log[at_high] <- ends[2L]
  out$size[at_low | at_high] <- abs(out$log[at_low | at_high])
  inner <- which(!at_low & !at_high)
  if (length(inner)) {
    r <- contour_log_probability(chain, j[inner])
    out$log[inner] <- r$log
    out$estimate[inner] <- r$estimate
    out$size[inner] <- r$size
  }
  out
}

# log D = log [t^(M-c)] (1 - t)^(-a) h^c by whichever contour keeps its
# digits: the cut integral below about M^alpha tables (a < 1 only), the
# saddle path above; where both serve, the one whose own error estimate is
# smaller. The top of the support, few joiners, is a series.
contour_log_coefficient <- function(counted, customers, a, alpha) {
  size <- length(counted)
  out <- list(log = rep(NA_real_, size), estimate = rep(Inf, size), size = numeric(size))
  joining <- customers - counted
  top <- joining == 0  # [t^0] h^c = 1
  out$log[top] <- 0
  out$estimate[top] <- 0
  few <- !top & joining <= contour_top_joiners & counted + 1 > joining
  if (any(few)) {
    out$log[few] <- joiners_series_log(counted[few], joining[few], alpha, a)
    # every term of the series is >= 0: a rounding a term
    out$estimate[few] <- joining[few] * .Machine$double.eps
    out$size[few] <- abs(out$log[few])
  }
  inner <- which(!top & !few)
  if (length(inner) == 0L) return(out)
  saddle <- saddle_log_coefficient(counted[inner], customers, a, alpha)
  by_saddle <- contour_estimate(saddle)
  out$log[inner] <- saddle$log_less_alpha
  out$estimate[inner] <- by_saddle
  out$size[inner] <- saddle$size
  if (a < 1) {
    cut <- cut_log_coefficient(counted[inner], customers, alpha, a = a)
    by_cut <- contour_estimate(cut)
    take <- by_cut < by_saddle
    less_alpha <- counted[inner] * log(alpha)
    out$log[inner][take] <- (cut$log - less_alpha)[take]
    out$estimate[inner] <- pmin(by_cut, by_saddle)
    out$size[inner][take] <- (abs(cut$log) + abs(less_alpha))[take]
  }
  out
}

# A contour's own error estimate, relative. A trapezoid sum whose error
# falls geometrically in 1 / h has error e(h) ~ e(2h)^2 / e(4h), each e taken
# as the change from the finest sum; where the changes do not fall, the
# last change itself. To it are added the rounding that the cancelled share
# brings and the integrand left beyond the last node.
contour_estimate <- function(r) {
  falling <- r$change_coarse > r$change
  truncation <- ifelse(falling, r$change^2 / pmax(r$change_coarse, 1e-300), r$change)
  truncation[r$change == 0] <- 0
  estimate <- truncation + 4e-16 * (1 + r$cancelled) + r$rounding + r$tail
  estimate[!r$settled | !is.finite(r$log) | is.na(estimate)] <- Inf
  estimate
}

# The top of the support, at most `contour_top_joiners` customers joining
# tables (and fewer than the tables), where the saddle point nears t = 0
# and its path's terms lose digits against their sum: there
# [t^m] (1 - t)^(-a) h(t)^c exactly up to rounding, by J. C. P. Miller's
# recurrence for the powers of a series,
#   g_r = (1 / r) sum_{i=1}^{r} ((c + 1) i - r) h_i g_(r-i),  h_0 = 1,
# whose terms are all >= 0 while c + 1 > m, so nothing cancels; its cost is
# m^2 a count. The series is taken in t0 t, t0 the real saddle point, where
# g_r t0^r rises towards r = m and h_i t0^i falls geometrically, and it is
# rescaled as it grows, so that neither overflows. With seated tables it is
# multiplied by the series of (1 - t)^(-a), whose coefficients (a)_i / i! are
# >= 0 too.
contour_top_joiners <- 200

joiners_series_log <- function(counted, joining, alpha, a = 0) {
  out <- numeric(length(counted))
  top <- max(joining)
  h <- numeric(top)
  h[1L] <- (1 - alpha) / 2
  for (i in seq_len(top)[-1L]) h[i] <- h[i - 1L] * (i - alpha) / (i + 1)
  t0 <- exp(saddle_point(counted, counted + joining, a, alpha)$log_t)
  for (at in seq_along(counted)) {
    m <- joining[at]
    scaled <- h[seq_len(m)] * t0[at]^seq_len(m)
    g <- numeric(m + 1)  # g[r + 1] = g_r t0^r / exp(lost)
    g[1L] <- 1
    lost <- 0
    for (r in seq_len(m)) {
      i <- seq_len(r)
      g[r + 1] <- sum(((counted[at] + 1) * i - r) * scaled[i] * g[r - i + 1]) / r
      if (g[r + 1] > 1e200) {
        lost <- lost + log(g[r + 1])
        g <- g / g[r + 1]
      }
    }
    if (a > 0) {
      seated <- cumprod(c(1, (a + seq_len(m) - 1) / seq_len(m) * t0[at]))
      g[m + 1] <- sum(seated * rev(g))
    }
    out[at] <- log(g[m + 1]) + lost - m * log(t0[at])
  }
  out
}
