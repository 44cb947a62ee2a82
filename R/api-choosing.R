# Parameters chosen from what a user expects of the number of tables.

theta_for_tables <- function(n, k, alpha = 0) {
  counts <- check_count_vector(n)
  targets <- check_number_vector(k, "k")
  discounts <- check_number_vector(alpha, "alpha")
  args <- recycle_parameters(list(n = counts, k = targets, alpha = discounts))
  if (any(!(args$k > 1 & args$k < args$n))) {
    refuse("`k` must lie strictly between 1 and `n`: one table is theta = -alpha, n tables theta = Inf",
           sys.call())
  }
  theta <- vapply(seq_along(args$n), function(j) solve_theta(args$n[j], args$k[j], args$alpha[j]),
                  numeric(1))
  shaped_like(theta, n, k, alpha)
}

# A prior for the number of tables chosen by two targets: its mean and
# standard deviation, or two points of its distribution function.
parameters_for_tables <- function(n, mean = NULL, sd = NULL, q = NULL, p = NULL) {
  n <- check_single_count(n, largest = 2^53 - 1)
  by_moments <- !is.null(mean) || !is.null(sd)
  if (by_moments == (!is.null(q) || !is.null(p))) {
    refuse("give either `mean` and `sd`, or two quantiles `q` and their probabilities `p`",
           sys.call())
  }
  call <- sys.call()
  if (by_moments) return(moments_targets(n, mean, sd, call))
  # the law itself may be out of reach at this n; say so as this call
  tryCatch(quantile_targets(n, q, p, call), error = function(e) {
    if (identical(conditionCall(e), call)) stop(e)
    refuse(paste("quantile targets need the law of K_n:", conditionMessage(e)), call)
  })
}
