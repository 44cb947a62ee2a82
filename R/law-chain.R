# The law of the number of tables that customers open: of K_n, the number
# of occupied tables after n customers, and of the new tables among m
# further customers given n seated at k tables (by exchangeability it
# depends on the partition only through n and k). Both are the same chain,
# started at different places, which gives a window of probabilities; the
# far tails that the window leaves out come from the same chain at other
# concentrations.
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
# the log scale is answered by the same chain at other concentrations
# (law-far-tails.R).
negligible_probability <- 1e-300

trusted_probability <- 1e-250

# The chain of a law: `steps` customers after `seated` at `tables` tables,
# its support, and the tables opened before it (`offset`). With nobody
# seated the first customer opens the first table whatever alpha and theta
# are, so the chain starts after that customer, one table up.
openings_chain <- function(steps, seated, tables, alpha, theta) {
  start <- if (seated == 0 && steps > 0) c(steps - 1, 1, 1, 1) else c(steps, seated, tables, 0)
  list(steps = start[1L], seated = start[2L], tables = start[3L], offset = start[4L],
       alpha = alpha, theta = theta,
       support = openings_support(start[1L], start[3L], alpha, theta) + start[4L])
}

# The fewest and most tables that `steps` customers can open after some
# have sat at `tables` tables.
openings_support <- function(steps, tables, alpha, theta) {
  if (steps == 0 || opening_weight(tables, alpha, theta) == 0) {
    c(0, 0)  # nobody comes, or nobody ever opens a table
  } else if (is.infinite(theta)) {
    c(steps, steps)
  } else if (alpha < 0) {
    c(0, min(steps, species_count(alpha, theta) - tables))  # no more than the species unseen
  } else {
    c(0, steps)
  }
}

# log P at the two ends of the support, in closed form: no customer opens a
# table (each stays with probability (i - T alpha) / (theta + i)), or every
# one does (a share run of the opening weights against their totals). With
# a negative discount the opening weights fall, and are summed from the
# smallest up; where the species run out before the customers, the top of
# the support has no closed form (NA), and the window gives it.
support_ends <- function(chain) {
  if (chain$support[1L] == chain$support[2L]) return(c(0, 0))
  staying <- staying_weight(chain$seated, chain$tables, chain$alpha)
  opening <- opening_weight(chain$tables, chain$alpha, chain$theta)
  none <- -run_sum(shift_run, staying, 1, chain$steps, shift = opening)
  if (chain$alpha >= 0) {
    return(c(none, run_sum(share_run, opening, chain$alpha, chain$steps,
                           complement = staying, complement_step = 1 - chain$alpha)))
  }
  if (chain$support[2L] - chain$offset < chain$steps) return(c(none, NA))
  c(none, log_openings(chain$tables, chain$steps, chain$alpha, chain$theta) -
      run_sum(log_run, total_weight(chain$seated, chain$theta), 1, chain$steps))
}

# The log of the product of `count` opening weights from `tables` tables
# on, for a negative discount: a log run up from the last, the smallest.
log_openings <- function(tables, count, alpha, theta) {
  run_sum(log_run, opening_weight(tables + count - 1, alpha, theta), -alpha, count)
}

# The law of the number of tables a chain opens, plus its offset: P(first),
# P(first + 1), ..., every probability above the negligible one up to `top`
# (counts beyond it never come back down, so a caller that needs no more
# saves their work), with the chain it comes from.
# The laws of chains that differ only in their steps (a discount, alpha
# != 0, and a support of more than one count each), as openings_law() gives
# them, from one run of the chain across the most steps.
openings_laws_along <- function(chains) {
  passing <- vapply(chains, `[[`, 1, "steps")
  order <- order(passing)
  common <- chains[[1L]]
  windows <- window_chain_passing(max(passing), common$seated, common$tables, common$alpha,
                                  common$theta, Inf, passing[order])
  laws <- vector("list", length(chains))
  laws[order] <- Map(function(chain, window) {
    c(chain, list(first = window$first + chain$offset, p = window$p))
  }, chains[order], windows)
  laws
}

openings_law <- function(chain, top = Inf) {
  support <- chain$support - chain$offset
  top <- max(floor(top) - chain$offset, support[1L])
  window <- if (support[1L] == support[2L]) {
    list(first = support[1L], p = 1)
  } else if (chain$alpha == 0) {
    openings_by_convolution(chain$steps, chain$seated, chain$theta, top)
  } else {
    window_chain(chain$steps, chain$seated, chain$tables, chain$alpha, chain$theta, top)
  }
  c(chain, list(first = window$first + chain$offset, p = window$p))
}

# The chain itself, one customer at a time. Four things keep its cost per
# count low, since that cost is the whole cost of the law:
#   - the window is padded with zeros to a capacity that grows in steps, so
#     the weights of its counts are worked out once per step of capacity,
#     not once per customer;
#   - one more zero after the capacity lets the counts below be read by
#     one gather, with no vector built around them;
#   - counts that fall below the negligible probability at either end are
#     set to 0 where they are, and the window moves only when many have;
#   - it is kept unscaled, times the product of the total weights since it
#     was last divided by them, which saves a pass at every customer.
# Adding zeros changes no sum, so the probabilities are those of the plain
# chain but for that scaling.
#
# With a `mixture`, weights w of the laws after `mixture$from`, from + 1,
# ... customers of the chain, it returns their mixture sum_s w_s law_s
# instead of the last law: the one pass gives the law of the openings of
# a random number of customers, at the cost of adding each window once.
window_chain <- function(steps, seated, tables, alpha, theta, top, mixture = NULL) {
  window_chain_passing(steps, seated, tables, alpha, theta, top, mixture = mixture)[[1L]]
}

# The windows after each of `passing` customers (sorted, the last `steps`),
# from one run of the chain: the state after the first of them is the one a
# chain of that many customers ends in, operation for operation, so each
# window is the one window_chain() of its own length gives. With a
# `mixture`, the one window is the mixture instead.
window_chain_passing <- function(steps, seated, tables, alpha, theta, top, passing = steps,
                                 mixture = NULL) {
  windows <- vector("list", length(passing))
  recorded <- 0L
  first <- 0  # tables opened so far
  p <- c(1, 0)
  low <- 1   # p[low:high] holds the window; the rest of p are zeros
  high <- 1
  scale <- 1
  weights <- window_weights(tables + first, 1, alpha, theta)
  while (recorded < length(passing) && passing[recorded + 1L] == 0) {
    recorded <- recorded + 1L
    windows[[recorded]] <- list(first = 0, p = 1)
  }
  if (!is.null(mixture)) {
    mixed <- numeric(min(steps, top) + 1)
    mix <- function(step) {
      at <- step - mixture$from + 1
      if (at >= 1 && at <= length(mixture$weight)) {
        counts <- first + low:high
        mixed[counts] <<- mixed[counts] + mixture$weight[at] * p[low:high] / scale
      }
    }
    mix(0)
  }
  chain_start <- seated
  for (seated in seated - 1 + seq_len(steps)) {
    capacity <- length(p) - 1L
    if (high == capacity && first + capacity <= top) {
      capacity <- min(capacity + max(64, capacity %/% 4), top - first + 1)
      p <- c(p[seq_len(high)], numeric(capacity - high + 1))
      weights <- window_weights(tables + first, capacity, alpha, theta)
    }
    # at `top`, what opens past it is dropped with the opening weight of 0
    # that the last count has here
    p <- p * weights$staying(seated) + p[weights$below] * weights$opening_below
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
      p <- p[low:(capacity + 1)]
      first <- first + low - 1
      high <- high - low + 1L
      low <- 1L
      weights <- window_weights(tables + first, length(p) - 1, alpha, theta)
    }
    if (!is.null(mixture)) mix(seated - chain_start + 1)
    while (is.null(mixture) && recorded < length(passing) &&
           seated - chain_start + 1 == passing[recorded + 1L]) {
      recorded <- recorded + 1L
      window <- trim_window(first + low - 1, p[low:high] / scale, top)
      windows[[recorded]] <- list(first = window$first, p = window$p)
    }
  }
  if (!is.null(mixture)) {
    window <- trim_window(0, mixed, top)
    return(list(list(first = window$first, p = window$p)))
  }
  windows
}

# The weights of `width` table counts from `first` on and of the zero after
# them: the staying weight as a function of the customers seated, and each
# count's neighbour below with that neighbour's opening weight, 0 for the
# first count and for the zero, which the top count cannot open into. With
# alpha <= 1/2, tables (1 - alpha) - tables is exact (Sterbenz), so seated
# plus it rounds to the staying weight itself, in one pass instead of two.
window_weights <- function(first, width, alpha, theta) {
  tables <- seq.int(first, length.out = width + 1)
  kept <- tables * (1 - alpha)
  staying <- if (alpha <= 0.5) {
    offset <- kept - tables
    function(seated) seated + offset
  } else {
    function(seated) staying_weight(seated, tables, alpha, kept)
  }
  list(staying = staying, below = c(width + 1L, seq_len(width)),
       opening_below = c(0, opening_weight(tables[seq_len(width - 1)], alpha, theta), 0))
}

# Without a discount customer i + 1 opens a table with probability
# theta / (theta + i) whatever happened before, so the number of openings is
# a sum of independent Bernoulli variables. The laws of blocks of 64
# customers are found together, as the rows of one matrix, and then
# convolved into the running law one block at a time: steps / 64 steps of R
# instead of `steps`. Both stages add products of numbers >= 0, so the
# chain's accuracy is kept.
openings_by_convolution <- function(steps, seated, theta, top) {
  block <- 64L
  starts <- seated - 1 + seq(0, steps - 1, by = block)  # seated before each block, less 1
  law <- matrix(0, length(starts), block + 1L)  # law[b, j + 1] = P(j openings)
  law[, 1L] <- 1
  for (t in seq_len(block)) {
    now <- starts + t  # customers seated when this one comes
    inside <- now < seated + steps  # the last block may be short
    total <- total_weight(now, theta)
    open <- ifelse(inside, opening_weight(1, 0, theta) / total, 0)
    stay <- ifelse(inside, staying_weight(now, 1, 0) / total, 1)
    before <- law[, seq_len(t), drop = FALSE]
    law[, seq_len(t + 1L)] <- cbind(before * stay, 0) + cbind(0, before * open)
  }
  first <- 0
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
