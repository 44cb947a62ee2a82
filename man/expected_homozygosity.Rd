\name{expected_homozygosity}
\alias{expected_homozygosity}
\alias{var_homozygosity}
\alias{expected_heterozygosity}
\alias{expected_frequencies_given}
\alias{expected_frequency_products}
\title{Moments of a Partition Given Its Number of Classes}
\description{
  The mean and variance of the homozygosity
  \eqn{F = \sum_i (n_i/n)^2}{F = sum (n_i / n)^2} of \eqn{n} genes given
  that they fall into \eqn{k} allele classes, and the expected numbers of
  classes of each size and their products, under the two-parameter
  sampling formula with discount \code{alpha} (0 for the one-parameter
  formula). Given \eqn{k} the law does not depend on
  \eqn{\theta}{theta}.
}
\usage{
expected_homozygosity(n, k, alpha = 0)
var_homozygosity(n, k, alpha = 0)
expected_heterozygosity(n, k, alpha = 0)
expected_frequencies_given(l, n, k, alpha = 0)
expected_frequency_products(i, j, n, k, alpha = 0)
}
\arguments{
  \item{n}{numbers of genes: whole numbers \code{>= 1}, below
    \eqn{2^{53}}{2^53}.}
  \item{k}{numbers of classes: whole numbers from 1 to \code{n}.}
  \item{alpha}{discounts in \eqn{[0, 1)}.}
  \item{l, i, j}{class sizes: whole numbers \code{>= 0}.}
}
\details{
  \code{expected_heterozygosity} gives the mean of the unbiased gene
  diversity \eqn{n/(n - 1) (1 - F)}{n / (n - 1) (1 - F)}, \code{NaN} for
  \eqn{n = 1}.

  \code{expected_frequencies_given} gives \eqn{E[A_l \mid n, k]}{E[A_l | n, k]},
  \eqn{A_l} the number of classes of \eqn{l} genes, and
  \code{expected_frequency_products} gives \eqn{E[A_i A_j \mid n, k]}{E[A_i A_j | n, k]}
  (with \eqn{i = j}, \eqn{E[A_i^2]}). With \eqn{W(m, c)} the total weight
  of the partitions of \eqn{m} genes into \eqn{c} classes (each class of
  \eqn{s} weighing \eqn{(1 - \alpha)_{s-1}}{(1 - alpha)_(s - 1)}, so that
  \eqn{W} is the unsigned Stirling number of the first kind without a
  discount, and a generalized factorial coefficient with one),
  \deqn{E[A_l \mid n, k] = \binom{n}{l} (1 - \alpha)_{l-1} \frac{W(n - l, k - 1)}{W(n, k)},}{E[A_l | n, k] = C(n, l) (1 - alpha)_(l - 1) W(n - l, k - 1) / W(n, k),}
  and the products alike, with two classes taken out. The ratios of
  \eqn{W} are those of the law of the number of classes
  \eqn{K_m}, \eqn{W(m, c) = P(K_m = c) (\theta + 1)_{m-1} / \prod_{r<c} (\theta + r\alpha)}{W(m, c) = P(K_m = c) (theta + 1)_(m - 1) / prod_(r < c) (theta + r alpha)}
  at any \eqn{\theta}{theta}, and are taken in logarithms from
  \code{\link{dtables}}'s exact law at the \eqn{\theta}{theta} where
  \eqn{k} is the mean; no table of \eqn{n \times k}{n x k} numbers is
  built.

  For \eqn{F}, with \eqn{p_2}, \eqn{p_3} and \eqn{p_{22}}{p_22} the chances
  given \eqn{k} that two genes, three genes, or each of two disjoint pairs
  share a class,
  \deqn{E F = (n + n(n-1) p_2)/n^2,}{E F = (n + n (n - 1) p_2) / n^2,}
  and \eqn{\mathrm{Var} F}{Var F} is \eqn{4/n^4}{4 / n^4} times the
  variance of the number of pairs in one class, which those three
  chances give. Each chance is the probability of the first genes'
  partition times that of reaching \eqn{k} classes from it, \eqn{P(K_n =
  k \mid K_4 = b)}{P(K_n = k | K_4 = b)}, four values of the chain of the
  number of classes. Where the configurations number at most 10,000 the
  moments are summed over them instead.

  Cost: without a discount the four values come from one inversion of
  the characteristic function, at any \eqn{n}: 0.01 s at \eqn{n = 10^6}{n = 1e6}
  or \eqn{10^9}{1e9} and \eqn{k = 1000}, 0.2 s at \eqn{n = 10^9, k =
  10^8}{n = 1e9, k = 1e8}. With
  a discount they come from four chains, whose work grows as \eqn{n}
  times the spread of \eqn{K_n}: 4 s at \eqn{n = 10^5, k = 300}{n = 1e5,
  k = 300}; a chain past about 15 s is refused with what it would take.
  Where \eqn{\theta}{theta} is many times \eqn{n} (\eqn{k} within some
  thousands of a large \eqn{n}) the characteristic function loses its
  digits, and the exact chain is taken instead, or refused.
  \code{expected_frequencies_given} and \code{expected_frequency_products}
  take one law of \eqn{K_m} for each distinct \eqn{n - l} or
  \eqn{n - i - j}: without a discount, where its chain would take over a
  second, from the same transform (0.01 s at \eqn{n = 10^9}{n = 1e9},
  each probability above \eqn{10^{-5}}{1e-5} to a relative
  \eqn{10^{-9}}{1e-9}); otherwise as \code{\link{dtables}} costs it. Measured on one core
  of a 2025 AMD EPYC server.

  The relative error is about \eqn{10^{-15}}{1e-15} for the means. The
  variance is a difference of terms near \eqn{(E F)^2}, so it keeps
  about \eqn{10^{-12}}{1e-12} of \eqn{(E F)^2} without a discount (the
  transform's probabilities are good to about \eqn{10^{-14}}{1e-14}), and
  \eqn{10^{-15}}{1e-15} of it with one.
}
\value{
  A numeric vector as long as the longest argument (all are recycled),
  with the names and dimensions of the first argument that is that long. \outsideRange{}
}
\references{
  \refWatterson1978{}

  \refStewart1977{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{homozygosity_test}} for the tests that use them,
  \code{\link{rsizes_given}} for draws given \eqn{k}, and
  \code{\link{expected_frequencies}} for the frequencies without
  conditioning on \eqn{k}.
}
\examples{
# 16 genes in 7 classes
expected_homozygosity(16, 7)
sqrt(var_homozygosity(16, 7))
expected_frequencies_given(1:10, 16, 7)

# the expected heterozygosity
expected_heterozygosity(16975, 24)

# a billion genes in a thousand classes
expected_homozygosity(1e9, 1000)
expected_frequencies_given(1:3, 1e9, 1000)
}
\keyword{distribution}
\concept{allele counts}
\concept{population genetics}
\concept{one-parameter sampling formula}
\concept{homozygosity}
