test_that("exactly the two samplers are registered, with their arities", {
  routines <- getDLLRegisteredRoutines("dovix")
  arity <- vapply(routines$.Call, function(r) r$numParameters, integer(1))
  expect_identical(arity[order(names(arity))], c(gcrp_c = 3L, rdovix_c = 2L))
  expect_length(routines$.C, 0)
  expect_length(routines$.Fortran, 0)
  expect_length(routines$.External, 0)
})

test_that("unregistered symbols cannot be looked up", {
  expect_false(getLoadedDLLs()[["dovix"]][["dynamicLookup"]])
  # R_init_dovix is exported by the library, yet R must not find it by name
  expect_error(getNativeSymbolInfo("R_init_dovix", PACKAGE = "dovix"))
  expect_no_error(getNativeSymbolInfo("gcrp_c", PACKAGE = "dovix"))
})

test_that("R checks the argument count before a routine runs", {
  set.seed(2)
  before <- random_state()
  expect_error(.Call(C_gcrp_c, 3L, 0.5), "Incorrect number of arguments")
  expect_error(.Call(C_rdovix_c, 3L, 0.5, 1), "Incorrect number of arguments")
  expect_identical(random_state(), before)
})

test_that("the library exports its entry points and nothing else", {
  skip_on_os(c("windows", "mac", "solaris"))
  nm <- Sys.which("nm")
  skip_if(!nzchar(nm), "nm is not available")
  path <- getLoadedDLLs()[["dovix"]][["path"]]
  listing <- system2(nm, c("-D", "--defined-only", shQuote(path)), stdout = TRUE)
  symbols <- vapply(strsplit(trimws(listing), "[[:space:]]+"),
                    function(f) f[length(f)], character(1))
  expect_setequal(symbols, c("R_init_dovix", "rdovix_c", "gcrp_c"))
})
