\name{estimate_theta}
\alias{estimate_theta}
\title{The Concentration from the Number of Classes}
\description{
  The estimate of \eqn{\theta}{theta} from the number of classes \eqn{k}
  among \eqn{n} items under the one-parameter process, with its standard
  error and an exact confidence interval from the law of \eqn{K_n}.
}
\usage{
estimate_theta(n, k, level = 0.95)
}
\arguments{
  \item{n}{numbers of items: whole numbers \code{>= 1}.}
  \item{k}{numbers of classes: whole numbers from 1 to \code{n}.}
  \item{level}{the confidence level, strictly between 0 and 1.}
}
\details{
  Without a discount \eqn{K_n} is a sum of independent Bernoulli
  variables with chances \eqn{\theta/(\theta + i)}{theta / (theta + i)},
  \eqn{i = 0, \dots, n - 1}{i = 0, ..., n - 1}, and \eqn{k} is sufficient
  for \eqn{\theta}{theta}. The maximum likelihood estimate solves
  \eqn{E K_n(\theta) = k}{E K_n(theta) = k} (the moment estimate, Antoniak,
  1974); its standard error is
  \eqn{\hat\theta / \sqrt{\mathrm{Var} K_n(\hat\theta)}}{theta.hat / sqrt(Var K_n(theta.hat))}.
  The interval inverts the tails of the law of \eqn{K_n}, as Clopper and
  Pearson's does for a binomial: its lower end has
  \eqn{P(K_n \ge k) = (1 - level)/2}{P(K_n >= k) = (1 - level) / 2} and its
  upper end \eqn{P(K_n \le k) = (1 - level)/2}{P(K_n <= k) = (1 - level) / 2},
  so that it covers \eqn{\theta}{theta} with probability at least
  \code{level}. At \eqn{k = 1} the estimate is 0 and the lower end 0; at
  \eqn{k = n} the estimate and the upper end are \code{Inf}; the other end
  is still given. The standard error is \code{NA} at those ends.

  Cost: the tails come from the characteristic function of \eqn{K_n}, a
  few hundred complex log-gamma values whatever \eqn{n}, for each of
  some 11 trial values of an end, its search started where the normal law
  of the estimate puts it; a row takes about 0.02 s at
  \eqn{n = 10^{12}}{n = 1e12} and \eqn{k = 1000} (16 ms a row over the
  eight rows of \code{bench/predict.R}), and 4 s
  at \eqn{k = 10^{11}}{k = 1e11}, where the check of the end inverts the
  whole law, on one core of a 2025 AMD EPYC server. Each end is checked
  against the whole law and kept only where it gives its tail back to
  \eqn{10^{-5}}{1e-5}: where \eqn{\theta}{theta} would be many times
  \eqn{n} the characteristic function loses its digits. Where at most 30
  customers join a table (\eqn{k \ge n - 30}{k >= n - 30}) and
  \eqn{\theta}{theta} is ten times \eqn{n} or more, the ends come instead
  from the law of the joiners, independent Bernoulli variables with odds
  \eqn{i/\theta}{i / theta}, through their elementary symmetric
  polynomials, exact to rounding at any \eqn{n}. An end reached by
  neither (\eqn{k} within some thousands of a large \eqn{n}) is
  \code{NA}, with one warning that gives the reason; the other ends and
  rows stand.
}
\value{
  A data frame with one row for each (recycled) pair of \code{n} and
  \code{k}: \code{n}, \code{k}, \code{estimate}, \code{std_error},
  \code{lower} and \code{upper}, with the level as its attribute
  \code{"level"}. A pair out of range (\eqn{k} not from 1 to \eqn{n})
  is a row of \code{NaN}, with a warning.
}
\references{
  \refAntoniak{}

  \refClopperPearson{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{theta_for_tables}} for the \eqn{\theta}{theta} with a given
  mean at any discount, \code{\link{fit_gcrp}} for the fit to the whole
  partition, and \code{\link{configuration_test}}, which reports the
  estimate.
}
\examples{
# 16 genes in 7 alleles
estimate_theta(16, 7)

# the ends of k still give an interval
estimate_theta(c(50, 50), c(1, 50))
}
\keyword{models}
\concept{one-parameter sampling formula}
\concept{allele counts}
\concept{number of clusters}
