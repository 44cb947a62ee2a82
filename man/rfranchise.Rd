\name{rfranchise}
\alias{rfranchise}
\title{Draw a Chinese Restaurant Franchise}
\description{
  Draws the customers of several restaurants that share their dishes: the
  Chinese restaurant franchise, the hierarchical Dirichlet and Pitman-Yor
  processes' seating. Restaurant \eqn{j} seats its \code{n[j]} customers by
  the two-parameter rule with discount \code{alpha[j]} and concentration
  \code{theta[j]}; each table it opens orders a dish from one top-level
  restaurant, with discount \code{alpha0} and concentration \code{theta0},
  whose customers are the tables of all the restaurants.
}
\usage{
rfranchise(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1)
}
\arguments{
  \item{n}{the restaurants' numbers of customers: whole numbers \code{>= 0},
    at most \eqn{2^{31} - 1}{2^31 - 1} in all.}
  \item{alpha, theta}{the restaurants' discounts and concentrations, one
    for all of them or one each: \discountRange{}, and \concentrationRange{}.}
  \item{alpha0, theta0}{the top level's discount and concentration, single
    numbers in the same ranges; \code{alpha0 < 0} with
    \code{theta0} \eqn{= m|\alpha_0|}{= m |alpha0|} gives \eqn{m} dishes in all.}
}
\details{
  The top level sees the tables as exchangeable customers, in whatever order
  they open. The draw serves the restaurants one after another, so their
  tables open in that order: each restaurant's customers are seated as
  \code{\link{rgcrp}(n[j], alpha[j], theta[j])} seats them, restaurant 1
  first, taking the random numbers \code{rgcrp()} takes; then the dishes of
  all \eqn{T} tables, restaurant 1's first and each restaurant's in the order
  its tables opened, are drawn as \code{rgcrp(T, alpha0, theta0)} seats
  \eqn{T} customers. That is the franchise's law seat by seat, drawn in two
  vectorised passes, and every draw is reproduced by \code{\link{set.seed}}.

  \emph{Cost.} That of \code{rgcrp()} over the customers and then over the
  tables: linear in the customers; two million customers take about 0.1
  second on one core of a 2025 AMD EPYC server. The result holds three
  integers a customer, refused past \code{dovix.max_gigabytes} (one
  gigabyte, about 89 million customers; see \code{\link{dovix_limits}}).
}
\value{
  A data frame with one row per customer, restaurant by restaurant:
  \code{restaurant}, its number (from 1, in the order of \code{n});
  \code{table}, the customer's table within its restaurant, numbered in
  order of first use there; and \code{dish}, numbered across all the
  restaurants in order of first use down the rows. All three are integers.
}
\references{
  \refTehJordanBealBlei{}

  \refTeh{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{ddishes}} for the law of the number of dishes and
  \code{\link{expected_shared_dishes}} for the dishes two restaurants share;
  \code{\link{dfranchise}} for the probability of a partition by dish.
}
\examples{
set.seed(1)
customers <- rfranchise(c(30, 20), alpha = 0.5, theta = 1, alpha0 = 0, theta0 = 2)
head(customers)
table(customers$restaurant, customers$dish)  # dishes eaten in each restaurant

# the same draw, as rgcrp() makes its two passes
set.seed(1)
first <- rgcrp(30, 0.5, 1)
second <- rgcrp(20, 0.5, 1)
dish <- rgcrp(max(first) + max(second), 0, 2)[c(first, max(first) + second)]
identical(dish, customers$dish)
}
\keyword{distribution}
\concept{Chinese restaurant franchise}
\concept{hierarchical Dirichlet process}
\concept{hierarchical Pitman-Yor process}
