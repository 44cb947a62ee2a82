# The fit of alpha and theta to one observed partition.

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
