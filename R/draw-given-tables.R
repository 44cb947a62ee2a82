# Partitions drawn given their number of customers n and of tables k.
#
# Given k the law of the seating does not depend on theta, and every way of
# seating weighs the product of its joiners' weights (i - K alpha), i seated
# at K tables. W(t, c), the total weight of the ways t customers open c
# tables, follows
#   W(t + 1, c) = (t - c alpha) W(t, c) + W(t, c - 1),   W(1, 1) = 1.
# The customers who open tables are drawn from the last back: with r
# customers at c tables, the c-th table was opened by customer t in c .. r
# with probability
#   W(t - 1, c - 1) Gamma(r - c alpha) / Gamma(t - c alpha) / W(r, c),
# which, as a function of t, is one column U(., c) whatever r is: one
# cumulative sum per column serves every draw, found by findInterval().
# The joiners then sit as the seating rule seats them, given who opens:
#   - without a discount, the opening customers are independent Bernoulli
#     variables, as in the Feller coupling, whose gaps are the table sizes
#     themselves: read from the last opener back, the sizes come in order
#     of first use (the table of customer 1, then of the first customer
#     not at it, ...);
#   - with one, between two openings the joiners at the c open tables are
#     a Polya urn, Dirichlet-multinomial with weights n_i - alpha, drawn as
#     a chain of beta-binomial splits.

# Past limit("given_weights") weights (n - k + 1) k, the table would not
# fit in memory beside its copies.
given_weights_fit <- function(n, k) (n - k + 1) * k <= limit("given_weights")

# log W(t, c) - log (t - 1)!, for c = 1 .. k and t - c = 0 .. n - k, as a
# matrix of n - k + 1 rows (row t - c + 1) and k columns. The scaled
# weights V(t, c) = W(t, c) / (t - 1)! follow
#   V(t + 1, c) = (1 - c alpha / t) V(t, c) + V(t, c - 1) / t,
# sums of terms >= 0, taken in logs so that no column underflows.
given_log_weights <- function(n, k, alpha) {
  depth <- n - k + 1
  weights <- matrix(-Inf, depth, k)
  weights[1L, 1L] <- 0
  row <- c(-Inf, 0, rep(-Inf, k - 1L))  # row[c + 1] is log V(t, c); row[1] no table
  for (t in seq_len(n - 1)) {
    # the tables t + 1 customers can fill, and that are wanted at t + 1
    tables <- max(1, t + 1 - (n - k)):min(t + 1, k)
    staying <- row[tables + 1L]
    if (alpha != 0) staying <- staying + log1p(-pmin(tables * alpha / t, 1))
    row[tables + 1L] <- log_add(staying, row[tables] - log(t))
    weights[(tables - 1) * depth + t + 2 - tables] <- row[tables + 1L]
  }
  weights
}

# The cumulative sums, scaled, of U(t, c) = W(t - 1, c - 1) / Gamma(t - c alpha)
# for c = 2 .. k (column c - 1) and t - c = 0 .. n - k (row t - c + 1). The
# ratio (t - 2)! / Gamma(t - c alpha) is taken down each column from its
# first row by its factors, so that no difference of large log-gammas
# enters.
opener_tables <- function(n, k, alpha) {
  weights <- given_log_weights(n, k, alpha)
  depth <- n - k + 1
  vapply(seq_len(k)[-1L], function(c) {
    d <- seq_len(depth) - 1
    ratio <- lgamma(c - 1) - lgamma(c - c * alpha) +
      cumsum(c(0, log1p(-(1 - c * alpha) / (d[-1L] + c - 1 - c * alpha))))
    u <- weights[, c - 1L] + ratio
    cumsum(exp(u - max(u)))
  }, numeric(depth))
}

# nsim draws of the table sizes in order of first use, a k x nsim matrix:
# from the table of path weights where it holds at most
# limit("small_given_weights") of them, and costs next to nothing; from the
# block sampler of draw-given-blocks.R otherwise, at any size.
given_sizes <- function(nsim, n, k, alpha) {
  if (nsim == 0) return(matrix(0, k, 0L))
  if (k == 1) return(matrix(n, 1L, nsim))
  if (k == n) return(matrix(1, k, nsim))
  if ((n - k + 1) * k <= limit("small_given_weights")) return(sizes_from_weights(nsim, n, k, alpha))
  stop_beyond_draw_reach(nsim, n, k, alpha)
  block_class_sizes(nsim, n, k, alpha)
}

# nsim draws of sum_i f(n_i) over the classes of a partition given (n, k),
# f vectorised, without holding the sizes of more than a batch of draws:
# what the tests of neutrality need at any size.
given_class_sums <- function(nsim, n, k, alpha, f) {
  if (k == 1 || k == n || (n - k + 1) * k <= limit("small_given_weights")) {
    return(colSums(matrix(f(given_sizes(nsim, n, k, alpha)), k)))
  }
  stop_beyond_draw_reach(nsim, n, k, alpha)
  as.vector(block_class_sums(nsim, n, k, alpha, f))
}

stop_beyond_draw_reach <- function(nsim, n, k, alpha) {
  seconds <- block_draw_seconds(nsim, n, k, alpha)
  if (seconds > limit("max_draw_seconds")) {
    beyond_reach(sprintf("%s draws given k = %s classes of n = %s genes are out of reach here: they would take some %s",
                         format_count(nsim), format_count(k), format_count(n), duration(seconds)))
  }
}

sizes_from_weights <- function(nsim, n, k, alpha) {
  openers <- drawn_openers(nsim, n, k, alpha)
  if (alpha == 0) {
    # the gaps from each opener to the next, from the last back
    return(rbind(n + 1, openers[k:2, , drop = FALSE]) - openers[k:1, , drop = FALSE])
  }
  polya_sizes(openers, n, alpha)
}

# The customers who open tables 1 .. k (rows), one column a draw.
drawn_openers <- function(nsim, n, k, alpha) {
  cumulative <- opener_tables(n, k, alpha)
  openers <- matrix(1, k, nsim)
  last <- rep(n, nsim)
  for (c in k:2) {
    column <- cumulative[, c - 1L]
    target <- stats::runif(nsim) * column[last - c + 1]
    openers[c, ] <- c + findInterval(target, column, left.open = TRUE)
    last <- openers[c, ] - 1
  }
  openers
}

# Given who opens, the joiners between two openings split among the open
# tables as a Polya urn does.
polya_sizes <- function(openers, n, alpha) {
  k <- nrow(openers)
  sizes <- matrix(0, k, ncol(openers))
  ends <- rbind(openers[-1L, , drop = FALSE], n + 1)
  for (c in seq_len(k)) {
    sizes[c, ] <- 1
    left <- ends[c, ] - openers[c, ] - 1
    rest <- openers[c, ] - c * alpha  # the open tables' weights, summed
    for (i in seq_len(c - 1L)) {
      weight <- sizes[i, ] - alpha
      rest <- rest - weight
      joined <- stats::rbinom(length(left), left, stats::rbeta(length(left), weight, rest))
      sizes[i, ] <- sizes[i, ] + joined
      left <- left - joined
    }
    sizes[c, ] <- sizes[c, ] + left
  }
  sizes
}

# Labels of n customers whose tables, in order of first use, have the given
# sizes: uniform over the partitions with those sizes, which is the law of
# the labels given the sizes, since every partition with the same sizes is
# as likely. Customer 1 opens table 1 and a uniform choice of the others
# joins it; the least customer left opens the next table, a uniform choice
# of the rest joins it, and so on. One shuffle of customers 2 .. n makes
# every choice: each table takes the next customers of the shuffle that are
# not yet seated (only openers can be).
labels_for_sizes <- function(sizes) {
  n <- sum(sizes)
  label <- integer(n)
  shuffled <- if (n > 1) 1L + sample.int(n - 1L) else integer(0)
  cursor <- 0L
  least <- 1L
  for (table in seq_along(sizes)) {
    while (label[least] != 0L) least <- least + 1L
    label[least] <- table
    wanted <- sizes[table] - 1
    while (wanted > 0) {
      ahead <- shuffled[cursor + seq_len(wanted)]
      cursor <- cursor + wanted
      free <- ahead[label[ahead] == 0L]
      label[free] <- table
      wanted <- wanted - length(free)
    }
  }
  label
}
