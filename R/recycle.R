# Arguments recycled against each other, as in base R's d/p/q functions.

# The length they take: the longest, or 0 when any is empty.
recycled_length <- function(...) {
  lengths <- lengths(list(...))
  if (min(lengths) == 0) 0L else max(lengths)
}

# Each argument of `args` (a named list) brought to that length, as plain
# vectors.
recycle_all <- function(args) {
  # the lengths read directly, not through do.call(), which costs more than
  # the recycling itself in the scalar calls of the root finders
  sizes <- lengths(args)
  size <- if (min(sizes) == 0) 0L else max(sizes)
  lapply(args, function(x) rep_len(as.vector(x), size))
}

# The value of `compute(args)` at each position of recycled arguments
# where they lie in their law's range, and elsewhere base R's: NaN with one
# warning where a parameter is out of range (`outside`), NA or NaN as given
# where one is missing (`missing`).
# The draws of the r functions are NA there, as rbinom()'s are.
by_element <- function(args, compute, drawn = FALSE) {
  outside <- args$outside
  missing <- args$missing
  value <- rep(if (drawn) NA_real_ else NaN, length(outside))
  value[missing] <- ifelse(args$missing_nan[missing] & !drawn, NaN, NA_real_)
  args$outside <- args$missing <- args$missing_nan <- NULL
  inside <- !outside & !missing
  if (any(inside)) value[inside] <- compute(lapply(args, `[`, inside))
  if (any(outside | (drawn & missing))) warn(if (drawn) "NAs produced" else "NaNs produced")
  value
}

# The number of draws of an r function, as rbinom() reads its first
# argument: a count, or the length of a longer vector.
draws_wanted <- function(nsim) if (length(nsim) > 1L) length(nsim) else nsim

# The value takes the names and dimensions of the first argument as long as
# itself, as base R's arithmetic does.
shaped_like <- function(value, ...) {
  for (x in list(...)) {
    if (length(x) == length(value)) {
      attributes(value) <- attributes(x)[intersect(names(attributes(x)),
                                                   c("names", "dim", "dimnames"))]
      break
    }
  }
  value
}

# The positions that share each distinct combination of the given vectors,
# compared exactly, so that work done once per parameter set is not
# repeated for every element.
same_parameters <- function(...) {
  key <- do.call(paste, lapply(list(...), sprintf, fmt = "%a"))
  split(seq_along(key), match(key, key))
}
