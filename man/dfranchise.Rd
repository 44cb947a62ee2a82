\name{dfranchise}
\alias{dfranchise}
\alias{dish_probabilities}
\title{The Probability of a Franchise's Partition by Dish, and the Next Dish}
\description{
  \code{dfranchise} gives the probability, under a Chinese restaurant
  franchise (see \code{\link{rfranchise}}), of the partition of the
  customers by dish across the restaurants, the tables summed out: which
  customers share a dish, given each customer's restaurant.
  \code{dish_probabilities} gives the chances that the next customer of a
  restaurant eats each dish seen so far, or a new one.
}
\usage{
dfranchise(dish, restaurant, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, log = FALSE)
dish_probabilities(dish, restaurant, j, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1)
}
\arguments{
  \item{dish}{the customers' dishes: labels of any atomic type or a factor.
    Only which customers share a label matters.}
  \item{restaurant}{the customers' restaurants, as long as \code{dish}. The
    restaurants are taken in order of first appearance, or in the order of
    the levels of a factor, where an empty level is a restaurant without
    customers; \code{alpha} and \code{theta} are given in that order.}
  \item{j}{the restaurant of the next customer: one of the labels of
    \code{restaurant}.}
  \item{alpha, theta}{the restaurants' discounts and concentrations, one
    for all or one each: \discountRange{}, and \concentrationRange{}.}
  \item{alpha0, theta0}{the top level's discount and concentration, single
    numbers in the same ranges.}
  \item{log}{if \code{TRUE}, the probability is given as its logarithm.}
}
\details{
  With \eqn{n_{jd}}{n_jd} customers of restaurant \eqn{j} eating dish
  \eqn{d} at \eqn{l_{jd}}{l_jd} tables, the probability is
  \deqn{\sum_{l} \prod_j \Big[V_j(n_j, l_{j\cdot}) \prod_d S_{\alpha_j}(n_{jd}, l_{jd})\Big]\, V_0(l_{\cdot\cdot}, D) \prod_d (1 - \alpha_0)_{l_{\cdot d} - 1},}{sum_l prod_j [V_j(n_j, l_j.) prod_d S_alpha_j(n_jd, l_jd)] V_0(l.., D) prod_d (1 - alpha0)_(l.d - 1),}
  over the table counts \eqn{1 \le l_{jd} \le n_{jd}}{1 <= l_jd <= n_jd},
  with \eqn{V(n, k) = \prod_{i < k} (\theta + i\alpha) / (\theta + 1)_{n - 1}}{V(n, k) = prod_{i<k} (theta + i alpha) / (theta + 1)_(n - 1)}
  and the generalized Stirling numbers
  \eqn{S_\alpha(m + 1, l) = S_\alpha(m, l - 1) + (m - \alpha l) S_\alpha(m, l)}{S_alpha(m + 1, l) = S_alpha(m, l - 1) + (m - alpha l) S_alpha(m, l)}.
  Every term is \eqn{\ge 0}{>= 0}, and the sum is carried in logarithms. The
  \eqn{V} factors need only each restaurant's total number of tables, so the
  sum runs dish by dish over the states of those totals, each dish's counts
  moving a state with a weight of their own.

  \code{dish_probabilities} is the probability of each partition that the
  next customer makes, over that of the partition as it is.

  With a single restaurant and \code{theta0 = theta / alpha} the partition
  has the two-parameter probability \code{\link{dgcrp}} gives with discount
  \code{alpha * alpha0} and concentration \code{theta} (Pitman's
  coagulation).

  \emph{Cost.} The states are \eqn{\prod_j (n_j + 1)}{prod_j (n_j + 1)} at
  most, and each dish moves them once for each combination of its table
  counts, \eqn{\prod_j n_{jd}}{prod_j n_jd}: the work grows like
  \eqn{\prod_j (n_j + 1) \sum_d \prod_j n_{jd}}{prod_j (n_j + 1) sum_d prod_j n_jd},
  far less than the \eqn{\prod_{j,d} n_{jd}}{prod_{j,d} n_jd} terms of
  the sum itself. Two restaurants of 100 customers and five dishes take
  0.04 second, three of 40 customers and eight dishes 0.08 second on one
  core of a 2025 AMD EPYC server, and \code{dish_probabilities} costs one
  such sum for each dish and one more. Past about ten minutes of estimated
  work, or states beyond \code{dovix.max_gigabytes}, the probability is
  refused (\code{\link{dovix_limits}}).
}
\value{
  \code{dfranchise}: a single probability. As for \code{\link{dgcrp}},
  parameters out of range give \code{NaN} with one warning and a missing one
  \code{NA}; labels of the wrong type, with \code{NA}, or \code{dish} and
  \code{restaurant} of different lengths are refused.

  \code{dish_probabilities}: a named vector, the dishes in order of first
  use in \code{dish}, then \code{"new"} (as \code{\link{make.unique}} names
  a second \code{"new"} where a dish is so labelled), summing to 1.
  Parameters out of range, or a partition of probability 0 under them, are
  refused.
}
\references{
  \refTehJordanBealBlei{}

  \refTeh{}

  \refPitmanCoagulation{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{dgcrp}} for one restaurant's partition, \code{\link{seat_probabilities}}
  for its next customer, \code{\link{rfranchise}}.
}
\examples{
dish <- c("a", "a", "b", "a", "c", "c")
restaurant <- c(1, 1, 1, 2, 2, 2)
dfranchise(dish, restaurant, alpha = 0.2, theta = 1, alpha0 = 0, theta0 = 2)
dish_probabilities(dish, restaurant, j = 2, alpha = 0.2, theta = 1, alpha0 = 0, theta0 = 2)

# every partition of four customers in two restaurants: the law sums to 1
partitions <- list(c(1,1,1,1), c(1,1,1,2), c(1,1,2,1), c(1,1,2,2), c(1,1,2,3),
                   c(1,2,1,1), c(1,2,1,2), c(1,2,1,3), c(1,2,2,1), c(1,2,2,2),
                   c(1,2,2,3), c(1,2,3,1), c(1,2,3,2), c(1,2,3,3), c(1,2,3,4))
sum(sapply(partitions, dfranchise, restaurant = c(1, 1, 2, 2), alpha = 0.5, theta0 = 3))
}
\keyword{distribution}
\concept{Chinese restaurant franchise}
\concept{hierarchical Dirichlet process}
\concept{partition probability}
