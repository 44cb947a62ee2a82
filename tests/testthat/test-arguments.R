test_that("the R functions refuse bad arguments with clear messages", {
  bad_n <- "`n` must be a single whole number from 0 to 2147483647"
  refusals <- list(
    list(quote(rdovix(-1)), bad_n),
    list(quote(rdovix(2.5)), bad_n),
    list(quote(rdovix(NA)), bad_n),
    list(quote(rdovix(NaN)), bad_n),
    list(quote(rdovix(Inf)), bad_n),
    list(quote(rdovix(2^31)), bad_n),
    list(quote(rdovix(c(2, 3))), bad_n),
    list(quote(rdovix(integer(0))), bad_n),
    list(quote(rdovix("3")), bad_n),
    list(quote(rgcrp(TRUE)), bad_n),
    list(quote(rdovix(5, NA)), "`theta` must be a single non-missing number"),
    list(quote(rdovix(5, NaN)), "`theta` must be a single non-missing number"),
    list(quote(rdovix(5, "1")), "`theta` must be a single non-missing number"),
    list(quote(rdovix(5, c(1, 2))), "`theta` must be a single non-missing number"),
    list(quote(rdovix(5, NULL)), "`theta` must be a single non-missing number"),
    list(quote(rdovix(5, -0.1)), "theta must be >= 0"),
    list(quote(rdovix(5, -Inf)), "theta must be >= 0"),
    list(quote(rgcrp(5, NA)), "`alpha` must be a single non-missing number"),
    list(quote(rgcrp(5, NaN, NaN)), "`alpha` must be a single non-missing number"),
    list(quote(rgcrp(5, 0.5, NaN)), "`theta` must be a single non-missing number"),
    list(quote(rgcrp(5, 1)), "alpha must be in [0,1)"),
    list(quote(rgcrp(5, 1.5)), "alpha must be in [0,1)"),
    list(quote(rgcrp(5, -0.3)), "theta / |alpha| must be a whole number m >= 1"),
    list(quote(rgcrp(5, -0.3, 0)), "with alpha < 0, theta must be finite and > 0"),
    list(quote(rgcrp(5, Inf)), "alpha must be in [0,1)"),
    list(quote(rgcrp(5, 1, -5)), "alpha must be in [0,1)"),
    list(quote(rgcrp(5, 0.3, -0.31)), "theta must be >= -alpha"),
    # the nearest neighbours of the bound, so that a loosened check fails
    list(quote(rgcrp(5, 0.3, -0.3 - 2^-52)), "theta must be >= -alpha"),
    list(quote(rgcrp(5, 0, -1e-300)), "theta must be >= -alpha"),
    list(quote(rdovix(5, -1e-300)), "theta must be >= 0"),
    list(quote(rgcrp(5, 0, -0.5)), "theta must be >= -alpha"),
    list(quote(rgcrp(5, 0, -Inf)), "theta must be >= -alpha")
  )
  expect_all_refused(refusals)
})

test_that("the R functions accept the edges of the parameter range", {
  expect_lt(-0.3 - 2^-52, -0.3)  # the refused neighbour above is a distinct double
  set.seed(3)
  expect_identical(rgcrp(6, 0.3, -0.3), rep(1L, 6))
  expect_identical(rgcrp(6, -0, 0), rep(1L, 6))
  expect_identical(rdovix(6, -0), rep(1L, 6))
  expect_identical(rdovix(6, Inf), 1:6)
  expect_identical(rgcrp(6L, 0.999, Inf), 1:6)
  expect_identical(rdovix(0), integer(0))
  expect_identical(rgcrp(0, 0.5, 2), integer(0))
})

test_that("the routines answer n = 0 with an empty draw", {
  for (draw in list(function() .Call(C_rdovix_c, 0L, 1),
                    function() .Call(C_gcrp_c, 0L, 0.5, 1))) {
    set.seed(4)
    before <- random_state()
    expect_identical(draw(), integer(0))
    expect_identical(random_state(), before)
  }
})

test_that("the routines refuse a negative or missing n and empty arguments", {
  bad_n <- "n must be a non-negative integer"
  empty <- "each argument must have at least one element"
  refusals <- list(
    list(quote(.Call(C_rdovix_c, -1L, 1)), bad_n),
    list(quote(.Call(C_rdovix_c, NA_integer_, 1)), bad_n),
    list(quote(.Call(C_gcrp_c, -5L, 0.5, 1)), bad_n),
    list(quote(.Call(C_gcrp_c, NA_integer_, 0, 1)), bad_n),
    # the parameter checks come first
    list(quote(.Call(C_gcrp_c, -1L, 2, 1)), "alpha must be in [0,1)"),
    list(quote(.Call(C_gcrp_c, NA_integer_, 0.5, -1)), "theta must be >= -alpha"),
    list(quote(.Call(C_gcrp_c, 5L, 0.3, -0.3 - 2^-52)), "theta must be >= -alpha"),
    list(quote(.Call(C_gcrp_c, 5L, 0, -1e-300)), "theta must be >= -alpha"),
    list(quote(.Call(C_rdovix_c, integer(0), 1)), empty),
    list(quote(.Call(C_rdovix_c, 3L, double(0))), empty),
    list(quote(.Call(C_gcrp_c, integer(0), 0.5, 1)), empty),
    list(quote(.Call(C_gcrp_c, 3L, double(0), 1)), empty),
    list(quote(.Call(C_gcrp_c, 3L, 0.5, double(0))), empty),
    list(quote(.Call(C_gcrp_c, 3L, 0.5, NULL)), empty)
  )
  for (r in refusals) expect_refused(r[[1]], r[[2]], class = "simpleError")
})

test_that("the routines read only the first element of each argument", {
  set.seed(8)
  long <- .Call(C_gcrp_c, c(30L, 1L), c(0.4, 7), c(2, -9))
  set.seed(8)
  expect_identical(long, rgcrp(30, 0.4, 2))
})

# rgcrp() checks its common call inline and sends anything else to the
# gate: each condition of the inline check fails on its own here, and the
# call must be refused as the gate refuses it, with the gate's class.
test_that("rgcrp() refuses through its inline check as the gate does", {
  bad_n <- "`n` must be a single whole number from 0 to 2147483647"
  not_number <- function(arg) sprintf("`%s` must be a single non-missing number", arg)
  day <- as.Date("2026-01-05")
  refusals <- list(
    list(quote(rgcrp(-1, 0.5, 1)), bad_n),
    list(quote(rgcrp(-1L, 0.5, 1)), bad_n),
    list(quote(rgcrp(2.5, 0.5, 1)), bad_n),
    list(quote(rgcrp(NA_real_, 0.5, 1)), bad_n),
    list(quote(rgcrp(NA_integer_, 0.5, 1)), bad_n),
    list(quote(rgcrp(NaN, 0.5, 1)), bad_n),
    list(quote(rgcrp(Inf, 0.5, 1)), bad_n),
    list(quote(rgcrp(2^31, 0.5, 1)), bad_n),
    list(quote(rgcrp(2147483647.5, 0.5, 1)), bad_n),
    list(quote(rgcrp(c(2, 3), 0.5, 1)), bad_n),
    list(quote(rgcrp(numeric(0), 0.5, 1)), bad_n),
    list(quote(rgcrp("3", 0.5, 1)), bad_n),
    list(quote(rgcrp(structure(5, class = "Date"), 0.5, 1)), bad_n),
    list(quote(rgcrp(5, c(0.5, 0.5), 1)), not_number("alpha")),
    list(quote(rgcrp(5, numeric(0), 1)), not_number("alpha")),
    list(quote(rgcrp(5, NA_real_, 1)), not_number("alpha")),
    list(quote(rgcrp(5, "0.5", 1)), not_number("alpha")),
    list(quote(rgcrp(5, day - as.numeric(day), 1)), not_number("alpha")),
    list(quote(rgcrp(5, 0.5, c(1, 2))), not_number("theta")),
    list(quote(rgcrp(5, 0.5, numeric(0))), not_number("theta")),
    list(quote(rgcrp(5, 0.5, NA_real_)), not_number("theta")),
    list(quote(rgcrp(5, 0.5, day)), not_number("theta")),
    list(quote(rgcrp(5, 0.5, -Inf)), "theta must be >= -alpha"),
    list(quote(rgcrp(5, 1 - 2^-53, -1)), "theta must be >= -alpha"),
    list(quote(rgcrp(5, -2^-1074, 1)), "species is more than 2^53 can count", "dovix_beyond_reach"),
    list(quote(rgcrp(5, Inf, -Inf)), "alpha must be in [0,1)")
  )
  expect_all_refused(refusals)
})

# What the inline check takes must be drawn as the gate draws it: the
# same labels from the same seed as the gate's own path, at the edges of
# each range, with n given as a double or an integer.
test_that("rgcrp() draws through its inline check as through the gate", {
  cases <- expand.grid(n = c(0, -0, 1, 2, 300), alpha = c(-0, 0, 0.5, 1 - 2^-53),
                       theta = c(0, 1, 1e5, Inf), KEEP.OUT.ATTRS = FALSE)
  cases <- rbind(cases, data.frame(n = 40, alpha = c(0, 0.3, 1 - 2^-53), theta = c(-0, -0.3, -(1 - 2^-53))))
  for (r in seq_len(nrow(cases))) {
    n <- cases$n[r]
    alpha <- cases$alpha[r]
    theta <- cases$theta[r]
    info <- sprintf("n = %g, alpha = %.17g, theta = %g", n, alpha, theta)
    set.seed(r)
    through_gate <- dovix:::seated_labels(as.integer(n), alpha, theta)
    after_gate <- .Random.seed
    for (drawn_n in list(n, as.integer(n))) {
      set.seed(r)
      expect_identical(rgcrp(drawn_n, alpha, theta), through_gate, info = info)
      expect_identical(.Random.seed, after_gate, info = info)
    }
  }
  # names are no class: the inline check takes them, and drops them as the gate does
  set.seed(1)
  named <- rgcrp(c(n = 50), c(alpha = 0.5), c(theta = 2))
  set.seed(1)
  expect_identical(named, rgcrp(50L, 0.5, 2L))
})
