# The kernel's count tree and rounding map against their verifiers, built by
# a small harness from the package's own sources in each form of the node
# operations. The sources are those of the tree being tested: beside the
# tests in a source checkout, or the copy R CMD check keeps.
kernel_sources <- function() {
  for (dir in c(file.path("..", "..", "src"), file.path("..", "..", "00_pkg_src", "dovix", "src"))) {
    if (file.exists(file.path(dir, "count_tree.cpp"))) return(normalizePath(dir))
  }
  NULL
}

# The forms of the node operations this processor can run: AVX2's only
# where it has AVX2.
node_forms <- function() c("vector", "plain", if (has_avx2()) "avx2")

structures_harness <- local({
  built <- list()
  function(form) {
    if (is.null(built[[form]])) {
      src <- kernel_sources()
      built[[form]] <<- compiled_sources(
        paste0("structures_", form),
        c(test_path("compiled", "structures.cpp"),
          file.path(src, c("count_tree.cpp", "rounding_map.cpp", "binade.cpp"))),
        headers = list.files(src, pattern = "[.]h$", full.names = TRUE),
        flags = switch(form, plain = "-DDOVIX_PLAIN_NODES", avx2 = "-mavx2 -DDOVIX_AVX2_NODES", ""))
    }
    built[[form]]
  }
})

# A restaurant of 5000 tables of 1 to 37 customers, with seats after
# planting at old tables, in the head and at new tables.
planted <- as.integer(1 + (seq_len(5000) * 7919) %% 37)
seats <- as.integer(c(3, 20, 4999, 5000, 5001, 17, 0, 5002, 300))

test_that("the count tree's verifier passes a sound tree and rejects each planted fault", {
  skip_if(is.null(kernel_sources()), "the kernel's sources are not at hand")
  for (form in node_forms()) {
    sound <- function(which) {
      .Call(getNativeSymbolInfo("corrupted_tree_sound", structures_harness(form)),
            planted, seats, as.integer(which))
    }
    expect_true(sound(0), label = form)
    for (which in 1:4) expect_false(sound(which), label = sprintf("%s, fault %d", form, which))
  }
})

test_that("the rounding map's verifier passes a sound map and rejects each planted fault", {
  skip_if(is.null(kernel_sources()), "the kernel's sources are not at hand")
  for (form in node_forms()) {
    for (alpha in c(0.5, 0.1, 0.9)) {
      map <- function(which) {
        .Call(getNativeSymbolInfo("corrupted_map_sound", structures_harness(form)),
              planted, seats, alpha, as.integer(which))
      }
      info <- sprintf("%s, alpha = %g", form, alpha)
      intact <- map(0)
      expect_identical(intact[1], 1L, label = info)
      expect_gte(intact[2], 3L, label = info)
      for (which in 1:4) expect_identical(map(which)[1], 0L, label = sprintf("%s, fault %d", info, which))
    }
  }
})
