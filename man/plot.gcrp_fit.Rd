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
  \item{sizes}{the table sizes to show: by default every size from 1 to
    the largest observed, on a log axis when that is more than 100.}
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
  below one as they are, and labelled at 0, 1, 2, 5, 10, 20, 50, \dots
  as far as there is room; \code{log = ""} in \code{\dots} draws a plain
  axis instead, and \code{log = "x"} or \code{"xy"} sets the size axis.
  Sizes that \code{sizes} leaves out are not dropped unsaid: the plot
  says how many tables, of which sizes, it does not show. Labels, a title
  and \code{ylim} (in counts) passed in \code{\dots} replace the defaults.

  The key lists what is drawn (no band where the band has no width) and
  goes in a corner where it meets nothing drawn; where no corner is free,
  the top of the frame is raised to make room for it, and where
  \code{ylim} is given, it goes above the frame. The left margin is as
  wide as the tick labels, and a top margin is kept only for a title. The
  margins stay set after the plot, so that what is added to it
  (\code{abline()}, \code{points()}) falls in place.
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
plot(fit)
plot(fit_gcrp(frequencies = tomato_est, alpha = 0), sizes = 1:12)
}
\keyword{hplot}
\concept{frequency spectrum}
\concept{goodness of fit}
