# Draws with a negative discount: sampling from m species whose abundances
# are symmetric Dirichlet(|alpha|). Not seat by seat, so not the compiled
# seating's draws at any seed, but exact in law.

# Above this many species their abundances would take more than a
# gigabyte; the labels then come from the sizes.
most_species_abundances <- 2^27

# Labels of n customers in order of first use: the m abundances, as Gamma
# variables drawn on the log scale (Gamma(a + 1) U^(1/a)), so that a small
# |alpha| cannot make them all 0; a multinomial sample of the n customers;
# and one shuffle of them. O(n + m).
species_labels <- function(n, alpha, theta) {
  if (n <= 1) return(rep.int(1L, n))
  a <- -alpha
  m <- species_count(alpha, theta)
  if (m > most_species_abundances) return(labels_for_sizes(species_sizes(n, alpha, theta)))
  log_gamma <- log(rgamma(m, a + 1)) + log(runif(m)) / a
  counts <- multinomial_counts(n, exp(log_gamma - max(log_gamma)))
  drawn <- rep.int(seq_len(m), counts)[sample.int(n)]
  match(drawn, unique(drawn))
}

# The sizes of the tables in order of opening, grown from one customer by
# continuations, each of which is exact for a negative discount as for any
# other: O(K log n), whatever the number of species.
species_sizes <- function(n, alpha, theta) grown_sizes(n, alpha, theta, by_labels = 1)
