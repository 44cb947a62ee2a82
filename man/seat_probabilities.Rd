\name{seat_probabilities}
\alias{seat_probabilities}
\title{Where the Next Customer Sits}
\description{
  The predictive probabilities of the Chinese restaurant process: given the
  partition that the labels \code{x} describe, the probability that the
  next customer joins each occupied table, and that it opens a new one.
}
\usage{
seat_probabilities(x, alpha = 0, theta = 1)
}
\arguments{
  \item{x}{table labels, one per customer seated so far: a vector of any
    atomic type or a factor, without \code{NA}. A matrix is refused, since
    it could hold one partition or many: pass one column.}
  \item{alpha}{discounts: \discountRange{}.}
  \item{theta}{concentrations, recycled against \code{alpha}:
    \concentrationRange{}.}
}
\details{
  With \eqn{n} customers at \eqn{K} tables of sizes \eqn{n_j}, the next
  customer joins table \eqn{j} with probability
  \eqn{(n_j - \alpha)/(n + \theta)}{(n_j - alpha) / (n + theta)} and opens
  a new table with probability
  \eqn{(\theta + K\alpha)/(n + \theta)}{(theta + K alpha) / (n + theta)}.
  Before the first customer (an empty \code{x}) the only choice is a new
  table. The cost is a pass over the labels to count the tables, then
  \eqn{O(K)} for each parameter pair.
}
\value{
  For a single \code{alpha} and \code{theta}, a numeric vector of
  \eqn{K + 1} probabilities that sum to 1: the tables in order of first
  use, named by their labels, then the new table, always last and named
  \code{"new"}. If a table is itself labelled \code{"new"}, it keeps that
  name and the new table's entry is named as \code{\link{make.unique}}
  names a second \code{"new"}: \code{"new.1"}.

  For several parameter pairs, a matrix with one row per pair (\code{alpha}
  and \code{theta} recycled against each other) and those columns.
}
\references{
  \refBlackwellMacQueen{}

  \refPitmanPartitions{}
}
\seealso{
  \code{\link{dgcrp}}: each probability is the ratio of the partition
  probabilities after and before the next customer sits.
}
\examples{
seat_probabilities(c("a", "b", "a", "c"), alpha = 0.5, theta = 1)
seat_probabilities(c(1, 1, 1), theta = 2)

# a row for each prior
seat_probabilities(c("a", "b", "a", "c"), alpha = c(0, 0.5), theta = 1)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
\concept{Polya urn}
\concept{predictive probabilities}
