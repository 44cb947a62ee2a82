# The partition law against the seating rule it comes from.

law_cases <- data.frame(
  alpha = c(0, 0, 0, 0.5, 0.3, 0.3, 0.9, 0.5, 0.6, 0.25),
  theta = c(1, 0, 7.5, 1, -0.3, -0.1, 2, 0, Inf, 1e6)
)

test_that("every partition gets the probability of its seating sequence, and they sum to 1", {
  for (n in 5:6) {
    partitions <- all_partitions(n)
    for (r in seq_len(nrow(law_cases))) {
      alpha <- law_cases$alpha[r]
      theta <- law_cases$theta[r]
      info <- sprintf("n = %d, alpha = %g, theta = %g", n, alpha, theta)
      p <- vapply(partitions, dgcrp, numeric(1), alpha = alpha, theta = theta)
      log_p <- vapply(partitions, dgcrp, numeric(1), alpha = alpha, theta = theta, log = TRUE)
      sequential <- if (is.infinite(theta)) {
        vapply(partitions, function(x) as.numeric(max(x) == length(x)), numeric(1))
      } else {
        vapply(partitions, seating_probability, numeric(1), alpha = alpha, theta = theta)
      }
      expect_equal(p, sequential, tolerance = 1e-12, info = info)
      expect_equal(sum(p), 1, tolerance = 1e-12, info = info)
      expect_identical(p == 0, log_p == -Inf, info = info)
      expect_equal(exp(log_p), p, tolerance = 1e-12, info = info)
      if (alpha == 0) {
        expect_identical(vapply(partitions, ddovix, numeric(1), theta = theta), p, info = info)
      }
    }
  }
})

test_that("the boundary laws are exact", {
  one_table <- rep(1L, 6)
  two_tables <- c(1L, 1L, 2L, 1L, 1L, 1L)
  singletons <- 1:6
  cases <- list(
    list(alpha = 0.3, theta = -0.3),
    list(alpha = 0, theta = 0),
    list(alpha = 0.99, theta = -0.99)
  )
  for (case in cases) {
    expect_identical(dgcrp(one_table, case$alpha, case$theta), 1)
    expect_identical(dgcrp(two_tables, case$alpha, case$theta), 0)
    expect_identical(dgcrp(two_tables, case$alpha, case$theta, log = TRUE), -Inf)
  }
  expect_identical(ddovix(one_table, theta = 0), 1)
  expect_identical(dgcrp(singletons, 0.4, Inf), 1)
  expect_identical(ddovix(two_tables, theta = Inf), 0)
  for (empty in list(integer(0), character(0), NULL, factor(character(0)))) {
    expect_identical(dgcrp(empty, 0.5, 1), 1)
    expect_identical(ddovix(empty, log = TRUE), 0)
  }
  expect_identical(dgcrp(7, 0.5, 1), 1)
})

test_that("only which customers share a table matters", {
  base <- c(1L, 2L, 1L, 3L, 2L, 1L, 4L)
  relabelled <- list(
    c(3L, 1L, 3L, 2L, 1L, 3L, 9L),
    c(1, 2, 1, 3, 2, 1, 4) + 0.5,
    c("b", "a", "b", "z", "a", "b", "q"),
    factor(c("b", "a", "b", "z", "a", "b", "q"), levels = c("unused", "z", "b", "a", "q")),
    matrix(c(1L, 2L, 1L, 3L, 2L, 1L, 4L), 7, 1),
    as.complex(c(1, 2, 1, 3, 2, 1, 4))
  )
  expected <- dgcrp(base, 0.35, 1.5)
  for (x in relabelled) {
    expect_identical(dgcrp(x, 0.35, 1.5), expected)
  }
  expect_identical(dgcrp(c(TRUE, FALSE, TRUE), 0.2, 1), dgcrp(c(1, 2, 1), 0.2, 1))
})

# For a million customers the law is checked against the seating sequence
# summed in logs, customer by customer.
test_that("log probabilities stay accurate for a million customers", {
  for (params in list(c(0.5, 1), c(0, 20), c(0.8, -0.5))) {
    alpha <- params[1]
    theta <- params[2]
    set.seed(5)
    x <- rgcrp(1e6, alpha, theta)
    i <- seq_along(x)[-1] - 1           # customers already seated
    seen_before <- ave(seq_along(x), x, FUN = seq_along)[-1] - 1
    tables_before <- cummax(x)[-length(x)]
    weight <- ifelse(seen_before > 0, seen_before - alpha, theta + tables_before * alpha)
    sequential <- sum(log(weight)) - sum(log(i + theta))
    # a million terms summed in double precision (valgrind has no long double)
    expect_equal(dgcrp(x, alpha, theta, log = TRUE), sequential, tolerance = 1e-10)
  }
})

test_that("bad labels are refused, and parameters out of range answered as base R answers them", {
  refused <- list(
    list(quote(dgcrp(c(1, NA, 2))), "must not contain NA labels"),
    list(quote(ddovix(factor(c("a", NA)))), "must not contain NA labels"),
    list(quote(dgcrp(list(1, list(2)))), "must be a vector or factor of table labels"),
    list(quote(dgcrp(matrix(c(1, NA), 1))), "must not contain NA labels"),
    list(quote(dgcrp(1:3, alpha = "0.5")), "`alpha` must be numeric"),
    list(quote(dgcrp(diag(2), partitions = "diagonals")), "`partitions` must be one of"),
    list(quote(dgcrp(1:3, log = NA)), "`log` must be TRUE or FALSE"),
    list(quote(ddovix(1:3, log = "yes")), "`log` must be TRUE or FALSE")
  )
  expect_all_refused(refused)
  # NaN where a parameter is out of range, with one warning; NA where missing
  expect_answered(quote(dgcrp(1:3, alpha = c(0.5, 1))), nan = 2)
  expect_answered(quote(dgcrp(1:3, alpha = c(-0.3, -0.5), theta = 1)), nan = 1)
  expect_answered(quote(dgcrp(1:3, alpha = 0.3, theta = c(-0.31, -0.3))), nan = 1)
  expect_answered(quote(dgcrp(1:3, alpha = c(0.2, 0.3), theta = c(0, -0.3 - 2^-52))), nan = 2)
  expect_answered(quote(ddovix(1:3, theta = c(1, -1))), nan = 2)
  expect_answered(quote(dgcrp(1:3, alpha = c(NaN, 0.1))), na = 1)
  expect_answered(quote(dgcrp(1:3, theta = c(1, NA))), na = 2)
  expect_identical(dgcrp(1:3, alpha = c(0.5, NA)), c(dgcrp(1:3, 0.5), NA))
  expect_identical(dgcrp(1:3, alpha = NaN), NaN)
})

# References without the cancellation: the seating probabilities of the
# one-table and the all-singletons partitions, multiplied in logs through
# log1p of each factor's distance from 1.
test_that("log probabilities keep their digits where the log-gamma form cancelled", {
  one_table <- function(n, alpha, theta) {
    seated <- seq_len(n - 1)
    share <- ((seated - 1) + (1 - alpha)) / (seated + theta)
    sum(ifelse(share < 0.5, log(share), log1p(-(theta + alpha) / (seated + theta))))
  }
  singletons <- function(n, alpha, theta) {
    seated <- seq_len(n - 1)
    sum(log1p(-seated * (1 - alpha) / (seated + theta)))
  }
  cases <- list(
    list(x = rep(1, 8), alpha = 1 - 1e-12, theta = 1, reference = one_table),
    list(x = rep(1, 8), alpha = 1 - 2^-40, theta = -(1 - 2^-40) + 2^-45, reference = one_table),
    list(x = rep(1, 1e6), alpha = 0, theta = 1e-6, reference = one_table),
    list(x = rep(1, 1e6), alpha = 0, theta = 0.01, reference = one_table),
    list(x = rep(1, 1e4), alpha = 2^-40, theta = 1e-8, reference = one_table),
    list(x = seq_len(1000), alpha = 0, theta = 1e10, reference = singletons),
    list(x = seq_len(1000), alpha = 0.999, theta = 1e7, reference = singletons),
    # many singletons near alpha = 1: the run's two integrals are each near
    # its length and differ by little
    list(x = seq_len(1e5), alpha = 1 - 2^-20, theta = 1, reference = singletons),
    list(x = seq_len(2e5), alpha = 0.9, theta = 0.5, reference = singletons)
  )
  for (case in cases) {
    n <- length(case$x)
    exact <- case$reference(n, case$alpha, case$theta)
    info <- sprintf("n = %d, alpha = %.17g, theta = %.17g", n, case$alpha, case$theta)
    log_p <- dgcrp(case$x, case$alpha, case$theta, log = TRUE)
    # relative, since a log probability near 0 is where digits go first
    expect_lte(abs(log_p / exact - 1), 1e-11, label = info)
  }
})

test_that("a matrix gives one value per column and a list one per element", {
  set.seed(8)
  draws <- replicate(5, rgcrp(9, 0.4, 1.5))
  one_by_one <- apply(draws, 2, dgcrp, alpha = 0.4, theta = 1.5)
  expect_identical(dgcrp(draws, 0.4, 1.5), one_by_one)
  colnames(draws) <- letters[1:5]
  expect_identical(dgcrp(draws, 0.4, 1.5, log = TRUE), setNames(log(one_by_one), letters[1:5]),
                   tolerance = 1e-14)
  labels <- list(first = c("a", "b", "a"), second = factor(c(2, 2)), third = integer(0))
  expect_identical(ddovix(labels, theta = 2),
                   c(first = ddovix(labels$first, 2), second = ddovix(c(2, 2), 2), third = 1))
  expect_identical(dgcrp(data.frame(x = c(1, 1), y = c(1, 2)), 0.5, 1), c(x = 0.25, y = 0.75))
  expect_identical(dgcrp(matrix(integer(0), 4, 0)), numeric(0))
  expect_identical(dgcrp(matrix(integer(0), 0, 2)), c(1, 1))
  expect_identical(dgcrp(list()), numeric(0))
})

test_that("MCMC output stored one partition per row is scored by row when asked", {
  set.seed(21)
  draws <- replicate(4, rgcrp(7, 0.3, 2))
  by_column <- dgcrp(draws, 0.3, 2)
  expect_identical(dgcrp(t(draws), 0.3, 2, partitions = "rows"), by_column)
  expect_identical(ddovix(t(draws), 2, partitions = "rows"), ddovix(draws, 2))
  named <- t(draws)
  rownames(named) <- paste0("iteration", 1:4)
  expect_named(dgcrp(named, 0.3, 2, partitions = "rows"), rownames(named))
  # a square matrix read the wrong way gives other values, with no warning
  square <- rbind(c(1, 1, 2), c(1, 2, 3), c(1, 1, 1))
  expect_false(identical(dgcrp(square, 0.5, 1), dgcrp(square, 0.5, 1, partitions = "rows")))
})

test_that("the parameters recycle against the partitions, one value per pair", {
  x <- c(1, 1, 2, 1, 3)
  expect_identical(dgcrp(x, c(0, 0.5), c(1, 2, 3)),
                   c(dgcrp(x, 0, 1), dgcrp(x, 0.5, 2), dgcrp(x, 0, 3)))
  partitions <- list(a = c(1, 2), b = c(1, 1))
  expect_identical(dgcrp(partitions, c(0.1, 0.2)),
                   c(a = dgcrp(c(1, 2), 0.1), b = dgcrp(c(1, 1), 0.2)))
  expect_identical(ddovix(x, c(1, 2)), c(ddovix(x, 1), ddovix(x, 2)))
  expect_identical(dgcrp(x, numeric(0)), numeric(0))
})
