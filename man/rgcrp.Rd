\name{rgcrp}
\alias{rgcrp}
\title{Random Partition from the Two-Parameter Chinese Restaurant Process}
\description{
  Seats \code{n} customers one after another under the two-parameter
  (Pitman-Yor) Chinese restaurant process with discount \code{alpha} and
  concentration \code{theta} and returns the table of each.
}
\usage{
rgcrp(n, alpha = 0, theta = 1)
}
\arguments{
  \item{n}{number of customers: a single whole number from 0 to
    \code{.Machine$integer.max}.}
  \item{alpha}{discount: a single number; \discountRange{}.}
  \item{theta}{concentration: a single number; \concentrationRange{}.}
}
\details{
  The first customer sits at table 1. Customer \eqn{i + 1}, arriving when
  \eqn{i} customers sit at \eqn{K} tables, joins table \eqn{k} with
  probability \eqn{(n_k - \alpha) / (i + \theta)}{(n_k - alpha) / (i + theta)},
  where \eqn{n_k} is its number of customers, and opens table \eqn{K + 1}
  with probability
  \eqn{(\theta + K\alpha) / (i + \theta)}{(theta + K alpha) / (i + theta)}.
  The number of occupied tables \eqn{K_n} grows like
  \eqn{\theta \log n}{theta log n} when \code{alpha = 0}. When
  \code{alpha > 0} it grows like \eqn{n^\alpha}{n^alpha}, but
  \eqn{K_n / n^\alpha}{K_n / n^alpha} tends to a random limit whose mean is
  \eqn{\Gamma(\theta + 1) / (\alpha\,\Gamma(\theta + \alpha))}{gamma(theta + 1) / (alpha * gamma(theta + alpha))},
  so a draw can stay well above or below its mean
  (\code{\link{expected_tables}}) however large \code{n} is;
  \code{\link{qtables}} gives the spread.

  Each customer after the first takes one uniform from R's generator, so a
  draw of size \code{n} advances it exactly as \code{runif(n - 1)} does and
  is reproduced by \code{\link{set.seed}}. A call that is refused takes
  none. With \code{theta = -alpha} every customer sits at table 1; with
  \code{theta = Inf} every customer opens a new table. With
  \code{alpha = 0} the draw equals \code{\link{rdovix}(n, theta)}.

  \emph{A finite number of species.} A negative discount with
  \eqn{\theta = m|\alpha|}{theta = m |alpha|} for a whole number \eqn{m}
  (to rounding; other \code{theta} are refused, with the two nearest that
  would do) is the third range of the process (Pitman 2006, Section 3.2;
  Gnedin and Pitman 2006): the opening weight
  \eqn{|\alpha|(m - K)}{|alpha| (m - K)} reaches 0 once all \eqn{m}
  tables are open, and the partition is that of \code{n} draws from
  \eqn{m} species whose abundances are symmetric
  \eqn{\mathrm{Dirichlet}(|\alpha|)}{Dirichlet(|alpha|)}: the
  Dirichlet-multinomial. As \eqn{m} grows with \eqn{\theta} fixed it
  tends to the one-parameter process. The laws of the package
  (\code{\link{dgcrp}}, \code{\link{dtables}},
  \code{\link{expected_tables}}, \code{\link{dnew_tables}},
  \code{\link{expected_frequencies}}, ...) take this range too, their
  support ending at \eqn{\min(n, m)}{min(n, m)};
  \code{\link{fit_gcrp}(finite = TRUE)} fits it and
  \code{\link{richness}} estimates \eqn{m}. In this range the draw is
  \emph{not} made seat by seat. The species are halved again and again,
  each half holding a beta share of its parent's abundance (the
  Dirichlet's aggregation) and so a binomial share of its customers, until
  every block of species with customers is one species or one customer;
  the customers are then shuffled and the species numbered in order of
  first use. The draw is exact in law and reproducible from the seed, but
  it takes different random numbers from the seating rule. It costs
  \eqn{O(n)} for the labels and \eqn{O(K \log m)}{O(K log m)} vector
  operations for the halvings, nothing that grows with the unseen
  species: a million customers among \eqn{10^8}{1e8} species take under a
  second.

  \emph{Cost.} A customer is seated by a plain scan while the tables are
  few, and by a descent through a tree of the tables' counts once they are
  many, \eqn{O(\log K)}{O(log K)} for \eqn{K} tables, with the labels those
  of the plain scan: \eqn{O(n \log K_n)}{O(n log K_n)} time and
  \eqn{O(n)} memory in all. A million customers at \code{alpha = 0.5}
  take 0.04 seconds on one core of a 2025 AMD EPYC server, against 0.02
  for \code{runif(1e6)}; past the caches, at hundreds of millions of
  customers, the wait for memory adds to the cost per customer.
}
\value{
  An integer vector of length \code{n} of table labels, numbered in order
  of first use, as for \code{\link{rdovix}}.
}
\references{
  \refPitmanPartitions{}

  \refPitmanYor{}

  \refAldous{}

  \refPitmanBook{}

  \refGnedinPitman{}
}
\seealso{
  \code{\link{rdovix}} for the one-parameter process.
}
\examples{
set.seed(42)
x <- rgcrp(1000, alpha = 0.5, theta = 1)
max(x)                         # occupied tables in this draw: 100
expected_tables(1000, alpha = 0.5, theta = 1)          # their mean, 69.4
qtables(c(0.05, 0.95), 1000, alpha = 0.5, theta = 1)   # 90\% of draws
head(sort(table(x), decreasing = TRUE))

# alpha = 0 is the one-parameter process
set.seed(7); a <- rgcrp(50, alpha = 0, theta = 2)
set.seed(7); b <- rdovix(50, theta = 2)
identical(a, b)

# m = 20 species of Dirichlet(0.5) abundances: never more than 20 tables
set.seed(3)
y <- rgcrp(1000, alpha = -0.5, theta = 10)
max(y)
expected_tables(1000, alpha = -0.5, theta = 10)

# out of range parameters are refused
try(rgcrp(10, alpha = 1))
try(rgcrp(10, alpha = 0.3, theta = -0.5))
try(rgcrp(10, alpha = -0.3, theta = 1))     # 1 / 0.3 species is not whole
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{two-parameter Poisson-Dirichlet}
\concept{random partition}
\concept{Dirichlet-multinomial}
\concept{finite number of species}
