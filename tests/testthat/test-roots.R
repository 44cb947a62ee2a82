# The regula falsi behind the finite fit's lattice, against functions
# steep enough that a bracket's value kept off its target shows: their
# roots known in closed form, the targets near either end of the bracket
# and in the middle, all solved in one call so that the settled ones drop
# out while the rest go on.

test_that("increasing_roots() meets each target within its tolerance at the closed-form root", {
  cases <- data.frame(
    f = c("power", "power", "power", "power", "exp", "exp", "exp", "logistic", "logistic",
          "logistic"),
    low = c(1e-3, 1e-3, 1e-3, 1e-3, -0.5, -0.5, -0.5, 0, 0, 0),
    high = c(2, 2, 2, 2, 0.5, 0.5, 0.5, 1, 1, 1),
    target = c(1e-3, 0.5, 3, 500, 1e-2, 1, 1e3, 1e-4, 0.5, 1 - 1e-4))
  curves <- list(
    power = list(f = function(x) x^9, root = function(t) t^(1 / 9), slope = function(x) 9 * x^8),
    exp = list(f = function(x) exp(30 * x), root = function(t) log(t) / 30,
               slope = function(x) 30 * exp(30 * x)),
    logistic = list(f = function(x) stats::plogis(40 * (x - 0.3)),
                    root = function(t) 0.3 + stats::qlogis(t) / 40,
                    slope = function(x) 40 * stats::dlogis(40 * (x - 0.3))))
  f <- function(x, at) vapply(seq_along(at), function(j) curves[[cases$f[at[j]]]]$f(x[j]), 1)
  every <- seq_len(nrow(cases))
  tol <- 1e-5
  root <- increasing_roots(f, cases$target, cases$low, cases$high, f(cases$low, every),
                           f(cases$high, every), tol = tol)
  for (i in every) {
    curve <- curves[[cases$f[i]]]
    true <- curve$root(cases$target[i])
    label <- sprintf("%s to %g", cases$f[i], cases$target[i])
    expect_lt(abs(curve$f(root[i]) - cases$target[i]), tol, label = label)
    # a value within tol puts the root within tol over the slope there
    expect_lte(abs(root[i] - true), tol / curve$slope(true), label = label)
  }
})
