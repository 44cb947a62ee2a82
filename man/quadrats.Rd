\name{quadrats}
\alias{quadrats}
\docType{data}
\title{A Simulated Survey of 40 Quadrats: Incidence Data}
\description{
  Which of 40 quadrats each of 100 species was found in: incidence data
  drawn from the beta-Bernoulli model of 150 species, standing for a
  survey of the plants of a grassland, where a few species turn up in
  most plots and most in one or two. A third of the species were never
  found, which the example of \code{\link{richness}} tries to tell.
}
\usage{quadrats}
\format{
  An integer matrix of 0 and 1 with 100 rows, the species found
  (\code{"sp001"} to \code{"sp100"}, in order of first detection), and 40
  columns, the quadrats (\code{"q01"} to \code{"q40"}): a 1 where the
  species was found in the quadrat. It holds 852 detections; 15 species
  were found in one quadrat only and 12 in two.
}
\details{
  The data are simulated, not observed: \code{\link{rincidence}(40,
  alpha = -0.3, theta = 2.4, species = 150)} at \code{set.seed(1)}, each
  of 150 species found in each quadrat with its own chance, drawn from
  \eqn{\mathrm{Beta}(0.3, 2.1)}{Beta(0.3, 2.1)}, whose mean is 1 in 8.
  The truth being known, the answers of \code{\link{fit_incidence}},
  \code{\link{richness}} and \code{\link{incidence_curve}} can be set
  against it. \file{tools/make-quadrats.R} in the package's source tree
  writes the data file.
}
\source{
  Drawn for the package.
}
\references{
  \refGhilottiCamerlenghiRigon{}
}
\examples{
dim(quadrats)
table(rowSums(quadrats))   # species by the quadrats they were found in
richness(fit_incidence(quadrats, finite = TRUE))
}
\keyword{datasets}
\concept{incidence data}
