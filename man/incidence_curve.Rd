\name{incidence_curve}
\alias{incidence_curve}
\alias{plot.incidence_curve}
\title{Species against Sampling Units, with Coverage: Rarefaction and Extrapolation of Incidence Data}
\description{
  For each number of sampling units, below, at or above the observed
  \eqn{T}, the expected number of species detected with a band, and the
  coverage: the sample's own curve below \eqn{T}, as iNEXT computes it,
  and above it the fitted model's or iNEXT's Chao2 extrapolation.
}
\usage{
incidence_curve(x, units, level = 0.95, extrapolate = c("model", "chao2"),
                band = c("plug-in", "mass"), incidence_freq = NULL)
\method{plot}{incidence_curve}(x, coverage = FALSE, ...)
}
\arguments{
  \item{x}{a fit from \code{\link{fit_incidence}}, or a species-by-units
    matrix or data frame of detections, as \code{fit_incidence} reads it.
    For the plot, an \code{"incidence_curve"}.}
  \item{units}{numbers of sampling units: whole numbers \code{>= 0}.}
  \item{level}{the probability of the band.}
  \item{extrapolate}{past \eqn{T}, \code{"model"}: the fit's (from a
    matrix, the three-parameter buffet is fitted on the way); or
    \code{"chao2"}: iNEXT's extrapolation, so that the two can be
    compared.}
  \item{band}{past \eqn{T}, the band of \code{\link{predict.incidence_fit}}.}
  \item{incidence_freq}{the data as iNEXT's vector, the number of units
    first, instead of \code{x}: detection counts alone, which lack their
    number of units, are given this way.}
  \item{coverage}{if \code{TRUE}, a second panel shows the coverage.}
  \item{\dots}{passed to \code{plot()} for the first panel.}
}
\details{
  Below \eqn{T} (\code{method = "rarefied"}) the curve is the expected
  number of species that \eqn{t} of the \eqn{T} units chosen at random
  detect,
  \eqn{\sum_k [1 - \binom{T - Y_k}{t}/\binom{T}{t}]}{sum_k [1 - choose(T - Y_k, t) / choose(T, t)]},
  \eqn{Y_k} the units species \eqn{k} was detected in, and the coverage
  \eqn{1 - \sum_{Y_k \le T - t} (Y_k/U) \binom{T - Y_k}{t}/\binom{T - 1}{t}}{1 - sum_{Y_k <= T - t} (Y_k / U) choose(T - Y_k, t) / choose(T - 1, t)},
  \eqn{U} the detections in all (Colwell et al. 2012; Chao et al. 2014):
  the values iNEXT gives, to ten digits and more, from ratios of rising
  factorials that are exact in logarithms at any \eqn{T}. Given the
  detection counts, both models place each species' units anywhere alike
  and independently of the others, so the count is a sum of independent
  Bernoulli variables; the band is the normal one of its variance, cut to
  what \eqn{t} units can show. At \eqn{T} (\code{"observed"}) the curve is
  the \eqn{K} species detected, and the coverage the model's, or without
  one iNEXT's estimate
  \eqn{1 - (Q_1/U)(T - 1)Q_1/((T - 1)Q_1 + 2Q_2)}{1 - Q1 / U (T - 1) Q1 / ((T - 1) Q1 + 2 Q2)},
  \eqn{Q_r} the species detected in \eqn{r} units.

  Above \eqn{T} (\code{"extrapolated"}) it is \eqn{K} plus the new species
  of \code{\link{predict.incidence_fit}}, with its band from their exact
  law and its coverage, at any number of units; or with
  \code{extrapolate = "chao2"} iNEXT's
  \eqn{K + Q_0[1 - (1 - Q_1/(TQ_0 + Q_1))^{t - T}]}{K + Q0 [1 - (1 - Q1 / (T Q0 + Q1))^(t - T)]},
  \eqn{Q_0}{Q0} the Chao2 estimate of the species undetected, and its
  coverage, without a band (iNEXT's own is a bootstrap, whose results
  change between runs). iNEXT advises extrapolating no further than
  \eqn{2T}; the models' curves have no such limit, and tend to \eqn{N}
  under the beta-Bernoulli model.

  The plot draws the rarefied part solid and the extrapolated part
  dashed, each number of units worked out as a small point, the band
  shaded where the curve has one, and the observed sample as a point
  always in view, as \code{\link{plot.tables_curve}} draws a curve of
  tables: labels, a title, limits and log x passed in \code{\dots} set
  the first panel, whose x axis the coverage panel shares.

  \emph{Cost.} Below \eqn{T}, a ratio of rising factorials per distinct
  detection count and number of units; above, what
  \code{\link{predict.incidence_fit}} costs, a few sums per number of
  units: a curve of 100 points over \eqn{10^6}{1e6} units takes a
  fraction of a second once the model is fitted.
}
\value{
  A data frame of class \code{"incidence_curve"} with the columns
  \code{units}, \code{method}, \code{expected}, \code{lower},
  \code{upper} and \code{coverage}; attributes \code{level},
  \code{observed} (\code{c(units = , k = )}) and \code{extrapolate}. The
  plot method returns its argument invisibly.
}
\references{
  \refColwellEtAl{}

  \refChaoEtAl2014{}

  \refHsiehMaChao{}

  \refTehGorur{}
}
\seealso{
  \code{\link{fit_incidence}}, \code{\link{tables_curve}} for the curve
  of a partition.
}
\examples{
fit <- fit_incidence(quadrats, finite = TRUE)
curve <- incidence_curve(fit, c(1, 5, 10, 20, 30, 39, 40, 60, 80, 160, 400))
curve
plot(curve, coverage = TRUE)

# iNEXT's extrapolation beside the model's
incidence_curve(quadrats, c(40, 60, 80), extrapolate = "chao2")
}
\keyword{hplot}
\concept{incidence data}
\concept{rarefaction}
\concept{sample coverage}
\concept{species accumulation curve}
