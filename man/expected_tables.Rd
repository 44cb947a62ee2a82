\name{expected_tables}
\alias{expected_tables}
\title{Expected Number of Tables in the Chinese Restaurant Process}
\description{
  The expected number of occupied tables after \code{n} customers under the
  two-parameter Chinese restaurant process (\code{alpha = 0} gives the
  one-parameter process).
}
\usage{
expected_tables(n, alpha = 0, theta = 1)
}
\arguments{
  \item{n}{numbers of customers: a vector of whole numbers \code{>= 0};
    they need not fit in an integer.}
  \item{alpha}{discounts: \discountRange{}.}
  \item{theta}{concentrations: \concentrationRange{}.}
}
\details{
  With \eqn{i} customers at \eqn{K} tables a new table opens with
  probability \eqn{(\theta + K\alpha)/(\theta + i)}{(theta + K alpha) / (theta + i)},
  so the mean \eqn{E_n} follows \eqn{E_1 = 1} and
  \eqn{E_{i+1} = E_i + (\theta + \alpha E_i)/(\theta + i)}{E_{i+1} = E_i + (theta + alpha E_i) / (theta + i)}.
  Solved, this is
  \eqn{1 + \theta \sum_{i=1}^{n-1} 1/(\theta + i)}{1 + theta sum_{i=1}^{n-1} 1 / (theta + i)}
  for \code{alpha = 0}, which grows like \eqn{\theta \log n}{theta log n}, and
  \eqn{1 + \frac{\theta + \alpha}{\alpha}\left(\prod_{i=1}^{n-1}\left(1 + \frac{\alpha}{\theta + i}\right) - 1\right)}{1 + (theta + alpha) / alpha * (prod_{i=1}^{n-1} (1 + alpha / (theta + i)) - 1)}
  otherwise, which equals
  \eqn{\frac{\Gamma(\theta + 1)\,\Gamma(n + \theta + \alpha)}{\alpha\,\Gamma(\theta + \alpha)\,\Gamma(n + \theta)} - \frac{\theta}{\alpha}}{gamma(theta + 1) gamma(n + theta + alpha) / (alpha gamma(theta + alpha) gamma(n + theta)) - theta / alpha}
  and grows like
  \eqn{\Gamma(\theta + 1)\, n^\alpha / (\alpha\,\Gamma(\theta + \alpha))}{gamma(theta + 1) n^alpha / (alpha gamma(theta + alpha))}.
  The mean says little about a single draw then: \eqn{K_n / n^\alpha}{K_n / n^alpha}
  tends to a random limit, not to a constant (see \code{\link{qtables}}
  for the spread). The sums are taken
  term by term for the first 16 customers and by the Euler--Maclaurin
  formula beyond, in forms without cancellation, so the result keeps close to full
  precision from \code{n = 0} (no tables) to \code{n = 1e12} and beyond,
  for every \code{alpha} and \code{theta}, including \code{theta = -alpha}
  (always one table), a \code{theta} so large that nearly every customer
  opens a table, and \code{theta = Inf} (every customer at a table of its
  own). The mean always lies between 1 and \code{n}.

  With \code{alpha < 0} and \code{theta} \eqn{= m|\alpha|}{= m |alpha|},
  \eqn{m} species of Dirichlet abundances (see \code{\link{rgcrp}}), the
  mean is the expected number of species seen,
  \eqn{m\,(1 - ((m - 1)|\alpha|)_n / (m|\alpha|)_n)}{m (1 - ((m - 1) |alpha|)_n / (m |alpha|)_n)},
  taken as \code{-m * expm1()} of the log of the ratio, a sum of the same
  kind, so that it keeps its digits as the ratio nears 1 or 0; it tends to
  \eqn{m} as \code{n} grows.

  The work is the same small amount for each element, whatever \code{n},
  so the cost grows with the number of values only: a grid of
  \code{1e5} values of \code{alpha} at \code{n = 1e12} takes 0.2 seconds
  on one core of a 2025 AMD EPYC server.
}
\value{
  A numeric vector as long as the longest of \code{n}, \code{alpha} and
  \code{theta}, which are recycled against each other (an empty one gives
  an empty result), with the names and dimensions of the first of them
  that is that long. \outsideRange{}
}
\references{
  \refAntoniak{}

  \refPitmanBook{}

  \refGnedinPitman{}
}
\seealso{
  \code{\link{dtables}} for the whole law of the number of tables,
  \code{\link{theta_for_tables}} for the inverse problem,
  \code{\link{rgcrp}}, \code{\link{dgcrp}}.
}
\examples{
expected_tables(c(0, 1, 10, 1000, 1e6, 1e12), alpha = 0, theta = 1)
# with a discount the mean is
# gamma(theta + 1) / (alpha * gamma(theta + alpha)) * n^alpha - theta / alpha
# to within O(n^(alpha - 1))
expected_tables(c(10, 1e4, 1e8), alpha = 0.5, theta = 1)
gamma(1 + 1) / (0.5 * gamma(1 + 0.5)) * c(10, 1e4, 1e8)^0.5 - 1 / 0.5

# several priors at once
expected_tables(500, alpha = c(0, 0.25, 0.5), theta = c(1, 1, 1))

# compared with draws
set.seed(3)
mean(replicate(200, max(rgcrp(1000, alpha = 0.5, theta = 2))))
expected_tables(1000, alpha = 0.5, theta = 2)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
\concept{number of clusters}
