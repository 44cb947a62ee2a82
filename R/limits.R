# What the package will attempt, in one place: the work an answer may take
# before it is refused, the sizes past which memory would not hold a
# method's tables, and the switches between methods that rest on what each
# costs. Times are seconds of one core of a 2025 server as the cost models
# estimate them (law_seconds(), given_draw_seconds()). ?dovix_limits lists
# them all; those a user may reasonably want to move are options,
# `dovix.<name>`, read at each use.
limit_defaults <- c(
  # an exact law's chain: about ten minutes of work
  max_seconds = 600,
  # the chain's cost up to which predict()'s bands, far quantiles and the
  # laws behind the moments given k are exact; past it, other methods
  exact_seconds = 1,
  # each law that a root finder of parameters_for_tables() works out, some
  # hundred times
  target_seconds = 1,
  # each of the four chains behind the homozygosity's moments given k
  given_chain_seconds = 15,
  # draws given k
  max_draw_seconds = 3600,
  # the exact tests of neutrality enumerate up to this many configurations
  max_configurations = 1e5,
  # the moments given k are summed over the configurations up to this many
  enumerated_moments = 1e4,
  # the gigabytes of the sizes rsizes() returns, the draws given k hold and
  # the matrix rincidence() draws
  max_gigabytes = 1,
  # the table of path weights that draws given k walk, (n - k + 1) k entries
  given_weights = 2^24,
  # up to this many path weights the table is used without weighing costs
  small_given_weights = 1e4,
  # the path weights serve log W(n, k) up to this many genes
  given_weights_genes = 1e5,
  # the bytes of the work vectors of labels seat by seat in rsizes()
  label_bytes = 4e9,
  # below this many customers rsizes() seats them rather than continuing
  seated_by_labels = 2^16,
  # a Gibbs step with a discount draws one Bernoulli variable a table
  max_openings = 1e8,
  # the Bernoulli variables of a Gibbs step drawn at once
  opening_block = 2^20,
  # the grid of rposterior()'s envelope, and the knots along each side
  posterior_grid = 2^22,
  posterior_knots = 4000,
  # the points of the transform that gives the limit law's shape
  limit_points = 1e5,
  # the counts of the Dirichlet-multinomial sums of a negative discount
  species_sum_width = 1e5,
  # the counts at which a contour window of a discounted law reads log P,
  # some 0.5 ms each: past them the chain, or the refusal
  contour_evaluations = 3e4,
  # the draws of a Monte Carlo test of neutrality, when not given
  neutrality_draws = 1e4,
  # the openers of draws given k placed at once, and handed on at once
  opener_batch = 1e6,
  opener_chunk = 1e7,
  # the refits of a bootstrap of the spectrum's fit: at n = 2000 a finite fit
  # takes some 0.2 s, so 1e4 of them over half an hour
  max_refits = 1e4,
  # the partitions of n up to which that bootstrap is exact, every one
  # refitted: n <= 12
  spectrum_partitions = 100,
  # the sizes l at which the spectrum's classes sum E[M_l] one by one
  spectrum_sizes = 2^22
)

# The limits a user may move with options().
settable_limits <- c("max_seconds", "exact_seconds", "max_draw_seconds", "max_configurations",
                     "max_gigabytes", "posterior_grid")

limit <- function(name) {
  value <- limit_defaults[[name]]
  if (name %in% settable_limits) {
    option <- paste0("dovix.", name)
    set <- getOption(option)
    if (!is.null(set)) {
      if (!is.numeric(set) || length(set) != 1L || is.na(set) || set <= 0) {
        stop(refusal(sprintf("option `%s` must be a single number > 0, not %s", option,
                             paste(format(set), collapse = " ")), "dovix_invalid_argument"))
      }
      value <- as.double(set)
    }
  }
  value
}

# The sizes, as doubles, that the memory limit holds: 2^27 a gigabyte.
most_sizes <- function() limit("max_gigabytes") * 2^27
