# Targets on the scan's running sum at table boundaries, or next to it,
# where the tie rule (c >= t joins the table) and the rounding of the sum
# decide: the generator hands out chosen uniforms, so each target
# t = u (i + theta) is known, and every seat must be the scan's.

test_that("customers are seated as their chosen uniforms dictate", {
  just_above_half <- 0.5 + 2^-32
  cases <- list(
    # t = 1.2 opens table 2, then t = 1.5 passes 1 and reaches 2 at table 2
    list(alpha = 0,   theta = 1, u = c(0.6, 0.5),
         expected = c(1L, 2L, 2L)),
    # t = 1 equals the size of table 1: a tie joins it
    list(alpha = 0,   theta = 1, u = 0.5, expected = c(1L, 1L)),
    # a tie with the running sum at the second table joins table 2 ...
    list(alpha = 0,   theta = 2, u = c(0.5, 0.5), expected = c(1L, 2L, 2L)),
    # ... and the smallest step past it opens table 3
    list(alpha = 0,   theta = 2, u = c(0.5, just_above_half),
         expected = c(1L, 2L, 3L)),
    # t = 0.7 passes the weight 0.5 of table 1; then t = 0.8 reaches 1.0
    list(alpha = 0.5, theta = 0, u = c(0.7, 0.4),
         expected = c(1L, 2L, 2L)),
    # t = 0.5 equals the weight 1 - 0.5 of table 1
    list(alpha = 0.5, theta = 0, u = 0.5, expected = c(1L, 1L)),
    # t = 1.5 u against 0.75: the tie at u = 0.5 joins, just above opens
    list(alpha = 0.25, theta = 0.5, u = 0.5, expected = c(1L, 1L)),
    list(alpha = 0.25, theta = 0.5, u = just_above_half, expected = c(1L, 2L)),
    # extreme uniforms: the smallest always joins table 1, the largest
    # opens a table whenever theta + K alpha is not negligible
    list(alpha = 0.5, theta = 1, u = rep(2^-32, 5), expected = rep(1L, 6)),
    list(alpha = 0.5, theta = 1, u = rep(1 - 2^-32, 5), expected = 1:6)
  )
  for (case in cases) {
    n <- length(case$u) + 1L
    label <- sprintf("alpha %g, theta %g, u %s", case$alpha, case$theta,
                     paste(format(case$u, digits = 12), collapse = " "))
    expect_identical(with_fed_uniforms(case$u, rgcrp(n, case$alpha, case$theta))$value,
                     case$expected, label = label)
    expect_identical(reference_labels(case$u, case$alpha, case$theta),
                     case$expected, label = paste("reference:", label))
    if (case$alpha == 0) {
      expect_identical(with_fed_uniforms(case$u, rdovix(n, case$theta))$value,
                       case$expected, label = label)
    }
  }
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

# Customers whose target sits on the running sum itself cannot be placed by
# any bound on its rounding: the kernel must evaluate the sum exactly, in a
# restaurant of up to two million tables, as the scan adds it up table by
# table. Each case seats a prefix, then aims customers at table boundaries.
# Besides common discounts, the alphas are chosen for their last bits:
# 2^-40 and 1 - 2^-38 make every step a tie in one binade of the sum
# (2^13 and 2^15 up); 0.5 + 2^-32 + 2^-33 - 2^-45 makes the weight of a big
# table round onto a tie near 2^20, which the sum then rounds away from
# 0.5 + 2^-32; 0.25 + 2^-43 + 2^-54 does so for a single customer's weight
# near 2^10, so that a whole binade is added table by table.
test_that("targets on the running sum of large restaurants are seated as the scan seats them", {
  cases <- data.frame(
    alpha = c(0.9, 0.95, 0.99, 1 / 3, 0.1, 2^-40, 1 - 2^-30, 0.5 + 2^-32 + 2^-33 - 2^-45,
              0.5 + 2^-37, 1 - 2^-38, 0.75 + 2^-40, 0.25 + 2^-43 + 2^-54),
    theta = c(1, 1, 1, 50, 3000, 1e5, 1, 1, 20, 1e4, 1, 1e4),
    n = c(4e5, 4e5, 2.2e6, 2e5, 1e5, 4e5, 3e4, 2.5e6, 3e5, 1e5, 1e5, 2e5)
  )
  for (r in seq_len(nrow(cases)))
    with(cases[r, ], expect_aimed_seats(alpha, theta, n, seed = r, count = 150))
})

# A restaurant whose running sum rounds the same way at every table, so that
# its rounding error grows as fast as the proven bound allows: one table of
# 8192 customers, then 4000 singletons, each adding 1 - 2^-40, a tie on the
# grid 2^-39 of the binade [2^13, 2^14) that goes to the even neighbour, the
# same one every time.
# With i + theta = 2^15 a uniform aims exactly at a running sum, or one
# grid step to either side, and the brackets must send it to the exact
# evaluation: with half the slack, 17 of these 27 customers were proven
# into the wrong table.
test_that("targets where the rounding error is largest are seated as the scan seats them", {
  alpha <- 2^-40
  big <- 8192
  singles <- 4000
  theta <- 2^15 - (big + singles)
  prefix_u <- c(rep(2^-32, big - 1), rep(1 - 2^-32, singles))
  expect_identical(linear_scan(prefix_u, alpha, theta), c(rep(1L, big), 1L + seq_len(singles)))
  sums <- Reduce(`+`, c(big, rep(1, singles)) - alpha, accumulate = TRUE)
  for (p in round(seq(17, 4000, length.out = 9))) {
    for (aim in sums[p] + c(-1, 0, 1) * 2^-39) {
      u <- c(prefix_u, aim / 2^15)
      fed <- with_fed_uniforms(u, rgcrp(big + singles + 1, alpha, theta))
      expect_identical(fed$value, linear_scan(u, alpha, theta),
                       info = sprintf("table %d, aim %.17g", p, aim))
    }
  }
})

# Aims that miss the running sum by 2^0 .. 2^24 grid steps, at tables all
# over restaurants of 10^5 to 10^6 tables: most fall inside the worst-case
# bound on its rounding, so the bound that follows the rounding binade by
# binade must place them. Besides common discounts: 1/3 and 0.1, whose
# binades alternate between a positive and a negative rounding; 0.9 and
# 0.123456789, where a big table's weight breaks the rule of a binade;
# 0.5 + 2^-37, where the zones around the powers of two hold many tables;
# 2^-40, where every step of a binade is a tie.
# Seating the customers since the bounds were last worked out, or halving
# the bound on the tables near a power of two, seats some of these
# customers one table off; so does ignoring the known rounding.
test_that("targets near the running sum are seated as the scan seats them", {
  cases <- data.frame(
    alpha = c(0.9, 0.99, 1 / 3, 0.1, 0.123456789, 0.5 + 2^-37, 2^-40, 0.95),
    theta = c(1, 1, 3e4, 3e4, 3e4, 1e4, 1e5, 1),
    n = c(1e6, 1e6, 3e5, 3e5, 3e5, 3e5, 4e5, 1e6)
  )
  for (r in seq_len(nrow(cases)))
    with(cases[r, ], expect_aimed_seats(alpha, theta, n, seed = r, count = 400, spread = 24))
})

# Tables opened after the bounds were worked out are bounded one by one. A
# customer aimed at a running sum has them worked out, three thousand more
# open a table each, and the last customers aim near the sums at those new
# tables. With alpha = 0.1 and about 1.5 million customers, each new table
# adds 0.4 grid steps of rounding, all the same way: leaving them out of
# the bound seats some of these customers one table off.
test_that("targets at tables opened since the bounds were worked out are seated as the scan seats them", {
  alpha <- 0.1
  theta <- 1000
  n <- 1.5e6
  set.seed(7)
  prefix_u <- runif(n - 1)
  set.seed(7)
  prefix <- rgcrp(n, alpha, theta)
  first <- boundary_uniforms(prefix, alpha, theta, 1, 7, newest = max(prefix) - 16)
  later_u <- c(prefix_u, first$u, rep(1 - 2^-32, 3000))
  later <- with_fed_uniforms(later_u, rgcrp(n + 3001, alpha, theta))$value
  expect_identical(max(later), max(prefix) + 3000L + (first$labels > max(prefix)))
  aimed <- boundary_uniforms(later, alpha, theta, 300, 7, spread = 24, newest = 2500)
  fed <- with_fed_uniforms(c(later_u, aimed$u), rgcrp(length(later) + 300, alpha, theta))
  expect_identical(fed$value[-seq_along(later)], aimed$labels)
})

# Draws of up to a thousand customers now plant the tree as soon as their
# scans grow long, and a customer whose target lies past the bracket of
# the whole sum opens a table without a scan. Each path is forced: theta
# of 1e4 and more opens a table for nearly every customer, so that the few
# who join scan hundreds of tables and the tree is planted within the
# prefix; theta = 0.5 without a discount keeps the tables under 17, where
# the scan is never left. The aimed customers take the total below their
# thousand, on the running sums of any table, or of the newest one, which
# is the whole sum: a tie there joins the last table, and one step past it
# opens a new one, on either path.
test_that("small draws on either path seat aimed targets as the scan seats them", {
  cases <- data.frame(
    alpha = c(0, 0.1, 0.3, 0.9, 0.5, 0, 0.5, 0.1, 0.9),
    theta = c(1e4, 1e5, 2e4, 1e4, 1e3, 0.5, 0.2, 1, 0.1),
    n = c(600, 500, 400, 300, 500, 700, 300, 600, 40)
  )
  for (r in seq_len(nrow(cases))) {
    alpha <- cases$alpha[r]
    theta <- cases$theta[r]
    n <- cases$n[r]
    set.seed(r)
    prefix_u <- runif(n - 1)
    prefix <- linear_scan(prefix_u, alpha, theta)
    for (newest in c(0L, 1L, 3L)) {
      aimed <- boundary_uniforms(prefix, alpha, theta, 300, r + 10 * newest, newest = newest)
      fed <- with_fed_uniforms(c(prefix_u, aimed$u), rgcrp(n + 300, alpha, theta))
      info <- sprintf("alpha = %g, theta = %g, n = %d, newest = %d, tables = %d",
                      alpha, theta, n, newest, max(prefix))
      expect_identical(fed$value, c(prefix, aimed$labels), info = info)
      expect_identical(fed$left, 0, info = info)
    }
  }
})

# Without an aim, from the first customer: every draw of 2 to 200
# customers in regimes of few and of many tables.
test_that("every small draw is the scan's, whatever its size", {
  for (params in list(c(0, 1), c(0, 1e5), c(0.5, 1e3), c(0.9, 1), c(0.75, 5))) {
    for (n in c(2:40, seq(45, 200, by = 5))) {
      expect_scan_draw(n, n, params[1], params[2])
    }
  }
})
