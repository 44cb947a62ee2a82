\name{rsizes}
\alias{rsizes}
\title{Table Sizes of One Partition, without Its Labels}
\description{
  The sizes of the tables of one random partition of \code{n} customers
  under the two-parameter Chinese restaurant process (\code{alpha = 0}
  gives the one-parameter process), in order of opening: the law of
  \code{tabulate(rgcrp(n, alpha, theta))}, exactly, at sizes where the
  labels could not be held.
}
\usage{
rsizes(n, alpha = 0, theta = 1)
}
\arguments{
  \item{n}{the number of customers: a single whole number below
    \eqn{2^{53}}{2^53}.}
  \item{alpha}{the discount: \discountRange{}.}
  \item{theta}{the concentration: \concentrationRange{}; \code{Inf}
    puts every customer at a table of its own.}
}
\details{
  The first \eqn{2^{16}}{2^16} customers are seated by
  \code{\link{rgcrp}}; the partition is then doubled until it holds
  \code{n}, each time by the continuation that \code{\link{rcontinue}}
  draws: of \code{m} further customers a beta-binomial number come to new
  tables, the others share the old ones as a Dirichlet-multinomial (split
  by binomials where its total passes what \code{rmultinom} takes), and
  the newcomers form a restaurant of their own of concentration
  \eqn{\theta + K\alpha}{theta + K alpha}, drawn the same way. Each step
  is exact, so the sizes have the law of the seating rule, though not the
  draw that \code{rgcrp} makes from the same seed.

  Memory grows with the number of tables, not with \code{n}, and time with
  the tables and \eqn{\log n}{log n}: \code{rsizes(1e12, 0.5, 1)}, about
  2.3 million tables, takes about 4 seconds on one core of a 2025 AMD
  EPYC server. Where more than one table in fifty customers is expected
  and the labels' work vectors (about 8.5 bytes a customer) fit in 4 GB,
  a table costs the continuations more than its customers cost the
  seating, and the sizes are the tabulated labels of \code{rgcrp}
  instead: \code{rsizes(1e8, 0, 1e9)}, 95 million tables, takes about 7
  seconds. Where more than \eqn{2^{27}}{2^27} tables are expected (a
  gigabyte of sizes) the draw is refused, with the expected number and
  what it would take.

  With a negative discount, \eqn{m} species (see \code{\link{rgcrp}}),
  the customers of each species met are drawn by halving the species, and
  their sizes put in a size-biased order, the order in which a shuffled
  sample meets them: \eqn{O(K \log m)}{O(K log m)} vector operations,
  about 2 microseconds a table and halving, with no term in \code{n} or in
  the species unseen. \code{rsizes(1e12, -0.5, 0.5 * 1e6)} takes under a
  second; \code{rsizes(1e8, -1e-9, 1e-9 * 2^50)}, 5 million tables of 50
  halvings each, about 45 seconds.
}
\value{
  A numeric vector of table sizes (doubles, which hold every count below
  \eqn{2^{53}}{2^53} exactly) that sums to \code{n}, in the order the
  tables opened; \code{numeric(0)} for \code{n = 0}.
}
\references{
  \refPitmanBook{}

  \refFavaroEtAl{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{rgcrp}} for the labels, \code{\link{rcontinue}},
  \code{\link{expected_frequencies}} for the mean spectrum.
}
\examples{
set.seed(1)
sizes <- rsizes(1e9, alpha = 0.5, theta = 1)
length(sizes)                      # tables
expected_tables(1e9, 0.5, 1)
sum(sizes == 1)                    # tables with one customer
expected_frequencies(1, 1e9, 0.5, 1)
head(sort(sizes, decreasing = TRUE))
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{random partition}
