# The law of K_n, the number of occupied tables after n customers.

dtables <- function(k, n, alpha = 0, theta = 1, log = FALSE) {
  law <- tables_law_checked(n, alpha, theta)
  log <- check_flag(log, "log")
  k <- check_quantiles(k, "k")
  whole <- !is.na(k) & k == round(k)
  if (any(!is.na(k) & !whole)) warning("non-integer `k` values have probability 0", call. = FALSE)
  at <- k - law$first + 1
  inside <- whole & at >= 1 & at <= length(law$p)
  value <- ifelse(is.na(k), NA_real_, 0)
  value[inside] <- law$p[at[inside]]
  shaped_like(if (log) base::log(value) else value, k)
}

ptables <- function(q, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  law <- tables_law_checked(n, alpha, theta)
  lower.tail <- check_flag(lower.tail, "lower.tail")
  log.p <- check_flag(log.p, "log.p")
  q <- check_quantiles(q, "q")
  # P(K <= j) and P(K > j) for j = first - 1, ..., last, each summed over its
  # own tail so that neither is found as 1 minus the other
  tail <- if (lower.tail) c(0, cumsum(law$p)) else c(upper_tails(law$p), 0)
  at <- pmin(pmax(floor(q) - law$first + 2, 1), length(tail))
  value <- tail[at]
  value[is.na(q)] <- NA_real_
  shaped_like(if (log.p) base::log(value) else value, q)
}

qtables <- function(p, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE) {
  law <- tables_law_checked(n, alpha, theta)
  lower.tail <- check_flag(lower.tail, "lower.tail")
  log.p <- check_flag(log.p, "log.p")
  p <- check_quantiles(p, "p")
  if (log.p) p <- exp(p)
  bad <- !is.na(p) & (p < 0 | p > 1)
  if (any(bad)) warning("NaNs produced", call. = FALSE)
  # The least j whose lower tail reaches p (whose upper tail falls to p),
  # allowing for the rounding of the summed tails as qbinom() does.
  fuzz <- 64 * .Machine$double.eps
  value <- if (lower.tail) {
    law$first + findInterval(p * (1 - fuzz), cumsum(law$p), left.open = TRUE)
  } else {
    upper <- upper_tails(law$p)[-1L]  # P(K > j), j = first, ..., last - 1
    law$first + length(upper) - findInterval(p * (1 + fuzz), rev(upper))
  }
  # where the tails are 0 and 1 the answer is an end of the support, which
  # the law's window may leave out
  support <- tables_support(law$n, law$alpha, law$theta)
  lowest <- if (lower.tail) p == 0 else p == 1
  highest <- if (lower.tail) p == 1 else p == 0
  value[!is.na(p) & lowest] <- support[1L]
  value[!is.na(p) & highest] <- support[2L]
  value[is.na(p) | bad] <- NaN
  value[is.na(p) & !is.nan(p)] <- NA_real_
  shaped_like(value, p)
}

# P(K >= j) for each j of the window, summed from the far end.
upper_tails <- function(p) rev(cumsum(rev(p)))

# The smallest and largest number of tables with a positive probability.
tables_support <- function(n, alpha, theta) {
  if (n == 0) return(c(0, 0))
  if (is.infinite(theta)) return(c(n, n))
  if (theta + alpha == 0) return(c(1, 1))  # nobody ever opens a second table
  c(1, n)
}

tables_law_checked <- function(n, alpha, theta, call = sys.call(-1L)) {
  n <- check_count(n, call = call)
  alpha <- check_number(alpha, "alpha", call = call)
  theta <- check_number(theta, "theta", call = call)
  check_discount(alpha, theta, call = call)
  law <- tables_law(n, alpha, theta)
  c(law, list(n = n, alpha = alpha, theta = theta))
}

# P(K_n = first), P(K_n = first + 1), ..., from the chain in which, with i
# customers at K tables, the next one opens a table with probability
# (theta + K alpha) / (theta + i): every coefficient lies in [0, 1] and every
# update adds terms >= 0, so the relative error grows at most like n units
# in the last place. Probabilities below 1e-300 at either end of the window
# are dropped as the chain goes: their descendants sum to no more than
# they do, so all that is dropped over the n steps stays below n 1e-300,
# far from the probabilities above 1e-250 that are kept to 1e-9.
tables_law <- function(n, alpha, theta) {
  if (n == 0) return(list(first = 0, p = 1))
  if (is.infinite(theta)) return(list(first = n, p = 1))
  negligible <- 1e-300
  first <- 1
  p <- 1
  for (seated in seq_len(n - 1)) {
    tables <- seq.int(first, length.out = length(p))
    share <- p / total_weight(seated, theta)
    p <- c(share * staying_weight(seated, tables, alpha), 0) +
      c(0, share * opening_weight(tables, alpha, theta))
    # the ends are trimmed by scalar steps: a scan of the whole window would
    # cost as much as the update itself
    last <- length(p)
    if (p[last] < negligible) {
      while (last > 1L && p[last] < negligible) last <- last - 1L
      p <- p[seq_len(last)]
    }
    if (p[1L] < negligible) {
      low <- 1L
      while (p[low] < negligible) low <- low + 1L
      first <- first + low - 1
      p <- p[low:last]
    }
  }
  list(first = first, p = p)
}

check_quantiles <- function(x, arg, call = sys.call(-1L)) {
  if (!is.numeric(x)) refuse(sprintf("`%s` must be numeric", arg), call)
  x
}

# Results keep the names and dimensions of the argument they follow.
shaped_like <- function(value, x) {
  attributes(value) <- attributes(x)
  value
}
