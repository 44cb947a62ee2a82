\name{ddishes}
\alias{ddishes}
\alias{pdishes}
\alias{qdishes}
\alias{rdishes}
\alias{expected_dishes}
\alias{var_dishes}
\title{The Number of Dishes of a Franchise: Law, Quantiles, Draws and Moments}
\description{
  The law of \eqn{D}, the number of distinct dishes eaten in a Chinese
  restaurant franchise (see \code{\link{rfranchise}}): how many clusters a
  hierarchical Dirichlet or Pitman-Yor prior implies across all groups, with
  its distribution function, quantiles, draws, mean and variance.
}
\usage{
ddishes(d, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, log = FALSE)
pdishes(q, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, lower.tail = TRUE,
        log.p = FALSE)
qdishes(p, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, lower.tail = TRUE,
        log.p = FALSE)
rdishes(nsim, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1)
expected_dishes(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1)
var_dishes(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1)
}
\arguments{
  \item{d, q}{numbers of dishes: numeric vectors.}
  \item{p}{probabilities: a numeric vector.}
  \item{n}{the restaurants' numbers of customers: one franchise.}
  \item{alpha, theta}{the restaurants' discounts and concentrations, one
    for all or one each: \discountRange{}, and \concentrationRange{}.}
  \item{alpha0, theta0}{the top level's discount and concentration, single
    numbers in the same ranges.}
  \item{log, log.p}{if \code{TRUE}, probabilities are given as their logarithms.}
  \item{lower.tail}{if \code{TRUE}, probabilities are \eqn{P(D \le q)}{P(D <= q)},
    otherwise \eqn{P(D > q)}.}
  \item{nsim}{number of draws: a single whole number \code{>= 0}.}
}
\details{
  Restaurant \eqn{j} opens \eqn{T_j} tables, with the law of
  \eqn{K_{n_j}} (\code{\link{dtables}}) under its own parameters,
  independently of the others, and the top level sees the
  \eqn{T = \sum_j T_j}{T = sum T_j} tables as exchangeable customers, so
  \deqn{P(D = d) = \sum_t P(T = t)\, P(K_t(\alpha_0, \theta_0) = d).}{P(D = d) = sum_t P(T = t) P(K_t(alpha0, theta0) = d).}
  The law of \eqn{T} is the convolution of the restaurants' laws, by direct
  sums; the top level's chain (as in \code{dtables}) runs once up to the
  largest \eqn{t}, and after its \eqn{t}-th customer adds its law with the
  weight \eqn{P(T = t)}. Every step adds terms \eqn{\ge 0}{>= 0}, so the
  answer keeps a relative \eqn{10^{-9}}{1e-9} wherever it exceeds
  \eqn{10^{-250}}{1e-250}; probabilities below about
  \eqn{10^{-300}}{1e-300} are 0, on the log scale too, but for the top of
  the support: \eqn{P(D = N)}, \eqn{N} the customers, is a product in
  closed form at any size. Given \eqn{T = t}, \eqn{D} has the mean and
  variance of \eqn{K_t}, so \code{expected_dishes} and \code{var_dishes} are
  \eqn{E\,m(T)}{E m(T)} and \eqn{E\,v(T) + \mathrm{Var}\,m(T)}{E v(T) + Var m(T)},
  sums of terms \eqn{\ge 0}{>= 0}; with \code{theta0 = Inf}, where every
  table has its own dish, they are the restaurants' closed forms at any
  size.

  With \code{theta0 = theta[j] / alpha[j]} a single restaurant's dishes have
  exactly the two-parameter law with discount \code{alpha[j] * alpha0} and
  concentration \code{theta[j]} (Pitman's coagulation), which the tests
  check at \eqn{10^6}{1e6} customers and, at the top of the support, at
  \eqn{10^{12}}{1e12}.

  \code{qdishes} gives the least \eqn{d} with \eqn{P(D \le d) \ge p}{P(D <= d) >= p}
  (or \eqn{P(D > d) \le p}{P(D > d) <= p}), allowing for the rounding of the
  summed tails as \code{\link{qbinom}} does.

  \emph{Cost.} The restaurants' chains cost what \code{dtables} costs for
  each (\code{n[j]} times the width of its window, which grows like
  \eqn{n^{\alpha}}{n^alpha}), and the top chain the largest number of
  tables times the width of the dishes' window. Without a discount a
  restaurant past about a second of chain takes its law from the inversion
  of the characteristic function instead, each probability within about
  \eqn{10^{-14}}{1e-14}, at any size, and with a negative one from the
  Dirichlet-multinomial sums of \code{dtables}: \code{ddishes(1:100,
  c(1e12, 1e12), 0, 5, 0, 5)} takes 0.01 second, \code{ddishes(1:100,
  c(1e5, 1e5), 0, 5, 0.5, 1)} half a second and \code{ddishes(1:200,
  c(1e5, 1e5), 0.5, 1, 0.5, 1)} 13 seconds on one core of a 2025 AMD EPYC
  server. Past about ten minutes of estimated work (\code{dovix.max_seconds},
  \code{\link{dovix_limits}}) the law and the moments are refused with what
  they would take; \code{rdishes} draws at any size. \code{rdishes} draws
  each restaurant's tables as \code{\link{rtables}} does, restaurant by
  restaurant, then the dishes of all the tables by the top level's
  geometric waits between openings: its cost grows with the tables and the
  dishes, not the customers.
}
\value{
  \code{ddishes}, \code{pdishes} and \code{qdishes}: numeric vectors as long
  as their first argument, with its names and dimensions. A \code{d} that is
  not a whole number (with a warning) or outside the support has probability
  0. \code{rdishes}: \code{nsim} counts. \code{expected_dishes},
  \code{var_dishes}: single numbers.

  As base R's d, p and q functions do, a franchise whose sizes are not whole
  numbers \code{>= 0} or whose parameters lie outside their range is answered
  \code{NaN} (\code{NA} for the draws) with one warning, and one with a
  missing size or parameter \code{NA}; an argument of the wrong type or
  shape (parameters neither one nor one per restaurant, a top level's
  parameter that is not a single number) is refused (see
  \code{\link{dovix_limits}}).
}
\references{
  \refTehJordanBealBlei{}

  \refTeh{}

  \refPitmanCoagulation{}

  \refPitmanBook{}

  \refAntoniak{}
}
\seealso{
  \code{\link{rfranchise}} to draw the customers, \code{\link{expected_shared_dishes}}
  for the dishes two restaurants share, \code{\link{dtables}} for one restaurant.
}
\examples{
# three groups of 200 observations under a hierarchical Dirichlet process
n <- c(200, 200, 200)
d <- 1:40
law <- ddishes(d, n, alpha = 0, theta = 2, alpha0 = 0, theta0 = 5)
sum(d * law)
expected_dishes(n, 0, 2, 0, 5)
qdishes(c(0.05, 0.5, 0.95), n, 0, 2, 0, 5)

# the coagulation identity: one restaurant with theta0 = theta / alpha
ddishes(1:5, 1000, alpha = 0.5, theta = 1, alpha0 = 0.4, theta0 = 2)
dtables(1:5, 1000, alpha = 0.2, theta = 1)

set.seed(1)
summary(rdishes(1000, n, 0, 2, 0, 5))
}
\keyword{distribution}
\concept{Chinese restaurant franchise}
\concept{hierarchical Dirichlet process}
\concept{hierarchical Pitman-Yor process}
\concept{number of clusters}
