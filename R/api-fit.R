# The fit of alpha and theta to one observed partition.

fit_gcrp <- function(x, alpha = NULL, sizes = NULL, frequencies = NULL, finite = FALSE,
                     labels = NULL) {
  with_front_call({
    call <- match.call()
    data <- read_partition(labels_given(if (missing(x)) NULL else x, labels), sizes, frequencies)
    finite <- check_flag(finite, "finite")
    if (finite && !is.null(alpha)) {
      refuse("`alpha` cannot be fixed with `finite = TRUE`: the finite family fits it with m")
    }
    if (!is.null(alpha)) alpha <- check_single_discount(alpha)
    check_fittable(data, finite)
    if (finite) fit_species(data, call) else fit_partition(data, alpha, call)
  })
}

# The total number of species, from the finite family fitted to the fit's
# partition, with Chao1 beside it and the goodness of fit of that fit's
# spectrum at the level 1 - level, since the interval means nothing where
# the counts reject the model; or from the beta-Bernoulli model fitted to
# the fit's incidence data, with Chao2.
richness <- function(fit, level = 0.95, nsim = 99) {
  with_front_call({
    if (!inherits(fit, c("gcrp_fit", "incidence_fit"))) {
      refuse("`fit` must be a fit from fit_gcrp() or fit_incidence()")
    }
    level <- check_level(level)
    if (inherits(fit, "incidence_fit")) {
      if (!isTRUE(fit$finite)) fit <- fit_detection_species(fit$data, fit$call)
      return(incidence_richness(fit, level))
    }
    nsim <- gate_spectrum_test(fit, nsim, 1 - level)$nsim
    if (!isTRUE(fit$finite)) fit <- fit_species(fit$data, fit$call)
    out <- species_richness(fit, level)
    attr(out, "spectrum_test") <- summary_spectrum_test(fit, nsim, 1 - level)
    out
  })
}

print.gcrp_richness <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  with_front_call({
    digits <- check_digits(digits)
    seen <- attr(x, "observed")
    cat(sprintf("Species richness: %s seen among %s; intervals of probability %s\n\n",
                format_count(seen[["k"]]), format_count(seen[["n"]]),
                format(attr(x, "level"))))
    shown <- data.frame(x, check.names = FALSE)
    numbers <- c("estimate", "lower", "upper", "unseen")
    shown[numbers] <- lapply(shown[numbers], function(v) format(round(v, 1), big.mark = ",",
                                                                    scientific = FALSE, digits = digits))
    print(shown, row.names = FALSE)
    test <- attr(x, "spectrum_test")
    cat("\n", spectrum_test_lines(test, "richness(fit, nsim = 99)"), sep = "")
    if (is.list(test) && test$rejected) {
      cat(paste("The finite model's estimate and interval of m do not hold here; Chao1's lower bound",
                "does not rest on the model, and is the one to report.\n"))
    }
    invisible(x)
  })
}
