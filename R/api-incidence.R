# Incidence data: the law of a matrix of detections, and its draws.

dincidence <- function(x, mass = NULL, alpha = 0, theta = 1, species = Inf, log = FALSE) {
  with_front_call({
    patterns <- read_incidence_patterns(x)
    log <- check_flag(log, "log")
    args <- gate_incidence_parameters(mass, alpha, theta, species)
    value <- by_element(args, function(args) incidence_log_densities(patterns, args))
    if (log) value else exp(value)
  })
}

rincidence <- function(units, mass = NULL, alpha = 0, theta = 1, species = Inf) {
  with_front_call({
    units <- check_single_count(units, "units")
    parameters <- gate_incidence_scalars(mass, alpha, theta, species)
    model <- do.call(incidence_model, parameters)
    cells <- expected_detected(units, model) * units
    if (cells > most_sizes()) {
      beyond_reach(sprintf(paste("about %s species are expected in %s units, a matrix of %s GB:",
                                 "fit_incidence() takes their detection counts alone"),
                           format(cells / max(units, 1), digits = 3), format_count(units),
                           format(8 * cells / 1e9, digits = 2)))
    }
    draw_incidence(units, model)
  })
}
