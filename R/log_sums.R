# Sums of numbers held as their logarithms, which neither overflow nor
# underflow where the numbers themselves would.

# log(exp(a) + exp(b)), elementwise, without overflow or underflow.
log_add <- function(a, b) {
  larger <- pmax(a, b)
  out <- larger + log1p(exp(-abs(a - b)))
  out[larger == -Inf] <- -Inf
  out
}

# log(cumsum(exp(lp))), term by term, so that no term underflows: in blocks
# over which lp spans less than 600, each summed by cumsum() against its own
# largest term, where no term underflows either, and added to the sum
# before it.
cumulative_log_sum <- function(lp) {
  out <- numeric(length(lp))
  before <- -Inf
  start <- 1L
  while (start <= length(lp)) {
    rest <- lp[start:length(lp)]
    finite <- rest[is.finite(rest)]
    if (length(finite) == 0L) {
      out[start:length(lp)] <- before
      break
    }
    rest[!is.finite(rest)] <- finite[1L]  # a term of 0 widens no block
    end <- start - 1L + max(which(cummax(rest) - cummin(rest) < 600))
    block <- lp[start:end]
    top <- max(block)
    out[start:end] <- if (top == -Inf) before else log_add(before, top + log(cumsum(exp(block - top))))
    before <- out[end]
    start <- end + 1L
  }
  out
}

# log(1 - exp(lp)), for lp <= 0, keeping the digits of either side.
log_complement <- function(lp) {
  ifelse(lp > -log(2), log(-expm1(lp)), log1p(-exp(lp)))
}
