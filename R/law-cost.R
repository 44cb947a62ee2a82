# What an exact law costs, and the refusal past its reach.

# What the exact law costs, in seconds as measured on one core of a 2025
# server: the chain runs over its steps, each across the window of counts
# above the negligible probability, some 80 standard deviations wide; and
# without a discount over blocks of 64 customers through a compiled
# convolution.
law_seconds <- function(chain, top = Inf) {
  if (chain$support[1L] == chain$support[2L]) return(0)
  width <- law_width(chain, top)
  if (chain$alpha == 0) {
    chain$steps / 64 * (2e-4 + 2.5e-7 * width)
  } else {
    chain_seconds(chain$steps, width)
  }
}

# The chain customer by customer, with or without a discount, across a
# window of `width` counts.
chain_seconds <- function(steps, width) steps * (4e-6 + 4e-9 * width)

law_width <- function(chain, top = Inf) {
  with(chain, {
    mean <- mean_openings(steps, seated, tables, alpha, theta)
    spread <- sqrt(openings_variance(steps, seated, tables, alpha, theta))
    # where the spread is lost to overflow, the whole support
    min(steps + 1, mean + 80 * spread + 50, top - offset + 1, na.rm = TRUE)
  })
}

# The exact law is computed up to limit("max_seconds") of work, and
# refused past it with what it would take. `reach` is lower where a caller
# computes the law many times.
# `also`, where given, says why the contour integrals do not serve either.
stop_beyond_reach <- function(chain, top, instead, reach = limit("max_seconds"), also = NULL) {
  seconds <- law_seconds(chain, top)
  if (seconds <= reach) return(invisible())
  beyond_reach(sprintf(paste(
    "the exact law is out of reach here: its chain would run over %s customers across a",
    "window of about %s counts, %s (it is computed up to about %s of work)%s. Its ends are",
    "exact at any size; %s"),
    format(chain$steps, digits = 3), format(signif(law_width(chain, top), 2)),
    if (is.finite(seconds)) paste("some", duration(seconds), "of work") else "work without end",
    duration(reach), if (is.null(also)) "" else paste(", and its contour integrals do not serve:", also),
    instead))
}

# The law's window for the answers: the chain's where it costs up to
# `exact_reach`; past it, with a discount, the contour window
# (law-contour-window.R) wherever its own error estimate holds; otherwise
# the chain up to limit("max_seconds"), and the refusal past it.
exact_law <- function(chain, top, instead, exact_reach = limit("exact_seconds")) {
  contour <- NULL
  if (chain$alpha > 0 && law_seconds(chain, top) > exact_reach) {
    contour <- contour_law(chain)
    if (!is.null(contour$law)) return(contour$law)
  }
  stop_beyond_reach(chain, top, instead, also = contour$reason)
  openings_law(chain, top)
}
