#!/usr/bin/env bash
# Installs what building and checking the package needs beyond R and its
# compilers, and leaves alone whatever is already there, so a second run is
# quick:
#   - testthat, for the tests, and litedown, which builds the vignette
#     without pandoc (from CRAN);
#   - qpdf, which R CMD check --as-cran asks for as soon as a package ships
#     a vignette (from Debian's packages, so this step needs root).
#
#   bash tools/install-deps.sh
set -euo pipefail

if ! command -v qpdf > /dev/null; then
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get > /dev/null; then
    echo "qpdf is missing: install it with the system's package manager" >&2
    exit 1
  fi
  echo "installing qpdf"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq qpdf > /dev/null
fi

Rscript -e '
needed <- c("testthat", "litedown")
missing <- needed[!vapply(needed, requireNamespace, logical(1), quietly = TRUE)]
if (length(missing)) {
  # the repositories R is configured with, as install.packages() would use
  repos <- getOption("repos")
  repos <- repos[!is.na(repos) & nzchar(repos) & repos != "@CRAN@"]
  if (length(repos) == 0L) {
    stop("R has no package repository configured, so ", paste(missing, collapse = ", "),
         " cannot be installed: set one with options(repos = ...) in an Rprofile, ",
         "or install them by hand", call. = FALSE)
  }
  message("installing ", paste(missing, collapse = ", "), " from ", paste(repos, collapse = ", "))
  install.packages(missing, repos = repos, quiet = TRUE)
  still <- missing[!vapply(missing, requireNamespace, logical(1), quietly = TRUE)]
  if (length(still)) stop("could not install ", paste(still, collapse = ", "))
}
'
