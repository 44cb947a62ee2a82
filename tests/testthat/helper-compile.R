# Compiles C sources into a temporary shared library (never installed) and
# loads it: the tests' reference and the benchmarks' loops use it alike.
# `headers` (and a Makevars) are copied beside the sources, not compiled.
compile_library <- function(name, sources, headers = character()) {
  build <- tempfile(name)
  dir.create(build)
  file.copy(c(sources, headers), build)
  library_file <- file.path(build, paste0(name, .Platform$dynlib.ext))
  output <- system2(file.path(R.home("bin"), "R"),
                    c("CMD", "SHLIB", "-o", shQuote(library_file),
                      shQuote(file.path(build, basename(sources)))),
                    stdout = TRUE, stderr = TRUE)
  if (!file.exists(library_file)) stop("could not compile ", name, ":\n", paste(output, collapse = "\n"))
  dyn.load(library_file)
}
