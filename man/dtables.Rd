\name{dtables}
\alias{dtables}
\alias{ptables}
\alias{qtables}
\alias{rtables}
\title{The Number of Occupied Tables: Law, Quantiles and Draws}
\description{
  Probability mass, distribution function, quantiles and random draws of
  \eqn{K_n}, the number of occupied tables after \code{n} customers under
  the two-parameter Chinese restaurant process (\code{alpha = 0} gives the
  one-parameter process).
}
\usage{
dtables(k, n, alpha = 0, theta = 1, log = FALSE)
ptables(q, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE)
qtables(p, n, alpha = 0, theta = 1, lower.tail = TRUE, log.p = FALSE)
rtables(nsim, n, alpha = 0, theta = 1)
}
\arguments{
  \item{k, q}{numbers of tables: numeric vectors.}
  \item{p}{probabilities: a numeric vector.}
  \item{n}{numbers of customers: whole numbers \code{>= 0} for
    \code{dtables}, \code{ptables} and \code{qtables}; a single whole
    number from 0 to \eqn{2^{53} - 1}{2^53 - 1} for \code{rtables}.}
  \item{alpha}{discounts: \discountRange{} (a single one for
    \code{rtables}).}
  \item{theta}{concentrations: \concentrationRange{} (a single one for
    \code{rtables}).}
  \item{log, log.p}{if \code{TRUE}, probabilities are given as their
    logarithms.}
  \item{lower.tail}{if \code{TRUE}, probabilities are
    \eqn{P(K_n \le q)}{P(K_n <= q)}, otherwise \eqn{P(K_n > q)}.}
  \item{nsim}{number of draws: a single whole number \code{>= 0}.}
}
\details{
  As in base R's d, p and q functions, every argument but \code{log},
  \code{log.p} and \code{lower.tail} is recycled to the length of the
  longest; the law is computed once for each distinct
  \code{(n, alpha, theta)}.

  With \eqn{i} customers at \eqn{K} tables the next customer opens a table
  with probability \eqn{(\theta + K\alpha)/(\theta + i)}{(theta + K alpha) / (theta + i)}.
  \code{dtables} follows this chain from \eqn{K_1 = 1} in probability
  space: every coefficient lies in \eqn{[0, 1]} and every update adds
  non-negative terms, so nothing cancels, unlike the explicit alternating
  sums of generalised factorial coefficients. Without a discount the
  openings are independent, and the law is found as a convolution of the
  laws of blocks of customers, by direct sums that keep every relative
  digit as the chain does. The relative error stays below
  \eqn{10^{-9}}{1e-9} wherever the probability exceeds
  \eqn{10^{-250}}{1e-250}, for every valid \code{alpha} and \code{theta},
  including \code{theta = -alpha} (always one table), \code{theta = 0},
  \code{theta = Inf} (always \code{n} tables) and \code{alpha} close to
  1. Probabilities below about \eqn{10^{-300}}{1e-300} are returned as 0.

  \emph{The log scale has no such floor.} With \code{log = TRUE} or
  \code{log.p = TRUE} the answer is the logarithm of the exact value to a
  relative \eqn{10^{-9}}{1e-9} however small the probability is, and
  \code{-Inf} only where it is 0. Every seating that opens \eqn{k}
  tables gives the customers who join tables the same factor whatever
  \code{theta} is, so the law at \code{theta} is the law at any other
  concentration times a factor in closed form; below
  \eqn{10^{-250}}{1e-250} a count's probability is taken from the law at
  the concentration that puts it near the middle, where it keeps its
  relative digits: with a discount from the chain's window there, without
  one from the inversion of the characteristic function of its sum of
  independent openings. Near 1 a log probability is taken as \code{log1p} of the other
  tail, so it keeps its digits there too.

  \emph{A finite number of species.} With \code{alpha < 0} and
  \code{theta} \eqn{= m|\alpha|}{= m |alpha|} (see \code{\link{rgcrp}}) the
  support ends at \eqn{\min(n, m)}{min(n, m)}: the same chain runs with
  opening weights \eqn{|\alpha|(m - K)}{|alpha| (m - K)} that fall to 0,
  and its window is at most \eqn{m} wide. It is the law of the number of
  species seen in \code{n} Dirichlet-multinomial draws,
  \deqn{P(K_n = k) = \binom{m}{k} \sum_{j=0}^{k} (-1)^j \binom{k}{j}
    \frac{((k - j)|\alpha|)_n}{(m|\alpha|)_n},}{P(K_n = k) = choose(m, k) sum_j (-1)^j choose(k, j) ((k - j) |alpha|)_n / (m |alpha|)_n,}
  whose alternating terms cancel, which the chain does not. The far tails
  on the log scale are the chain carried in logarithms over the counts
  below the one asked for, at a cost of \code{n} times their number,
  refused past ten minutes as above.

  Past about a second of the chain the law is taken from that sum
  instead, written over the \eqn{u}{u} species still unseen,
  \deqn{P(K_n = m - u) = \binom{m}{u} \sum_{i \ge 0} (-1)^i
    \binom{m - u}{i} R_{u + i},}{P(K_n = m - u) = choose(m, u) sum_i (-1)^i choose(m - u, i) R[u + i],}
  where \eqn{R_v}{R[v]}, the chance that the customers miss \eqn{v}
  given species, is a ratio of rising factorials summed with its digits at
  any \code{n}. Its terms fall like a Poisson series in \eqn{\lambda}{lambda},
  the expected number of species never seen, and cancel by about
  \eqn{e^{2\lambda}}{exp(2 lambda)}: it is used where
  \eqn{\lambda \le 4}{lambda <= 4} and each sum loses at most four
  digits, which is where \code{n} is large against the species, and it
  keeps its relative digits down the far tails. Its cost is some sixty
  terms for each count from \eqn{\min(n, m)}{min(n, m)} down to the
  lowest asked for (at most 1e5 counts), whatever \code{n} is:
  \code{dtables(990:1000, 1e12, -0.5, 500)} takes milliseconds. Where
  many species stay unseen (\code{lambda > 4}) and the chain is out of
  reach, the law is refused as above.

  \emph{With a discount, past about a second of the chain}
  (\code{getOption("dovix.exact_seconds")}, see \code{\link{dovix_limits}}),
  the law is read without visiting every customer, from
  \deqn{P(K_n = k) = \frac{\prod_{i=1}^{k-1} (\theta + i\alpha)}{(\theta + 1)_{n-1}}
    \frac{n!}{k!\,\alpha^k} [t^n] \left(1 - (1 - t)^\alpha\right)^k,}{P(K_n = k) = prod_{i<k} (theta + i alpha) / (theta + 1)_(n-1) * n! / (k! alpha^k) * [t^n] (1 - (1 - t)^alpha)^k,}
  the generalised factorial coefficients of Pitman's formula read from
  their generating function. The factors are runs of terms of one sign,
  summed in logarithms, and the coefficient is a contour integral around
  the branch point \eqn{t = 1}{t = 1}: along the steepest-descent path
  through the saddle point, or along the branch cut, whichever error
  estimate (the trapezoid rule's own, by halving its step, plus the
  rounding of what cancels) is smaller; where at most 200 customers join
  tables, by a recurrence for the powers of a series whose terms are all
  positive. A window of up to 800 counts is read count by count; a wider
  one is cut into panels, each interpolated through log P at 21 counts and
  tested at counts between them against log P itself, halved until they
  agree to \eqn{2 \times 10^{-12}}{2e-12} or to the rounding of log P
  itself. The answers are used where the largest
  estimate over the window stays within the chain's own bound,
  \eqn{10^{-9}}{1e-9} or \code{n} units in the last place, whichever is
  larger (\eqn{2.2 \times 10^{-8}}{2.2e-8} from \code{1e8} customers
  on): they agree with the chain to that relative error, not to the last
  digit. The far tails on the log scale are log P read at each count and
  summed outwards until the terms fall by \eqn{e^{-60}}{exp(-60)}. Where
  the estimate passes the bound, or the window would not fit in
  \code{getOption("dovix.max_gigabytes")}, the chain answers as above, or
  its refusal says also why the contours do not serve.

  \emph{The ends of the support are exact at any size.} \eqn{P(K_n = 1)}
  and \eqn{P(K_n = n)} are products over the customers, taken in closed
  form, so \code{dtables(c(1, n), n, ...)}, the tails that stop there and
  the quantiles at 0 and 1 are answered for \code{n} up to \code{1e12}
  and beyond without the chain.

  \code{ptables} sums each tail directly while it is at most 1/2 and takes
  it as one minus the other tail beyond, so both tails lie in
  \eqn{[0, 1]} and an upper tail far below \eqn{10^{-16}}{1e-16} keeps its
  digits. \code{qtables} gives the least \eqn{k} with
  \eqn{P(K_n \le k) \ge p}{P(K_n <= k) >= p} (or
  \eqn{P(K_n > k) \le p}{P(K_n > k) <= p} for the upper tail), allowing
  for the rounding of the summed tails as \code{\link{qbinom}} does; it
  gives back \code{q} from \code{ptables(q)} wherever that probability is
  not shared with a smaller count. A \code{p} near 1 is compared with the
  other tail through \code{1 - p}, which keeps the digits the tail near 1
  has lost, and with \code{log.p} the comparison is made on the log scale,
  so \code{qtables(-800, 1000, lower.tail = FALSE, log.p = TRUE)} is the
  count whose upper tail falls to \eqn{e^{-800}}{exp(-800)}. Probabilities
  0 and 1 give the ends of the support.

  \emph{Cost.} The law is kept only over the window of table counts that
  holds probability above \eqn{10^{-300}}{1e-300}, so the work is \code{n}
  times the width of that window, which grows like \eqn{\sqrt{\log n}}{sqrt(log n)}
  without a discount and like \eqn{n^\alpha}{n^alpha} with one: in all,
  like \eqn{n \sqrt{\log n}}{n sqrt(log n)} and
  \eqn{n^{1+\alpha}}{n^(1 + alpha)}. \code{dtables} without logs needs no
  count beyond the largest \code{k} asked for, and leaves them out. The
  far tails on the log scale add the windows that cover the counts asked
  for: with a discount the whole support costs about \code{n} times its
  width, 2 to 4 times the plain call, and without one a few milliseconds a
  window, some 3 times the plain call. With a discount, past a second of
  the chain, the contour integrals cost some half a millisecond for each count
  they read, about 2600 counts whatever \code{n} and \code{alpha} (at
  most \code{3e4}), and memory of about 64 bytes for each count of the window,
  which grows like \eqn{n^\alpha}{n^alpha}. For example, on one core of a
  2025 AMD EPYC server, \code{dtables(1:2000, 1e6, 0.5, 1)},
  \code{ptables(838, 1e6, 0.5, 1)} and
  \code{qtables(c(0.05, 0.95), 1e6, 0.5, 1)} take 0.9 seconds each,
  where the chain took 11, 169 and 172 seconds, the same calls at
  \code{n = 1e8} one to two seconds, and
  \code{dtables(1:1e5, 1e5, 0, 1, log = TRUE)} 1.1 seconds against 0.4
  without logs; at \code{n = 1e8} and \code{alpha = 0.9} the window
  of 4.2e7 counts needs more than the default gigabyte, and with
  \code{options(dovix.max_gigabytes = 4)} takes 16 seconds. Without a discount \code{qtables} (on the
  probability scale) answers at any \code{n} once the chain would take
  more than a second: \eqn{K_n - 1}{K_n - 1} is then a sum of independent
  Bernoulli variables whose characteristic function is a ratio of gamma
  functions, inverted to about \eqn{10^{-14}}{1e-14} in a few hundred
  terms, as \code{\link{predict.gcrp_fit}} does. Past about ten minutes of
  estimated work the exact law is refused with what it would take (the ends of the support
  are still answered); \code{\link{expected_tables}} gives the mean and
  \code{rtables} draws the count at any \code{n}. Every call computes the
  law afresh, so ask for many values in one call.

  \code{rtables} draws the customers who open tables, not the partitions:
  with \eqn{i} customers at \eqn{K} tables, the wait for the next opening is
  geometric with a chance of success drawn from
  \eqn{\mathrm{Beta}(\theta + K\alpha, i - K\alpha)}{Beta(theta + K alpha, i - K alpha)},
  which gives the wait its exact law. A draw costs two random numbers per
  table, so its cost grows with \eqn{K_n}, not with \code{n}: a thousand
  draws at \code{n = 1e5, alpha = 0.5} take 0.2 seconds on one core of a
  2025 AMD EPYC server, some ten times less than drawing the partitions. Where most customers
  open tables (\code{alpha} near 1 and hundreds of thousands of tables),
  the per-table work of this R loop exceeds the per-customer work of
  \code{\link{rgcrp}}, and \code{max(rgcrp(n, alpha, theta))} is the faster
  way to the same law. The draws
  follow the law of \code{max(rgcrp(n, alpha, theta))} and are reproduced
  by \code{\link{set.seed}}, but they use the generator differently from
  \code{\link{rgcrp}}: the same seed does not give the same table counts
  as the partitions would. Without a discount the tables grow like
  \eqn{\theta \log n}{theta log n}, so \code{rtables(1, 1e12)} is
  immediate.
}
\value{
  \code{dtables}, \code{ptables} and \code{qtables}: numeric vectors as
  long as the longest argument, with the names and dimensions of the first
  argument of that length. A \code{k} that is not a whole number from 1 to
  \code{n} has probability 0 (with a warning when it is not whole), as for
  base R's d-functions; \code{NA} stays \code{NA} and \code{NaN} stays
  \code{NaN}, and \code{qtables} gives \code{NaN}, with a warning, for
  probabilities outside \eqn{[0, 1]}.
  \outsideRange{}

  \code{rtables}: \code{nsim} table counts, integers as
  \code{\link{rbinom}} gives them, or doubles when \code{n} passes
  \code{.Machine$integer.max}. \outsideDraws{}
}
\references{
  \refAntoniak{}

  \refPitmanBook{}

  \refGhosalVaart{}
}
\seealso{
  \code{\link{dovix_limits}} for the limits past which work is refused, the
  options that move them, and the classes of the refusals.

  \code{\link{expected_tables}} for the mean, \code{\link{theta_for_tables}}
  to choose \code{theta}, \code{\link{rgcrp}} to draw whole partitions.
}
\examples{
# a prior for 500 observations: how many clusters?
dtables(1:10, n = 500, alpha = 0, theta = 1)
ptables(20, n = 500, alpha = 0.25, theta = 2, lower.tail = FALSE)  # P(K > 20)
qtables(c(0.05, 0.5, 0.95), n = 500, alpha = 0.25, theta = 2)

# the law sums to 1 and its mean is expected_tables()
k <- 1:500
sum(dtables(k, 500, alpha = 0.25, theta = 2))
sum(k * dtables(k, 500, alpha = 0.25, theta = 2))
expected_tables(500, alpha = 0.25, theta = 2)

# the far tails keep their digits on the log scale
dtables(1, n = 1e4, alpha = 0, theta = 300, log = TRUE)
qtables(-800, n = 1000, alpha = 0, theta = 1, lower.tail = FALSE, log.p = TRUE)

# several priors at once: every argument recycles
ptables(20, n = 500, alpha = c(0, 0.25, 0.5), theta = 2, lower.tail = FALSE)

# draws without the partitions
set.seed(1)
table(rtables(1000, n = 500, alpha = 0, theta = 1))
}
\keyword{distribution}
\concept{Chinese restaurant process}
\concept{Pitman-Yor process}
\concept{Dirichlet process}
\concept{number of clusters}
\concept{generalized Stirling numbers}
