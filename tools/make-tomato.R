# Writes data/tomato_est.rda: the frequencies of gene counts in the tomato
# flower EST library as published by Mao (2004), 2586 reads of 1825 genes.
#
#   Rscript tools/make-tomato.R
sizes <- c(1:14, 16, 23, 27)
genes <- c(1434L, 253L, 71L, 33L, 11L, 6L, 2L, 3L, 1L, 2L, 2L, 1L, 1L, 1L, 2L, 1L, 1L)
tomato_est <- as.table(structure(genes, names = sizes))
names(dimnames(tomato_est)) <- "reads"
stopifnot(sum(tomato_est) == 1825, sum(sizes * tomato_est) == 2586)
save(tomato_est, file = "data/tomato_est.rda", version = 2)
