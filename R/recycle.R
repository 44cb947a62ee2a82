# Arguments recycled against each other, as in base R's d/p/q functions.

# The length they take: the longest, or 0 when any is empty.
recycled_length <- function(...) {
  lengths <- lengths(list(...))
  if (min(lengths) == 0) 0L else max(lengths)
}

# Each argument of `args` (a named list) brought to that length, as plain
# vectors.
recycle_all <- function(args) {
  size <- do.call(recycled_length, unname(args))
  lapply(args, function(x) rep_len(as.vector(x), size))
}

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
