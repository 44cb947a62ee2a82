/* Test-only code, compiled by helper-compiled.R into a temporary library:
 * the seating rule as a plain table-by-table scan, fast enough to check the
 * package at many thousands of tables, and a user-supplied generator that
 * returns the uniforms a test chooses. */
#define R_NO_REMAP
#include <Rinternals.h>
#include <R_ext/Random.h>

/* Labels for n = length(u) + 1 customers, customer i + 1 drawing u[i]. */
SEXP linear_scan_labels(SEXP u, SEXP alpha_, SEXP theta_)
{
    const R_xlen_t n = Rf_xlength(u) + 1;
    const double alpha = REAL(alpha_)[0], theta = REAL(theta_)[0];
    SEXP label = PROTECT(Rf_allocVector(INTSXP, n));
    int *occupancy = (int *) R_alloc(n, sizeof(int));
    int *x = INTEGER(label);
    int tables = 1;
    x[0] = occupancy[0] = 1;
    for (R_xlen_t i = 1; i < n; ++i) {
        const double target = REAL(u)[i - 1] * ((double) i + theta);
        double cumulative = 0.0;
        int k = 0;
        for (; k < tables; ++k) {
            cumulative += (double) occupancy[k] - alpha;
            if (cumulative >= target)
                break;
        }
        if (k == tables)
            occupancy[tables++] = 0;
        ++occupancy[k];
        x[i] = k + 1;
    }
    UNPROTECT(1);
    return label;
}

/* The generator behind RNGkind("user-supplied"): hands out the fed values
 * in order, then NaN; tests check how many are left after a draw. */
static SEXP fed = NULL;
static R_xlen_t fed_next;
static double current;

SEXP feed_uniforms(SEXP u)
{
    if (fed != NULL)
        R_ReleaseObject(fed);
    R_PreserveObject(u);
    fed = u;
    fed_next = 0;
    return R_NilValue;
}

SEXP uniforms_left(void)
{
    return Rf_ScalarReal(fed == NULL ? 0.0 : (double) (Rf_xlength(fed) - fed_next));
}

double *user_unif_rand(void)
{
    current = fed != NULL && fed_next < Rf_xlength(fed) ? REAL(fed)[fed_next++] : R_NaN;
    return &current;
}
