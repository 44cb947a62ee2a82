# The limits of cost and size: as ?dovix_limits lists them, moved by their
# options and by nothing else, and refused in the package's words when set
# to something that is not a limit.

test_that("?dovix_limits lists every limit with its default, and the options there are", {
  page <- tools::Rd_db("dovix")[["dovix_limits.Rd"]]
  text <- capture.output(tools::Rd2txt(page, options = list(code_quote = FALSE, underline_titles = FALSE)))
  rows <- regmatches(text, regexec("^ +([a-z_]+) +([0-9e^.]+) +[a-z]", text))
  rows <- do.call(rbind, rows[lengths(rows) == 3L])
  listed <- setNames(vapply(rows[, 3], function(x) eval(parse(text = x)), 1), rows[, 2])
  expect_identical(listed[names(limit_defaults)], limit_defaults)
  expect_setequal(names(listed), names(limit_defaults))
  options_text <- paste(text[grep("^Options", text):length(text)], collapse = " ")
  named <- regmatches(options_text, gregexpr("dovix\\.[a-z_]+", options_text))[[1]]
  expect_setequal(unique(sub("^dovix\\.", "", named)), settable_limits)
})

test_that("each option moves its limit, and only its own", {
  on.exit(options(dovix.max_seconds = NULL, dovix.exact_seconds = NULL, dovix.max_draw_seconds = NULL,
                  dovix.max_configurations = NULL, dovix.max_gigabytes = NULL,
                  dovix.posterior_grid = NULL))
  # an exact law's chain, and a negative discount's far tails in logs
  withr_options <- function(values, code) {
    old <- options(values)
    on.exit(options(old))
    force(code)
  }
  withr_options(list(dovix.max_seconds = 1e-4), {
    expect_refused(quote(ptables(10, 2e4, 0.5, 1)), "up to about 1e-04 seconds of work",
                   "dovix_beyond_reach")
  })
  # the far tail's chain in logs costs some 0.03 s where the law's own costs 0.013
  withr_options(list(dovix.max_seconds = 0.02), {
    expect_refused(quote(dtables(3, 3000, -200, 1200, log = TRUE)), "the law's far tails are out of reach",
                   "dovix_beyond_reach")
  })
  withr_options(list(dovix.exact_seconds = 1e-9, dovix.max_draw_seconds = 1e-9,
                     dovix.max_configurations = 1, dovix.posterior_grid = 1e12,
                     dovix.max_gigabytes = 1e3), {
    expect_gt(ptables(10, 2e4, 0.5, 1), 0)
    expect_lt(dtables(3, 3000, -200, 1200, log = TRUE), -800)
  })
  # past exact_seconds a discounted law comes from its contour window, not
  # the chain: the two agree to their accuracy, not to the last digit
  by_chain <- ptables(c(80, 100, 120), 2000, 0.5, 1)
  by_contour <- withr_options(list(dovix.exact_seconds = 1e-9), ptables(c(80, 100, 120), 2000, 0.5, 1))
  expect_false(identical(by_contour, by_chain))
  expect_relative(by_contour, by_chain, 1e-11)
  # predict()'s band: exact where the chain is cheap, the limit law past
  # the option (a contour window would pass the exact law's budget)
  fit <- fit_gcrp(frequencies = tomato_est)
  expect_identical(predict(fit, 1000)$method, "exact")
  withr_options(list(dovix.exact_seconds = 1e-9, dovix.max_seconds = 1e-9),
                expect_identical(predict(fit, 1000)$method, "limit"))
  # draws given k, by their own limit
  withr_options(list(dovix.max_draw_seconds = 1e-6), {
    expect_refused(quote(rsizes_given(10, 1e5, 300)), "draws given k = 300 classes of n = 100,000 genes",
                   "dovix_beyond_reach")
  })
  withr_options(list(dovix.max_seconds = 1e-9), expect_identical(dim(rsizes_given(2, 1e5, 300)), c(300L, 2L)))
  # the exact tests' enumeration: 62,740 configurations are enumerated, fewer
  # are drawn when the option says so
  x <- c(20, 10, 8, 6, 5, 4, 3, 2, 1, 1)
  expect_true(homozygosity_test(x)$exact)
  withr_options(list(dovix.max_configurations = 1e4), expect_false(homozygosity_test(x, nsim = NULL)$exact))
  # memory, and the posterior's grid
  withr_options(list(dovix.max_gigabytes = 1e-6), {
    expect_refused(quote(rsizes(1e5, 0.5, 1)), "tables are expected, whose sizes would take",
                   "dovix_beyond_reach")
  })
  withr_options(list(dovix.posterior_grid = 10), {
    expect_refused(quote(rposterior(2, c(1, 1, 2, 3, 3, 3))), "enveloped on a grid of 10 points",
                   "dovix_beyond_reach")
  })
})

test_that("an option that is not a limit is refused as an invalid argument", {
  for (value in list(0, -1, c(1, 2), "600", NA_real_, TRUE)) {
    old <- options(dovix.max_seconds = value)
    expect_refused(quote(ptables(10, 100, 0.5, 1)), "option `dovix.max_seconds` must be a single number > 0")
    options(old)
  }
})

test_that("the documented limits are the ones at work", {
  # the exact law's ten minutes, in the words of its refusal, with why the
  # contour window does not serve: 3.3e8 counts would not fit in 1 gigabyte
  expect_refused(quote(ptables(500, 1e9, 0.9, 1)),
                 "(it is computed up to about 10 minutes of work), and its contour integrals do not serve",
                 "dovix_beyond_reach")
  # a Gibbs step without a discount draws nothing a table, whatever k
  expect_length(update_theta(c(1, 2), 1e12, 2e8, alpha = 0), 2L)
  # counts past doubles given k are out of reach, not out of range
  expect_refused(quote(expected_homozygosity(2^53, 2)), "`n` must be below 2^53", "dovix_beyond_reach")
})

test_that("the base's small helpers keep their contracts", {
  expect_identical(vapply(c(1, 59, 60, 90, 3600, 86400 * 2), duration, ""),
                   c("1 second", "59 seconds", "1 minute", "1.5 minutes", "1 hour", "2 days"))
  expect_identical(least_count_reaching(function(j) j / 10, 0.5, 0, 10), 5)
  expect_identical(log_add(c(-Inf, -Inf, 0), c(-Inf, 0, -Inf)), c(-Inf, 0, 0))
  # an internal error is no refusal: it keeps its own call
  error <- tryCatch(with_front_call(stop("an internal fault"), call = quote(front())), error = identity)
  expect_false(identical(conditionCall(error), quote(front())))
  # sizes that hold no table are no sizes of the partition
  pdf(NULL)
  on.exit(dev.off())
  spectrum <- plot(fit_gcrp(frequencies = c(`1` = 5, `2` = 3, `50` = 0)))
  expect_identical(spectrum$size, c(1, 2))
})
