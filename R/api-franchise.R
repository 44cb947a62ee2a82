# A franchise of restaurants that share their dishes: its draws, and the
# law and moments of the number of distinct dishes.

rfranchise <- function(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1) {
  with_front_call({
    franchise <- check_franchise(n, alpha, theta, alpha0, theta0)
    check_franchise_customers(franchise$n)
    franchise_draw(franchise)
  })
}

ddishes <- function(d, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, log = FALSE) {
  with_front_call({
    log <- check_flag(log, "log")
    d <- check_numeric_vector(d, "d")
    franchise <- gate_franchise(n, alpha, theta, alpha0, theta0)
    warn_non_integer(d, "d")
    value <- by_element(franchise_elements(franchise, d), function(args) {
      dishes_density(franchise, args$x, log)
    })
    shaped_like(value, d)
  })
}

pdishes <- function(q, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, lower.tail = TRUE,
                    log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    q <- check_numeric_vector(q, "q")
    franchise <- gate_franchise(n, alpha, theta, alpha0, theta0)
    value <- by_element(franchise_elements(franchise, q), function(args) {
      dishes_distribution(franchise, args$x, lower.tail, log.p)
    })
    shaped_like(value, q)
  })
}

qdishes <- function(p, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1, lower.tail = TRUE,
                    log.p = FALSE) {
  with_front_call({
    lower.tail <- check_flag(lower.tail, "lower.tail")
    log.p <- check_flag(log.p, "log.p")
    p <- check_numeric_vector(p, "p")
    franchise <- gate_franchise(n, alpha, theta, alpha0, theta0)
    warn_outside_probability(p, log.p)
    value <- by_element(franchise_elements(franchise, p), function(args) {
      dishes_quantile(franchise, args$x, lower.tail, log.p)
    })
    shaped_like(value, p)
  })
}

rdishes <- function(nsim, n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1) {
  with_front_call({
    nsim <- check_draw_count(nsim)
    franchise <- gate_franchise(n, alpha, theta, alpha0, theta0)
    drawn <- by_element(franchise_elements(franchise, numeric(nsim)), function(args) {
      draw_dishes(length(args$x), franchise)
    }, drawn = TRUE)
    counts_as_rbinom(drawn, sum(c(franchise$n, 0), na.rm = TRUE))
  })
}

expected_dishes <- function(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1) {
  with_front_call({
    franchise <- gate_franchise(n, alpha, theta, alpha0, theta0)
    by_element(franchise_elements(franchise, 0), function(args) dishes_moments(franchise)[["mean"]])
  })
}

var_dishes <- function(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1) {
  with_front_call({
    franchise <- gate_franchise(n, alpha, theta, alpha0, theta0)
    by_element(franchise_elements(franchise, 0), function(args) dishes_moments(franchise)[["variance"]])
  })
}

expected_shared_dishes <- function(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1) {
  with_front_call({
    franchise <- gate_franchise_pair(n, alpha, theta, alpha0, theta0)
    by_element(franchise_elements(franchise, 0), function(args) shared_dishes_moments(franchise)[["mean"]])
  })
}

var_shared_dishes <- function(n, alpha = 0, theta = 1, alpha0 = 0, theta0 = 1) {
  with_front_call({
    franchise <- gate_franchise_pair(n, alpha, theta, alpha0, theta0)
    by_element(franchise_elements(franchise, 0), function(args) {
      shared_dishes_moments(franchise)[["variance"]]
    })
  })
}
