# The fit of alpha and theta to one observed partition.

fit_gcrp <- function(x, alpha = NULL, sizes = NULL, frequencies = NULL) {
  call <- match.call()
  data <- read_partition(if (missing(x)) NULL else x, sizes, frequencies)
  if (!is.null(alpha)) alpha <- check_single_discount(alpha)
  check_fittable(data, call)
  fit_partition(data, alpha, call)
}
