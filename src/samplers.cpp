#include "dovix.h"
#include "count_tree.h"
#include "seating.h"
#include <R_ext/Random.h>

/* Rf_error() unwinds with longjmp, so nothing in this file may own a
 * resource or have a destructor: only plain scalars and R-owned vectors. */

namespace {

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

/* A draw of up to this many customers keeps its work vectors, some 70 kB,
 * in the routine's own frame: allocated afresh as R vectors each call, they
 * cost a page fault every 4 kB, a fifth of a draw of 10^4 customers. */
const int kFrameCustomers = 16384;
const int kLineInts = 64 / static_cast<int>(sizeof(int));

/* The count tree's nodes are 64-byte lines: started on a line boundary,
 * each is read with one cache line rather than two. */
int *on_line(int *work)
{
    const unsigned long long at = reinterpret_cast<unsigned long long>(work);
    return reinterpret_cast<int *>((at + 63) & ~63ULL);
}

/* Common to both routines once their parameters are accepted.  Every
 * refusal happens before the first allocation and before the generator is
 * touched, so a refused call leaves the random stream where it was. */
SEXP draw_partition(int n, double alpha, double theta)
{
    if (n < 0)  /* NA_INTEGER is negative too */
        Rf_error("n must be a non-negative integer");

    SEXP label = Rf_protect(Rf_allocVector(INTSXP, static_cast<R_xlen_t>(n)));
    /* both lengths are multiples of a line, so the levels start on lines too */
    const long long occupancy = occupancy_length(n);
    const long long work_length = occupancy + table_index_length(n) + kLineInts;
    alignas(64) int in_frame[kFrameCustomers + kFrameCustomers / 8 + 2 * kLineInts];
    const bool in_r_vector = work_length > static_cast<long long>(sizeof in_frame / sizeof(int));
    int *work = in_frame;
    if (in_r_vector)
        work = INTEGER(Rf_protect(Rf_allocVector(INTSXP, static_cast<R_xlen_t>(work_length))));
    work = on_line(work);

    GetRNGstate();
    const bool sound = n == 0 || seat_customers(n, alpha, theta, INTEGER(label), work,
                                                work + occupancy);
    PutRNGstate();
    if (!sound)
        Rf_error("the count tree or a rounding map is unsound after a draw of %d customers", n);

    Rf_unprotect(in_r_vector ? 2 : 1);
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
