% The parameter ranges, as the argument lists give them, each written once.
\newcommand{\discountRange}{numbers in \eqn{[0, 1)}, or negative with \code{theta} \eqn{= m|\alpha|}{= m |alpha|} for a whole number \eqn{m} of species (see \code{\link{rgcrp}})}
\newcommand{\concentrationRange}{numbers \code{>= -alpha}, where \code{Inf} is allowed; with \code{alpha < 0}, \eqn{m|\alpha|}{m |alpha|}, finite}
