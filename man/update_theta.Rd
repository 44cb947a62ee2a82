\name{update_theta}
\alias{update_theta}
\title{One Gibbs Step for the Concentration}
\description{
  One exact Gibbs update of the concentration \code{theta} given \code{n}
  customers at \code{k} tables, under a Gamma prior: the step a
  Dirichlet-process or Pitman--Yor mixture sampler takes once a sweep.
  Vectorised over \code{theta}, one step for each of many chains.
}
\usage{
update_theta(theta, n, k, alpha = 0, shape = 1, rate = 1)
}
\arguments{
  \item{theta}{the current values of \code{theta}, one per chain:
    finite numbers \code{> 0}.}
  \item{n}{the number of customers: a single whole number.}
  \item{k}{the number of occupied tables: a single whole number from 1 to
    \code{n} (0 when \code{n} is 0).}
  \item{alpha}{the discount, held fixed: a number in \eqn{[0, 1)}. A
    negative discount is refused: there \code{theta} \eqn{= m|\alpha|}{= m |alpha|}
    lies on the lattice of whole numbers of species, which a Gamma prior
    on \code{theta} does not describe; \code{\link{fit_gcrp}} with
    \code{finite = TRUE} profiles \eqn{m}{m} instead.}
  \item{shape, rate}{the prior \eqn{\theta \sim \mathrm{Gamma}(shape, rate)}{theta ~ Gamma(shape, rate)},
    with density proportional to \eqn{\theta^{shape-1} e^{-rate\,\theta}}{theta^(shape - 1) exp(-rate theta)}:
    \code{rate} is a rate, not a scale (the prior mean is
    \code{shape / rate}). Both must be finite and \code{> 0}, so that the
    prior is proper.}
}
\details{
  The step leaves invariant the posterior
  \deqn{p(\theta \mid \alpha, k) \propto \pi(\theta) \frac{\prod_{i=1}^{k-1}(\theta + i\alpha)}{(\theta + 1)_{n-1}}.}{p(theta | alpha, k) ∝ pi(theta) prod_{i=1}^{k-1} (theta + i alpha) / (theta + 1)_{n-1}.}
  It draws \eqn{x \sim \mathrm{Beta}(\theta + 1, n - 1)}{x ~ Beta(theta + 1, n - 1)}
  and \eqn{y_i \sim \mathrm{Bernoulli}(\theta/(\theta + i\alpha))}{y_i ~ Bernoulli(theta / (theta + i alpha))}
  for \eqn{i < k}, then
  \eqn{\theta \sim \mathrm{Gamma}(shape + \sum y_i, rate - \log x)}{theta ~ Gamma(shape + sum(y), rate - log(x))}:
  the auxiliary-variable update of Escobar and West (1995) without a
  discount (every \eqn{y_i = 1}{y_i = 1}) and Teh's (2006) with one. A
  partition of one customer says nothing of \code{theta}, and the step is
  then a draw from the prior. A Gamma variable that underflows to 0 (a
  \code{shape} far below 1) is returned as the least positive double, so a
  chain can always take the next step.

  Without a discount a step costs two random numbers per chain; with one,
  \code{k - 1} more per chain, taken a block of about a million at a time
  so that memory stays bounded; with a discount more than
  \eqn{10^8}{1e8} tables are refused.
}
\value{
  The new values, with the names and dimensions of \code{theta}.
}
\references{
  \refEscobarWest{}

  \refTeh{}

  \refAntoniak{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{rposterior}} for independent draws of \code{alpha} and
  \code{theta} from their joint posterior, \code{\link{fit_gcrp}} for the
  maximum likelihood estimate.
}
\examples{
# inside a sampler: one step per sweep, given the current partition
set.seed(1)
theta <- 1
draws <- numeric(2000)
for (sweep in seq_along(draws)) {
  theta <- update_theta(theta, n = 50, k = 5, shape = 2, rate = 1)
  draws[sweep] <- theta
}
c(mean = mean(draws), sd = sd(draws))   # the posterior: 1.437 and 0.645

# many chains at once, with a discount
theta <- rgamma(1000, 2, 1)
for (step in 1:50) theta <- update_theta(theta, 500, 40, alpha = 0.3, shape = 2, rate = 1)
quantile(theta, c(0.05, 0.5, 0.95))
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Dirichlet process}
\concept{Pitman-Yor process}
\concept{Gibbs sampling}
\concept{posterior}
