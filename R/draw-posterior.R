# Draws from the posterior of (alpha, theta) given a partition, alpha fixed
# where it is given: with nobody choosing, from the prior; otherwise by
# rejection from an envelope on a grid.
posterior_draws <- function(nsim, data, alpha, shape, rate, alpha_prior) {
  draws <- if (data$n <= 1) {
    cbind(if (is.null(alpha)) rbeta(nsim, alpha_prior[1L], alpha_prior[2L]) else rep(alpha, nsim),
          rgamma(nsim, shape, rate))
  } else {
    density <- posterior_density(data, alpha, shape, rate, alpha_prior)
    # optim() starts from theta = 1 or the prior's mode, whichever is higher
    free <- if (is.null(alpha)) 2L else 1L
    starts <- lapply(c(0, log(shape) - log(rate)), function(u) c(u, 0)[seq_len(free)])
    points <- envelope_draws(nsim, density, free, starts)
    cbind(if (is.null(alpha)) stats::plogis(points[, 2L]) else rep(alpha, nsim), exp(points[, 1L]))
  }
  dimnames(draws) <- list(NULL, c("alpha", "theta"))
  draws
}

# The log posterior density in (u, v), up to a constant, of a matrix of
# points, a row each (v absent when alpha is fixed).
posterior_density <- function(data, alpha, shape, rate, alpha_prior) {
  # the Gamma prior's shape u - rate e^u, less its value at its mode
  # u0 = log(shape / rate), as -shape (expm1(u - u0) - (u - u0)): near the
  # mode the two terms, each of order shape, would leave only their
  # rounding once shape passes about 1e12
  mode <- log(shape) - log(rate)
  function(points) {
    u <- points[, 1L]
    theta <- exp(u)
    value <- -shape * expm1_less_identity(u - mode)
    if (is.null(alpha)) {
      v <- points[, 2L]
      value <- value + alpha_prior[1L] * stats::plogis(v, log.p = TRUE) +
        alpha_prior[2L] * stats::plogis(-v, log.p = TRUE)
      discount <- stats::plogis(v)
    } else {
      discount <- alpha
    }
    value <- value + log_likelihood(data, discount, theta)
    value[is.na(value)] <- -Inf
    value
  }
}

# Discounts within 2^-40 of 1 or below e^-700 are left out of the box: the
# density has fallen far below its peak long before, for any proper prior.
box_limits <- list(u = c(-700, 700), v = c(-700, 27))

envelope_draws <- function(nsim, density, free, starts) {
  box <- posterior_box(density, free, starts)
  knots <- lapply(seq_len(free), function(d) profile_knots(density, box, d))
  repeat {
    # checked before the grid is worked out, which takes memory by its points
    if (prod(lengths(knots)) > limit("posterior_grid")) {
      beyond_reach(sprintf(paste("the posterior is too rough or too narrow against its box to be",
                                 "enveloped on a grid of %s points (it needs %s)"),
                           format_count(limit("posterior_grid")),
                           format(prod(lengths(knots)), digits = 2)))
    }
    draws <- draw_from_envelope(nsim, density, envelope_grid(density, knots, box$peak))
    if (!is.null(draws)) return(draws)
    knots <- lapply(knots, halved)
  }
}

halved <- function(knots) sort(c(knots, (knots[-1L] + knots[-length(knots)]) / 2))

# Knots along one coordinate, through the mode, placed where the density
# bends: an interval is halved while the density can rise more than 0.05
# inside it by its second difference, unless it lies 40 below the peak.
profile_knots <- function(density, box, d, most = limit("posterior_knots")) {
  knots <- seq(box$lower[d], box$upper[d], length.out = 33L)
  repeat {
    points <- matrix(rep(box$mode, each = length(knots)), length(knots))
    points[, d] <- knots
    values <- density(points)
    rise <- interval_rise(knots, values)
    split <- rise > 0.05 & pmax(values[-1L], values[-length(values)]) > max(values) - 40
    if (!any(split) || length(knots) > most) return(knots)
    knots <- sort(c(knots, ((knots[-1L] + knots[-length(knots)]) / 2)[split]))
  }
}

# The most a smooth function can rise inside each interval above its ends:
# an eighth of its second derivative times the width squared, the second
# derivative taken from the divided differences at either end.
interval_rise <- function(knots, values) {
  width <- diff(knots)
  slope <- diff(values) / width
  curvature <- abs(diff(slope)) * 2 / (width[-1L] + width[-length(width)])
  curvature[!is.finite(curvature)] <- 0
  at_knots <- c(curvature[1L], curvature, curvature[length(curvature)])
  pmax(at_knots[-1L], at_knots[-length(at_knots)]) * width^2 / 8
}

# Each cell's envelope: its largest corner raised by twice the most the
# density can rise inside it along each coordinate.
envelope_grid <- function(density, knots, peak) {
  free <- length(knots)
  values <- array(density(as.matrix(expand.grid(knots))), lengths(knots))
  if (free == 1L) {
    envelope <- pmax(values[-1L], values[-length(values)]) + 2 * interval_rise(knots[[1L]], values)
  } else {
    rows <- nrow(values)
    columns <- ncol(values)
    rise_u <- apply(values, 2L, function(line) interval_rise(knots[[1L]], line))
    rise_v <- t(apply(values, 1L, function(line) interval_rise(knots[[2L]], line)))
    highest <- pmax(values[-rows, -columns], values[-1L, -columns], values[-rows, -1L],
                    values[-1L, -1L])
    envelope <- highest + 2 * (pmax(rise_u[, -columns], rise_u[, -1L]) +
                                 pmax(rise_v[-rows, ], rise_v[-1L, ]))
  }
  # nothing rises above the posterior's mode (with room for a mode found
  # only to a few digits)
  list(knots = knots, envelope = pmin(as.vector(envelope) + 0.01, peak + 0.5))
}

# nsim draws, or NULL where a proposal rose above its envelope.
draw_from_envelope <- function(nsim, density, grid) {
  free <- length(grid$knots)
  widths <- lapply(grid$knots, diff)
  cells <- lengths(widths)
  area <- if (free == 1L) widths[[1L]] else as.vector(outer(widths[[1L]], widths[[2L]]))
  weight <- exp(grid$envelope - max(grid$envelope)) * area
  kept <- matrix(0, 0L, free)
  while (nrow(kept) < nsim) {
    batch <- max(256L, 4L * (nsim - nrow(kept)))
    cell <- sample.int(length(weight), batch, replace = TRUE, prob = weight)
    place <- if (free == 1L) list(cell) else {
      list((cell - 1L) %% cells[1L] + 1L, (cell - 1L) %/% cells[1L] + 1L)
    }
    points <- matrix(vapply(seq_len(free), function(d) {
      grid$knots[[d]][place[[d]]] + stats::runif(batch) * widths[[d]][place[[d]]]
    }, numeric(batch)), batch)
    value <- density(points)
    if (any(value > grid$envelope[cell])) return(NULL)
    accept <- log(stats::runif(batch)) < value - grid$envelope[cell]
    kept <- rbind(kept, points[accept, , drop = FALSE])
  }
  kept[seq_len(nsim), , drop = FALSE]
}

# Around the mode, each side pushed out until the density along it is
# below e^-30 of the peak. The mode is taken as the peak of the whole
# posterior, which bounds every envelope.
posterior_box <- function(density, free, starts) {
  at <- function(p) density(matrix(p, 1L))
  start <- starts[[which.max(vapply(starts, at, 1))]]
  # optim() stops on changes relative to the value, which for a partition
  # of 1e12 customers is of that order: the density is taken less its value
  # at the last best point, so that it stops near the mode
  best <- list(par = start)
  for (method in c(if (free == 2L) "Nelder-Mead", "BFGS", "BFGS")) {
    offset <- at(best$par)
    best <- stats::optim(best$par, function(p) offset - at(p), method = method, hessian = TRUE,
                         control = list(reltol = 1e-12, maxit = 2000))
  }
  peak <- offset - best$value
  # a peak can be as narrow as a Gamma prior of shape 1e15 makes it
  spread <- sqrt(pmax(1 / pmax(diag(best$hessian), 1e-12), 1e-30))
  limits <- box_limits[seq_len(free)]
  lower <- pmax(best$par - 6 * spread, vapply(limits, `[`, 1, 1L))
  upper <- pmin(best$par + 6 * spread, vapply(limits, `[`, 1, 2L))
  for (d in seq_len(free)) {
    for (side in c(-1, 1)) {
      repeat {
        edge <- envelope_edge(density, lower, upper, d, side)
        if (edge < peak - 30) break
        width <- upper[d] - lower[d]
        if (side < 0) lower[d] <- max(lower[d] - width, limits[[d]][1L])
        else upper[d] <- min(upper[d] + width, limits[[d]][2L])
        at_limit <- if (side < 0) lower[d] == limits[[d]][1L] else upper[d] == limits[[d]][2L]
        if (at_limit) break
      }
    }
  }
  # and pulled back in where a flat start made it far too wide
  for (d in seq_len(free)) {
    for (side in c(-1, 1)) {
      repeat {
        edge <- envelope_edge(density, lower, upper, d, side)
        inward <- if (side < 0) (lower[d] + best$par[d]) / 2 else (upper[d] + best$par[d]) / 2
        if (edge > peak - 60 || abs(inward - best$par[d]) < 1e-3) break
        if (side < 0) lower[d] <- inward else upper[d] <- inward
      }
    }
  }
  list(lower = lower, upper = upper, mode = best$par, peak = peak)
}

# The largest density along one side of the box.
envelope_edge <- function(density, lower, upper, d, side, points = 65L) {
  lines <- lapply(seq_along(lower), function(j) {
    if (j == d) if (side < 0) lower[j] else upper[j] else seq(lower[j], upper[j], length.out = points)
  })
  max(density(as.matrix(expand.grid(lines))))
}

# expm1(x) - x, from its series where x is small and the two would cancel.
expm1_less_identity <- function(x) {
  out <- expm1(x) - x
  small <- abs(x) < 0.5
  y <- x[small]
  series <- numeric(length(y))
  for (k in 20:2) series <- (series + 1 / factorial(k)) * y
  out[small] <- series * y
  out
}
