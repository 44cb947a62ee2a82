# Seating weights written as sums of terms that are all >= 0, so that none
# of them cancels at the edges of the parameter range (alpha near 1, theta
# near -alpha or -1). With `seated` customers at `tables` tables:
#
#   all choices    seated + theta          = (seated - 1) + (1 + theta)
#   a new table    theta + tables alpha    = (theta + alpha) + (tables - 1) alpha
#   old tables     seated - tables alpha   = (seated - tables) + tables (1 - alpha)
#
# 1 + theta and 1 - alpha are exact whenever they are small (Sterbenz), and
# theta + alpha is exactly 0 at theta = -alpha.
#
# A negative discount with theta = m |alpha| is sampling from m species:
# the opening weight is then |alpha| (m - tables), which reaches exactly 0
# once all m are seen, as the sum above need not when theta / |alpha| is
# m only to rounding.

total_weight <- function(seated, theta) (seated - 1) + (1 + theta)

opening_weight <- function(tables, alpha, theta) {
  weight <- (theta + alpha) + (tables - 1) * alpha
  if (!any(alpha < 0)) return(weight)
  finite <- rep_len(alpha < 0, length(weight))
  unseen <- species_count(alpha, theta) - tables
  weight[finite] <- (-alpha * pmax(unseen, 0))[finite]
  weight
}

# The number of species m = theta / |alpha| of a negative discount, made
# whole; the gate has checked that it is whole to rounding.
species_count <- function(alpha, theta) round(theta / -alpha)

# `kept`, the tables' share of the weight, may be passed when it is known.
staying_weight <- function(seated, tables, alpha, kept = tables * (1 - alpha)) {
  (seated - tables) + kept
}

# log(weight / total) for weights whose complement `total - weight` is known
# without cancellation: near 1 through log1p of the complement, and through
# the difference of logs where the ratio would underflow. Each value keeps a
# relative error of a few units in the last place.
log_share <- function(weight, complement, total) {
  total <- rep_len(total, length(weight))
  share <- weight / total
  out <- log(share)
  near_one <- complement < total / 2
  out[near_one] <- log1p(-complement[near_one] / total[near_one])
  underflow <- share < 2^-1000 & weight > 0
  out[underflow] <- log(weight[underflow]) - log(total[underflow])
  out
}
