# The gate: every check of the arguments that users pass, and the readers of
# partitions. Front ends call it once, before any engine and before the
# compiled routines, so a refused call never touches the random stream. An
# argument it cannot take is refused with refuse(), of the class
# "dovix_invalid_argument"; the few sizes it can tell at once are out of
# reach (past the counts doubles hold, or memory) with beyond_reach(). Both
# name the front end's call, which the front end gives them.

# Single arguments.

# A single count: up to the longest vector of labels by default, or below
# 2^53 where only its value is used, which doubles hold exactly.
check_single_count <- function(n, arg = "n", largest = .Machine$integer.max) {
  ok <- is.numeric(n) && length(n) == 1L && !is.na(n) &&
    n >= 0 && n <= largest && n == trunc(n)
  if (!ok) {
    limit <- if (largest == .Machine$integer.max) format(largest) else "2^53 - 1"
    refuse(sprintf("`%s` must be a single whole number from 0 to %s", arg, limit))
  }
  if (largest == .Machine$integer.max) as.integer(n) else as.double(n)
}

# A vector of customer counts, which need not fit in an integer.
check_count_vector <- function(n, arg = "n") {
  ok <- is.numeric(n) && !anyNA(n) && all(is.finite(n)) && all(n >= 0) &&
    all(n == trunc(n))
  if (!ok) {
    refuse(sprintf("`%s` must be a vector of finite whole numbers >= 0", arg))
  }
  as.double(n)
}

# NaN is refused along with NA; infinite values are left for the caller to
# judge, since each process has its own range.
check_single_number <- function(x, arg) {
  if (!is.numeric(x) || length(x) != 1L || is.na(x)) {
    refuse(sprintf("`%s` must be a single non-missing number", arg))
  }
  as.double(x)
}

# A vector of parameters, recycled by the caller.
check_number_vector <- function(x, arg) {
  if (!is.numeric(x) || anyNA(x)) {
    refuse(sprintf("`%s` must be a numeric vector without NA", arg))
  }
  as.double(x)
}

# Whole numbers from `lowest` to 2^53, past which doubles skip some.
is_whole <- function(x, lowest) {
  is.numeric(x) && !anyNA(x) && all(is.finite(x)) && all(x >= lowest & x <= 2^53 & x == trunc(x))
}

# Something to draw.
check_nonempty <- function(x, arg) {
  if (length(x) == 0L) refuse(sprintf("`%s` must hold at least one value", arg))
}

# A probability of coverage, for intervals and bands.
check_level <- function(level) {
  if (!is.numeric(level) || length(level) != 1L || is.na(level) || level <= 0 || level >= 1) {
    refuse("`level` must be a single number strictly between 0 and 1")
  }
  as.double(level)
}

check_digits <- function(digits) {
  if (!is.numeric(digits) || length(digits) != 1L || is.na(digits) || digits < 1 ||
      digits > 22 || digits != trunc(digits)) {
    refuse("`digits` must be a single whole number from 1 to 22")
  }
  as.integer(digits)
}

# Parameters chosen by name or position among those a fit estimated.
check_parameter_names <- function(parm, free) {
  chosen <- if (is.numeric(parm) && !anyNA(parm) && all(parm %in% seq_along(free))) {
    free[parm]
  } else if (is.character(parm) && !anyNA(parm) && all(parm %in% free)) {
    parm
  } else {
    NULL
  }
  if (length(chosen) == 0L) {
    refuse(sprintf("`parm` must name free parameters: %s", paste(free, collapse = ", ")))
  }
  chosen
}

# One of a few words, as match.arg() takes it, with the package's refusal.
check_choice <- function(x, choices, arg) {
  if (identical(x, choices)) return(choices[1L])
  chosen <- if (is.character(x) && length(x) == 1L && !is.na(x)) pmatch(x, choices) else NA
  if (is.na(chosen)) {
    refuse(sprintf("`%s` must be one of %s", arg,
                   paste0("\"", choices, "\"", collapse = " or ")))
  }
  choices[chosen]
}

check_flag <- function(x, arg) {
  if (!is.logical(x) || length(x) != 1L || is.na(x)) {
    refuse(sprintf("`%s` must be TRUE or FALSE", arg))
  }
  x
}

# The parameters and the restaurant.

# The parameter ranges, with the messages of the compiled samplers.
check_concentration <- function(theta) {
  if (any(theta < 0)) refuse("theta must be >= 0")
}

# Vectors are compared element by element, recycled. A negative discount
# is sampling from m species, theta = m |alpha|, and so needs its theta:
# where none is given (NULL) alpha must be in [0,1).
check_discount <- function(alpha, theta = NULL) {
  if (is.null(theta)) {
    if (any(alpha < 0 | alpha >= 1)) refuse("alpha must be in [0,1)")
    return(invisible())
  }
  if (any(alpha >= 1)) {
    refuse("alpha must be in [0,1), or negative with theta = m |alpha| for a whole number m of species")
  }
  if (!any(alpha < 0)) {
    if (any(theta < -alpha)) refuse("theta must be >= -alpha")
    return(invisible())
  }
  finite <- alpha < 0
  if (any(theta[!finite] < -alpha[!finite])) refuse("theta must be >= -alpha")
  check_species(alpha[finite], theta[finite])
}

# theta / |alpha| must be a whole number m >= 1 of species, to rounding;
# where it is not, the two thetas that would make it whole are named.
check_species <- function(alpha, theta) {
  if (any(!is.finite(alpha) | !is.finite(theta) | theta <= 0)) {
    refuse("with alpha < 0, theta must be finite and > 0: theta = m |alpha| for m >= 1 species")
  }
  check_countable_species(alpha, theta)
  species <- theta / -alpha
  off <- which(abs(species - round(species)) > 1e-9 * pmax(species, 1) | round(species) < 1)[1L]
  if (is.na(off)) return(invisible())
  below <- max(floor(species[off]), 1)
  refuse(sprintf(paste("with alpha < 0, theta / |alpha| must be a whole number m >= 1 of",
                       "species, not %s: theta = %s (m = %s) or %s (m = %s) would make it whole"),
                 format(species[off], digits = 8), format(below * -alpha[off], digits = 8), format(below),
                 format((below + 1) * -alpha[off], digits = 8), format(below + 1)))
}

# A single discount where theta is not given with it.
check_single_discount <- function(alpha) {
  alpha <- check_single_number(alpha, "alpha")
  check_discount(alpha, NULL)
  alpha
}

# n customers sit at k tables: at least one, at most n, or none when n is 0.
check_seated <- function(n, k) {
  if (any(k > n | (k == 0) != (n == 0))) {
    refuse("`k` tables must be from 1 to `n` (0 when `n` is 0)")
  }
}

# With a negative discount no more tables than its m species can be open.
# alpha and theta are recycled together; k is one count or recycled with them.
check_within_species <- function(k, alpha, theta) {
  over <- which(alpha < 0 & k > species_count(alpha, theta))[1L]
  if (is.na(over)) return(invisible())
  refuse(sprintf("%s tables are more than the m = theta / |alpha| = %s species of alpha < 0",
                 format(rep_len(k, over)[over], scientific = FALSE),
                 format(species_count(alpha[over], theta[over]), scientific = FALSE)))
}

# One restaurant: single counts of customers and tables.
check_seated_restaurant <- function(n, k) {
  n <- check_count_vector(n)
  k <- check_count_vector(k, "k")
  if (length(n) != 1L || length(k) != 1L) refuse("`n` and `k` must be single numbers")
  check_seated(n, k)
  list(n = n, k = k)
}

# The gates of the vectorised and the drawing functions.

# The gate of every vectorised function: its `counts` and `numbers` (named
# lists) and `values` taken as they are, recycled to one length. As base
# R's d, p and q functions do, an argument of the wrong type is refused,
# and a position whose counts or parameters lie outside the law's range
# (a count not whole, a discount out of range for its concentration, more
# tables than customers or species when `seated`) is marked `outside`, to
# be answered NaN with one warning; one with a missing count or parameter
# is marked `missing`, to be answered NA (or NaN where that is what was
# given). With `strict` the first position outside is refused instead, in
# the words of the scalar gates. Results are shaped by the front end from
# the arguments as the user gave them.
gate_vectors <- function(counts = list(), numbers = list(), values = list(), seated = FALSE,
                         strict = FALSE) {
  checked <- c(values,
               Map(if (strict) check_count_vector else check_numeric_vector, counts, names(counts)),
               Map(if (strict) check_number_vector else check_numeric_vector, numbers, names(numbers)))
  args <- recycle_all(checked)
  if (strict) {
    check_discount(args$alpha, args$theta)
    if (seated) {
      check_seated(args$n, args$k)
      check_within_species(args$k, args$alpha, args$theta)
    }
    return(args)
  }
  given <- args[c(names(counts), names(numbers))]
  size <- length(args[[1L]])
  missing <- Reduce(`|`, lapply(given, is.na), rep(FALSE, size))
  args$missing_nan <- missing & !Reduce(`|`, lapply(given, function(x) is.na(x) & !is.nan(x)),
                                       rep(FALSE, size))
  outside <- Reduce(`|`, lapply(args[names(counts)], function(x) !is_count(x)), rep(FALSE, size)) |
    outside_discount(args$alpha, args$theta)
  if (seated) outside <- outside | outside_seating(args$n, args$k, args$alpha, args$theta)
  args$missing <- missing
  args$outside <- outside & !missing
  inside <- !args$outside & !missing & args$alpha < 0
  check_countable_species(args$alpha[inside], args$theta[inside])
  args
}

# A vector of numbers, or of NA alone, which stays NA.
check_numeric_vector <- function(x, arg) {
  if (!is.numeric(x) && !(is.logical(x) && all(is.na(x)))) {
    refuse(sprintf("`%s` must be numeric", arg))
  }
  as.double(x)
}

# Whole, finite and >= 0, elementwise; NA counts as inside, for the caller
# to mark missing.
is_count <- function(x) is.na(x) | (is.finite(x) & x >= 0 & x == trunc(x))

# Where a discount lies outside its range for its concentration: at or past
# 1, theta below -alpha, or negative with theta not m |alpha| for a whole
# m >= 1; as check_discount() refuses them one at a time. Without theta
# (NULL), alpha in [0,1). NA counts as inside.
outside_discount <- function(alpha, theta) {
  if (is.null(theta)) return(!is.na(alpha) & (alpha < 0 | alpha >= 1))
  finite <- !is.na(alpha) & !is.na(theta) & alpha < 0
  out <- !is.na(alpha) & !is.na(theta) & (alpha >= 1 | (!finite & theta < -alpha))
  species <- theta / -alpha
  out[finite] <- (!is.finite(alpha) | !is.finite(theta) | theta <= 0 |
                    abs(species - round(species)) > 1e-9 * pmax(species, 1) | round(species) < 1)[finite]
  out
}

# n customers at k tables that cannot be: more tables than customers, none
# for some customers, or more than the species of a negative discount.
outside_seating <- function(n, k, alpha, theta) {
  args <- recycle_all(list(n = n, k = k, alpha = alpha, theta = theta))
  with(args, {
    out <- !is.na(n) & !is.na(k) & (k > n | (k == 0) != (n == 0))
    finite <- !is.na(alpha) & !is.na(theta) & alpha < 0 & !out & !is.na(k)
    out[finite] <- (k > species_count(alpha, theta))[finite]
    out
  })
}

# m = theta / |alpha| past 2^53 is out of reach rather than out of range:
# doubles no longer tell two counts of species apart.
check_countable_species <- function(alpha, theta) {
  species <- theta / -alpha
  if (any(species > 2^53)) {
    beyond_reach(sprintf("with alpha < 0, theta / |alpha| = %s species is more than 2^53 can count",
                         format(max(species), digits = 8)))
  }
}

# The gate of the d, p and q functions: their first argument, numeric (or
# all NA, which stays NA), recycled with the law's arguments as `x`.
gate_law <- function(x, arg, counts, numbers, seated = FALSE) {
  gate_vectors(counts, numbers, list(x = check_numeric_vector(x, arg)), seated)
}

# The arguments of a restaurant with n customers seated at k tables and m
# more to come, for the law of the new tables and for its moments.
gate_new_tables <- function(m, n, k, alpha, theta) {
  gate_vectors(list(m = m, n = n, k = k), list(alpha = alpha, theta = theta), seated = TRUE)
}

# A partition x and m further customers, for the spectrum they make: x
# read, l and m recycled with the parameters, x's tables within the species.
gate_continued_spectrum <- function(l, m, x, alpha, theta) {
  data <- read_labeled_partition(x)
  args <- gate_vectors(list(l = l, m = m), list(alpha = alpha, theta = theta))
  args$outside <- args$outside | outside_seating(data$n, data$tables, args$alpha, args$theta)
  c(args, list(data = data))
}

# The gate of the r functions of counts: their parameters recycled to the
# `nsim` draws, as rbinom() recycles its own, a longer one cut to them.
gate_draws <- function(nsim, counts, numbers, seated = FALSE) {
  args <- lapply(gate_vectors(counts, numbers, list(draw = numeric(nsim)), seated), `[`, seq_len(nsim))
  if (any(unlist(args[names(counts)]) >= 2^53, na.rm = TRUE)) {
    beyond_reach("the counts of customers must be below 2^53, past which their draws are not exact")
  }
  args
}

# The number of draws, as rbinom() reads it: a whole number, or the length
# of a longer vector.
check_draw_count <- function(nsim) {
  if (is.numeric(nsim) && length(nsim) > 1L) return(length(nsim))
  check_single_count(nsim, "nsim")
}

gate_new_law <- function(x, arg, m, n, k, alpha, theta) {
  gate_law(x, arg, list(m = m, n = n, k = k), list(alpha = alpha, theta = theta), seated = TRUE)
}

# The gate of the functions that draw: a single discount and concentration,
# in range.
gate_scalars <- function(alpha, theta) {
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  check_discount(alpha, theta)
  list(alpha = alpha, theta = theta)
}

# Base R's warnings for arguments outside a law's support or range, which
# are answered, not refused.
warn_non_integer <- function(x, arg) {
  if (is.numeric(x) && any(!is.na(x) & x != round(x))) {
    warn(sprintf("non-integer `%s` values have probability 0", arg))
  }
}

warn_outside_probability <- function(p, log.p) {
  if (is.numeric(p) && any(!is.na(p) & outside_probability(p, log.p))) {
    warn("NaNs produced")
  }
}

# Targets, priors and chains.

# Targets for theta_for_tables(): between one table (theta = -alpha) and n
# (theta = Inf), both excluded.
check_tables_between <- function(n, k) {
  if (any(!(k > 1 & k < n))) {
    refuse("`k` must lie strictly between 1 and `n`: one table is theta = -alpha, n tables theta = Inf")
  }
}

# The two targets of parameters_for_tables(): a mean and sd, or two counts
# `q` and their lower tail probabilities `p`.
check_table_targets <- function(n, mean, sd, q, p) {
  by_moments <- !is.null(mean) || !is.null(sd)
  if (by_moments == (!is.null(q) || !is.null(p))) {
    refuse("give either `mean` and `sd`, or two quantiles `q` and their probabilities `p`")
  }
  if (by_moments) {
    if (is.null(mean) || is.null(sd)) refuse("give both `mean` and `sd`")
    mean <- check_single_number(mean, "mean")
    sd <- check_single_number(sd, "sd")
    if (!(mean > 1 && mean < n)) {
      refuse("`mean` must lie strictly between 1 and `n`: the number of tables is between them")
    }
    return(list(mean = mean, sd = sd))
  }
  if (is.null(q) || is.null(p)) refuse("give both `q` and `p`")
  q <- check_count_vector(q, "q")
  if (!is.numeric(p) || length(p) != 2L || anyNA(p) || any(p <= 0 | p >= 1)) {
    refuse("`p` must be two probabilities strictly between 0 and 1")
  }
  if (length(q) != 2L || any(q < 1 | q >= n) || q[1L] >= q[2L] || p[1L] >= p[2L]) {
    refuse("`q` must be two increasing counts from 1 to `n` - 1, with increasing `p`")
  }
  list(q = q, p = as.double(p))
}

# A second target out of reach of every discount, with the range there is.
check_target_reached <- function(found) {
  if (!is.na(found$alpha)) return(invisible())
  with(found$reach, refuse(sprintf(paste(
    "`%s` = %s is out of reach %s: it must lie between %s (alpha = 0) and %s (alpha = %s)"),
    name, format(target), context, format(ends[1L], digits = 6), format(ends[2L], digits = 6),
    format(top, digits = 10))))
}

# A proper Gamma prior: a shape and a rate, both finite and > 0.
check_gamma_prior <- function(shape, rate) {
  shape <- check_single_number(shape, "shape")
  rate <- check_single_number(rate, "rate")
  if (!(is.finite(shape) && shape > 0 && is.finite(rate) && rate > 0)) {
    refuse("the Gamma prior needs a finite `shape` > 0 and a finite `rate` > 0 (a rate, not a scale): else it is not proper")
  }
}

check_beta_prior <- function(shapes) {
  if (!is.numeric(shapes) || length(shapes) != 2L || anyNA(shapes) ||
      any(!is.finite(shapes) | shapes <= 0)) {
    refuse("`alpha_prior` must be the two finite shapes > 0 of a Beta prior: else it is not proper")
  }
}

# The states of Markov chains for theta.
check_chain_states <- function(theta) {
  if (!is.numeric(theta) || anyNA(theta) || any(!is.finite(theta) | theta <= 0)) {
    refuse("`theta` must be finite numbers > 0, the current states of the chains")
  }
}

# Partitions: the readers, and what a fit or a curve needs of them.

# The labels of a partition, which every function that reads them takes
# as `labels` (and most as their first argument, `x`, too): the one given,
# or NULL.
labels_given <- function(x, labels, arg = "x") {
  if (!is.null(x) && !is.null(labels)) {
    refuse(sprintf("give the labels once: as `%s` or as `labels`", arg))
  }
  if (is.null(x)) labels else x
}

# Labels of any atomic type or a factor; only which customers share a label
# matters, so they are reduced to table sizes, in order of first use and
# named by their labels.
read_labels <- function(x, arg = "x") {
  if (!is.null(x) && !is.atomic(x)) {
    refuse(sprintf("`%s` must be a vector or factor of table labels", arg))
  }
  if (is.matrix(x)) {
    refuse(sprintf("`%s` must hold the labels of one partition, not a matrix: pass one column, %s[, j]",
                   arg, arg))
  }
  if (anyNA(x)) refuse(sprintf("`%s` must not contain NA labels", arg))
  x <- as.vector(x)
  labels <- unique(x)
  sizes <- tabulate(match(x, labels), nbins = length(labels))
  names(sizes) <- as.character(labels)
  sizes
}

# Labels that new tables can be named after: numbers, text, dates or a
# factor.
check_labels_extend <- function(x) {
  if (length(x) > 0 && !(is.factor(x) || typeof(x) %in% c("integer", "double", "complex", "character"))) {
    refuse(sprintf("labels of type %s cannot name new tables: give `x` as numbers, text, dates or a factor",
                   typeof(x)))
  }
}

# Many partitions at once: the columns of a matrix (or its rows, when the
# caller says so) or the elements of a list (a data frame among them); any
# other vector is one partition.
read_partitions <- function(x, partitions = "columns") {
  partitions <- if (is.matrix(x)) {
    split_matrix(x, if (partitions == "rows") 1L else 2L)
  } else if (is.list(x)) {
    x
  } else {
    return(list(read_labels(x)))
  }
  lapply(partitions, read_labels)
}

split_matrix <- function(x, margin) {
  parts <- lapply(seq_len(dim(x)[margin]), function(j) if (margin == 1L) x[j, ] else x[, j])
  names(parts) <- dimnames(x)[[margin]]
  parts
}

# The one reader of a partition: from exactly one of its three forms, as
# partition_summary() gives it. Sizes and frequencies are whole numbers up to 2^53, and the
# number of customers below it, so that every count stays exact. `forms`
# names the three arguments as the caller calls them.
read_partition <- function(x, sizes, frequencies,
                           forms = c("x", "sizes", "frequencies")) {
  given <- !c(is.null(x), is.null(sizes), is.null(frequencies))
  if (sum(given) != 1L) {
    refuse(sprintf("give the partition in exactly one form: `%s`, `%s` or `%s`",
                   forms[1L], forms[2L], forms[3L]))
  }
  data <- if (given[1L]) {
    read_labeled_partition(x, forms[1L])
  } else if (given[2L]) {
    if (!is_whole(sizes, 1)) {
      refuse(sprintf("`%s` must be positive whole numbers, at most 2^53", forms[2L]))
    }
    summarise_sizes(as.double(sizes))
  } else {
    read_frequencies(frequencies)
  }
  if (data$n >= 2^53) {
    beyond_reach("the partition must have fewer than 2^53 customers, past which their count is not exact")
  }
  data
}

# A partition given by its labels, as partition_summary() gives it.
read_labeled_partition <- function(x, arg = "x") {
  summarise_sizes(as.double(read_labels(x, arg)))
}

read_frequencies <- function(frequencies) {
  counts <- unclass(frequencies)
  if (!is_whole(counts, 0)) {
    refuse("`frequencies` must be whole numbers >= 0 of tables of each size, at most 2^53")
  }
  size <- if (is.null(names(counts))) seq_along(counts) else suppressWarnings(as.numeric(names(counts)))
  if (!is_whole(size, 1)) {
    refuse("the names of `frequencies` must be the table sizes, positive whole numbers")
  }
  if (anyDuplicated(size)) refuse("the names of `frequencies` must not repeat a size")
  partition_summary(as.double(size), as.double(counts))
}

# A partition whose likelihood has a maximum, in the finite family or the
# infinite ones.
check_fittable <- function(data, finite) {
  if (data$n < 2) {
    refuse("fewer than two customers: the partition says nothing about alpha and theta")
  }
  if (data$tables == 1) {
    refuse(paste("one table:", if (finite) {
      "m = 1 species seats it with probability 1 at every alpha, so alpha has no estimate"
    } else {
      "the likelihood grows without bound toward theta = -alpha, so no maximum exists"
    }))
  }
  if (data$tables == data$n) {
    refuse(paste("every customer alone:", if (finite) {
      "the likelihood rises toward 1 as m and -alpha grow without bound, so no maximum exists"
    } else {
      "the likelihood grows without bound toward alpha = 1 or theta = Inf, so no maximum exists"
    }))
  }
}

# A fit carries its partition: none is given beside it.
check_no_partition <- function(sizes, frequencies, labels) {
  if (!is.null(sizes) || !is.null(frequencies) || !is.null(labels)) {
    refuse("a fit carries its partition: give `labels`, `sizes` or `frequencies` only without one")
  }
}

# A curve needs customers to rarefy, and a fit to go past them.
check_curve_reach <- function(data, size, fitted) {
  if (data$n == 0) refuse("the partition is empty: there is nothing to rarefy")
  if (!fitted && any(size > data$n)) {
    refuse(sprintf("sizes above the observed %s customers need a fit: pass fit_gcrp(x) as `object`",
                   format(data$n)))
  }
}

# The allele counts of a test of neutrality, in one of three forms: counts
# (the table sizes; alleles counted 0 are dropped, as a table of counts
# over known alleles holds them), labels of genes, or frequencies. The test
# needs two classes or more, since with one the configuration is certain.
read_allele_counts <- function(x, labels, frequencies) {
  if (!is.null(x)) {
    if (!is_whole(x, 0)) refuse("`x` must be allele counts: whole numbers >= 0, at most 2^53")
    x <- x[x != 0]
  }
  data <- read_partition(labels, x, frequencies, forms = c("labels", "x", "frequencies"))
  if (data$tables < 2) {
    refuse(sprintf(paste("the sample has %s: a test of neutrality needs at least two allele",
                         "classes, since with fewer every configuration is the one observed"),
                   if (data$tables == 0) "no genes" else "one allele class"))
  }
  data
}

# The arguments of a test of neutrality: its sample, read once (its counts
# as `x` or, as the fits take them, `sizes`), the name its result gives the
# sample (the argument that held it), the discount and the draws.
gate_neutrality_sample <- function(matched, x, labels, frequencies, sizes, alpha, nsim) {
  given <- intersect(c("x", "sizes", "labels", "frequencies"), names(matched))
  data_name <- if (length(given) == 0L) "no data" else {
    paste(deparse(matched[[given[1L]]], width.cutoff = 60L, nlines = 1L), collapse = " ")
  }
  if (!is.null(x) && !is.null(sizes)) refuse("give the allele counts once: as `x` or as `sizes`")
  list(data = read_allele_counts(if (is.null(x)) sizes else x, labels, frequencies),
       alpha = check_single_discount(alpha),
       nsim = check_neutrality_draws(nsim), data_name = data_name)
}

# Draws given k are held as a k x nsim matrix.
check_given_draws <- function(nsim, k) {
  if (nsim * k > most_sizes()) {
    beyond_reach(sprintf("%s draws of %s class sizes would take %s GB: draw them in smaller batches",
                   format(nsim), format(k), format(8 * nsim * k / 1e9, digits = 2)))
  }
}

# n genes in k classes, for the moments given k: 1 <= k <= n. `sizes` are
# the class sizes asked about, a named list. As gate_vectors(), with
# `strict` refusing what it would mark outside.
gate_given_tables <- function(n, k, alpha, sizes = list(), strict = FALSE) {
  args <- gate_vectors(c(sizes, list(n = n, k = k)), list(alpha = alpha), strict = strict)
  empty <- !is.na(args$n) & !is.na(args$k) & (args$k < 1 | args$k > args$n)
  if (strict && any(empty)) {
    refuse("`k` must be from 1 to `n`: n genes fall into at least one class and at most n")
  }
  if (!strict) args$outside <- args$outside | (empty & !args$missing)
  if (any(args$n >= 2^53, na.rm = TRUE)) {
    beyond_reach("`n` must be below 2^53, past which counts are not exact")
  }
  args
}

# How many draws a test takes: NULL for exact where the configurations are
# few, or a number of draws.
check_neutrality_draws <- function(nsim) {
  if (is.null(nsim)) return(NULL)
  nsim <- check_single_count(nsim, "nsim")
  if (nsim < 1) refuse("`nsim` must be at least 1, or NULL for an exact test where one is cheap")
  nsim
}

refuse <- function(message) stop(refusal(message, "dovix_invalid_argument"))

# A test of a fit's spectrum: a fit, a number of refits within the limit
# (0 leaves a bootstrap out), and a level of the test strictly in (0, 1).
gate_spectrum_test <- function(fit, nsim, level) {
  if (!inherits(fit, "gcrp_fit")) refuse("`fit` must be a fit from fit_gcrp()")
  nsim <- check_single_count(nsim, "nsim")
  if (nsim > limit("max_refits")) {
    beyond_reach(sprintf("%s refits are more than the %s a bootstrap of the spectrum takes here",
                         format_count(nsim), format_count(limit("max_refits"))))
  }
  if (!is.numeric(level) || length(level) != 1L || is.na(level) || level <= 0 || level >= 1) {
    refuse("`level` must be a single number strictly between 0 and 1: the size of the test")
  }
  list(fit = fit, nsim = nsim, level = as.double(level))
}

# Incidence data: in which of T sampling units each species was detected.

# The one reader of incidence data, from one of its three forms, as
# partition_summary() gives the detection counts (size, count, their sum as
# n, the species detected as tables) with the number of units as `units`:
# a species-by-units matrix or data frame whose entries are detections
# (TRUE or a count > 0) or not (FALSE or 0); detection counts with their
# `units`; or iNEXT's incidence_freq vector, the units first. Species
# detected nowhere, rows of zeros or counts of 0, are dropped, as iNEXT's
# data sets hold them. `empty` allows no units at all, which a law can
# answer and a fit or a curve cannot.
read_incidence <- function(x, units, incidence_freq, empty = FALSE) {
  if (is.null(x) == is.null(incidence_freq)) {
    refuse("give the incidence data in exactly one form: `x` (a species-by-units matrix, or detection counts with `units`) or `incidence_freq`")
  }
  if (!is.null(incidence_freq)) {
    if (!is.null(units)) refuse("`incidence_freq` holds its number of units first: leave `units` out")
    if (!is.numeric(incidence_freq) || length(incidence_freq) == 0L || !is.null(dim(incidence_freq))) {
      refuse("`incidence_freq` must be a vector: the number of units, then each species' detection count")
    }
    units <- check_units(incidence_freq[1L], "the first element of `incidence_freq`", empty)
    counts <- read_detection_counts(incidence_freq[-1L], units, "`incidence_freq`")
  } else if (!is.null(dim(x)) && !is.matrix(x) && !is.data.frame(x)) {
    refuse(sprintf("`x` has %d dimensions: give a species-by-units matrix, or a vector of detection counts",
                   length(dim(x))))
  } else if (is.matrix(x) || is.data.frame(x)) {
    if (!is.null(units)) refuse("a species-by-units matrix holds its number of units: leave `units` out")
    x <- read_detection_matrix(x)
    units <- check_units(ncol(x), "the number of columns of `x`", empty)
    counts <- rowSums(x > 0)
  } else {
    if (is.null(units)) {
      refuse("detection counts need their number of units: give `units`, or the data as a species-by-units matrix or as `incidence_freq`")
    }
    units <- check_units(units, "`units`", empty)
    counts <- read_detection_counts(x, units, "`x`")
  }
  counts <- counts[counts > 0]
  c(summarise_sizes(as.double(counts)), list(units = units))
}

check_units <- function(units, what, empty) {
  ok <- is.numeric(units) && length(units) == 1L && !is.na(units) && is.finite(units) &&
    units >= 0 && units == trunc(units) && units < 2^53
  if (!ok) refuse(sprintf("%s must be the number of sampling units, a whole number below 2^53", what))
  if (units == 0 && !empty) {
    refuse(sprintf("%s is 0: there are no sampling units to detect species in", what))
  }
  as.double(units)
}

# Detection counts: whole numbers from 0 to the units.
read_detection_counts <- function(counts, units, what) {
  if (!is.numeric(counts) || !is.null(dim(counts)) || anyNA(counts) || !all(is.finite(counts)) ||
      any(counts < 0 | counts != trunc(counts))) {
    refuse(sprintf("the detection counts of %s must be whole numbers >= 0: the units each species was detected in",
                   what))
  }
  above <- counts > units
  if (any(above)) {
    refuse(sprintf("the detection count %s of %s is above the %s units: a species is detected at most once a unit",
                   format(counts[above][1L], scientific = FALSE), what, format_count(units)))
  }
  as.double(counts)
}

# A matrix of detections: logical, or whole numbers >= 0, without NA.
read_detection_matrix <- function(x) {
  if (is.data.frame(x)) {
    if (!all(vapply(x, function(column) is.numeric(column) || is.logical(column), TRUE))) {
      refuse("`x` must hold detections: TRUE or FALSE, or counts >= 0 (0 where a species was not detected)")
    }
    x <- as.matrix(x)
  }
  ok <- (is.logical(x) || is.numeric(x)) && !anyNA(x) &&
    (is.logical(x) || all(is.finite(x) & x >= 0 & x == trunc(x)))
  if (!ok) refuse("`x` must hold detections: TRUE or FALSE, or counts >= 0 (0 where a species was not detected)")
  x
}

# Incidence data whose likelihood has a maximum. Where every species is
# detected in every unit (one unit among them) or in one unit only, the
# likelihood grows toward an end of the parameters and no estimate exists.
check_incidence_fittable <- function(data, finite) {
  if (data$tables == 0) refuse("no species was detected: there is nothing to fit")
  if (all(data$size == data$units)) {
    refuse(paste("every species was detected in every unit: the likelihood grows without bound as",
                 if (finite) "the detection chances near 1" else "theta nears -alpha",
                 "so no maximum exists"))
  }
  if (all(data$size == 1)) {
    refuse(paste("every species was detected in one unit only: the likelihood grows without bound as",
                 if (finite) "the species grow in number and their detection chances near 0"
                 else "alpha nears 1 or theta grows", "so no maximum exists"))
  }
}

# The parameters of the incidence laws, recycled, with the positions
# outside their ranges marked as gate_vectors() marks them: the buffet
# (species = Inf) takes mass >= 0, alpha in [0, 1) and a finite theta >
# -alpha; the beta-Bernoulli model a whole number of species >= 1, alpha <
# 0 and a finite theta > -alpha, and no mass.
gate_incidence_parameters <- function(mass, alpha, theta, species, values = list()) {
  species <- check_numeric_vector(species, "species")
  finite <- !is.na(species) & is.finite(species)
  if (is.null(mass)) {
    if (any(!finite)) refuse("`mass` must be given for the buffet (species = Inf)")
    mass <- NA_real_
  } else if (all(finite)) {
    refuse("`mass` is the buffet's (species = Inf): the beta-Bernoulli model of finite `species` has none, so leave it out")
  } else if (any(finite)) {
    refuse("`species` must be all Inf (the buffet, with `mass`) or all finite (the beta-Bernoulli model, without it)")
  }
  numbers <- list(mass = check_numeric_vector(mass, "mass"), alpha = check_numeric_vector(alpha, "alpha"),
                  theta = check_numeric_vector(theta, "theta"), species = species)
  args <- recycle_all(c(values, numbers))
  given <- if (any(finite)) c("alpha", "theta", "species") else c("mass", "alpha", "theta")
  size <- length(args$alpha)
  missing <- Reduce(`|`, lapply(args[given], is.na), rep(FALSE, size))
  args$missing_nan <- missing & !Reduce(`|`, lapply(args[given], function(x) is.na(x) & !is.nan(x)),
                                       rep(FALSE, size))
  args$missing <- missing
  args$outside <- !missing & outside_incidence(args$mass, args$alpha, args$theta, args$species)
  args
}

outside_incidence <- function(mass, alpha, theta, species) {
  opening <- is.finite(theta) & theta + alpha > 0
  buffet <- is.infinite(species) & species > 0
  ok <- ifelse(buffet, is.finite(mass) & mass >= 0 & alpha >= 0 & alpha < 1 & opening,
               is.finite(species) & species >= 1 & species <= 2^53 & species == trunc(species) &
                 is.finite(alpha) & alpha < 0 & opening)
  !ok
}

# One set of the incidence parameters for a draw, refused outside its range.
gate_incidence_scalars <- function(mass, alpha, theta, species) {
  alpha <- check_single_number(alpha, "alpha")
  theta <- check_single_number(theta, "theta")
  species <- check_single_number(species, "species")
  if (!is.null(mass)) mass <- check_single_number(mass, "mass")
  args <- gate_incidence_parameters(mass, alpha, theta, species)
  if (args$outside) {
    refuse(if (is.infinite(species)) {
      "the buffet (species = Inf) needs a finite `mass` >= 0, `alpha` in [0,1) and a finite `theta` > -alpha"
    } else {
      "the beta-Bernoulli model needs a whole number of `species` from 1 to 2^53, `alpha` < 0 and a finite `theta` > -alpha"
    })
  }
  args[c("mass", "alpha", "theta", "species")]
}

# A species-by-units matrix of detections as its multiset of rows: the
# species' detection counts, as read_incidence() gives them, and the sum
# of log K_h! over the patterns h that K_h > 1 species share. No units
# at all is a matrix too, whose only multiset is empty.
read_incidence_patterns <- function(x) {
  if (!is.matrix(x) && !is.data.frame(x)) {
    refuse("`x` must be a species-by-units matrix of detections, a row per species and a column per unit")
  }
  x <- read_detection_matrix(x) > 0
  x <- x[rowSums(x) > 0, , drop = FALSE]
  key <- if (nrow(x) == 0L) character(0) else do.call(paste0, lapply(seq_len(ncol(x)), function(j) as.integer(x[, j])))
  repeats <- tabulate(match(key, unique(key)))
  c(summarise_sizes(as.double(rowSums(x))),
    list(units = as.double(ncol(x)), log_repeats = sum(lfactorial(repeats))))
}

# A curve reads a matrix or iNEXT's vector, or takes a fit: detection
# counts alone lack their number of units, which `units` names the
# curve's points by.
check_curve_data <- function(x, incidence_freq) {
  if (!is.null(x) && !is.matrix(x) && !is.data.frame(x)) {
    refuse(paste("`x` must be a fit from fit_incidence() or a species-by-units matrix: give detection",
                 "counts as `incidence_freq` = c(T, counts), or fit them with fit_incidence(counts, units = T)"))
  }
  if (!is.null(x) && !is.null(incidence_freq)) {
    refuse("give the incidence data in exactly one form: `x` or `incidence_freq`")
  }
}

# A fit carries its data.
check_no_incidence_data <- function(incidence_freq) {
  if (!is.null(incidence_freq)) refuse("a fit carries its data: give `incidence_freq` only without one")
}

# The band that carries the mass's uncertainty is the buffet's: the
# beta-Bernoulli model has no mass, and its band is binomial.
check_incidence_band <- function(fit, band) {
  if (band == "mass" && isTRUE(fit$finite)) {
    refuse("band = \"mass\" is the buffet's: a beta-Bernoulli fit has no mass, and its band is binomial")
  }
}

# A curve needs species to rarefy.
check_incidence_curve <- function(data) {
  if (data$tables == 0) refuse("no species was detected: there is no curve to draw")
}

# Franchises: restaurants that share a top level of dishes.

# The restaurants' sizes `n` and their parameters, one of each or one per
# restaurant, and the top level's single alpha0 and theta0, as the laws of
# a franchise take them: as base R's d, p and q functions do, an argument
# of the wrong type or shape is refused, and a franchise with a size that
# is not a whole number >= 0 or a parameter out of its range is marked
# `outside`, to be answered NaN with one warning (`missing` where one is NA).
gate_franchise <- function(n, alpha, theta, alpha0, theta0) {
  n <- check_numeric_vector(n, "n")
  if (length(n) == 0L) refuse("`n` must hold the sizes of the restaurants: at least one")
  franchise <- list(n = n, alpha = check_restaurant_parameter(alpha, "alpha", length(n)),
                    theta = check_restaurant_parameter(theta, "theta", length(n)),
                    alpha0 = check_top_parameter(alpha0, "alpha0"),
                    theta0 = check_top_parameter(theta0, "theta0"))
  given <- unlist(franchise, use.names = FALSE)
  missing <- anyNA(given)
  outside <- !missing && (!all(is_count(n)) || any(n >= 2^53) ||
                            any(outside_discount(franchise$alpha, franchise$theta)) ||
                            outside_discount(franchise$alpha0, franchise$theta0))
  if (!missing && !outside) {
    alphas <- c(franchise$alpha, franchise$alpha0)
    thetas <- c(franchise$theta, franchise$theta0)
    check_countable_species(alphas[alphas < 0], thetas[alphas < 0])
  }
  c(franchise, list(missing = missing, missing_nan = missing && all(is.nan(given[is.na(given)])),
                    outside = outside))
}

# A parameter of the restaurants: one for all of them, or one each.
check_restaurant_parameter <- function(x, arg, restaurants) {
  x <- check_numeric_vector(x, arg)
  if (!length(x) %in% c(1L, restaurants)) {
    refuse(sprintf("`%s` must hold one value for all the restaurants or one for each of the %s",
                   arg, format(restaurants)))
  }
  rep_len(x, restaurants)
}

check_top_parameter <- function(x, arg) {
  x <- check_numeric_vector(x, arg)
  if (length(x) != 1L) refuse(sprintf("`%s` must be a single number: the top level's", arg))
  x
}

# The arguments of a function of one franchise whose answers, as long as
# `x`, are all NaN where the franchise is outside its range and all NA
# where it is missing, as by_element() reads them.
franchise_elements <- function(franchise, x) {
  size <- length(x)
  list(x = x, outside = rep(franchise$outside, size), missing = rep(franchise$missing, size),
       missing_nan = rep(franchise$missing_nan, size))
}

# A franchise to draw from or to give the probability of a partition:
# every size a whole number and every parameter in range, refused
# otherwise.
check_franchise <- function(n, alpha, theta, alpha0, theta0) {
  franchise <- gate_franchise(n, alpha, theta, alpha0, theta0)
  if (franchise$missing) refuse("`n`, `alpha`, `theta`, `alpha0` and `theta0` must not be NA")
  if (!all(is_count(franchise$n))) {
    refuse("`n` must be the restaurants' sizes: finite whole numbers >= 0")
  }
  check_discount(franchise$alpha, franchise$theta)
  check_top_discount(franchise$alpha0, franchise$theta0)
  franchise[c("n", "alpha", "theta", "alpha0", "theta0")]
}

# The top level's range, in its own names: its species are the dishes.
check_top_discount <- function(alpha0, theta0) {
  if (alpha0 >= 1) {
    refuse("alpha0 must be in [0,1), or negative with theta0 = m |alpha0| for a whole number m of dishes")
  }
  if (alpha0 >= 0 && theta0 < -alpha0) refuse("theta0 must be >= -alpha0")
  if (alpha0 < 0 && outside_discount(alpha0, theta0)) {
    refuse(sprintf(paste("with alpha0 < 0, theta0 / |alpha0| must be a whole number m >= 1 of",
                         "dishes, not %s"), format(theta0 / -alpha0, digits = 8)))
  }
}

# The customers a drawn franchise may have: integers, and within memory
# as three columns of integers.
check_franchise_customers <- function(n) {
  customers <- sum(n)
  if (any(n > .Machine$integer.max) || customers > .Machine$integer.max) {
    refuse(sprintf("the restaurants must hold at most %s customers in all, one row each",
                   format(.Machine$integer.max)))
  }
  if (1.5 * customers > most_sizes()) {
    beyond_reach(sprintf("%s customers would take %s GB as a data frame of three integer columns",
                         format_count(customers), format(12 * customers / 1e9, digits = 2)))
  }
}

# The partition of a franchise's customers by dish: a dish and a restaurant
# for each customer, labels of any atomic type or factors, without NA. Only
# which customers share a dish, and how many of each restaurant eat each
# dish, matter. The restaurants are taken in order of first appearance, or
# in the order of the levels of a factor (an empty level a restaurant
# without customers), which is the order their parameters are given in.
read_franchise_partition <- function(dish, restaurant) {
  for (arg in c("dish", "restaurant")) {
    x <- if (arg == "dish") dish else restaurant
    if (is.null(x) || !is.atomic(x) || is.matrix(x)) {
      refuse(sprintf("`%s` must be a vector or factor of labels, one for each customer", arg))
    }
    if (anyNA(x)) refuse(sprintf("`%s` must not contain NA labels", arg))
  }
  if (length(dish) != length(restaurant)) {
    refuse(sprintf(paste("`dish` and `restaurant` must have the same length, one of each for",
                         "each customer: they have %s and %s"), format(length(dish)),
                   format(length(restaurant))))
  }
  restaurants <- if (is.factor(restaurant)) levels(restaurant) else as.character(unique(as.vector(restaurant)))
  dishes <- as.character(unique(as.vector(dish)))
  counts <- table(factor(as.character(restaurant), levels = restaurants),
                  factor(as.character(dish), levels = dishes))
  if (length(restaurants) == 0L) {
    refuse("`restaurant` must name at least one restaurant: give it as a factor to have one without customers")
  }
  list(counts = matrix(as.double(counts), length(restaurants), length(dishes),
                       dimnames = list(restaurants, dishes)),
       restaurants = restaurants, dishes = dishes)
}

# The restaurant whose next customer is asked about: one of the
# partition's restaurants, by its label.
check_restaurant_label <- function(j, restaurants) {
  if (!is.atomic(j) || length(j) != 1L || is.na(j) || !as.character(j) %in% restaurants) {
    refuse(sprintf("`j` must be one of the restaurants: %s",
                   paste(utils::head(restaurants, 10L), collapse = ", ")))
  }
  match(as.character(j), restaurants)
}

# Two restaurants, for the dishes they share: the others of a franchise
# change nothing of it, since the top level's partition of their tables is
# the same whatever other tables it seats.
gate_franchise_pair <- function(n, alpha, theta, alpha0, theta0) {
  if (is.numeric(n) && length(n) != 2L) {
    refuse(sprintf(paste("`n` must hold the sizes of two restaurants, not %s: the dishes two",
                         "restaurants share do not depend on the others"), format(length(n))))
  }
  gate_franchise(n, alpha, theta, alpha0, theta0)
}
