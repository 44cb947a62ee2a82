# Sums over runs of customers, against their terms added one by one (sum()
# accumulates in long double), and against themselves split in two where the
# terms are too many to add.
run_kinds <- list(
  inverse = list(kind = power_run(1), term = function(t, i, extra) 1 / t),
  weighted_inverse = list(kind = power_run(1, 1), term = function(t, i, extra) i / t),
  inverse_square = list(kind = power_run(2), term = function(t, i, extra) 1 / t^2),
  weighted_square = list(kind = power_run(2, 1), term = function(t, i, extra) i / t^2),
  doubly_weighted = list(kind = power_run(2, 2), term = function(t, i, extra) i^2 / t^2),
  log = list(kind = log_run, term = function(t, i, extra) log(t)),
  shift = list(kind = shift_run, term = function(t, i, extra) log1p(extra$shift / t)),
  shift_rate = list(kind = shift_rate_run, term = function(t, i, extra) {
    log1p(extra$shift / t) / extra$shift
  }),
  even = list(kind = even_run, term = function(t, i, extra) {
    outer <- extra$outer
    inner <- outer - extra$gap
    # far from the pairs, from the series sum_k h_k / (k t^2k)
    series <- 0
    for (k in 1:8) {
      h <- 0
      for (l in 0:(k - 1)) h <- h + (inner / t^2)^l * (outer / t^2)^(k - 1 - l)
      series <- series + h / (k * t^2)
    }
    ifelse(max(inner, outer) < 1e-3 * t^2, series, log1p(extra$gap / (t^2 - outer)) / extra$gap)
  }),
  share = list(kind = share_run, term = function(t, i, extra) {
    complement <- extra$complement + (i - 1) * extra$complement_step
    -log1p(complement / t)
  })
)

# two even pairs: a second difference about t (inner shift^2, outer 0), and
# pairs t -+ (1/2 - shift) and t -+ 1/2, whose gap is shift (1 - shift)
even_extra <- function(shift) {
  if (shift < 0.25) list(outer = 0, gap = -shift^2) else list(outer = 0.25, gap = shift * (1 - shift))
}

# the even runs are taken only for pairs within the first weight and the step
extra_for <- function(name, shift, complement, start = Inf, step = Inf) {
  switch(name, shift = , shift_rate = list(shift = shift),
         even = even_extra(max(min(shift, start / 2, step / 2), 1e-300)),
         share = list(complement = complement, complement_step = 0.25), list())
}

test_that("a run is the sum of its terms, at the edges of its parameters", {
  cases <- expand.grid(start = c(1e-9, 0.3, 1, 64, 1e9), step = c(0, 1e-300, 1e-9, 0.01, 1, 3),
                       count = c(1, 40, 5000), shift = c(1e-12, 2.5, 1e7))
  for (name in names(run_kinds)) {
    kind <- run_kinds[[name]]
    for (r in seq_len(nrow(cases))) {
      start <- cases$start[r]
      step <- cases$step[r]
      count <- cases$count[r]
      extra <- extra_for(name, cases$shift[r], cases$shift[r], start, step)
      i <- seq_len(count)
      direct <- sum(kind$term(start + (i - 1) * step, i, extra))
      run <- do.call(run_sum, c(list(kind$kind, start, step, count), extra))
      # log t near t = 1 keeps only the absolute error of t itself
      allowed <- 1e-13 * abs(direct) + if (name == "log") count * 4e-16 else 0
      expect_lte(abs(run - direct) / allowed, 1,
                 label = sprintf("%s, start %g, step %g, count %g, %s", name, start, step, count,
                                 paste(unlist(extra), collapse = " ")))
    }
  }
})

test_that("a run of 1e12 customers is the sum of its two halves", {
  set.seed(3)
  for (name in names(run_kinds)) {
    kind <- run_kinds[[name]]$kind
    for (r in 1:20) {
      start <- 10^runif(1, -6, 9)
      step <- 10^runif(1, -12, 1)
      count <- floor(10^runif(1, 3, 12))
      split <- floor(count * runif(1))
      extra <- extra_for(name, 10^runif(1, -9, 6), runif(1), start, step)
      later <- extra
      if (name == "share") later$complement <- extra$complement + split * 0.25
      whole <- do.call(run_sum, c(list(kind, start, step, count), extra))
      first <- do.call(run_sum, c(list(kind, start, step, split), extra))
      second <- do.call(run_sum, c(list(kind, start + split * step, step, count - split,
                                        first = split + 1), later))
      expect_lte(abs(whole - first - second) / max(abs(c(whole, first, second))), 1e-13,
                 label = sprintf("%s, start %g, step %g, count %g at %g", name, start, step,
                                 count, split))
    }
  }
})

test_that("the rates keep their digits where the shift underflows against the weights", {
  start <- c(1, 1e6)
  for (count in c(10, 1e12)) {
    inverse <- run_sum(power_run(1), start, 1, count)
    inverse_square <- run_sum(power_run(2), start, 1, count)
    expect_equal(run_sum(shift_rate_run, start, 1, count, shift = 1e-310), inverse,
                 tolerance = 1e-14)
    expect_equal(run_sum(even_run, start, 1, count, outer = 0, gap = -1e-300), inverse_square,
                 tolerance = 1e-14)
    # 1 / (t^2 - 1/4) = 1 / (t - 1/2) - 1 / (t + 1/2)
    expect_equal(run_sum(even_run, start, 1, count, outer = 0.25, gap = 1e-310),
                 count / ((start - 0.5) * (start + count - 0.5)), tolerance = 1e-14)
    expect_equal(run_sum(shift_run, start, 1, count, shift = 1e-310) / 1e-310, inverse,
                 tolerance = 1e-6)
  }
})
