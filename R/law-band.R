# Bands for the number of new tables among further customers, at any
# number of them. Without a discount, the exact law from its characteristic
# function; with one, from its chain where that is cheap, and beyond from
# the shape of its limit law, standardised, with the exact mean and
# variance: the limit alone would miss both by terms of order
# (theta + n) / m, which at m = 10 n narrow the band by a tenth. With a
# negative discount the new tables are the unseen species that the further
# customers find, a sum of exchangeable indicators. Past the chain's reach
# their exact law comes from the Dirichlet-multinomial sums where those
# keep their digits (few species left unseen), and the band is otherwise
# the normal one of the same mean and variance.

# predict() takes the exact law where its chain costs up to
# limit("exact_seconds"), and past it, where `species_sums`, the exact law
# from the species' sums. A positive discount's contour window
# (law-contour-window.R) is not taken here: it reads some 2600 log
# probabilities, over a second a size, past the exact law's budget, and a
# curve asks for many sizes; the limit's shape with the exact mean and
# variance is exact or one table off.
openings_band <- function(probs, m, n, k, alpha, theta, exact_reach = limit("exact_seconds"),
                          species_sums = TRUE) {
  # the band's standardised ends: normal for the unseen species, else the
  # limit's, found once and only if the chain is out of reach
  shape <- if (alpha < 0) stats::qnorm(probs)
  chains <- lapply(m, function(steps) openings_chain(steps, n, k, alpha, theta))
  # the laws within the chain's reach come from one run across the most
  # customers among them, which costs what that law alone costs
  cheap <- vapply(chains, function(chain) {
    alpha != 0 && chain$support[1L] < chain$support[2L] && law_seconds(chain) <= exact_reach
  }, TRUE)
  laws <- vector("list", length(m))
  if (any(cheap)) laws[cheap] <- openings_laws_along(chains[cheap])
  bands <- lapply(seq_along(m), function(i) {
    chain <- chains[[i]]
    support <- chain$support
    if (support[1L] == support[2L]) return(list(ends = support, method = "exact"))
    if (alpha == 0) return(list(ends = bernoulli_sum_quantiles(chain, probs), method = "exact"))
    if (cheap[i]) return(list(ends = window_quantile(laws[[i]], probs, TRUE, FALSE), method = "exact"))
    exact <- if (species_sums && alpha < 0) species_sum_law(chain)
    if (!is.null(exact)) {
      return(list(ends = window_quantile(exact, probs, TRUE, FALSE), method = "exact"))
    }
    if (is.null(shape)) shape <<- limit_shape(probs, chain$seated, chain$tables, alpha, theta)
    with(chain, {
      mean <- mean_openings(steps, seated, tables, alpha, theta)
      spread <- openings_spread(steps, seated, tables, alpha, theta)
      ends <- offset + ceiling(mean + spread * shape - 0.5)  # a continuity correction
      list(ends = pmin(pmax(ends, support[1L]), support[2L]),
           method = if (alpha < 0) "normal" else "limit")
    })
  })
  list(ends = t(vapply(bands, `[[`, numeric(length(probs)), "ends")),
       method = vapply(bands, `[[`, "", "method"))
}

# mean give or take qnorm((1 + level) / 2) standard deviations, kept within
# [lowest, highest].
normal_band <- function(mean, sd, level, lowest = -Inf, highest = Inf) {
  half_width <- stats::qnorm(level_tails(level)[2L]) * sd
  list(lower = pmax(mean - half_width, lowest), upper = pmin(mean + half_width, highest))
}
