# Draws of incidence data, unit by unit. Unit i detects each species
# already detected in m earlier units with chance (m - alpha) / (theta +
# i - 1), one uniform each in order of first detection, and then its new
# species: a Poisson number of mean mass lambda_i under the buffet,
# lambda_i = (theta + alpha)_(i-1) / (theta + 1)_(i-1), and under the
# beta-Bernoulli model a binomial number of the species not yet detected,
# each with chance -alpha / (theta + i - 1), the mean of its Beta(a, b)
# chance. The matrix has a row per species detected, in order of first
# detection, and a column per unit; time and memory grow with the species
# times the units.
draw_incidence <- function(units, model) {
  alpha <- model$alpha
  theta <- model$theta
  buffet <- is.infinite(model$species)
  # log lambda_i, i = 1, ..., T: each a step of the last, log((theta + alpha
  # + i - 1) / (theta + i)) = log1p(-(1 - alpha) / (theta + i))
  log_share <- if (buffet && units > 0) {
    c(0, cumsum(log1p(-(1 - alpha) / (theta + seq_len(units - 1)))))
  }
  detections <- numeric(0)
  rows <- vector("list", units)
  for (i in seq_len(units)) {
    total <- theta + i - 1
    found <- which(stats::runif(length(detections)) < (detections - alpha) / total)
    new <- if (buffet) {
      stats::rpois(1L, model$mass * exp(log_share[i]))
    } else {
      stats::rbinom(1L, model$species - length(detections), -alpha / total)
    }
    found <- c(found, length(detections) + seq_len(new))
    detections <- c(detections, numeric(new))
    detections[found] <- detections[found] + 1
    rows[[i]] <- found
  }
  out <- matrix(0L, length(detections), units)
  if (units > 0) out[cbind(unlist(rows), rep(seq_len(units), lengths(rows)))] <- 1L
  out
}
