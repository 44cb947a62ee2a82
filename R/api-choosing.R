# Parameters chosen from what a user expects of the number of tables.

theta_for_tables <- function(n, k, alpha = 0) {
  with_front_call({
    args <- gate_vectors(list(n = n), list(k = k, alpha = alpha), strict = TRUE)
    check_tables_between(args$n, args$k)
    theta <- vapply(seq_along(args$n), function(j) solve_theta(args$n[j], args$k[j], args$alpha[j]),
                    numeric(1))
    shaped_like(theta, n, k, alpha)
  })
}

# A prior for the number of tables chosen by two targets: its mean and
# standard deviation, or two points of its distribution function.
parameters_for_tables <- function(n, mean = NULL, sd = NULL, q = NULL, p = NULL) {
  with_front_call({
    n <- check_single_count(n, largest = 2^53 - 1)
    targets <- check_table_targets(n, mean, sd, q, p)
    found <- if (is.null(targets$q)) {
      moments_discount(n, targets$mean, targets$sd)
    } else {
      # the law itself may be out of reach at this n; say which law
      tryCatch(quantile_discount(n, targets$q, targets$p), dovix_beyond_reach = function(e) {
        beyond_reach(paste("quantile targets need the law of K_n:", conditionMessage(e)))
      })
    }
    check_target_reached(found)
    c(alpha = found$alpha, theta = found$theta)
  })
}
