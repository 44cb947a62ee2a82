# Sums over runs of customers.
#
# The likelihood, its derivatives and the mean number of tables are sums
# over consecutive customers i = first, ..., first + count - 1 of a
# function of a weight that grows by the same step with each customer,
#   t_i = start + (i - first) step,
# such as the total weight theta + i (step 1), the weight l - alpha of a
# table as it fills (step 1) or the opening weight theta + i alpha (step
# alpha). Counts reach 2^53, so the terms cannot all be added. The first
# `run_head` are; the rest by the Euler-Maclaurin formula
#   sum_{i=p}^{q} g(i) = int_p^q g + (g(p) + g(q)) / 2
#                        + sum_k B_2k / (2k)! (g^(2k-1)(q) - g^(2k-1)(p)),
# whose k-th correction is of order (step / t_p)^(2k-1) <= run_head^(1-2k)
# (as t_p >= run_head step): with six of them what is left is below 1e-17
# of the sum. Each kind of sum gives its terms, their derivatives in i and
# their integral, written as sums of terms of one sign in functions of
#   eps = (q - p) step / t_p
# that keep their digits as eps goes to 0, so a run keeps the relative
# accuracy of its terms: a step of 1e-300 or a start of 1e12 cancels nothing.
# Runs whose weights start past run_head steps need no head; a kind with a
# second weight tells, as `reach`, how many steps the smaller is past 0.
run_head <- 16

# Every argument recycles; `...` are the kind's own parameters, one per run.
run_sum <- function(kind, start, step, count, first = 1, ...) {
  runs <- recycle_all(list(start = start, step = step, count = count, first = first, ...))
  size <- length(runs$count)
  if (size == 0L) return(numeric(0))
  reach <- if (is.null(kind$reach)) runs$start / runs$step else kind$reach(runs)
  needed <- ceiling(run_head - reach)
  needed[is.na(needed) | runs$step == 0] <- run_head
  head <- pmin(runs$count, pmax(needed, 0))
  width <- max(c(head, 0))
  # the head terms a place at a time, each over the runs that reach it
  out <- numeric(size)
  at <- seq_len(size)
  for (offset in seq_len(width) - 1) {
    if (any(head[at] <= offset)) at <- at[head[at] > offset]
    out[at] <- out[at] + kind$term(runs$start[at] + offset * runs$step[at],
                                   runs$first[at] + offset, runs, at)
  }
  long <- which(runs$count > head)
  if (length(long) > 0L) out[long] <- out[long] + run_tail(kind, runs, long, head[long])
  out
}

# B_2k / (2k)!, k = 1..6.
euler_maclaurin <- c(1 / 6, -1 / 30, 1 / 42, -1 / 30, 5 / 66, -691 / 2730) /
  factorial(2 * (1:6))

run_tail <- function(kind, runs, at, head) {
  step <- runs$step[at]
  p <- runs$first[at] + head
  q <- runs$first[at] + runs$count[at] - 1
  t0 <- runs$start[at] + head * step
  t1 <- runs$start[at] + (runs$count[at] - 1) * step
  value <- kind$integral(t0, t1, p, q - p, step, runs, at) +
    (kind$term(t0, p, runs, at) + kind$term(t1, q, runs, at)) / 2
  orders <- 2 * seq_along(euler_maclaurin) - 1
  high <- kind$derivatives(t1, q, orders, step, runs, at)
  low <- kind$derivatives(t0, p, orders, step, runs, at)
  for (k in seq_along(orders)) value <- value + euler_maclaurin[k] * (high[[k]] - low[[k]])
  value
}

# A kind's derivatives of the given orders in i, as a list, from its
# derivative of one order where nothing is shared between the orders.
each_order <- function(derivative) {
  function(t, i, orders, step, runs, at) {
    lapply(orders, function(j) derivative(t, i, j, step, runs, at))
  }
}

# i^weight / t^power, for power 1 and 2 and weight up to 2 (to power, for
# the weights that the derivatives of the likelihood in alpha bring), each
# made once.
power_run <- function(power, weight = 0) power_runs[[power]][[weight + 1]]

make_power_run <- function(power, weight) {
  # the j-th derivative by Leibniz' rule, with (d/dt)^m t^-power =
  # (-1)^m (power)_m t^-(power + m): the coefficients of the terms
  # i^(weight - r) step^m t^-(power + m), m = j - r, worked out once
  leibniz <- lapply(seq_len(11), function(j) {
    r <- 0:min(weight, j)
    m <- j - r
    falling <- vapply(r, function(r) prod(weight - seq_len(r) + 1), 1)  # weight! / (weight - r)!
    rising <- vapply(m, function(m) prod(power + seq_len(m) - 1), 1)
    list(r = r, m = m, coefficient = choose(j, r) * falling * (-1)^m * rising)
  })
  list(
    term = function(t, i, runs, at) i^weight / t^power,
    derivatives = each_order(function(t, i, j, step, runs, at) {
      terms <- leibniz[[j]]
      value <- 0
      for (s in seq_along(terms$r)) {
        m <- terms$m[s]
        scale <- if (m == 0) 1 / t^power else ifelse(step == 0, 0, (step / t)^m / t^power)
        value <- value + terms$coefficient[s] * (i^(weight - terms$r[s]) * scale)
      }
      value
    }),
    # int_p^q s^weight t_s^-power ds, with s = p + (s - p) and the
    # integrals of (s - p)^r t^-power in eps
    integral = function(t0, t1, p, d, step, runs, at) {
      eps <- d * step / t0
      # d / t0 = eps / step: past eps = 1 the powers of d / t0 are taken out
      # of the functions of eps, which would underflow before their
      # products with them overflow (d near 1e300)
      long <- eps > 1
      if (power == 1) {
        flat <- d / t0 * log1p_ratio(eps)
        if (weight == 0) return(flat)
        return(p * flat + d / t0 * log1p_gap(eps) * d)
      }
      flat <- d / (t0 * t1)
      if (weight == 0) return(flat)
      first <- ifelse(long, (log1p(eps) - eps / (1 + eps)) / step^2, (d / t0)^2 * log1p_bend(eps))
      if (weight == 1) return(p * flat + first)
      last <- ifelse(long, d * (1 - (2 * log1p(eps) - eps / (1 + eps)) / eps) / step^2,
                     d * (d / t0)^2 * log1p_twist(eps))
      p^2 * flat + 2 * p * first + last
    }
  )
}

power_runs <- list(lapply(0:1, make_power_run, power = 1),
                   lapply(0:2, make_power_run, power = 2))

# log t.
log_run <- list(
  term = function(t, i, runs, at) log(t),
  derivatives = each_order(function(t, i, j, step, runs, at) {
    (-1)^(j - 1) * factorial(j - 1) * (step / t)^j
  }),
  # ((t1 log t1 - t1) - (t0 log t0 - t0)) / step
  integral = function(t0, t1, p, d, step, runs, at) {
    eps <- d * step / t0
    d * (log(t1) - eps * log1p_gap(eps))
  }
)

# log(1 + shift / t) / shift, shift >= 0, given to run_sum() as `shift`:
# the log of the ratio of two weights a fixed distance apart, per unit of
# that distance. Divided through, it keeps its digits for a shift as small
# as the least double, where shift / t itself would underflow.
shift_rate_run <- list(
  # log(1 + shift / t) / shift, as log(shift / t) / shift where shift / t
  # overflows (a weight near the least double)
  term = function(t, i, runs, at) {
    shift <- runs$shift[at]
    out <- log1p_ratio(shift / t) / t
    huge <- is.infinite(shift / t)
    out[huge] <- ((log(shift) - log(t)) / shift)[huge]
    out
  },
  # the difference of the derivatives of log(t + shift) and log t, over
  # shift, without the cancellation of two near powers
  derivatives = function(t, i, orders, step, runs, at) {
    u <- runs$shift[at] / t
    growth <- log1p(u)
    ratio <- growth / u
    ratio[u == 0] <- 1
    ratio <- ratio / t
    lapply(orders, function(j) {
      (-1)^j * factorial(j) * (step / t)^j * ratio * expm1_ratio(-j * growth)
    })
  },
  integral = function(t0, t1, p, d, step, runs, at) {
    d / t0 * log1p_shift_rate(d * step / t0, runs$shift[at] / t0)
  }
)

# log(1 + shift / t) itself.
shift_run <- list(
  term = function(t, i, runs, at) runs$shift[at] * shift_rate_run$term(t, i, runs, at),
  derivatives = function(t, i, orders, step, runs, at) {
    shift <- runs$shift[at]
    lapply(shift_rate_run$derivatives(t, i, orders, step, runs, at), `*`, shift)
  },
  integral = function(t0, t1, p, d, step, runs, at) {
    runs$shift[at] * shift_rate_run$integral(t0, t1, p, d, step, runs, at)
  }
)

# log((from)_count / (to)_count) = sum_{i < count} log((from + i) / (to + i)),
# from, to >= 0, with the shift to - from given as the caller knows it
# best (as theta where to = 1 + theta and from = 1): a rate run from the
# smaller of the two, so a ratio of rising factorials near 1 keeps its digits.
log_rising_ratio <- function(from, to, shift, count) {
  args <- recycle_all(list(from = from, to = to, shift = shift, count = count))
  with(args, {
    value <- numeric(length(count))
    up <- shift > 0 & count > 0
    value[up] <- -shift[up] * run_sum(shift_rate_run, from[up], 1, count[up], shift = shift[up])
    down <- shift < 0 & count > 0
    value[down] <- -shift[down] * run_sum(shift_rate_run, to[down], 1, count[down],
                                          shift = -shift[down])
    value[count > 0 & from == 0 & to > 0] <- -Inf
    value[count > 0 & to == 0 & from > 0] <- Inf
    value
  })
}

# log((t^2 - inner) / (t^2 - outer)) / gap, gap = outer - inner, given to
# run_sum() as `outer` and `gap` (inner = outer - gap >= 0, and both below
# step^2 / 4): the log of the ratio of two products (t - c)(t + c) and
# (t - d)(t + d) placed evenly about t, per the gap between them. It is
# the sum of terms of one sign h_k / (k t^2k), with
#   h_k = (outer^k - inner^k) / (outer - inner) = sum_l inner^l outer^(k-1-l),
# so that neither a gap near 0 nor near the least double loses digits,
# as a difference of two log runs would.
even_run <- list(
  term = function(t, i, runs, at) {
    far <- t^2 - runs$outer[at]
    log1p_ratio(runs$gap[at] / far) / far
  },
  # the j-th derivative of the four logs, from the binomial series of
  # (t -+ c)^-j and (t -+ d)^-j, whose odd terms cancel in pairs
  derivatives = function(t, i, orders, step, runs, at) {
    h <- do.call(cbind, even_powers(runs$outer[at] / t^2, runs$gap[at] / t^2, even_terms %/% 2L))
    # sum_r choose(j + 2 r - 1, 2 r) h_r for every order j at once
    sums <- h %*% outer(seq_len(ncol(h)), orders, function(r, j) choose(j + 2 * r - 1, 2 * r))
    lapply(seq_along(orders), function(o) {
      j <- orders[o]
      (-1)^j * factorial(j - 1) * (step / t)^j / t^2 * 2 * sums[, o]
    })
  },
  # term by term, h_k t0^(1-2k) (1 - (1 + eps)^(1-2k)) / (k (2k - 1)),
  # which keeps its digits as eps -> 0
  integral = function(t0, t1, p, d, step, runs, at) {
    h <- even_powers(runs$outer[at] / t0^2, runs$gap[at] / t0^2)
    eps <- d * step / t0
    flat <- eps == 0
    eps[flat] <- 1
    log_growth <- log1p(eps)
    sum <- numeric(length(t0))
    for (k in rev(seq_along(h))) {
      shrink <- -expm1((1 - 2 * k) * log_growth) / eps
      shrink[flat] <- 2 * k - 1
      sum <- sum + h[[k]] * shrink / (k * (2 * k - 1))
    }
    d / t0^2 * sum
  }
)

# h_k / t^(2k - 2), k = 1, ..., terms, from the outer and inner squares
# over t^2. Where they are used, beyond the head of a run, those squares
# are below 1 / 1024 of t^2, and ten terms reach the last bit; the
# derivatives, whose weight in the run is at most 16^-j, need half as many.
even_terms <- 10L

even_powers <- function(outer, gap, terms = even_terms) {
  inner <- outer - gap
  h <- vector("list", terms)
  h[[1L]] <- rep_len(1, length(outer))
  inner_power <- 1
  for (k in seq_len(terms - 1L)) {
    inner_power <- inner_power * inner
    h[[k + 1L]] <- outer * h[[k]] + inner_power
  }
  h
}

# log(t / (t + c)), c >= 0 being the complement of the weight t in its total,
# given to run_sum() as `complement` (its value at the first customer) and
# `complement_step`: the log of a seating probability, as log_share() takes
# it, which is <= 0 term by term.
share_run <- list(
  reach = function(runs) {
    pmin(runs$start / runs$step,
         (runs$start + runs$complement) / (runs$step + runs$complement_step))
  },
  term = function(t, i, runs, at) {
    complement <- runs$complement[at] + (i - runs$first[at]) * runs$complement_step[at]
    log_share(t, complement, t + complement)
  },
  derivatives = function(t, i, orders, step, runs, at) {
    complement <- runs$complement[at] + (i - runs$first[at]) * runs$complement_step[at]
    total_step <- step + runs$complement_step[at]
    lapply(orders, function(j) {
      (-1)^(j - 1) * factorial(j - 1) * ((step / t)^j - (total_step / (t + complement))^j)
    })
  },
  # the two log integrals, their d log t1 terms joined into one log share
  integral = function(t0, t1, p, d, step, runs, at) {
    c0 <- runs$complement[at] + (p - runs$first[at]) * runs$complement_step[at]
    c1 <- c0 + d * runs$complement_step[at]
    total_step <- step + runs$complement_step[at]
    eps <- d * step / t0
    eps_total <- d * total_step / (t0 + c0)
    # the gap between the two integrals' corrections, each near 1 once eps is
    # large, is taken from the gap between the two eps, which is known
    # without their cancellation
    gap <- (runs$complement_step[at] * t0 - step * c0) * (d / (t0 * (t0 + c0)))
    d * (log_share(t1, c1, t1 + c1) + log1p_ratio_gap(eps, eps_total, gap))
  }
)

# log1p(x) / x - log1p(y) / y for x, y >= 0 whose gap y - x is given: from
# that gap where both are large, as
#   (y - x) log1p(x) / (x y) - log1p((y - x) / (1 + x)) / y,
# two terms that share no large part; from the gaps to 1 below, where those
# would cancel and the ratios themselves are small.
log1p_ratio_gap <- function(x, y, gap) {
  large <- pmin(x, y) >= series_switch
  out <- y * log1p_gap(y) - x * log1p_gap(x)
  out[large] <- (gap * log1p(x) / (x * y) - log1p(gap / (1 + x)) / y)[large]
  out
}

# Functions of eps >= 0 whose plain forms cancel as eps -> 0; below the
# switch they are summed from their series, alternating with terms that
# fall by eps, so that 30 terms reach the last bit. At the switch the plain
# forms lose at most two digits.
series_switch <- 0.25
series_terms <- 30

# sum_k coefficient(k) eps^k, k from 0, by Horner's rule.
small_series <- function(eps, coefficient) {
  coefficients <- coefficient(seq_len(series_terms) - 1)
  out <- numeric(length(eps))
  for (k in rev(seq_len(series_terms))) out <- out * eps + coefficients[k]
  out
}

by_size <- function(eps, series, direct) {
  small <- abs(eps) < series_switch
  out <- numeric(length(eps))
  out[small] <- series(eps[small])
  out[!small] <- direct(eps[!small])
  out
}

# log(1 + eps) / eps, 1 at eps = 0: log1p() keeps every digit, so the
# ratio needs no series.
log1p_ratio <- function(eps) {
  out <- log1p(eps) / eps
  if (anyNA(out)) out[eps == 0] <- 1
  out
}

# (eps - log(1 + eps)) / eps^2
log1p_gap <- function(eps) {
  by_size(eps, function(e) small_series(e, function(k) (-1)^k / (k + 2)),
          function(e) (e - log1p(e)) / e^2)
}

# (log(1 + eps) - eps / (1 + eps)) / eps^2
log1p_bend <- function(eps) {
  by_size(eps, function(e) small_series(e, function(k) (-1)^k * (k + 1) / (k + 2)),
          function(e) (log1p(e) - e / (1 + e)) / e^2)
}

# (eps - 2 log(1 + eps) + eps / (1 + eps)) / eps^3
log1p_twist <- function(eps) {
  by_size(eps, function(e) small_series(e, function(k) (-1)^k * (k + 1) / (k + 3)),
          function(e) (e - 2 * log1p(e) + e / (1 + e)) / e^3)
}

# The mean of log(1 + u / (1 + x)) / u over x in [0, eps], u >= 0: from
# its Taylor series in x,
#   (log(1 + u) + sum_k (-1)^(k-1) / (k (k+1)) ((1 + u)^-k - 1) eps^k) / u,
# or as ((1 + eps + u) log(1 + eps + u) - (1 + eps) log(1 + eps)
# - (1 + u) log(1 + u)) / (eps u), grouped into terms of one sign, each
# divided by u before it can underflow.
log1p_shift_rate <- function(eps, u) {
  small <- eps < series_switch
  out <- numeric(length(eps))
  e <- eps[small]
  w <- u[small]
  v <- log1p(w)
  series <- numeric(length(e))
  for (k in rev(seq_len(series_terms))) {
    series <- (series + (-1)^k / (k + 1) * expm1_ratio(-k * v)) * e
  }
  out[small] <- log1p_ratio(w) * (1 + series)
  e <- eps[!small]
  w <- u[!small]
  out[!small] <- (log1p_ratio(w / (1 + e)) - log1p_ratio(w)) / e + log1p(e / (1 + w)) / e
  out
}

# expm1(x) / x, 1 at x = 0.
expm1_ratio <- function(x) {
  out <- expm1(x) / x
  if (anyNA(out)) out[x == 0] <- 1
  out
}
