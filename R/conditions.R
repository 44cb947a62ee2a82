# The package's refusals as conditions of its own classes, so that a
# user's tryCatch() can tell an argument it cannot take
# ("dovix_invalid_argument") from work it will not attempt here, on grounds
# of cost or precision ("dovix_beyond_reach"); and its warnings, base R's
# for values answered outside a law's range. All are raised without a
# call, wherever the reason is found; the front end that was called gives
# them its own call, once (with_front_call()).

refusal <- function(message, class) {
  structure(class = c(class, "dovix_error", "error", "condition"),
            list(message = message, call = NULL))
}

# An engine's refusal of work out of reach: never of the arguments, which
# the gate has passed.
beyond_reach <- function(message) stop(refusal(message, "dovix_beyond_reach"))

# A warning of the package's, as base R words them ("NaNs produced").
warn <- function(message) {
  warning(structure(class = c("dovix_warning", "warning", "condition"),
                    list(message = message, call = NULL)))
}

# Evaluates a front end's body, so that every refusal and warning raised
# within it names the front end's call rather than an internal function.
with_front_call <- function(body, call = sys.call(-1L)) {
  withCallingHandlers(body, dovix_error = function(e) {
    e$call <- call
    stop(e)
  }, dovix_warning = function(w) {
    w$call <- call
    warning(w)
    invokeRestart("muffleWarning")
  })
}
