# The seating of a planted tree is built twice, with the portable node
# operations and with those of AVX2, which the kernel takes where the
# processor has it; DOVIX_PORTABLE_NODES makes it take the portable ones.
# Both must seat every customer as the scan does, aimed targets included,
# so the cases of the other seating tests that reach the tree, the
# discounts and the rounding maps are run here with the portable form too.

test_that("the portable node operations seat as the scan seats them", {
  cases <- data.frame(
    alpha = c(0, 0, 0.5, 0.9, 0.1, 1 - 2^-20, 2^-30, 0.6),
    theta = c(3000, 30, 1, 1, 5000, 1, 1000, -0.6),
    n = c(60000, 40000, 60000, 25000, 20000, 6000, 30000, 20000)
  )
  with_portable_nodes(for (r in seq_len(nrow(cases))) {
    with(cases[r, ], expect_scan_draw(r, n, alpha, theta))
  })
})

test_that("the portable node operations seat aimed targets as the scan seats them", {
  cases <- data.frame(
    alpha = c(0.9, 0.99, 1 / 3, 0.5 + 2^-37, 2^-40, 0, 0.3),
    theta = c(1, 1, 50, 20, 1e5, 1e4, 2e4),
    n = c(4e5, 2e5, 2e5, 3e5, 4e5, 600, 400),
    spread = c(24, 0, 24, 0, 24, 0, 0)
  )
  with_portable_nodes(for (r in seq_len(nrow(cases))) {
    with(cases[r, ], expect_aimed_seats(alpha, theta, n, seed = r, count = 150, spread = spread))
  })
})

# The same seed gives the same labels whichever form the kernel takes,
# where the tree is deep and the rounding maps are taken many times.
test_that("both forms of the node operations draw the same labels", {
  skip_if_not(has_avx2(), "this processor has no AVX2, so the kernel has one form to take")
  for (params in list(c(0.9, 1, 2e6), c(0.5, 1e4, 1e6), c(0, 1e5, 1e6), c(0.99, 1000, 1e6))) {
    set.seed(41)
    chosen <- rgcrp(params[3], params[1], params[2])
    set.seed(41)
    portable <- with_portable_nodes(rgcrp(params[3], params[1], params[2]))
    expect_identical(chosen, portable, info = paste(params, collapse = ", "))
  }
})
