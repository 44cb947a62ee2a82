# The frequencies of every partition of a few customers, drawn with a fixed
# seed, against the law that dgcrp() and ddovix() compute.
test_that("draws follow the partition law", {
  n <- 5L
  partitions <- all_partitions(n)
  keys <- vapply(partitions, paste, character(1), collapse = "")
  cases <- list(
    list(alpha = 0,   theta = 1,    draw = function() rdovix(n, 1), law = ddovix),
    list(alpha = 0,   theta = 3.5,  draw = function() rgcrp(n, 0, 3.5)),
    list(alpha = 0.5, theta = 1,    draw = function() rgcrp(n, 0.5, 1)),
    list(alpha = 0.3, theta = -0.2, draw = function() rgcrp(n, 0.3, -0.2))
  )
  set.seed(20261216)
  for (case in cases) {
    p <- if (is.null(case$law)) {
      vapply(partitions, dgcrp, numeric(1), alpha = case$alpha, theta = case$theta)
    } else {
      vapply(partitions, case$law, numeric(1), theta = case$theta)
    }
    draws <- vapply(seq_len(20000), function(j) paste(case$draw(), collapse = ""),
                    character(1))
    expect_true(all(draws %in% keys))
    observed <- tabulate(match(draws, keys), nbins = length(keys))
    expect_gt(chi_square_p(observed, p), 1e-3,
              label = sprintf("alpha %g, theta %g", case$alpha, case$theta))
  }
})
