\name{richness}
\alias{richness}
\alias{print.gcrp_richness}
\alias{print.incidence_richness}
\title{How Many Species in All: the Finite Family's Estimate and Chao's Bound}
\description{
  The total number of species (tables) behind an observed partition: the
  estimate of the finite family, \eqn{m} species of Dirichlet abundances,
  with its profile likelihood interval, beside the answer of the two
  infinite families and the nonparametric lower bound of Chao (1984).
}
\usage{
richness(fit, level = 0.95, nsim = 99)

\method{print}{gcrp_richness}(x, digits = max(3L, getOption("digits") - 3L), ...)
\method{print}{incidence_richness}(x, digits = max(3L, getOption("digits") - 3L), ...)
}
\arguments{
  \item{fit}{a fit from \code{\link{fit_gcrp}}, or from
    \code{\link{fit_incidence}}; one of the infinite families is refitted
    with \code{finite = TRUE} on the same data.}
  \item{level}{the confidence level of the intervals: a number strictly
    between 0 and 1.}
  \item{nsim}{the refits of the bootstrap that tests the finite fit's
    spectrum (\code{\link{spectrum_test}}) at the size \code{1 - level}:
    a whole number up to 10000; 0 leaves the test out, except where it is
    exact (\eqn{n \le 12}{n <= 12}). Not used for a fit of
    \code{\link{fit_incidence}}, whose spectrum has no such test yet.}
  \item{x}{a \code{"gcrp_richness"} or \code{"incidence_richness"} object.}
  \item{digits}{significant digits to print: a whole number from 1 to 22.}
  \item{...}{unused.}
}
\details{
  \emph{The finite family.} With \code{alpha < 0} and \code{theta}
  \eqn{= m|\alpha|}{= m |alpha|} the process samples from \eqn{m} species
  (see \code{\link{rgcrp}}), and \code{\link{fit_gcrp}(finite = TRUE)}
  estimates \eqn{m} by maximum likelihood over the whole numbers
  \eqn{m \ge K}{m >= K}. The interval is the profile likelihood one, the
  whole numbers whose profile lies within \code{qchisq(level, 1) / 2} of
  the maximum. Its upper end is \code{Inf} where the one-parameter process,
  the family's limit as \eqn{m \to \infty}{m -> Inf}, lies within that cut:
  the data then bound the number of species below but not above. The
  estimate itself is \code{Inf} where no finite \eqn{m} does better than
  that limit.

  \emph{The infinite families.} With \eqn{\alpha \ge 0}{alpha >= 0} the
  number of tables grows without bound, so both answer \code{Inf}.

  \emph{Chao's bound.} \eqn{K + \frac{n-1}{n} \frac{f_1^2}{2 f_2}}{K + (n - 1) / n f1^2 / (2 f2)},
  with \eqn{f_1}{f1} and \eqn{f_2}{f2} the numbers of species seen once
  and twice (\eqn{K + \frac{n-1}{n} \frac{f_1(f_1 - 1)}{2}}{K + (n - 1) / n f1 (f1 - 1) / 2}
  where \eqn{f_2 = 0}{f2 = 0}), a lower bound for the expected number of
  species under any abundances (Chao 1984), with the variance of Chao
  (1987) and its log-normal interval, whose lower end is never below
  \eqn{K}: with \eqn{T} the estimate less \eqn{K} and \eqn{V} its
  variance, \eqn{[K + T/C, K + TC]}{[K + T / C, K + T C]},
  \eqn{C = \exp(z \sqrt{\log(1 + V/T^2)})}{C = exp(z sqrt(log(1 + V / T^2)))}.

  \emph{Whether the model holds.} The finite family's estimate and
  interval assume the abundances are Dirichlet; where they are not
  (lognormal ones, say) the interval can miss the truth every time while
  Chao's bound, which assumes nothing of them, does not. So
  \code{richness} tests the goodness of fit of the finite fit's spectrum
  (\code{\link{spectrum_test}}) at the size \code{1 - level} and prints
  it beside the estimates, saying in words where the spectrum rejects the
  model: its estimate of \eqn{m} then does not hold, and Chao's lower
  bound is the answer to report. A test that does not reject does not
  show the model holds: against 300 lognormal species sampled 2000
  times it rejects about a third of the samples at 5\%. Its draws come from a
  stream seeded by the partition, so that \code{richness} stays a
  function of its data and leaves the session's random numbers as they
  were.

  \emph{Incidence data.} For a fit of \code{\link{fit_incidence}} the
  finite family is the beta-Bernoulli model of \eqn{N} species, whose
  estimate and profile interval are found as \eqn{m}'s are, and whose
  upper end is \code{Inf} where the buffet without a discount lies within
  the cut; beside it the two buffets answer \code{Inf}, and Chao2 (Chao
  1987) takes the place of Chao1:
  \eqn{K + \frac{T-1}{T}\frac{Q_1^2}{2Q_2}}{K + (T - 1) / T Q1^2 / (2 Q2)},
  with \eqn{Q_1} and \eqn{Q_2} the species detected in one and in two of
  the \eqn{T} units, the same variance and the same log-normal interval,
  as iNEXT's \code{ChaoRichness()} gives them. Where no species was
  detected in one unit only, Chao2 adds no species, and its standard
  error and interval are those of \eqn{K} itself (iNEXT's standard error
  there comes from a formula of its own). The result, of class
  \code{"incidence_richness"}, has a column \code{std_error}: the
  curvature's for \eqn{N} taken as continuous, and Chao2's, with
  \code{undetected} in place of \code{unseen}; its \code{observed}
  attribute is \code{c(units = , k = )}.

  \emph{Cost.} That of the finite fit (see \code{\link{fit_gcrp}}) and of
  its interval for \eqn{m}, a few dozen profile values found by bisection:
  growing with the number of distinct table sizes, not with \eqn{n},
  \eqn{K} or \eqn{m}; under a second at \eqn{n = 10^7}{n = 1e7} with 2000
  distinct sizes, once the fit is made (\code{bench/species.R}); and that
  of \code{nsim} further finite fits for the test, some 20 s for the
  default 99 at \eqn{n = 2000}.
}
\value{
  A data frame of class \code{"gcrp_richness"} with a row per answer
  (\code{family}: the finite family, the one-parameter and the
  two-parameter process, Chao's bound) and columns \code{estimate},
  \code{lower}, \code{upper} and \code{unseen}, the estimate less the
  observed number of species; attributes \code{observed}
  (\code{c(n = , k = )}), \code{level} and \code{spectrum_test}, the
  test of the spectrum (a \code{"spectrum_test"} object, \code{NULL}
  where it was left out, or the reason it was out of reach).
}
\references{
  \refPitmanBook{}

  \refGnedinPitman{}

  \refChao1984{}

  \refChao1987{}

  \refGhilottiCamerlenghiRigon{}

  \refHsiehMaChao{}
}
\seealso{
  \code{\link{fit_gcrp}}, \code{\link{tables_curve}} for the rarefaction
  and extrapolation curve.
}
\examples{
# 3000 draws from 250 species of Dirichlet(0.5) abundances
set.seed(1)
y <- rgcrp(3000, alpha = -0.5, theta = 0.5 * 250)
richness(fit_gcrp(y, finite = TRUE), nsim = 19)

# the tomato genes: a partition the finite family does not favour
richness(fit_gcrp(frequencies = tomato_est), nsim = 0)

# 100 species found in 40 quadrats, of 150 in all
richness(fit_incidence(quadrats))
}
\keyword{models}
\concept{species richness}
\concept{finite number of species}
\concept{Chao1}
\concept{Chao2}
