# The package's floors, read off its source files: front ends (api-*.R:
# the exported functions, the methods and their helpers) check their
# arguments through the gate (gate.R), then call engines (law-, draw-,
# fit-, choose-); engines only compute; the numeric base (every other file)
# calls nothing above it. A name counts as used wherever it appears, called
# or handed on as a value (to vapply(), say).

source_files <- function() {
  # the source tree when run from it, the unpacked tarball under R CMD check
  for (folder in c(test_path("..", "..", "R"), test_path("..", "..", "00_pkg_src", "dovix", "R"))) {
    files <- list.files(folder, "\\.R$", full.names = TRUE)
    if (length(files)) return(files)
  }
  character()
}

floor_of <- function(file) {
  ifelse(startsWith(file, "api-"), "front",
         ifelse(file == "gate.R", "gate",
                ifelse(grepl("^(law|draw|fit|choose)-", file), "engine", "base")))
}

# Every name assigned at the top level of a file, with its file.
top_level_names <- function(files) {
  rows <- lapply(files, function(f) {
    names <- vapply(Filter(function(e) is.call(e) && identical(e[[1L]], as.name("<-")) &&
                             is.name(e[[2L]]), as.list(parse(f, keep.source = FALSE))),
                    function(e) as.character(e[[2L]]), "")
    data.frame(name = names, file = rep(basename(f), length(names)))
  })
  do.call(rbind, rows)
}

# Who uses whom: for each name defined, the other names its function, or
# the functions its list holds (the families of laws, the kinds of runs),
# mention.
uses_of <- function(defined, ns) {
  rows <- lapply(unique(defined$name), function(name) {
    object <- get(name, ns)
    held <- if (is.function(object)) list(object) else if (is.list(object)) Filter(is.function, object)
    used <- unique(unlist(lapply(held, function(f) unlist(codetools::findGlobals(f, merge = FALSE)))))
    used <- setdiff(intersect(used, defined$name), name)
    data.frame(from = rep(name, length(used)), to = used)
  })
  uses <- do.call(rbind, rows)
  file <- setNames(defined$file, defined$name)
  uses$from_file <- unname(file[uses$from])
  uses$to_file <- unname(file[uses$to])
  uses
}

# The uses that break a floor: the gate and the base look only down, engines
# at engines and the base, and nothing outside the front ends' files at
# what is in them.
floor_breaches <- function(uses) {
  from <- floor_of(uses$from_file)
  to <- floor_of(uses$to_file)
  allowed <- from == "front" |
    (from == "gate" & to %in% c("gate", "base")) |
    (from == "engine" & to %in% c("engine", "base")) |
    (from == "base" & to == "base")
  uses[!allowed, c("from", "from_file", "to", "to_file")]
}

# Files that use each other, through any chain of uses: a file in a cycle
# of the graph of files (front ends aside) reaches itself.
files_in_cycles <- function(uses) {
  edges <- unique(uses[uses$from_file != uses$to_file & floor_of(uses$from_file) != "front",
                       c("from_file", "to_file")])
  files <- unique(c(edges$from_file, edges$to_file))
  reach <- matrix(FALSE, length(files), length(files), dimnames = list(files, files))
  reach[cbind(edges$from_file, edges$to_file)] <- TRUE
  for (via in files) reach <- reach | outer(reach[, via], reach[via, ], `&`)
  files[diag(reach)]
}

layer_findings <- function(defined, uses) {
  list(defined_twice = sort(unique(defined$name[duplicated(defined$name)])),
       breaches = floor_breaches(uses),
       cycles = files_in_cycles(uses))
}

test_that("every name is defined once, every floor looks only down, and no files use each other in a circle", {
  skip_if_not_installed("codetools")
  files <- source_files()
  skip_if(length(files) == 0L, "the package's R sources are not beside the tests")
  ns <- asNamespace("dovix")
  defined <- top_level_names(files)
  # the sources are the installed package's
  expect_setequal(defined$name, intersect(ls(ns, all.names = TRUE), defined$name))
  findings <- layer_findings(defined, uses_of(defined, ns))
  expect_identical(findings$defined_twice, character())
  expect_identical(nrow(findings$breaches), 0L, info = paste(capture.output(print(findings$breaches)),
                                                             collapse = "\n"))
  expect_identical(findings$cycles, character())
  # no function calls an exported function or a method
  front <- c(getNamespaceExports("dovix"), getNamespaceInfo(ns, "S3methods")[, 3])
  uses <- uses_of(defined, ns)
  expect_identical(uses$from[uses$to %in% front], character())
})

test_that("the layer check fails on each kind of breach", {
  skip_if_not_installed("codetools")
  files <- source_files()
  skip_if(length(files) == 0L, "the package's R sources are not beside the tests")
  ns <- asNamespace("dovix")
  defined <- top_level_names(files)
  uses <- uses_of(defined, ns)
  # what each planted breach adds to the graph of uses, as the parser of a
  # function holding it would read it
  planted <- list(
    # a gate check handed to vapply() by an engine
    gate_as_value = codetools::findGlobals(function(x) vapply(x, check_flag, TRUE, "flag"),
                                           merge = FALSE)$variables,
    # a helper of a front end's file called by an engine
    front_helper = "fit_title",
    # the numeric base calling an engine
    base_to_engine = "openings_law"
  )
  from <- c(gate_as_value = "openings_chain", front_helper = "fit_partition", base_to_engine = "run_sum")
  file <- setNames(defined$file, defined$name)
  for (kind in names(planted)) {
    to <- intersect(planted[[kind]], defined$name)
    added <- rbind(uses, data.frame(from = from[[kind]], to = to, from_file = file[[from[[kind]]]],
                                    to_file = unname(file[to])))
    expect_gt(nrow(floor_breaches(added)), 0L, label = kind)
  }
  # a circle of two engine files, and a name defined in two files
  circle <- rbind(uses,
                  data.frame(from = "openings_law", to = "fit_prediction", from_file = file[["openings_law"]],
                             to_file = file[["fit_prediction"]]),
                  data.frame(from = "fit_prediction", to = "openings_law", from_file = file[["fit_prediction"]],
                             to_file = file[["openings_law"]]))
  expect_gt(length(files_in_cycles(circle)), 0L)
  twice <- rbind(defined, data.frame(name = "log_add", file = "draw-given-tables.R"))
  expect_identical(layer_findings(twice, uses)$defined_twice, "log_add")
})
