# The law given the number of classes, the tests of neutrality on it, the
# draws from it, and theta from the number of classes.

moments_of <- function(law) {
  f <- vapply(law$parts, homozygosity_of, 1)
  mean <- sum(law$p * f)
  c(mean, sum(law$p * (f - mean)^2))
}

test_that("E F and Var F given k equal the enumeration for every n <= 20", {
  for (alpha in c(0, 0.5)) {
    for (n in 1:20) {
      for (k in seq_len(n)) {
        exact <- moments_of(given_law(n, k, alpha))
        got <- c(expected_homozygosity(n, k, alpha), var_homozygosity(n, k, alpha))
        expect_equal(got[1], exact[1], tolerance = 1e-12, info = paste(n, k, alpha))
        if (n > 1) {
          expect_equal(expected_heterozygosity(n, k, alpha), n / (n - 1) * (1 - exact[1]),
                       tolerance = 1e-12, info = paste(n, k, alpha))
        }
        expect_equal(got[2], exact[2], tolerance = 1e-10, info = paste(n, k, alpha))
      }
    }
  }
})

test_that("past the enumeration, the moments from the chain equal it", {
  parts <- integer_partitions(50, 10)  # 16,928 configurations
  for (alpha in c(0, 0.5)) {
    exact <- moments_of(given_law(50, 10, alpha, parts))
    expect_equal(expected_homozygosity(50, 10, alpha), exact[1], tolerance = 1e-12)
    expect_equal(var_homozygosity(50, 10, alpha), exact[2], tolerance = 1e-10)
  }
})

test_that("without a discount the transform agrees with the chain of a tiny one", {
  # alpha = 0 inverts a characteristic function, alpha > 0 runs the chain
  for (case in list(c(2000, 40), c(2000, 900), c(3000, 2990))) {
    without <- c(expected_homozygosity(case[1], case[2]), var_homozygosity(case[1], case[2]))
    tiny <- c(expected_homozygosity(case[1], case[2], 1e-13), var_homozygosity(case[1], case[2], 1e-13))
    expect_equal(without, tiny, tolerance = 1e-9, info = toString(case))
  }
})

test_that("the moments at the ends of k are those of the one configuration", {
  n <- c(1, 7, 1e9, 1e9, 1e9)
  k <- c(1, 7, 1, 1e9, 1e9 - 1)
  expect_equal(expected_homozygosity(n, k), c(1, 1 / 7, 1, 1e-9, (1e9 + 2) / 1e18),
               tolerance = 1e-15)
  expect_identical(var_homozygosity(n, k), rep(0, 5))
})

test_that("E[A_l | n, k] and E[A_i A_j | n, k] equal the enumeration, and sum as they must", {
  for (alpha in c(0, 0.7)) {
    law <- given_law(14, 5, alpha)
    held <- function(l) vapply(law$parts, function(s) sum(s == l), 1)
    exact <- vapply(1:10, function(l) sum(law$p * held(l)), 1)
    expect_equal(expected_frequencies_given(1:10, 14, 5, alpha), exact, tolerance = 1e-12)
    pairs <- expand.grid(i = 1:10, j = 1:10)
    exact <- mapply(function(i, j) sum(law$p * held(i) * held(j)), pairs$i, pairs$j)
    expect_equal(expected_frequency_products(pairs$i, pairs$j, 14, 5, alpha), exact,
                 tolerance = 1e-12)
  }
  # past the enumeration, from the laws of K_n: sum_l A_l = k, sum_l l A_l = n
  for (alpha in c(0, 0.3)) {
    a <- expected_frequencies_given(1:281, 300, 20, alpha)
    expect_equal(c(sum(a), sum(seq_along(a) * a)), c(20, 300), tolerance = 1e-10)
    products <- outer(c(1, 2, 7, 40), 1:281, expected_frequency_products, n = 300, k = 20,
                      alpha = alpha)
    expect_equal(rowSums(products), 20 * a[c(1, 2, 7, 40)], tolerance = 1e-10)
    expect_equal(drop(products %*% (1:281)), 300 * a[c(1, 2, 7, 40)], tolerance = 1e-10)
  }
  # where the chain costs over a second, without a discount the transform
  # answers, against the chain of a tiny discount
  expect_equal(expected_frequencies_given(1, 2e5, 150),
               expected_frequencies_given(1, 2e5, 150, 1e-13), tolerance = 1e-8)
  # no class is empty or holds more than n - k + 1 genes
  expect_identical(expected_frequencies_given(c(0, 13, 40), 14, 3), c(0, 0, 0))
  expect_identical(expected_frequency_products(c(12, 2, 1), c(2, 12, 13), 14, 3), c(0, 0, 0))
  expect_identical(expected_frequencies_given(c(1, 14), 14, 1), c(0, 1))
})

test_that("the published sample gives the published p-values and theta", {
  sample <- c(9, 2, 1, 1, 1, 1, 1)
  homozygosity <- homozygosity_test(sample)
  exact <- configuration_test(sample)
  expect_equal(round(c(homozygosity$p.value, exact$p.value), 5), c(0.98935, 0.98935))
  expect_true(homozygosity$exact && exact$exact)
  expect_equal(round(estimate_theta(16, 7)$estimate, 4), 4.1849)
  expect_equal(unname(homozygosity$statistic), 90 / 256)
  expect_s3_class(homozygosity, "htest")
  expect_output(print(exact), "Slatkin's exact test")
  expect_output(print(homozygosity), "Watterson's homozygosity test")
})

test_that("P_H and P_E equal the enumeration for every configuration", {
  # each configuration's chance of a value at most its own, ties counted
  tails <- function(p, values, slack = 0) vapply(values, function(v) sum(p[values <= v + slack]), 1)
  cases <- rbind(expand.grid(n = 2:20, alpha = 0), expand.grid(n = 2:12, alpha = 0.4))
  for (row in seq_len(nrow(cases))) {
    n <- cases$n[row]
    alpha <- cases$alpha[row]
    for (k in 2:n) {
      law <- given_law(n, k, alpha)
      squares <- vapply(law$parts, function(s) sum(s^2), 1)
      ranks <- vapply(law$parts, function(s) sum(lgamma(s - alpha) - lgamma(1 - alpha) - lfactorial(s)), 1)
      got <- vapply(law$parts, function(s) {
        c(homozygosity_test(s, alpha)$p.value, configuration_test(s, alpha)$p.value)
      }, numeric(2))
      info <- paste(n, k, alpha)
      expect_equal(got[1, ], tails(law$p, squares), tolerance = 1e-12, info = info)
      expect_equal(got[2, ], tails(law$p, ranks, 1e-9), tolerance = 1e-12, info = info)
    }
  }
})

test_that("the probability of the observed configuration is its law given k", {
  for (alpha in c(0, 0.6)) {
    law <- given_law(15, 6, alpha)
    at <- c(1, 7, length(law$parts))
    got <- vapply(law$parts[at], function(s) unname(configuration_test(s, alpha)$statistic), 1)
    expect_equal(got, log(law$p[at]), tolerance = 1e-12)
  }
  # beyond the table of weights, from the law of K_n at the theta whose mean is k
  for (alpha in c(0, 0.4)) {
    by_weights <- dovix:::log_given_total(600, 40, alpha, by_weights = TRUE)
    by_law <- dovix:::log_given_total(600, 40, alpha, by_weights = FALSE)
    expect_equal(by_law, by_weights, tolerance = 1e-12)
  }
})

test_that("Monte Carlo p-values fall within four standard errors of the exact ones", {
  set.seed(20261218)
  samples <- list(c(9, 2, 1, 1, 1, 1, 1), c(6, 5, 4, 3, 2, 1, 1), c(10, 3, 3, 2))
  for (alpha in c(0, 0.5)) {
    for (sample in samples) {
      for (test in list(homozygosity_test, configuration_test)) {
        exact <- test(sample, alpha)$p.value
        drawn <- test(sample, alpha, nsim = 20000)
        expect_false(drawn$exact)
        expect_lt(abs(drawn$p.value - exact), 4 * max(drawn$std.error, 1 / 20000),
                  label = paste(toString(sample), alpha))
      }
    }
  }
})

test_that("draws given k follow the law of the sizes in order of first use", {
  set.seed(7)
  cases <- data.frame(n = c(9, 8, 6, 9, 10), k = c(3, 4, 2, 3, 4), alpha = c(0, 0, 0, 0.5, 0.9))
  for (row in seq_len(nrow(cases))) {
    with(cases[row, ], {
      law <- first_use_law(n, k, alpha)
      drawn <- rsizes_given(40000, n, k, alpha)
      expect_identical(dim(drawn), c(as.integer(k), 40000L))
      counts <- table(factor(apply(drawn, 2, paste, collapse = ","), levels = law$keys))
      expect_gt(chi_square_p(counts, law$p), 1e-4)
    })
  }
  # and where the table of weights would cost more, the block sampler, in
  # every layout of its blocks: one block, single steps, short blocks drawn
  # from their suffix tables, long ones by distinct draws, with their
  # polynomials by the recursion or by Newton's identities
  layouts <- list(list(), list(starts = 1:9), list(starts = c(1, 4, 7)),
                  list(dense_max = 1, starts = c(1, 6)),
                  list(dense_max = 1, newton_ratio = 10, starts = c(1, 6)))
  for (alpha in c(0, 0.5)) {
    law <- first_use_law(10, 3, alpha)
    for (layout in layouts) {
      # a discount needs each block to end before its start / alpha
      if (alpha > 0 && length(layout$starts) && any(diff(c(layout$starts, 10)) - 1 >=
                                                    layout$starts / alpha - layout$starts)) {
        layout$starts <- 1:9
      }
      plan <- dovix:::opener_plan(10, 3, alpha, c(list(exact_support = TRUE), layout))
      drawn <- dovix:::block_class_sizes(20000, 10, 3, alpha, plan)
      counts <- table(factor(apply(drawn, 2, paste, collapse = ","), levels = law$keys))
      expect_gt(chi_square_p(counts, law$p), 1e-4, label = paste(alpha, deparse(layout)))
    }
  }
})

test_that("draws given k at sizes past every table hold their moments and bounded memory", {
  set.seed(31)
  for (alpha in c(0, 0.5)) {
    f <- dovix:::given_class_sums(4000, 3000, 60, alpha, function(s) s^2) / 3000^2
    z <- (mean(f) - expected_homozygosity(3000, 60, alpha)) /
      sqrt(var_homozygosity(3000, 60, alpha) / 4000)
    expect_lt(abs(z), 4, label = paste("alpha", alpha))
  }
  # a sample of one configuration, or at an extreme of F, is answered at once,
  # never expanded into one entry a gene
  one <- homozygosity_test(frequencies = c(`1` = 1e9, `2` = 1))
  expect_identical(c(one$p.value, one$estimate[["normalized deviate"]]), c(1, 0))
  expect_output(print(one), "n = 1,000,000,002, k = 1,000,000,001")
  expect_identical(homozygosity_test(c(1e12, rep(1, 10)))$p.value, 1)
  even <- configuration_test(c(5, 5, 5, 4))
  expect_match(even$method, "the most even of the 54")
  law <- given_law(19, 4)
  expect_equal(even$p.value, law$p[vapply(law$parts, function(s) all(s == c(5, 5, 5, 4)), NA)])
})

test_that("labels drawn given k follow the law of the set partitions given k", {
  set.seed(11)
  for (alpha in c(0, 0.5)) {
    drawn <- replicate(4000, paste(rgcrp_given(5, 3, alpha), collapse = ""))
    counts <- table(drawn)
    expect_length(counts, 25)  # every partition of 5 items into 3 blocks
    weight <- vapply(names(counts), function(key) {
      sizes <- tabulate(as.integer(strsplit(key, "")[[1]]))
      prod(vapply(sizes, function(s) prod(seq_len(s - 1) - alpha), 1))
    }, 1)
    expect_gt(chi_square_p(counts, weight), 1e-4)
  }
  labels <- rgcrp_given(5000, 40, 0.2)
  expect_identical(unique(labels), 1:40)  # numbered in order of first use
})

test_that("draws given k come from the session's seed, and the certain ones are certain", {
  set.seed(3)
  first <- rsizes_given(50, 400, 12, 0.25)
  set.seed(3)
  expect_identical(rsizes_given(50, 400, 12, 0.25), first)
  expect_true(all(colSums(first) == 400))
  expect_identical(rsizes_given(2, 5, 1), matrix(5, 1, 2))
  expect_identical(rsizes_given(2, 5, 5), matrix(1, 5, 2))
  expect_identical(dim(expect_silent(rsizes_given(0, 30, 4))), c(4L, 0L))
})

test_that("theta from k: the moment estimate, and the interval's ends hold their tails", {
  fit <- estimate_theta(c(16, 200, 16975), c(7, 30, 24), level = 0.9)
  expect_equal(expected_tables(fit$n, 0, fit$estimate), fit$k, tolerance = 1e-10)
  expect_equal(fit$std_error, fit$estimate / sqrt(var_tables(fit$n, 0, fit$estimate)))
  expect_equal(ptables(fit$k - 1, fit$n, 0, fit$lower, lower.tail = FALSE), rep(0.05, 3),
               tolerance = 1e-8)
  expect_equal(ptables(fit$k, fit$n, 0, fit$upper), rep(0.05, 3), tolerance = 1e-8)
  ends <- estimate_theta(c(50, 50), c(1, 50))
  expect_identical(ends$estimate, c(0, Inf))
  expect_identical(c(ends$lower[1], ends$upper[2]), c(0, Inf))
  expect_equal(dtables(1, 50, 0, ends$upper[1]), 0.025, tolerance = 1e-8)
  expect_equal(dtables(50, 50, 0, ends$lower[2]), 0.025, tolerance = 1e-8)
  # where the characteristic function loses its digits, an end is NA, not
  # wrong, with the reason, and the rest is answered
  expect_warning(far <- estimate_theta(c(16, 1e9), c(7, 1e9 - 1000)),
                 "2 of 4 interval ends are out of reach, and NA: the interval's lower end is out of reach at n = 1,000,000,000, k = 999,999,000")
  expect_true(all(is.na(unlist(far[2, c("lower", "upper")]))))
  expect_true(all(is.finite(c(far$estimate, unlist(far[1, ])))))
})

test_that("bad samples and arguments get the package's own message", {
  cases <- list(
    list(quote(homozygosity_test(numeric(0))), "no genes"),
    list(quote(homozygosity_test(c(0, 12))), "one allele class"),
    list(quote(configuration_test(c(3, 1.5))), "`x` must be allele counts"),
    list(quote(configuration_test(c(3, -1))), "`x` must be allele counts"),
    list(quote(configuration_test("3")), "`x` must be allele counts"),
    list(quote(homozygosity_test(labels = c("a", NA))), "`labels` must not contain NA"),
    list(quote(homozygosity_test(c(3, 1), labels = 1:2)), "exactly one form"),
    list(quote(homozygosity_test(c(3, 1), alpha = 1)), "alpha must be in"),
    list(quote(homozygosity_test(c(3, 1), nsim = 0)), "`nsim` must be at least 1"),
    list(quote(expected_homozygosity("3", 2)), "`n` must be numeric"),
    list(quote(rsizes_given(10, 4, 5)), "`k` must be from 1 to `n`"),
    list(quote(rgcrp_given(4, 0)), "`k` must be from 1 to `n`"),
    list(quote(rsizes_given(2^27, 10, 5)), "draw them in smaller batches", "dovix_beyond_reach"),
    list(quote(estimate_theta(10, 3, level = 1)), "`level` must be a single number")
  )
  expect_all_refused(cases)
  expect_answered(quote(expected_homozygosity(3, c(0, 2))), nan = 1)
  expect_answered(quote(var_homozygosity(3, c(4, 1))), nan = 1)
  expect_answered(quote(expected_frequencies_given(1, 5, c(2.5, 2))), nan = 1)
  expect_answered(quote(expected_heterozygosity(c(5, NA), 2)), na = 2)
  # work out of reach is refused with what it would take, at once
  expect_refused(quote(var_homozygosity(1e9, 300, 0.5)),
                 "without a discount the moments come from the characteristic", "dovix_beyond_reach")
  # the counts by the name the fits give them
  expect_identical(homozygosity_test(sizes = c(9, 2, 1, 1))$p.value, homozygosity_test(c(9, 2, 1, 1))$p.value)
  expect_refused(quote(configuration_test(c(3, 1), sizes = c(3, 1))),
                 "give the allele counts once: as `x` or as `sizes`")
  # zeros in a table of counts over known alleles are alleles not sampled
  expect_equal(homozygosity_test(c(9, 0, 2, 1, 1, 1, 1, 1))$p.value,
               homozygosity_test(c(9, 2, 1, 1, 1, 1, 1))$p.value)
})

test_that("with a discount, past the enumeration at few classes, the moments are every partition's", {
  # the 13,333 partitions of 400 genes into three classes, a >= b >= c
  n <- 400
  parts <- do.call(rbind, lapply(ceiling(n / 3):(n - 2), function(a) {
    b <- seq(ceiling((n - a) / 2), min(a, n - a - 1))
    cbind(a, b, n - a - b)
  }))
  expect_identical(nrow(parts), 13333L)
  for (alpha in c(0.5, 0.9)) {
    repeats <- apply(parts, 1, function(s) sum(lfactorial(table(s))))
    log_weight <- lfactorial(n) - rowSums(lfactorial(parts)) - repeats +
      rowSums(lgamma(parts - alpha) - lgamma(1 - alpha))
    p <- exp(log_weight - max(log_weight))
    p <- p / sum(p)
    f <- rowSums(parts^2) / n^2
    mean <- sum(p * f)
    expect_equal(expected_homozygosity(n, 3, alpha), mean, tolerance = 1e-10)
    expect_equal(var_homozygosity(n, 3, alpha), sum(p * (f - mean)^2), tolerance = 1e-8)
  }
})

test_that("vectors of discounts and of class sizes are answered element by element", {
  alpha <- c(0, 0.5, 0.9)
  one_by_one <- function(f, ...) mapply(f, ..., MoreArgs = NULL)
  expect_identical(expected_homozygosity(60, 7, alpha), one_by_one(expected_homozygosity, 60, 7, alpha))
  expect_identical(var_homozygosity(60, 7, alpha), one_by_one(var_homozygosity, 60, 7, alpha))
  expect_identical(expected_frequencies_given(2, 60, 7, alpha),
                   one_by_one(expected_frequencies_given, 2, 60, 7, alpha))
  # l recycled against (n, k): each element against its own call
  l <- 1:4
  n <- c(20, 30)
  expect_identical(expected_frequencies_given(l, n, 5, 0.3),
                   one_by_one(expected_frequencies_given, l, rep(n, 2), 5, 0.3))
  expect_identical(expected_frequency_products(l, 2, n, 5, 0.3),
                   one_by_one(expected_frequency_products, l, 2, rep(n, 2), 5, 0.3))
})

test_that("Watterson's deviate, the Monte Carlo p-value and a class past 1e5 genes", {
  x <- c(30, 12, 8, 5, 3, 2, 2, 1, 1, 1)
  n <- sum(x)
  k <- length(x)
  test <- homozygosity_test(x)
  deviate <- (sum(x^2) / n^2 - expected_homozygosity(n, k)) / sqrt(var_homozygosity(n, k))
  expect_equal(test$estimate[["normalized deviate"]], deviate)
  expect_gt(deviate, 0)
  # the observed configuration is counted among the draws
  set.seed(5)
  drawn <- homozygosity_test(x, nsim = 999)
  expect_equal(drawn$p.value * 1000, round(drawn$p.value * 1000), tolerance = 1e-12)
  expect_gte(drawn$p.value, 1 / 1000)
  # given (n, k) the probability of a configuration is its weight over one
  # total, so two configurations' ratio is their weights'; one class above
  # 1e5 genes weighs (1 - alpha)_(s - 1) = Gamma(s - alpha) / Gamma(1 - alpha)
  alpha <- 0.5
  weight <- function(s) {
    lfactorial(sum(s)) - sum(lfactorial(s)) - sum(lfactorial(table(s))) +
      sum(lgamma(s - alpha) - lgamma(1 - alpha))
  }
  above <- c(100001, 1, 1)
  below <- c(99999, 2, 2)
  p <- vapply(list(above, below), function(s) {
    configuration_test(s, alpha = alpha, nsim = 1)$statistic[[1]]
  }, 1)
  expect_equal(p[1] - p[2], weight(above) - weight(below), tolerance = 1e-9)
})

test_that("theta from k answers each pair, at every k up to a hair below n", {
  empty <- estimate_theta(numeric(0), 3)
  expect_named(empty, c("n", "k", "estimate", "std_error", "lower", "upper"))
  expect_identical(nrow(empty), 0L)
  # the joiners' own law where nearly every customer opens a table
  law <- exp(dovix:::joiners_log_law(500, 5e5, 3))
  expect_equal(law, dtables(500 - 0:3, 500, 0, 5e5), tolerance = 1e-10)
  for (case in list(c(500, 499), c(2000, 1995))) {
    ends <- estimate_theta(case[1], case[2])
    expect_equal(ptables(case[2] - 1, case[1], 0, ends$lower, lower.tail = FALSE), 0.025, tolerance = 1e-8)
    expect_equal(ptables(case[2], case[1], 0, ends$upper), 0.025, tolerance = 1e-8)
  }
  expect_true(all(is.finite(unlist(estimate_theta(1e6, 999999)[3:6]))))
  expect_true(all(is.finite(unlist(estimate_theta(c(16, 1e12), c(7, 1e12 - 1))[, 3:6]))))
  # a pair out of range is NaN, with the others answered
  expect_warning(mixed <- estimate_theta(c(16, 5), c(7, 6)), "NaNs produced")
  expect_true(all(is.nan(unlist(mixed[2, 3:6]))) && all(is.finite(unlist(mixed[1, 3:6]))))
  # a missing pair is NA, not NaN, as a missing argument is in base R
  missing <- estimate_theta(c(NA, 5), 2)
  # (testthat's comparison takes NA and NaN as equal)
  expect_true(identical(unlist(missing[1, 3:6], use.names = FALSE), rep(NA_real_, 4)))
  expect_false(any(is.nan(unlist(missing[1, 3:6]))))
  expect_identical(missing[2, 3:6], estimate_theta(5, 2)[1, 3:6], ignore_attr = TRUE)
  # one warning for the call, however many pairs are out of range
  warned <- character()
  withCallingHandlers(estimate_theta(c(5, 5, 5), c(6, 7, 2)), warning = function(w) {
    warned <<- c(warned, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  expect_identical(warned, "NaNs produced")
})

test_that("past the chains' reach, E F and sd F are those of the test's own draws", {
  # a discount at ten million genes: the moments come from the draws given
  # k, which rsizes_given() makes from the same stream
  sizes <- c(rep(1, 20), rep(5, 10), 1e7 - 70)
  n <- sum(sizes)
  set.seed(1)
  test <- homozygosity_test(sizes = sizes, alpha = 0.3, nsim = 200)
  set.seed(1)
  drawn <- rsizes_given(200, n, length(sizes), 0.3)
  f <- colSums(drawn^2) / n^2
  expect_equal(unname(test$estimate[c("E[F | n, k]", "sd[F | n, k]")]), c(mean(f), sd(f)),
               tolerance = 1e-12)
  expect_equal(test$estimate[["normalized deviate"]], (sum(sizes^2) / n^2 - mean(f)) / sd(f),
               tolerance = 1e-12)
  expect_match(test$method, "E F and sd F estimated from them", fixed = TRUE)
})

test_that("a test names its data as it was given, by whichever argument", {
  cases <- list(
    list(quote(homozygosity_test(sizes = c(5, 3, 2, 1))), "c(5, 3, 2, 1)"),
    list(quote(configuration_test(sizes = c(5, 3, 2, 1))), "c(5, 3, 2, 1)"),
    list(quote(homozygosity_test(labels = c(1, 1, 2, 3))), "c(1, 1, 2, 3)"),
    list(quote(homozygosity_test(frequencies = c(2, 1))), "c(2, 1)"),
    list(quote(homozygosity_test(c(1, 1, 2, 3))), "c(1, 1, 2, 3)")
  )
  for (case in cases) {
    expect_identical(eval(case[[1]])$data.name, case[[2]], info = deparse(case[[1]]))
  }
})

test_that("a Gamma prior narrower than doubles resolve is refused before any grid", {
  sizes <- c(30, 12, 8, 5, 3, 2, 2, 1, 1, 1, 1, 1, 1)
  expect_refused(quote(rposterior(5, sizes = sizes, shape = 1e300)),
                 "finer than doubles resolve the posterior there", "dovix_beyond_reach")
  expect_identical(dim(rposterior(2, sizes = sizes, shape = 1e20)), c(2L, 2L))
})

test_that("the block sampler's bounds of its kept chance bracket the chance summed term by term", {
  # a draw is kept when log U <= log(F / G): most are settled on the crude
  # bound from the block counts, or on the cheap and close bounds from the
  # openers, and only a bound that holds for every draw keeps the law exact
  set.seed(3)
  cases <- list(c(1e5, 30, 0.5), c(2e4, 200, 0.3), c(5e3, 12, 0.8), c(1e6, 50, 0.2))
  for (case in cases) {
    info <- sprintf("n = %g, k = %g, alpha = %g", case[1], case[2], case[3])
    plan <- dovix:::opener_plan(case[1], case[2], case[3])
    counts <- dovix:::draw_block_counts(plan, 500)
    openers <- dovix:::draw_openers(plan, counts)
    exact <- apply(openers, 2, function(s) dovix:::log_kept_exact(plan, s))
    expect_true(all(dovix:::crude_log_kept(plan, counts) <= exact), info = info)
    for (close in c(FALSE, TRUE)) {
      bounds <- dovix:::log_kept_bounds(plan, openers, close = close)
      expect_true(all(bounds$lower <= exact & exact <= bounds$upper),
                  info = paste(info, if (close) "close" else "cheap"))
    }
  }
})
