# Allele counts: the law of a partition given its number of classes, the
# tests of neutrality that rest on it, draws from it, and theta from the
# number of classes alone.

expected_homozygosity <- function(n, k, alpha = 0) {
  args <- gate_given_tables(n, k, alpha)
  shaped_like(homozygosity_moment(args, "mean", sys.call()), n, k, alpha)
}

var_homozygosity <- function(n, k, alpha = 0) {
  args <- gate_given_tables(n, k, alpha)
  shaped_like(homozygosity_moment(args, "variance", sys.call()), n, k, alpha)
}

# Nei's unbiased gene diversity, whose mean follows from E F's.
expected_heterozygosity <- function(n, k, alpha = 0) {
  args <- gate_given_tables(n, k, alpha)
  homozygosity <- homozygosity_moment(args, "mean", sys.call())
  shaped_like(ifelse(args$n > 1, args$n / (args$n - 1) * (1 - homozygosity), NaN), n, k, alpha)
}

# One moment of the homozygosity at each checked (n, k, alpha), found once
# for each distinct one; `call` is the front end's, for its refusals.
homozygosity_moment <- function(args, moment, call) {
  by_given_set(args, function(n, k, alpha, at) homozygosity_moments(n, k, alpha, call)[[moment]])
}

expected_frequencies_given <- function(l, n, k, alpha = 0) {
  args <- gate_given_tables(n, k, alpha, sizes = list(l = l))
  call <- sys.call()
  value <- by_given_set(args, function(n, k, alpha, at) {
    given_frequency_moments(args$l[at], 0, n, k, alpha, call)
  })
  shaped_like(value, l, n, k, alpha)
}

expected_frequency_products <- function(i, j, n, k, alpha = 0) {
  args <- gate_given_tables(n, k, alpha, sizes = list(i = i, j = j))
  call <- sys.call()
  value <- by_given_set(args, function(n, k, alpha, at) {
    given_frequency_moments(args$i[at], args$j[at], n, k, alpha, call)
  })
  shaped_like(value, i, j, n, k, alpha)
}

homozygosity_test <- function(x, alpha = 0, nsim = NULL, labels = NULL, frequencies = NULL) {
  sample <- gate_neutrality_sample(match.call(), if (missing(x)) NULL else x, labels, frequencies,
                                   alpha, nsim)
  watterson_test(sample$data, sample$alpha, sample$nsim, sample$data_name, sys.call())
}

configuration_test <- function(x, alpha = 0, nsim = NULL, labels = NULL, frequencies = NULL) {
  sample <- gate_neutrality_sample(match.call(), if (missing(x)) NULL else x, labels, frequencies,
                                   alpha, nsim)
  slatkin_test(sample$data, sample$alpha, sample$nsim, sample$data_name, sys.call())
}

rsizes_given <- function(nsim, n, k, alpha = 0) {
  call <- sys.call()
  nsim <- check_single_count(nsim, "nsim", call)
  args <- gate_given_tables(check_single_count(n, "n", call, largest = 2^53 - 1),
                            check_single_count(k, "k", call, largest = 2^53 - 1),
                            check_single_discount(alpha, call), call = call)
  check_given_draws(nsim, args$k, call)
  given_sizes(nsim, args$n, args$k, args$alpha, call)
}

rgcrp_given <- function(n, k, alpha = 0) {
  call <- sys.call()
  args <- gate_given_tables(check_single_count(n, "n", call), check_single_count(k, "k", call),
                            check_single_discount(alpha, call), call = call)
  labels_for_sizes(given_sizes(1L, args$n, args$k, args$alpha, call)[, 1L])
}

estimate_theta <- function(n, k, level = 0.95) {
  args <- gate_given_tables(n, k, 0)
  level <- check_level(level)
  call <- sys.call()
  rows <- t(vapply(seq_along(args$n), function(i) {
    theta_from_tables(args$n[i], args$k[i], level, call)
  }, numeric(4)))
  out <- data.frame(n = args$n, k = args$k, rows, row.names = NULL)
  attr(out, "level") <- level
  out
}
