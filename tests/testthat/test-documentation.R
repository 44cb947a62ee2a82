test_that("citation() gives a dated entry for this version without a warning", {
  expect_no_warning(entries <- citation("dovix"))
  description <- packageDescription("dovix")
  package_entry <- entries[[1]]
  expect_identical(package_entry$year, substr(description$Date, 1, 4))
  expect_match(package_entry$note, description$Version, fixed = TRUE)
})

test_that("the help pages are found by the names the process goes by", {
  wanted <- list(
    "Pitman-Yor" = c("rgcrp", "dgcrp", "dtables"),
    "Dirichlet process" = c("rdovix", "dgcrp", "dtables"),
    "Chinese restaurant" = c("rdovix", "rgcrp", "dgcrp", "dtables", "expected_tables")
  )
  for (term in names(wanted)) {
    found <- utils::help.search(term, package = "dovix")$matches
    expect_true(all(wanted[[term]] %in% found$Topic),
                info = sprintf("help.search(\"%s\") found %s", term, toString(found$Topic)))
  }
})
