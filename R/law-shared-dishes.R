# The dishes eaten in both of two restaurants, S, and its mean and
# variance. Given the top level's dish frequencies P_i, each restaurant's
# tables order their dishes independently from P, so with
# G_j(p) = E[1 - (1 - p)^T_j], the chance that restaurant j eats a dish of
# frequency p,
#   E S = E sum_i G_1(P_i) G_2(P_i),
#   E[K_1 K_2] = E S + E sum_{i != k} G_1(P_i) G_2(P_k),
# K_j the dishes of restaurant j. Both are read off the first two
# size-biased frequencies, W_1 and (1 - W_1) W_2 with W_r independent
# Beta(1 - alpha0, theta0 + r alpha0): E sum_i f(P_i) = E f(W_1) / W_1 and
# E sum_{i != k} f(P_i, P_k) = E f(W_1, (1 - W_1) W_2) / (W_1 W_2). With
# u_k = P(T_1 > k) and v_l = P(T_2 > l), G_1(p) / p = sum_k u_k (1 - p)^k,
# so that, Y = 1 - W_1 ~ Beta(theta0 + alpha0, 1 - alpha0),
#   E S = sum_{k,l} u_k v_l E[W (1 - W)^(k + l)],
#   E sum_{i != k} G_1 G_2 = E[Y Phi_1(Y) Psi_2(Y W_2)],
#   Phi_1(y) = sum_k u_k y^k,  Psi_2(x) = sum_l v_l (1 - x)^l,
# sums of terms >= 0. The second is a polynomial in Y and W_2, whose
# expectation Gauss quadrature against the two Beta laws gives exactly.
# The variance then follows from the moments of K_1, K_2 and K_12, the
# dishes of both, as
#   E S^2 = E K_12^2 - E K_1^2 - E K_2^2 + 2 E[K_1 K_2] - 2 E[K_1 J_2] - 2 E[K_2 J_1],
# J_2 = K_12 - K_1 the dishes of restaurant 2 new to restaurant 1, whose
# mean given K_1 is linear in K_1.

shared_instead <- "rfranchise() draws the dishes of both restaurants at any size."

# The law of the tables of restaurant j alone, with its tails u_k = P(T > k)
# for k = 0..most - 1, without the table counts less likely than
# `shared_negligible`: every sum above is of terms >= 0, and those counts
# change E S, whose terms u_k v_l E[W (1 - W)^(k + l)] add up to at most
# E T_2 over each k, and the moments of the tables' dishes, by less than
# the rounding of their sums.
shared_negligible <- 1e-20

restaurant_tables_tails <- function(franchise, j) {
  alone <- list(n = franchise$n[j], alpha = franchise$alpha[j], theta = franchise$theta[j],
                alpha0 = franchise$alpha0, theta0 = franchise$theta0)
  law <- total_tables_law(alone, instead = shared_instead)
  kept <- range(which(law$p >= shared_negligible))
  law <- list(first = law$first + kept[1L] - 1, p = law$p[kept[1L]:kept[2L]])
  p <- c(numeric(law$first), law$p)
  list(first = law$first, p = law$p, tails = rev(cumsum(rev(p)))[-1L])
}

# What the quadrature costs for at most `first` and `second` tables.
shared_seconds <- function(first, second) {
  size <- ceiling((first + second) / 2) + 1
  1e-9 * size^3 + 4e-9 * size * min(first, second)^2 + 2e-6 * first * second
}

shared_dishes_moments <- function(franchise) {
  alpha0 <- franchise$alpha0
  theta0 <- franchise$theta0
  if (any(franchise$n == 0) || is.infinite(theta0)) return(c(mean = 0, variance = 0))
  if (opening_weight(1, alpha0, theta0) == 0) return(c(mean = 1, variance = 0))  # one dish
  first <- restaurant_tables_tails(franchise, 1L)
  second <- restaurant_tables_tails(franchise, 2L)
  seconds <- shared_seconds(length(first$tails), length(second$tails))
  if (seconds > limit("max_seconds")) {
    beyond_reach(sprintf(paste(
      "the shared dishes' moments are out of reach here: the quadrature over the dishes of",
      "up to %s and %s tables would take some %s of work (it is computed up to about %s of",
      "work). %s"), format_count(length(first$tails)), format_count(length(second$tails)),
      duration(seconds), duration(limit("max_seconds")), shared_instead))
  }
  if (length(first$tails) < length(second$tails)) {  # the quadrature is cheaper this way round
    swap <- first
    first <- second
    second <- swap
  }
  u <- first$tails
  v <- second$tails
  # E[W (1 - W)^j], W ~ Beta(1 - alpha0, theta0 + alpha0)
  j <- seq_len(length(u) + length(v) - 1L) - 1
  size_biased <- exp(log(staying_weight(1, 1, alpha0) / total_weight(1, theta0)) +
                       log_rising_ratio(opening_weight(1, alpha0, theta0), total_weight(2, theta0),
                                        staying_weight(2, 1, alpha0), j))
  mean <- sum(convolve_direct(u, v) * size_biased)
  apart <- distinct_dish_pairs(u, v, alpha0, theta0)
  both <- list(first = first$first + second$first, p = convolve_direct(first$p, second$p))
  second_moment <- tables_second_moment(both, alpha0, theta0) -
    tables_second_moment(first, alpha0, theta0) - tables_second_moment(second, alpha0, theta0) +
    2 * (mean + apart) - 2 * new_dishes_product(first, second, alpha0, theta0) -
    2 * new_dishes_product(second, first, alpha0, theta0)
  c(mean = mean, variance = max(second_moment - mean^2, 0))
}

# E sum_{i != k} G_1(P_i) G_2(P_k) = E[Y Phi_1(Y) Psi_2(Y W_2)]: a
# polynomial of degree below length(u) + length(v) in Y and below
# length(v) in W_2, so that Gauss quadrature with half as many nodes is
# exact. Where theta0 = -alp0 there is one dish (Y = 0), and with two
# species W_2 = 1.
distinct_dish_pairs <- function(u, v, alpha0, theta0) {
  if (opening_weight(1, alpha0, theta0) == 0) return(0)
  y <- gauss_beta(ceiling((length(u) + length(v)) / 2) + 1, opening_weight(1, alpha0, theta0),
                  staying_weight(1, 1, alpha0))
  w <- if (opening_weight(2, alpha0, theta0) == 0) list(node = 1, weight = 1) else
    gauss_beta(ceiling(length(v) / 2) + 1, staying_weight(1, 1, alpha0), opening_weight(2, alpha0, theta0))
  phi <- numeric(length(y$node))
  for (k in rev(seq_along(u))) phi <- phi * y$node + u[k]
  x <- 1 - outer(y$node, w$node)
  psi <- matrix(0, nrow(x), ncol(x))
  for (l in rev(seq_along(v))) psi <- psi * x + v[l]
  sum(y$weight * y$node * phi * as.vector(psi %*% w$weight))
}

# E K^2 for the dishes of T tables: E[v(T) + m(T)^2].
tables_second_moment <- function(law, alpha0, theta0) {
  t <- law$first + seq_along(law$p) - 1
  sum(law$p * (tables_variance(t, alpha0, theta0) + mean_tables(t, alpha0, theta0)^2))
}

# E[K_1 J_2]: given a tables of the first restaurant at K_1 dishes, the
# dishes that b tables of the second add have a mean f(K_1), linear in K_1
# with slope s, so E[K_1 f(K_1)] = m f(m) + s v with m and v the mean and
# variance of K_1.
new_dishes_product <- function(first, second, alpha0, theta0) {
  a <- first$first + seq_along(first$p) - 1
  b <- second$first + seq_along(second$p) - 1
  keep <- a > 0
  a <- a[keep]
  pa <- first$p[keep]
  m <- mean_tables(a, alpha0, theta0)
  v <- tables_variance(a, alpha0, theta0)
  pairs <- expand.grid(i = seq_along(a), b = b)
  pairs <- pairs[pairs$b > 0, , drop = FALSE]
  if (nrow(pairs) == 0L) return(0)
  i <- pairs$i
  added <- mean_openings(pairs$b, a[i], m[i], alpha0, theta0)
  slope <- openings_slope(pairs$b, a[i], alpha0, theta0)
  weight <- pa[i] * second$p[match(pairs$b, b)]
  sum(weight * (m[i] * added + slope * v[i]))
}
