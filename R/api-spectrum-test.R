# The goodness of fit of a fit's frequency spectrum.

spectrum_test <- function(fit, nsim = 99, level = 0.05) {
  data_name <- paste(deparse(substitute(fit), width.cutoff = 60L, nlines = 1L), collapse = " ")
  with_front_call({
    args <- gate_spectrum_test(fit, nsim, level)
    result <- spectrum_fit_test(args$fit, args$nsim)
    if (is.null(result)) {
      refuse("`nsim` must be at least 1 here: no exact law of the test is within reach for this fit")
    }
    spectrum_htest(args$fit, result, args$level, paste("the spectrum of", data_name))
  })
}

print.spectrum_test <- function(x, ...) {
  with_front_call({
    shown <- x
    class(shown) <- "htest"
    print(shown, ...)
    cat(spectrum_verdict(x), "\n\n", sep = "")
    invisible(x)
  })
}
