\name{dovix-package}
\alias{dovix-package}
\alias{dovix}
\docType{package}
\title{Random Partitions from the Chinese Restaurant Process}
\description{
  Draws random partitions under the one-parameter Chinese restaurant
  process (\code{\link{rdovix}}) and the two-parameter Pitman-Yor process
  (\code{\link{rgcrp}}). A partition of \code{n} items is returned as an
  integer vector of table labels numbered in order of first use.
  \code{\link{dgcrp}} and \code{\link{ddovix}} give the probability of a
  partition and \code{\link{seat_probabilities}} where the next customer
  sits. The number of occupied tables has its mean
  (\code{\link{expected_tables}}), its law, quantiles and direct draws
  (\code{\link{dtables}}, \code{\link{ptables}}, \code{\link{qtables}},
  \code{\link{rtables}}), and \code{\link{theta_for_tables}} chooses
  \code{theta} from an expected number of tables.

  From an observed partition, \code{\link{fit_gcrp}} estimates
  \code{alpha} and \code{theta} by maximum likelihood, with standard
  errors, profile intervals and predictions; \code{\link{dnew_tables}} and
  its family give the law of the new tables among further customers,
  \code{\link{discovery_probability}} the chance that the next one is new,
  \code{\link{rcontinue}} continues the partition, and \code{\link{rgem}}
  draws stick-breaking weights. \code{\link{tomato_est}} is an example.

  A negative discount with \code{theta} \eqn{= m|\alpha|}{= m |alpha|}
  samples from \eqn{m} species of Dirichlet abundances; the laws and draws
  take it, \code{fit_gcrp(finite = TRUE)} fits it, and
  \code{\link{richness}} estimates how many species there are in all.

  Several samples that share their clusters form a Chinese restaurant
  franchise (the hierarchical Dirichlet and Pitman-Yor processes):
  \code{\link{rfranchise}} draws one, \code{\link{ddishes}} gives the exact
  law of its number of distinct dishes, \code{\link{expected_shared_dishes}}
  the dishes two restaurants share, and \code{\link{dfranchise}} the
  probability of a partition by dish.
}
\details{
  The seating runs in compiled code. Every draw of size \code{n} takes
  exactly \code{n - 1} uniforms from the session's random number generator,
  whichever kind \code{\link{RNGkind}} has set, so draws are reproduced by
  \code{\link{set.seed}} and interleave predictably with other random
  numbers drawn in the session.

  The vignette \code{vignette("choosing", package = "dovix")} shows how to
  choose \code{alpha} and \code{theta}: the law of the number of clusters
  under priors with the same mean, calibrating \code{theta}, the next
  customer's probabilities, parallel draws, and what each function costs.
  The vignette \code{vignette("predictions", package = "dovix")} fits an
  observed partition and predicts what more observations bring.
  An installation from the source tree with \code{R CMD INSTALL .} does not
  build the vignettes: build the package first, with \code{R CMD build .},
  and install the tarball it makes, \code{R CMD INSTALL dovix_*.tar.gz}.
  The vignettes' sources are in \file{vignettes/} in the source tree.
}
\references{
  \refBlackwellMacQueen{}

  \refFerguson{}

  \refAntoniak{}

  \refAldous{}

  \refPitmanPartitions{}

  \refPitmanYor{}

  \refPitmanBook{}

  \refGhosalVaart{}
}
\examples{
set.seed(2024)
rdovix(12, theta = 1)
rgcrp(12, alpha = 0.5, theta = 1)
}
\keyword{package}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
\concept{one-parameter sampling formula}
\concept{random partition}
\concept{Bayesian nonparametrics}
