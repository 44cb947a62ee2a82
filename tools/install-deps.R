# Installs what building and checking the package needs beyond R itself:
# testthat for the tests and litedown, which builds the vignette without
# pandoc. Packages already present are left alone, so a second run is quick.
#
#   Rscript tools/install-deps.R
needed <- c("testthat", "litedown")
missing <- needed[!vapply(needed, requireNamespace, logical(1), quietly = TRUE)]
if (length(missing)) {
  repos <- getOption("repos")
  if (is.null(repos) || identical(unname(repos["CRAN"]), "@CRAN@"))
    repos <- c(CRAN = "https://cloud.r-project.org")
  message("installing ", paste(missing, collapse = ", "))
  install.packages(missing, repos = repos, quiet = TRUE)
  still <- missing[!vapply(missing, requireNamespace, logical(1), quietly = TRUE)]
  if (length(still)) stop("could not install ", paste(still, collapse = ", "))
}
