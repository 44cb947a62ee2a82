\name{theta_for_tables}
\alias{theta_for_tables}
\title{Concentration Giving an Expected Number of Tables}
\description{
  The concentration \code{theta} for which the expected number of occupied
  tables after \code{n} customers, \code{\link{expected_tables}(n, alpha,
  theta)}, equals \code{k}: a way to set a prior from a guess of the number
  of clusters.
}
\usage{
theta_for_tables(n, k, alpha = 0)
}
\arguments{
  \item{n}{numbers of customers: whole numbers \code{>= 0}.}
  \item{k}{expected numbers of tables, each strictly between 1 and its
    \code{n}; they need not be whole.}
  \item{alpha}{discounts: numbers in \eqn{[0, 1)}.}
}
\details{
  The expected number of tables grows with \code{theta} from 1 at
  \code{theta = -alpha} to \code{n} as \code{theta} grows without bound, so
  the answer is unique. It is found by root finding in
  \eqn{\log(\theta + \alpha)}{log(theta + alpha)}, to a relative error
  well below \eqn{10^{-8}}{1e-8} in the expected count. Where \code{k} is
  nearer \code{n} than 1, the root is found for the expected number of
  customers who join a table, \eqn{n - E K_n}{n - E K_n}, which keeps its
  digits when \code{theta} is huge: \code{k} within a hair of \code{n}
  gives the true, finite \code{theta} (about \code{5e16} for
  \code{n = 1e5, k = 1e5 - 1e-7}). A \code{k} of 1 or less, or of
  \code{n} or more, has no finite answer and is refused. Each value costs
  a few dozen evaluations of \code{\link{expected_tables}}, whatever
  \code{n}: a millisecond or so.
}
\value{
  A numeric vector of concentrations, as long as the longest of \code{n},
  \code{k} and \code{alpha}, which are recycled against each other, with
  the names and dimensions of the first of them that is that long.
}
\references{
  \refAntoniak{}

  \refGhosalVaart{}
}
\seealso{
  \code{\link{expected_tables}}, \code{\link{dtables}} for the whole law of
  the number of tables.
}
\examples{
# which theta gives 10 clusters on average among 500 observations?
theta <- theta_for_tables(500, 10)
theta
expected_tables(500, theta = theta)

# with a discount the same mean comes with a heavier upper tail
theta_25 <- theta_for_tables(500, 10, alpha = 0.25)
ptables(20, 500, theta = theta, lower.tail = FALSE)
ptables(20, 500, alpha = 0.25, theta = theta_25, lower.tail = FALSE)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
\concept{number of clusters}
\concept{prior elicitation}
