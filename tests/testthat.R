library(testthat)
library(dovix)

test_check("dovix")
