# The partition as the likelihood needs it: the distinct table sizes, from
# the largest, how many tables have each, and the numbers of customers and
# tables (exact as doubles up to 2^53).
partition_summary <- function(size, count = rep.int(1, length(size))) {
  keep <- count > 0
  size <- size[keep]
  count <- count[keep]
  order <- order(size, decreasing = TRUE)
  list(size = size[order], count = count[order], n = sum(size * count), tables = sum(count))
}

# A vector of table sizes, one per table, as such a summary.
summarise_sizes <- function(sizes) {
  size <- unique(sizes)
  partition_summary(size, tabulate(match(sizes, size), nbins = length(size)))
}
