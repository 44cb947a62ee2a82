\name{spectrum_test}
\alias{spectrum_test}
\alias{print.spectrum_test}
\title{Goodness of Fit of a Fit's Frequency Spectrum}
\description{
  Tests whether the observed frequency spectrum, the numbers of tables
  (species) of each size, is one the fitted model would produce: the
  numbers of tables of size 1, 2, 3-4, 5-8, ..., against the numbers the
  fit expects, in a deviance whose law is found under the fit itself,
  with the estimation of the parameters accounted for.
}
\usage{
spectrum_test(fit, nsim = 99, level = 0.05)

\method{print}{spectrum_test}(x, ...)
}
\arguments{
  \item{fit}{a fit from \code{\link{fit_gcrp}}: the finite family
    (\code{finite = TRUE}), the two-parameter family, or one with
    \code{alpha} fixed (\code{alpha = 0}, the one-parameter sampling
    formula, among them).}
  \item{nsim}{the number of partitions drawn where no exact law is within
    reach: a whole number, at most \code{10000} (the limit
    \code{max_refits}); 0 is refused where draws are needed.}
  \item{level}{the size of the test, strictly between 0 and 1: the result
    says whether the spectrum rejects the model at it.}
  \item{x}{a \code{"spectrum_test"} object.}
  \item{...}{passed to \code{print.htest}.}
}
\details{
  \emph{The statistic.} Sizes are pooled in dyadic classes
  \eqn{\{1\}, \{2\}, \{3, 4\}, \{5, \dots, 8\}, \dots}{{1}, {2}, {3, 4}, {5, ..., 8}, ...},
  adjacent classes merged from the smallest until each expects at least 2
  tables at the fit, what is left above joining the last class. The
  expected counts are \eqn{E[M_l]} summed over each class, the last class
  taking \eqn{E[K]} less the others, all scaled to the observed \eqn{K}:
  the statistic weighs how the \eqn{K} tables spread over the sizes. It is
  the deviance \eqn{2 \sum_j O_j \log(O_j / E_j)}{2 sum_j O_j log(O_j / E_j)}.
  The classes are chosen once, at the observed fit, and held for every
  partition the law is taken over.

  \emph{Its law.} The parameters are estimated from the same counts, so
  the deviance is not referred to a chi-square law.
  \itemize{
    \item With \code{alpha} fixed only \code{theta} is estimated, and the
      number of tables \eqn{K} is sufficient for it: the law of the
      partition given \eqn{(n, K)} does not involve \code{theta} (see
      \code{\link{configuration_test}}). The test is conditional on
      \eqn{K}: exact, over every configuration of \eqn{n} into \eqn{K}
      tables, where they are at most \code{max_configurations} (1e5); else
      a Monte Carlo test of \code{nsim} draws given \eqn{K}, whose mean
      (the observed partition's counts among them) stands for the
      expected counts, so that the p-value
      \eqn{(1 + \#\{T_b \ge T\}) / (nsim + 1)}{(1 + #{T_b >= T}) / (nsim + 1)}
      is a valid Monte Carlo p-value at every \code{theta}.
    \item The finite and the two-parameter families: a parametric
      bootstrap. \code{nsim} partitions of \eqn{n} are drawn at the
      estimates, each refitted in the fit's family by the fit's own
      engine, and the p-value is
      \eqn{(1 + \#\{T_b \ge T\}) / (nsim + 1)}{(1 + #{T_b >= T}) / (nsim + 1)}.
      Where \eqn{n \le 12}{n <= 12} (at most 100 partitions, the limit
      \code{spectrum_partitions}) every partition of \eqn{n} is refitted
      and weighed by its probability at the estimates: the bootstrap's
      limit as \code{nsim} grows, with no Monte Carlo error. A partition
      with one table or every customer alone has no fit; the model's
      limits there expect what it holds, and its deviance is 0.
  }
  The draws come from the session's random number generator, so the test
  is reproduced by \code{set.seed()}. \code{\link{summary.gcrp_fit}} and
  \code{\link{richness}} report the same test, on a stream seeded by the
  partition itself, so that what they print is a function of the data and
  leaves the session's stream as it was.

  \emph{Power.} On the partitions of one model the rejection rate at 5\%
  stays near or below 5\% (\code{bench/gof-level.R}: the table of NEWS);
  on 300 species of lognormal abundances (sdlog 1.5) sampled 2000 times
  the test of the finite fit rejects about a third of the samples at 5\%
  (0.35, standard error 0.06, and 0.58 at 10\%): a p-value above the
  level does not show that the model holds.

  \emph{Cost.} The bootstrap costs \code{nsim} draws and refits: a refit
  of the finite family takes some 0.2 s at \eqn{n = 2000}{n = 2000} and
  grows with the number of distinct sizes; one of the two-parameter
  family some 0.01 to 0.05 s. The exact bootstrap refits every partition
  of \eqn{n}, some 6 s at \eqn{n = 12} for the finite family. The test
  given \eqn{K} costs its configurations (1 s at \eqn{10^5}{1e5}) or its
  draws given \eqn{K} (see \code{\link{rsizes_given}}), a small part of a
  second for a few hundred at \eqn{n = 2000}. The classes sum
  \eqn{E[M_l]} over the sizes below the last one, refused past
  \eqn{2^{22}}{2^22} sizes (the limit \code{spectrum_sizes}); draws whose
  sizes would pass the memory limit are refused too.
}
\value{
  An object of class \code{c("spectrum_test", "htest")}: \code{statistic}
  (the deviance), \code{parameter} (the number of classes),
  \code{p.value}, \code{method} (the family fitted and how the p-value
  was found), \code{data.name}, \code{estimate} (the fit's coefficients),
  \code{observed} and \code{expected} (the counts of the classes, named
  by their sizes), \code{nsim} (the draws taken, 0 where exact),
  \code{exact}, \code{how}, \code{level} and \code{rejected}
  (\code{p.value <= level}). It prints as an \code{"htest"}, with a
  sentence that says whether the spectrum rejects the model at
  \code{level}.
}
\references{
  \refDavisonHinkley{}

  \refPitmanBook{}

  \refSlatkin1994{}
}
\seealso{
  \code{\link{fit_gcrp}}, \code{\link{richness}},
  \code{\link{configuration_test}} for Slatkin's exact test given \eqn{K}.
}
\examples{
# a partition of the finite family's own model: not rejected, mostly
set.seed(1)
y <- rsizes(500, alpha = -1, theta = 100)
spectrum_test(fit_gcrp(sizes = y, finite = TRUE), nsim = 19)

# the one-parameter sampling formula, given K: exact where n is small
set.seed(2)
spectrum_test(fit_gcrp(sizes = rsizes(30, 0, 4), alpha = 0))
}
\keyword{htest}
\concept{goodness of fit}
\concept{parametric bootstrap}
