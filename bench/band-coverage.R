# How often the predictive bands cover the new tables that the process
# itself brings: partitions of n customers drawn at known parameters,
# fitted, and the new tables among m more drawn given the partition,
# against the plug-in band and the band over the estimate's uncertainty
# (predict(band = "parameters")).
#
# First the two-parameter fits, then the finite-species ones: m species of
# symmetric Dirichlet(a) abundances (alpha = -a, theta = m a), fitted with
# finite = TRUE, continued by rcontinue() at the true parameters along one
# path of 10 n newcomers whose first n / 2, 2 n and 10 n give three
# horizons (each prefix of a continuation is itself one). Per cell:
# "drawn", the share of paths inside the band with its binomial SE, and
# "exact", the chance under the true parameters that the band holds the
# new tables given the partition (pnew_tables), averaged over the
# partitions: the same target with the future's noise integrated out.
# "uniform" counts the fits at alpha = -Inf. Then the cells whose drawn
# coverage lies more than 2 SE below the level, and the seconds that one
# predict() takes.
#
#   R CMD INSTALL . && Rscript bench/band-coverage.R [--quick] [--settings=8,9] [replicates] [cores]
#
# --quick: 100 replicates of the finite settings at n = 500 (about two
# minutes on three cores); otherwise 500 of every setting, about twenty.
library(dovix)
args <- commandArgs(trailingOnly = TRUE)
quick <- "--quick" %in% args
# --settings=8,9 runs only those rows of the finite settings below
only <- grep("^--settings=", args, value = TRUE)
args <- setdiff(args, c("--quick", only))
replicates <- if (length(args) >= 1L) as.integer(args[[1L]]) else if (quick) 100L else 500L
cores <- if (length(args) >= 2L) as.integer(args[[2L]]) else 3L
level <- 0.95
started <- Sys.time()

share_with_se <- function(hit) {
  p <- mean(hit)
  sprintf("%5.1f (%3.1f)", 100 * p, 100 * sqrt(p * (1 - p) / length(hit)))
}
inside <- function(band, truth) band$lower <= truth & truth <= band$upper
short_of_level <- function(hit) (mean(hit) - level) / sqrt(level * (1 - level) / length(hit)) < -2

# The two-parameter fits.
cases <- data.frame(alpha = c(0.5, 0.5, 0, 0.3), theta = c(5, 5, 10, 50), n = c(2000, 2000, 2000, 5000),
                    m = c(4000, 40000, 40000, 1e5))
if (quick) cases <- cases[1L, ]
if (length(only)) cases <- cases[0L, ]
two <- min(replicates, 200L)
cat(sprintf("Two-parameter fits: %d replicates of each case; %.0f%% bands; drawn coverage (SE)\n\n",
            two, 100 * level))
cat(sprintf("%-34s %-12s %-12s\n", "case", "plug-in", "parameters"))
for (r in seq_len(nrow(cases))) {
  covered <- simplify2array(parallel::mclapply(seq_len(two), function(i) {
    with(cases[r, ], {
      set.seed(1e4 * r + i)
      x <- rgcrp(n, alpha, theta)
      fit <- fit_gcrp(x)
      truth <- rnew_tables(1, m, n, max(x), alpha, theta)
      c(inside(predict(fit, m, level = level), truth),
        inside(predict(fit, m, level = level, band = "parameters"), truth))
    })
  }, mc.cores = cores))
  with(cases[r, ], cat(sprintf("%-34s %-12s %-12s\n",
                               sprintf("alpha %g, theta %g, n %g, m %g", alpha, theta, n, m),
                               share_with_se(covered[1, ]), share_with_se(covered[2, ]))))
}

# The finite-species fits.
settings <- expand.grid(a = c(0.3, 1, 3), species = c(50, 150, 1000), n = c(500, 2000))
chosen <- if (quick) which(settings$n == 500) else seq_len(nrow(settings))
if (length(only)) chosen <- as.integer(strsplit(sub("^--settings=", "", only[1L]), ",")[[1L]])

new_tables_among <- function(path, x, steps) {
  vapply(steps, function(j) {
    future <- path[seq_len(j)]
    length(unique(future[!future %in% x]))
  }, 1)
}

one_replicate <- function(setting, replicate) {
  n <- settings$n[setting]
  a <- settings$a[setting]
  species <- settings$species[setting]
  set.seed(1e5 * setting + replicate)
  x <- rgcrp(n, -a, species * a)
  k <- max(x)
  steps <- c(n / 2, 2 * n, 10 * n)
  path <- rcontinue(10 * n, x, -a, species * a)
  truth <- new_tables_among(path, x, steps)
  fit <- fit_gcrp(x, finite = TRUE)
  bands <- list(`plug-in` = predict(fit, steps, level = level),
                parameters = predict(fit, steps, level = level, band = "parameters"))
  do.call(rbind, lapply(names(bands), function(band) {
    b <- bands[[band]]
    data.frame(setting = setting, band = band, steps = steps, covered = inside(b, truth),
               exact = pnew_tables(b$upper, steps, n, k, -a, species * a) -
                 pnew_tables(b$lower - 1, steps, n, k, -a, species * a),
               uniform = is.infinite(coef(fit)[["alpha"]]))
  }))
}

jobs <- expand.grid(replicate = seq_len(replicates), setting = chosen)
rows <- parallel::mclapply(seq_len(nrow(jobs)), function(j) one_replicate(jobs$setting[j], jobs$replicate[j]),
                           mc.cores = cores)
failed <- vapply(rows, inherits, NA, "try-error")
if (any(failed)) cat(sum(failed), "replicates failed:", unique(vapply(rows[failed], as.character, "")), "\n")
results <- do.call(rbind, rows[!failed])

cat(sprintf("\nFinite-species fits: %d replicates per setting; %.0f%% bands; coverage in %%, drawn (SE) and exact\n\n",
            replicates, 100 * level))
cat(sprintf("%-4s %-4s %-3s %-5s %-7s | %-11s %-5s | %-11s %-5s\n", "n", "m", "a", "m_new", "uniform",
            "plug-in", "ex", "parameters", "ex"))
short <- c(`plug-in` = 0, parameters = 0)
lowest <- c(`plug-in` = 1, parameters = 1)
for (s in chosen) {
  for (steps in unique(results$steps[results$setting == s])) {
    here <- results[results$setting == s & results$steps == steps, ]
    cells <- vapply(names(short), function(band) {
      r <- here[here$band == band, ]
      short[[band]] <<- short[[band]] + short_of_level(r$covered)
      lowest[[band]] <<- min(lowest[[band]], mean(r$exact))
      sprintf("%s %5.1f", share_with_se(r$covered), 100 * mean(r$exact))
    }, "")
    cat(sprintf("%-4g %-4g %-3g %-5g %7d | %s\n", settings$n[s], settings$species[s], settings$a[s], steps,
                sum(here$uniform[here$band == "parameters"]), paste(cells, collapse = " | ")))
  }
}
cells <- length(unique(paste(results$setting, results$steps)))
cat(sprintf("\ncells (of %d) whose drawn coverage lies more than 2 SE below %.0f%%:\n", cells, 100 * level))
for (band in names(short)) {
  cat(sprintf("  %-10s %2d   (lowest exact coverage %.1f%%)\n", band, short[[band]], 100 * lowest[[band]]))
}

# The cost of one predict() at n = 1e4, three horizons, on one core.
timing_case <- function(seed, a, species) {
  set.seed(seed)
  x <- rgcrp(1e4, -a, species * a)
  fit <- fit_gcrp(x, finite = TRUE)
  steps <- c(5e3, 2e4, 1e5)
  each <- function(band) system.time(for (i in 1:5) predict(fit, steps, band = band))[["elapsed"]] / 5
  c(a = a, species = species, K = max(x), `plug-in` = each("plug-in"), parameters = each("parameters"))
}
timing <- rbind(timing_case(7, 0.3, 1000), timing_case(8, 1, 1000), timing_case(9, 1, 5000),
                timing_case(10, 3, 150), timing_case(11, 0.3, 50000))
cat("\nseconds per predict() at n = 1e4 (m = 5e3, 2e4, 1e5):\n")
print(round(timing, 3))
cat(sprintf("\nwall time %.1f min\n", as.numeric(difftime(Sys.time(), started, units = "mins"))))
