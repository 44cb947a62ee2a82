#ifndef DOVIX_H
#define DOVIX_H

#define R_NO_REMAP
#include <Rinternals.h>
#include <R_ext/Visibility.h>

/* The two .Call entry points; everything else in the library stays hidden. */
extern "C" {
attribute_visible SEXP rdovix_c(SEXP n, SEXP theta);
attribute_visible SEXP gcrp_c(SEXP n, SEXP alpha, SEXP theta);
}

#endif
