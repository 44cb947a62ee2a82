# A refusal in the package's own words: a condition of the package's class
# for it (an argument it cannot take, or work out of reach), naming the
# call that was made rather than an internal function, holding `message`,
# and raised before the random generator is touched. The compiled routines'
# own refusals, which the package's functions never reach, are R's plain
# errors (class = "simpleError").
expect_refused <- function(call, message, class = "dovix_invalid_argument", env = parent.frame()) {
  label <- paste(deparse(call), collapse = " ")
  set.seed(11)
  before <- random_state()
  condition <- tryCatch({
    eval(call, env)
    NULL
  }, error = identity)
  expect(!is.null(condition), sprintf("%s was not refused", label))
  if (is.null(condition)) return(invisible())
  expect(inherits(condition, class),
         sprintf("%s was refused with a condition of class %s, not %s: %s", label,
                 paste(class(condition), collapse = "/"), class, conditionMessage(condition)))
  expect(grepl(message, conditionMessage(condition), fixed = TRUE),
         sprintf("%s was refused with \"%s\", not \"%s\"", label, conditionMessage(condition), message))
  # the routines' errors name whichever closure called .Call()
  front_end <- startsWith(class, "dovix_")
  expect(!front_end || is_call_made(conditionCall(condition), call),
         sprintf("%s was refused as %s", label, paste(deparse(conditionCall(condition)), collapse = " ")))
  expect(identical(random_state(), before), sprintf("%s moved the random generator", label))
}

# The call as made, or, for a method, the call of that method that R
# dispatched it to (predict(fit, 1) as predict.gcrp_fit(fit, 1)).
is_call_made <- function(refused, call) {
  if (identical(refused, call)) return(TRUE)
  if (!is.call(refused) || !is.name(refused[[1L]]) || !is.name(call[[1L]])) return(FALSE)
  method <- startsWith(as.character(refused[[1L]]), paste0(as.character(call[[1L]]), "."))
  method && identical(as.list(refused)[-1L], as.list(call)[-1L])
}

# A list of cases, each a quoted call and the message of its refusal, and
# optionally its class.
expect_all_refused <- function(cases, env = parent.frame()) {
  for (case in cases) {
    expect_refused(case[[1L]], case[[2L]], if (length(case) > 2L) case[[3L]] else "dovix_invalid_argument",
                   env = env)
  }
}

# Base R's answer to a vectorised call whose parameters are out of range at
# some positions: NaN there (`nan`), NA where an argument is missing
# (`na`), every other position answered, and one warning naming the call
# made ("NaNs produced", or rbinom()'s "NAs produced" for draws) when
# anything was out of range.
expect_answered <- function(call, nan = integer(), na = integer(), warning = if (length(nan)) "NaNs produced",
                            env = parent.frame()) {
  label <- paste(deparse(call), collapse = " ")
  warnings <- list()
  value <- withCallingHandlers(eval(call, env), warning = function(w) {
    warnings[[length(warnings) + 1L]] <<- w
    invokeRestart("muffleWarning")
  })
  drawn_na <- identical(warning, "NAs produced")
  expect(all(is.nan(value[nan])) || (drawn_na && all(is.na(value[nan]))),
         sprintf("%s is not NaN at %s", label, toString(nan)))
  expect(all(is.na(value[na]) & !is.nan(value[na])) || all(is.nan(value[na])),
         sprintf("%s is not NA at %s", label, toString(na)))
  rest <- setdiff(seq_along(value), c(nan, na))
  expect(!anyNA(value[rest]), sprintf("%s is not answered at %s", label, toString(rest)))
  if (is.null(warning)) {
    expect(length(warnings) == 0L, sprintf("%s warned: %s", label,
                                           paste(vapply(warnings, conditionMessage, ""), collapse = "; ")))
  } else {
    expect(length(warnings) == 1L && conditionMessage(warnings[[1L]]) == warning &&
             is_call_made(conditionCall(warnings[[1L]]), call),
           sprintf("%s did not warn \"%s\" once, as the call made", label, warning))
  }
  invisible(value)
}
