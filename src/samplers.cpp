#include "dovix.h"
#include <R_ext/Random.h>

/* Rf_error() unwinds with longjmp, so nothing in this file may own a
 * resource or have a destructor: only plain scalars and R-owned vectors. */

namespace {

/* Seats customers 1 .. n-1 given that customer 0 already sits alone at
 * table 1.  Table k+1 weighs occupancy[k] - alpha and a new table weighs
 * the rest of i + theta; the weights are never normalised, the target is
 * scaled instead.  With alpha = 0 every subtraction is exact, so the
 * one-parameter process runs through this same loop without changing a
 * single comparison. */
void seat_customers(int n, double alpha, double theta,
                    int *label, int *occupancy)
{
    int tables = 1;
    for (int i = 1; i < n; ++i) {
        const double target = unif_rand() * (static_cast<double>(i) + theta);
        double cumulative = 0.0;
        int k = 0;
        /* Ties join the existing table; a NaN target joins none. */
        while (k < tables) {
            cumulative += static_cast<double>(occupancy[k]) - alpha;
            if (cumulative >= target)
                break;
            ++k;
        }
        if (k == tables) {
            /* tables <= i < n: the new entry lies inside the vector. */
            occupancy[k] = 0;
            ++tables;
        }
        ++occupancy[k];
        label[i] = k + 1;
    }
}

/* Each argument is a scalar carried in an R vector; only element 0 is read,
 * but an empty vector has no element 0 to read. */
void require_element(SEXP x)
{
    if (Rf_xlength(x) < 1)
        Rf_error("each argument must have at least one element");
}

int first_integer(SEXP x)
{
    require_element(x);
    return INTEGER(x)[0];
}

double first_real(SEXP x)
{
    require_element(x);
    return REAL(x)[0];
}

/* Common to both routines once their parameters are accepted.  Every
 * refusal happens before the first allocation and before the generator is
 * touched, so a refused call leaves the random stream where it was. */
SEXP draw_partition(int n, double alpha, double theta)
{
    if (n < 0)  /* NA_INTEGER is negative too */
        Rf_error("n must be a non-negative integer");

    SEXP label = Rf_protect(Rf_allocVector(INTSXP, static_cast<R_xlen_t>(n)));
    SEXP occupancy = Rf_protect(Rf_allocVector(INTSXP, static_cast<R_xlen_t>(n)));
    if (n > 0) {
        INTEGER(label)[0] = 1;
        INTEGER(occupancy)[0] = 1;
    }

    GetRNGstate();
    seat_customers(n, alpha, theta, INTEGER(label), INTEGER(occupancy));
    PutRNGstate();

    Rf_unprotect(2);
    return label;
}

}  // namespace

SEXP rdovix_c(SEXP n, SEXP theta)
{
    const int customers = first_integer(n);
    const double concentration = first_real(theta);
    return draw_partition(customers, 0.0, concentration);
}

SEXP gcrp_c(SEXP n, SEXP alpha, SEXP theta)
{
    const int customers = first_integer(n);
    const double discount = first_real(alpha);
    const double concentration = first_real(theta);

    /* Ordered comparisons: a NaN passes both checks, and for alpha = 0 the
     * bound is -0.0, which admits theta = 0 and refuses any negative. */
    if (discount < 0.0 || discount >= 1.0)
        Rf_error("alpha must be in [0,1)");
    if (concentration < -discount)
        Rf_error("theta must be >= -alpha");

    return draw_partition(customers, discount, concentration);
}
