\name{expected_shared_dishes}
\alias{expected_shared_dishes}
\alias{var_shared_dishes}
\title{The Dishes Two Restaurants Share: Mean and Variance}
\description{
  The mean and variance of \eqn{S}, the number of dishes eaten in both of
  two restaurants of a Chinese restaurant franchise (see
  \code{\link{rfranchise}}): how many clusters, or species, a hierarchical
  prior expects two groups, or two sites, to have in common.
}
\usage{
expected_shared_dishes(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1)
var_shared_dishes(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1)
}
\arguments{
  \item{n}{the two restaurants' numbers of customers. The other restaurants
    of a franchise change nothing of \eqn{S}: the top level's partition of
    two restaurants' tables is the same whatever other tables it seats.}
  \item{alpha, theta}{the restaurants' discounts and concentrations, one
    for both or one each: \discountRange{}, and \concentrationRange{}.}
  \item{alpha0, theta0}{the top level's discount and concentration, single
    numbers in the same ranges.}
}
\details{
  Given the top level's dish frequencies \eqn{P_i}, the tables of each
  restaurant order their dishes independently from them, so with
  \eqn{G_j(p) = E[1 - (1 - p)^{T_j}]}{G_j(p) = E[1 - (1 - p)^T_j]} the chance
  that restaurant \eqn{j} eats a dish of frequency \eqn{p},
  \deqn{E S = E \sum_i G_1(P_i) G_2(P_i), \quad E[K_1 K_2] = E S + E \sum_{i \ne k} G_1(P_i) G_2(P_k),}{E S = E sum_i G_1(P_i) G_2(P_i),  E[K_1 K_2] = E S + E sum_{i != k} G_1(P_i) G_2(P_k),}
  with \eqn{K_j} the dishes of restaurant \eqn{j}. Both are read off the
  first two size-biased frequencies, \eqn{W_1} and \eqn{(1 - W_1) W_2} with
  \eqn{W_r \sim \mathrm{Beta}(1 - \alpha_0, \theta_0 + r\alpha_0)}{W_r ~ Beta(1 - alpha0, theta0 + r alpha0)}:
  the first as a double sum of terms \eqn{\ge 0}{>= 0} over the tails
  \eqn{P(T_1 > k)} and \eqn{P(T_2 > l)}, the second as the expectation of
  a polynomial in two Beta variables, which Gauss quadrature against the
  two Beta laws (Golub and Welsch) gives exactly, with positive weights.
  The variance follows from \eqn{S = K_1 + K_2 - K_{12}}, \eqn{K_{12}} the
  dishes of both, through the moments of \eqn{K_1}, \eqn{K_2},
  \eqn{K_{12}}, and of the dishes each restaurant adds to the other's,
  whose mean is linear in the other's dishes. That last step is a
  difference of moments: it loses the digits by which \eqn{E S^2} falls
  short of \eqn{E K_{12}^2}, about three where the restaurants share one
  dish in a thousand they eat. Table counts whose probability is below
  \eqn{10^{-20}}{1e-20} are left out, which changes the sums by less than
  their rounding.

  \emph{Cost.} The laws of the two restaurants' tables, as
  \code{\link{ddishes}} takes them, then the quadrature: with \eqn{a \ge b}{a >= b}
  the most tables of the two restaurants, some \eqn{(a + b)^3 / 8}
  operations for the nodes and \eqn{(a + b) b^2 / 4} for the polynomial,
  and \eqn{a b} means of new dishes. \code{var_shared_dishes(c(1e4, 1e4),
  0.3, 2, 0.2, 3)} takes about a second on one core of a 2025 AMD EPYC
  server. Past about ten minutes of estimated work they are refused
  (\code{\link{dovix_limits}}); \code{\link{rfranchise}} draws the dishes of
  both restaurants at any size.
}
\value{
  A single number. As for \code{\link{ddishes}}, sizes that are not whole
  numbers \code{>= 0} or parameters out of range give \code{NaN} with one
  warning, and a missing one \code{NA}; \code{n} of other than two sizes is
  refused.
}
\references{
  \refTehJordanBealBlei{}

  \refPitmanBook{}

  \refGolubWelsch{}
}
\seealso{
  \code{\link{ddishes}} for the law of the number of dishes, \code{\link{rfranchise}}.
}
\examples{
# two sites of 500 and 300 individuals under a hierarchical Pitman-Yor prior
expected_shared_dishes(c(500, 300), alpha = 0.3, theta = 2, alpha0 = 0.2, theta0 = 3)
sqrt(var_shared_dishes(c(500, 300), 0.3, 2, 0.2, 3))
expected_dishes(500, 0.3, 2, 0.2, 3)  # the dishes of the first site alone

# by draws
set.seed(1)
shared <- replicate(200, {
  x <- rfranchise(c(500, 300), 0.3, 2, 0.2, 3)
  length(intersect(x$dish[x$restaurant == 1], x$dish[x$restaurant == 2]))
})
mean(shared)
}
\keyword{distribution}
\concept{Chinese restaurant franchise}
\concept{hierarchical Dirichlet process}
\concept{shared species}
