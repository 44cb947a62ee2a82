\name{tables_curve}
\alias{tables_curve}
\alias{plot.tables_curve}
\title{Rarefaction and Extrapolation of the Number of Tables, with Coverage}
\description{
  For each total sample \code{size}, below, at or above the observed
  number of customers \eqn{n}{n}, the expected number of occupied tables
  (species, classes) with a band, and the sample's coverage: rarefaction
  and extrapolation as one curve.
}
\usage{
tables_curve(object, size, level = 0.95, sizes = NULL, frequencies = NULL,
             band = c("plug-in", "parameters"), labels = NULL)
\method{plot}{tables_curve}(x, coverage = FALSE, ...)
}
\arguments{
  \item{object}{a fit from \code{\link{fit_gcrp}}, or an observed partition
    as table labels (then only sizes up to \eqn{n}{n}).}
  \item{size}{total sample sizes: whole numbers \code{>= 0}.}
  \item{level}{the probability of the band.}
  \item{sizes, frequencies, labels}{the observed partition in another form,
    instead of its labels in \code{object}: as in \code{\link{fit_gcrp}},
    the table sizes, the number of tables of each size named by the size,
    or the labels by name.}
  \item{band}{past the observed sample, the band of
    \code{\link{predict.gcrp_fit}}: \code{"plug-in"}, or \code{"parameters"}
    to carry the estimate's uncertainty.}
  \item{x}{a \code{tables_curve}.}
  \item{coverage}{if \code{TRUE}, a second panel shows the coverage.}
  \item{\dots}{passed to \code{plot()} for the first panel; its
    \code{xlim} and a log x axis hold for both.}
}
\details{
  Below \eqn{n}{n} (\code{method = "rarefied"}) the curve is the expected
  number of distinct tables in a random subsample of that size, which holds
  for every exchangeable model: the sum over tables of
  \eqn{1 - \binom{n - n_j}{m}/\binom{n}{m}}{1 - choose(n - n_j, m) / choose(n, m)}
  (Hurlbert, 1971), with the band from its variance (Heck, van Belle and
  Simberloff, 1975) read as normal and cut to what a subsample can hold,
  and the coverage
  \eqn{1 - \sum_j (n_j/n) \binom{n - n_j}{m}/\binom{n - 1}{m}}{1 - sum_j (n_j / n) choose(n - n_j, m) / choose(n - 1, m)}
  of Chao and Jost (2012), the chance that one more customer drawn from
  the sample sits at a table the subsample has seen. The ratios of
  binomial coefficients are running products (for tables of up to about a
  million customers) or runs of logarithms, grouped by table size and, for
  the variance, by the sizes of pairs of tables: a curve of 100 points over
  \eqn{10^6}{1e6} customers at \eqn{10^5}{1e5} tables takes under a second.

  At \eqn{n}{n} (\code{"observed"}) the curve is the observed number of
  tables \eqn{k}{k}, and the coverage that of a fit, or the estimate of
  Chao and Jost from the singletons and doubletons for a bare partition.
  The number of tables is continuous there; the coverage need not be:
  below \eqn{n}{n} it is the sample's own, which at \eqn{n - 1}{n - 1} is
  one less the singletons' share, and from \eqn{n}{n} on the model's, one
  less the chance of a new table. A step at \eqn{n}{n} is the fit's
  misreading of the singletons.
  Above it (\code{"extrapolated"}) it is \eqn{k}{k} plus the fit's
  expected number of new tables, with the band of
  \code{\link{predict.gcrp_fit}} and the coverage one minus
  \code{\link{discovery_probability}}: from a bare partition only sizes up
  to \eqn{n}{n} are possible. The sizes above \eqn{n}{n} cost what
  \code{\link{predict.gcrp_fit}} does for them: those within the reach of
  the chain share one run of it across the largest, and the rest cost a
  fraction of a second each; 200 sizes up to twice a fit to 2e4 customers
  take 0.3 s.

  The plot draws the rarefied part solid and the extrapolated part dashed,
  both running to the observed sample, each size worked out as a small
  point (so that a kink between sparse sizes is not read as a feature),
  the band shaded, and the observed sample as a point always in view;
  counts are labelled in full. The coverage panel below it draws the
  coverage in the same colours and line types, on a y range fitted to the
  coverages, and on the first panel's x axis, \code{log = "x"} included.
  Its dashed part starts from the observed sample where \eqn{n}{n} is
  among the sizes; otherwise it starts at the first size above
  \eqn{n}{n}, since the coverage of the sample is not on the curve and
  need not meet the rarefied part. Labels, a title and limits passed in
  \code{\dots} replace the defaults of the first panel.

  Each panel's key lists only what it drew and goes in a corner where it
  meets nothing drawn; where no corner is free, the top of the frame is
  raised to make room for it, and where \code{ylim} is given, it goes
  above the frame. The left margin is as wide as the tick labels, with the
  y title next to them, and a top margin is kept only for a title.
}
\value{
  A data frame of class \code{tables_curve} with the columns \code{size},
  \code{method}, \code{expected}, \code{lower}, \code{upper} and
  \code{coverage}. The plot method returns its argument invisibly.
}
\references{
  \refHurlbert{}

  \refHeck{}

  \refChaoJost{}

  \refFavaroEtAl{}
}
\seealso{
  \code{\link{predict.gcrp_fit}}, \code{\link{expected_frequencies}},
  \code{\link{plot.gcrp_fit}}.
}
\examples{
fit <- fit_gcrp(frequencies = tomato_est)      # 2586 reads of 1825 genes
# sizes above the sample cost what predict() does, so fewer of them
curve <- tables_curve(fit, c(round(seq(10, 2586, length.out = 30)), 2586 * 2:8))
head(curve, 3)
curve[curve$method == "observed", ]
plot(curve, coverage = TRUE)
plot(tables_curve(fit, c(10, 100, 1000, 2586, 1e4, 1e5)), log = "x")
plot(tables_curve(fit_gcrp(sizes = c(5, 3, 2, 1, 1)), 0:40), coverage = TRUE)
}
\keyword{hplot}
\concept{rarefaction}
\concept{species sampling}
\concept{sample coverage}
