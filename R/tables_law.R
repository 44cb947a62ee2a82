# The law of K_n, the number of occupied tables after n customers: a window
# of probabilities for the ordinary scale, and a chain in logarithms for the
# far tails that the window leaves out.
#
# With i customers at K tables the next one opens a table with probability
# (theta + K alpha) / (theta + i). Every coefficient of that chain lies in
# [0, 1] and every update adds terms >= 0, so nothing cancels and the
# relative error grows at most like n units in the last place.
#
# Probabilities below `negligible_probability` are dropped from the window
# as it is computed: what is dropped passes on no more than itself, so all
# that is lost over the n steps stays below n 1e-300, and the probabilities
# above `trusted_probability` keep their relative 1e-9 and more. Below that,
# the log scale is answered by the chain in logs.
negligible_probability <- 1e-300
trusted_probability <- 1e-250

# The smallest and largest number of tables with a positive probability.
tables_support <- function(n, alpha, theta) {
  if (n == 0) return(c(0, 0))
  if (is.infinite(theta)) return(c(n, n))
  if (theta + alpha == 0) return(c(1, 1))  # nobody ever opens a second table
  c(1, n)
}

# P(K_n = first), P(K_n = first + 1), ...: every probability above the
# negligible one, up to `top` tables (counts beyond it never come back
# down, so a caller that needs no more saves their work).
tables_law <- function(n, alpha, theta, top = Inf) {
  support <- tables_support(n, alpha, theta)
  top <- max(floor(top), support[1L])
  window <- if (support[1L] == support[2L]) {
    list(first = support[1L], p = 1)
  } else if (alpha == 0) {
    openings_by_convolution(n, theta, top)
  } else {
    opening_chain(n, alpha, theta, top)
  }
  c(window, list(n = n, alpha = alpha, theta = theta, support = support))
}

# The chain itself, one customer at a time. Three things keep its cost
# per count low, since that cost is the whole cost of the law:
#   - the window is padded with zeros to a capacity that grows in steps, so
#     the weights of its counts are worked out once per step of capacity,
#     not once per customer;
#   - counts that fall below the negligible probability at either end are
#     set to 0 where they are, and the window moves only when many have;
#   - it is kept unscaled, times the product of the total weights since it
#     was last divided by them, which saves a pass at every customer.
# Adding zeros changes no sum, so the probabilities are those of the plain
# chain but for that scaling.
opening_chain <- function(n, alpha, theta, top) {
  first <- 1
  p <- 1
  low <- 1   # p[low:high] holds the window; the rest of p are zeros
  high <- 1
  scale <- 1
  weights <- window_weights(first, 1, alpha, theta)
  for (seated in seq_len(n - 1)) {
    capacity <- length(p)
    if (high == capacity && first + capacity <= top) {
      capacity <- min(capacity + max(64, capacity %/% 4), top - first + 1)
      length(p) <- capacity
      p[is.na(p)] <- 0
      weights <- window_weights(first, capacity, alpha, theta)
    }
    p <- c(p * weights$staying(seated), 0) + c(0, p * weights$opening)
    length(p) <- capacity  # at `top`, what opens past it
    if (high < capacity) high <- high + 1L
    scale <- scale * total_weight(seated, theta)
    if (scale > 1e200) {  # far from overflow, whatever theta is
      p <- p / scale
      scale <- 1
    }
    floor <- negligible_probability * scale
    while (high > low && p[high] < floor) {
      p[high] <- 0
      high <- high - 1L
    }
    while (low < high && p[low] < floor) {
      p[low] <- 0
      low <- low + 1L
    }
    if (low > max(64, capacity %/% 8)) {
      p <- p[low:capacity]
      first <- first + low - 1
      high <- high - low + 1L
      low <- 1L
      weights <- window_weights(first, length(p), alpha, theta)
    }
  }
  window <- trim_window(first + low - 1, p[low:high] / scale, top)
  list(first = window$first, p = window$p)
}

# The weights of a window that stands still. With alpha <= 1/2,
# tables (1 - alpha) - tables is exact (Sterbenz), so seated plus it rounds
# to the staying weight itself, in one pass instead of two.
window_weights <- function(first, width, alpha, theta) {
  tables <- seq.int(first, length.out = width)
  kept <- tables * (1 - alpha)
  staying <- if (alpha <= 0.5) {
    offset <- kept - tables
    function(seated) seated + offset
  } else {
    function(seated) staying_weight(seated, tables, alpha, kept)
  }
  list(staying = staying, opening = opening_weight(tables, alpha, theta))
}

# Without a discount customer i + 1 opens a table with probability
# theta / (theta + i) whatever happened before, so K_n - 1 is a sum of
# independent Bernoulli variables. The laws of blocks of 64 customers are
# found together, as the rows of one matrix, and then convolved into the
# running law one block at a time: n / 64 steps of R instead of n. Both
# stages add products of numbers >= 0, so the chain's accuracy is kept.
openings_by_convolution <- function(n, theta, top) {
  block <- 64L
  openers <- n - 1  # customers 2, ..., n
  starts <- seq(0, openers - 1, by = block)  # customers seated before each block
  law <- matrix(0, length(starts), block + 1L)  # law[b, j + 1] = P(j openings)
  law[, 1L] <- 1
  for (t in seq_len(block)) {
    seated <- starts + t
    inside <- seated <= openers  # the last block may be short
    total <- total_weight(seated, theta)
    open <- ifelse(inside, opening_weight(1, 0, theta) / total, 0)
    stay <- ifelse(inside, staying_weight(seated, 1, 0) / total, 1)
    before <- law[, seq_len(t), drop = FALSE]
    law[, seq_len(t + 1L)] <- cbind(before * stay, 0) + cbind(0, before * open)
  }
  first <- 1
  p <- 1
  for (b in seq_along(starts)) {
    kept <- which(law[b, ] >= negligible_probability)
    low <- kept[1L]
    p <- convolve_direct(p, law[b, low:kept[length(kept)]])
    window <- trim_window(first + low - 1, p, top)
    first <- window$first
    p <- window$p
  }
  list(first = first, p = p)
}

# Drops the ends of a window that fall below the negligible probability, and
# the table counts beyond `top`.
trim_window <- function(first, p, top) {
  last <- min(length(p), top - first + 1)
  while (last > 1L && p[last] < negligible_probability) last <- last - 1L
  low <- 1L
  while (low < last && p[low] < negligible_probability) low <- low + 1L
  if (low > 1L || last < length(p)) p <- p[low:last]
  list(first = first + low - 1, p = p)
}

# The full linear convolution of two vectors by direct sums (the C loop of
# stats::filter), which keeps the relative digits of vectors >= 0 that an
# FFT would lose.
convolve_direct <- function(x, y) {
  if (length(y) == 1L) return(x * y)
  pad <- numeric(length(y) - 1L)
  out <- filter(c(pad, x, pad), y, method = "convolution", sides = 1L)
  as.vector(out)[-seq_along(pad)]
}

# log P(K_n = k) for k from `lowest` to `highest`, by the same chain carried
# in logarithms, which have no floor. Counts beyond `highest` never come
# back down, and those that cannot reach `lowest` with the customers still
# to come are dropped, so the work is n times the width that remains; no
# value is dropped for being small, so -Inf means a probability of 0.
log_opening_chain <- function(n, alpha, theta, lowest, highest) {
  first <- 1
  lp <- 0
  for (seated in seq_len(n - 1)) {
    tables <- seq.int(first, length.out = length(lp))
    total <- total_weight(seated, theta)
    stay <- staying_weight(seated, tables, alpha)
    open <- opening_weight(tables, alpha, theta)
    lp <- log_add(c(lp + log_share(stay, open, total), -Inf),
                  c(-Inf, lp + log_share(open, stay, total)))
    low <- max(1, lowest - (n - seated - 1) - first + 1)
    high <- min(length(lp), highest - first + 1)
    if (low > 1 || high < length(lp)) {
      lp <- lp[low:high]
      first <- first + low - 1
    }
  }
  list(first = first, lp = lp)
}

# log(exp(a) + exp(b)), elementwise, without overflow or underflow.
log_add <- function(a, b) {
  larger <- pmax(a, b)
  out <- larger + log1p(exp(-abs(a - b)))
  out[larger == -Inf] <- -Inf
  out
}

# log(cumsum(exp(lp))), term by term, so that no term underflows.
cumulative_log_sum <- function(lp) Reduce(log_add, lp, accumulate = TRUE)
