\name{dgcrp}
\alias{dgcrp}
\alias{ddovix}
\title{Probability of a Partition under the Chinese Restaurant Process}
\description{
  The probability that the one- or two-parameter Chinese restaurant
  process seats customers as the labels \code{x} describe: which customers
  share a table, whatever the labels are.
}
\usage{
ddovix(x, theta = 1, log = FALSE, partitions = c("columns", "rows"))
dgcrp(x, alpha = 0, theta = 1, log = FALSE, partitions = c("columns", "rows"))
}
\arguments{
  \item{x}{table labels, one per customer: a vector of any atomic type or a
    factor, without \code{NA}. Only which elements are equal matters. A
    matrix is taken as one partition per column (as
    \code{\link{replicate}} returns draws) unless \code{partitions} says
    rows, and a list as one partition per element.}
  \item{alpha}{discounts: \discountRange{}.}
  \item{theta}{concentrations: numbers \code{>= 0} for \code{ddovix},
    where \code{Inf} is allowed; for \code{dgcrp}, \concentrationRange{}.}
  \item{log}{if \code{TRUE}, the natural logarithm of the probability.}
  \item{partitions}{for a matrix \code{x}: \code{"columns"} (the default)
    if each column is a partition, \code{"rows"} if each row is one, as in
    MCMC output stored one iteration per row. A matrix read the wrong way
    is scored as other partitions, with no warning. Checked whatever
    \code{x} is.}
}
\details{
  For \eqn{K} tables of sizes \eqn{n_1, \dots, n_K}{n_1, ..., n_K}, with
  \eqn{n} customers in all and \eqn{(a)_m = a (a + 1) \cdots (a + m - 1)}{(a)_m = a (a + 1) ... (a + m - 1)}
  the rising factorial, the one-parameter process gives
  \deqn{\frac{\theta^K \prod_j (n_j - 1)!}{(\theta)_n}}{theta^K prod_j (n_j - 1)! / (theta)_n}
  and the two-parameter process
  \deqn{\frac{\prod_{k=1}^{K-1} (\theta + k\alpha) \prod_j (1 - \alpha)_{n_j - 1}}{(\theta + 1)_{n - 1}}.}{prod_{k=1}^{K-1} (theta + k alpha) prod_j (1 - alpha)_{n_j - 1} / (theta + 1)_{n - 1}.}
  It is computed as the product of the seating probabilities met when the
  customers come in one order that the probability does not depend on:
  one per table first, then the tables filled one after another from the
  largest. Each factor lies in \eqn{[0, 1]} and is taken in log space
  without cancellation, and the sums over consecutive customers are taken
  in closed form (as \code{\link{fit_gcrp}} describes), so the log
  probability keeps a relative accuracy near \eqn{10^{-13}}{1e-13}, or an
  absolute one when it is close to 0, for every valid \code{alpha} and
  \code{theta} and for any number of customers. The cost is a pass over
  the labels to count the table sizes, then grows with the number of
  distinct sizes only.

  With \code{alpha < 0} and \code{theta} \eqn{= m|\alpha|}{= m |alpha|},
  \eqn{m} species of symmetric Dirichlet(\eqn{|\alpha|}{|alpha|})
  abundances (see \code{\link{rgcrp}}), the formula is the
  Dirichlet-multinomial law of the partition,
  \deqn{\frac{m!}{(m - K)!} \frac{\prod_j (|\alpha|)_{n_j}}{(m|\alpha|)_n},}{m! / (m - K)! prod_j (|alpha|)_{n_j} / (m |alpha|)_n,}
  0 for a partition of more than \eqn{m} tables; the opening weights, which
  fall, are summed from the smallest up.

  The boundary cases are exact: with \code{theta = -alpha}, or
  \code{theta = 0} and \code{alpha = 0}, the single-table partition has
  probability 1 and every other 0 (\code{-Inf} on the log scale); with
  \code{theta = Inf} the all-singletons partition has probability 1. An
  empty \code{x} has probability 1.

  This is the probability of the partition, not of one label vector:
  \code{\link{rgcrp}} numbers tables in order of first use, so each
  partition has exactly one label vector it can return, and its chance of
  returning that vector is this probability.
}
\value{
  The probability, or its logarithm: one number per partition (column, row
  or element) and parameter pair, the partitions, \code{alpha} and
  \code{theta} being recycled against each other; named by the column, row
  or element names when there is one number per partition. \outsideRange{}
}
\references{
  \refPitmanPartitions{}

  \refPitmanBook{}

  \refGnedinPitman{}
}
\seealso{
  \code{\link{rgcrp}} and \code{\link{rdovix}} to draw partitions,
  \code{\link{expected_tables}} for the mean number of tables.
}
\examples{
dgcrp(c(1, 1, 2), alpha = 0.5, theta = 1)
dgcrp(c("b", "b", "a"), alpha = 0.5, theta = 1)   # same partition
ddovix(factor(c("x", "y", "x", "x")), theta = 2)

# the probabilities of all five partitions of three customers sum to 1
parts <- list(c(1, 1, 1), c(1, 1, 2), c(1, 2, 1), c(1, 2, 2), c(1, 2, 3))
sum(sapply(parts, dgcrp, alpha = 0.3, theta = 0.7))

# many partitions at once: the columns of a matrix, or a list
set.seed(1)
draws <- replicate(4, rgcrp(6, alpha = 0.5, theta = 1))
dgcrp(draws, alpha = 0.5, theta = 1)
dgcrp(list(a = c(1, 1), b = c(1, 2)), alpha = 0.5, theta = 1)
# MCMC output, one iteration per row
dgcrp(t(draws), alpha = 0.5, theta = 1, partitions = "rows")
# one partition under several priors
dgcrp(c(1, 1, 2, 1), alpha = c(0, 0.25, 0.5), theta = 1)

# log scale for large n
set.seed(1)
dgcrp(rgcrp(1e5, 0.5, 1), alpha = 0.5, theta = 1, log = TRUE)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
\concept{one-parameter sampling formula}
\concept{two-parameter sampling formula}
\concept{exchangeable partition probability function}
