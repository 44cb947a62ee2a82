# Restaurants with thousands of tables are seated by a tree search; these
# tests hold it to the table-by-table scan, draw for draw.

test_that("the compiled scan agrees with the plain-R reference", {
  for (params in list(c(0, 1), c(0.5, 2), c(0.3, 40), c(0.9, -0.9))) {
    set.seed(11)
    u <- runif(400)
    expect_identical(linear_scan(u, params[1], params[2]),
                     reference_labels(u, params[1], params[2]))
  }
})

test_that("draws with many tables match the scan and take n - 1 uniforms", {
  cases <- data.frame(
    alpha = c(0, 0, 0.5, 0.75, 0.9, 0.1, 0.3, 1 - 2^-20, 2^-30, 0.5, 0.6),
    theta = c(3000, 30, 1, 1, 1, 5000, 200, 1, 1000, 500, -0.6),
    n = c(60000, 40000, 60000, 40000, 25000, 20000, 40000, 6000, 30000, 40000, 20000)
  )
  for (r in seq_len(nrow(cases))) {
    with(cases[r, ], expect_scan_draw(r, n, alpha, theta))
  }
  drawn <- expect_scan_draw(99, 50000, 0, 1500, draw = rdovix(50000, theta = 1500))
  expect_gt(max(drawn), 16^3)
})

# Targets placed exactly on, and one step either side of, the running sum at
# a table boundary: among the first 16 tables, at their end, and far down
# the list where the sum has rounded away from S(p) - p * alpha, so a search
# that trusted that estimate would seat them wrongly.  The customer just
# before joins table 1, which shifts every later boundary by one.
test_that("targets on the rounded running sum are seated as the scan seats them", {
  seated <- 3000
  scale <- 2^14                       # i + theta is a power of two, so t = u * 2^14 exactly
  theta <- scale - (seated + 1)
  for (alpha in c(0, 0.1, 0.3, 0.9)) {
    set.seed(7)
    prefix <- c(runif(seated - 1), 2^-32)
    labels <- linear_scan(prefix, alpha, theta)
    expect_identical(labels[seated + 1], 1L)
    occupancy <- tabulate(labels)
    running <- Reduce(function(c, m) c + (m - alpha), occupancy, 0, accumulate = TRUE)[-1]
    estimate <- cumsum(occupancy) - seq_along(occupancy) * alpha
    tables <- c(1, 2, 7, 15, 16, 17, round(seq(length(occupancy) * 0.2, length(occupancy) - 1, length.out = 30)))
    if (alpha > 0) {
      # the fixture must contain the fault it guards against
      expect_true(any(running[tables] != estimate[tables]))
    }
    for (p in tables) {
      step <- 2^(floor(log2(running[p])) - 52)
      for (target in running[p] + c(-step, 0, step)) {
        u <- c(prefix, target / scale)
        fed <- with_fed_uniforms(u, rgcrp(seated + 2, alpha, theta))
        info <- sprintf("alpha = %g, table %d, target %.17g", alpha, p, target)
        expect_identical(fed$value, linear_scan(u, alpha, theta), info = info)
        expect_identical(fed$left, 0, info = info)
      }
    }
  }
})

# The same kind of target, now with more customers drawn after it: some sit
# in the first tables, some far down the list.  Customers are seated in
# small groups, so when the rounded target sends its customer to the
# table-by-table scan, the customers after it must still see exactly the
# counts the scan would have left.
test_that("customers after one on a rounded sum are seated as the scan seats them", {
  seated <- 3000
  scale <- 2^14
  theta <- scale - (seated + 1)
  for (alpha in c(0.1, 0.9)) {
    set.seed(7)
    prefix <- c(runif(seated - 1), 2^-32)
    labels <- linear_scan(prefix, alpha, theta)
    occupancy <- tabulate(labels)
    running <- Reduce(function(c, m) c + (m - alpha), occupancy, 0, accumulate = TRUE)[-1]
    far <- round(length(occupancy) * c(0.3, 0.6, 0.9))
    mid_table <- (running[far] + running[far + 1]) / 2
    later_targets <- c(0.01, mid_table[1], 0.02, mid_table[2], mid_table[3], 0.03, mid_table[1])
    later <- later_targets / (scale + seq_along(later_targets))
    for (p in round(seq(length(occupancy) * 0.2, length(occupancy) - 1, length.out = 12))) {
      step <- 2^(floor(log2(running[p])) - 52)
      for (target in running[p] + c(-step, 0, step)) {
        u <- c(prefix, target / scale, later)
        fed <- with_fed_uniforms(u, rgcrp(length(u) + 1, alpha, theta))
        info <- sprintf("alpha = %g, table %d, target %.17g", alpha, p, target)
        expect_identical(fed$value, linear_scan(u, alpha, theta), info = info)
      }
    }
  }
})

test_that("parameters that open a table for every customer stay linear in n", {
  n <- 200000L
  expect_identical(.Call(dovix:::C_rdovix_c, n, Inf), seq_len(n))
  expect_identical(.Call(dovix:::C_gcrp_c, n, NaN, 1), seq_len(n))
  expect_identical(.Call(dovix:::C_gcrp_c, n, 0.5, NaN), seq_len(n))
  expect_identical(rgcrp(n, 0.5, Inf), seq_len(n))
})
