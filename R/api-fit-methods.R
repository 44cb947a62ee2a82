# The methods of a fit.

coef.gcrp_fit <- function(object, ...) object$coefficients

vcov.gcrp_fit <- function(object, ...) fit_covariance(object)

logLik.gcrp_fit <- function(object, ...) {
  structure(object$log_likelihood, df = length(object$free), nobs = object$data$n,
            class = "logLik")
}

nobs.gcrp_fit <- function(object, ...) object$data$n

print.gcrp_fit <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  with_front_call({
    digits <- check_digits(digits)
    cat(fit_title(x))
    cat(partition_line(x$data))
    print(signif(coef(x), digits))
    if (length(x$free) == 1L) cat("(alpha fixed)\n")
    cat(boundary_line(x))
    cat(sprintf("\nlog-likelihood %s (df = %d)\n", format(x$log_likelihood, digits = digits + 3L),
                length(x$free)))
    invisible(x)
  })
}

fit_title <- function(fit) {
  if (isTRUE(fit$finite)) {
    return("Finite-species Chinese restaurant process (alpha < 0, theta = m |alpha|)\nfitted by maximum likelihood\n")
  }
  "Two-parameter Chinese restaurant process fitted by maximum likelihood\n"
}

# What an estimate at the edge of its family means.
boundary_line <- function(fit) {
  if (!fit$boundary) return("")
  if (!isTRUE(fit$finite)) return("alpha is estimated on the boundary alpha = 0\n")
  if (is.infinite(fit$coefficients[["species"]])) {
    return(paste("no finite number of species does better than the one-parameter sampling",
                 "formula\n(species = Inf, alpha = 0)\n"))
  }
  paste("the counts are more even than equal abundances would make them: the likelihood",
        "rises to alpha = -Inf, the uniform multinomial over the species\n")
}

partition_line <- function(data) {
  counts <- format_count(c(data$n, data$tables))
  sprintf("%s customers at %s tables\n\n", counts[1L], counts[2L])
}

# The goodness of fit of the spectrum is reported where it costs little:
# exact given K, or draws given K, where theta alone is estimated, and
# exact at small n. A bootstrap refits the model nsim times, some 0.2 s
# each for the finite family at n = 2000, so summary() draws one only
# where nsim is given.
summary.gcrp_fit <- function(object, nsim = NULL, level = 0.05, ...) {
  with_front_call({
    if (is.null(nsim)) nsim <- if (fit_family(object) == "alpha fixed") 999 else 0
    args <- gate_spectrum_test(object, nsim, level)
    gof <- summary_spectrum_test(object, args$nsim, args$level)
    covariance <- fit_covariance(object)
    if (isTRUE(object$finite)) {
      estimate <- object$coefficients
      # theta = m |alpha|, by the delta method
      gradient <- c(-estimate[["species"]], -estimate[["alpha"]])
      se <- sqrt(c(covariance[1L, 1L], sum(gradient * (covariance %*% gradient)),
                   covariance[2L, 2L]))
      table <- cbind(Estimate = estimate, `Std. Error` = se)
      return(structure(list(fit = object, coefficients = table, alpha_test = NULL,
                            species_test = finite_species_test(object), aic = family_aics(object),
                            spectrum_test = gof),
                       class = "summary.gcrp_fit"))
    }
    se <- sqrt(diag(covariance))
    table <- cbind(Estimate = object$coefficients[object$free], `Std. Error` = se)
    test <- if (length(object$free) == 2L) no_discount_test(object)
    structure(list(fit = object, coefficients = table, alpha_test = test, spectrum_test = gof),
              class = "summary.gcrp_fit")
  })
}

print.summary.gcrp_fit <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  with_front_call({
    digits <- check_digits(digits)
    fit <- x$fit
    cat(fit_title(fit))
    cat(partition_line(fit$data))
    print(x$coefficients, digits = digits)
    if (length(fit$free) == 1L) cat(sprintf("alpha fixed at %g\n", coef(fit)[["alpha"]]))
    if (fit$boundary) cat(boundary_line(fit), "the standard errors do not apply there\n", sep = "")
    if (isTRUE(fit$finite)) {
      cat("(standard errors from the curvature with m taken as continuous; confint() gives the",
          "profile intervals)\n")
    }
    cat(sprintf("\nlog-likelihood %s, AIC %s, BIC %s\n",
                format(fit$log_likelihood, digits = digits + 3L),
                format(stats::AIC(fit), digits = digits + 3L),
                format(stats::BIC(fit), digits = digits + 3L)))
    if (!is.null(x$alpha_test)) {
      cat(sprintf("likelihood ratio test of alpha = 0: statistic %s, p-value %s\n",
                  format(x$alpha_test[["statistic"]], digits = digits),
                  format.pval(x$alpha_test[["p.value"]], digits = digits)))
      cat("  (null law 1/2 chi-square(0) + 1/2 chi-square(1), alpha = 0 being on the boundary)\n")
    }
    if (!is.null(x$species_test)) {
      cat(sprintf("likelihood ratio test of infinitely many species (alpha = 0): statistic %s, p-value %s\n",
                  format(x$species_test[["statistic"]], digits = digits),
                  format.pval(x$species_test[["p.value"]], digits = digits)))
      cat("  (null law 1/2 chi-square(0) + 1/2 chi-square(1), m = Inf being on the boundary)\n")
      cat(sprintf("AIC: finite species %s, one-parameter %s, two-parameter (alpha >= 0) %s\n",
                  format(x$aic[["finite"]], digits = digits + 3L),
                  format(x$aic[["one-parameter"]], digits = digits + 3L),
                  format(x$aic[["two-parameter"]], digits = digits + 3L)))
    }
    cat(spectrum_test_lines(x$spectrum_test, "summary(fit, nsim = 99)"))
    invisible(x)
  })
}

# Profile likelihood intervals: the values whose profile log-likelihood lies
# within qchisq(level, 1) / 2 of the maximum.
confint.gcrp_fit <- function(object, parm, level = 0.95, ...) {
  with_front_call({
    free <- object$free
    parm <- if (missing(parm)) free else check_parameter_names(parm, free)
    level <- check_level(level)
    drop <- stats::qchisq(level, 1) / 2
    interval <- if (isTRUE(object$finite)) finite_interval else profile_interval
    out <- t(vapply(parm, function(p) interval(object, p, drop), numeric(2)))
    # as stats::confint() labels its columns, never in scientific notation
    percent <- paste(format(100 * level_tails(level), trim = TRUE, scientific = FALSE, digits = 3),
                     "%")
    dimnames(out) <- list(parm, percent)
    out
  })
}

predict.gcrp_fit <- function(object, m, level = 0.95, band = c("plug-in", "parameters"), ...) {
  with_front_call({
    if (missing(m)) refuse("`m` must give the numbers of further customers")
    m <- check_count_vector(m, "m")
    if (!is.null(level)) level <- check_level(level)
    band <- check_choice(band, c("plug-in", "parameters"), "band")
    fit_prediction(object, m, level, band)
  })
}
