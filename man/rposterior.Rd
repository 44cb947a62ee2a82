\name{rposterior}
\alias{rposterior}
\title{Draws from the Posterior of the Discount and Concentration}
\description{
  Independent draws of \code{alpha} and \code{theta} from their posterior
  given one observed partition, under a Gamma prior on \code{theta} and a
  Beta prior on \code{alpha} (or with \code{alpha} fixed): the Bayesian
  counterpart of \code{\link{fit_gcrp}}.
}
\usage{
rposterior(nsim, x, alpha = NULL, shape = 1, rate = 1, alpha_prior = c(1, 1),
           sizes = NULL, frequencies = NULL, labels = NULL)
}
\arguments{
  \item{nsim}{the number of draws: a single whole number.}
  \item{x, sizes, frequencies, labels}{the partition, in exactly one of the
    forms \code{\link{fit_gcrp}} takes: table labels (as \code{x} or
    \code{labels}), table sizes, or the number of tables of each size.}
  \item{alpha}{\code{NULL} to draw the discount too, or a fixed discount in
    \eqn{[0, 1)}. A negative discount is refused, as in
    \code{\link{update_theta}}: its \code{theta} is tied to a whole number
    of species.}
  \item{shape, rate}{the prior \eqn{\theta \sim \mathrm{Gamma}(shape, rate)}{theta ~ Gamma(shape, rate)}
    (a rate, not a scale), finite and \code{> 0}.}
  \item{alpha_prior}{the two shapes of the prior
    \eqn{\alpha \sim \mathrm{Beta}(a, b)}{alpha ~ Beta(a, b)}, finite and
    \code{> 0}.}
}
\details{
  The posterior density is the prior times the partition's probability
  (see \code{\link{dgcrp}}), whose logarithm costs a fixed amount per
  distinct table size, whatever the numbers of customers and tables. The
  draws are taken by rejection: the posterior is mapped in
  \eqn{\log\theta}{log theta} and \eqn{\mathrm{logit}\,\alpha}{logit alpha}
  on a grid, refined where it bends, over a box outside of which its
  density stays below \eqn{e^{-30}}{e^-30} of its peak; each cell's
  envelope is its largest corner raised by twice the most a smooth density
  can rise inside it by its second differences. A proposal drawn from the
  envelopes is kept with the chance posterior / envelope. Every proposal
  checks its envelope, and one that rises above it makes the grid finer and
  the draws start again, so the draws come from the exact posterior
  restricted to the box: the mass left out is of the order of
  \eqn{e^{-30}}{e^-30} times the box's share of the posterior's scale, far
  below anything a sample of draws can show. With no customer the posterior
  is the prior, drawn directly. The draws take their randomness from R's
  generator and are reproduced by \code{set.seed()}.

  The cost is that of the grid, a few thousand to some tens of thousands
  of evaluations of the log-likelihood, plus about two per draw: a
  thousand draws given the tomato data take about half a second.
}
\value{
  A matrix with \code{nsim} rows and the columns \code{alpha} and
  \code{theta}.
}
\references{
  \refPitmanBook{}

  \refEscobarWest{}

  \refTeh{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{update_theta}} for one Gibbs step of \code{theta} inside a
  sampler, \code{\link{fit_gcrp}} and \code{\link{confint.gcrp_fit}} for
  the likelihood's view.
}
\examples{
set.seed(1)
draws <- rposterior(1000, frequencies = tomato_est, shape = 1, rate = 0.001)
apply(draws, 2, quantile, c(0.025, 0.5, 0.975))
confint(fit_gcrp(frequencies = tomato_est))   # profile likelihood intervals

# the number of new genes in 1000 more reads, averaged over the posterior
use <- 1:200
new <- mapply(function(a, t) rnew_tables(1, 1000, 2586, 1825, a, t),
              draws[use, "alpha"], draws[use, "theta"])
quantile(new, c(0.025, 0.975))
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{posterior}
\concept{Bayesian inference}
