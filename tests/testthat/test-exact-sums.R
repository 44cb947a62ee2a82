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

# Draws from the build that scanned every table for such customers, which
# agreed with the scan: millions of customers, up to 2.8 million tables.
test_that("large draws keep their recorded labels", {
  recorded <- list(
    list(alpha = 0.9, theta = 1, n = 3e6, seed = 101, md5 = "8372e46c0961ba762d18ad2712b8043e"),
    list(alpha = 0.95, theta = 1, n = 3e6, seed = 102, md5 = "547e0d6e223f019d567b96bd5977ade6"),
    list(alpha = 0.99, theta = 1, n = 3e6, seed = 103, md5 = "6de26c2c363ca6ac9d9222b68542dcaa"),
    list(alpha = 0.99, theta = 1000, n = 2e6, seed = 104, md5 = "ccbf6f21697e115825e23b66bb832a9c"),
    list(alpha = 2^-40, theta = 1e5, n = 2e6, seed = 106, md5 = "d528e78bcba05c91eed8b168fa49f59b")
  )
  for (case in recorded) {
    set.seed(case$seed)
    x <- rgcrp(case$n, case$alpha, case$theta)
    bytes <- tempfile()
    writeBin(x, bytes, endian = "little")
    expect_identical(unname(tools::md5sum(bytes)), case$md5,
                     info = sprintf("alpha = %g, theta = %g", case$alpha, case$theta))
    unlink(bytes)
  }
})

test_that("the first m labels of a draw of n are the draw of m", {
  for (params in list(c(0.9, 1, 1e6), c(0.5, 1e3, 3e5), c(0, 50, 2e5))) {
    set.seed(12)
    long <- rgcrp(params[3], params[1], params[2])
    for (m in c(1, 17, 5000, round(params[3] / 3))) {
      set.seed(12)
      expect_identical(rgcrp(m, params[1], params[2]), long[seq_len(m)])
    }
  }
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
