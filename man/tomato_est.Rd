\name{tomato_est}
\alias{tomato_est}
\docType{data}
\title{Gene Counts in a Tomato Flower EST Library}
\description{
  How many genes were read once, twice, and so on, among 2586 expressed
  sequence tags (ESTs) of a tomato flower cDNA library, which showed 1825
  distinct genes: the classic example of predicting how many new genes
  further sequencing will find.
}
\usage{tomato_est}
\format{
  A one-dimensional \code{\link{table}} of 17 counts, what
  \code{table(sizes)} returns for the genes' read counts: element
  \code{"r"} is the number of genes read \code{r} times, for \code{r} = 1,
  \ldots, 14, 16, 23 and 27. The counts sum to 1825 genes, and the read
  counts they weigh to 2586 reads.
}
\details{
  As a partition, the reads are the customers and the genes the tables:
  \code{fit_gcrp(frequencies = tomato_est)} takes the data as they are.
}
\source{
  The frequencies as published by Mao (2004), and reused in the work on
  discovery probabilities by Lijoi, Mena and Prünster (2007) and Favaro,
  Lijoi, Mena and Prünster (2009). \file{tools/make-tomato.R} in the
  package's source tree writes the data file from them.
}
\references{
  \refMao{}

  \refLijoiMenaPrunster{}

  \refFavaroEtAl{}
}
\examples{
tomato_est
sum(tomato_est)                                   # genes
sum(as.numeric(names(tomato_est)) * tomato_est)   # reads
fit_gcrp(frequencies = tomato_est)
}
\keyword{datasets}
\concept{species sampling}
\concept{expressed sequence tags}
