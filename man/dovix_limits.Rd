\name{dovix_limits}
\alias{dovix_limits}
\alias{dovix_invalid_argument}
\alias{dovix_beyond_reach}
\alias{dovix_error}
\title{What dovix Attempts, and How It Refuses}
\description{
  Every refusal of the package is a condition of one of two classes, so
  that a caller can tell them apart with \code{\link{tryCatch}}: an
  argument the function cannot take, and work it will not attempt here.
  What it will attempt is set by the limits below, gathered in one place;
  those a user may reasonably want to move are options.
}
\section{Refusals}{
  \describe{
    \item{\code{"dovix_invalid_argument"}}{An argument of the wrong type,
      shape or range: a count that is not whole, a discount outside its
      range, a partition given in two forms. Nothing has been computed and
      the random generator has not been touched.}
    \item{\code{"dovix_beyond_reach"}}{Work out of reach on grounds of
      cost or precision: an exact law whose chain would run past the time
      it is allowed, draws whose sizes would not fit in memory, counts
      past \eqn{2^{53}}{2^53}, where doubles no longer hold every whole
      number. The message says what the work would take and, where there
      is one, what the package offers instead.}
  }
  Both inherit from \code{"dovix_error"} and \code{"error"}, and name the
  call of the function that was called, never an internal one. The
  compiled routines' own checks, which the package's functions never
  reach, raise plain errors with the messages \code{"alpha must be in
  [0,1)"} and \code{"theta must be >= -alpha"}.
}
\section{Limits}{
  Times are seconds of one core of a 2025 AMD EPYC server, as the
  package's cost models estimate them before the work starts; sizes are
  counts of numbers held.
  \tabular{lll}{
    \bold{limit} \tab \bold{default} \tab \bold{what it bounds} \cr
    \code{max_seconds} \tab 600 \tab the chain of an exact law of table counts, and of the far tails with a negative discount \cr
    \code{exact_seconds} \tab 1 \tab the chain's cost up to which bands of \code{predict()}, quantiles past it and the laws behind the moments given \eqn{k} are exact \cr
    \code{target_seconds} \tab 1 \tab each law a search of \code{parameters_for_tables()} works out \cr
    \code{given_chain_seconds} \tab 15 \tab each of the four chains behind the homozygosity's moments given \eqn{k} with a discount \cr
    \code{max_draw_seconds} \tab 3600 \tab draws given the number of classes \cr
    \code{max_configurations} \tab 1e5 \tab the configurations an exact test of neutrality enumerates \cr
    \code{enumerated_moments} \tab 1e4 \tab the configurations over which the moments given \eqn{k} are summed \cr
    \code{max_gigabytes} \tab 1 \tab the sizes \code{rsizes()} returns, draws given \eqn{k} hold and the cells of \code{rincidence()}'s matrix \cr
    \code{given_weights} \tab \eqn{2^{24}}{2^24} \tab the path weights of draws given \eqn{k}, \eqn{(n - k + 1) k} \cr
    \code{small_given_weights} \tab 1e4 \tab the path weights below which draws given \eqn{k} take them without weighing costs \cr
    \code{given_weights_genes} \tab 1e5 \tab the genes up to which the path weights give the total weight of \eqn{(n, k)} \cr
    \code{label_bytes} \tab 4e9 \tab the work vectors of labels seat by seat in \code{rsizes()} \cr
    \code{seated_by_labels} \tab \eqn{2^{16}}{2^16} \tab the customers \code{rsizes()} seats before continuing \cr
    \code{max_openings} \tab 1e8 \tab the tables of a Gibbs step of \code{update_theta()} with a discount \cr
    \code{opening_block} \tab \eqn{2^{20}}{2^20} \tab the Bernoulli variables of that step drawn at once \cr
    \code{posterior_grid} \tab \eqn{2^{22}}{2^22} \tab the cells of \code{rposterior()}'s envelope \cr
    \code{posterior_knots} \tab 4000 \tab the knots along each side of that envelope \cr
    \code{limit_points} \tab 1e5 \tab the points of the transform that gives the limit law's shape \cr
    \code{species_sum_width} \tab 1e5 \tab the counts of the Dirichlet-multinomial sums of a negative discount \cr
    \code{contour_evaluations} \tab 3e4 \tab the counts at which a contour window of a discounted law reads its log probability \cr
    \code{neutrality_draws} \tab 1e4 \tab the draws of a Monte Carlo test of neutrality when \code{nsim} is not given \cr
    \code{opener_batch} \tab 1e6 \tab the openers of draws given \eqn{k} placed at once \cr
    \code{opener_chunk} \tab 1e7 \tab the openers of draws given \eqn{k} handed on to their statistics at once \cr
    \code{max_refits} \tab 1e4 \tab the refits of the bootstrap of \code{spectrum_test()} \cr
    \code{spectrum_partitions} \tab 100 \tab the partitions of \eqn{n} up to which that bootstrap is exact, every one refitted \cr
    \code{spectrum_sizes} \tab \eqn{2^{22}}{2^22} \tab the sizes at which the classes of that test sum the expected spectrum one by one
  }
}
\section{Options}{
  Six of the limits are read, at each use, from options named
  \code{dovix.} followed by the limit's name, each a single number
  \code{> 0}: \code{dovix.max_seconds}, \code{dovix.exact_seconds},
  \code{dovix.max_draw_seconds}, \code{dovix.max_configurations},
  \code{dovix.max_gigabytes} and \code{dovix.posterior_grid}. A larger
  \code{dovix.max_seconds} lets an exact law run longer before it is
  refused; a larger \code{dovix.exact_seconds} makes \code{predict()}
  take the exact law where it would take a limit law; a larger
  \code{dovix.max_configurations} makes the tests of neutrality exact on
  larger samples. Any other value is refused as an invalid argument.
}
\examples{
# telling a refusal of an argument from one of work out of reach
why <- function(expr) tryCatch(expr, dovix_invalid_argument = function(e) "argument",
                               dovix_beyond_reach = function(e) "out of reach")
why(dtables(1, 10, alpha = 2))
why(rsizes(1e12, 0, Inf))

# an exact law allowed a second of work only, for this session
old <- options(dovix.max_seconds = 1)
why(ptables(500, 1e6, 0.5, 1))
options(old)
}
\keyword{misc}
