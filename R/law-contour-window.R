# The window of the law of the tables a chain opens with a discount, from
# log P at a few thousand counts read by contour integrals
# (law-contour.R), where the chain itself would be long: every count whose
# probability is above the negligible one, as the chain keeps it, and the
# far tails beyond it on the log scale.
#
# log P(j) is an analytic function of j (the contour integrals are), which
# varies on the scale of the spread of the law in the bulk and of j itself
# near the ends of the support, where it behaves like a log-gamma function.
# Narrow ranges are computed count by count. Wide ones are cut into panels,
# each interpolated through log P at the whole numbers nearest its
# Chebyshev points (barycentric weights of the nodes as they are), and every
# panel is tested at counts between its nodes against log P itself: where
# the two differ by more than the tolerance, the panel is halved.

contour_direct_width <- 800
contour_panel_degree <- 20
contour_interpolation_tolerance <- 2e-12

# The relative error that the window is trusted with: the chain's own, whose
# rounding grows at most like one unit in the last place a customer, and
# 1e-9 at least, as the chain's documentation states it. Past 1e8 customers
# (2.2e-8) it is not loosened further, though the rounding of log P, whose
# terms grow like the customers, grows on: the window is then trusted only
# where its estimate stays within it.
contour_bound <- function(steps) max(1e-9, min(steps, 1e8) * .Machine$double.eps)

# The law's window, as openings_law() gives it, with `contour` holding the
# estimate of its relative error and what the far tails need, as `law`;
# or, as `reason`, why the contours do not serve: where their estimate
# passes contour_bound() (tried first at the mean, which costs one
# evaluation of log P), where a log P is not finite, where the panels would
# take more than limit("contour_evaluations") evaluations, or where the
# window would not fit in memory: the answers hold some 8 vectors as long
# as the window, which are kept within limit("max_gigabytes").
contour_law <- function(chain) {
  declined <- function(...) list(law = NULL, reason = sprintf(...))
  bound <- contour_bound(chain$steps)
  ends <- support_ends(chain)
  density <- function(j) contour_log_density(chain, j, ends)
  spread <- sqrt(openings_variance(chain$steps, chain$seated, chain$tables, chain$alpha, chain$theta))
  mean <- mean_openings(chain$steps, chain$seated, chain$tables, chain$alpha, chain$theta)
  support <- chain$support - chain$offset
  middle <- density(min(max(round(mean), support[1L]), support[2L]))
  rounding <- 2 * .Machine$double.eps * middle$size
  if (!is.finite(middle$log) || !(max(middle$estimate, rounding) <= bound)) {
    return(declined("their error estimate at the mean, %s, passes the chain's %s",
                    format(signif(max(middle$estimate, rounding), 2)), format(signif(bound, 2))))
  }
  edges <- contour_window_edges(density, support, mean, spread)
  if (is.null(edges)) return(declined("no count of their window has a finite probability"))
  width <- diff(edges) + 1
  if (8 * width > most_sizes()) {
    return(declined("their window would hold %s counts, past what %s gigabytes of memory hold",
                    format(signif(width, 2)), format(limit("max_gigabytes"))))
  }
  values <- contour_log_values(density, edges[1L], edges[2L], support, spread)
  if (is.null(values)) {
    return(declined("their panels would read log P at more than %s counts",
                    format(limit("contour_evaluations"))))
  }
  estimate <- max(values$estimate, values$test)
  if (!all(is.finite(values$log)) || !(estimate <= bound)) {
    return(declined("their error estimate, %s, passes the chain's %s",
                    format(signif(estimate, 2)), format(signif(bound, 2))))
  }
  list(law = c(chain, list(first = edges[1L] + chain$offset, p = exp(values$log),
                           contour = list(estimate = estimate, evaluations = values$evaluations,
                                          ends = ends, spread = spread))))
}

# The first and last openings whose log P is at least that of the negligible
# probability, by a coarse grid about the mean in steps of two spreads, then
# a 16-way search between the grid's last count in and first count out on
# either side. NULL where no count of the grid is in, which a sound law
# does not allow.
contour_window_edges <- function(density, support, mean, spread) {
  negligible <- log(negligible_probability)
  grid <- sort(unique(c(support, pmin(pmax(round(mean + spread * seq(-60, 60, by = 2)),
                                           support[1L]), support[2L]))))
  lp <- density(grid)$log
  inside <- which(lp >= negligible)
  if (length(inside) == 0L) return(NULL)
  first <- inside[1L]
  last <- inside[length(inside)]
  # brackets (in, out) for each side; out = in where the support ends there
  low <- c(grid[first], grid[max(first - 1L, 1L)])
  high <- c(grid[last], grid[min(last + 1L, length(grid))])
  probes <- function(bracket) unique(round(bracket[1L] + (bracket[2L] - bracket[1L]) * (1:15) / 16))
  narrowed <- function(bracket, at, values) {
    if (abs(bracket[1L] - bracket[2L]) <= 1) return(bracket)
    # probes run from the count inside towards the one outside
    last_in <- sum(cumprod(!is.na(values) & values >= negligible))
    c(if (last_in > 0) at[last_in] else bracket[1L],
      if (last_in < length(at)) at[last_in + 1L] else bracket[2L])
  }
  while (abs(low[1L] - low[2L]) > 1 || abs(high[1L] - high[2L]) > 1) {
    lows <- probes(low)
    highs <- probes(high)
    lp <- density(c(lows, highs))$log
    low <- narrowed(low, lows, lp[seq_along(lows)])
    high <- narrowed(high, highs, lp[length(lows) + seq_along(highs)])
  }
  c(low[1L], high[1L])
}

# log P at every count from `low` to `high` (openings), with the largest
# contour estimate among the counts evaluated, the largest gap of the
# interpolation tests and the evaluations spent; NULL past the budget.
contour_log_values <- function(density, low, high, support, spread,
                               budget = limit("contour_evaluations")) {
  if (high - low + 1 <= contour_direct_width) {
    r <- density(seq(low, high))
    return(list(log = r$log, estimate = max(r$estimate), test = 0, evaluations = high - low + 1))
  }
  built <- contour_panels(density, low, high, support, spread, budget)
  if (is.null(built)) return(NULL)
  log_p <- numeric(high - low + 1)
  block_test <- 0
  for (panel in built$panels) {
    filled <- contour_panel_values(panel)
    log_p[filled$at - low + 1] <- filled$log
    block_test <- max(block_test, filled$gap)
  }
  list(log = log_p, estimate = built$estimate, test = max(built$test, block_test),
       evaluations = built$evaluations)
}

contour_chebyshev_counts <- function(low, high, degree) {
  x <- cos(pi * (degree:0) / degree)
  unique(round((low + high) / 2 + (high - low) / 2 * x))
}

contour_barycentric_weights <- function(nodes) {
  # scaled against the panel's half width, so that the products neither
  # overflow nor underflow
  x <- (nodes - mean(range(nodes))) / (diff(range(nodes)) / 2)
  vapply(seq_along(x), function(i) 1 / prod(x[i] - x[-i]), 1)
}

contour_barycentric_value <- function(nodes, weights, values, at) {
  numerator <- numeric(length(at))
  denominator <- numeric(length(at))
  for (i in seq_along(nodes)) {
    w <- weights[i] / (at - nodes[i])
    numerator <- numerator + w * values[i]
    denominator <- denominator + w
  }
  out <- numerator / denominator
  exact <- match(at, nodes)
  hit <- !is.na(exact)
  out[hit] <- values[exact[hit]]
  out
}

# Panels over [low, high] whose interpolants pass their tests, as a list of
# (low, high, nodes, weights, values); the largest contour estimate and the
# largest test gap come with them. NULL past `budget` evaluations.
contour_panels <- function(density, low, high, support, spread, budget) {
  degree <- contour_panel_degree
  # near the low end the panels double from one to the next, in the bulk
  # they are 16 spreads wide at most (a degree-20 interpolant of a log P
  # that is nearly quadratic there), or 4 degree^2 counts where that is
  # wider, and towards the top of the support they halve, where log P
  # behaves like -log((top - j)!); the tests halve any that is too wide
  breaks <- low
  while (breaks[length(breaks)] < high) {
    at <- breaks[length(breaks)]
    width <- min(at - support[1L] + 1, (support[2L] - at + 1) / 2, max(16 * spread, 4 * degree^2))
    # a panel no wider than its distance from the ends' singularities, or
    # else one of fewer than 2 degree^2 counts, which are taken one by one
    if (width < 4 * degree^2) width <- 2 * degree^2 - 1
    breaks <- c(breaks, min(high, at + round(width)))
  }
  # each pending panel carries the test gap of the panel it was halved from
  pending <- lapply(seq_len(length(breaks) - 1L), function(i) c(breaks[i], breaks[i + 1L], Inf))
  done <- list()
  worst_estimate <- 0
  worst_test <- 0
  evaluations <- 0
  while (length(pending) > 0L) {
    spans <- do.call(rbind, pending)
    narrow <- spans[, 2L] - spans[, 1L] < 2 * degree^2
    node_sets <- lapply(seq_len(nrow(spans)), function(i) {
      if (narrow[i]) seq(spans[i, 1L], spans[i, 2L]) else
        contour_chebyshev_counts(spans[i, 1L], spans[i, 2L], degree)
    })
    test_sets <- lapply(seq_len(nrow(spans)), function(i) {
      if (narrow[i]) return(numeric(0))
      nodes <- node_sets[[i]]
      middle <- floor((nodes[-1L] + nodes[-length(nodes)]) / 2)
      setdiff(middle[c(2L, length(middle) %/% 2L, length(middle) - 1L)], nodes)
    })
    all_j <- unlist(Map(c, node_sets, test_sets))
    evaluations <- evaluations + length(all_j)
    if (evaluations > budget) return(NULL)
    r <- density(all_j)
    worst_estimate <- max(worst_estimate, r$estimate)
    next_pending <- list()
    offset <- 0
    for (i in seq_len(nrow(spans))) {
      nodes <- node_sets[[i]]
      tests <- test_sets[[i]]
      own <- offset + seq_len(length(nodes) + length(tests))
      values <- r$log[offset + seq_along(nodes)]
      tested <- r$log[offset + length(nodes) + seq_along(tests)]
      offset <- offset + length(nodes) + length(tests)
      weights <- if (!narrow[i]) contour_barycentric_weights(nodes)
      gap <- if (length(tests)) {
        max(abs(contour_barycentric_value(nodes, weights, values, tests) - tested))
      } else {
        0
      }
      # the test can tell no better than the rounding of log P itself
      # and than the contours' own estimates
      noise <- max(2 * .Machine$double.eps * r$size[own], 4 * r$estimate[own])
      # halving an analytic panel shrinks a degree-20 interpolant's error by
      # far more than 8: where it did not, the gap is the rounding of log P
      # itself, and halving on would gain nothing
      # a test that is not finite fails the whole window (its test gap
      # becomes infinite), rather than being halved without end
      if (!is.finite(gap) || !is.finite(noise)) gap <- Inf
      floored <- gap > spans[i, 3L] / 8 && gap < 1e-8
      if (narrow[i] || gap == Inf || gap <= max(contour_interpolation_tolerance, noise) || floored) {
        worst_test <- max(worst_test, gap)
        done[[length(done) + 1L]] <- list(low = spans[i, 1L], high = spans[i, 2L], nodes = nodes,
                                          weights = weights, values = values)
      } else {
        middle <- floor((spans[i, 1L] + spans[i, 2L]) / 2)
        next_pending <- c(next_pending, list(c(spans[i, 1L], middle, gap),
                                             c(middle, spans[i, 2L], gap)))
      }
    }
    pending <- next_pending
  }
  list(panels = done, estimate = worst_estimate, test = worst_test, evaluations = evaluations)
}

# log P at every count of a panel. A wide panel is cut into blocks of
# `contour_block` counts, each given the degree-6 polynomial through the
# panel's interpolant at 7 Chebyshev points of the block: every block is
# then one column of a matrix product with the same powers of the block's
# local variable, which costs some 14 flops a count against the barycentric
# formula's 100. Blocks are 1/64 of the panel or less, and the polynomial
# is tested against the interpolant at two points of every block.
contour_block <- 1024L
contour_block_powers <- local({
  y <- (seq_len(contour_block) - 1 - (contour_block - 1) / 2) / ((contour_block - 1) / 2)
  outer(y, 0:6, `^`)
})
contour_block_nodes <- cos(pi * (6:0) / 6)
contour_block_inverse <- solve(outer(contour_block_nodes, 0:6, `^`))

contour_panel_values <- function(panel) {
  at <- seq(panel$low, panel$high)
  if (is.null(panel$weights)) return(list(at = at, log = panel$values[match(at, panel$nodes)], gap = 0))
  if (length(at) < 64 * contour_block) {
    return(list(at = at, log = contour_barycentric_value(panel$nodes, panel$weights, panel$values, at),
                gap = 0))
  }
  interpolant <- function(x) contour_barycentric_value(panel$nodes, panel$weights, panel$values, x)
  blocks <- length(at) %/% contour_block
  half <- (contour_block - 1) / 2
  centres <- panel$low + (seq_len(blocks) - 1) * contour_block + half
  at_nodes <- matrix(interpolant(as.vector(outer(contour_block_nodes * half, centres, `+`))), 7L)
  coefficients <- contour_block_inverse %*% at_nodes
  log_p <- as.vector(contour_block_powers %*% coefficients)
  # the test: two points between the block's nodes, against the interpolant
  probe <- c(0.3, -0.75)
  by_block <- as.vector(outer(probe, 0:6, `^`) %*% coefficients)
  gap <- max(abs(by_block - interpolant(as.vector(outer(probe * half, centres, `+`)))))
  rest <- at[at >= panel$low + blocks * contour_block]
  if (length(rest)) log_p <- c(log_p, interpolant(rest))
  list(at = at, log = log_p, gap = gap)
}
