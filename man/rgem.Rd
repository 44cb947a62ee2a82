\name{rgem}
\alias{rgem}
\title{Stick-Breaking Weights}
\description{
  The first \code{k} weights of the stick-breaking (GEM) construction of
  the two-parameter Poisson-Dirichlet law (\code{alpha = 0} gives the
  Dirichlet process's weights).
}
\usage{
rgem(k, alpha = 0, theta = 1)
}
\arguments{
  \item{k}{number of weights: a single whole number \code{>= 0}.}
  \item{alpha}{discount: a single number; \discountRange{}.}
  \item{theta}{concentration: a single number; \concentrationRange{}.}
}
\details{
  With independent
  \eqn{V_j \sim \mathrm{Beta}(1 - \alpha, \theta + j\alpha)}{V_j ~ Beta(1 - alpha, theta + j alpha)},
  the weights are \eqn{P_j = V_j \prod_{i<j} (1 - V_i)}{P_j = V_j prod_{i<j} (1 - V_i)}.
  They are the limiting frequencies of the tables of the Chinese
  restaurant process with the same \code{alpha} and \code{theta}, in the
  order in which the tables open: as \eqn{n \to \infty}{n -> Inf}, the
  share of the \eqn{j}-th table opened tends to \eqn{P_j} in law. The
  products are taken as sums of logarithms, so the weights underflow only
  where they are truly negligible. The cost is two random numbers and
  \eqn{O(1)} work per weight, \eqn{O(k)} in all.
}
\value{
  A numeric vector of \code{k} weights, with the mass not yet assigned,
  \eqn{\prod_{j \le k} (1 - V_j)}{prod_{j <= k} (1 - V_j)}, as its
  attribute \code{"rest"}.
}
\references{
  \refSethuraman{}

  \refPitmanYor{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{rgcrp}} to draw the partition itself.
}
\examples{
set.seed(1)
w <- rgem(10, alpha = 0.5, theta = 1)
w
sum(w) + attr(w, "rest")   # 1

# the first table's share of a large restaurant has the law of P_1
set.seed(2)
first_share <- replicate(200, mean(rgcrp(2000, 0.5, 1) == 1))
c(mean(first_share), (1 - 0.5) / (1 + 1))   # E P_1 = (1 - alpha) / (1 + theta)
}
\keyword{distribution}
\concept{stick-breaking}
\concept{GEM distribution}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
