\name{fit_gcrp}
\alias{fit_gcrp}
\alias{gcrp_fit}
\alias{print.gcrp_fit}
\alias{summary.gcrp_fit}
\alias{print.summary.gcrp_fit}
\alias{coef.gcrp_fit}
\alias{vcov.gcrp_fit}
\alias{logLik.gcrp_fit}
\alias{nobs.gcrp_fit}
\alias{confint.gcrp_fit}
\alias{predict.gcrp_fit}
\title{Fit the Chinese Restaurant Process to an Observed Partition}
\description{
  Maximum likelihood estimates of the discount \code{alpha} and the
  concentration \code{theta} from one observed partition (clusters,
  species, genes, word types), with standard errors, profile likelihood
  intervals, a test of \code{alpha = 0}, and predictions of what further
  observations bring.
}
\usage{
fit_gcrp(x, alpha = NULL, sizes = NULL, frequencies = NULL)

\method{print}{gcrp_fit}(x, digits = max(3L, getOption("digits") - 3L), ...)
\method{summary}{gcrp_fit}(object, ...)
\method{print}{summary.gcrp_fit}(x, digits = max(3L, getOption("digits") - 3L), ...)
\method{coef}{gcrp_fit}(object, ...)
\method{vcov}{gcrp_fit}(object, ...)
\method{logLik}{gcrp_fit}(object, ...)
\method{nobs}{gcrp_fit}(object, ...)
\method{confint}{gcrp_fit}(object, parm, level = 0.95, ...)
\method{predict}{gcrp_fit}(object, m, level = 0.95, ...)
}
\arguments{
  \item{x}{for \code{fit_gcrp}, the partition as table labels, one per
    customer, as \code{\link{dgcrp}} takes them. For the print methods, the
    object to print.}
  \item{alpha}{\code{NULL} to estimate both parameters, or a number in
    \eqn{[0, 1)} at which to fix the discount (\code{0} for the
    one-parameter process).}
  \item{sizes}{the partition as its table sizes: positive whole numbers, in
    any order.}
  \item{frequencies}{the partition as the number of tables of each size:
    named by the sizes, as \code{table(sizes)} returns it, or unnamed, with
    element \code{r} counting the tables of size \code{r}.}
  \item{object}{a \code{"gcrp_fit"} object.}
  \item{digits}{significant digits to print.}
  \item{parm}{the free parameters to give intervals for; all by default.}
  \item{level}{the confidence level of the intervals, or the probability
    that the predictive band holds.}
  \item{m}{numbers of further customers: whole numbers \code{>= 0}.}
  \item{...}{unused.}
}
\details{
  Give the partition in exactly one of its three forms. The likelihood of
  \eqn{n} customers at \eqn{K} tables of sizes \eqn{n_j} is the probability
  of the partition,
  \deqn{\frac{\prod_{i=1}^{K-1} (\theta + i\alpha) \prod_j (1 - \alpha)_{n_j - 1}}{(\theta + 1)_{n - 1}},}{prod_{i=1}^{K-1} (theta + i alpha) prod_j (1 - alpha)_{n_j - 1} / (theta + 1)_{n - 1},}
  which depends on the sizes only through how many tables hold more than
  \eqn{l} customers, for each \eqn{l}: the fit works from those, so its
  cost grows with the number of tables and the largest table, not with
  the number of customers (a million customers at \eqn{10^5}{1e5} tables
  take under a second).

  \emph{The estimate.} At a given \code{alpha} the score in \code{theta}
  falls from \eqn{+\infty}{+Inf} at \code{theta = -alpha} and has one root;
  without a discount it is the \code{theta} whose expected number of
  tables is the observed one (\code{\link{theta_for_tables}}). With both
  free, the profile score in \code{alpha} is found at each \code{alpha} by
  that root, and its own root is the estimate, so both scores are zero
  there to the root finder's precision. If the profile score is already
  negative at \code{alpha = 0}, the maximum lies on that boundary and is
  reported as such. Every term of the likelihood and its derivatives is a
  sum of terms of one sign, so it keeps its digits with \code{alpha} near
  0 or 1 and \code{theta} near \code{-alpha} or huge.

  No maximum exists for one table (the likelihood grows toward
  \code{theta = -alpha}), for every customer alone (it grows toward
  \code{alpha = 1} or \code{theta = Inf}), or for fewer than two customers;
  these are refused with an error that says so.

  \emph{Uncertainty.} \code{vcov} is the inverse of the observed
  information at the estimate, from the analytic second derivatives, for
  the free parameters only. \code{confint} gives profile likelihood
  intervals: the values whose profile log-likelihood lies within
  \code{qchisq(level, 1) / 2} of the maximum, cut at \code{alpha = 0} and
  \code{theta = -alpha} where the region reaches them, and \code{Inf} when
  the likelihood never falls that far as \code{theta} grows.
  \code{summary} gives the estimates with their standard errors, AIC and
  BIC, and the likelihood ratio test of \code{alpha = 0}: since that value
  lies on the boundary of the parameter space, the statistic's null law is
  the mixture \eqn{\frac12\chi^2_0 + \frac12\chi^2_1}{1/2 chi^2_0 + 1/2 chi^2_1},
  and its p-value half that of \eqn{\chi^2_1}{chi^2_1}. A standard error of
  an \code{alpha} estimated on the boundary does not apply.

  \code{logLik} is the log probability of the observed partition at the
  estimate, the value \code{\link{dgcrp}(x, alpha, theta, log = TRUE)}
  gives, so fits with \code{alpha} fixed at different values, and with it
  free, are comparable; its \code{df} is the number of free parameters and
  \code{nobs} the number of customers, so \code{\link{AIC}} and
  \code{\link{BIC}} work.

  \emph{Predictions.} \code{predict} plugs the estimate in: for each
  \code{m}, the expected number of new tables among \code{m} further
  customers (\code{\link{expected_new_tables}}), an equal-tailed band of
  probability \code{level} from their law (\code{\link{qnew_tables}}), and
  the probability that the customer after them opens a new table
  (\code{\link{discovery_probability}}). It does not carry the estimate's
  own uncertainty.
}
\value{
  \code{fit_gcrp}: an object of class \code{"gcrp_fit"}. \code{coef}: the
  named vector \code{c(alpha = , theta = )}, a fixed \code{alpha} included.
  \code{vcov}: a matrix over the free parameters. \code{logLik}: a
  \code{"logLik"} object. \code{confint}: a matrix with a row per
  parameter. \code{predict}: a data frame with columns \code{m},
  \code{expected}, \code{lower}, \code{upper} and \code{discovery}.
}
\references{
  \refPitmanPartitions{}

  \refLijoiMenaPrunster{}

  \refFavaroEtAl{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{tomato_est}} for an example, \code{\link{dnew_tables}} for
  the law of the new tables, \code{\link{rcontinue}} to continue the
  observed partition, \code{\link{dgcrp}} for the likelihood itself.
}
\examples{
fit <- fit_gcrp(frequencies = tomato_est)
fit
summary(fit)
confint(fit)

# without a discount, and the comparison
fit0 <- fit_gcrp(frequencies = tomato_est, alpha = 0)
AIC(fit0, fit)

# how many new genes further reads bring, and the chance the next is new
predict(fit, m = c(100, 1000, 5000))

# the three forms of the same partition give the same fit
sizes <- rep(as.numeric(names(tomato_est)), tomato_est)
coef(fit_gcrp(sizes = sizes))
labels <- rep(seq_along(sizes), sizes)
coef(fit_gcrp(labels))
}
\keyword{models}
\keyword{distribution}
\concept{Pitman-Yor process}
\concept{two-parameter sampling formula}
\concept{maximum likelihood}
\concept{species sampling}
\concept{discovery probability}
