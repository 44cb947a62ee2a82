/* Test-only code, compiled by helper-compiled.R into a temporary library:
 * the seating rule as a plain table-by-table scan, fast enough to check the
 * package at many thousands of tables, and a user-supplied generator that
 * returns the uniforms a test chooses. */
#define R_NO_REMAP
#include <Rinternals.h>
#include <R_ext/Random.h>
#include <math.h>

/* The table the scan joins for `target`, or `tables` for a new one. */
static int scan_table(const int *occupancy, int tables, double alpha, double target)
{
    double cumulative = 0.0;
    int k = 0;
    for (; k < tables; ++k) {
        cumulative += (double) occupancy[k] - alpha;
        if (cumulative >= target)
            break;
    }
    return k;
}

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
        const int k = scan_table(occupancy, tables, alpha, REAL(u)[i - 1] * ((double) i + theta));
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

/* Uniforms for `count` customers after the prefix, each aimed at the
 * scan's running sum at a table boundary, or one step to either side of
 * it, where no bound on the rounding can tell the tables apart; with the
 * labels the scan gives them.  Tables are picked by a fixed generator,
 * most of them early in the list, where the sum crosses its binades.
 * With spread > 0 the aims miss the sum by 2^j grid steps, j = 0 .. spread,
 * at tables picked evenly, or among the `newest` tables when that is > 0:
 * targets that only a sharp enough bound places. */
SEXP boundary_uniforms(SEXP prefix, SEXP alpha_, SEXP theta_, SEXP count_, SEXP seed_,
                       SEXP spread_, SEXP newest_)
{
    const R_xlen_t seated = Rf_xlength(prefix);
    const double alpha = REAL(alpha_)[0], theta = REAL(theta_)[0];
    const int count = INTEGER(count_)[0];
    unsigned long long state = (unsigned long long) INTEGER(seed_)[0];
    const int spread = INTEGER(spread_)[0], newest = INTEGER(newest_)[0];
    int *occupancy = (int *) R_alloc(seated + count, sizeof(int));
    int tables = 0;
    for (R_xlen_t i = 0; i < seated; ++i) {
        const int k = INTEGER(prefix)[i] - 1;
        if (k == tables)
            occupancy[tables++] = 0;
        ++occupancy[k];
    }
    SEXP u = PROTECT(Rf_allocVector(REALSXP, count));
    SEXP label = PROTECT(Rf_allocVector(INTSXP, count));
    for (int j = 0; j < count; ++j) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double v = (double) (state >> 11) * 0x1p-53;
        const int p = newest > 0 ? tables - 1 - (int) (newest * v)
                                 : (int) (tables * (spread > 0 ? v : v * v * v));
        const int side = (int) ((state >> 3) % 3) - 1;
        double sum = 0.0;
        for (int k = 0; k <= p; ++k)
            sum += (double) occupancy[k] - alpha;
        double aim = side == 0 ? sum : nextafter(sum, side * HUGE_VAL);
        if (spread > 0 && side != 0) {
            const int j = (int) ((state >> 7) % (unsigned long long) (spread + 1));
            aim = sum + ldexp(aim - sum, j);  /* one step, 2^j times */
        }
        const double scale = (double) (seated + j) + theta;
        double uniform = aim / scale;
        if (uniform >= 1.0)
            uniform = nextafter(1.0, 0.0);
        const int k = scan_table(occupancy, tables, alpha, uniform * scale);
        if (k == tables)
            occupancy[tables++] = 0;
        ++occupancy[k];
        REAL(u)[j] = uniform;
        INTEGER(label)[j] = k + 1;
    }
    SEXP out = PROTECT(Rf_allocVector(VECSXP, 2));
    SET_VECTOR_ELT(out, 0, u);
    SET_VECTOR_ELT(out, 1, label);
    UNPROTECT(3);
    return out;
}
