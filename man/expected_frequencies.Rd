\name{expected_frequencies}
\alias{expected_frequencies}
\alias{var_frequencies}
\alias{expected_new_frequencies}
\title{The Frequency Spectrum: How Many Tables Hold l Customers}
\description{
  The mean and variance of \eqn{M_{l,n}}{M_{l,n}}, the number of tables
  that hold exactly \code{l} of \code{n} customers under the two-parameter
  Chinese restaurant process (\code{alpha = 0} gives the one-parameter
  process), and the mean number of new tables that hold exactly \code{l}
  of \code{m} further customers given \code{n} seated at \code{k} tables.
  In species sampling these are the expected numbers of species seen once,
  twice, \ldots: the frequency spectrum, against which a fit is checked.
}
\usage{
expected_frequencies(l, n, alpha = 0, theta = 1, log = FALSE)
var_frequencies(l, n, alpha = 0, theta = 1, log = FALSE)
expected_new_frequencies(l, m, n, k, alpha = 0, theta = 1, log = FALSE)
}
\arguments{
  \item{l}{table sizes: whole numbers \code{>= 0} (there are no tables of
    size 0, nor of a size above the customers).}
  \item{n}{numbers of customers (seated, for
    \code{expected_new_frequencies}): whole numbers \code{>= 0}; they need
    not fit in an integer.}
  \item{m}{numbers of further customers: whole numbers \code{>= 0}.}
  \item{k}{numbers of occupied tables: whole numbers from 1 to \code{n},
    or 0 when \code{n} is 0.}
  \item{alpha}{discounts: \discountRange{}.}
  \item{theta}{concentrations: \concentrationRange{}.}
  \item{log}{if \code{TRUE}, the logarithm of the value, which keeps
    values far below the least double.}
}
\details{
  With rising factorials \eqn{(x)_j = x(x+1)\cdots(x+j-1)}{(x)_j = x (x + 1) ... (x + j - 1)},
  \deqn{E M_{l,n} = \binom{n}{l} \frac{(1-\alpha)_{l-1}\,(\theta+\alpha)_{n-l}}{(\theta+1)_{n-1}},}{E M_{l,n} = choose(n, l) (1 - alpha)_{l-1} (theta + alpha)_{n-l} / (theta + 1)_{n-1},}
  so that \eqn{l\,E M_{l,n}/n}{l E M_{l,n} / n} is the beta-binomial law of
  the size of the first customer's table. The variance comes from the
  second factorial moment
  \deqn{E[M_{l,n}(M_{l,n}-1)] = \frac{n!}{l!^2\,(n-2l)!} \frac{(1-\alpha)_{l-1}^2\,(\theta+\alpha)\,(\theta+2\alpha)_{n-2l}}{(\theta+1)_{n-1}}}{E[M (M - 1)] = n! / (l!^2 (n - 2l)!) (1 - alpha)_{l-1}^2 (theta + alpha) (theta + 2 alpha)_{n-2l} / (theta + 1)_{n-1}}
  for \eqn{2l \le n}{2 l <= n} (0 otherwise); see Pitman (2006, ch. 3) and
  Favaro, Lijoi and Prünster (2013). The new tables' spectrum is
  \deqn{\binom{m}{l} \frac{(1-\alpha)_{l-1}\,(\theta+k\alpha)\,(\theta+n+\alpha)_{m-l}}{(\theta+n)_m}}{choose(m, l) (1 - alpha)_{l-1} (theta + k alpha) (theta + n + alpha)_{m-l} / (theta + n)_m}
  (Favaro, Lijoi, Mena and Prünster, 2009), whose sum over \code{l} is
  \code{\link{expected_new_tables}}, as the sum of \eqn{E M_{l,n}}{E M_{l,n}}
  is \code{\link{expected_tables}} and that of \eqn{l\,E M_{l,n}}{l E M_{l,n}} is \code{n}.

  The ratios of rising factorials are taken as sums of logarithms of
  ratios near 1, summed exactly for the first few customers and by the
  Euler--Maclaurin formula beyond, never as differences of log-Gamma
  functions, so that the mean keeps a relative error near
  \eqn{10^{-13}}{1e-13} for \code{n} up to \eqn{10^{12}}{1e12}. The
  variance is the mean plus the second factorial moment less the mean
  squared, and keeps a relative error below \eqn{10^{-10}}{1e-10} where it
  is not far below the mean: in general its relative error is about
  \eqn{10^{-16}}{1e-16} times the mean over the variance, which is large
  only where \eqn{M_l}{M_l} is nearly certain, for instance
  \code{var_frequencies(1, 2, 1 - 1e-12, 1)} (two customers almost surely
  apart), which keeps four digits; and where \code{l} is near \code{n / 2}
  and both are large, where the second factorial moment is a difference of
  sums of order \code{l} and the relative error is about
  \eqn{10^{-16} l}{1e-16 l} (\eqn{10^{-5}}{1e-5} at \code{l = 5e11}).
  Where at most one table can hold
  \code{l} customers (\code{2 l > n}), the variance is
  \eqn{E(1 - E)}{E (1 - E)} with \eqn{1 - E}{1 - E} from the logarithm of
  \eqn{E}{E}, exact to the last digits however near 1 \eqn{E}{E} is. For
  \code{l = 1} with \code{theta} far above \code{n}, where nearly every
  customer sits alone, a form of its own brings the relative error to about
  \eqn{10^{-16}\min(\theta/n, n)}{1e-16 min(theta / n, n)}.

  Each element costs a fixed amount, whatever \code{n}: the spectrum for
  \code{l = 1:1000} at \code{n = 1e9} takes about 0.02 seconds.
}
\value{
  A numeric vector as long as the longest argument (all are recycled; an
  empty one gives an empty result), with the names and dimensions of the
  first argument that is that long. \outsideRange{}
}
\references{
  \refPitmanBook{}

  \refFavaroEtAl{}

  \refFavaroConditional{}
}
\seealso{
  \code{\link{expected_frequencies_after}} for the spectrum after further
  customers given an observed partition, \code{\link{rsizes}} for draws of
  the sizes themselves, \code{\link{fit_gcrp}}.
}
\examples{
# the expected numbers of species seen 1, 2, ..., 10 times among a
# billion observations, with two standard deviations
l <- 1:10
mean <- expected_frequencies(l, 1e9, alpha = 0.5, theta = 10)
sd <- sqrt(var_frequencies(l, 1e9, alpha = 0.5, theta = 10))
cbind(l, mean, lower = mean - 2 * sd, upper = mean + 2 * sd)

# they add up to the tables and to the customers
l <- 1:2000
sum(expected_frequencies(l, 2000, 0.3, 2))
expected_tables(2000, 0.3, 2)
sum(l * expected_frequencies(l, 2000, 0.3, 2))

# one table of all n customers: about e^-1025, far below the least double
expected_frequencies(1e6, 1e6, alpha = 0.5, theta = 100, log = TRUE)

# new species among 1e4 more observations, by how often they are seen
expected_new_frequencies(1:5, 1e4, n = 1000, k = 150, alpha = 0.4, theta = 5)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{frequency spectrum}
\concept{species sampling}
