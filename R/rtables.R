rtables <- function(nsim, n, alpha = 0, theta = 1) {
  nsim <- check_count(nsim, "nsim")
  n <- check_count(n)
  alpha <- check_number(alpha, "alpha")
  theta <- check_number(theta, "theta")
  check_discount(alpha, theta)
  support <- tables_support(n, alpha, theta)
  if (support[1L] == support[2L]) return(rep.int(as.integer(support[1L]), nsim))
  # Only the customers who open tables are drawn. With `seated` customers at
  # `tables` tables, the wait s for the next opening has
  #   P(s > m) = (a)_m / (a + b)_m,  a = seated - tables alpha,
  #                                  b = theta + tables alpha,
  # the law of a geometric wait whose chance of success is Beta(b, a):
  # E[(1 - W)^m] for W ~ Beta(b, a) is that ratio. So each table costs two
  # draws, and a simulation costs O(K_n), not O(n).
  tables <- rep.int(1L, nsim)
  seated <- rep.int(1, nsim)
  open <- seq_len(nsim)
  while (length(open) > 0L) {
    k <- tables[open]
    chance <- rbeta(length(open), opening_weight(k, alpha, theta),
                    staying_weight(seated[open], k, alpha))
    # the geometric wait by inversion; a chance of 0 (a Beta draw that
    # underflowed) waits for ever
    wait <- floor(log(runif(length(open))) / log1p(-chance)) + 1
    arrives <- seated[open] + wait
    opened <- arrives <= n
    tables[open[opened]] <- k[opened] + 1L
    seated[open[opened]] <- arrives[opened]
    open <- open[opened]
  }
  tables
}
