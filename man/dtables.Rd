\name{dtables}
\alias{dtables}
\alias{ptables}
\alias{qtables}
\alias{rtables}
\title{The Number of Occupied Tables: Law, Quantiles and Draws}
\description{
  Probability mass, distribution function, quantiles and random draws of
  \eqn{K_n}, the number of occupied tables after \code{n} customers under
  the two-parameter Chinese restaurant process (\code{alpha = 0} gives the
  one-parameter process).
}
\usage{
dtables(k, n, alpha = 0, theta = 1, log = FALSE)
ptables(q, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE)
qtables(p, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE)
rtables(nsim, n, alpha = 0, theta = 1)
}
\arguments{
  \item{k, q}{numbers of tables: numeric vectors.}
  \item{p}{probabilities: a numeric vector.}
  \item{n}{number of customers: a single whole number from 0 to
    \code{.Machine$integer.max}.}
  \item{alpha}{discount: a single number in \eqn{[0, 1)}.}
  \item{theta}{concentration: a single number \code{>= -alpha};
    \code{Inf} is allowed.}
  \item{log, log.p}{if \code{TRUE}, probabilities are given as their
    logarithms.}
  \item{lower.tail}{if \code{TRUE}, probabilities are
    \eqn{P(K_n \le q)}{P(K_n <= q)}, otherwise \eqn{P(K_n > q)}.}
  \item{nsim}{number of draws: a single whole number \code{>= 0}.}
}
\details{
  With \eqn{i} customers at \eqn{K} tables the next customer opens a table
  with probability \eqn{(\theta + K\alpha)/(\theta + i)}{(theta + K alpha) / (theta + i)}.
  \code{dtables} follows this chain from \eqn{K_1 = 1} in probability
  space: every coefficient lies in \eqn{[0, 1]} and every update adds
  non-negative terms, so nothing cancels, unlike the explicit alternating
  sums of generalised factorial coefficients. The relative error stays
  below \eqn{10^{-9}}{1e-9} wherever the probability exceeds
  \eqn{10^{-250}}{1e-250}, for every valid \code{alpha} and \code{theta},
  including \code{theta = -alpha} (always one table), \code{theta = 0},
  \code{theta = Inf} (always \code{n} tables) and \code{alpha} close to 1.
  Probabilities below about \eqn{10^{-300}}{1e-300} are returned as 0.

  \emph{Cost.} The chain keeps only the window of table counts that holds
  probability above \eqn{10^{-300}}{1e-300}, so the work is \code{n} times
  the width of that window. The width grows like \eqn{\log n}{log n}
  without a discount and like \eqn{n^\alpha}{n^alpha} with one:
  \code{n = 1e5} takes about a second at \code{alpha = 0, theta = 1}, three
  at \code{theta = 100}, and about 15 at \code{alpha = 0.5, theta = 1};
  every call computes the
  whole law, so ask for many values in one call.

  \code{ptables} sums each tail directly, so an upper tail far below
  \eqn{10^{-16}}{1e-16} keeps its digits. \code{qtables} gives the least
  \eqn{k} with \eqn{P(K_n \le k) \ge p}{P(K_n <= k) >= p} (or
  \eqn{P(K_n > k) \le p}{P(K_n > k) <= p} for the upper tail), allowing for
  the rounding of the summed tails as \code{\link{qbinom}} does;
  probabilities 0 and 1 give the ends of the support.

  \code{rtables} draws the customers who open tables, not the partitions:
  with \eqn{i} customers at \eqn{K} tables, the wait for the next opening is
  geometric with a chance of success drawn from
  \eqn{\mathrm{Beta}(\theta + K\alpha, i - K\alpha)}{Beta(theta + K alpha, i - K alpha)},
  which gives the wait its exact law. A draw costs two random numbers per
  table, so its cost grows with \eqn{K_n}, not with \code{n}: a thousand
  draws at \code{n = 1e5, alpha = 0.5} take about a tenth of a second,
  some 25 times less than drawing the partitions. Where most customers
  open tables (\code{alpha} near 1 and hundreds of thousands of tables),
  the per-table work of this R loop exceeds the per-customer work of
  \code{\link{rgcrp}}, and \code{max(rgcrp(n, alpha, theta))} is the faster
  way to the same law. The draws
  follow the law of \code{max(rgcrp(n, alpha, theta))} and are reproduced
  by \code{\link{set.seed}}, but they use the generator differently from
  \code{\link{rgcrp}}: the same seed does not give the same table counts
  as the partitions would.
}
\value{
  \code{dtables}, \code{ptables} and \code{qtables}: numeric vectors with
  the names and dimensions of \code{k}, \code{q} or \code{p}. A \code{k}
  that is not a whole number from 1 to \code{n} has probability 0 (with a
  warning when it is not whole), as for base R's d-functions; \code{NA}
  stays \code{NA}, and \code{qtables} gives \code{NaN}, with a warning,
  for probabilities outside \eqn{[0, 1]}.

  \code{rtables}: an integer vector of \code{nsim} table counts.
}
\references{
  \refAntoniak{}

  \refPitmanBook{}

  \refGhosalVaart{}
}
\seealso{
  \code{\link{expected_tables}} for the mean, \code{\link{theta_for_tables}}
  to choose \code{theta}, \code{\link{rgcrp}} to draw whole partitions.
}
\examples{
# a prior for 500 observations: how many clusters?
dtables(1:10, n = 500, alpha = 0, theta = 1)
ptables(20, n = 500, alpha = 0.25, theta = 2, lower.tail = FALSE)  # P(K > 20)
qtables(c(0.05, 0.5, 0.95), n = 500, alpha = 0.25, theta = 2)

# the law sums to 1 and its mean is expected_tables()
k <- 1:500
sum(dtables(k, 500, alpha = 0.25, theta = 2))
sum(k * dtables(k, 500, alpha = 0.25, theta = 2))
expected_tables(500, alpha = 0.25, theta = 2)

# draws without the partitions
set.seed(1)
table(rtables(1000, n = 500, alpha = 0, theta = 1))
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
\concept{number of clusters}
\concept{generalized Stirling numbers}
