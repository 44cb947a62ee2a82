\name{plot.gcrp_fit}
\alias{plot.gcrp_fit}
\title{Plot a Fit's Frequency Spectrum against the Data}
\description{
  The observed number of tables of each size, on a log scale, against the
  number a fit of \code{\link{fit_gcrp}} expects, with a band: where the
  model misses the data shows at a glance.
}
\usage{
\method{plot}{gcrp_fit}(x, sizes = NULL, level = 0.95, ...)
}
\arguments{
  \item{x}{a fit from \code{\link{fit_gcrp}}.}
  \item{sizes}{the table sizes to show: by default 1 to the largest
    observed, at most 30.}
  \item{level}{the probability of the band.}
  \item{\dots}{passed to \code{plot()}.}
}
\details{
  The expected number comes from \code{\link{expected_frequencies}} and its
  variance from \code{\link{var_frequencies}}, both exact at any number of
  customers, so no simulation is needed. The band holds the central
  \code{level} of a count law with that mean and variance: the negative
  binomial where the variance exceeds the mean, the Poisson law of the mean
  otherwise, so that small counts get a band of whole counts rather than a
  normal one cut at 0. Counts are drawn on a \eqn{\log(1 + y)}{log(1 + y)}
  axis labelled in counts, so that sizes no table has show at 0 and means
  below one as they are; \code{log = ""} in \code{\dots} draws a plain axis
  instead. Labels, a title and \code{ylim} (in counts) passed in
  \code{\dots} replace the defaults.
}
\value{
  Invisibly, a data frame with the columns \code{size}, \code{observed},
  \code{expected}, \code{lower} and \code{upper}.
}
\seealso{
  \code{\link{fit_gcrp}}, \code{\link{tables_curve}}.
}
\examples{
fit <- fit_gcrp(frequencies = tomato_est)
plot(fit, sizes = 1:12)
plot(fit_gcrp(frequencies = tomato_est, alpha = 0), sizes = 1:12)
}
\keyword{hplot}
\concept{frequency spectrum}
\concept{goodness of fit}
