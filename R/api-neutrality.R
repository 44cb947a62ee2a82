# Allele counts: the law of a partition given its number of classes, the
# tests of neutrality that rest on it, draws from it, and theta from the
# number of classes alone.

expected_homozygosity <- function(n, k, alpha = 0) {
  with_front_call({
    args <- gate_given_tables(n, k, alpha)
    shaped_like(by_element(args, function(args) homozygosity_moment(args, "mean")), n, k, alpha)
  })
}

var_homozygosity <- function(n, k, alpha = 0) {
  with_front_call({
    args <- gate_given_tables(n, k, alpha)
    shaped_like(by_element(args, function(args) homozygosity_moment(args, "variance")), n, k, alpha)
  })
}

# Nei's unbiased gene diversity, whose mean follows from E F's.
expected_heterozygosity <- function(n, k, alpha = 0) {
  with_front_call({
    args <- gate_given_tables(n, k, alpha)
    value <- by_element(args, function(args) {
      homozygosity <- homozygosity_moment(args, "mean")
      ifelse(args$n > 1, args$n / (args$n - 1) * (1 - homozygosity), NaN)
    })
    shaped_like(value, n, k, alpha)
  })
}

# One moment of the homozygosity at each checked (n, k, alpha), found once
# for each distinct one.
homozygosity_moment <- function(args, moment) {
  by_given_set(args, function(n, k, alpha, at) homozygosity_moments(n, k, alpha)[[moment]])
}

expected_frequencies_given <- function(l, n, k, alpha = 0) {
  with_front_call({
    args <- gate_given_tables(n, k, alpha, sizes = list(l = l))
    value <- by_element(args, function(args) {
      by_given_set(args, function(n, k, alpha, at) {
        given_frequency_moments(args$l[at], 0, n, k, alpha)
      })
    })
    shaped_like(value, l, n, k, alpha)
  })
}

expected_frequency_products <- function(i, j, n, k, alpha = 0) {
  with_front_call({
    args <- gate_given_tables(n, k, alpha, sizes = list(i = i, j = j))
    value <- by_element(args, function(args) {
      by_given_set(args, function(n, k, alpha, at) {
        given_frequency_moments(args$i[at], args$j[at], n, k, alpha)
      })
    })
    shaped_like(value, i, j, n, k, alpha)
  })
}

homozygosity_test <- function(x, alpha = 0, nsim = NULL, labels = NULL, frequencies = NULL,
                              sizes = NULL) {
  matched <- match.call()
  with_front_call(test_of_sample(matched, if (missing(x)) NULL else x, labels, frequencies, sizes,
                                 alpha, nsim, watterson_test))
}

configuration_test <- function(x, alpha = 0, nsim = NULL, labels = NULL, frequencies = NULL,
                               sizes = NULL) {
  matched <- match.call()
  with_front_call(test_of_sample(matched, if (missing(x)) NULL else x, labels, frequencies, sizes,
                                 alpha, nsim, slatkin_test))
}

# A test of neutrality of the sample as its front end was called.
test_of_sample <- function(matched, x, labels, frequencies, sizes, alpha, nsim, test) {
  sample <- gate_neutrality_sample(matched, x, labels, frequencies, sizes, alpha, nsim)
  test(sample$data, sample$alpha, sample$nsim, sample$data_name)
}

rsizes_given <- function(nsim, n, k, alpha = 0) {
  with_front_call({
    nsim <- check_single_count(nsim, "nsim")
    args <- gate_given_tables(check_single_count(n, "n", largest = 2^53 - 1),
                              check_single_count(k, "k", largest = 2^53 - 1),
                              check_single_discount(alpha), strict = TRUE)
    check_given_draws(nsim, args$k)
    given_sizes(nsim, args$n, args$k, args$alpha)
  })
}

rgcrp_given <- function(n, k, alpha = 0) {
  with_front_call({
    args <- gate_given_tables(check_single_count(n, "n"), check_single_count(k, "k"),
                              check_single_discount(alpha), strict = TRUE)
    labels_for_sizes(given_sizes(1L, args$n, args$k, args$alpha)[, 1L])
  })
}

estimate_theta <- function(n, k, level = 0.95) {
  with_front_call({
    args <- gate_given_tables(n, k, 0)
    level <- check_level(level)
    columns <- c("estimate", "std_error", "lower", "upper")
    rows <- matrix(NaN, length(args$n), 4L, dimnames = list(NULL, columns))
    rows[args$missing, ] <- NA_real_
    unreached <- character()
    for (i in which(!args$outside & !args$missing)) {
      row <- theta_from_tables(args$n[i], args$k[i], level)
      rows[i, ] <- row
      unreached <- c(unreached, attr(row, "unreached"))
    }
    if (any(args$outside)) warn("NaNs produced")
    if (length(unreached)) {
      warn(sprintf("%s of %s interval ends are out of reach, and NA: %s", format_count(length(unreached)),
                   format_count(2 * length(args$n)), unreached[1L]))
    }
    out <- data.frame(n = args$n, k = args$k, rows, row.names = NULL)
    attr(out, "level") <- level
    out
  })
}

# As stats' tests print, with n and k printed as counts, not 1e+05.
print.neutrality_test <- function(x, ...) {
  shown <- unclass(x)
  shown$parameter <- structure(x$parameter, class = "neutrality_counts")
  print(structure(shown, class = "htest"), ...)
  invisible(x)
}

format.neutrality_counts <- function(x, ...) format_count(unclass(x))
