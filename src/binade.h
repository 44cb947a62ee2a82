#ifndef DOVIX_BINADE_H
#define DOVIX_BINADE_H

/* How the scan's running sum rounds while it stays within one binade.
 *
 * [affine binade]: why the running sum is affine in the counts within a
 * binade (exactness.h lists the claims).  Let c lie
 * in [2^e, 2^(e+1)), where the doubles are the multiples of g = 2^(e-52),
 * so c is one of them.  A table of m customers adds w = fl(m - alpha).
 *
 *  1. The weight.  For m >= 2, m - alpha lies in the binade f = floor(log2
 *     (m - 1)), for m = 1 in that of 1 - alpha (f = -1 when alpha < 1/2).
 *     Its grid 2^(f-52) divides m an even number of times, so rounding
 *     m - alpha to it is rounding -alpha shifted by m, ties included:
 *     w = m - alpha_f with alpha_f = alpha rounded to that grid.
 *  2. The sum.  While the result stays in the binade (or lands on 2^(e+1))
 *     it is rounded to g, and c and m are multiples of g, m of 2g (e <= 31),
 *     so fl(c + w) = c + m - a with a = alpha_f rounded to g, unless
 *     alpha_f is an odd multiple of g/2 (a tie).  A tie goes to the even
 *     multiple of g.  If every table's alpha_f is a tie, which happens
 *     exactly when alpha itself is one (its lowest bit is g/2, so alpha_f =
 *     alpha for every f < e), then from an even c/g each step adds
 *     m - a with a = alpha rounded to g, ties to even (an even multiple of
 *     g), and c/g stays even.
 *  3. So with a_e = alpha rounded to g (ties to even), a table whose class
 *     f gives the same rounding and the same kind of tie as alpha itself
 *     adds exactly m - a_e.  Class f covers m in (2^f, 2^(f+1)], so when
 *     the singletons' class and classes 0 .. F - 1 all pass, every table of
 *     at most 2^F customers passes: that is the threshold on m, and it
 *     depends only on alpha and e.
 *
 * Class e itself rounds alpha to g directly, so when alpha is no tie on g
 * the threshold of 2^e found below is in truth 2^(e+1): no table of a step
 * that ends in the binade is bigger. */

#include <cfloat>

namespace dovix {

/* The affine rule within one binade, in units of its grid g. */
struct Binade {
    int shift;                      /* 52 - e: a double x in units of g is x 2^shift */
    double discount;                /* a_e */
    unsigned long long per_table;   /* (1 - a_e) / g, unless it is beyond 2^54 */
    bool per_table_huge;
    long long largest_table;        /* tables up to this size follow the rule */
    bool ties;                      /* every step is a tie, so c / g must be even */
};

/* Describes binade e (e <= 31) for alpha in (0, 1); false when the
 * singletons' class itself breaks the rule. */
bool describe_binade(double alpha, int e, Binade *binade);

}  // namespace dovix

#endif
