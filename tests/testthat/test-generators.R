# Every generator R offers feeds the seating one uniform per customer after
# the first, through unif_rand(), whatever its kind.
test_that("every generator kind gives the reference draw and advances by n - 1 uniforms", {
  kinds <- c("Wichmann-Hill", "Marsaglia-Multicarry", "Super-Duper",
             "Mersenne-Twister", "Knuth-TAOCP", "Knuth-TAOCP-2002", "L'Ecuyer-CMRG")
  draws <- data.frame(n = c(1, 2, 300, 20000), alpha = c(0.5, 0, 0.4, 0.3),
                      theta = c(1, 2, 3, 2000))
  for (kind in kinds) {
    with_generator(kind, {
      for (r in seq_len(nrow(draws))) {
        with(draws[r, ], expect_scan_draw(r, n, alpha, theta))
      }
      set.seed(99)
      drawn <- rdovix(500, 4)
      set.seed(99)
      expect_identical(drawn, reference_draw(500, 0, 4), info = kind)
    })
  }
})

test_that("a user-supplied generator is used as it is", {
  u <- c(0.6, 0.5, 0.999, 0.001, 0.25)
  fed <- with_fed_uniforms(u, rgcrp(6, 0.5, 1))
  expect_identical(fed$value, reference_labels(u, 0.5, 1))
  expect_identical(fed$left, 0)
})

# Independent L'Ecuyer-CMRG streams, one per job, give the same draws
# whichever worker process runs a job, and however many workers there are,
# as the README's section on many cores says: with the jobs handed out in
# order or as workers come free, and in forked processes. Each job draws
# on the scan, on a tree planted early in a small draw, and on a large one.
test_that("parallel streams reproduce draws across worker processes", {
  jobs <- 6
  with_generator("L'Ecuyer-CMRG", {
    set.seed(2026)
    streams <- vector("list", jobs)
    streams[[1]] <- .Random.seed
    for (j in seq_len(jobs)[-1]) streams[[j]] <- parallel::nextRNGStream(streams[[j - 1]])
  })
  job <- function(stream) {
    assign(".Random.seed", stream, envir = globalenv())
    list(dovix::rgcrp(5000, alpha = 0.5, theta = 1), dovix::rgcrp(400, alpha = 0.9, theta = 1e3),
         dovix::rgcrp(30, alpha = 0, theta = 1), dovix::rgcrp(2e5, alpha = 0.75, theta = 10))
  }
  # each job sets the session's seed, and with it the generator's kind
  in_this_process <- with_generator("L'Ecuyer-CMRG", lapply(streams, job))
  # R CMD check allows two processes at once
  for (workers in 1:2) {
    cluster <- start_cluster(workers)
    parallel::clusterCall(cluster, .libPaths, .libPaths())
    in_order <- rev(parallel::parLapply(cluster, rev(streams), job))
    as_workers_come_free <- parallel::clusterApplyLB(cluster, streams, job)
    parallel::stopCluster(cluster)
    expect_identical(in_order, in_this_process, info = sprintf("%d workers", workers))
    expect_identical(as_workers_come_free, in_this_process,
                     info = sprintf("%d workers, load-balanced", workers))
  }
  if (.Platform$OS.type == "unix") {
    forked <- with_generator("L'Ecuyer-CMRG", parallel::mclapply(streams, job, mc.cores = 2))
    expect_identical(forked, in_this_process, info = "forked")
  }
  expect_false(identical(in_this_process[[1]], in_this_process[[2]]))
})

test_that("ten million customers are seated by the label rules", {
  for (params in list(c(0, 1), c(0.6, 5))) {
    set.seed(10)
    x <- rgcrp(1e7, params[1], params[2])
    expect_identical(length(x), 10000000L)
    expect_true(is.integer(x) && !anyNA(x))
    expect_identical(x[1], 1L)
    expect_true(all(x[-1] <= cummax(x)[-length(x)] + 1L))
  }
})
