# Draws with a negative discount: sampling from m species whose abundances
# are symmetric Dirichlet(|alpha|). Not seat by seat, so not the compiled
# seating's draws at any seed, but exact in law.

# The numbers of customers of the species that have any, in no particular
# order. The species are halved again and again: a block of b of them
# holds a Beta(b a, (m - b) a) share of the abundance of its parent (the
# Dirichlet's aggregation), so its customers are a binomial draw from its
# parent's at that share; a block without customers is dropped, and one
# with a single customer is a species met once. The blocks of one depth
# are split at once, so the cost is O(K log m) vector operations at most,
# and about K log K where nearly every species is met once, with no term
# in m or n.
species_counts <- function(n, species, a) {
  count <- n
  size <- species
  out <- numeric(0)
  while (length(size)) {
    single <- size == 1 | count == 1
    out <- c(out, count[single])
    count <- count[!single]
    size <- size[!single]
    if (!length(size)) break
    left <- floor(size / 2)
    on_left <- stats::rbinom(length(size), count, beta_shares(left * a, (size - left) * a))
    count <- c(on_left, count - on_left)
    size <- c(left, size - left)
    kept <- count > 0
    count <- count[kept]
    size <- size[kept]
  }
  out
}

# Beta(p, q) shares. Where a shape is below 1 they are drawn through their
# logit, log G_p - log G_q with log G_p = log G_{p+1} + log(U) / p, scaled by
# the smaller shape so that it stays finite: rbeta() gives 0 for shapes
# near the smallest doubles, which the halving meets when |alpha| is tiny.
beta_shares <- function(p, q) {
  share <- numeric(length(p))
  small <- pmin(p, q) < 1
  share[!small] <- stats::rbeta(sum(!small), p[!small], q[!small])
  if (any(small)) {
    p <- p[small]
    q <- q[small]
    s <- pmin(p, q)
    scaled <- s * (log(stats::rgamma(length(p), p + 1)) - log(stats::rgamma(length(q), q + 1))) +
      (s / p) * log(stats::runif(length(p))) - (s / q) * log(stats::runif(length(q)))
    share[small] <- stats::plogis(scaled / s)
  }
  share
}

# Labels of n customers in order of first use: the customers of each
# species, shuffled. O(n + K log m).
species_labels <- function(n, alpha, theta) {
  if (n <= 1) return(rep.int(1L, n))
  counts <- species_counts(n, species_count(alpha, theta), -alpha)
  drawn <- rep.int(seq_along(counts), counts)[sample.int(n)]
  match(drawn, unique(drawn))
}

# The sizes of the tables in order of opening. The species met in a
# uniformly shuffled sample come in a size-biased order of their counts,
# drawn as a race of exponential times over the counts: O(K log m).
species_sizes <- function(n, alpha, theta) {
  if (n == 0) return(numeric(0))
  counts <- species_counts(n, species_count(alpha, theta), -alpha)
  counts[order(stats::rexp(length(counts)) / counts)]
}
