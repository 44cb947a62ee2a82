# Draws of the number of tables that customers open.

# Integers, as rbinom() gives them, unless the counts could pass the
# largest integer.
counts_as_rbinom <- function(counts, largest) {
  if (largest <= .Machine$integer.max) as.integer(counts) else counts
}

# `draw(count, parameters)` for each distinct set of recycled parameters
# (`draw` itself aside), `count` being how many positions share it, in
# the order the sets first appear: one set takes the generator's stream as
# one call of `draw` would.
draw_by_parameters <- function(args, draw) {
  value <- numeric(length(args$draw))
  parameters <- args[setdiff(names(args), "draw")]
  for (at in do.call(same_parameters, unname(parameters))) {
    value[at] <- draw(length(at), lapply(parameters, `[[`, at[1L]))
  }
  value
}

# The number of tables opened by `steps` customers who come after `seated`
# customers at `tables` tables, nsim times.
draw_openings <- function(nsim, steps, seated, tables, alpha, theta) {
  chain <- openings_chain(steps, seated, tables, alpha, theta)
  if (chain$support[1L] == chain$support[2L]) return(rep.int(chain$support[1L], nsim))
  chain$offset + draw_chain_openings(nsim, chain$steps, chain$seated, chain$tables, alpha, theta)
}

draw_chain_openings <- function(nsim, steps, seated, tables, alpha, theta) {
  # Only the customers who open tables are drawn. With `seated` customers at
  # `tables` tables, the wait s for the next opening has
  #   P(s > m) = (a)_m / (a + b)_m,  a = seated - tables alpha,
  #                                  b = theta + tables alpha,
  # the law of a geometric wait whose chance of success is Beta(b, a):
  # E[(1 - W)^m] for W ~ Beta(b, a) is that ratio. So each table costs two
  # draws, and a simulation costs O(tables opened), not O(steps).
  # `steps` may differ between the draws, each stopping at its own
  until <- rep_len(seated + steps, nsim)
  opened <- numeric(nsim)
  now <- rep.int(seated, nsim)
  open <- seq_len(nsim)
  while (length(open) > 0L) {
    k <- tables + opened[open]
    chance <- rbeta(length(open), opening_weight(k, alpha, theta),
                    staying_weight(now[open], k, alpha))
    # the geometric wait by inversion; a chance of 0 (a Beta draw that
    # underflowed) waits for ever
    wait <- floor(log(runif(length(open))) / log1p(-chance)) + 1
    arrives <- now[open] + wait
    came <- arrives <= until[open]
    opened[open[came]] <- opened[open[came]] + 1
    now[open[came]] <- arrives[came]
    open <- open[came]
  }
  opened
}
