# Draws of a franchise: its customers' restaurants, tables and dishes, and
# its number of dishes alone.

# The customers of every restaurant, restaurant by restaurant, each seated
# as rgcrp() seats them, then the dishes of all the tables, in the order
# they opened (restaurant 1's first), as rgcrp() seats that many
# customers at the top level. The top level's customers are the tables in
# an order of opening (that of the restaurants served one after another),
# so this is the franchise's law seat by seat, drawn in two vectorised
# passes. Tables are numbered within their restaurant and dishes across
# them, each in order of first use.
franchise_draw <- function(franchise) {
  labels <- lapply(seq_along(franchise$n), function(j) {
    seated_labels(franchise$n[j], franchise$alpha[j], franchise$theta[j])
  })
  tables <- vapply(labels, function(x) max(c(x, 0L)), 1L)
  dish_of_table <- seated_labels(sum(tables), franchise$alpha0, franchise$theta0)
  opened_before <- c(0L, cumsum(tables))[seq_along(tables)]
  table <- unlist(labels, use.names = FALSE)
  if (is.null(table)) table <- integer(0)
  data.frame(restaurant = rep.int(seq_along(franchise$n), franchise$n),
             table = table,
             dish = dish_of_table[table + rep.int(opened_before, franchise$n)])
}

# The number of dishes of `nsim` franchises: each restaurant's tables drawn
# as rtables() draws them, restaurant by restaurant, then the dishes of
# all the tables as the top level opens them.
draw_dishes <- function(nsim, franchise) {
  tables <- numeric(nsim)
  for (j in seq_along(franchise$n)) {
    if (franchise$n[j] > 0) {
      tables <- tables + draw_openings(nsim, franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[j])
    }
  }
  dishes_given_tables(tables, franchise$alpha0, franchise$theta0)
}

# The dishes of t tables, for a vector of t: the first table's dish, and
# the openings of the top chain among the t - 1 after it, each draw
# stopping at its own t.
dishes_given_tables <- function(tables, alpha0, theta0) {
  if (is.infinite(theta0)) return(tables)
  some <- tables > 0
  dishes <- as.numeric(some)
  if (any(some) && opening_weight(1, alpha0, theta0) > 0) {
    dishes[some] <- 1 + draw_chain_openings(sum(some), tables[some] - 1, 1, 1, alpha0, theta0)
  }
  dishes
}
