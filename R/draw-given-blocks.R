# Exact draws of a partition of n genes given its number of classes k, at
# any size, from the plan of draw-given-plan.R: the block counts, the
# openers inside the blocks, the draws kept with chance F / G, and the
# class sizes that follow from the openers.

# Block counts of m proposal draws: an L x m integer matrix, with the ranks
# on entering each block as attribute "entry".
draw_block_counts <- function(plan, m) {
  counts <- matrix(0L, plan$L, m)
  entry <- matrix(0L, plan$L, m)
  t <- rep(1, m)
  for (b in seq_len(plan$L)) {
    entry[b, ] <- t
    bl <- plan$blocks[[b]]
    r <- t - bl$lo + 1
    rows <- sort(unique(r))
    nl <- if (b < plan$L) plan$blocks[[b + 1L]]$lo else plan$k
    nh <- if (b < plan$L) plan$blocks[[b + 1L]]$hi else plan$k
    w <- block_row_weights(bl, bl$lo + rows - 1, plan$log_h[[b + 1L]], nl, nh, plan$alpha, plan$theta)
    p <- exp(w - plan$log_h[[b]][rows])
    width <- ncol(p)
    if (width > 1L) for (j in 2:width) p[, j] <- p[, j - 1L] + p[, j]
    p <- pmin(p, 1)
    p[, width] <- 1
    ladder <- as.vector(t(p + (seq_along(rows) - 1)))  # row j's cdf lies in (j - 1, j]
    which_row <- match(r, rows)
    x <- which_row - 1 + stats::runif(m)
    c <- findInterval(x, ladder, left.open = TRUE) - (which_row - 1) * width
    counts[b, ] <- c
    t <- t + c
  }
  attr(counts, "entry") <- entry
  counts
}

# A lower bound of log(F / G) from the block counts and ranks alone: each
# opener at its worst place in its block, each gap as long as the block.
# Most draws are kept on it, before their openers are placed.
crude_log_kept <- function(plan, counts) {
  m <- ncol(counts)
  if (plan$alpha == 0) return(numeric(m))
  alpha <- plan$alpha
  nz <- which(counts > 0 & plan$multi)
  b <- (nz - 1) %% plan$L + 1
  c <- counts[nz]
  t <- attr(counts, "entry")[nz]
  lo_b <- plan$lo[b]
  open <- plan$crude_open[plan$crude_offset[b] + t + c - lo_b + 1] -
    plan$crude_open[plan$crude_offset[b] + t - lo_b + 1]
  A <- plan$starts[b]
  B <- plan$ends[b]
  tau <- plan$tau[b]
  shift <- plan$shift[b]
  a <- alpha * t
  d <- alpha * c
  spread <- alpha^2 * pmax(0, tau - t) * c * (B - A) / ((A + 1 - a) * (A + 1 - shift))
  x <- A + 1
  sC <- telescoped(a + d + 0.5, x, B)
  low <- pmin(a, shift)
  sE <- telescoped(abs(a - shift) + 0.5, x - low, B - low)
  gap <- -d^2 / 2 * sC - d * alpha * pmax(0, t - tau) * sE
  gap[x - a - d < 1] <- -Inf
  bound <- numeric(length(counts))
  bound[nz] <- open - spread + gap
  colSums(matrix(bound, plan$L)) * (1 + 1e-12) - 1e-12
}

# The openers (steps) of the m draws whose block counts are given, as a
# (k - 1) x m matrix, each column increasing. Keys draw * n + step, sorted
# once; a repeat can only be two positions drawn in the same long block.
draw_openers <- function(plan, counts) {
  m <- ncol(counts)
  n <- plan$n
  nz <- which(counts > 0)
  block <- (nz - 1) %% plan$L + 1
  draw <- (nz - 1) %/% plan$L + 1
  count <- counts[nz]
  kind <- plan$kind[block]
  single <- kind == "single"
  key <- (draw[single] - 1) * n + plan$starts[block[single]]
  dense <- kind == "dense"
  if (any(dense)) key <- c(key, dense_block_openers(plan, block[dense], draw[dense], count[dense]))
  sparse <- which(kind == "sparse")
  if (length(sparse)) {
    pairs <- cbind(block = block[sparse], draw = draw[sparse], count = count[sparse])
    slot_pair <- rep(seq_len(nrow(pairs)), pairs[, "count"])
    fixed <- length(key)
    key <- c(key, (pairs[slot_pair, "draw"] - 1) * n + sparse_positions(plan, pairs[slot_pair, "block"]))
    o <- order(key, method = "radix")
    key <- key[o]
    owner <- c(integer(fixed), slot_pair)[o]
    key <- distinct_in_blocks(plan, pairs, key, owner)
  } else {
    key <- sort(key, method = "radix")
  }
  matrix(key - rep((seq_len(m) - 1) * n, each = plan$k - 1), plan$k - 1)
}

# Given c openers in a long block: c independent positions with chance
# proportional to sigma_b(s), kept when they are distinct (the set S then
# weighs c! prod sigma_b(s), as wanted); a block with a repeat is drawn anew.
# key is sorted, owner[i] the pair of key[i] (0 outside long blocks); each
# pair's slots are contiguous.
distinct_in_blocks <- function(plan, pairs, key, owner) {
  n <- plan$n
  repeated <- unique(owner[which(diff(key) == 0)])
  marked <- logical(nrow(pairs))
  while (length(repeated)) {
    marked[] <- FALSE
    marked[repeated] <- TRUE
    at <- which(c(FALSE, marked)[owner + 1L])
    sp <- owner[at]
    fresh <- (pairs[sp, "draw"] - 1) * n + sparse_positions(plan, pairs[sp, "block"])
    group <- cumsum(c(TRUE, sp[-1L] != sp[-length(sp)]))
    fresh <- fresh[order(group, fresh, method = "radix")]
    bad <- unique(sp[which(diff(fresh) == 0 & diff(group) == 0)])
    marked[] <- FALSE
    marked[bad] <- TRUE
    good <- !marked[sp]
    key[at[good]] <- fresh[good]
    repeated <- bad
  }
  key
}

# Inside a short block, given c openers, by the suffix table: the set S
# weighs prod sigma_b(s), so s_j is in it with chance
# sigma_j e_{r-1}(x_{j+1}..) / e_r(x_j..), r openers still to place.
# Every short block at once: the tables are stacked, padded past each
# block's end with positions that cannot be taken.
dense_block_openers <- function(plan, block, draw, count) {
  st <- plan$dense_stack
  slot <- st$slot[block]
  left <- count
  dims <- dim(st$suffix)
  taken <- vector("list", dims[1L] - 1L)
  for (j in seq_len(dims[1L] - 1L)) {
    live <- which(left > 0)
    if (!length(live)) break
    sl <- slot[live]
    r <- left[live]
    here <- st$log_sigma[cbind(j, sl)]
    after <- st$suffix[cbind(j + 1L, r, sl)]
    now <- st$suffix[cbind(j, r + 1L, sl)]
    take <- stats::runif(length(live)) < exp(here + after - now)
    who <- live[take]
    taken[[j]] <- (draw[who] - 1) * plan$n + plan$starts[block[who]] + j - 1
    left[who] <- left[who] - 1L
  }
  unlist(taken, use.names = FALSE)
}

# Independent positions in the given blocks, chance proportional to
# sigma_b(s): floor of a draw of density (y - shift)^(alpha - 1) on
# [A, B + 1), kept with chance ratio / its largest value in the block
# (without working the ratio out when the draw falls below its smallest).
sparse_positions <- function(plan, blocks) {
  alpha <- plan$alpha
  pos <- numeric(length(blocks))
  todo <- seq_along(blocks)
  while (length(todo)) {
    b <- blocks[todo]
    u <- stats::runif(length(todo))
    y <- if (alpha == 0) plan$starts[b] * exp(u * plan$log_span[b]) else
      plan$shift[b] + (plan$start_power[b] + u * plan$span_power[b])^(1 / alpha)
    s <- pmin(pmax(floor(y), plan$starts[b]), plan$ends[b])
    level <- log(stats::runif(length(todo))) + plan$log_rmax[b]
    keep <- level <= plan$log_rmin[b]
    doubt <- which(!keep)
    if (length(doubt)) keep[doubt] <- level[doubt] <= log_ratio_to_proposal(s[doubt], alpha, plan$shift[b[doubt]])
    pos[todo[keep]] <- s[keep]
    todo <- todo[!keep]
  }
  pos
}

# log(F / G) of each draw, bounded: a lower and an upper bound, cheap ones
# first, close ones for the draws that the cheap ones leave unsettled.
# log(F_b / G_b) = sum over the gaps after each opener (s_j + 1 .. y_j, j
# openers before, a = alpha t, d = alpha j, a' = alpha tau) of
#   sum_i log(1 - d / (i - a)) + d / (i - a')
# - Phi_b(t, c) + sum_j [log((s_j - a') / (s_j - alpha u_j)) - H_b(u_j - tau)].
# An opener alone in its block adds 0.
log_kept_bounds <- function(plan, openers, close = FALSE) {
  alpha <- plan$alpha
  k1 <- nrow(openers)
  m <- ncol(openers)
  s <- as.vector(openers)
  b <- findInterval(s, plan$starts)
  rank <- rep.int(seq_len(k1), m)              # tables before the opening step: u
  N <- length(s)
  follows <- c(FALSE, b[-1L] == b[-N] & rank[-1L] > 1)
  runs <- which(!follows)
  first <- integer(N)
  first[runs] <- runs
  t_b <- rank[cummax(first)]                   # tables on entering the block
  tau <- plan$tau[b]
  shift <- plan$shift[b]
  v <- rank - tau
  edge <- plan$ends[b] - (v >= 0) * (plan$ends[b] - plan$starts[b]) - shift
  lo <- log1p(-alpha * v / edge) - log1p(-alpha * v / (s - shift))
  # Phi_b(t, c), once a run of openers in a block
  runs <- runs[plan$multi[b[runs]]]
  if (length(runs)) {
    size <- diff(c(which(!follows), N + 1L))[match(runs, which(!follows))]
    A <- plan$starts[b[runs]]
    tr <- t_b[runs]
    lo[runs] <- lo[runs] - alpha^2 * pmax(0, tau[runs] - tr) * size * (plan$ends[b[runs]] - A) /
      ((A + 1 - alpha * tr) * (A + 1 - shift[runs]))
  }
  y <- pmin(plan$ends[b], c(s[-1L], Inf))      # the gap after an opener is s + 1 .. y
  last <- rank == k1
  y[last] <- plan$ends[b[last]]
  g <- y - s
  up <- lo
  gapped <- which(g > 0)
  a <- alpha * t_b[gapped]
  ap <- shift[gapped]
  delta <- alpha * (rank[gapped] - t_b[gapped] + 1)
  sg <- s[gapped]
  gg <- g[gapped]
  long <- gg > 16 & sg + 1 - a - delta >= 1
  short <- which(!long)
  if (length(short)) {
    reps <- rep.int(short, gg[short])
    i <- sg[reps] + sequence(gg[short])
    exact <- rowsum(log1p(-delta[reps] / (i - a[reps])) + delta[reps] / (i - ap[reps]),
                    reps, reorder = FALSE)[, 1L]
    at <- gapped[short]
    lo[at] <- lo[at] + exact
    up[at] <- up[at] + exact
  }
  long <- which(long)
  if (length(long)) {
    bd <- gap_bounds(sg[long] + 1, sg[long] + gg[long], a[long], ap[long], delta[long], close)
    at <- gapped[long]
    lo[at] <- lo[at] + bd$lower
    up[at] <- up[at] + bd$upper
  }
  lower <- colSums(matrix(lo, k1))
  upper <- colSums(matrix(up, k1))
  slack <- 1e-12 * (1 + abs(lower)) + 1e-14 * k1
  list(lower = lower - slack, upper = upper + slack)
}

# Bounds on sum_{i = x}^{y} log(1 - d / (i - a)) + d / (i - a'). With
# z = d / (i - a),  -z - z^2 / (2 (1 - z)) <= log(1 - z) <= -z - z^2 / 2,
# it lies between -d^2 / 2 S_C + d (a' - a) S_E and -d^2 / 2 S_B + d (a' - a) S_E,
# S_B = sum 1 / (i - a)^2, S_C = sum 1 / ((i - a)(i - a - d)),
# S_E = sum 1 / ((i - a)(i - a')). Each S is bounded by a telescoping sum of
# 1 / ((i - p)(i - p + 1)), whose p puts that term below or above the
# wanted one for every i >= x.
telescoped <- function(p, x, y) (y + 1 - x) / ((x - p) * (y + 1 - p))

# Bounds of sum_{w = x}^{y} 1 / (w (w - e)), e >= 0: p = (e + 1) / 2 (0 when
# e < 1) from below and e + 1 / 2 from above, or, closer, the p at which the
# two terms meet at w = x, the smaller root of (x - p)(x - p + 1) = x (x - e).
product_sum_bounds <- function(x, y, e, close) {
  if (!close) return(list(lower = telescoped((e + 1) / 2 * (e >= 1), x, y),
                          upper = telescoped(e + 0.5, x, y)))
  meet <- 2 * (e + 1) * x / ((2 * x + 1) + sqrt(4 * x * (x - e) + 1))
  list(lower = telescoped(pmin((e + 1) / 2, meet), x, y),
       upper = telescoped(pmax((e + 1) / 2, meet), x, y))
}

gap_bounds <- function(x, y, a, ap, d, close) {
  sB_lo <- telescoped(a, x, y)
  sC_hi <- product_sum_bounds(x - a, y - a, d, close)$upper
  low <- pmin(a, ap)
  sE <- product_sum_bounds(x - low, y - low, abs(a - ap), close)
  w <- d * (ap - a)
  wp <- pmax(w, 0)
  wn <- pmin(w, 0)
  upper <- -d^2 / 2 * sB_lo + wp * sE$upper + wn * sE$lower
  lower <- -d^2 / 2 * sC_hi + wp * sE$lower + wn * sE$upper
  fuzz <- 1e-12 * (abs(lower) + abs(upper)) + 1e-16
  list(lower = lower - fuzz, upper = upper + fuzz)
}

# log(F / G) of one draw, summed term by term.
log_kept_exact <- function(plan, s) {
  alpha <- plan$alpha
  k1 <- length(s)
  u <- seq_len(k1)
  b <- findInterval(s, plan$starts)
  first <- c(TRUE, b[-1L] != b[-k1])
  t_b <- cummax(ifelse(first, u, 0))
  tau <- plan$tau[b]
  shift <- plan$shift[b]
  v <- u - tau
  edge <- ifelse(v >= 0, plan$starts[b], plan$ends[b]) - shift
  total <- sum(log1p(-alpha * v / edge) - log1p(-alpha * v / (s - shift)))
  runs <- which(first & plan$multi[b])
  size <- diff(c(which(first), k1 + 1L))[match(runs, which(first))]
  A <- plan$starts[b[runs]]
  total <- total - sum(alpha^2 * pmax(0, tau[runs] - t_b[runs]) * size * (plan$ends[b[runs]] - A) /
                         ((A + 1 - alpha * t_b[runs]) * (A + 1 - shift[runs])))
  y <- pmin(c(s[-1L], Inf), plan$ends[b])
  for (r in which(y > s)) {
    i <- (s[r] + 1):y[r]
    d <- alpha * (u[r] - t_b[r] + 1)
    total <- total + sum(log1p(-d / (i - alpha * t_b[r])) + d / (i - shift[r]))
  }
  total
}

# Which proposal draws are kept: with chance F / G, i.e. when log U <= log(F / G)
# for the draw's level log U; `early` marks those kept already on the crude bound.
kept_draws <- function(plan, openers, level, early) {
  m <- ncol(openers)
  keep <- early
  open <- which(!early)
  unsettled <- c(cheap = 0, close = 0)
  if (plan$alpha == 0 || !length(open)) {
    attr(keep, "unsettled") <- unsettled
    return(rep(TRUE, m) & (plan$alpha == 0 | keep))
  }
  bounds <- log_kept_bounds(plan, openers[, open, drop = FALSE])
  lv <- level[open]
  keep[open] <- lv <= bounds$lower
  doubt <- open[lv > bounds$lower & lv <= bounds$upper]
  if (length(doubt)) {
    closer <- log_kept_bounds(plan, openers[, doubt, drop = FALSE], close = TRUE)
    keep[doubt] <- level[doubt] <= closer$lower
    still <- doubt[level[doubt] > closer$lower & level[doubt] <= closer$upper]
    for (d in still) keep[d] <- level[d] <= log_kept_exact(plan, openers[, d])
    unsettled <- c(cheap = length(doubt), close = length(still))
  }
  attr(keep, "unsettled") <- unsettled
  keep
}

# Class sizes in order of first use, a k x m matrix, from the openers.
sizes_from_openers <- function(plan, openers, f = NULL) {
  n <- plan$n
  k <- plan$k
  m <- ncol(openers)
  openers <- openers + 1                      # the customers who open tables 2 .. k
  if (plan$alpha == 0) {
    # the gaps between openers, read from the last back
    ends <- rbind(n + 1, openers[(k - 1):1, , drop = FALSE])
    starts <- rbind(openers[(k - 1):1, , drop = FALSE], 1)
    sizes <- ends - starts
    if (is.null(f)) return(sizes)
    return(colSums(matrix(f(sizes), k)))
  }
  alpha <- plan$alpha
  total <- rep(n, m)
  acc <- numeric(m)
  sizes <- if (is.null(f)) matrix(0, k, m)
  for (t in k:2) {
    o <- openers[t - 1L, ]
    p <- stats::rbeta(m, 1 - alpha, o - 1 - alpha * (t - 1))
    size <- 1 + stats::rbinom(m, total - o, p)
    total <- total - size
    if (is.null(f)) sizes[t, ] <- size else acc <- acc + f(size)
  }
  if (is.null(f)) {
    sizes[1L, ] <- total
    return(sizes)
  }
  acc + f(total)
}

# nsim kept draws, handed by chunks of about limit("opener_chunk") openers,
# as (k - 1) x m matrices, to `consume`; its results are returned in a
# list. Block counts are drawn for many draws at once (one pass over the
# blocks), the openers by batches of about limit("opener_batch"). A run
# long enough to be noticed shows its progress in an interactive session.
for_kept_draws <- function(plan, nsim, consume) {
  batch <- max(1, floor(limit("opener_batch") / plan$k))
  chunk <- max(1, floor(limit("opener_chunk") / plan$k))
  round_max <- max(batch, floor(2e7 / plan$L))
  progress <- if (interactive() && block_draw_seconds(nsim, plan$n, plan$k, plan$alpha) > 5) {
    utils::txtProgressBar(max = nsim, style = 3)
  }
  if (!is.null(progress)) on.exit(close(progress))
  out <- list()
  waiting <- list()
  waiting_n <- 0
  have <- 0
  tried <- 0
  unsettled <- c(cheap = 0, close = 0)
  early_kept <- 0
  accepted <- 0
  hand_over <- function() {
    out[[length(out) + 1L]] <<- consume(do.call(cbind, waiting))
    waiting <<- list()
    waiting_n <<- 0
    if (!is.null(progress)) utils::setTxtProgressBar(progress, have)
  }
  while (have < nsim) {
    need <- nsim - have
    rate <- if (tried == 0) 1 else max(0.02, accepted / tried)
    want <- if (plan$alpha == 0) need else ceiling(need / rate * 1.05) + 2
    want <- min(want, round_max)
    counts <- draw_block_counts(plan, want)
    level <- if (plan$alpha > 0) -stats::rexp(want) else numeric(want)
    early <- level <= crude_log_kept(plan, counts)
    for (first in seq(1, want, by = batch)) {
      if (have >= nsim) break
      cols <- first:min(want, first + batch - 1)
      sub <- counts[, cols, drop = FALSE]
      openers <- draw_openers(plan, sub)
      tried <- tried + length(cols)
      keep <- kept_draws(plan, openers, level[cols], early[cols])
      unsettled <- unsettled + attr(keep, "unsettled")
      early_kept <- early_kept + sum(early[cols])
      keep <- which(keep)
      accepted <- accepted + length(keep)
      if (length(keep) > nsim - have) keep <- keep[seq_len(nsim - have)]
      if (!length(keep)) next
      waiting[[length(waiting) + 1L]] <- openers[, keep, drop = FALSE]
      waiting_n <- waiting_n + length(keep)
      have <- have + length(keep)
      if (waiting_n >= chunk) hand_over()
    }
  }
  if (waiting_n > 0) hand_over()
  attr(out, "kept_rate") <- accepted / tried
  attr(out, "unsettled") <- unsettled
  attr(out, "early") <- early_kept
  out
}

# What the block draws cost, in seconds of one core of a 2025 server: the
# plan some 0.5 microseconds a customer, each kept draw some 0.4 a table
# (0.5 with a discount, whose sizes take a beta-binomial chain).
block_draw_seconds <- function(nsim, n, k, alpha) {
  5e-7 * n + nsim * k * if (alpha == 0) 4e-7 else 5e-7
}

# One value a draw: sum over its classes of f(size), f vectorised.
block_class_sums <- function(nsim, n, k, alpha, f, plan = opener_plan(n, k, alpha)) {
  parts <- for_kept_draws(plan, nsim, function(openers) sizes_from_openers(plan, openers, f))
  out <- unlist(parts, use.names = FALSE)
  attr(out, "kept_rate") <- attr(parts, "kept_rate")
  out
}

# The sizes themselves, k x nsim, in order of first use.
block_class_sizes <- function(nsim, n, k, alpha, plan = opener_plan(n, k, alpha)) {
  parts <- for_kept_draws(plan, nsim, function(openers) sizes_from_openers(plan, openers))
  out <- do.call(cbind, parts)
  attr(out, "kept_rate") <- attr(parts, "kept_rate")
  out
}
