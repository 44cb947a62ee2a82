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

# The moments of the shared dishes summed over every pair of table counts,
# sharing nothing with the package: each restaurant's law of its tables by
# the seating recursion, and, given a and b tables, the top level's
# partition of the a + b tables by the exchangeable partition formula
# V(N, K) prod_i (1 - alpha0)_(n_i - 1), summed over the partitions with
# the exponential generating functions of their blocks: H(u, v) for every
# block and M(u, v) for the blocks with tables of both restaurants, so that
# sum s N(a, b, K, s) = a! b! [u^a v^b] M H^(K - 1) / (K - 1)! and
# sum s (s - 1) N(a, b, K, s) = a! b! [u^a v^b] M^2 H^(K - 2) / (K - 2)!.
# Every term is >= 0.
tables_law_by_recursion <- function(n, alpha, theta) {
  p <- 1
  if (n == 0) return(p)
  if (is.infinite(theta)) return(c(numeric(n), 1))
  for (i in seq_len(n) - 1) {
    k <- seq_along(p) - 1
    stay <- if (i == 0) 0 * p else p * (i - k * alpha) / (i + theta)
    open <- if (i == 0) p else p * (theta + k * alpha) / (i + theta)
    p <- c(stay, 0) + c(0, open)
  }
  p  # P(T = 0), ..., P(T = n)
}

shared_moments_by_blocks <- function(n, alpha, theta, alpha0, theta0) {
  alpha <- rep_len(alpha, 2)
  theta <- rep_len(theta, 2)
  first <- tables_law_by_recursion(n[1], alpha[1], theta[1])
  second <- tables_law_by_recursion(n[2], alpha[2], theta[2])
  a <- 0:n[1]
  b <- 0:n[2]
  size <- outer(a, b, `+`)
  block <- vapply(0:sum(n), function(m) prod(seq_len(max(m - 1, 0)) - alpha0), 1)
  H <- matrix(block[size + 1], length(a), length(b)) / outer(factorial(a), factorial(b))
  H[1, 1] <- 0
  M <- H
  M[1, ] <- 0
  M[, 1] <- 0
  # the product of two series in u and v, cut at u^n1 v^n2
  product <- function(X, Y) {
    shifts <- lapply(seq_len(nrow(Y)), function(r) {
      t <- matrix(0, ncol(Y), ncol(Y))
      for (j in seq_len(ncol(Y))) t[j:ncol(Y), j] <- Y[r, 1:(ncol(Y) + 1 - j)]
      t
    })
    R <- 0 * X
    for (p in seq_len(nrow(X))) for (i in seq_len(p)) R[p, ] <- R[p, ] + shifts[[p - i + 1]] %*% X[i, ]
    R
  }
  opening <- function(K) prod(theta0 + seq_len(max(K - 1, 0)) * alpha0)
  power <- 0 * H
  power[1, 1] <- 1
  all <- once <- twice <- 0 * H
  for (K in 0:sum(n)) {  # power = H^K / K!
    all <- all + opening(K) * power
    once <- once + opening(K + 1) * power
    twice <- twice + opening(K + 2) * power
    power <- product(power, H) / (K + 1)
  }
  scale <- outer(factorial(a), factorial(b)) /
    matrix(vapply(size, function(N) prod(theta0 + seq_len(max(N - 1, 0))), 1), length(a))
  shared <- scale * product(M, once)
  falling <- scale * product(product(M, M), twice)
  weight <- outer(first, second)
  mean <- sum(weight * shared)
  list(total = (scale * all)[-1, -1], mean = mean, variance = sum(weight * (falling + shared)) - mean^2)
}

test_that("the shared dishes' moments count every table count, to the rounding of their sums", {
  # forty customers a restaurant leave table counts below 1e-8 that still
  # move the moments by more than 1e-8; theta = Inf seats its customers
  # alone, its tables' law a single count past the first
  cases <- list(
    list(n = c(40, 40), alpha = 0.5, theta = 1, alpha0 = 0.5, theta0 = 1),
    list(n = c(4, 6), alpha = 0, theta = c(1, Inf), alpha0 = 0.5, theta0 = 2),
    list(n = c(30, 25), alpha = c(-0.5, 0.3), theta = c(5, 1), alpha0 = -1, theta0 = 4),
    list(n = c(35, 20), alpha = 0.2, theta = 3, alpha0 = 0, theta0 = 2),
    list(n = c(25, 30), alpha = 0.9, theta = -0.85, alpha0 = 0.6, theta0 = -0.5)
  )
  for (case in cases) {
    info <- paste(deparse(case), collapse = "")
    reference <- shared_moments_by_blocks(case$n, case$alpha, case$theta, case$alpha0, case$theta0)
    expect_lt(max(abs(reference$total - 1)), 1e-12)
    expect_relative(call_with(expected_shared_dishes, case), reference$mean, 1e-12, info = info)
    expect_relative(call_with(var_shared_dishes, case), reference$variance, 1e-12, info = info)
  }
})

test_that("the restaurants follow their order of first appearance, or a factor's levels, with their parameters, and the dishes their first use", {
  # each case as the enumeration lays it out: the restaurants' sizes in
  # that order and the dishes' labels restaurant by restaurant
  cases <- list(
    list(dish = c(1, 1, 2), restaurant = c("b", "b", "a"), alpha = c(0, 0.5), theta = 1,
         alpha0 = 0, theta0 = 1, n = c(2, 1), key = "1,1,2"),
    list(dish = c("x", "y", "x", "z"), restaurant = c(2, 1, 1, 2), alpha = c(0.5, 0), theta = c(1, 3),
         alpha0 = 0.3, theta0 = 1, n = c(2, 2), key = "1,2,3,1"),
    list(dish = c(1, 2, 2), restaurant = factor(c("a", "z", "a"), levels = c("z", "a", "m")),
         alpha = c(0.2, 0.6, 0), theta = c(2, 1, 1), alpha0 = 0.4, theta0 = 1.5, n = c(1, 2, 0), key = "1,2,1")
  )
  for (case in cases) {
    info <- paste(deparse(case), collapse = "")
    reference <- franchise_enumeration(case$n, case$alpha, case$theta, case$alpha0, case$theta0)$partitions
    expect_relative(partition_call(dfranchise, case, case$dish, case$restaurant), reference[[case$key]], 1e-12,
                    info = info)
  }
  # the next customer of restaurant j, by its label, eats each dish, named
  # in order of first use, or a new one, with the chances the histories
  # give: the enumeration's keys with that customer last in the restaurant
  cases <- list(
    list(dish = c(1, 1, 2), restaurant = c(2, 1, 1), j = 2, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1,
         n = c(1, 2), at = 1, key = "1,1,2", names = c("1", "2", "new"),
         after = c("1,1,1,2", "1,2,1,2", "1,2,1,3")),
    list(dish = c(1, 1, 2), restaurant = c(2, 1, 1), j = 1, alpha = c(0.5, 0), theta = c(1, 2), alpha0 = 0.3,
         theta0 = 1, n = c(1, 2), at = 2, key = "1,1,2", names = c("1", "2", "new"),
         after = c("1,1,2,1", "1,1,2,2", "1,1,2,3")),
    list(dish = c("b", "a", "b"), restaurant = c(1, 1, 1), j = 1, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1,
         n = 3, at = 1, key = "1,2,1", names = c("b", "a", "new"), after = c("1,2,1,1", "1,2,1,2", "1,2,1,3")),
    list(dish = c("x", "y", "x", "z"), restaurant = c("s", "r", "r", "s"), j = "r", alpha = c(0.5, 0),
         theta = c(1, 3), alpha0 = 0.3, theta0 = 1, n = c(2, 2), at = 2, key = "1,2,3,1",
         names = c("x", "y", "z", "new"), after = c("1,2,3,1,1", "1,2,3,1,3", "1,2,3,1,2", "1,2,3,1,4"))
  )
  for (case in cases) {
    info <- paste(deparse(case), collapse = "")
    grown <- case$n
    grown[case$at] <- grown[case$at] + 1
    before <- franchise_enumeration(case$n, case$alpha, case$theta, case$alpha0, case$theta0)$partitions
    after <- franchise_enumeration(grown, case$alpha, case$theta, case$alpha0, case$theta0)$partitions
    chances <- partition_call(dish_probabilities, case, case$dish, case$restaurant, case$j)
    expect_named(chances, case$names)
    expect_relative(unname(chances), as.vector(after[case$after]) / before[[case$key]], 1e-12, info = info)
  }
})

test_that("a franchise with NA among NaN is NA, as base R answers", {
  # dtables() and dnorm() answer NA where any argument is NA, NaN only
  # where every missing one is NaN; identical() tells them apart, as
  # expect_identical() does not
  kind <- function(x) c(na = is.na(x), nan = is.nan(x))
  expect_identical(kind(dtables(1, 2, alpha = NA, theta = NaN)), kind(NA))
  calls <- list(
    quote(ddishes(1, 2, alpha = NA, theta = NaN)),
    quote(ddishes(1, 2, alpha = NaN, theta = NA)),
    quote(ddishes(1, c(2, 3), alpha = c(NaN, NA))),
    quote(pdishes(1, c(2, 3), 0.5, 1, alpha0 = NA, theta0 = NaN)),
    quote(qdishes(0.5, c(2, NaN), alpha = NA)),
    quote(expected_dishes(c(NA, 3), theta = NaN)),
    quote(var_dishes(c(2, 3), alpha = NaN, theta0 = NA)),
    quote(expected_shared_dishes(c(2, 3), theta = c(NA, NaN))),
    quote(var_shared_dishes(c(2, 3), alpha0 = NaN, theta0 = NA)),
    quote(dfranchise(1:2, c(1, 2), alpha = c(NaN, NA)))
  )
  for (call in calls) {
    value <- suppressWarnings(eval(call))
    expect_identical(kind(value), kind(NA), info = paste(deparse(call), collapse = ""))
    # with the NA a NaN, NaN
    nan_only <- parse(text = gsub("NA", "NaN", paste(deparse(call), collapse = ""), fixed = TRUE))[[1L]]
    expect_identical(kind(suppressWarnings(eval(nan_only))), kind(NaN), info = paste(deparse(nan_only), collapse = ""))
  }
})

test_that("rdishes() draws the number of dishes every franchise history gives, at small sizes", {
  # a few tables, so that one table more or less at the top level moves
  # the law by much, and a draw past the most dishes is seen
  set.seed(13)
  for (case in small_franchises) {
    reference <- franchise_enumeration(case$n, case$alpha, case$theta, case$alpha0, case$theta0)
    d <- 1:(sum(case$n) + 1)
    law <- numeric(length(d))
    law[match(reference$dishes, d)] <- reference$law
    drawn <- call_with(rdishes, case, 20000)
    expect_true(all(drawn %in% d[law > 0]), info = paste(deparse(case), collapse = ""))
    expect_gt(chi_square_p(tabulate(drawn, length(d)), law), 1e-3)
  }
})
