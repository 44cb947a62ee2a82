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
  observations bring; or, with \code{finite = TRUE}, of a finite number
  \eqn{m} of species with \code{alpha < 0}.
}
\usage{
fit_gcrp(x, alpha = NULL, sizes = NULL, frequencies = NULL, finite = FALSE,
         labels = NULL)

\method{print}{gcrp_fit}(x, digits = max(3L, getOption("digits") - 3L), ...)
\method{summary}{gcrp_fit}(object, nsim = NULL, level = 0.05, ...)
\method{print}{summary.gcrp_fit}(x, digits = max(3L, getOption("digits") - 3L), ...)
\method{coef}{gcrp_fit}(object, ...)
\method{vcov}{gcrp_fit}(object, ...)
\method{logLik}{gcrp_fit}(object, ...)
\method{nobs}{gcrp_fit}(object, ...)
\method{confint}{gcrp_fit}(object, parm, level = 0.95, ...)
\method{predict}{gcrp_fit}(object, m, level = 0.95, band = c("plug-in", "parameters"), ...)
}
\arguments{
  \item{x}{for \code{fit_gcrp}, the partition as table labels, one per
    customer: a vector or factor of any labels. A matrix is refused, since
    it could hold one partition or many: pass one column. For the print
    methods, the object to print.}
  \item{alpha}{\code{NULL} to estimate both parameters, or a number in
    \eqn{[0, 1)} at which to fix the discount (\code{0} for the
    one-parameter process).}
  \item{sizes}{the partition as its table sizes: positive whole numbers up
    to \eqn{2^{53}}{2^53}, in any order.}
  \item{frequencies}{the partition as the number of tables of each size,
    whole numbers up to \eqn{2^{53}}{2^53}: named by the sizes, as
    \code{table(sizes)} returns it, or unnamed, with element \code{r}
    counting the tables of size \code{r}.}
  \item{labels}{the partition as table labels, as \code{x} takes them, by
    the name the tests of neutrality give them.}
  \item{finite}{\code{TRUE} to fit the finite family, \code{alpha < 0}
    with \code{theta} \eqn{= m|\alpha|}{= m |alpha|} for a whole number
    \eqn{m} of species (see Details); \code{alpha} is then estimated, not
    given.}
  \item{object}{a \code{"gcrp_fit"} object.}
  \item{nsim}{in \code{summary}, the draws or refits of the test of the
    fit's spectrum (\code{\link{spectrum_test}}), a whole number up to
    10000; \code{NULL} takes 999 draws given K where alpha is fixed and
    leaves the bootstrap of the other families out (see Details).}
  \item{digits}{significant digits to print: a whole number from 1 to 22.}
  \item{parm}{the free parameters to give intervals for, by name or
    position among them; all by default.}
  \item{level}{the confidence level of the intervals, or the probability
    that the predictive band holds: a number strictly between 0 and 1;
    \code{NULL} in \code{predict} leaves the band out; in \code{summary},
    the size of the test of the spectrum.}
  \item{m}{numbers of further customers: whole numbers \code{>= 0}.}
  \item{band}{\code{"plug-in"} for the band of the law at the estimate;
    \code{"parameters"} for the band that carries the estimate's own
    uncertainty too (see Details).}
  \item{...}{unused.}
}
\details{
  Give the partition in exactly one of its three forms. The likelihood of
  \eqn{n} customers at \eqn{K} tables of sizes \eqn{n_j} is the probability
  of the partition,
  \deqn{\frac{\prod_{i=1}^{K-1} (\theta + i\alpha) \prod_j (1 - \alpha)_{n_j - 1}}{(\theta + 1)_{n - 1}},}{prod_{i=1}^{K-1} (theta + i alpha) prod_j (1 - alpha)_{n_j - 1} / (theta + 1)_{n - 1},}
  which depends on the sizes only through how many tables have each size.
  Its sums over consecutive customers, of \eqn{\log}{log},
  \eqn{1/x}{1 / x} or \eqn{1/x^2}{1 / x^2} of weights that grow by a fixed
  step, are taken in closed form: the first terms one by one and the rest
  by the Euler--Maclaurin formula, written as sums of terms of one sign so
  that they keep their digits. The customers are taken in an order that
  pairs each weight with its total (one per table first, then the tables
  filled from the largest), so the log-likelihood is a sum of terms of one
  sign too, and agrees with \code{\link{dgcrp}} to the last digits.

  \emph{Cost.} The fit, \code{logLik}, \code{vcov}, \code{confint} and
  \code{summary} cost time and memory that grow with the number of
  distinct table sizes only, not with the number of customers, of tables
  or the size of the largest table: sizes and frequencies are whole
  numbers up to \eqn{2^{53}}{2^53}, and the partition holds fewer than
  \eqn{2^{53}}{2^53} customers. A fit of \eqn{4.5 \times 10^7}{4.5e7}
  customers at \eqn{3 \times 10^5}{3e5} tables of 300 distinct sizes takes
  0.05 seconds, and its \code{confint} half a second (R 4.2, AMD EPYC, one
  core). Labels cost a pass over them to count the sizes.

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
  these are refused with an error that says so. With \code{finite = TRUE}
  the same partitions are refused for the finite family's reasons: one
  table is seated with probability 1 by one species at every
  \code{alpha}, and every customer alone is ever likelier as \code{m} and
  \code{-alpha} grow.

  \emph{Uncertainty.} \code{vcov} is the inverse of the observed
  information at the estimate, from the analytic second derivatives, for
  the free parameters only. \code{confint} gives profile likelihood
  intervals: the values whose profile log-likelihood lies within
  \code{qchisq(level, 1) / 2} of the maximum, cut at \code{alpha = 0}
  where the region reaches it. The profile of \code{theta} maximises over
  \code{alpha} in \eqn{(\max(0, -\theta), 1)}{(max(0, -theta), 1)}, so
  with \code{alpha} free the interval for \code{theta} can reach below 0,
  down toward \eqn{-1}; with \code{alpha} fixed, down toward
  \code{-alpha}.
  \code{summary} gives the estimates with their standard errors, AIC and
  BIC, and the likelihood ratio test of \code{alpha = 0}: since that value
  lies on the boundary of the parameter space, the statistic's null law is
  the mixture \eqn{\frac12\chi^2_0 + \frac12\chi^2_1}{1/2 chi^2_0 + 1/2 chi^2_1},
  and its p-value half that of \eqn{\chi^2_1}{chi^2_1}. A standard error of
  an \code{alpha} estimated on the boundary does not apply.

  \code{summary} also reports the goodness of fit of the spectrum
  (\code{\link{spectrum_test}}) at the size \code{level}, and says in
  words whether the spectrum rejects the model there. Where \code{alpha}
  is fixed the test is given the number of tables, exact or from
  \code{nsim} draws given it (999 when \code{nsim} is \code{NULL}), which
  costs little; for the finite and two-parameter families it is exact
  where \eqn{n \le 12}{n <= 12}, and otherwise a bootstrap of \code{nsim}
  refits, drawn only where \code{nsim} is given (\code{NULL} is 0 there),
  since each refit costs a fit: some 0.2 s for the finite family at
  \eqn{n = 2000}. Its draws come from a stream seeded by the partition, so
  that a summary is a function of its data and leaves the session's
  random numbers as they were.

  \code{logLik} is the log probability of the observed partition at the
  estimate, the value \code{\link{dgcrp}(x, alpha, theta, log = TRUE)}
  gives, so fits with \code{alpha} fixed at different values, and with it
  free, are comparable; its \code{df} is the number of free parameters and
  \code{nobs} the number of customers, so \code{\link{AIC}} and
  \code{\link{BIC}} work.

  \emph{Predictions.} \code{predict} plugs the estimate in: for each
  \code{m}, the expected number of new tables among \code{m} further
  customers (\code{\link{expected_new_tables}}), an equal-tailed band of
  probability \code{level} from their law, and the probability that the
  customer after them opens a new table
  (\code{\link{discovery_probability}}), for \code{m} up to \code{1e12}
  and beyond in a fraction of a second. The plug-in band does not carry
  the estimate's own uncertainty, and on draws of the process it covers
  less than its level, the less the further out (about 86\% at
  \code{m = 2n} and 55--83\% at \code{m = 20n} for a 95\% band, in
  \code{bench/band-coverage.R} of the package's sources). With
  \code{band = "parameters"} it does: the laws of the new tables are
  mixed, with equal weights, over 377 parameter values that stand for the
  normal law of the estimate in \eqn{(\mathrm{logit}\,\alpha,
  \log(\theta + \alpha))}{(logit alpha, log(theta + alpha))} (the
  covariance of \code{vcov} by the delta method; \eqn{\theta}{theta} alone
  where \eqn{\alpha}{alpha} is fixed or on the boundary), taken at a fixed
  lattice of quantiles rather than drawn, so that the band is the same at
  every call and takes no random number. Each law is read as normal, with
  its exact mean and variance and a continuity correction. On the same
  draws this band covers 92--99\% for a 95\% band. Its cost is that of 377
  means and variances, a few hundredths of a second for any \code{m}. A
  fit of the finite family spreads its 377 values by its likelihood
  instead (see below), once per call whatever the number of \code{m}.
  The column \code{method} says how the band was found:
  \itemize{
    \item \code{"exact"}: from the law itself. Without a discount the new
      tables are a sum of independent Bernoulli variables whose
      characteristic function is a ratio of gamma functions, and the tails
      follow by inverting it on a grid of a few hundred points, exact up
      to rounding (about \eqn{10^{-13}}{1e-13} in each tail) at any
      \code{m}. With one, from the chain of \code{\link{qnew_tables}},
      where that takes about a second or less: the sizes within that
      reach share one run of the chain across the largest of them, which
      passes through each smaller size's law, so 100 sizes of a fit to
      2e4 customers cost what the largest does, a quarter of a second.
      With a negative discount also past that, from the
      Dirichlet-multinomial sum, where few species are expected to stay
      unseen. (The contour integrals that \code{\link{qnew_tables}} takes
      past the chain cost over a second a size, more than the band's
      budget of \code{getOption("dovix.exact_seconds")}, so the band does
      not take them.)
    \item \code{"limit"}: with a discount, past that. Given \eqn{n}
      customers at \eqn{k} tables, the new tables \eqn{J_m} among
      \eqn{m} more satisfy \eqn{J_m / m^\alpha \to B S}{J_m / m^alpha -> B S}
      almost surely, with
      \eqn{B \sim \mathrm{Beta}(k + \theta/\alpha, n/\alpha - k)}{B ~ Beta(k + theta / alpha, n / alpha - k)}
      independent of \eqn{S}, the \eqn{\alpha}{alpha}-diversity of the
      process with parameters \eqn{(\alpha, \theta + n)}{(alpha, theta + n)}
      (Favaro, Lijoi, Mena and Prünster, 2009). The band has the shape of
      that limit, found by inverting the characteristic function of
      \eqn{\log(BS)}{log(BS)}, standardised and given the exact mean and
      variance of \eqn{J_m}; a continuity correction makes it a count.
      Against the exact law where both run (from 5 observed customers to
      the \code{\link{tomato_est}} data, \code{m} up to \code{2e4}) its
      quantiles are exact or one table off; the limit alone, scaled by
      \eqn{m^\alpha}{m^alpha}, would be off by a fifth at \code{m = 4n}.
    \item \code{"normal"}: a fit of the finite family, past the chain's
      reach, where many species are expected to stay unseen (where few
      are, the band is \code{"exact"}). The new tables are then the
      unseen species that the further customers find, a sum of exchangeable indicators, and the band is
      the normal one with their exact mean and variance and a continuity
      correction. Against the exact law where both run (from 10 to 250
      species seen, 20 to 300 unseen, \code{m} up to \code{1e5}) its
      quantiles are exact or one species off.
    \item \code{"mixed"}: the band over the estimate's uncertainty.
  }

  \emph{A finite number of species.} With \code{finite = TRUE} the
  model is the negative-discount range of \code{\link{rgcrp}}: \eqn{m}
  species of symmetric Dirichlet(\eqn{a}) abundances, \code{alpha}
  \eqn{= -a}{= -a} and \code{theta} \eqn{= m a}, whose likelihood
  \eqn{\frac{m!}{(m - K)!} \prod_j (a)_{n_j} / (ma)_n}{m! / (m - K)! prod_j (a)_{n_j} / (m a)_n}
  is the Dirichlet-multinomial's. It is maximised over \eqn{a > 0} and
  the whole numbers \eqn{m \ge K}{m >= K}: at each \eqn{m} the score in
  \eqn{a} has its root (or the likelihood rises to \eqn{a = \infty}{a = Inf},
  the uniform multinomial, where the counts are more even than equal
  abundances make them, \eqn{n(n - 1)/m \ge \sum_j n_j(n_j - 1)}{n (n - 1) / m >= sum_j n_j (n_j - 1)});
  the profile over \eqn{m} is searched on a doubling grid from \eqn{K} to
  \eqn{2^{53}}{2^53} and then over the whole numbers near its best. As
  \eqn{m} grows with \eqn{ma} fixed the family tends to the
  one-parameter process, so the profile's end \eqn{m = \infty}{m = Inf} is
  the one-parameter fit, and where that does at least as well the estimate
  is \code{species = Inf}, \code{alpha = 0}. At the other end,
  \code{alpha = -Inf}, the laws of further customers are the uniform
  multinomial's over the \eqn{m} species (each customer meets each with
  chance \eqn{1/m}): \code{predict}, \code{plot} and
  \code{\link{tables_curve}} give them, exactly where the chain of
  customers is short or few species are left unseen, and otherwise from
  the normal law of the exact mean and variance; the band over the
  estimate's uncertainty is the finite family's below, from the uniform
  end down in \eqn{a}. \code{coef} gives
  \code{alpha}, \code{theta} and \code{species} (\eqn{m});
  \code{confint} gives profile intervals for \code{alpha} (maximised over
  \eqn{m}) and for \code{species}, whole numbers whose upper end is
  \code{Inf} where the one-parameter fit lies within the cut: \dQuote{at
  least 400 species} is then what the data say. \code{summary} gives
  standard errors from the curvature with \eqn{m} taken as continuous, the
  likelihood ratio test of \eqn{m = \infty}{m = Inf} (on the boundary, so
  again \eqn{\frac12\chi^2_0 + \frac12\chi^2_1}{1/2 chi^2_0 + 1/2 chi^2_1}),
  and the AICs of the finite, one-parameter and two-parameter
  (\eqn{\alpha \ge 0}{alpha >= 0}) fits, which say which family the data
  favour. \code{predict}, \code{\link{tables_curve}} and
  \code{\link{plot.gcrp_fit}} work as for the other fits, their
  extrapolation tending to \eqn{m}. With \code{band = "parameters"} the
  parameter values are spread by the likelihood itself, since the profile
  of \eqn{m} is skewed and often flat all the way to \eqn{m = \infty}{m = Inf},
  which a normal law cannot follow (one in \eqn{(\log a, \log m)}{(log a, log m)}
  covered as little as 81\% of the model's own draws at 95\%). Each of the
  377 points of the lattice is a pair \eqn{(z_1, z_2)}{(z1, z2)} of normal
  quantiles: \eqn{m} is the whole number where the signed root of the
  profile deviance,
  \eqn{\mathrm{sign}(m - \hat m)\sqrt{2(\hat\ell - \ell_p(m))}}{sign(m - m_hat) sqrt(2 (l_hat - l_p(m)))},
  reaches \eqn{z_1}{z1} (read off a grid of the profile filled in until
  the root steps by at most a quarter, by a monotone cubic), or \eqn{K}
  where \eqn{z_1}{z1} lies below the root at \eqn{K}, or \eqn{m = \infty}{m = Inf}, the one-parameter
  process, above the root at the profile's flat end; then \eqn{a} is where
  the signed root of the likelihood at that \eqn{m}, in
  \eqn{-\log(1 + 1/a)}{-log(1 + 1/a)} about its best there, reaches
  \eqn{z_2}{z2}, held at \eqn{900 n / m}{900 n / m} (indistinguishable
  from the uniform multinomial) where it reaches the uniform end first;
  at \eqn{m = \infty}{m = Inf}, \eqn{\theta}{theta} by the same root in
  \eqn{\log\theta}{log theta}. On 250 draws of the model at each of 18
  settings (\eqn{n} of 500 and 2000, 50 to 1000 species,
  \eqn{a} from 0.3 to 3), at three \eqn{m} each from \eqn{n/2} to \eqn{10n}, this band
  covers 92.8--100\% of the draws for a 95\% band (SEs 1.0--1.9; the
  chance given the partition, 93.2--100\%), no setting more than 2 SE
  short, in \code{bench/band-coverage.R}. It
  costs a grid of 20 to 60 profile points, each a root in \eqn{a}, and a
  few dozen vectorised evaluations of the likelihood, growing with the
  number of distinct sizes: 0.1 to 0.4 second at \eqn{n = 10^4}{n = 1e4}
  on a shared machine, about what the plug-in band's exact chain takes
  there, once per call whatever the number of \code{m}. A fit at \eqn{a = \infty}{a = Inf} is reported with
  \code{alpha = -Inf}; its band over the parameters is this one too,
  since a band over \eqn{m} alone at \eqn{a = \infty}{a = Inf} covered
  38\% of the draws that landed there at \eqn{m = 10n}.
  \code{\link{richness}} gives the estimate of \eqn{m} beside other answers.

  Each \eqn{m} costs a root in \eqn{a} of a sum over the distinct sizes,
  started from its neighbour's, and the search some 60 to 150 of them: at
  \eqn{n = 10^7}{n = 1e7} customers with 100 to 2000 distinct sizes the fit
  takes 1 to 3 seconds and its \code{confint} about one (R 4.2, AMD EPYC,
  one core; \code{bench/species.R}), growing with the distinct sizes, not
  with \eqn{n}, \eqn{K} or \eqn{m}.
}
\value{
  \code{fit_gcrp}: an object of class \code{"gcrp_fit"}. \code{coef}: the
  named vector \code{c(alpha = , theta = )}, a fixed \code{alpha} included,
  and \code{species} for the finite family.
  \code{vcov}: a matrix over the free parameters. \code{logLik}: a
  \code{"logLik"} object. \code{confint}: a matrix with a row per
  parameter. \code{predict}: a data frame with columns \code{m},
  \code{expected}, \code{lower}, \code{upper}, \code{method} and
  \code{discovery} (without \code{lower}, \code{upper} and
  \code{method} when \code{level} is \code{NULL}).
}
\references{
  \refPitmanPartitions{}

  \refLijoiMenaPrunster{}

  \refFavaroEtAl{}

  \refPitmanBook{}

  \refGnedinPitman{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{richness}} for the number of species,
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
# ten and a million times the reads
predict(fit, m = c(25860, 2.586e9), level = 0.9)

# the three forms of the same partition give the same fit
sizes <- rep(as.numeric(names(tomato_est)), tomato_est)
coef(fit_gcrp(sizes = sizes))
labels <- rep(seq_along(sizes), sizes)
coef(fit_gcrp(labels))

# a finite number of species, drawn and fitted
set.seed(1)
y <- rgcrp(3000, alpha = -0.5, theta = 0.5 * 250)
finite <- fit_gcrp(y, finite = TRUE)
summary(finite)
confint(finite)
predict(finite, c(1000, 1e6))
}
\keyword{models}
\keyword{distribution}
\concept{Pitman-Yor process}
\concept{two-parameter sampling formula}
\concept{maximum likelihood}
\concept{species sampling}
\concept{discovery probability}
\concept{Dirichlet-multinomial}
\concept{finite number of species}
