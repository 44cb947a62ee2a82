# The frequency spectrum: M_l, the number of tables that hold exactly l
# customers, its mean and variance, and its mean after further customers.

expected_frequencies <- function(l, n, alpha = 0, theta = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    args <- gate_vectors(list(l = l, n = n), list(alpha = alpha, theta = theta))
    value <- by_element(args, function(args) log_mean_frequency(args$l, args$n, args$alpha, args$theta))
    shaped_like(if (log) value else exp(value), l, n, alpha, theta)
  })
}

var_frequencies <- function(l, n, alpha = 0, theta = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    args <- gate_vectors(list(l = l, n = n), list(alpha = alpha, theta = theta))
    value <- by_element(args, function(args) {
      log_frequency_variance(args$l, args$n, args$alpha, args$theta)
    })
    shaped_like(if (log) value else exp(value), l, n, alpha, theta)
  })
}

expected_new_frequencies <- function(l, m, n, k, alpha = 0, theta = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    args <- gate_vectors(list(l = l, m = m, n = n, k = k), list(alpha = alpha, theta = theta),
                         seated = TRUE)
    value <- by_element(args, function(args) {
      log_mean_new_frequency(args$l, args$m, args$n, args$k, args$alpha, args$theta)
    })
    shaped_like(if (log) value else exp(value), l, m, n, k, alpha, theta)
  })
}

expected_frequencies_after <- function(l, m, x, alpha = 0, theta = 1) {
  with_front_call(after_partition(l, m, x, alpha, theta, mean_frequency_after))
}

discovery_by_frequency <- function(l, m, x, alpha = 0, theta = 1) {
  with_front_call(after_partition(l, m, x, alpha, theta, chance_by_frequency))
}

# `engine(l, m, data, alpha, theta)` element by element, for the partition
# x and m further customers.
after_partition <- function(l, m, x, alpha, theta, engine) {
  args <- gate_continued_spectrum(l, m, x, alpha, theta)
  data <- args$data
  args$data <- NULL
  value <- by_element(args, function(args) engine(args$l, args$m, data, args$alpha, args$theta))
  shaped_like(value, l, m, alpha, theta)
}
