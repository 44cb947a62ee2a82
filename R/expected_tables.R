expected_tables <- function(n, alpha = 0, theta = 1) {
  labels <- names(n)
  n <- check_counts(n)
  alpha <- check_numbers(alpha, "alpha")
  theta <- check_numbers(theta, "theta")
  size <- recycled_length(n, alpha, theta)
  n <- rep_len(n, size)
  alpha <- rep_len(alpha, size)
  theta <- rep_len(theta, size)
  check_discount(alpha, theta)
  value <- numeric(size)
  # the sums run once for each distinct pair of parameters
  pair <- complex(real = alpha, imaginary = theta)
  for (at in split(seq_len(size), match(pair, pair))) {
    value[at] <- expected_tables_at(n[at], alpha[at[1L]], theta[at[1L]])
  }
  if (length(labels) == size) names(value) <- labels
  value
}

expected_tables_at <- function(n, alpha, theta) {
  if (is.infinite(theta)) return(n)  # every customer opens a table
  # With i customers seated a new table opens with probability
  # (theta + alpha K) / (theta + i), which gives, for n >= 1,
  #   alpha = 0:  E K_n = 1 + theta * sum_{i=1}^{n-1} 1 / (theta + i)
  #   alpha > 0:  E K_n = 1 + (theta + alpha) / alpha * expm1(L),
  #               L = sum_{i=1}^{n-1} log1p(alpha / (theta + i)),
  # forms whose terms are all >= 0, so nothing cancels, down to
  # theta = -alpha (exactly 1) and up to theta = Inf.
  sums <- table_opening_sums(n - 1, alpha, theta)
  value <- if (alpha == 0) 1 + theta * sums else 1 + (theta + alpha) / alpha * expm1(sums)
  value[n == 0] <- 0
  value
}

# sum_{i=1}^{m} f(theta + i), with f(x) = 1 / x when alpha = 0 and
# log1p(alpha / x) otherwise: term by term up to `head` terms, and past them
# by the difference of the asymptotic series of digamma or lgamma, which at
# arguments beyond `head` is accurate to the last bit.
table_opening_sums <- function(m, alpha, theta, head = 10000) {
  term <- if (alpha == 0) function(x) 1 / x else function(x) log1p(alpha / x)
  first <- cumsum(term(theta + seq_len(min(max(m, 0), head))))
  out <- numeric(length(m))
  near <- m >= 1 & m <= head
  out[near] <- first[m[near]]
  far <- m > head
  if (any(far)) {
    from <- theta + head + 1
    to <- theta + m[far] + 1
    out[far] <- first[head] + if (alpha == 0) {
      digamma_difference(from, to)
    } else {
      lgamma_shift_difference(from, to, alpha)
    }
  }
  out
}

# digamma(to) - digamma(from) for large arguments, without cancellation:
# digamma(x) ~ log x - 1/(2x) - 1/(12x^2) + 1/(120x^4) - 1/(252x^6).
digamma_difference <- function(from, to) {
  log1p((to - from) / from) +
    (1 / from - 1 / to) / 2 +
    (1 / from^2 - 1 / to^2) / 12 -
    (1 / from^4 - 1 / to^4) / 120 +
    (1 / from^6 - 1 / to^6) / 252
}

# D(to) - D(from), with D(x) = lgamma(x + a) - lgamma(x), for large
# arguments: D(x) ~ a log x + sum_k (-1)^(k+1) (B_{k+1}(a) - B_{k+1}(0)) /
# (k (k+1) x^k), with Bernoulli polynomials B.
lgamma_shift_difference <- function(from, to, a) {
  c1 <- a * (a - 1) / 2
  c2 <- -a * (a - 1) * (2 * a - 1) / 12
  c3 <- a^2 * (a - 1)^2 / 12
  c4 <- -(a^5 - 5 * a^4 / 2 + 5 * a^3 / 3 - a / 6) / 20
  a * log1p((to - from) / from) +
    c1 * (1 / to - 1 / from) + c2 * (1 / to^2 - 1 / from^2) +
    c3 * (1 / to^3 - 1 / from^3) + c4 * (1 / to^4 - 1 / from^4)
}
