# Incidence data: the fits, the law of a matrix of detections, its draws,
# and the curve of species against units.

fit_incidence <- function(x, units = NULL, finite = FALSE, alpha = NULL, incidence_freq = NULL) {
  with_front_call({
    call <- match.call()
    data <- read_incidence(if (missing(x)) NULL else x, units, incidence_freq)
    finite <- check_flag(finite, "finite")
    if (finite && !is.null(alpha)) {
      refuse("`alpha` cannot be fixed with `finite = TRUE`: the beta-Bernoulli model fits it with N")
    }
    if (!is.null(alpha)) alpha <- check_single_discount(alpha)
    check_incidence_fittable(data, finite)
    if (finite) fit_detection_species(data, call) else fit_buffet(data, alpha, call)
  })
}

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

incidence_curve <- function(x, units, level = 0.95, extrapolate = c("model", "chao2"),
                            band = c("plug-in", "mass"), incidence_freq = NULL) {
  with_front_call({
    fit <- if (!missing(x) && inherits(x, "incidence_fit")) x
    data <- if (is.null(fit)) {
      given <- if (missing(x)) NULL else x
      check_curve_data(given, incidence_freq)
      read_incidence(given, NULL, incidence_freq)
    } else {
      check_no_incidence_data(incidence_freq)
      fit$data
    }
    check_incidence_curve(data)
    if (missing(units)) refuse("`units` must give the numbers of units at which to draw the curve")
    units <- check_count_vector(units, "units")
    level <- check_level(level)
    extrapolate <- check_choice(extrapolate, c("model", "chao2"), "extrapolate")
    band <- check_choice(band, c("plug-in", "mass"), "band")
    check_incidence_band(fit, band)
    if (extrapolate == "model" && is.null(fit) && any(units > data$units)) {
      check_incidence_fittable(data, FALSE)
      fit <- fit_buffet(data, NULL, quote(fit_incidence(x)))
    }
    structure(incidence_curve_points(units, level, data, fit, extrapolate, band),
              class = c("incidence_curve", "data.frame"), level = level,
              observed = c(units = data$units, k = data$tables), extrapolate = extrapolate)
  })
}
