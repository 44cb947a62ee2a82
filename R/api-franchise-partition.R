# The probability of the partition of a franchise's customers by dish, and
# of the dish the next customer of a restaurant eats.

dfranchise <- function(dish, restaurant, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    data <- read_franchise_partition(dish, restaurant)
    franchise <- gate_franchise(rowSums(data$counts), alpha, theta, alpha0, theta0)
    value <- by_element(franchise_elements(franchise, 0), function(args) {
      franchise_partition_log_probability(data$counts, franchise)
    })
    if (log) value else exp(value)
  })
}

dish_probabilities <- function(dish, restaurant, j, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1) {
  with_front_call({
    data <- read_franchise_partition(dish, restaurant)
    at <- check_restaurant_label(j, data$restaurants)
    franchise <- check_franchise(rowSums(data$counts), alpha, theta, alpha0, theta0)
    if (franchise_partition_log_probability(data$counts, franchise) == -Inf) {
      refuse("the partition has probability 0 under these parameters, so no customer can follow it")
    }
    # a dish labelled "new" keeps its label, as in seat_probabilities()
    stats::setNames(next_dish(data$counts, at, franchise), make.unique(c(data$dishes, "new")))
  })
}
