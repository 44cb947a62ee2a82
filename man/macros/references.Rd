% The works cited on the help pages, each written once.
\newcommand{\refBlackwellMacQueen}{Blackwell, D. and MacQueen, J. B. (1973). Ferguson distributions via Pólya urn schemes. \emph{The Annals of Statistics}, \bold{1}(2), 353--355. \doi{10.1214/aos/1176342372}}
\newcommand{\refFerguson}{Ferguson, T. S. (1973). A Bayesian analysis of some nonparametric problems. \emph{The Annals of Statistics}, \bold{1}(2), 209--230. \doi{10.1214/aos/1176342360}}
\newcommand{\refAntoniak}{Antoniak, C. E. (1974). Mixtures of Dirichlet processes with applications to Bayesian nonparametric problems. \emph{The Annals of Statistics}, \bold{2}(6), 1152--1174. \doi{10.1214/aos/1176342871}}
\newcommand{\refAldous}{Aldous, D. J. (1985). Exchangeability and related topics. In \emph{École d'Été de Probabilités de Saint-Flour XIII -- 1983}, Lecture Notes in Mathematics \bold{1117}, 1--198. Springer. \doi{10.1007/BFb0099421}}
\newcommand{\refPitmanPartitions}{Pitman, J. (1995). Exchangeable and partially exchangeable random partitions. \emph{Probability Theory and Related Fields}, \bold{102}(2), 145--158. \doi{10.1007/BF01213386}}
\newcommand{\refPitmanYor}{Pitman, J. and Yor, M. (1997). The two-parameter Poisson-Dirichlet distribution derived from a stable subordinator. \emph{The Annals of Probability}, \bold{25}(2), 855--900. \doi{10.1214/aop/1024404422}}
\newcommand{\refPitmanBook}{Pitman, J. (2006). \emph{Combinatorial Stochastic Processes}. Lecture Notes in Mathematics \bold{1875}. Springer. \doi{10.1007/b11601500}}
\newcommand{\refGhosalVaart}{Ghosal, S. and van der Vaart, A. (2017). \emph{Fundamentals of Nonparametric Bayesian Inference}. Cambridge University Press. \doi{10.1017/9781139029834}}
\newcommand{\refSethuraman}{Sethuraman, J. (1994). A constructive definition of Dirichlet priors. \emph{Statistica Sinica}, \bold{4}(2), 639--650.}
\newcommand{\refMao}{Mao, C. X. (2004). Predicting the conditional probability of discovering a new class. \emph{Journal of the American Statistical Association}, \bold{99}(468), 1108--1118.}
\newcommand{\refLijoiMenaPrunster}{Lijoi, A., Mena, R. H. and Prünster, I. (2007). Bayesian nonparametric estimation of the probability of discovering new species. \emph{Biometrika}, \bold{94}(4), 769--786.}
\newcommand{\refFavaroEtAl}{Favaro, S., Lijoi, A., Mena, R. H. and Prünster, I. (2009). Bayesian non-parametric inference for species variety with a two-parameter Poisson-Dirichlet process prior. \emph{Journal of the Royal Statistical Society, Series B}, \bold{71}(5), 993--1008.}
\newcommand{\refYamatoSibuya}{Yamato, H. and Sibuya, M. (2000). Moments of some statistics of Pitman sampling formula. \emph{Bulletin of Informatics and Cybernetics}, \bold{32}(1), 1--10.}
\newcommand{\refFavaroConditional}{Favaro, S., Lijoi, A. and Prünster, I. (2013). Conditional formulae for Gibbs-type exchangeable random partitions. \emph{The Annals of Applied Probability}, \bold{23}(5), 1721--1754. \doi{10.1214/12-AAP843}}
\newcommand{\refFavaroDiscovery}{Favaro, S., Lijoi, A. and Prünster, I. (2012). A new estimator of the discovery probability. \emph{Biometrics}, \bold{68}(4), 1188--1196. \doi{10.1111/j.1541-0420.2012.01793.x}}
\newcommand{\refEscobarWest}{Escobar, M. D. and West, M. (1995). Bayesian density estimation and inference using mixtures. \emph{Journal of the American Statistical Association}, \bold{90}(430), 577--588. \doi{10.1080/01621459.1995.10476550}}
\newcommand{\refTeh}{Teh, Y. W. (2006). A Bayesian interpretation of interpolated Kneser-Ney. Technical Report TRA2/06, School of Computing, National University of Singapore.}
\newcommand{\refHurlbert}{Hurlbert, S. H. (1971). The nonconcept of species diversity: a critique and alternative parameters. \emph{Ecology}, \bold{52}(4), 577--586. \doi{10.2307/1934145}}
\newcommand{\refHeck}{Heck, K. L., van Belle, G. and Simberloff, D. (1975). Explicit calculation of the rarefaction diversity measurement and the determination of sufficient sample size. \emph{Ecology}, \bold{56}(6), 1459--1461. \doi{10.2307/1934716}}
\newcommand{\refChaoJost}{Chao, A. and Jost, L. (2012). Coverage-based rarefaction and extrapolation: standardizing samples by completeness rather than size. \emph{Ecology}, \bold{93}(12), 2533--2547. \doi{10.1890/11-1952.1}}
\newcommand{\refWatterson1977}{Watterson, G. A. (1977). Heterosis or neutrality? \emph{Genetics}, \bold{85}(4), 789--814.}
\newcommand{\refWatterson1978}{Watterson, G. A. (1978). The homozygosity test of neutrality. \emph{Genetics}, \bold{88}(2), 405--417.}
\newcommand{\refSlatkin1994}{Slatkin, M. (1994). \emph{Genetical Research}, \bold{64}(1), 71--74: the exact test of neutrality.}
\newcommand{\refSlatkin1996}{Slatkin, M. (1996). \emph{Genetical Research}, \bold{68}(3), 259--260: a correction to the exact test.}
\newcommand{\refStewart1977}{Stewart, F. M. (1977). Computer algorithm for obtaining a random set of allele frequencies for a locus in an equilibrium population. \emph{Genetics}, \bold{86}(2), 482--483.}
\newcommand{\refArratiaBarbourTavare}{Arratia, R., Barbour, A. D. and Tavaré, S. (2003). \emph{Logarithmic Combinatorial Structures: a Probabilistic Approach}. European Mathematical Society.}
\newcommand{\refClopperPearson}{Clopper, C. J. and Pearson, E. S. (1934). The use of confidence or fiducial limits illustrated in the case of the binomial. \emph{Biometrika}, \bold{26}(4), 404--413. \doi{10.1093/biomet/26.4.404}}
\newcommand{\refGnedinPitman}{Gnedin, A. and Pitman, J. (2006). Exchangeable Gibbs partitions and Stirling triangles. \emph{Journal of Mathematical Sciences}, \bold{138}(3), 5674--5685. \doi{10.1007/s10958-006-0335-z}}
\newcommand{\refChao1984}{Chao, A. (1984). Nonparametric estimation of the number of classes in a population. \emph{Scandinavian Journal of Statistics}, \bold{11}(4), 265--270.}
\newcommand{\refChao1987}{Chao, A. (1987). Estimating the population size for capture-recapture data with unequal catchability. \emph{Biometrics}, \bold{43}(4), 783--791. \doi{10.2307/2531532}}
\newcommand{\refTehJordanBealBlei}{Teh, Y. W., Jordan, M. I., Beal, M. J. and Blei, D. M. (2006). Hierarchical Dirichlet processes. \emph{Journal of the American Statistical Association}, \bold{101}(476), 1566--1581. \doi{10.1198/016214506000000302}}
\newcommand{\refPitmanCoagulation}{Pitman, J. (1999). Coalescents with multiple collisions. \emph{The Annals of Probability}, \bold{27}(4), 1870--1902. \doi{10.1214/aop/1022874819}}
\newcommand{\refGolubWelsch}{Golub, G. H. and Welsch, J. H. (1969). Calculation of Gauss quadrature rules. \emph{Mathematics of Computation}, \bold{23}(106), 221--230. \doi{10.1090/S0025-5718-69-99647-1}}
