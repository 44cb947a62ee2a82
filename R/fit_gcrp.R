fit_gcrp <- function(x, alpha = NULL, sizes = NULL, frequencies = NULL) {
  call <- match.call()
  data <- observed_partition(if (missing(x)) NULL else x, sizes, frequencies)
  if (!is.null(alpha)) {
    alpha <- check_single_number(alpha, "alpha")
    check_discount(alpha, -alpha)
  }
  if (data$n < 2) {
    refuse("fewer than two customers: the partition says nothing about alpha and theta", call)
  }
  if (data$tables == 1) {
    refuse(paste("one table: the likelihood grows without bound toward theta = -alpha,",
                 "so no maximum exists"), call)
  }
  if (data$tables == data$n) {
    refuse(paste("every customer alone: the likelihood grows without bound toward",
                 "alpha = 1 or theta = Inf, so no maximum exists"), call)
  }
  estimate <- if (is.null(alpha)) best_parameters(data) else c(alpha, best_theta(data, alpha))
  names(estimate) <- c("alpha", "theta")
  free <- if (is.null(alpha)) c("alpha", "theta") else "theta"
  information <- -log_likelihood_hessian(data, estimate[["alpha"]], estimate[["theta"]])
  structure(list(
    coefficients = estimate,
    free = free,
    information = information[free, free, drop = FALSE],
    log_likelihood = log_likelihood(data, estimate[["alpha"]], estimate[["theta"]]),
    boundary = is.null(alpha) && estimate[["alpha"]] == 0,
    data = data,
    call = call
  ), class = "gcrp_fit")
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
