\name{rcontinue}
\alias{rcontinue}
\title{Continue an Observed Partition}
\description{
  Draws the tables of \code{m} further customers given the partition
  \code{x} of the first ones, under the two-parameter Chinese restaurant
  process (\code{alpha = 0} gives the one-parameter process).
}
\usage{
rcontinue(m, x, alpha = 0, theta = 1)
}
\arguments{
  \item{m}{number of further customers: a single whole number \code{>= 0}.}
  \item{x}{table labels of the customers seated so far: a vector of
    numbers, text, dates or times, or a factor, without \code{NA}. A matrix
    is refused (pass one column), and so are labels that cannot take new
    values, such as \code{TRUE} and \code{FALSE}.}
  \item{alpha}{discount: a single number; \discountRange{}.}
  \item{theta}{concentration: a single number; \concentrationRange{}.}
}
\details{
  With \eqn{n} customers at \eqn{k} tables of sizes \eqn{n_j}, the draw
  is exact and costs \eqn{O(m + k)}, not \eqn{O(mk)}:
  \itemize{
    \item the number \eqn{L} of the \code{m} who open or join new tables is
      beta-binomial: binomial with a chance drawn from
      \eqn{\mathrm{Beta}(\theta + k\alpha, n - k\alpha)}{Beta(theta + k alpha, n - k alpha)};
    \item the other \eqn{m - L} share the old tables as a
      Dirichlet-multinomial with weights \eqn{n_j - \alpha}{n_j - alpha};
    \item the \eqn{L} seat among themselves as a fresh restaurant with
      discount \code{alpha} and concentration
      \eqn{\theta + k\alpha}{theta + k alpha} (\code{\link{rgcrp}});
    \item they arrive in a uniformly random order.
  }
  This gives the continuation its exact law,
  \code{dgcrp(c(x, y)) / dgcrp(x)} for every continuation \code{y}, but the
  draws differ from those of seating the customers one at a time from the
  same seed. They are reproduced by \code{\link{set.seed}}.
}
\value{
  The \code{m} further labels, of the type and class of \code{x} (dates
  stay dates, a time zone is kept). The tables of \code{x} keep their
  labels; new tables are numbered in order of first use, never with a
  label that \code{x} uses: after the largest label of numeric
  \code{x} (the next days after the latest date) while those numbers stay
  exact, below \code{.Machine$integer.max} for integers and
  \eqn{2^{53}}{2^53} for doubles, and otherwise with the least whole
  numbers that \code{x} does not use; text gets the least whole numbers,
  as text, that it does not use, and a factor gets them as new levels.
  The cost is \eqn{O(m + n)} time and memory.
}
\references{
  \refPitmanPartitions{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{rnew_tables}} for the number of new tables alone,
  \code{\link{fit_gcrp}} to estimate \code{alpha} and \code{theta}.
}
\examples{
set.seed(1)
x <- rgcrp(20, alpha = 0.5, theta = 1)
x
rcontinue(10, x, alpha = 0.5, theta = 1)
rcontinue(5, c("a", "b", "a"), alpha = 0.5, theta = 1)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{predictive distribution}
\concept{random partition}
