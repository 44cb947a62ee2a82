\name{fit_incidence}
\alias{fit_incidence}
\alias{incidence_fit}
\alias{print.incidence_fit}
\alias{summary.incidence_fit}
\alias{print.summary.incidence_fit}
\alias{coef.incidence_fit}
\alias{vcov.incidence_fit}
\alias{logLik.incidence_fit}
\alias{nobs.incidence_fit}
\alias{confint.incidence_fit}
\alias{predict.incidence_fit}
\title{Fit the Three-Parameter Buffet or the Beta-Bernoulli Model to Incidence Data}
\description{
  Maximum likelihood estimates from incidence data, the sampling units
  (traps, plots, quadrats, samples) each species was detected in: the
  three-parameter buffet's \code{mass}, discount \code{alpha} and
  concentration \code{theta}, or with \code{finite = TRUE} the
  beta-Bernoulli model's number of \code{species} \eqn{N}, \code{alpha}
  and \code{theta}; with standard errors, profile likelihood intervals,
  tests and the new species that further units bring.
}
\usage{
fit_incidence(x, units = NULL, finite = FALSE, alpha = NULL, incidence_freq = NULL)

\method{print}{incidence_fit}(x, digits = max(3L, getOption("digits") - 3L), ...)
\method{summary}{incidence_fit}(object, ...)
\method{print}{summary.incidence_fit}(x, digits = max(3L, getOption("digits") - 3L), ...)
\method{coef}{incidence_fit}(object, ...)
\method{vcov}{incidence_fit}(object, ...)
\method{logLik}{incidence_fit}(object, ...)
\method{nobs}{incidence_fit}(object, ...)
\method{confint}{incidence_fit}(object, parm, level = 0.95, ...)
\method{predict}{incidence_fit}(object, units, level = 0.95, band = c("plug-in", "mass"), ...)
}
\arguments{
  \item{x}{for \code{fit_incidence}, the data: a species-by-units matrix
    or data frame (iNEXT's \code{incidence_raw} orientation), \code{TRUE}
    or a count \code{> 0} where a species was detected, \code{FALSE} or 0
    where it was not; or each species' detection count, with
    \code{units}. Species detected nowhere (rows of zeros, counts of 0)
    are dropped. For the print methods, the object to print.}
  \item{units}{for \code{fit_incidence}, the number \eqn{T} of sampling
    units, given only with detection counts. For \code{predict}, numbers
    of further units: whole numbers \code{>= 0}.}
  \item{finite}{\code{TRUE} to fit the beta-Bernoulli model of \eqn{N}
    species; \code{alpha} is then estimated, not given.}
  \item{alpha}{\code{NULL} to estimate the buffet's discount, or a number
    in \eqn{[0, 1)} at which to fix it.}
  \item{incidence_freq}{the data as iNEXT's \code{incidence_freq} vector:
    the number of units, then each species' detection count.}
  \item{object}{an \code{"incidence_fit"} object.}
  \item{digits}{significant digits to print: a whole number from 1 to 22.}
  \item{parm}{the free parameters to give intervals for, by name or
    position among them; all by default.}
  \item{level}{the confidence level of the intervals, or the probability
    of the predictive band: a number strictly between 0 and 1;
    \code{NULL} in \code{predict} leaves the band out.}
  \item{band}{for the buffet, \code{"plug-in"} for the Poisson law at the
    estimate, or \code{"mass"} for the negative binomial law that carries
    the mass's uncertainty.}
  \item{...}{unused.}
}
\details{
  Give the data in exactly one form; T = 0 units, a detection count above
  \eqn{T}, counts that are negative or not whole and a matrix of other
  values are refused. The two models are those of
  \code{\link{dincidence}}: under the buffet the species detected in
  exactly \eqn{r} of the \eqn{T} units, \eqn{M_r}, are independent
  Poisson counts of mean \code{mass} \eqn{E_r}, \eqn{E_r} the
  two-parameter restaurant's expected number of tables of \eqn{r}
  customers among \eqn{T} (\code{\link{expected_frequencies}}); under the
  beta-Bernoulli model \eqn{(N - K, M_1, \ldots, M_T)} is multinomial,
  each species detected in \eqn{r} units with the beta-binomial chance of
  its \eqn{\mathrm{Beta}(-\alpha, \theta + \alpha)}{Beta(-alpha, theta + alpha)}
  detection chance. The likelihood is the probability of the detection
  spectrum \eqn{M_1, \ldots, M_T}, the same whichever form the data took;
  \code{\link{dincidence}} of the matrix is it times the chance of its
  patterns given their counts, \eqn{\prod_r M_r! / \prod_h K_h! / \prod_k
  \binom{T}{Y_k}}{prod_r M_r! / prod_h K_h! / prod_k choose(T, Y_k)}.
  \code{nobs} is the number \eqn{K} of species detected, whose detection
  counts are independent given \eqn{K}; \code{logLik} carries it and the
  number of free parameters, so \code{\link{AIC}} and \code{\link{BIC}}
  work.

  \emph{The buffet's estimate.} With \eqn{\mu}{mu} = \code{mass}
  \eqn{G_T}, the expected number of species detected, the likelihood is
  \eqn{\mathrm{Poisson}(K; \mu)}{Poisson(K; mu)} times that of the \eqn{K}
  detection counts drawn from \eqn{E_r / G_T}: the mass's estimate is
  \eqn{K / G_T}, and the rest, a function of \code{alpha} and
  \code{theta}, is maximised over \code{theta} at each \code{alpha}, and
  over \code{alpha} from a grid of \eqn{[0, 1)} by Brent's search; the
  estimate lies on the boundary \code{alpha = 0} where no discount does
  better. Every term keeps its digits as \code{alpha} nears 0: \eqn{G_T}
  is summed from \eqn{\log(1 + \alpha/(\theta + i))}{log(1 + alpha / (theta + i))}
  per unit of \code{alpha}, where the plain difference of log-gamma
  functions loses digits enough to put a false maximum near
  \code{alpha = 0} on data of many units. \code{vcov} is the inverse of
  the observed information: in \eqn{(\mu, \alpha, \theta)}{(mu, alpha, theta)}
  it is \eqn{1/K} beside the curvature of the profile, taken by
  differences of second order, and it is carried to
  \code{(mass, alpha, theta)} exactly. At \code{alpha = 0} on the
  boundary the standard error of \code{alpha} does not apply.
  \code{confint} gives profile likelihood intervals, cut at
  \code{alpha = 0} where the region reaches it; the mass's profile
  maximises over both other parameters by Newton's steps from the
  estimate. \code{summary} adds the likelihood ratio test of
  \code{alpha = 0}, whose null law is
  \eqn{\frac12\chi^2_0 + \frac12\chi^2_1}{1/2 chi^2_0 + 1/2 chi^2_1}
  since that value lies on the boundary, and the AICs of the three
  families (the beta-Bernoulli model, the buffet without a discount and
  the three-parameter buffet) on the same data.

  \emph{The beta-Bernoulli estimate.} For each whole \eqn{N \ge K}{N >= K}
  the likelihood is maximised over the Beta shapes by Newton's steps on
  its exact derivatives; the profile over \eqn{N} is searched on a
  doubling grid from \eqn{K} to \eqn{2^{53}}{2^53} and then over the
  whole numbers near its best, as \code{\link{fit_gcrp}(finite = TRUE)}
  searches its species. As \eqn{N} grows with
  \eqn{N|\alpha|}{N |alpha|} fixed the model tends to the buffet without
  a discount, so where that does at least as well the estimate is
  \code{species = Inf}, \code{alpha = 0}. Where the detection counts
  spread less than one common chance would make them, the likelihood
  rises toward \code{alpha = -Inf}, \code{theta = Inf}: every species is
  detected with one chance \eqn{p}, and \code{predict},
  \code{\link{plot.incidence_fit}} and \code{\link{incidence_curve}} take
  the binomial laws of that end. \code{confint} gives the profile
  interval of \eqn{N}, whole numbers whose upper end is \code{Inf} where
  the buffet without a discount lies within the cut (\dQuote{at least 90
  species} is then what the data say), and those of \code{alpha} and
  \code{theta}, each maximised over the other shape with \eqn{N} at its
  best for the shapes, \eqn{\lfloor K / (1 - P_0) \rfloor}{floor(K / (1 - P0))},
  \eqn{P_0}{P0} the chance of going undetected. \code{vcov} comes from
  the curvature with \eqn{N} taken as continuous; \code{summary} adds the
  likelihood ratio test of \eqn{N = \infty}{N = Inf} (again
  \eqn{\frac12\chi^2_0 + \frac12\chi^2_1}{1/2 chi^2_0 + 1/2 chi^2_1})
  and the families' AICs. \code{\link{richness}} sets \eqn{N} beside
  Chao2.

  \emph{Predictions.} \code{predict} gives, for each number \eqn{t} of
  further units, the expected number of new species, an equal-tailed
  band from their exact law, and the coverage after them. Under the
  buffet the new species are Poisson whatever was seen, of mean
  \code{mass} \eqn{\sum_{i = T+1}^{T+t} \lambda_i}{sum_{i = T+1}^{T+t} lambda_i},
  \code{mass} \eqn{\lambda_{T+1}}{lambda_{T+1}} times the restaurant's
  mean number of tables of \eqn{t} customers at concentration
  \eqn{\theta + T}{theta + T}; with \code{band = "mass"} the law carries
  the mass's uncertainty, \eqn{\mu}{mu} read as \eqn{\mathrm{Gamma}(K, 1)}{Gamma(K, 1)}
  (its posterior under the scale-free prior \eqn{1/\mu}{1 / mu}), which
  makes it negative binomial of size \eqn{K} with the same mean. Under
  the beta-Bernoulli model each of the \eqn{N - K} undetected species is
  found with the chance its \eqn{\mathrm{Beta}(-\alpha, \theta + \alpha + T)}{Beta(-alpha, theta + alpha + T)}
  detection chance gives it, and the law is binomial. The column
  \code{method} names the law. The \emph{coverage} is the expected share
  of a later unit's detections that fall on species detected by then,
  the quantity iNEXT's sample coverage for incidence data estimates: a
  species detected in \eqn{Y} of the \eqn{T} units is detected in each
  later unit with chance \eqn{(Y - \alpha)/(\theta + T)}{(Y - alpha) / (theta + T)}
  on average, the undetected ones weigh
  \code{mass} \eqn{\lambda_{T+1}}{lambda_{T+1}} (buffet) or
  \eqn{(N - K)|\alpha|/(\theta + T)}{(N - K) |alpha| / (theta + T)}
  (beta-Bernoulli) in all, and
  \eqn{(\theta + \alpha + T)_t/(\theta + T + 1)_t}{(theta + alpha + T)_t / (theta + T + 1)_t}
  of that stays undetected after \eqn{t} more units.

  \emph{Cost.} Each value of the likelihood costs a few sums over runs of
  units per distinct detection count, the first terms one by one and the
  rest by the Euler--Maclaurin formula: time and memory grow with the
  number of distinct detection counts, not with \eqn{T} or \eqn{K}. At
  \eqn{T = 10^6}{T = 1e6} units with 12,456 species of 926 distinct
  counts the buffet's fit takes about 1.5 seconds, its \code{confint} of
  \code{alpha} and \code{theta} 4 and of the mass 5; the beta-Bernoulli
  fit of 5,000 species over as many units takes a second or two
  (\code{bench/incidence.R}; R 4.2, AMD EPYC, one core). \code{summary}
  fits the other families, at their cost. A matrix costs a pass over its
  cells to count each species' detections.
}
\value{
  \code{fit_incidence}: an object of class \code{"incidence_fit"}, a list
  with the \code{coefficients}, the names of the \code{free} parameters,
  the observed \code{information}, the \code{log_likelihood}, whether the
  estimate lies on a \code{boundary}, whether the model is \code{finite},
  the \code{data} and the \code{call}. \code{coef}: \code{c(mass = ,
  alpha = , theta = )}, or \code{c(species = , alpha = , theta = )}.
  \code{vcov}: a matrix over the free parameters. \code{confint}: a
  matrix with a row per parameter. \code{predict}: a data frame with
  columns \code{units}, \code{expected}, \code{lower}, \code{upper},
  \code{method} and \code{coverage} (without \code{lower}, \code{upper}
  and \code{method} when \code{level} is \code{NULL}).
}
\references{
  \refTehGorur{}

  \refGhilottiCamerlenghiRigon{}

  \refChao1987{}

  \refChaoEtAl2014{}
}
\seealso{
  \code{\link{dincidence}} for the models' law, \code{\link{incidence_curve}}
  for the curve of species against units, \code{\link{plot.incidence_fit}}
  for the spectrum against the data, \code{\link{richness}} for the
  number of species, \code{\link{quadrats}} for an example.
}
\examples{
# 40 quadrats, each species present or not
fit <- fit_incidence(quadrats)
fit
summary(fit)
predict(fit, c(10, 40, 400), level = 0.9)

# the beta-Bernoulli model estimates how many species there are
finite <- fit_incidence(quadrats, finite = TRUE)
confint(finite)
predict(finite, c(10, 40, 400), level = 0.9)

# the same data as detection counts, or as iNEXT's vector
counts <- rowSums(quadrats)
coef(fit_incidence(counts, units = 40))
coef(fit_incidence(incidence_freq = c(40, counts)))
}
\keyword{models}
\concept{incidence data}
\concept{Indian buffet process}
\concept{beta-Bernoulli model}
\concept{species richness}
\concept{sample coverage}
\concept{maximum likelihood}
