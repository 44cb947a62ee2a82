\name{plot.incidence_fit}
\alias{plot.incidence_fit}
\title{Plot an Incidence Fit's Detection Spectrum against the Data}
\description{
  The number of species detected in \eqn{r} units, for each \eqn{r}, on a
  log scale, against the number a fit of \code{\link{fit_incidence}}
  expects, with a band from each count's exact law.
}
\usage{
\method{plot}{incidence_fit}(x, detections = NULL, level = 0.95, ...)
}
\arguments{
  \item{x}{a fit from \code{\link{fit_incidence}}.}
  \item{detections}{the numbers of units \eqn{r} to show: by default
    every one from 1 to the largest observed, so that no species is left
    out unsaid; the plot says which species a choice leaves out.}
  \item{level}{the probability of the band.}
  \item{\dots}{passed to \code{plot()}.}
}
\details{
  Under the buffet the species detected in exactly \eqn{r} units are
  Poisson of mean \code{mass * \link{expected_frequencies}(r, T, alpha, theta)};
  under the beta-Bernoulli model binomial over the \eqn{N} species, with
  the beta-binomial chance of \eqn{r} detections; at its binomial end,
  the binomial chance of the one detection chance. The band holds the
  central \code{level} of that law, as whole counts; no simulation is
  needed. The counts are drawn on a \eqn{\log(1 + y)}{log(1 + y)} axis
  labelled in counts, so that counts of 0 show; \code{log = ""} in
  \code{\dots} draws a plain axis, and numbers of units spanning more
  than two decades go on a log x axis. The key, the margins and the
  user's arguments are handled as by \code{\link{plot.gcrp_fit}}: the key
  keeps off what is drawn and lists only what was drawn. Its cost is a
  few sums per count shown.
}
\value{
  Invisibly, a data frame with the columns \code{detections},
  \code{observed}, \code{expected}, \code{lower} and \code{upper}.
}
\seealso{
  \code{\link{fit_incidence}}, \code{\link{incidence_curve}},
  \code{\link{plot.gcrp_fit}} for a partition.
}
\examples{
plot(fit_incidence(quadrats))
plot(fit_incidence(quadrats, finite = TRUE))
}
\keyword{hplot}
\concept{incidence data}
\concept{goodness of fit}
