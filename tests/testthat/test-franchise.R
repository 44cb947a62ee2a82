# The franchise against the enumeration of every history of small
# franchises, against the two-parameter laws at any size where a
# coagulation identity makes them the same, and against its own draws.

# Small franchises with every kind of parameter: discounts of both signs,
# a restaurant and a top level without one, theta near -alpha, a discount
# near 1, every customer alone, and finitely many dishes at the top.
small_franchises <- list(
  list(n = c(3, 2), alpha = c(0.3, 0), theta = c(1, 2), alpha0 = 0.4, theta0 = 1.5),
  list(n = c(2, 2, 2), alpha = 0.5, theta = c(0.7, 1, 2), alpha0 = 0, theta0 = 2),
  list(n = c(4, 3), alpha = 0.2, theta = 1, alpha0 = -0.5, theta0 = 1.5),
  list(n = c(3, 3), alpha = -0.5, theta = 1, alpha0 = 0.3, theta0 = 0.2),
  list(n = c(4, 2), alpha = 0.6, theta = -0.5999, alpha0 = 0.7, theta0 = -0.6),
  list(n = c(3, 2), alpha = 0.999, theta = 0.5, alpha0 = 0.995, theta0 = 3),
  list(n = c(3, 2, 2), alpha = 0.3, theta = c(1, Inf, 1), alpha0 = 0.5, theta0 = 1),
  list(n = c(4, 3), alpha = 0, theta = 3, alpha0 = 0, theta0 = 1e3),
  list(n = c(3, 0, 3), alpha = 0.4, theta = 1, alpha0 = -1, theta0 = 2)
)

call_with <- function(f, case, ...) {
  do.call(f, c(list(...), case[c("n", "alpha", "theta", "alpha0", "theta0")]))
}

# The same for the partition's functions, which take the sizes from the labels.
partition_call <- function(f, case, ...) {
  do.call(f, c(list(...), case[c("alpha", "theta", "alpha0", "theta0")]))
}

test_that("the law of the dishes and its moments are those of every franchise history", {
  for (case in small_franchises) {
    reference <- franchise_enumeration(case$n, case$alpha, case$theta, case$alpha0, case$theta0)
    info <- paste(deparse(case), collapse = "")
    expect_equal(reference$total, 1, tolerance = 1e-12)
    d <- 0:(sum(case$n) + 1)
    expected <- numeric(length(d))
    expected[match(reference$dishes, d)] <- reference$law
    expect_relative(call_with(ddishes, case, d), expected, 1e-12, info = info)
    logged <- call_with(ddishes, case, d, log = TRUE)
    expect_identical(logged == -Inf, expected == 0, info = info)
    expect_relative(logged[expected > 0], log(expected[expected > 0]), 1e-12, info = info)
    expect_equal(call_with(pdishes, case, d), cumsum(expected), tolerance = 1e-12, info = info)
    expect_equal(call_with(pdishes, case, d, lower.tail = FALSE), 1 - cumsum(expected),
                 tolerance = 1e-12, info = info)
    # each count whose probability is not 0 is the quantile of its lower tail
    possible <- reference$dishes[reference$law > 0]
    tails <- pmin(cumsum(reference$law[reference$law > 0]), 1)
    expect_identical(call_with(qdishes, case, c(0, tails)), c(min(possible), possible), info = info)
    expect_equal(call_with(expected_dishes, case), reference$mean, tolerance = 1e-12, info = info)
    expect_equal(call_with(var_dishes, case), reference$variance, tolerance = 1e-10, info = info)
    if (length(case$n) == 2L) {
      expect_equal(call_with(expected_shared_dishes, case), reference$shared_mean, tolerance = 1e-12,
                   info = info)
      expect_equal(call_with(var_shared_dishes, case), reference$shared_variance, tolerance = 1e-9,
                   info = info)
    }
  }
})

test_that("the shared dishes of two restaurants are those of any two of a larger franchise", {
  # the dishes restaurants 1 and 2 share do not depend on restaurant 3
  case <- list(n = c(3, 2, 2), alpha = c(0.3, 0, 0.5), theta = c(1, 2, 0.5), alpha0 = 0.4, theta0 = 1.5)
  reference <- franchise_enumeration(case$n, case$alpha, case$theta, case$alpha0, case$theta0)
  expect_equal(expected_shared_dishes(c(3, 2), c(0.3, 0), c(1, 2), 0.4, 1.5), reference$shared_mean,
               tolerance = 1e-12)
  expect_equal(var_shared_dishes(c(3, 2), c(0.3, 0), c(1, 2), 0.4, 1.5), reference$shared_variance,
               tolerance = 1e-9)
})

test_that("the partition by dish has the probability of every history that makes it, and they sum to 1", {
  for (case in small_franchises) {
    reference <- franchise_enumeration(case$n, case$alpha, case$theta, case$alpha0, case$theta0)
    restaurant <- factor(rep(seq_along(case$n), case$n), levels = seq_along(case$n))
    info <- paste(deparse(case), collapse = "")
    got <- vapply(names(reference$partitions), function(key) {
      partition_call(dfranchise, case, key_labels(key), restaurant)
    }, 1)
    expect_relative(unname(got), as.vector(reference$partitions), 1e-12, info = info)
    # every partition of the customers, those no history makes among them
    every <- all_partitions(sum(case$n))
    total <- sum(vapply(every, function(x) partition_call(dfranchise, case, x, restaurant), 1))
    expect_equal(total, 1, tolerance = 1e-12, info = info)
    # labels and their order do not matter, only which customers share a dish
    key <- names(reference$partitions)[which.max(reference$partitions)]
    relabelled <- c("b", "a", "z", "q", "r", "s", "t")[key_labels(key)]
    expect_equal(partition_call(dfranchise, case, relabelled, restaurant),
                 max(reference$partitions), tolerance = 1e-12, info = info)
  }
})

test_that("the next customer's dish has the chances the histories give it", {
  n <- c(3, 2)
  grown <- franchise_enumeration(c(3, 3), c(0.3, 0), c(1, 2), 0.4, 1.5)$partitions
  now <- franchise_enumeration(n, c(0.3, 0), c(1, 2), 0.4, 1.5)$partitions
  dish <- c(1, 2, 1, 2, 3)
  restaurant <- c(1, 1, 1, 2, 2)
  chances <- dish_probabilities(dish, restaurant, 2, c(0.3, 0), c(1, 2), 0.4, 1.5)
  expect_named(chances, c("1", "2", "3", "new"))
  expect_equal(sum(chances), 1, tolerance = 1e-12)
  # the histories' customers come restaurant by restaurant: the new
  # customer of restaurant 2 is the last
  before <- now[["1,2,1,2,3"]]
  after <- c(grown[["1,2,1,2,3,1"]], grown[["1,2,1,2,3,2"]], grown[["1,2,1,2,3,3"]],
             grown[["1,2,1,2,3,4"]]) / before
  expect_equal(unname(chances), after, tolerance = 1e-12)
  # a restaurant without customers, as an empty level of a factor
  empty <- dish_probabilities(c("a", "a"), factor(c("x", "x"), levels = c("x", "y")), "y",
                              0.5, 1, 0.5, 1)
  expect_named(empty, c("a", "new"))
  expect_equal(sum(empty), 1, tolerance = 1e-12)
})

test_that("a single restaurant's dishes are a two-parameter partition where theta0 = theta / alpha", {
  # the coagulation identity, for the partition and for the number of dishes
  set.seed(3)
  x <- rgcrp(300, 0.15, 2)
  expect_equal(dfranchise(x, rep(1, 300), 0.5, 2, 0.3, 4, log = TRUE), dgcrp(x, 0.15, 2, log = TRUE),
               tolerance = 1e-12)
  d <- 1:60
  exact <- dtables(d, 2e4, 0.2, 1)
  expect_relative(ddishes(d, 2e4, 0.5, 1, 0.4, 2), exact, 1e-9)
  # at a million customers
  d <- 1:400
  exact <- dtables(d, 1e6, 0.05, 1)
  trusted <- exact > 1e-250
  expect_relative(ddishes(d, 1e6, 0.1, 1, 0.5, 10)[trusted], exact[trusted], 1e-9)
  # at 1e12 the top of the support is exact, both ways, and at theta = -alpha alpha0 one dish is certain
  n <- 1e12
  expect_equal(ddishes(n, n, 0.5, 1, 0.4, 2, log = TRUE), dtables(n, n, 0.2, 1, log = TRUE), tolerance = 1e-9)
  expect_equal(pdishes(n - 1, n, 0.5, 1, 0.4, 2, lower.tail = FALSE, log.p = TRUE),
               ptables(n - 1, n, 0.2, 1, lower.tail = FALSE, log.p = TRUE), tolerance = 1e-9)
  expect_identical(ddishes(c(1, 2), n, 0.5, -0.2, 0.4, -0.4), dtables(c(1, 2), n, 0.2, -0.2))
})

test_that("the franchise's draws follow its partition law and its law of the dishes", {
  set.seed(8)
  n <- c(3, 2)
  draws <- replicate(20000, {
    drawn <- rfranchise(n, c(0.3, 0), c(1, 2), 0.4, 1.5)
    paste(drawn$dish, collapse = ",")
  })
  every <- vapply(all_partitions(5), paste, "", collapse = ",")
  p <- vapply(every, function(key) dfranchise(key_labels(key), rep(1:2, n), c(0.3, 0), c(1, 2), 0.4, 1.5), 1)
  expect_gt(chi_square_p(table(factor(draws, levels = every)), p), 1e-3)
  # the number of dishes, drawn with the customers and alone, at larger sizes
  n <- c(60, 40, 20)
  dishes <- replicate(4000, max(rfranchise(n, 0.4, 2, 0.3, 1)$dish))
  d <- 1:sum(n)
  expect_gt(chi_square_p(tabulate(dishes, sum(n)), ddishes(d, n, 0.4, 2, 0.3, 1)), 1e-3)
  expect_gt(chi_square_p(tabulate(rdishes(20000, n, 0.4, 2, 0.3, 1), sum(n)), ddishes(d, n, 0.4, 2, 0.3, 1)),
            1e-3)
  # far past the chain of the restaurants: without a discount at 1e12 customers
  drawn <- rdishes(20000, c(1e12, 1e6), 0, c(2, 1), 0.5, 1)
  expect_gt(chi_square_p(tabulate(drawn, 200), ddishes(1:200, c(1e12, 1e6), 0, c(2, 1), 0.5, 1)), 1e-3)
})

test_that("the moments agree with draws at larger sizes", {
  set.seed(5)
  n <- c(300, 200)
  shared <- replicate(4000, {
    drawn <- rfranchise(n, 0.3, 2, 0.2, 3)
    length(intersect(drawn$dish[drawn$restaurant == 1], drawn$dish[drawn$restaurant == 2]))
  })
  z_mean <- (mean(shared) - expected_shared_dishes(n, 0.3, 2, 0.2, 3)) / (sd(shared) / sqrt(4000))
  fourth <- mean((shared - mean(shared))^4)
  z_var <- (var(shared) - var_shared_dishes(n, 0.3, 2, 0.2, 3)) / sqrt((fourth - var(shared)^2) / 4000)
  expect_lt(abs(z_mean), 4)
  expect_lt(abs(z_var), 4)
  dishes <- rdishes(20000, c(1e4, 3e3), c(0.5, 0), c(1, 5), 0.25, 2)
  expect_lt(abs(mean(dishes) - expected_dishes(c(1e4, 3e3), c(0.5, 0), c(1, 5), 0.25, 2)) /
              (sd(dishes) / sqrt(20000)), 4)
  expect_equal(var(dishes), var_dishes(c(1e4, 3e3), c(0.5, 0), c(1, 5), 0.25, 2), tolerance = 0.1)
})

test_that("a drawn franchise numbers its tables and dishes in order of first use, from the documented uniforms", {
  set.seed(21)
  drawn <- rfranchise(c(40, 0, 25), c(0.5, 0, -0.5), c(1, 1, 5), 0.3, 1)
  expect_named(drawn, c("restaurant", "table", "dish"))
  expect_identical(vapply(drawn, typeof, ""), c(restaurant = "integer", table = "integer", dish = "integer"))
  expect_identical(drawn$restaurant, rep(c(1L, 3L), c(40, 25)))
  for (j in c(1L, 3L)) {
    table <- drawn$table[drawn$restaurant == j]
    expect_identical(unique(table), seq_len(max(table)))
  }
  expect_identical(unique(drawn$dish), seq_len(max(drawn$dish)))
  # a table eats one dish
  expect_true(all(tapply(drawn$dish, paste(drawn$restaurant, drawn$table), function(d) length(unique(d))) == 1))
  # each restaurant seated as rgcrp() seats it, then the tables' dishes as
  # rgcrp() seats that many customers at the top level
  set.seed(21)
  first <- rgcrp(40, 0.5, 1)
  third <- rgcrp(25, -0.5, 5)
  dish_of_table <- rgcrp(max(first) + max(third), 0.3, 1)
  expect_identical(drawn$table, c(first, third))
  expect_identical(drawn$dish, dish_of_table[c(first, max(first) + third)])
  # millions of customers
  expect_identical(nrow(rfranchise(c(1e6, 1e6), 0.5, 1, 0.5, 1)), 2000000L)
  expect_identical(nrow(rfranchise(c(0, 0))), 0L)
})

test_that("the edges are answered: nobody, one dish, every table its own dish, finitely many dishes", {
  expect_identical(ddishes(0:1, c(0, 0)), c(1, 0))
  expect_identical(expected_dishes(c(0, 0)), 0)
  expect_identical(expected_shared_dishes(c(0, 5)), 0)
  expect_identical(dfranchise(integer(0), factor(integer(0), levels = 1)), 1)
  # theta0 = -alpha0: one dish, and theta = Inf with theta0 = Inf: every customer alone
  expect_identical(ddishes(1:3, c(4, 5), 0.5, 1, 0.3, -0.3), c(1, 0, 0))
  expect_identical(c(expected_shared_dishes(c(4, 5), 0.5, 1, 0.3, -0.3), var_shared_dishes(c(4, 5), 0.5, 1, 0.3, -0.3)),
                   c(1, 0))
  expect_identical(ddishes(9, c(4, 5), 0, Inf, 0, Inf), 1)
  expect_identical(expected_shared_dishes(c(4, 5), 0, Inf, 0, Inf), 0)
  # m = 3 dishes at the top: no more, whatever the restaurants hold
  expect_identical(ddishes(4:6, c(100, 100), 0.5, 1, -1, 3), c(0, 0, 0))
  expect_equal(sum(ddishes(1:3, c(100, 100), 0.5, 1, -1, 3)), 1, tolerance = 1e-12)
  expect_lte(expected_dishes(c(100, 100), 0.5, 1, -1, 3), 3)
  expect_true(all(rdishes(100, c(100, 100), 0.5, 1, -1, 3) <= 3))
  expect_lte(max(rfranchise(c(100, 100), 0.5, 1, -1, 3)$dish), 3)
  # finitely many tables, at any size: the mixture over the tables of the
  # top level's laws, each by itself
  tables <- dtables(1:4, 1e12, -0.5, 2)
  mixture <- vapply(1:4, function(d) sum(tables * dtables(d, 1:4, 0.5, 1)), 1)
  expect_relative(ddishes(1:4, 1e12, -0.5, 2, 0.5, 1), mixture, 1e-12)
})

test_that("bad input is refused, and a franchise out of range answered NaN, in the package's words", {
  expect_all_refused(list(
    list(quote(dfranchise(1:3, c(1, 1))), "`dish` and `restaurant` must have the same length"),
    list(quote(dfranchise(c(1, NA), c(1, 1))), "`dish` must not contain NA labels"),
    list(quote(dfranchise(list(1), 1)), "`dish` must be a vector or factor of labels"),
    list(quote(ddishes(1, c(2, 3), alpha = c(0.1, 0.2, 0.3))), "`alpha` must hold one value for all the restaurants or one for each of the 2"),
    list(quote(ddishes(1, 3, alpha0 = c(0.1, 0.2))), "`alpha0` must be a single number"),
    list(quote(ddishes("1", 3)), "`d` must be numeric"),
    list(quote(ddishes(1, numeric(0))), "`n` must hold the sizes of the restaurants"),
    list(quote(rfranchise(c(2.5, 3))), "`n` must be the restaurants' sizes"),
    list(quote(rfranchise(3, alpha = 1)), "alpha must be in [0,1)"),
    list(quote(rfranchise(3, alpha0 = 1)), "alpha0 must be in [0,1)"),
    list(quote(rfranchise(3, alpha0 = -0.5, theta0 = 0.7)), "theta0 / |alpha0| must be a whole number m >= 1 of dishes"),
    list(quote(rfranchise(3, theta0 = -0.5)), "theta0 must be >= -alpha0"),
    list(quote(expected_shared_dishes(c(2, 3, 4))), "`n` must hold the sizes of two restaurants, not 3"),
    list(quote(dish_probabilities(c(1, 2), c(1, 1), 3)), "`j` must be one of the restaurants: 1"),
    list(quote(dish_probabilities(c(1, 2), c(1, 1), 1, theta = -0.5)), "theta must be >= -alpha"),
    list(quote(dish_probabilities(c(1, 2), c(1, 1), 1, theta0 = 0)),
         "the partition has probability 0 under these parameters"),
    list(quote(ddishes(10, 1e9, 0.5, 1)), "the exact law is out of reach here", "dovix_beyond_reach"),
    list(quote(expected_shared_dishes(c(1e9, 10), 0.5, 1)), "rfranchise() draws the dishes of both restaurants",
         "dovix_beyond_reach"),
    list(quote(dfranchise(rep(1:40, 10), rep(1:8, 50))), "the partition's probability is out of reach here",
         "dovix_beyond_reach")
  ))
  expect_answered(quote(ddishes(1:2, c(2.5, 3))), nan = 1:2)
  expect_answered(quote(pdishes(1:2, 3, alpha = 1)), nan = 1:2)
  expect_answered(quote(qdishes(0.5, 3, alpha0 = -0.5, theta0 = 0.7)), nan = 1)
  expect_answered(quote(expected_dishes(c(2, 3), theta = -1)), nan = 1)
  expect_answered(quote(var_shared_dishes(c(2, -3))), nan = 1)
  expect_answered(quote(dfranchise(1:2, c(1, 1), alpha = 2)), nan = 1)
  expect_answered(quote(rdishes(3, c(2, 3), alpha0 = 2)), nan = 1:3, warning = "NAs produced")
  expect_answered(quote(ddishes(c(1, NA, 2), c(2, 3))), na = 2)
  expect_answered(quote(ddishes(1:2, c(2, NA))), na = 1:2)
  expect_answered(quote(qdishes(c(-1, 0.5), 3)), nan = 1)
  expect_warning(value <- ddishes(1.5, 3), "non-integer `d` values have probability 0")
  expect_identical(value, 0)
})
