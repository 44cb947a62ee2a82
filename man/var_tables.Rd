\name{var_tables}
\alias{var_tables}
\alias{var_new_tables}
\title{Variance of the Number of Tables}
\description{
  The variance of the number of occupied tables \eqn{K_n}{K_n} after
  \code{n} customers, and of the number of new tables among \code{m}
  further customers given \code{n} seated at \code{k} tables, under the
  two-parameter Chinese restaurant process (\code{alpha = 0} gives the
  one-parameter process).
}
\usage{
var_tables(n, alpha = 0, theta = 1)
var_new_tables(m, n, k, alpha = 0, theta = 1)
}
\arguments{
  \item{n}{numbers of customers (seated, for \code{var_new_tables}): whole
    numbers \code{>= 0}; they need not fit in an integer.}
  \item{m}{numbers of further customers: whole numbers \code{>= 0}.}
  \item{k}{numbers of occupied tables: whole numbers from 1 to \code{n},
    or 0 when \code{n} is 0.}
  \item{alpha}{discounts: \discountRange{}.}
  \item{theta}{concentrations: \concentrationRange{}.}
}
\details{
  The variance is 0 where the count is certain: at \code{theta = -alpha}
  (one table), at \code{theta = Inf} (every customer alone) and for
  \code{n <= 1}.

  With \eqn{i} customers seated the next opens a table with probability
  \eqn{p = (\theta + \alpha K)/(\theta + i)}{p = (theta + alpha K) / (theta + i)},
  so the variance \eqn{v} follows
  \eqn{v \leftarrow v\,(1 + 2\alpha/(\theta + i)) + \bar p(1 - \bar p)}{v <- v (1 + 2 alpha / (theta + i)) + pbar (1 - pbar)},
  \eqn{\bar p}{pbar} being \eqn{p} at the mean of \eqn{K}. Its closed form
  in ratios of Gamma functions (Yamato and Sibuya, 2000; Pitman, 2006,
  ch. 3) is a difference of two large terms that loses most of its digits
  when \code{alpha} is small (at \code{n = 100}, \code{alpha = 1e-6},
  \code{theta = 10} it gives 4.45 in double precision, where the variance
  is 14.838399). Here the variance is written as sums over the customers
  of terms of one sign, summed exactly for the first few customers and by
  the Euler--Maclaurin formula beyond, with a form of its own for
  \code{alpha} near 1 and an expansion in \eqn{1/\theta}{1 / theta} where
  \code{theta} is more than 1000 times the number of customers. The
  relative error stays below \eqn{10^{-11}}{1e-11} against 80-digit
  evaluations of the closed form over the whole parameter range and
  \code{n} up to \eqn{10^{12}}{1e12}.

  The work is a fixed amount for each element, whatever \code{n}: a grid
  of \eqn{10^5}{1e5} values of \code{alpha} and \code{theta} at
  \code{n = 1e12} takes about 0.6 seconds on one core of a 2025 AMD EPYC
  server, three times \code{\link{expected_tables}}.
}
\value{
  A numeric vector as long as the longest argument (all are recycled; an
  empty one gives an empty result), with the names and dimensions of the
  first argument that is that long. \outsideRange{}
}
\references{
  \refYamatoSibuya{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{expected_tables}} and \code{\link{expected_new_tables}} for
  the means, \code{\link{dtables}} and \code{\link{dnew_tables}} for the
  whole laws, \code{\link{parameters_for_tables}} for a prior chosen by
  its mean and spread.
}
\examples{
# the spread of the prior number of clusters among 500 observations
sqrt(var_tables(500, alpha = c(0, 0.25, 0.5), theta = 1))

# where the closed form cancels
var_tables(100, alpha = 1e-6, theta = 10)

# new species among a million more observations, given 2000 among 1e6
m <- 1e6
expected_new_tables(m, 1e6, 2000, alpha = 0.4, theta = 5) +
  c(-2, 2) * sqrt(var_new_tables(m, 1e6, 2000, alpha = 0.4, theta = 5))
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{number of clusters}
\concept{species sampling}
