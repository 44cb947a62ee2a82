# Argument checks shared by the exported functions. They run before the
# compiled routines, so a refused call never touches the random stream.
# Errors name the exported function that was called, as the compiled
# routines' own errors do.

check_count <- function(n, arg = "n", call = sys.call(-1L)) {
  ok <- is.numeric(n) && length(n) == 1L && !is.na(n) &&
    n >= 0 && n <= .Machine$integer.max && n == trunc(n)
  if (!ok) {
    refuse(sprintf("`%s` must be a single whole number from 0 to %d",
                   arg, .Machine$integer.max), call)
  }
  as.integer(n)
}

# NaN is refused along with NA; infinite values are left for the caller to
# judge, since each process has its own range.
check_number <- function(x, arg, call = sys.call(-1L)) {
  if (!is.numeric(x) || length(x) != 1L || is.na(x)) {
    refuse(sprintf("`%s` must be a single non-missing number", arg), call)
  }
  as.double(x)
}

refuse <- function(message, call) {
  stop(simpleError(message, call))
}
