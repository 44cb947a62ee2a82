# The generator is primed with exact uniforms, so each target t = u (i + theta)
# is known and the tie rule (c >= t joins the table) can be hit exactly.

test_that("customers are seated as their chosen uniforms dictate", {
  just_above_half <- 0.5 + 2^-32
  cases <- list(
    # t = 1.2 opens table 2, then t = 1.5 passes 1 and reaches 2 at table 2
    list(alpha = 0,   theta = 1, u = c(representable(0.6), 0.5),
         expected = c(1L, 2L, 2L)),
    # t = 1 equals the size of table 1: a tie joins it
    list(alpha = 0,   theta = 1, u = 0.5, expected = c(1L, 1L)),
    # a tie with the running sum at the second table joins table 2 ...
    list(alpha = 0,   theta = 2, u = c(0.5, 0.5), expected = c(1L, 2L, 2L)),
    # ... and the smallest step past it opens table 3
    list(alpha = 0,   theta = 2, u = c(0.5, just_above_half),
         expected = c(1L, 2L, 3L)),
    # t = 0.7 passes the weight 0.5 of table 1; then t = 0.8 reaches 1.0
    list(alpha = 0.5, theta = 0, u = c(representable(0.7), representable(0.4)),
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
    expect_identical(with_uniforms(case$u, rgcrp(n, case$alpha, case$theta)),
                     case$expected, label = label)
    expect_identical(reference_labels(case$u, case$alpha, case$theta),
                     case$expected, label = paste("reference:", label))
    if (case$alpha == 0) {
      expect_identical(with_uniforms(case$u, rdovix(n, case$theta)),
                       case$expected, label = label)
    }
  }
})
