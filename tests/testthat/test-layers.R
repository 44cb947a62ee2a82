# The package's two floors: front ends (exported functions and S3 methods)
# check their arguments through the gate (check_*, gate_*, warn_*, read_*
# and refuse), then call engines; engines only compute. So no function calls
# a front end, and no engine calls the gate.
test_that("no function calls a front end, and no engine calls the gate", {
  skip_if_not_installed("codetools")
  ns <- asNamespace("dovix")
  front <- c(getNamespaceExports("dovix"), getNamespaceInfo(ns, "S3methods")[, 3])
  is_gate <- function(name) grepl("^(check|gate|warn|read)_", name) | name == "refuse"
  internal <- ls(ns)
  # functions, and the functions held in lists (the families of laws, the
  # kinds of runs)
  functions <- list()
  for (name in internal) {
    object <- get(name, ns)
    if (is.function(object)) functions[[name]] <- object
    if (is.list(object)) {
      held <- Filter(is.function, object)
      if (length(held)) functions[paste0(name, "$", seq_along(held))] <- held
    }
  }
  owner <- sub("\\$.*", "", names(functions))
  calls <- lapply(functions, function(f) {
    intersect(codetools::findGlobals(f, merge = FALSE)$functions, internal)
  })
  to_front <- lapply(calls, intersect, front)
  expect_identical(Filter(length, to_front), setNames(list(), character()))
  engine <- !owner %in% front & !is_gate(owner)
  to_gate <- lapply(calls[engine], function(called) called[is_gate(called)])
  expect_identical(Filter(length, to_gate), setNames(list(), character()))
  # the check can fail: the gate is called by front ends, and is not empty
  expect_true(any(vapply(calls[owner %in% front], function(called) any(is_gate(called)), NA)))
})
