# The law of D, the number of distinct dishes of a franchise, and its
# moments. Restaurant j opens T_j tables, with the law of K_{n_j} under its
# own (alpha_j, theta_j), independently of the others, and the top
# restaurant (alpha0, theta0) sees the T = sum T_j tables as exchangeable
# customers, so
#   P(D = d) = sum_t P(T = t) P(K_t(alpha0, theta0) = d):
# the law of T is the convolution of the restaurants' windows, and the top
# chain, run once up to the largest t, adds its law after every t of T's
# window with the weight P(T = t) (window_chain()'s mixture). Every step
# adds terms >= 0, so the mixture keeps the chain's relative digits.

# A franchise, as the gate passes it: the restaurants' sizes n and their
# parameters alpha and theta (recycled to one per restaurant), and the top
# level's alpha0 and theta0.

dishes_instead <- "rdishes() draws the number of dishes at any size."

# The law of the tables of each restaurant, as a window (first, p), where
# it is cheap: nobody there, a certain count, or past a second of chain a
# negative discount's species sums or, without a discount, the inversion
# of the characteristic function (each probability to about 1e-14). NULL
# where only the chain serves.
cheap_tables_window <- function(n, alpha, theta, exact_reach = limit("exact_seconds")) {
  if (n == 0) return(list(first = 0, p = 1))
  chain <- openings_chain(n, 0, 0, alpha, theta)
  if (chain$support[1L] == chain$support[2L]) return(list(first = chain$support[1L], p = 1))
  if (law_seconds(chain) <= exact_reach) return(NULL)
  window <- if (alpha < 0) species_sum_law(chain) else if (alpha == 0) sound_bernoulli_window(chain)
  if (is.null(window)) NULL else list(first = window$first, p = window$p)
}

# The law of T = sum T_j, and before any chain is run, the refusal of work
# past `reach`: the restaurants' chains, and `top_seconds(most)`, what the
# caller's own work costs for at most `most` tables.
total_tables_law <- function(franchise, top_seconds = function(most) 0, instead = dishes_instead,
                             reach = limit("max_seconds")) {
  restaurants <- seq_along(franchise$n)
  windows <- lapply(restaurants, function(j) {
    cheap_tables_window(franchise$n[j], franchise$alpha[j], franchise$theta[j])
  })
  chains <- lapply(restaurants, function(j) {
    if (is.null(windows[[j]])) openings_chain(franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[j])
  })
  chained <- which(vapply(windows, is.null, TRUE))
  # the most tables the windows can hold: the cheap ones' own ends, the
  # chains' as their cost model reads them
  most <- sum(vapply(restaurants, function(j) {
    if (is.null(windows[[j]])) chains[[j]]$offset + law_width(chains[[j]]) - 1
    else windows[[j]]$first + length(windows[[j]]$p) - 1
  }, 1))
  seconds <- sum(vapply(chains[chained], law_seconds, 1)) + top_seconds(most)
  if (seconds > reach) {
    beyond_reach(sprintf(paste(
      "the exact law is out of reach here: the chains of the tables of %s and of the dishes",
      "of some %s tables would take %s (it is computed up to about %s of work). %s"),
      if (length(restaurants) == 1L) "the restaurant" else paste(length(restaurants), "restaurants"),
      format_count(round(most)),
      if (is.finite(seconds)) paste("some", duration(seconds), "of work") else "work without end",
      duration(reach), instead))
  }
  for (j in chained) {
    law <- with_exact_ends(openings_law(chains[[j]]), support_ends(chains[[j]]))
    windows[[j]] <- list(first = law$first, p = law$p)
  }
  total <- list(first = 0, p = 1)
  for (window in windows) {
    total <- trim_window(total$first + window$first, convolve_direct(total$p, window$p), Inf)
  }
  total
}

# What the top chain costs over `most` tables, each window of its dishes
# added once for each count of T's window.
dishes_chain_seconds <- function(most, alpha0, theta0, top = Inf) {
  if (most <= 1 || is.infinite(theta0) || opening_weight(1, alpha0, theta0) == 0) return(0)
  chain <- openings_chain(most, 0, 0, alpha0, theta0)
  width <- law_width(chain, top)
  chain_seconds(chain$steps, width) + 2e-9 * most * width
}

# The law of D as a window (first, p) with its support, the counts below
# `top` only where no more are needed.
dishes_law <- function(franchise, top = Inf) {
  alpha0 <- franchise$alpha0
  theta0 <- franchise$theta0
  total <- total_tables_law(franchise, function(most) dishes_chain_seconds(most, alpha0, theta0, top))
  support <- dishes_support(franchise)
  law <- if (support[1L] == support[2L]) {
    list(first = support[1L], p = 1)
  } else if (is.infinite(theta0)) {
    total  # every table its own dish
  } else {
    # after t - 1 steps the chain holds the openings of K_t - 1
    most <- total$first + length(total$p) - 1
    window <- window_chain(most - 1, 1, 1, alpha0, theta0, top - 1,
                           mixture = list(from = total$first - 1, weight = total$p))
    list(first = window$first + 1, p = window$p)
  }
  c(law, list(support = support))
}

# The fewest and most dishes: none without customers, else from one (or
# from the tables, where every table has its own dish) to the customers,
# or to the top level's species.
dishes_support <- function(franchise) {
  customers <- sum(franchise$n)
  if (customers == 0) return(c(0, 0))
  fewest <- if (is.infinite(franchise$theta0)) tables_support(franchise)[1L] else 1
  most <- if (opening_weight(1, franchise$alpha0, franchise$theta0) == 0) 1 else
    min(tables_support(franchise)[2L],
        if (franchise$alpha0 < 0) species_count(franchise$alpha0, franchise$theta0) else Inf)
  c(fewest, most)
}

# The fewest and most tables of the franchise.
tables_support <- function(franchise) {
  ends <- vapply(seq_along(franchise$n), function(j) {
    n <- franchise$n[j]
    if (n == 0) return(c(0, 0))
    openings_chain(n, 0, 0, franchise$alpha[j], franchise$theta[j])$support
  }, c(0, 0))
  rowSums(matrix(ends, 2L))
}

# log P(D = N) for N customers, in closed form where it is the top of the
# support: every customer at a table of its own and every table with a dish
# of its own. NA where the top of the support is not N.
log_all_apart <- function(franchise) {
  customers <- sum(franchise$n)
  if (customers == 0 || dishes_support(franchise)[2L] != customers) return(NA_real_)
  restaurants <- vapply(seq_along(franchise$n), function(j) {
    if (franchise$n[j] == 0) return(0)
    support_ends(openings_chain(franchise$n[j], 0, 0, franchise$alpha[j], franchise$theta[j]))[2L]
  }, 1)
  top <- support_ends(openings_chain(customers, 0, 0, franchise$alpha0, franchise$theta0))[2L]
  sum(restaurants) + top
}

# The answers of the d, p and q functions for one franchise: what the ends
# of the support give without a chain, and the rest from the law's window.
dishes_density <- function(franchise, d, log) {
  support <- dishes_support(franchise)
  whole <- !is.na(d) & d == round(d)
  lp <- rep(NA_real_, length(d))
  lp[!whole | d < support[1L] | d > support[2L]] <- -Inf
  if (support[1L] == support[2L]) lp[whole & d == support[1L]] <- 0
  if (support[2L] == sum(franchise$n)) lp[whole & d == support[2L]] <- log_all_apart(franchise)
  lp[is.na(d)] <- d[is.na(d)]
  inner <- which(is.na(lp) & !is.na(d))
  if (length(inner) > 0L) {
    law <- dishes_law(franchise, top = if (log) Inf else max(d[inner]))
    at <- d[inner] - law$first + 1
    inside <- at >= 1 & at <= length(law$p)
    p <- numeric(length(inner))
    p[inside] <- law$p[at[inside]]
    lp[inner] <- base::log(p)
  }
  if (log) lp else exp(lp)
}

dishes_distribution <- function(franchise, q, lower.tail, log.p) {
  support <- dishes_support(franchise)
  j <- floor(q)
  lower <- rep(NA_real_, length(q))  # log P(D <= j)
  lower[!is.na(j) & j < support[1L]] <- -Inf
  lower[!is.na(j) & j >= support[2L]] <- 0
  upper <- log_complement(lower)
  top_only <- !is.na(j) & j == support[2L] - 1 & support[2L] == sum(franchise$n)
  upper[top_only] <- log_all_apart(franchise)
  lower[top_only] <- log_complement(upper[top_only])
  inner <- which(is.na(lower) & !is.na(q))
  if (length(inner) > 0L) {
    law <- dishes_law(franchise)
    tails <- window_tails(law)
    at <- pmin(pmax(j[inner] - law$first + 2, 1), length(tails$lower))
    lower[inner] <- tails$log_lower[at]
    upper[inner] <- tails$log_upper[at]
  }
  out <- if (lower.tail) lower else upper
  out[is.na(q)] <- q[is.na(q)]
  if (log.p) out else exp(out)
}

# The least d with P(D <= d) >= p, or P(D > d) <= p, allowing for the
# rounding of the summed tails as qbinom() does.
dishes_quantile <- function(franchise, p, lower.tail, log.p) {
  support <- dishes_support(franchise)
  bad <- !is.na(p) & outside_probability(p, log.p)
  prob <- if (log.p) exp(p) else p
  value <- rep(NA_real_, length(p))
  zero <- !is.na(prob) & !bad & prob == 0
  one <- !is.na(prob) & !bad & prob == 1
  value[zero] <- if (lower.tail) support[1L] else support[2L]
  value[one] <- if (lower.tail) support[2L] else support[1L]
  inner <- which(!is.na(p) & !bad & !zero & !one)
  if (length(inner) > 0L && support[1L] == support[2L]) value[inner] <- support[1L]
  if (length(inner) > 0L && support[1L] < support[2L]) {
    law <- dishes_law(franchise)
    tails <- window_tails(law)
    at <- if (lower.tail) first_at_least(tails$lower, fuzzed_down(prob[inner])) else
      first_at_most(tails$upper, fuzzed_up(prob[inner]))
    value[inner] <- pmin(pmax(law$first - 2 + at, support[1L]), support[2L])
  }
  value[bad] <- NaN
  value[is.na(p)] <- p[is.na(p)]
  value
}

# E D and Var D: given T = t the dishes have the mean and variance of
# K_t(alpha0, theta0), so E D = E m(T) and Var D = E v(T) + Var m(T), each
# a sum of terms >= 0 over T's window.
# Where every table has its own dish D is T, whose moments are the
# restaurants' in closed form at any size; where there is one dish, or
# none, D is certain.
dishes_moments <- function(franchise) {
  support <- dishes_support(franchise)
  if (support[1L] == support[2L]) return(c(mean = support[1L], variance = 0))
  if (is.infinite(franchise$theta0)) {
    return(c(mean = sum(mean_tables(franchise$n, franchise$alpha, franchise$theta)),
             variance = sum(tables_variance(franchise$n, franchise$alpha, franchise$theta))))
  }
  total <- total_tables_law(franchise)
  t <- total$first + seq_along(total$p) - 1
  mean <- mean_tables(t, franchise$alpha0, franchise$theta0)
  expected <- sum(total$p * mean)
  variance <- sum(total$p * tables_variance(t, franchise$alpha0, franchise$theta0)) +
    sum(total$p * (mean - expected)^2)
  c(mean = expected, variance = variance)
}
