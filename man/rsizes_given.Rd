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
  exact samplers are used:
  \itemize{
    \item Where the table of the total weights \eqn{W(t, c)} of the ways
      \eqn{t} customers open \eqn{c} tables holds at most \eqn{10^4}{1e4}
      numbers, the customers who open tables are drawn from the last back
      from it. The joiners are then seated given who opens: without a
      discount the openers are independent Bernoulli variables whose gaps
      are the class sizes (the Feller coupling; Arratia, Barbour and
      Tavaré, 2003), and with one the joiners between two openings are a
      \enc{Pólya}{Polya} urn, drawn as beta-binomial splits.
    \item Beyond, the customers are cut into a few hundred blocks, and the
      openers drawn from a proposal that bounds their weight from above
      block by block and can be drawn exactly: the blocks' counts of
      openers by a backward table over the number of tables open, then
      the openers inside each block given its count. A draw is kept with
      the chance of its weight over the bound, always without a discount
      and some 96 to 99 times in a hundred with one. The proposal leaves
      out the numbers of tables more than 15 standard deviations off their
      likely path, and block counts far in their tails: less than
      \eqn{10^{-25}}{1e-25} of the law at every size measured.
  }
  \code{rgcrp_given} draws the sizes so, then labels the items uniformly
  among the partitions with those sizes in order of first use (item 1
  and a uniform choice of the others make class 1, the least item left
  and a uniform choice of the rest class 2, and so on), which adds
  \eqn{O(n)} work and one shuffle.

  Neither is the seating rule customer by customer, so the draws are not
  those of \code{\link{rgcrp}} at any seed; they are reproduced by
  \code{\link{set.seed}}.

  Cost: the first way costs next to nothing; the second takes a setup
  of about \eqn{5 \times 10^{-7} n}{5e-7 n} seconds and then about 0.4
  microseconds a class a draw (0.5 with a discount), the draws placed in
  batches so that memory stays bounded. Work beyond an hour, or a
  result above \eqn{2^{27}}{2^27} numbers, is refused with the reason
  (\code{\link{dovix_limits}}). 10,000 draws of \eqn{10^5}{1e5} genes in
  2000 classes take about 8 seconds on one core of a 2025 AMD EPYC
  server; a run of more than a few seconds shows its progress in an
  interactive session.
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
