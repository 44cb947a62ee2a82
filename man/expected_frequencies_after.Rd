\name{expected_frequencies_after}
\alias{expected_frequencies_after}
\alias{discovery_by_frequency}
\title{The Frequency Spectrum after Further Customers}
\description{
  Given an observed partition \code{x}, the expected number of tables that
  hold exactly \code{l} of all \eqn{n + m}{n + m} customers once \code{m}
  more have come (the old tables grown, and new ones), and the chance that
  the customer after them sits at a table then holding \code{l}
  customers, \code{l = 0} being a new table: in species sampling, the
  chance that the next observation is of a species seen \code{l} times.
}
\usage{
expected_frequencies_after(l, m, x, alpha = 0, theta = 1)
discovery_by_frequency(l, m, x, alpha = 0, theta = 1)
}
\arguments{
  \item{l}{table sizes: whole numbers \code{>= 0}.}
  \item{m}{numbers of further customers: whole numbers \code{>= 0}; they
    need not fit in an integer.}
  \item{x}{the table labels of the \eqn{n}{n} observed customers, as
    \code{\link{rcontinue}} takes them (a vector or factor; \code{NULL} or
    an empty vector for none).}
  \item{alpha}{discounts: \discountRange{}.}
  \item{theta}{concentrations: \concentrationRange{}.}
}
\details{
  An old table of size \eqn{n_j}{n_j} gains a beta-binomial number of the
  \code{m} customers, of weights \eqn{n_j - \alpha}{n_j - alpha} and
  \eqn{\theta + n - n_j + \alpha}{theta + n - n_j + alpha}; the new tables
  add \code{\link{expected_new_frequencies}}. The chance of joining a
  table of size \eqn{l \ge 1}{l >= 1} is then
  \eqn{(l - \alpha)\,E M_l / (\theta + n + m)}{(l - alpha) E M_l / (theta + n + m)},
  and that of a new table \code{\link{discovery_probability}}; over
  \code{l = 0, \dots, n + m} they sum to 1, and at \code{m = 0} they are
  the seating chances of \code{\link{seat_probabilities}} grouped by
  size. See Favaro, Lijoi and Prünster (2012, 2013).

  The beta-binomial chances are taken, like the spectrum, as sums of
  logarithms of ratios near 1, so they keep their digits for \code{m} up
  to \eqn{10^{12}}{1e12}. Each element costs one such chance per distinct
  table size in \code{x}: 100 values of \code{l} a million customers
  after \eqn{10^5}{1e5} tables of 5 distinct sizes take about 0.2
  seconds.
}
\value{
  A numeric vector as long as the longest of \code{l}, \code{m},
  \code{alpha} and \code{theta}, which are recycled against each other,
  with the names and dimensions of the first of them that is that long. \outsideRange{}
}
\references{
  \refFavaroDiscovery{}

  \refFavaroConditional{}

  \refFavaroEtAl{}
}
\seealso{
  \code{\link{expected_frequencies}}, \code{\link{discovery_probability}},
  \code{\link{rcontinue}} to draw the continuation itself,
  \code{\link{fit_gcrp}} to estimate \code{alpha} and \code{theta}.
}
\examples{
set.seed(2)
x <- rgcrp(2000, alpha = 0.5, theta = 5)
fit <- fit_gcrp(x)
alpha <- coef(fit)[["alpha"]]
theta <- coef(fit)[["theta"]]

# species seen once, twice and three times after 10000 more observations
expected_frequencies_after(1:3, 1e4, x, alpha, theta)

# the next observation: a new species, or one seen l times so far
chances <- discovery_by_frequency(0:5, 0, x, alpha, theta)
chances
sum(discovery_by_frequency(0:2000, 0, x, alpha, theta))
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{frequency spectrum}
\concept{discovery probability}
\concept{species sampling}
