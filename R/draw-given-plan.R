# Exact draws of a partition of n genes given its number of classes k, at
# any size: the plan of the proposal they are drawn from.
#
# Steps i = 1 .. n - 1: at step i customer i + 1 sits, with K_i tables among
# the first i customers. Given K_n = k, a path of openings weighs
#   F = prod over joining steps i of (i - alpha K_i)
# (theta only multiplies it by prod_t (theta + alpha t), a constant).
# The steps are cut into blocks. Within a block b = [A, B] entered at rank t,
# with openers s_1 < .. < s_c at ranks u_j = t + j - 1, F_b(t, S) is bounded
# by a product form G_b(t, S) >= F_b(t, S) built about a reference rank tau:
#   G_b(t, S) = prod_{i in b} (i - alpha t) * exp(Phi_b(t, c) + sum_j H_b(u_j - tau))
#               * prod_{s in S} sigma_b(s),
#   sigma_b(s) = exp(-alpha sum_{i = s+1}^{B} 1 / (i - alpha tau)) / (s - alpha tau),
# whose sum over the sets S of c openers is closed: a function of (t, c)
# times e_c(sigma_b). The proposal G is drawn exactly (block counts by a
# backward table over the ranks, then the openers inside each block given
# their count), and kept with probability F / G. Without a discount F = G.
# The class sizes then follow from the openers: the gaps between them
# without a discount (Feller coupling), a chain of beta-binomial splits (the
# Polya urn of the seating) with one.

# How the plan is laid out. What is left out of the proposal, ranks past
# `band_sd` standard deviations of their mean path and block counts past
# `tail_sd` of theirs, weighs below 1e-25 at every size measured (up to
# n = 1e7, k = 1e4); `exact_support` keeps every feasible rank and count.
opener_plan_control <- list(
  kappa = 0.25,         # mean count^2 / (2 length) of a sparse block: collisions stay rare
  slack = 2e-4,         # expected log(G / F) of one block, with a discount
  dense_max = 64L,      # blocks up to this length draw their openers by a suffix table
  band_sd = 15,         # half width of the band of ranks, in standard deviations
  tail_sd = 12,         # block counts kept up to mean + tail_sd sd + tail_sd
  newton_ratio = 0.05,  # e_c by Newton's identities when cmax / length is below this
  exact_support = FALSE,
  starts = NULL         # block starts laid by hand (the tests)
)


block_starts <- function(n, k, alpha, theta, ctl) {
  if (!is.null(ctl$starts)) return(ctl$starts)
  starts <- numeric(0)
  A <- 1
  while (A <= n - 1) {
    starts <- c(starts, A)
    A <- A + block_length(A, n, k, alpha, theta, ctl)
  }
  starts
}

block_length <- function(A, n, k, alpha, theta, ctl) {
  tables <- mean_tables(A, alpha, theta)
  density <- (theta + alpha * tables) / (theta + A)
  length <- n - A
  if (alpha > 0) {
    # the bound H needs B < A / alpha; log(G / F) of a block, about
    # alpha (1 + alpha) c (|t - tau| + c / 2) length / (2 A^2), is kept near ctl$slack
    wander <- sqrt(max(tables * (1 - tables / k), 0)) + 1
    first <- A * sqrt(2 * ctl$slack / (density * alpha * (1 + alpha) * wander))
    counted <- density * min(first, length) / 2
    length <- min(length, ceiling(A / alpha - A + 1) - 1,
                  A * sqrt(2 * ctl$slack / (density * alpha * (1 + alpha) * (wander + counted))))
  }
  length <- min(length, max(ctl$dense_max, 2 * ctl$kappa / density^2))
  max(1, floor(length))
}

# log e_c(x), c = 0 .. cmax, of the values exp(logx), by the recursion
# e_c(x_1..x_j) = e_c(x_1..x_{j-1}) + x_j e_{c-1}(x_1..x_{j-1}), in logs;
# with suffix = TRUE the table of the suffixes x_j..x_l, one row a start j.
log_esym_recursion <- function(logx, cmax, suffix = FALSE) {
  l <- length(logx)
  row <- c(0, rep(-Inf, cmax))
  table <- if (suffix) matrix(-Inf, l + 1L, cmax + 1L) else NULL
  if (suffix) table[l + 1L, ] <- row
  for (j in l:1) {
    shifted <- c(-Inf, row[-(cmax + 1L)]) + logx[j]
    row <- log_add(row, shifted)
    if (suffix) table[j, ] <- row
  }
  if (suffix) table else row
}

# log e_c(x) by Newton's identities, for c << length(x): scaled so that the
# alternating terms fall by about c / length(x) each, which keeps them exact.
log_esym_newton <- function(logx, cmax) {
  l <- length(logx)
  x <- exp(logx - max(logx))
  p1 <- sum(x)
  x <- x / (p1 / l)   # mean 1
  terms <- 1L
  ratios <- 1
  power <- x
  repeat {
    m <- terms + 1L
    power <- power * x
    r <- mean(power) * l^(1 - m)
    if (m > cmax || r * cmax^(m - 1) < 1e-22) break
    ratios <- c(ratios, r)
    terms <- m
  }
  f <- numeric(cmax + 1L)
  f[1L] <- 1
  for (c in seq_len(cmax)) {
    m <- seq_len(min(c, terms))
    falling <- exp(lgamma(c) - lgamma(c - m + 1))
    f[c + 1L] <- sum((-1)^(m - 1) * f[c - m + 1L] * ratios[m] * falling)
  }
  (0:cmax) * (log(p1) + max(logx)) - lgamma(0:cmax + 1) + log(f)
}

# For a block [A, B] and its band of ranks t, sum_{i = A}^{B} log(i - alpha t)
# up to a constant of the block (the constant cancels in every use).
block_log_joiners <- function(A, B, t, alpha) {
  if (alpha == 0) return(numeric(length(t)))
  direct <- function() vapply(t, function(u) sum(log((A:B) - alpha * u)), 0)
  if ((B - A + 1) <= 256) return(direct())
  # series about the middle rank: sum_i log(1 - d / (i - a)), d = alpha (t - tref),
  # whose terms d^m / m sum_i (i - a)^-m are Hurwitz sums, by polygamma
  tref <- round((min(t) + max(t)) / 2)
  a <- alpha * tref
  d <- alpha * (t - tref)
  if (max(abs(d)) / (A - a) > 0.5) return(direct())
  out <- numeric(length(t))
  for (m in 1:80) {
    z <- (-1)^m / factorial(m - 1) * (psigamma(A - a, m - 1) - psigamma(B + 1 - a, m - 1))
    term <- -d^m / m * z
    out <- out + term
    if (max(abs(term)) < 1e-18) break
  }
  out
}

# Everything a block needs: its weights sigma_b, its largest count, log e_c,
# and what its openers are drawn with. shift = alpha tau.
setup_block <- function(A, B, lo, hi, tau, n, k, alpha, theta, ctl) {
  s <- A:B
  l <- length(s)
  shift <- alpha * tau
  inv <- 1 / (s - shift)
  tail_w <- c(rev(cumsum(rev(inv[-1L]))), 0)  # sum_{i = s+1}^{B} 1 / (i - alpha tau)
  log_sigma <- -alpha * tail_w - log(s - shift)
  block <- list(A = A, B = B, length = l, lo = lo, hi = hi, tau = tau, shift = shift)
  expected <- function(u) {
    z <- log(theta + alpha * u) + rank_bound(u - tau, block, alpha) + log_sigma
    sum(exp(z - log1p(exp(z))))
  }
  if (ctl$exact_support) {
    cmax <- min(l, k - lo)
  } else {
    mu <- expected(hi)
    u_hi <- min(B, hi + ceiling(mu + ctl$tail_sd * sqrt(mu) + ctl$tail_sd))
    if (alpha > 0) mu <- expected(u_hi)
    cmax <- min(l, k - lo, ceiling(mu + ctl$tail_sd * sqrt(mu) + ctl$tail_sd))
  }
  dense <- l <= ctl$dense_max
  if (dense) {
    block$suffix <- log_esym_recursion(log_sigma, cmax, suffix = TRUE)
    block$log_e <- block$suffix[1L, ]
    block$log_sigma_dense <- log_sigma
  } else if (cmax / l < ctl$newton_ratio) {
    block$log_e <- log_esym_newton(log_sigma, cmax)
  } else {
    block$log_e <- log_esym_recursion(log_sigma, cmax)
  }
  block$cmax <- cmax
  block$dense <- dense
  if (!dense) {
    r <- log_ratio_to_proposal(s, alpha, shift)
    block$log_rmax <- max(r)
    block$log_rmin <- min(r) - 1e-13 * (1 + abs(min(r)))
  }
  block
}

# H_b(v), v = u - tau: the largest over s in [A, B] of
# log((s - alpha tau) / (s - alpha u)), reached at s = A for v >= 0, at B below.
rank_bound <- function(v, block, alpha) {
  if (alpha == 0) return(numeric(length(v)))
  at <- ifelse(v >= 0, block$A, block$B) - block$shift
  -log1p(-alpha * v / at)
}

# Phi_b(t, c): bounds alpha^2 (tau - t) sum_i J_i / ((i - alpha t)(i - alpha tau))
# for t < tau, J_i <= c openers before step i, none before A.
rank_spread_bound <- function(t, c, block, alpha) {
  if (alpha == 0 || block$length == 1) return(0)
  gap <- pmax(0, block$tau - t) / ((block$A + 1 - alpha * t) * (block$A + 1 - block$shift))
  alpha^2 * (block$length - 1) * outer(gap, c)
}

# log of sigma_b(s) / (proposal mass of [s, s + 1)), up to a constant of the
# block, sigma_b(s) propto exp(alpha W(s)) / (s - shift), W(s) = sum_{i <= s} 1 / (i - shift);
# the proposal density (y - shift)^(alpha - 1) (1 / y without a discount).
log_ratio_to_proposal <- function(s, alpha, shift) {
  if (alpha == 0) return(-log(s * log1p(1 / s)))
  z <- s - shift
  mass <- alpha * log(z) + log(expm1(alpha * log1p(1 / z)) / alpha)
  alpha * digamma(z + 1) - log(z) - mass
}

# g_b(u) summed: CG(u) = sum_{u' = lo}^{u - 1} log(theta + alpha u') + H_b(u' - tau),
# for u = lo .. hi + cmax (element u - lo + 1).
block_rank_weights <- function(block, alpha, theta) {
  u <- block$lo:(block$hi + block$cmax - 1)
  c(0, cumsum(log(theta + alpha * u) + rank_bound(u - block$tau, block, alpha)))
}

# The short blocks' suffix tables, stacked into one array so that
# dense_block_openers() walks them all at once, padded past each block's end
# with positions that cannot be taken.
stack_dense_blocks <- function(blocks, dense_max) {
  which_dense <- which(vapply(blocks, function(bl) bl$dense && bl$length > 1, TRUE))
  if (!length(which_dense)) return(NULL)
  width <- max(vapply(blocks[which_dense], `[[`, 0, "cmax")) + 1L
  depth <- max(vapply(blocks[which_dense], `[[`, 0, "length")) + 1L
  suffix <- array(-Inf, c(depth, width, length(which_dense)))
  log_sigma <- matrix(-Inf, depth, length(which_dense))
  for (d in seq_along(which_dense)) {
    bl <- blocks[[which_dense[d]]]
    tab <- bl$suffix
    full <- matrix(-Inf, depth, width)
    full[seq_len(nrow(tab)), seq_len(ncol(tab))] <- tab
    if (nrow(tab) < depth) full[(nrow(tab) + 1):depth, 1L] <- 0  # the empty suffix
    suffix[, , d] <- full
    log_sigma[seq_len(bl$length), d] <- bl$log_sigma_dense
  }
  slot <- integer(length(blocks))
  slot[which_dense] <- seq_along(which_dense)
  list(suffix = suffix, log_sigma = log_sigma, slot = slot)
}

# Blocks, their bands of ranks, and the backward table log h_b(t): the log
# of the proposal weight of every completion from rank t at block b. The
# weights are laid out at the theta whose E K_n is k, about which the
# ranks' paths given k lie; only their scale depends on it.
opener_plan <- function(n, k, alpha, control = list()) {
  ctl <- utils::modifyList(opener_plan_control, control)
  theta <- solve_theta(n, k, alpha)
  starts <- block_starts(n, k, alpha, theta, ctl)
  ends <- c(starts[-1L] - 1, n - 1)
  L <- length(starts)
  mean_rank <- mean_tables(starts, alpha, theta)
  spread <- sqrt(pmax(mean_rank * (1 - mean_rank / k), 0))
  feasible_lo <- pmax(1, k - (n - starts))
  feasible_hi <- pmin(k, starts)
  if (ctl$exact_support) {
    lo <- feasible_lo
    hi <- feasible_hi
  } else {
    lo <- pmax(feasible_lo, floor(mean_rank - ctl$band_sd * spread - 30))
    hi <- pmin(feasible_hi, ceiling(mean_rank + ctl$band_sd * spread + 30))
  }
  lo[1L] <- hi[1L] <- 1
  blocks <- vector("list", L)
  for (b in seq_len(L)) {
    tau <- min(max(round(mean_rank[b]), lo[b]), hi[b])
    bl <- setup_block(starts[b], ends[b], lo[b], hi[b], tau, n, k, alpha, theta, ctl)
    bl$joiners <- block_log_joiners(bl$A, bl$B, bl$lo:bl$hi, alpha)
    bl$cg <- block_rank_weights(bl, alpha, theta)
    blocks[[b]] <- bl
  }
  log_h <- vector("list", L + 1L)
  log_h[[L + 1L]] <- 0
  next_lo <- k
  next_hi <- k
  for (b in L:1) {
    bl <- blocks[[b]]
    rows <- block_row_weights(bl, bl$lo:bl$hi, log_h[[b + 1L]], next_lo, next_hi, alpha, theta)
    log_h[[b]] <- row_log_sum(rows)
    next_lo <- bl$lo
    next_hi <- bl$hi
  }
  plan <- list(n = n, k = k, alpha = alpha, theta = theta, ctl = ctl, blocks = blocks,
               starts = starts, ends = ends, log_h = log_h, L = L,
               log_rmax = vapply(blocks, function(bl) if (is.null(bl$log_rmax)) NA_real_ else bl$log_rmax, 0),
               log_rmin = vapply(blocks, function(bl) if (is.null(bl$log_rmin)) NA_real_ else bl$log_rmin, 0),
               log_span = log((ends + 1) / starts),
               tau = vapply(blocks, `[[`, 0, "tau"),
               shift = vapply(blocks, `[[`, 0, "shift"),
               kind = vapply(blocks, function(bl) if (bl$length == 1) "single" else if (bl$dense) "dense" else "sparse", ""),
               multi = vapply(blocks, function(bl) bl$length > 1, TRUE),
               dense_stack = stack_dense_blocks(blocks, ctl$dense_max))
  if (!is.finite(log_h[[1L]][1L])) {
    beyond_reach(sprintf(paste("no path of openings to %s tables lies within %s standard deviations",
                               "of the likely ones at n = %s"), format(k), format(ctl$band_sd), format(n)))
  }
  plan$lo <- vapply(blocks, `[[`, 0, "lo")
  crude <- lapply(blocks, function(bl) {
    u <- bl$lo:(bl$hi + bl$cmax - 1)
    v <- u - bl$tau
    worst <- if (alpha == 0 || bl$length == 1) 0 * u else
      -abs(log1p(-alpha * v / (bl$A - bl$shift)) - log1p(-alpha * v / (bl$B - bl$shift)))
    c(0, cumsum(worst))
  })
  plan$crude_open <- unlist(crude)
  plan$crude_offset <- c(0, cumsum(lengths(crude)))[seq_len(L)]
  plan$start_power <- (plan$starts - plan$shift)^alpha
  plan$span_power <- (plan$ends + 1 - plan$shift)^alpha - plan$start_power
  plan
}

# log weights of rank t -> t + c (columns c = 0 .. cmax) times the backward
# weight at t + c, for the ranks t given (rows).
block_row_weights <- function(bl, t, next_log_h, next_lo, next_hi, alpha, theta) {
  cg <- bl$cg
  cs <- 0:bl$cmax
  to <- outer(t, cs, "+")
  inside <- to >= next_lo & to <= next_hi
  nh <- matrix(-Inf, length(t), length(cs))
  nh[inside] <- next_log_h[to[inside] - next_lo + 1]
  rank <- matrix(cg[to - bl$lo + 1] - cg[t - bl$lo + 1], length(t))
  rank + rank_spread_bound(t, cs, bl, alpha) + rep(bl$log_e, each = length(t)) + nh +
    bl$joiners[t - bl$lo + 1]
}

row_log_sum <- function(m) {
  if (ncol(m) == 1L) return(m[, 1L])
  top <- m[cbind(seq_len(nrow(m)), max.col(m, ties.method = "first"))]
  out <- top + log(rowSums(exp(m - top)))
  out[top == -Inf] <- -Inf
  out
}
