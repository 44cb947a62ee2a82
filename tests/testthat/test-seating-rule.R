# Draws against the seating rule itself, draw for draw, and the generator's
# state after them, which must be where runif(n - 1) leaves it: the plain-R
# rule at a few hundred customers, the compiled table-by-table scan at many
# thousands of tables, and labels recorded from a build that scanned every
# table.

grid <- expand.grid(
  seed = c(1L, 20L, 333L),
  n = c(1L, 2L, 3L, 10L, 250L),
  parameters = seq_len(9L)
)
parameters <- data.frame(
  alpha = c(0,   0,    0,  0.5, 0.3,  0.9, 0.1, 0.75, 1 - 2^-20),
  theta = c(1, 0.3,   40,    1, -0.3,   5,   0,  -0.2,        2)
)

compare_draw <- function(draw, seed, n, alpha, theta) {
  set.seed(seed)
  expected <- reference_draw(n, alpha, theta)
  expected_state <- random_state()
  set.seed(seed)
  labels <- draw()
  list(labels = identical(labels, expected),
       state = identical(random_state(), expected_state))
}

test_that("rgcrp() seats every customer as the reference rule does", {
  for (r in seq_len(nrow(grid))) {
    g <- grid[r, ]
    p <- parameters[g$parameters, ]
    same <- compare_draw(function() rgcrp(g$n, p$alpha, p$theta),
                         g$seed, g$n, p$alpha, p$theta)
    label <- sprintf("seed %d, n %d, alpha %g, theta %g",
                     g$seed, g$n, p$alpha, p$theta)
    expect_true(same$labels, label = label)
    expect_true(same$state, label = label)
  }
})

test_that("rdovix() and rgcrp(alpha = 0) both follow the reference rule", {
  for (theta in c(0, 0.3, 1, 40)) {
    for (seed in c(5L, 6L)) {
      one <- compare_draw(function() rdovix(300, theta), seed, 300, 0, theta)
      two <- compare_draw(function() rgcrp(300, 0, theta), seed, 300, 0, theta)
      label <- sprintf("seed %d, theta %g", seed, theta)
      expect_true(all(unlist(c(one, two))), label = label)
    }
  }
})

test_that("parameters the R functions refuse still behave in the routines", {
  # theta <= 0 lets no second table open; NaN and Inf make every
  # comparison fail, so every customer opens a table.
  n <- 40L
  ones <- rep(1L, n)
  cases <- list(
    list(routine = "rdovix", args = list(0),        expected = ones),
    list(routine = "rdovix", args = list(-0.2),     expected = ones),
    list(routine = "rdovix", args = list(-3),       expected = ones),
    list(routine = "rdovix", args = list(Inf),      expected = seq_len(n)),
    list(routine = "rdovix", args = list(NaN),      expected = seq_len(n)),
    list(routine = "gcrp",   args = list(0, 0),     expected = ones),
    list(routine = "gcrp",   args = list(0.3, -0.3), expected = ones),
    list(routine = "gcrp",   args = list(0.6, -0.6), expected = ones),
    list(routine = "gcrp",   args = list(NaN, 1),   expected = seq_len(n)),
    list(routine = "gcrp",   args = list(0.5, NaN), expected = seq_len(n)),
    list(routine = "gcrp",   args = list(0.5, Inf), expected = seq_len(n))
  )
  for (case in cases) {
    routine <- if (case$routine == "rdovix") C_rdovix_c else C_gcrp_c
    set.seed(9)
    labels <- do.call(.Call, c(list(routine, n), case$args))
    state <- random_state()
    set.seed(9)
    runif(n - 1)
    label <- paste(case$routine, paste(case$args, collapse = ", "))
    expect_identical(labels, case$expected, label = label)
    expect_identical(state, random_state(), label = label)
  }
})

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

test_that("parameters that open a table for every customer stay linear in n", {
  n <- 200000L
  expect_identical(.Call(dovix:::C_rdovix_c, n, Inf), seq_len(n))
  expect_identical(.Call(dovix:::C_gcrp_c, n, NaN, 1), seq_len(n))
  expect_identical(.Call(dovix:::C_gcrp_c, n, 0.5, NaN), seq_len(n))
  expect_identical(rgcrp(n, 0.5, Inf), seq_len(n))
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
