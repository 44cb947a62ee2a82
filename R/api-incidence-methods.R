# The methods of an incidence fit.

coef.incidence_fit <- function(object, ...) object$coefficients

vcov.incidence_fit <- function(object, ...) incidence_covariance(object)

# The likelihood's observations are the K species detected, whose
# detection counts are independent given K.
logLik.incidence_fit <- function(object, ...) {
  structure(object$log_likelihood, df = length(object$free), nobs = as.double(object$data$tables),
            class = "logLik")
}

nobs.incidence_fit <- function(object, ...) as.double(object$data$tables)

print.incidence_fit <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  with_front_call({
    digits <- check_digits(digits)
    cat(incidence_title(x))
    cat(incidence_data_line(x$data))
    print(signif(coef(x), digits))
    if (!"alpha" %in% x$free) cat("(alpha fixed)\n")
    cat(incidence_boundary_line(x))
    cat(sprintf("\nlog-likelihood %s (df = %d)\n", format(x$log_likelihood, digits = digits + 3L),
                length(x$free)))
    invisible(x)
  })
}

incidence_title <- function(fit) {
  if (isTRUE(fit$finite)) {
    return("Beta-Bernoulli model (N species, detection chances Beta(-alpha, theta + alpha))\nfitted by maximum likelihood to incidence data\n")
  }
  "Three-parameter buffet fitted by maximum likelihood to incidence data\n"
}

incidence_data_line <- function(data) {
  counts <- format_count(c(data$tables, data$units, data$n))
  sprintf("%s species detected in %s units (%s detections)\n\n", counts[1L], counts[2L], counts[3L])
}

# What an estimate at the edge of its family means.
incidence_boundary_line <- function(fit) {
  if (!fit$boundary) return("")
  if (!isTRUE(fit$finite)) return("alpha is estimated on the boundary alpha = 0\n")
  if (is.infinite(fit$coefficients[["species"]])) {
    return(paste("no finite number of species does better than the buffet without a discount\n",
                 "(species = Inf, alpha = 0)\n", sep = ""))
  }
  sprintf(paste("the detection counts spread less than one common chance would make them: the",
                "likelihood rises to alpha = -Inf,\nevery species detected in a unit with chance %s\n"),
          format(fit$limit$detection, digits = 4))
}

summary.incidence_fit <- function(object, ...) {
  with_front_call({
    covariance <- incidence_covariance(object)
    free <- object$free
    table <- cbind(Estimate = object$coefficients[free], `Std. Error` = sqrt(diag(covariance)))
    test <- if (isTRUE(object$finite)) {
      incidence_species_test(object)
    } else if ("alpha" %in% free) {
      buffet_discount_test(object)
    }
    structure(list(fit = object, coefficients = table, test = test, aic = incidence_aics(object)),
              class = "summary.incidence_fit")
  })
}

print.summary.incidence_fit <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  with_front_call({
    digits <- check_digits(digits)
    fit <- x$fit
    cat(incidence_title(fit))
    cat(incidence_data_line(fit$data))
    print(x$coefficients, digits = digits)
    if (!"alpha" %in% fit$free) cat(sprintf("alpha fixed at %g\n", coef(fit)[["alpha"]]))
    if (fit$boundary) cat(incidence_boundary_line(fit), "the standard errors do not apply there\n", sep = "")
    if (isTRUE(fit$finite) && !fit$boundary) {
      cat("(standard errors from the curvature with N taken as continuous; confint() gives the",
          "profile intervals)\n")
    }
    cat(sprintf("\nlog-likelihood %s, AIC %s, BIC %s\n",
                format(fit$log_likelihood, digits = digits + 3L),
                format(stats::AIC(fit), digits = digits + 3L),
                format(stats::BIC(fit), digits = digits + 3L)))
    if (!is.null(x$test)) {
      cat(sprintf("likelihood ratio test of %s: statistic %s, p-value %s\n",
                  if (isTRUE(fit$finite)) "infinitely many species (alpha = 0)" else "alpha = 0",
                  format(x$test[["statistic"]], digits = digits),
                  format.pval(x$test[["p.value"]], digits = digits)))
      cat(sprintf("  (null law 1/2 chi-square(0) + 1/2 chi-square(1), %s being on the boundary)\n",
                  if (isTRUE(fit$finite)) "N = Inf" else "alpha = 0"))
    }
    cat(sprintf("AIC: beta-Bernoulli %s, buffet without a discount %s, three-parameter buffet %s\n",
                format(x$aic[[1L]], digits = digits + 3L), format(x$aic[[2L]], digits = digits + 3L),
                format(x$aic[[3L]], digits = digits + 3L)))
    invisible(x)
  })
}

# Profile likelihood intervals: the values whose profile log-likelihood lies
# within qchisq(level, 1) / 2 of the maximum.
confint.incidence_fit <- function(object, parm, level = 0.95, ...) {
  with_front_call({
    free <- object$free
    parm <- if (missing(parm)) free else check_parameter_names(parm, free)
    level <- check_level(level)
    drop <- stats::qchisq(level, 1) / 2
    interval <- if (isTRUE(object$finite)) detection_interval else buffet_interval
    out <- t(vapply(parm, function(p) interval(object, p, drop), numeric(2)))
    percent <- paste(format(100 * level_tails(level), trim = TRUE, scientific = FALSE, digits = 3),
                     "%")
    dimnames(out) <- list(parm, percent)
    out
  })
}

predict.incidence_fit <- function(object, units, level = 0.95, band = c("plug-in", "mass"), ...) {
  with_front_call({
    if (missing(units)) refuse("`units` must give the numbers of further units")
    units <- check_count_vector(units, "units")
    if (!is.null(level)) level <- check_level(level)
    band <- check_choice(band, c("plug-in", "mass"), "band")
    check_incidence_band(object, band)
    incidence_prediction(object, units, level, band)
  })
}

print.incidence_richness <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  with_front_call({
    digits <- check_digits(digits)
    seen <- attr(x, "observed")
    cat(sprintf("Species richness: %s detected in %s units; intervals of probability %s\n\n",
                format_count(seen[["k"]]), format_count(seen[["units"]]), format(attr(x, "level"))))
    shown <- data.frame(x, check.names = FALSE)
    numbers <- c("estimate", "std_error", "lower", "upper", "undetected")
    shown[numbers] <- lapply(shown[numbers], function(v) {
      out <- format(round(v, 1), big.mark = ",", scientific = FALSE, digits = digits)
      out[is.na(v)] <- ""
      out
    })
    print(shown, row.names = FALSE)
    invisible(x)
  })
}
