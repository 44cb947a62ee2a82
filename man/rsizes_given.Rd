\name{rsizes_given}
\alias{rsizes_given}
\alias{rgcrp_given}
\title{Partitions Drawn Given Their Number of Classes}
\description{
  Draws of the class sizes of a partition of \code{n} items, or of its
  labels, given that it has \code{k} classes (occupied tables), exactly from the two-parameter
  sampling formula with discount \code{alpha} conditioned on
  \eqn{K_n = k}; given \eqn{k} the law does not depend on
  \eqn{\theta}{theta}.
}
\usage{
rsizes_given(nsim, n, k, alpha = 0)
rgcrp_given(n, k, alpha = 0)
}
\arguments{
  \item{nsim}{the number of draws: a whole number \code{>= 0}.}
  \item{n}{the number of items: a single whole number \code{>= 1} (below
    \eqn{2^{31}}{2^31} for \code{rgcrp_given}).}
  \item{k}{the number of classes: a single whole number from 1 to
    \code{n}.}
  \item{alpha}{a single discount in \eqn{[0, 1)}.}
}
\details{
  Every seating of \eqn{n} customers at \eqn{k} tables carries the same
  factors of \eqn{\theta}{theta}, so given \eqn{k} a seating weighs the
  product of its joiners' weights \eqn{i - K\alpha}{i - K alpha}. Two
  exact samplers are used, whichever costs less:
  \itemize{
    \item The customers who open tables are drawn from the last back,
      from a table of the total weights \eqn{W(t, c)} of the ways \eqn{t}
      customers open \eqn{c} tables (\eqn{(n - k + 1) k} numbers, built in
      logarithms, where they number at most \eqn{2^{24}}{2^24}). The joiners are then
      seated given who opens: without a discount the openers are
      independent Bernoulli variables whose gaps are the class sizes
      (the Feller coupling; Arratia, Barbour and Tavaré, 2003), and with
      one the joiners between two openings are a \enc{Pólya}{Polya} urn,
      drawn as beta-binomial splits.
    \item Partitions are drawn by the seating itself
      (\code{\link{rsizes}}) at the \eqn{\theta}{theta} for which
      \eqn{E K_n = k}, and those with \eqn{k} tables are kept, about one
      in \eqn{\sqrt{2\pi \mathrm{Var} K_n}}{sqrt(2 pi Var K_n)}.
  }
  \code{rgcrp_given} draws the sizes so, then labels the items uniformly
  among the partitions with those sizes in order of first use (item 1
  and a uniform choice of the others make class 1, the least item left
  and a uniform choice of the rest class 2, and so on), which adds
  \eqn{O(n)} work and one shuffle.

  Neither is the seating rule customer by customer, so the draws are not
  those of \code{\link{rgcrp}} at any seed; they are reproduced by
  \code{\link{set.seed}}.

  Cost: the table takes about \eqn{1.5 \times 10^{-5} n}{1.5e-5 n}
  seconds; the draws from it then take \eqn{k} steps (\eqn{k^2/2}{k^2 / 2}
  with a discount), each about 10 microseconds plus 0.1 microsecond a
  draw. A kept draw costs
  \eqn{\sqrt{2\pi \mathrm{Var} K_n}}{sqrt(2 pi Var K_n)} partitions of
  under 2 milliseconds each, whatever \eqn{n}. The cheaper way, as
  estimated so, runs. Work beyond an hour, or a
  result above \eqn{2^{27}}{2^27} numbers, is refused with the reason.
  10,000 draws of 16,975 genes in 24 classes take 0.2 s on one core of a
  2025 AMD EPYC server; 10 draws of \eqn{10^6}{1e6} in 16 classes, kept
  from the seating, 0.2 s.
}
\value{
  \code{rsizes_given}: a \code{k} by \code{nsim} matrix, each column a
  draw, its class sizes in order of first use (the class of item 1, then
  that of the first item outside it, and so on).

  \code{rgcrp_given}: an integer vector of \code{n} labels numbered in
  order of first use, as \code{\link{rgcrp}} gives them.
}
\references{
  \refArratiaBarbourTavare{}

  \refStewart1977{}

  \refPitmanBook{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{homozygosity_test}} and \code{\link{configuration_test}},
  which use these draws beyond enumeration; \code{\link{rsizes}} for
  draws without conditioning.
}
\examples{
set.seed(1)
rsizes_given(5, 30, 4)

# one partition of 12 items into 4 classes, as labels
rgcrp_given(12, 4)

# the spread of the largest class of 1e4 genes in 20 classes
set.seed(2)
summary(rsizes_given(2000, 1e4, 20, alpha = 0.3)[1, ])
}
\keyword{distribution}
\concept{allele counts}
\concept{one-parameter sampling formula}
\concept{random partition}
