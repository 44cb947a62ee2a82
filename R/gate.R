# The gate: every check of the arguments that users pass, and the readers of
# partitions. Front ends call it once, before any engine and before the
# compiled routines, so a refused call never touches the random stream.
# Errors name the exported function that was called, as the compiled
# routines' own errors do.

# A single count: up to the longest vector of labels by default, or below
# 2^53 where only its value is used, which doubles hold exactly.
check_single_count <- function(n, arg = "n", call = sys.call(-1L), largest = .Machine$integer.max) {
  ok <- is.numeric(n) && length(n) == 1L && !is.na(n) &&
    n >= 0 && n <= largest && n == trunc(n)
  if (!ok) {
    limit <- if (largest == .Machine$integer.max) format(largest) else "2^53 - 1"
    refuse(sprintf("`%s` must be a single whole number from 0 to %s", arg, limit), call)
  }
  if (largest == .Machine$integer.max) as.integer(n) else as.double(n)
}

# A vector of customer counts, which need not fit in an integer.
check_count_vector <- function(n, arg = "n", call = sys.call(-1L)) {
  ok <- is.numeric(n) && !anyNA(n) && all(is.finite(n)) && all(n >= 0) &&
    all(n == trunc(n))
  if (!ok) {
    refuse(sprintf("`%s` must be a vector of finite whole numbers >= 0", arg), call)
  }
  as.double(n)
}

# NaN is refused along with NA; infinite values are left for the caller to
# judge, since each process has its own range.
check_single_number <- function(x, arg, call = sys.call(-1L)) {
  if (!is.numeric(x) || length(x) != 1L || is.na(x)) {
    refuse(sprintf("`%s` must be a single non-missing number", arg), call)
  }
  as.double(x)
}

# A vector of parameters, recycled by the caller.
check_number_vector <- function(x, arg, call = sys.call(-1L)) {
  if (!is.numeric(x) || anyNA(x)) {
    refuse(sprintf("`%s` must be a numeric vector without NA", arg), call)
  }
  as.double(x)
}

# Whole numbers from `lowest` to 2^53, past which doubles skip some.
is_whole <- function(x, lowest) {
  is.numeric(x) && !anyNA(x) && all(is.finite(x)) && all(x >= lowest & x <= 2^53 & x == trunc(x))
}

# A probability of coverage, for intervals and bands.
check_level <- function(level, call = sys.call(-1L)) {
  if (!is.numeric(level) || length(level) != 1L || is.na(level) || level <= 0 || level >= 1) {
    refuse("`level` must be a single number strictly between 0 and 1", call)
  }
  as.double(level)
}

check_digits <- function(digits, call = sys.call(-1L)) {
  if (!is.numeric(digits) || length(digits) != 1L || is.na(digits) || digits < 1 ||
      digits > 22 || digits != trunc(digits)) {
    refuse("`digits` must be a single whole number from 1 to 22", call)
  }
  as.integer(digits)
}

# Parameters chosen by name or position among those a fit estimated.
check_parameter_names <- function(parm, free, call = sys.call(-1L)) {
  chosen <- if (is.numeric(parm) && !anyNA(parm) && all(parm %in% seq_along(free))) {
    free[parm]
  } else if (is.character(parm) && !anyNA(parm) && all(parm %in% free)) {
    parm
  } else {
    NULL
  }
  if (length(chosen) == 0L) {
    refuse(sprintf("`parm` must name free parameters: %s", paste(free, collapse = ", ")), call)
  }
  chosen
}

# One of a few words, as match.arg() takes it, with the package's refusal.
check_choice <- function(x, choices, arg, call = sys.call(-1L)) {
  if (identical(x, choices)) return(choices[1L])
  chosen <- if (is.character(x) && length(x) == 1L && !is.na(x)) pmatch(x, choices) else NA
  if (is.na(chosen)) {
    refuse(sprintf("`%s` must be one of %s", arg,
                   paste0("\"", choices, "\"", collapse = " or ")), call)
  }
  choices[chosen]
}

check_flag <- function(x, arg, call = sys.call(-1L)) {
  if (!is.logical(x) || length(x) != 1L || is.na(x)) {
    refuse(sprintf("`%s` must be TRUE or FALSE", arg), call)
  }
  x
}

# The parameter ranges, with the messages of the compiled samplers.
check_concentration <- function(theta, call = sys.call(-1L)) {
  if (any(theta < 0)) refuse("theta must be >= 0", call)
}

# Vectors are compared element by element, recycled.
check_discount <- function(alpha, theta, call = sys.call(-1L)) {
  if (any(alpha < 0 | alpha >= 1)) refuse("alpha must be in [0,1)", call)
  if (any(theta < -alpha)) refuse("theta must be >= -alpha", call)
}

# The gate of every vectorised function: its arguments, each checked by its
# own validator, recycled to one length, with the discount checked against
# the concentration (or on its own when there is none).
recycle_parameters <- function(args, call = sys.call(-1L)) {
  args <- recycle_all(args)
  check_discount(args$alpha, if (is.null(args$theta)) -args$alpha else args$theta, call)
  args
}

# n customers sit at k tables: at least one, at most n, or none when n is 0.
check_seated <- function(n, k, call = sys.call(-1L)) {
  if (any(k > n | (k == 0) != (n == 0))) {
    refuse("`k` tables must be from 1 to `n` (0 when `n` is 0)", call)
  }
}

# A proper Gamma prior: a shape and a rate, both finite and > 0.
check_gamma_prior <- function(shape, rate, call = sys.call(-1L)) {
  shape <- check_single_number(shape, "shape", call)
  rate <- check_single_number(rate, "rate", call)
  if (!(is.finite(shape) && shape > 0 && is.finite(rate) && rate > 0)) {
    refuse("the Gamma prior needs a finite `shape` > 0 and a finite `rate` > 0 (a rate, not a scale): else it is not proper",
           call)
  }
}

check_beta_prior <- function(shapes, call = sys.call(-1L)) {
  if (!is.numeric(shapes) || length(shapes) != 2L || anyNA(shapes) ||
      any(!is.finite(shapes) | shapes <= 0)) {
    refuse("`alpha_prior` must be the two finite shapes > 0 of a Beta prior: else it is not proper",
           call)
  }
}

# Labels of any atomic type or a factor; only which customers share a label
# matters, so they are reduced to table sizes, in order of first use and
# named by their labels.
table_sizes <- function(x, call = sys.call(-1L)) {
  if (!is.null(x) && !is.atomic(x)) {
    refuse("`x` must be a vector or factor of table labels", call)
  }
  if (is.matrix(x)) {
    refuse("`x` must hold the labels of one partition, not a matrix: pass one column, x[, j]", call)
  }
  if (anyNA(x)) refuse("`x` must not contain NA labels", call)
  x <- as.vector(x)
  labels <- unique(x)
  sizes <- tabulate(match(x, labels), nbins = length(labels))
  names(sizes) <- as.character(labels)
  sizes
}

# Many partitions at once: the columns of a matrix (or its rows, when the
# caller says so) or the elements of a list (a data frame among them); any
# other vector is one partition.
partition_sizes <- function(x, partitions = "columns", call = sys.call(-1L)) {
  partitions <- if (is.matrix(x)) {
    split_matrix(x, if (partitions == "rows") 1L else 2L)
  } else if (is.list(x)) {
    x
  } else {
    return(list(table_sizes(x, call)))
  }
  lapply(partitions, table_sizes, call = call)
}

split_matrix <- function(x, margin) {
  parts <- lapply(seq_len(dim(x)[margin]), function(j) if (margin == 1L) x[j, ] else x[, j])
  names(parts) <- dimnames(x)[[margin]]
  parts
}

# The partition, from exactly one of its three forms, as partition_summary()
# gives it. Sizes and frequencies are whole numbers up to 2^53, and the
# number of customers below it, so that every count stays exact.
observed_partition <- function(x, sizes, frequencies, call = sys.call(-1L)) {
  given <- !c(is.null(x), is.null(sizes), is.null(frequencies))
  if (sum(given) != 1L) {
    refuse("give the partition in exactly one form: `x`, `sizes` or `frequencies`", call)
  }
  data <- if (given[1L]) {
    summarise_sizes(as.double(table_sizes(x, call)))
  } else if (given[2L]) {
    if (!is_whole(sizes, 1)) refuse("`sizes` must be positive whole numbers, at most 2^53", call)
    summarise_sizes(as.double(sizes))
  } else {
    frequencies_summary(frequencies, call)
  }
  if (data$n >= 2^53) {
    refuse("the partition must have fewer than 2^53 customers, past which their count is not exact",
           call)
  }
  data
}

frequencies_summary <- function(frequencies, call) {
  counts <- unclass(frequencies)
  if (!is_whole(counts, 0)) {
    refuse("`frequencies` must be whole numbers >= 0 of tables of each size, at most 2^53", call)
  }
  size <- if (is.null(names(counts))) seq_along(counts) else suppressWarnings(as.numeric(names(counts)))
  if (!is_whole(size, 1)) {
    refuse("the names of `frequencies` must be the table sizes, positive whole numbers", call)
  }
  if (anyDuplicated(size)) refuse("the names of `frequencies` must not repeat a size", call)
  partition_summary(as.double(size), as.double(counts))
}

# A law of table counts, for the d, p and q functions below: its parameters
# checked, each keeping its names and dimensions for the shape of the
# result; the chain of one set of them; and what else the parameters must
# satisfy once recycled.
count_law_family <- function(n, alpha, theta, call = sys.call(-1L)) {
  list(parameters = list(n = shaped_like(check_count_vector(n, call = call), n),
                         alpha = shaped_like(check_number_vector(alpha, "alpha", call = call), alpha),
                         theta = shaped_like(check_number_vector(theta, "theta", call = call), theta)),
       chain = function(p) openings_chain(p$n, 0, 0, p$alpha, p$theta),
       instead = "expected_tables() gives its mean at any n, and rtables() draws it.",
       check = function(args, call) NULL)
}

# The parameters of a law of K_n, checked and recycled, for the functions
# that give its moments.
recycled_tables_law <- function(n, alpha, theta, call = sys.call(-1L)) {
  recycle_parameters(count_law_family(n, alpha, theta, call)$parameters, call)
}

# The law of the new tables as a family of count_law_family()'s kind.
new_law_family <- function(m, n, k, alpha, theta, call = sys.call(-1L)) {
  list(parameters = list(m = shaped_like(check_count_vector(m, "m", call = call), m),
                         n = shaped_like(check_count_vector(n, call = call), n),
                         k = shaped_like(check_count_vector(k, "k", call = call), k),
                         alpha = shaped_like(check_number_vector(alpha, "alpha", call = call), alpha),
                         theta = shaped_like(check_number_vector(theta, "theta", call = call), theta)),
       chain = function(p) openings_chain(p$m, p$n, p$k, p$alpha, p$theta),
       instead = paste("expected_new_tables() gives its mean at any m, rnew_tables() draws it,",
                       "and predict() on a fit gives a band from a limit law."),
       check = function(args, call) check_seated(args$n, args$k, call))
}

# Its parameters recycled and checked, for the functions that need no law.
recycled_new_law <- function(m, n, k, alpha, theta, call = sys.call(-1L)) {
  family <- new_law_family(m, n, k, alpha, theta, call)
  args <- recycle_parameters(family$parameters, call)
  family$check(args, call)
  args
}

recycled_frequency_law <- function(l, n, alpha, theta, call = sys.call(-1L)) {
  l <- shaped_like(check_count_vector(l, "l", call = call), l)
  recycle_parameters(c(list(l = l), count_law_family(n, alpha, theta, call)$parameters), call)
}

recycled_continuation <- function(l, m, alpha, theta, call = sys.call(-1L)) {
  recycle_parameters(list(l = check_count_vector(l, "l", call = call),
                          m = check_count_vector(m, "m", call = call),
                          alpha = check_number_vector(alpha, "alpha", call = call),
                          theta = check_number_vector(theta, "theta", call = call)), call)
}

refuse <- function(message, call) {
  stop(simpleError(message, call))
}
