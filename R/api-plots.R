# Pictures of a fit and of a curve, in base graphics. Each sizes its
# margins to its own labels, keeps its key off what it draws and lists
# there only what it drew, and lets what the user passes in `...` (labels,
# a title, limits, log) override its defaults, as base R's plot methods do.

# The observed number of tables of each size against the fit's mean
# spectrum, with a band of probability `level` from a count law of the same
# mean and variance. The counts are drawn on a log(1 + y) axis, so that
# sizes with no table and means below one show as they are.
plot.gcrp_fit <- function(x, sizes = NULL, level = 0.95, ...) {
  with_front_call({
    data <- x$data
    # every size up to the largest table, so that no abundant species is
    # left out of the picture unsaid
    if (is.null(sizes)) sizes <- seq_len(max(data$size))
    sizes <- check_count_vector(sizes, "sizes")
    check_nonempty(sizes, "sizes")
    level <- check_level(level)
    spectrum <- fitted_spectrum(x, sizes, level)
    plot_spectrum(spectrum, level, tables_not_shown(data, sizes), ...)
    invisible(spectrum)
  })
}

# The curve: rarefied part solid, extrapolated part dashed, the band
# shaded, the observed sample marked, with a key; the coverage below it on
# request.
plot.tables_curve <- function(x, coverage = FALSE, ...) {
  with_front_call({
    coverage <- check_flag(coverage, "coverage")
    plot_curve(x, coverage, ...)
    invisible(x)
  })
}

# The tables a choice of sizes leaves out, so that the plot can say so, in
# the words of what is counted: tables of sizes, or species detected in
# numbers of units.
tables_not_shown <- function(data, sizes, words = "%s tables of sizes %s to %s") {
  left_out <- !(data$size %in% sizes) & data$count > 0
  list(tables = sum(data$count[left_out]), sizes = if (any(left_out)) range(data$size[left_out]),
       words = words)
}

# An incidence fit's detection spectrum, the species detected in r units,
# drawn as a partition fit's spectrum is: against each count's exact law,
# Poisson under the buffet and binomial over the N species under the
# beta-Bernoulli model.
plot.incidence_fit <- function(x, detections = NULL, level = 0.95, ...) {
  with_front_call({
    data <- x$data
    if (is.null(detections)) detections <- seq_len(max(data$size))
    detections <- check_count_vector(detections, "detections")
    check_nonempty(detections, "detections")
    level <- check_level(level)
    spectrum <- incidence_spectrum(x, detections, level)
    drawn <- spectrum
    names(drawn)[names(drawn) == "detections"] <- "size"
    unshown <- tables_not_shown(data, detections, "%s species detected in %s to %s units")
    do.call(plot_spectrum, c(list(drawn, level, unshown),
                             with_labels(list(...), "units a species is detected in, r",
                                         "species detected in r units")))
    invisible(spectrum)
  })
}

# An incidence curve, drawn as a tables curve is, with the sampling units
# on the x axis.
plot.incidence_curve <- function(x, coverage = FALSE, ...) {
  with_front_call({
    coverage <- check_flag(coverage, "coverage")
    seen <- attr(x, "observed")
    drawn <- data.frame(size = x$units, expected = x$expected, lower = x$lower, upper = x$upper,
                        coverage = x$coverage)
    attr(drawn, "observed") <- c(n = seen[["units"]], k = seen[["k"]])
    attr(drawn, "level") <- attr(x, "level")
    do.call(plot_curve, c(list(drawn, coverage), with_labels(list(...), "sampling units", "species")))
    invisible(x)
  })
}

# The user's arguments, with axis titles of one's own where they gave none.
with_labels <- function(dots, xlab, ylab) {
  if (is.null(dots$xlab)) dots$xlab <- xlab
  if (is.null(dots$ylab)) dots$ylab <- ylab
  dots
}

# The spectrum on a log(1 + y) axis (or, with log = "" or "x" in `...`, a
# plain one), labelled in counts: the band as steps of counts, the mean as a
# line, the observed counts as points, zeros on the axis's floor. Sizes
# spanning more than two decades go on a log x axis, where the many large
# sizes with a table or none do not crowd out the small ones.
plot_spectrum <- function(spectrum, level, unshown, ...) {
  dots <- list(...)
  # mgp as it was; the margins stay, so that what is added to the plot
  # lands where it should
  old <- par("mgp")
  on.exit(par(mgp = old))
  y_logged <- is.null(dots$log) || grepl("y", dots$log)
  lift <- if (y_logged) log1p else identity
  x_logged <- if (is.null(dots$log)) spans_decades(spectrum$size) else grepl("x", dots$log)
  frame <- list(x = spectrum$size, y = lift(spectrum$expected), type = "n",
                ylim = c(0, max(c(spectrum$observed, spectrum$upper, 1))),
                xlab = "table size l", ylab = "tables of size l")
  frame[names(dots)] <- dots
  user_ylim <- !is.null(dots$ylim)
  frame$ylim <- lift(frame$ylim)
  frame$log <- if (x_logged) "x" else ""
  widest <- count_labels(if (y_logged) log_count_ticks(expm1(headroom(frame$ylim)[2]), 0)
                         else pretty(headroom(frame$ylim)))
  band_drawn <- any(spectrum$upper > spectrum$lower)
  key <- spectrum_key(level, band_drawn)
  note <- not_shown_note(unshown)
  layout <- frame_layout(widest, key, outside = user_ylim, note = note, titled = !is.null(frame$main))
  open_frame(frame, layout)
  rects <- data.frame(left = spectrum$size - 0.5, right = spectrum$size + 0.5,
                      bottom = lift(spectrum$lower), top = lift(spectrum$upper))
  where <- key_position(key, spectrum_drawn(spectrum, rects, band_drawn, lift), layout,
                        c("topright", "topleft", "right", "top", "bottomleft", "bottomright", "left",
                          "bottom"))
  ticks <- if (y_logged) log_count_ticks(expm1(par("usr")[4]), label_gap()) else axTicks(2)
  draw_count_axes(ticks, lift)
  label_y_axis(frame$ylab, count_labels(ticks))
  rect(rects$left, rects$bottom, rects$right, rects$top, col = band_colour(), border = NA)
  if (length(spectrum$size) > 1) {
    lines(spectrum$size, lift(spectrum$expected), col = "steelblue", lwd = 2)
  } else {
    segments(rects$left, lift(spectrum$expected), rects$right, col = "steelblue", lwd = 2)
  }
  points(spectrum$size, lift(spectrum$observed), pch = 16)
  draw_key(key, where)
  if (!is.null(note)) mtext(note, side = 3, line = layout$note_line, adj = 1, cex = 0.8)
}

# What the spectrum covers, for placing the key off it: the band's steps
# where it has any width, the counts, and the mean's line.
spectrum_drawn <- function(spectrum, rects, band_drawn, lift) {
  list(rects = rbind(if (band_drawn) rects, point_rects(spectrum$size, lift(spectrum$observed))),
       runs = list(data.frame(x = spectrum$size, low = lift(spectrum$expected),
                              high = lift(spectrum$expected))))
}

not_shown_note <- function(unshown) {
  if (unshown$tables > 0) {
    paste("not shown:", sprintf(unshown$words, format_count(unshown$tables),
                                format_count(unshown$sizes[1]), format_count(unshown$sizes[2])))
  }
}

# The curve and, on request, its coverage, one panel each, on one x axis.
# The sizes are marked where the curve was worked out, so that a kink
# between sparse sizes is not read as a feature; the observed sample is
# always in view, and both parts of the curve run to it. What the user
# passes in `...` sets the first panel; its x limits and log x hold for
# both, so that the panels line up.
plot_curve <- function(x, coverage, ...) {
  # a size asked for twice is the same point of the curve: drawn once
  curve <- x[order(x$size), ]
  curve <- curve[!duplicated(curve$size), ]
  seen <- attr(x, "observed")
  dots <- list(...)
  # one panel and mgp as they were; the margins stay, so that what is added
  # to the last panel lands where it should
  old <- list(mfrow = par("mfrow"), mgp = par("mgp"))
  on.exit(par(old))
  par(mfrow = if (coverage) c(2, 1) else c(1, 1))
  x_logged <- !is.null(dots$log) && grepl("x", dots$log)
  if (x_logged) curve <- curve[curve$size > 0, ]
  parts <- curve_parts(curve, seen)
  frame <- list(x = curve$size, y = curve$expected, type = "n",
                xlim = range(c(curve$size, seen[["n"]])),
                ylim = range(c(curve$lower, curve$upper, curve$expected, seen[["k"]]), na.rm = TRUE),
                xlab = "sample size", ylab = "tables")
  frame[names(dots)] <- dots
  coverage_pieces <- if (coverage) coverage_parts(curve, seen)
  coverage_frame <- if (coverage) coverage_panel_frame(curve, coverage_pieces, frame)
  widest <- c(count_labels(pretty(headroom(frame$ylim))),
              if (coverage) format(pretty(headroom(coverage_frame$ylim))))
  key <- curve_key(parts, attr(x, "level"))
  layout <- frame_layout(widest, key, outside = !is.null(dots$ylim), titled = !is.null(frame$main))
  open_frame(frame, layout)
  where <- key_position(key, curve_drawn(parts), layout, curve_key_places())
  ticks <- axTicks(2)
  draw_count_axes(ticks, identity)
  label_y_axis(frame$ylab, count_labels(ticks))
  draw_curve_parts(parts)
  draw_key(key, where)
  if (coverage) plot_coverage(coverage_pieces, coverage_frame, widest)
}

# The coverage panel: the same sizes, colours and line types as the curve
# above it, on a y range fitted to the coverages, which often all lie near 1.
plot_coverage <- function(parts, frame, widest) {
  key <- curve_key(parts, NULL)
  layout <- frame_layout(widest, key, outside = FALSE, titled = FALSE)
  open_frame(frame, layout)
  where <- key_position(key, curve_drawn(parts), layout, curve_key_places())
  ticks <- axTicks(2)
  draw_count_axes(ticks, identity, counts = FALSE)
  label_y_axis(frame$ylab, format(ticks))
  draw_curve_parts(parts)
  draw_key(key, where)
}

# Where a curve's key goes first: the corners a rising curve leaves free.
curve_key_places <- function() {
  c("topleft", "bottomright", "top", "left", "bottom", "right", "topright", "bottomleft")
}

# The coverage panel's frame: the first panel's x axis (limits and log x),
# its x label, and a y range of the coverages themselves.
coverage_panel_frame <- function(curve, parts, frame) {
  values <- c(curve$coverage, parts$sample$y)
  list(x = curve$size, y = curve$coverage, type = "n", xlim = frame$xlim,
       ylim = widened(range(values[is.finite(values)])),
       log = if (!is.null(frame$log) && grepl("x", frame$log)) "x" else "",
       xlab = frame$xlab, ylab = "coverage")
}

# A range wide enough to draw in, where every value is the same.
widened <- function(range) if (diff(range) < 1e-6) range + c(-0.01, 0.01) else range

# The pieces of a curve: the rarefied line up to the observed sample (the
# rarefied mean there is k itself), the extrapolated line from it, the band
# through it (where it has no width), the sizes worked out, and the sample.
curve_parts <- function(curve, seen) {
  n <- seen[["n"]]
  k <- seen[["k"]]
  at_n <- if (!any(curve$size == n)) data.frame(size = n, expected = k, lower = k, upper = k)
  band <- rbind(curve[c("size", "expected", "lower", "upper")], at_n)
  # where the curve has no band (iNEXT's Chao2 extrapolation), none is drawn
  band <- band[!is.na(band$lower), ]
  band <- band[order(band$size), ]
  below <- curve$size < n
  above <- curve$size > n
  list(rarefied = if (any(below)) {
         data.frame(x = c(curve$size[below], n), y = c(curve$expected[below], k))
       },
       extrapolated = if (any(above)) data.frame(x = c(n, curve$size[above]),
                                                 y = c(k, curve$expected[above])),
       band = if (nrow(band) > 1 && any(band$upper > band$lower, na.rm = TRUE)) band,
       marks = data.frame(x = curve$size, y = curve$expected),
       sample = data.frame(x = n, y = k))
}

# The pieces of the coverage: below n the sample's own coverage, from n on
# the model's, which need not meet it, so the rarefied line stops short of
# the observed sample and the extrapolated one starts from it. The
# coverage at n is the curve's where n is one of its sizes, else the
# observed one if the curve carries it.
coverage_parts <- function(curve, seen) {
  n <- seen[["n"]]
  at_n <- curve$coverage[curve$size == n]
  if (!length(at_n) && "coverage" %in% names(seen)) at_n <- seen[["coverage"]]
  below <- curve$size < n
  above <- curve$size > n
  list(rarefied = if (sum(below) > 1) data.frame(x = curve$size[below], y = curve$coverage[below]),
       extrapolated = if (any(above) && length(at_n) || sum(above) > 1) {
         data.frame(x = c(if (length(at_n)) n, curve$size[above]),
                    y = c(at_n, curve$coverage[above]))
       },
       marks = data.frame(x = curve$size, y = curve$coverage),
       sample = if (length(at_n)) data.frame(x = n, y = at_n))
}

# What a curve's pieces cover, for placing the key off them.
curve_drawn <- function(parts) {
  line_runs <- lapply(Filter(Negate(is.null), parts[c("rarefied", "extrapolated")]),
                      function(line) data.frame(x = line$x, low = line$y, high = line$y))
  band_run <- if (!is.null(parts$band)) {
    list(data.frame(x = parts$band$size, low = parts$band$lower, high = parts$band$upper))
  }
  list(rects = rbind(point_rects(parts$marks$x, parts$marks$y),
                     if (!is.null(parts$sample)) point_rects(parts$sample$x, parts$sample$y)),
       runs = c(line_runs, band_run))
}

draw_curve_parts <- function(parts) {
  if (!is.null(parts$band)) {
    polygon(c(parts$band$size, rev(parts$band$size)), c(parts$band$lower, rev(parts$band$upper)),
            col = band_colour(), border = NA)
  }
  if (!is.null(parts$rarefied)) lines(parts$rarefied$x, parts$rarefied$y, col = "steelblue", lwd = 2)
  if (!is.null(parts$extrapolated)) {
    lines(parts$extrapolated$x, parts$extrapolated$y, col = "steelblue", lwd = 2, lty = 2)
  }
  points(parts$marks$x, parts$marks$y, pch = 20, cex = 0.6, col = "steelblue")
  if (!is.null(parts$sample)) points(parts$sample$x, parts$sample$y, pch = 16)
}

band_colour <- function() adjustcolor("steelblue", 0.25)

# The key's entries for what a curve panel drew, and only those.
curve_key <- function(parts, level) {
  entries <- list(
    rarefied = list(legend = "rarefied", lty = 1, lwd = 2, pch = 20, pt.cex = 0.6, col = "steelblue"),
    extrapolated = list(legend = "extrapolated", lty = 2, lwd = 2, pch = 20, pt.cex = 0.6,
                        col = "steelblue"),
    band = list(legend = sprintf("%g%% band", 100 * level), lty = NA, lwd = NA, pch = 15, pt.cex = 2,
                col = band_colour()),
    sample = list(legend = "observed sample", lty = NA, lwd = NA, pch = 16, pt.cex = 1, col = "black"))
  key_of(entries[names(entries)[!vapply(parts[names(entries)], is.null, logical(1))]])
}

spectrum_key <- function(level, band_drawn) {
  entries <- list(
    list(legend = "observed", lty = NA, lwd = NA, pch = 16, pt.cex = 1, col = "black"),
    list(legend = "expected", lty = 1, lwd = 2, pch = NA, pt.cex = 1, col = "steelblue"),
    if (band_drawn) list(legend = sprintf("%g%% band", 100 * level), lty = NA, lwd = NA, pch = 15,
                         pt.cex = 2, col = band_colour()))
  key_of(Filter(Negate(is.null), entries))
}

# Entries, one list each, as the arguments of legend().
key_of <- function(entries) {
  fields <- c("legend", "lty", "lwd", "pch", "pt.cex", "col")
  key <- lapply(setNames(fields, fields), function(field) unname(unlist(lapply(entries, `[[`, field))))
  c(key, list(bty = "n", cex = 0.85, inset = 0.02))
}

# Sizes from 1 to more than a hundred times that are read on a log axis.
spans_decades <- function(sizes) {
  positive <- sizes[sizes > 0]
  length(positive) == length(sizes) && max(positive) / min(positive) > 100
}

# Counts to label on a log(1 + y) axis: 0, 1 and the powers of ten first,
# then 5, 50, ... and 2, 20, ..., each where it leaves `gap` (on the
# log(1 + y) scale) to the labels already kept.
log_count_ticks <- function(top, gap) {
  decades <- 10^(0:max(0, ceiling(log10(max(top, 1)))))
  wanted <- c(0, decades, 5 * decades, 2 * decades)
  kept <- numeric(0)
  for (tick in wanted[wanted <= top]) {
    if (all(abs(log1p(tick) - log1p(kept)) >= gap)) kept <- c(kept, tick)
  }
  sort(kept)
}

# The room one axis label needs above the next, in user units.
label_gap <- function() 1.6 * strheight("0", units = "user", cex = 0.85)

# Counts as counts, each on its own: no "e+05", no "10.0" beside "0.5".
count_labels <- function(ticks) vapply(ticks, format_count, "")

# A range with the room above it that raising the frame for a key may add,
# so that the margin is wide enough for the labels it then gets.
headroom <- function(range) c(range[1], range[1] + 1.6 * diff(range))

# The margins, in lines: on the left the widest y label and the title next
# to it; on top a title only when one is given, and the key and a note
# when they go there.
frame_layout <- function(widest, key, outside, note = NULL, titled = FALSE) {
  label_lines <- max(strwidth(widest, units = "inches", cex = 0.85)) / inches_per_line()
  # legend() pads its rows by half a row above and below
  key_lines <- if (outside) (key_rows(key, label_lines) + 1) * key$cex else 0
  note_lines <- if (is.null(note)) 0 else 1
  top <- key_lines + note_lines
  list(mar = c(3.4, label_lines + 2.2, top + if (titled) 2 else 0.6, 1),
       outside = outside, note_line = key_lines + 0.2, title_line = top + 0.6)
}

inches_per_line <- function() par("csi") * par("mex")

# How many rows an outside key takes for its columns, which legend() makes
# as wide as its widest entry, to fit across the plot.
key_rows <- function(key, label_lines) {
  column_inches <- max(strwidth(key$legend, units = "inches", cex = key$cex)) +
    5 * strwidth("0", units = "inches", cex = key$cex)
  plot_inches <- par("fin")[1] - (label_lines + 3.2) * inches_per_line()
  ceiling(length(key$legend) / max(1, floor(plot_inches / column_inches)))
}

# The frame without axes, its margins set, its labels and title placed by
# the layout rather than by par("mgp").
open_frame <- function(frame, layout) {
  par(mar = layout$mar, mgp = c(2.1, 0.6, 0))
  title_text <- frame$main
  frame$main <- NULL
  frame$ylab <- ""
  frame$xaxt <- "n"
  frame$yaxt <- "n"
  do.call(plot, frame)
  if (!is.null(title_text)) title(main = title_text, line = layout$title_line)
}

# Where the key goes: the first of `places` whose box meets nothing drawn;
# when none is free, the top of the frame is raised to make room, or, where
# the user fixed the y limits, the key goes above the frame.
key_position <- function(key, drawn, layout, places) {
  if (layout$outside) return("outside")
  for (place in places) {
    box <- do.call(legend, c(list(place), key, list(plot = FALSE)))$rect
    if (!box_meets(box, drawn)) return(place)
  }
  box <- do.call(legend, c(list(places[1]), key, list(plot = FALSE)))$rect
  raise_frame_top(box$h / diff(par("usr")[3:4]) + key$inset)
  places[1]
}

# Raise the frame's top so that a key taking `share` of its height fits
# above all that is drawn, which stays within the old top.
raise_frame_top <- function(share) {
  usr <- par("usr")
  share <- min(share + 0.02, 0.6)
  unlog <- function(ends, logged) if (logged) 10^ends else ends
  top <- (usr[4] - share * usr[3]) / (1 - share)
  # a new window rather than par(usr =), which leaves a log axis's ticks unset
  plot.window(unlog(usr[1:2], par("xlog")), unlog(c(usr[3], top), par("ylog")),
              log = paste(c(if (par("xlog")) "x", if (par("ylog")) "y"), collapse = ""),
              xaxs = "i", yaxs = "i")
}

draw_key <- function(key, where) {
  if (identical(where, "outside")) {
    rows <- key_rows(key, par("mar")[2] - 2.2)
    do.call(legend, c(list("bottom"), key[names(key) != "inset"],
                      list(inset = c(0, 1), xpd = NA, ncol = ceiling(length(key$legend) / rows))))
  } else {
    do.call(legend, c(list(where), key))
  }
}

# Whether a key's box, padded by half a character, meets what is drawn:
# rectangles (points as rectangles of no size), and runs of (x, low, high)
# joined by straight lines, as lines() and polygon() join them.
box_meets <- function(box, drawn) {
  # par("cxy") is in data units on a log axis; half a character, from inches
  usr <- par("usr")
  pad <- par("cin") * par("cex") / par("pin") * c(diff(usr[1:2]), diff(usr[3:4])) / 2
  edges <- c(left = box$left - pad[1], right = box$left + box$w + pad[1],
             bottom = box$top - box$h - pad[2], top = box$top + pad[2])
  rects <- drawn$rects
  if (!is.null(rects) && nrow(rects)) {
    rects <- data.frame(left = user_x(rects$left), right = user_x(rects$right),
                        bottom = user_y(rects$bottom), top = user_y(rects$top))
    if (any(rects$left <= edges[["right"]] & rects$right >= edges[["left"]] &
              rects$bottom <= edges[["top"]] & rects$top >= edges[["bottom"]], na.rm = TRUE)) {
      return(TRUE)
    }
  }
  any(vapply(drawn$runs, run_meets, logical(1), edges = edges))
}

run_meets <- function(run, edges) {
  x <- user_x(run$x)
  kept <- is.finite(x) & is.finite(user_y(run$low)) & is.finite(user_y(run$high))
  x <- x[kept]
  if (length(x) < 2) return(FALSE)
  from <- max(edges[["left"]], min(x))
  to <- min(edges[["right"]], max(x))
  if (from > to) return(FALSE)
  # dense enough that a line crossing the box is caught between samples
  at <- sort(unique(c(seq(from, to, length.out = 101), x[x >= from & x <= to])))
  # where a run passes one x twice, the most it spans there
  low <- stats::approx(x, user_y(run$low)[kept], at, ties = min)$y
  high <- stats::approx(x, user_y(run$high)[kept], at, ties = max)$y
  any(high >= edges[["bottom"]] & low <= edges[["top"]])
}

user_x <- function(x) if (par("xlog")) suppressWarnings(log10(x)) else x
user_y <- function(y) if (par("ylog")) suppressWarnings(log10(y)) else y

point_rects <- function(x, y) data.frame(left = x, right = x, bottom = y, top = y)

# The axes, labelled in full counts; on the x axis only whole sizes.
draw_count_axes <- function(y_ticks, lift, counts = TRUE) {
  x_ticks <- axTicks(1)
  x_ticks <- x_ticks[x_ticks == round(x_ticks)]
  axis(1, at = x_ticks, labels = count_labels(x_ticks), cex.axis = 0.85)
  axis(2, at = lift(y_ticks), labels = if (counts) count_labels(y_ticks) else format(y_ticks),
       las = 1, cex.axis = 0.85)
}

# The y title just outside the widest of the labels drawn.
label_y_axis <- function(ylab, labels) {
  width <- max(strwidth(labels, units = "inches", cex = 0.85)) / inches_per_line()
  title(ylab = ylab, line = par("mgp")[2] + width + 0.5)
}
