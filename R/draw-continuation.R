# How further customers join a partition, and the sizes of a partition
# grown by continuations.

# Labels of n customers seated by the compiled seating rule, or with a
# negative discount, which it does not take, drawn from the species.
seated_labels <- function(n, alpha, theta) {
  if (alpha < 0) return(species_labels(n, alpha, theta))
  .Call(C_gcrp_c, as.integer(n), alpha, theta)
}

# m customers after the partition x, whose tables have `sizes`. The
# newcomers seat among themselves as a fresh restaurant whose concentration
# is the opening weight theta + k alpha, and all arrive in a random order.
continued_partition <- function(m, x, sizes, alpha, theta) {
  k <- length(sizes)
  if (k == 0) return(seated_labels(m, alpha, theta))
  step <- continuation_counts(sizes, m, alpha, theta)
  newcomers <- step$newcomers
  joining <- step$joining
  # one shuffle of the joiners' tables and the newcomers' places (0)
  table <- c(rep.int(seq_len(k), joining), integer(newcomers))[sample.int(m)]
  new_at <- table == 0L
  table[new_at] <- k + seated_labels(newcomers, alpha, opening_weight(k, alpha, theta))
  continued_labels(x, names(sizes), table)
}

# Labels for table numbers: x's own labels for its tables, in order of
# first use, and after them labels for the new ones of x's own type and
# class, never one that x uses.
continued_labels <- function(x, labels, table) {
  k <- length(labels)
  opened <- max(c(table, k)) - k
  if (is.factor(x) || is.character(x)) {
    taken <- if (is.factor(x)) levels(x) else labels
    fresh <- setdiff(as.character(seq_len(length(taken) + opened)), taken)[seq_len(opened)]
    out <- c(labels, fresh)[table]
    return(if (is.factor(x)) factor(out, levels = c(levels(x), fresh)) else out)
  }
  old <- unique(as.vector(x))
  fresh <- if (is.complex(x)) {
    unused_numbers(old, opened)
  } else {
    numbers_after(old, opened, if (is.integer(x)) .Machine$integer.max else 2^53)
  }
  storage.mode(fresh) <- typeof(old)
  value <- c(old, fresh)[table]
  kept <- setdiff(names(attributes(x)), c("names", "dim", "dimnames"))
  if (length(kept) > 0L) attributes(value) <- attributes(x)[kept]
  value
}

# Numbers for new tables: after the largest label while they stay exact
# (up to `limit`), and otherwise the least whole numbers not taken.
numbers_after <- function(old, opened, limit) {
  top <- as.double(max(old))
  if (is.finite(top) && top + opened <= limit) return(top + seq_len(opened))
  unused_numbers(old, opened)
}

# The `count` least whole numbers from 1 that are not among `taken`; there
# are enough of them up to length(taken) + count.
unused_numbers <- function(taken, count) {
  candidates <- seq_len(length(taken) + count)
  candidates[!candidates %in% taken][seq_len(count)]
}

# How m further customers split between the k tables of `sizes` and new
# ones: `newcomers` come to the new tables, each with the chance
# W ~ Beta(theta + k alpha, n - k alpha) that the old and new tables split
# the mass in (a Polya urn of two colours), and `joining` the old tables, a
# Dirichlet-multinomial with weights n_j - alpha. The Gamma variables are
# drawn on the log scale, as Gamma(w + 1) U^(1/w), so that a weight near 0
# cannot make them all 0. m may reach 2^53.
continuation_counts <- function(sizes, m, alpha, theta) {
  k <- length(sizes)
  opening <- opening_weight(k, alpha, theta)
  newcomers <- if (is.infinite(theta)) {
    m
  } else if (opening == 0) {
    0
  } else {
    rbinom(1L, m, rbeta(1L, opening, staying_weight(sum(sizes), k, alpha)))
  }
  weight <- sizes - alpha
  log_gamma <- log(rgamma(k, weight + 1)) + log(runif(k)) / weight
  list(newcomers = newcomers,
       joining = multinomial_counts(m - newcomers, exp(log_gamma - max(log_gamma))))
}

# A multinomial draw whose total may pass what rmultinom() takes: split
# into two binomials down the halves of the cells until it fits.
multinomial_counts <- function(total, weights) {
  if (total <= .Machine$integer.max) return(as.vector(rmultinom(1L, total, weights)))
  if (length(weights) == 1L) return(total)
  left <- seq_len(length(weights) %/% 2L)
  share <- sum(weights[left]) / sum(weights)
  on_left <- rbinom(1L, total, share)
  c(multinomial_counts(on_left, weights[left]), multinomial_counts(total - on_left, weights[-left]))
}

# The sizes of n customers' tables, about `tables` of them: from labels
# seat by seat where those cost less than continuations, which is where the
# tables are many against the customers (over one in fifty: each table
# costs a continuation far more than a customer costs the seating) and the
# labels' work vectors, about 8.5 bytes a customer, stay within
# limit("label_bytes").
drawn_sizes <- function(n, alpha, theta, tables) {
  if (alpha < 0) return(species_sizes(n, alpha, theta))
  if (tables > n / 50 && n <= limit("label_bytes") / 8.5) return(as.double(tabulate(seated_labels(n, alpha, theta))))
  grown_sizes(n, alpha, theta)
}

grown_sizes <- function(n, alpha, theta, by_labels = limit("seated_by_labels")) {
  if (n == 0) return(numeric(0))
  first <- min(n, by_labels)
  sizes <- as.double(tabulate(seated_labels(first, alpha, theta)))
  seated <- first
  while (seated < n) {
    m <- min(seated, n - seated)
    step <- continuation_counts(sizes, m, alpha, theta)
    opened <- grown_sizes(step$newcomers, alpha, opening_weight(length(sizes), alpha, theta),
                          by_labels)
    sizes <- c(sizes + step$joining, opened)
    seated <- seated + m
  }
  sizes
}
