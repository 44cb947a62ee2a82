\name{rdovix}
\alias{rdovix}
\title{Random Partition from the One-Parameter Chinese Restaurant Process}
\description{
  Seats \code{n} customers one after another under the Chinese restaurant
  process with concentration \code{theta} and returns the table of each.
}
\usage{
rdovix(n, theta = 1)
}
\arguments{
  \item{n}{number of customers: a single whole number from 0 to
    \code{.Machine$integer.max}.}
  \item{theta}{concentration: a single non-missing number, \code{>= 0};
    \code{Inf} is allowed.}
}
\details{
  The first customer sits at table 1. Customer \eqn{i + 1}, arriving when
  \eqn{i} customers sit at \eqn{K} tables, joins table \eqn{k} with
  probability \eqn{n_k / (i + \theta)}{n_k / (i + theta)}, where \eqn{n_k}
  is its number of customers, and opens table \eqn{K + 1} with probability
  \eqn{\theta / (i + \theta)}{theta / (i + theta)}.

  Each customer after the first takes one uniform from R's generator
  (\code{\link{RNGkind}}), so a draw of size \code{n} advances the generator
  exactly as \code{runif(n - 1)} does and is reproduced by
  \code{\link{set.seed}}. With \code{theta = 0} every customer sits at
  table 1; with \code{theta = Inf} every customer opens a new table.

  \code{rdovix(n, theta)} returns the same labels as
  \code{\link{rgcrp}(n, alpha = 0, theta)} from the same generator state,
  and costs the same: \eqn{O(n \log K_n)}{O(n log K_n)} time and
  \eqn{O(n)} memory (see \code{\link{rgcrp}}).
}
\value{
  An integer vector of length \code{n}: element \eqn{i} is the table of
  customer \eqn{i}. Tables are numbered in order of first use, so the first
  element is 1 and each element exceeds the largest before it by at most 1.
}
\references{
  \refAntoniak{}

  \refAldous{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{rgcrp}} for the two-parameter process.
}
\examples{
set.seed(42)
x <- rdovix(100, theta = 2)
table(x)       # table sizes
max(x)         # number of occupied tables

# reproducible from the seed
set.seed(1); a <- rdovix(10, theta = 3)
set.seed(1); b <- rdovix(10, theta = 3)
identical(a, b)
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Dirichlet process}
\concept{one-parameter sampling formula}
\concept{random partition}
