# Both samplers against the plain-R seating rule, draw for draw: the labels
# and the generator's state afterwards, which must be where runif(n - 1)
# leaves it.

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
