\name{parameters_for_tables}
\alias{parameters_for_tables}
\title{A Prior Chosen by the Number of Tables: Mean and Spread, or Two Quantiles}
\description{
  The discount \code{alpha} and concentration \code{theta} under which the
  number of tables \eqn{K_n}{K_n} after \code{n} customers has a given mean
  and standard deviation, or meets two points of its distribution
  function, \eqn{P(K_n \le q_j) = p_j}{P(K_n <= q[j]) = p[j]}: a prior for
  a mixture model set by the number of clusters one expects and how sure
  one is of it.
}
\usage{
parameters_for_tables(n, mean = NULL, sd = NULL, q = NULL, p = NULL)
}
\arguments{
  \item{n}{the number of customers: a single whole number, below
    \eqn{2^{53}}{2^53}.}
  \item{mean, sd}{the mean and standard deviation of \eqn{K_n}{K_n}; the
    mean strictly between 1 and \code{n}.}
  \item{q, p}{two increasing numbers of tables, from 1 to \code{n - 1},
    and the increasing probabilities of at most that many, strictly
    between 0 and 1.}
}
\details{
  Give either \code{mean} and \code{sd}, or \code{q} and \code{p}. For
  each \code{alpha} the first target fixes \code{theta} (the mean and the
  chance of at most \code{q[1]} tables are monotone in \code{theta}); the
  spread then grows with \code{alpha}, so one root in \code{alpha} meets
  the second. At a given mean the least standard deviation is that of
  \code{alpha = 0} (3.93 at \code{n = 500}, mean 20); targets out of reach
  are refused with the range that can be reached, whose upper end is the
  largest \code{alpha} below 1 at which the first target can still be met
  in double precision. Both targets are continuous in \code{alpha} and
  \code{theta}, so they are met as equalities, to about 10 digits.

  The cost is that of some 50 evaluations of \code{\link{expected_tables}}
  and \code{\link{var_tables}} for a mean and spread, a fraction of a
  second at any \code{n}; quantile targets need some 2000 evaluations of
  \code{\link{ptables}}, and are as dear as \code{ptables} at that
  \code{n}: a few seconds at \code{n = 500}, longer for large \code{n},
  and refused, with the reason, where \code{ptables} cannot reach the law.
}
\value{
  A named numeric vector \code{c(alpha = , theta = )}.
}
\references{
  \refPitmanBook{}

  \refYamatoSibuya{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{theta_for_tables}} for \code{theta} alone at a given
  \code{alpha}, \code{\link{expected_tables}}, \code{\link{var_tables}},
  \code{\link{ptables}}.
}
\examples{
# about 20 clusters among 500 observations, give or take 10
prior <- parameters_for_tables(500, mean = 20, sd = 10)
prior
expected_tables(500, prior[["alpha"]], prior[["theta"]])
sqrt(var_tables(500, prior[["alpha"]], prior[["theta"]]))

# the least spread at that mean, without a discount
try(parameters_for_tables(500, mean = 20, sd = 3))

# between 10 and 30 clusters with 80\% prior probability
prior <- parameters_for_tables(500, q = c(10, 30), p = c(0.1, 0.9))
ptables(c(10, 30), 500, prior[["alpha"]], prior[["theta"]])
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{prior elicitation}
\concept{number of clusters}
