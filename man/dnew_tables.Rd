\name{dnew_tables}
\alias{dnew_tables}
\alias{pnew_tables}
\alias{qnew_tables}
\alias{rnew_tables}
\alias{expected_new_tables}
\alias{discovery_probability}
\title{New Tables among Further Customers}
\description{
  Given \code{n} customers seated at \code{k} tables, the law of the number
  of new tables that \code{m} further customers open under the
  two-parameter Chinese restaurant process (\code{alpha = 0} gives the
  one-parameter process), its mean, and the probability that the customer
  after them opens one: in species sampling, how many new species
  \code{m} more observations bring and how likely the next one is to be
  new.
}
\usage{
dnew_tables(j, m, n, k, alpha = 0, theta = 1, log = FALSE)
pnew_tables(q, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE)
qnew_tables(p, m, n, k, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE)
rnew_tables(nsim, m, n, k, alpha = 0, theta = 1)
expected_new_tables(m, n, k, alpha = 0, theta = 1)
discovery_probability(m, n, k, alpha = 0, theta = 1)
}
\arguments{
  \item{j, q}{numbers of new tables: numeric vectors.}
  \item{p}{probabilities: a numeric vector.}
  \item{m}{numbers of further customers: whole numbers \code{>= 0} (a
    single one below \eqn{2^{53}}{2^53} for \code{rnew_tables}).}
  \item{n}{numbers of customers seated: whole numbers \code{>= 0}.}
  \item{k}{numbers of occupied tables: whole numbers from 1 to \code{n},
    or 0 when \code{n} is 0.}
  \item{alpha}{discounts: \discountRange{}.}
  \item{theta}{concentrations: \concentrationRange{}.}
  \item{log, log.p}{if \code{TRUE}, probabilities are given as their
    logarithms.}
  \item{lower.tail}{if \code{TRUE}, probabilities are \eqn{P(J \le q)}{P(J <= q)},
    otherwise \eqn{P(J > q)}.}
  \item{nsim}{number of draws: a single whole number \code{>= 0}.}
}
\details{
  By exchangeability, what further customers do depends on the partition
  so far only through \code{n} and \code{k}. With \eqn{i} customers at
  \eqn{K} tables the next one opens a table with probability
  \eqn{(\theta + K\alpha)/(\theta + i)}{(theta + K alpha) / (theta + i)};
  the number \eqn{J} of new tables among the next \code{m} follows that
  chain from \eqn{i = n} and \eqn{K = k}. It is the chain of
  \code{\link{dtables}}, started there, and shares its code, accuracy and
  conventions: every argument recycles, the log scale has no floor, and
  \code{dtables(k, n, ...)} equals \code{dnew_tables(k - 1, n - 1, 1, 1, ...)}.
  The cost is \code{m} times the width of the window of likely counts;
  no new table and a new table for every customer, the two ends of the
  support, are exact in closed form at any \code{m}, and past about ten
  minutes of estimated work the rest is refused with what it would take.
  With a positive discount, past about a second of the chain, the law is
  read from contour integrals of its generating function, as in
  \code{\link{dtables}}, to the chain's relative error, at a cost of a
  few thousand counts' log probabilities (about a second) whatever
  \code{m}, wherever their error estimate holds and the window fits in
  memory; elsewhere the chain answers, or is refused as above.
  With a negative discount, past about a second of the chain, the law
  comes from the Dirichlet-multinomial sum over the species still unseen,
  as in \code{\link{dtables}}, wherever few of them are expected to stay
  unseen. \code{rnew_tables} draws only the customers who open tables, as
  \code{\link{rtables}} does, and returns integers, as
  \code{\link{rbinom}} does, or doubles when \code{m} passes
  \code{.Machine$integer.max}.

  The mean has a closed form: with
  \eqn{L = \sum_{i=n}^{n+m-1} \log(1 + \alpha/(\theta + i))}{L = sum_{i=n}^{n+m-1} log(1 + alpha / (theta + i))},
  \deqn{E J = \frac{\theta + k\alpha}{\alpha}\left(e^L - 1\right),}{E J = (theta + k alpha) / alpha * (exp(L) - 1),}
  and \eqn{\theta \sum_{i=n}^{n+m-1} 1/(\theta + i)}{theta sum_{i=n}^{n+m-1} 1 / (theta + i)}
  without a discount. \code{expected_new_tables} sums it as
  \code{\link{expected_tables}} does, accurately for \code{m} and \code{n}
  up to \code{1e12} and beyond.

  Customer \eqn{n + m + 1} opens a table with probability
  \eqn{(\theta + K\alpha)/(\theta + n + m)}{(theta + K alpha) / (theta + n + m)},
  which is linear in the number of tables \eqn{K = k + J} then occupied,
  so \code{discovery_probability} is
  \eqn{(\theta + \alpha(k + E J))/(\theta + n + m)}{(theta + alpha (k + E J)) / (theta + n + m)}.
  At \code{m = 0} it is the \code{"new"} entry of
  \code{\link{seat_probabilities}}.
}
\value{
  Numeric vectors as long as the longest argument, with the names and
  dimensions of the first argument of that length; \code{rnew_tables}
  gives \code{nsim} draws. \outsideRange{} \outsideDraws{}
}
\references{
  \refLijoiMenaPrunster{}

  \refFavaroEtAl{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{fit_gcrp}}, whose \code{predict} method uses these at the
  estimate; \code{\link{rcontinue}} to draw the further customers' tables
  themselves.
}
\examples{
# 2586 reads of 1825 distinct genes; how many new genes in 1000 more reads?
n <- 2586
k <- 1825
expected_new_tables(1000, n, k, alpha = 0.61, theta = 741)
qnew_tables(c(0.05, 0.95), 1000, n, k, alpha = 0.61, theta = 741)
discovery_probability(c(0, 1000, 10000), n, k, alpha = 0.61, theta = 741)

# the law, its mean and draws
j <- 0:10
round(dnew_tables(j, 10, 20, 5, alpha = 0.5, theta = 1), 4)
sum(j * dnew_tables(j, 10, 20, 5, alpha = 0.5, theta = 1))
expected_new_tables(10, 20, 5, alpha = 0.5, theta = 1)
set.seed(1)
rnew_tables(5, 10, 20, 5, alpha = 0.5, theta = 1)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{species sampling}
\concept{discovery probability}
\concept{predictive distribution}
