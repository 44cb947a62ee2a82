\name{homozygosity_test}
\alias{homozygosity_test}
\alias{configuration_test}
\title{Tests of Neutrality Given the Number of Allele Classes}
\description{
  Watterson's homozygosity test and Slatkin's exact test of neutrality
  for a sample of \eqn{n} genes in \eqn{k} allele classes. Under
  neutrality with infinitely many alleles the partition of the sample
  follows the one-parameter sampling formula (\code{alpha = 0}), and
  given \eqn{k} its law no longer depends on \eqn{\theta}{theta}; both
  tests rest on that conditional law. With \code{alpha > 0} they test
  the two-parameter formula at that discount instead.
}
\usage{
homozygosity_test(x, alpha = 0, nsim = NULL, labels = NULL, frequencies = NULL,
                  sizes = NULL)
configuration_test(x, alpha = 0, nsim = NULL, labels = NULL, frequencies = NULL,
                   sizes = NULL)
}
\arguments{
  \item{x}{the allele counts: how many genes carry each allele, whole
    numbers \code{>= 0} (alleles counted 0 are dropped).}
  \item{alpha}{a single discount in \eqn{[0, 1)}; 0 is the one-parameter
    formula.}
  \item{nsim}{\code{NULL} for the exact p-value where the configurations
    of \eqn{n} genes in \eqn{k} classes number at most \eqn{10^5}{1e5}, and
    10,000 draws beyond; or a number of draws, which are then always
    used.}
  \item{labels}{instead of \code{x}: the allele of each gene, any vector
    or factor.}
  \item{frequencies}{instead of \code{x}: how many alleles are carried by
    1, 2, \dots genes, named by those numbers or in that order.}
  \item{sizes}{the allele counts, as \code{x} takes them, by the name the
    fits give them (\code{\link{fit_gcrp}}).}
}
\details{
  Given \eqn{n} and \eqn{k}, a configuration with class sizes
  \eqn{n_1, \dots, n_k}{n_1, ..., n_k} and \eqn{a_j} classes of size
  \eqn{j} has probability
  \deqn{\frac{n!}{W(n, k) \prod_i n_i! \prod_j a_j!} \prod_i (1 - \alpha)_{n_i - 1},}{n! / (W(n, k) prod n_i! prod a_j!) prod (1 - alpha)_(n_i - 1),}
  \eqn{W(n, k)} making them sum to 1 (without a discount,
  \eqn{\prod_i (n_i - 1)!}{prod (n_i - 1)!} and the unsigned Stirling
  number of the first kind; Stewart, 1977).

  \code{homozygosity_test} takes the homozygosity
  \eqn{F = \sum_i (n_i/n)^2}{F = sum (n_i / n)^2} (Watterson, 1977, 1978)
  and gives \eqn{P_H = P(F \le F_{obs} \mid n, k)}{P_H = P(F <= F_obs | n, k)},
  ties counted: a small \eqn{P_H} says the alleles are more even than
  neutrality makes likely (balancing selection), a large one that one
  allele holds more than its share. Its estimates are
  \eqn{E[F \mid n, k]}{E[F | n, k]}, the standard deviation of \eqn{F}
  given \eqn{(n, k)} and the normalized deviate
  \eqn{(F - E F)/\mathrm{sd} F}{(F - E F) / sd F}, exact at any size (see
  \code{\link{expected_homozygosity}}). The expected heterozygosity is
  \eqn{n/(n - 1) (1 - E F)}{n / (n - 1) (1 - E F)}.

  \code{configuration_test} is Slatkin's exact test (Slatkin, 1994, with
  the correction of 1996): \eqn{P_E} is the probability, given
  \eqn{(n, k)}, of the configurations no more probable than the one
  observed, ties counted. As in the published test, configurations are
  ranked by the probability of the ordered vector of class sizes,
  proportional to \eqn{\prod_i (1 - \alpha)_{n_i - 1} / n_i!}{prod (1 - alpha)_(n_i - 1) / n_i!}
  (to \eqn{1/\prod_i n_i}{1 / prod n_i} without a discount), while the
  p-value sums the probabilities of the unordered configurations. The
  statistic is the log of the probability of the observed configuration
  given \eqn{(n, k)}, which keeps it where it is far below the least
  double (\eqn{e^{-2392}}{e^-2392}, say), and the estimate (without a discount) is the
  \eqn{\theta}{theta} for which \eqn{E K_n = k}; see
  \code{\link{estimate_theta}} for its interval.

  A sample whose configuration is the only one given \eqn{(n, k)}, or the
  most uneven one, \eqn{(n - k + 1, 1, \dots, 1)}{(n - k + 1, 1, ..., 1)},
  has both p-values 1, and the most even one, whose sizes differ by at most
  one, has its own probability: both statistics are largest at the first
  and least at the second, each alone there. These are answered at once,
  at any size; with one configuration the normalized deviate is 0.
  Otherwise the p-values are exact, by enumerating the partitions of
  \eqn{n} into \eqn{k} parts, while there are at most \eqn{10^5}{1e5} of
  them and \code{nsim} is \code{NULL}. Otherwise they come from \code{nsim} draws
  of the partition given \eqn{k} (\code{\link{rsizes_given}}, exact in
  law), counting the observed sample among them as
  \code{\link[stats]{chisq.test}} does, \eqn{(1 + \#\{T \le T_{obs}\})/(nsim + 1)}{(1 + #(T <= T_obs)) / (nsim + 1)};
  the method line says which ran, with the number of configurations or
  draws and the Monte Carlo standard error
  \eqn{\sqrt{p(1 - p)/nsim}}{sqrt(p (1 - p) / nsim)}.

  Cost: the enumeration grows with the number of configurations (0.01 s
  for a few hundred, 1 s at \eqn{10^5}{1e5}); the draws cost a setup of
  about \eqn{5 \times 10^{-7} n}{5e-7 n} seconds and then about 0.4
  microseconds a class a draw (0.5 with a discount), in batches whose
  memory stays bounded (see \code{\link{rsizes_given}}): 10,000 draws
  take about 8 seconds at \eqn{n = 10^5, k = 2000}{n = 1e5, k = 2000}
  and under a minute at \eqn{n = 10^7, k = 10^4}{n = 1e7, k = 1e4}, in
  less than 2 GB, on one core of a 2025 AMD EPYC server; an interactive
  session shows the progress of a run of more than a few seconds.
}
\value{
  A list of class \code{"htest"}, printed as \code{\link[stats]{chisq.test}}'s
  is (with \code{n} and \code{k} as counts, never as \code{1e+05}), of
  class \code{"neutrality_test"}, with \code{statistic} (\eqn{F}, or the
  log of the probability of the configuration), \code{parameter}
  (\code{n} and \code{k}),
  \code{p.value}, \code{estimate}, \code{method}, \code{data.name}, and
  \code{nsim} (0 when exact), \code{std.error} (0 when exact) and
  \code{exact}.
}
\references{
  \refWatterson1977{}

  \refWatterson1978{}

  \refSlatkin1994{}

  \refSlatkin1996{}

  \refStewart1977{}

  \refAntoniak{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{expected_homozygosity}} for the moments given \eqn{k},
  \code{\link{rsizes_given}} for the draws, \code{\link{estimate_theta}}
  for \eqn{\theta}{theta} from \eqn{k}, and \code{vignette("alleles",
  package = "dovix")}.
}
\examples{
# the published example: 16 genes, 7 alleles
homozygosity_test(c(9, 2, 1, 1, 1, 1, 1))
configuration_test(c(9, 2, 1, 1, 1, 1, 1))

# 24 cystic-fibrosis alleles in 16,975 chromosomes, by 10,000 draws
cf <- c(30, 62, 97, 15, 53, 18, 55, 35, 57, 14866, 160, 439, 18, 356,
        165, 40, 41, 14, 27, 36, 39, 23, 120, 209)
set.seed(1)
homozygosity_test(cf)

# the same sample given as the allele of each gene
homozygosity_test(labels = rep(letters[1:7], c(9, 2, 1, 1, 1, 1, 1)))$p.value
}
\keyword{htest}
\concept{tests of neutrality}
\concept{allele counts}
\concept{population genetics}
\concept{one-parameter sampling formula}
