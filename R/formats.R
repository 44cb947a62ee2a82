# Numbers as the package's messages and printed results show them.

# A number of seconds in the unit a reader takes in at a glance, for the
# refusals of work out of reach.
duration <- function(seconds) {
  units <- c(seconds = 1, minutes = 60, hours = 3600, days = 86400, years = 3.15576e7)
  unit <- max(which(seconds >= units), 1L)
  value <- signif(seconds / units[[unit]], 2)
  paste(format(value), if (value == 1) sub("s$", "", names(units)[unit]) else names(units)[unit])
}

# Counts in full, with thousands marked, never as 1e+05.
format_count <- function(x) format(x, big.mark = ",", scientific = FALSE, trim = TRUE)
