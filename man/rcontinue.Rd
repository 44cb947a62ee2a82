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
  \item{x}{table labels of the customers seated so far, as for
    \code{\link{dgcrp}}.}
  \item{alpha}{discount: a single number in \eqn{[0, 1)}.}
  \item{theta}{concentration: a single number \code{>= -alpha};
    \code{Inf} is allowed.}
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
  The \code{m} further labels. The tables of \code{x} keep their labels;
  new tables are numbered after them in order of first use: after the
  largest label of a numeric \code{x}, and otherwise with the first whole
  numbers, as text, that \code{x} does not use (a factor gets them as new
  levels).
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
