\name{dincidence}
\alias{dincidence}
\alias{rincidence}
\title{Incidence Data: the Law of a Matrix of Detections, and Its Draws}
\description{
  The probability of a species-by-units matrix of detections, the
  species unlabelled, and draws of such a matrix, under the
  three-parameter buffet (an Indian buffet process with a discount) or,
  with a finite number of \code{species}, the beta-Bernoulli model.
}
\usage{
dincidence(x, mass = NULL, alpha = 0, theta = 1, species = Inf, log = FALSE)
rincidence(units, mass = NULL, alpha = 0, theta = 1, species = Inf)
}
\arguments{
  \item{x}{a species-by-units matrix or data frame, a row per species and
    a column per sampling unit: \code{TRUE} or a count \code{> 0} where
    the species was detected, \code{FALSE} or 0 where it was not. Rows of
    zeros, species not detected, are dropped.}
  \item{units}{the number of sampling units to draw: a single whole number
    \code{>= 0}.}
  \item{mass}{the buffet's mass, the expected number of species a unit
    detects: numbers \code{>= 0}; leave it out for the beta-Bernoulli
    model, which has none.}
  \item{alpha}{discounts: in \eqn{[0, 1)} for the buffet, \code{< 0} for
    the beta-Bernoulli model.}
  \item{theta}{concentrations: finite numbers \code{> -alpha}.}
  \item{species}{\code{Inf} for the buffet, or the number \eqn{N} of
    species of the beta-Bernoulli model: whole numbers from 1 to
    \eqn{2^{53}}{2^53}, all \code{Inf} or all finite.}
  \item{log}{if \code{TRUE}, probabilities are given as their logarithms.}
}
\details{
  \emph{The buffet} (Teh and Görür, 2009). Unit \eqn{i} detects each
  species already detected in \eqn{m} earlier units with chance
  \eqn{(m - \alpha)/(\theta + i - 1)}{(m - alpha) / (theta + i - 1)},
  and a Poisson number of new species of mean
  \code{mass} \eqn{\lambda_i}{lambda_i},
  \eqn{\lambda_i = \Gamma(\theta + 1)\Gamma(\theta + \alpha + i - 1) /
  (\Gamma(\theta + i)\Gamma(\theta + \alpha))}{lambda_i = Gamma(theta + 1) Gamma(theta + alpha + i - 1) / (Gamma(theta + i) Gamma(theta + alpha))}.
  Its species are those of a Poisson process of detection chances, so
  the number of species sharing each pattern of detections \eqn{h} is
  Poisson of mean \code{mass} times
  \eqn{(1 - \alpha)_{r-1} (\theta + \alpha)_{T-r} / (\theta + 1)_{T-1}}{(1 - alpha)_{r-1} (theta + alpha)_{T-r} / (theta + 1)_{T-1}},
  \eqn{r} its detections among the \eqn{T} units, independently for each
  pattern. The probability of the matrix, its rows taken as a multiset,
  is the product of these Poisson chances:
  \deqn{\frac{\mathrm{mass}^K e^{-\mathrm{mass}\, G_T}}{\prod_h K_h!}
    \prod_{k=1}^K \frac{(1 - \alpha)_{Y_k - 1} (\theta + \alpha)_{T - Y_k}}{(\theta + 1)_{T - 1}},}{mass^K exp(-mass G_T) / prod_h K_h! prod_k (1 - alpha)_{Y_k - 1} (theta + alpha)_{T - Y_k} / (theta + 1)_{T - 1},}
  with \eqn{Y_k} the detections of species \eqn{k}, \eqn{K_h} the
  species sharing pattern \eqn{h} and
  \eqn{G_T = \sum_{i \le T} \lambda_i}{G_T = sum_{i <= T} lambda_i}, the
  two-parameter restaurant's mean number of tables
  (\code{\link{expected_tables}(T, alpha, theta)}). So the number of
  species detected is Poisson of mean \code{mass} \eqn{G_T}, and the
  number detected in exactly \eqn{r} units is Poisson of mean
  \code{mass * \link{expected_frequencies}(r, T, alpha, theta)}.

  \emph{The beta-Bernoulli model} (Ghilotti, Camerlenghi and Rigon,
  2024). \eqn{N} species, each detected in each unit with its own chance
  drawn from \eqn{\mathrm{Beta}(-\alpha, \theta + \alpha)}{Beta(-alpha, theta + alpha)}:
  unit by unit, the same rule with a binomial number of new species, each
  of those not yet detected found with chance
  \eqn{-\alpha / (\theta + i - 1)}{-alpha / (theta + i - 1)}. The species
  fall on the patterns, the empty one included, multinomially, and the
  number detected is binomial. As \eqn{N} grows with \eqn{N|\alpha|}{N |alpha|}
  fixed it tends to the buffet without a discount.

  Every factor is a ratio of rising factorials near 1, summed from its
  terms in logarithms (the first few one by one, the rest by the
  Euler--Maclaurin formula), and \eqn{G_T} from
  \eqn{\log(1 + \alpha/(\theta + i))}{log(1 + alpha / (theta + i))} per
  unit of \eqn{\alpha}{alpha}, so the probability keeps its digits at any
  number of units and as \eqn{\alpha}{alpha} nears 0.

  As base R's d functions do, an element whose parameters lie outside
  their range is \code{NaN}, with one warning that names the call, and
  one with a missing parameter is \code{NA} (\code{NaN} for \code{NaN});
  the other elements are answered. An argument of the wrong type, a
  \code{mass} given for the beta-Bernoulli model or none for the buffet,
  is refused (see \code{\link{dovix_limits}}).

  \emph{Cost.} \code{dincidence} reads the matrix once, in time growing
  with its cells, to find each species' detections and the repeated
  patterns; each set of parameters then costs a few sums per distinct
  number of detections, whatever \eqn{T}. \code{rincidence} draws unit by
  unit from R's generator, one uniform for each species detected so far
  and a Poisson or binomial draw per unit, so \code{set.seed} reproduces
  it; its time grows with the units times the species, and the matrix
  it returns holds as many cells. A matrix expected to be larger than
  the memory limit allows (\code{\link{dovix_limits}}) is refused.
}
\value{
  \code{dincidence}: a vector of probabilities, one per set of the
  recycled parameters. \code{rincidence}: an integer matrix of 0 and 1, a
  row per species detected, in order of first detection, and a column per
  unit.
}
\references{
  \refTehGorur{}

  \refGhilottiCamerlenghiRigon{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{fit_incidence}} to fit the two models, \code{\link{incidence_curve}}
  for the curve of species against units, \code{\link{quadrats}} for an
  example.
}
\examples{
set.seed(1)
x <- rincidence(10, mass = 3, alpha = 0.4, theta = 2)
dim(x)
dincidence(x, mass = c(2, 3, 4), alpha = 0.4, theta = 2, log = TRUE)

# the species are unlabelled: the rows' order does not matter
all.equal(dincidence(x, 3, 0.4, 2), dincidence(x[nrow(x):1, ], 3, 0.4, 2))

# 60 species of Beta(0.5, 2.5) chances in 10 units
y <- rincidence(10, alpha = -0.5, theta = 3, species = 60)
nrow(y)
dincidence(y, alpha = -0.5, theta = 3, species = c(50, 60, 80), log = TRUE)
}
\keyword{distribution}
\concept{incidence data}
\concept{Indian buffet process}
\concept{beta-Bernoulli model}
\concept{species sampling}
