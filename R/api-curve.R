# Rarefaction and extrapolation as one curve: the number of tables a sample
# of each size holds, below the observed n from the partition alone, above
# it from a fit, with a band and the sample's coverage.
tables_curve <- function(object, size, level = 0.95, sizes = NULL, frequencies = NULL,
                         band = c("plug-in", "parameters"), labels = NULL) {
  with_front_call({
    fit <- if (!missing(object) && inherits(object, "gcrp_fit")) object
    data <- if (is.null(fit)) {
      read_partition(labels_given(if (missing(object)) NULL else object, labels, "object"), sizes,
                     frequencies)
    } else {
      check_no_partition(sizes, frequencies, labels)
      fit$data
    }
    size <- check_count_vector(size, "size")
    level <- check_level(level)
    band <- check_choice(band, c("plug-in", "parameters"), "band")
    check_curve_reach(data, size, !is.null(fit))
    # the sample's own coverage, from which the plot's coverage continues
    # where n is not among the sizes
    at_sample <- curve_points(data$n, level, data, fit, band)$coverage
    structure(curve_points(size, level, data, fit, band), class = c("tables_curve", "data.frame"),
              level = level, observed = c(n = data$n, k = data$tables, coverage = at_sample))
  })
}
