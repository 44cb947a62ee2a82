# Sizes grown from one customer, so that every draw goes through the
# continuations rather than the labels.
grown_from_one <- function(n, alpha, theta) grown_sizes(n, alpha, theta, by_labels = 1)

test_that("the sizes in order of opening have the law of the partitions", {
  set.seed(11)
  n <- 6
  partitions <- all_partitions(n)
  key <- vapply(partitions, function(x) paste(tabulate(x), collapse = " "), "")
  # grown by continuations from one customer, and by rsizes(), which takes
  # labels where the tables are many against the customers
  for (params in list(c(0.4, 1.5, 1), c(0, 0.7, 1), c(0.3, 2, 0))) {
    draw <- if (params[3] == 1) grown_from_one else rsizes
    exact <- tapply(dgcrp(partitions, params[1], params[2]), key, sum)
    drawn <- replicate(6000, paste(draw(n, params[1], params[2]), collapse = " "))
    observed <- table(factor(drawn, levels = names(exact)))
    expect_setequal(unique(drawn), names(exact)[exact > 0])
    expect_gt(chi_square_p(observed, exact), 1e-3, label = sprintf("alpha = %g, theta = %g", params[1], params[2]))
  }
})

test_that("the first table's size has its beta-binomial law", {
  set.seed(12)
  n <- 200
  alpha <- 0.5
  theta <- 2
  first <- replicate(1500, grown_from_one(n, alpha, theta)[1])
  # P(first table holds l) = l E[M_l] / n
  exact <- (1:n) * expected_frequencies(1:n, n, alpha, theta) / n
  breaks <- c(0, 1, 2, 4, 8, 16, 32, 64, 128, n)
  p <- diff(c(0, cumsum(exact)[breaks[-1]]))
  observed <- table(cut(first, breaks))
  expect_gt(chi_square_p(observed, p), 1e-3)
})

test_that("at a billion customers the tables and singletons have their means", {
  set.seed(13)
  n <- 1e9
  draws <- replicate(60, {
    sizes <- rsizes(n, 0.3, 5)
    expect_identical(sum(sizes), n)
    c(length(sizes), sum(sizes == 1))
  })
  z_tables <- (mean(draws[1, ]) - expected_tables(n, 0.3, 5)) / sqrt(var_tables(n, 0.3, 5) / 60)
  z_singletons <- (mean(draws[2, ]) - expected_frequencies(1, n, 0.3, 5)) /
    sqrt(var_frequencies(1, n, 0.3, 5) / 60)
  expect_lt(abs(z_tables), 4)
  expect_lt(abs(z_singletons), 4)
})

test_that("the sizes add up to n exactly up to 2^53 and follow the seed", {
  for (n in c(1e12 + 1, 2^53 - 1)) {
    set.seed(14)
    sizes <- rsizes(n, 0.1, 1)
    expect_identical(sum(sizes), n)
    expect_true(all(sizes >= 1 & sizes == trunc(sizes)))
    set.seed(14)
    expect_identical(rsizes(n, 0.1, 1), sizes)
  }
})

test_that("a share of more customers than rmultinom() takes keeps each cell's chance", {
  set.seed(15)
  weights <- c(1, 2, 3, 10, 0.5)
  total <- 3e9 + 7
  counts <- multinomial_counts(total, weights)
  expect_identical(sum(counts), total)
  # each cell is binomial(total, its share): within six standard deviations
  share <- weights / sum(weights)
  z <- (counts - total * share) / sqrt(total * share * (1 - share))
  expect_lt(max(abs(z)), 6)
})

test_that("the edges of the process and odd arguments", {
  expect_identical(rsizes(0), numeric(0))
  expect_identical(rsizes(1, 0.5, 1), 1)
  expect_identical(rsizes(1e12, 0.5, -0.5), 1e12)
  expect_identical(rsizes(100, 0.5, Inf), rep(1, 100))
  expect_identical(grown_from_one(100, 0.5, Inf), rep(1, 100))
  count <- "`n` must be a single whole number from 0 to 2^53 - 1"
  expect_all_refused(list(
    list(quote(rsizes(-1)), count),
    list(quote(rsizes(2.5)), count),
    list(quote(rsizes(NA)), count),
    list(quote(rsizes(2^53)), count),
    list(quote(rsizes(c(1, 2))), count),
    list(quote(rsizes(10, 1)), "alpha must be in [0,1)"),
    list(quote(rsizes(10, 0.5, -0.6)), "theta must be >= -alpha"),
    list(quote(rsizes(10, NaN)), "`alpha` must be a single non-missing number"),
    list(quote(rsizes(1e12, 0, Inf)),
         "about 1e+12 tables are expected, whose sizes would take 8000 GB: rtables() draws their number",
         "dovix_beyond_reach"),
    list(quote(rsizes(1e12, 0.9, 1)), "GB: rtables() draws their number", "dovix_beyond_reach")
  ))
})
