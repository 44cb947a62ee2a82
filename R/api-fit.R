# The fit of alpha and theta to one observed partition.

fit_gcrp <- function(x, alpha = NULL, sizes = NULL, frequencies = NULL, finite = FALSE) {
  call <- match.call()
  data <- read_partition(if (missing(x)) NULL else x, sizes, frequencies)
  finite <- check_flag(finite, "finite")
  if (finite && !is.null(alpha)) {
    refuse("`alpha` cannot be fixed with `finite = TRUE`: the finite family fits it with m", call)
  }
  if (!is.null(alpha)) alpha <- check_single_discount(alpha)
  check_fittable(data, call)
  if (finite) fit_species(data, call) else fit_partition(data, alpha, call)
}
