seat_probabilities <- function(x, alpha = 0, theta = 1) {
  sizes <- table_sizes(x)
  discounts <- check_number_vector(alpha, "alpha")
  concentrations <- check_number_vector(theta, "theta")
  args <- recycle_parameters(list(alpha = discounts, theta = concentrations))
  # a table labelled "new" keeps its label; the new table is then named as
  # make.unique() would name a second "new"
  labels <- make.unique(c(names(sizes), "new"))
  rows <- Map(next_seat, list(unname(sizes)), args$alpha, args$theta)
  if (length(alpha) == 1L && length(theta) == 1L) return(stats::setNames(rows[[1L]], labels))
  matrix(unlist(rows), nrow = length(rows), byrow = TRUE, dimnames = list(NULL, labels))
}

# The tables' probabilities, then the new table's, for one parameter pair.
next_seat <- function(sizes, alpha, theta) {
  seated <- sum(sizes)
  if (seated == 0) return(1)  # the first customer opens table 1
  if (is.infinite(theta)) return(c(sizes * 0, 1))
  c(sizes - alpha, opening_weight(length(sizes), alpha, theta)) / total_weight(seated, theta)
}
