#ifndef DOVIX_ROUNDING_H
#define DOVIX_ROUNDING_H

/* The scan that defines where a customer sits, and proven bounds on the
 * rounding of its running sum, which let the tree's exact counts answer
 * for it. */

#include "count_tree.h"
#include <cfloat>

/* Which table a customer joins is defined by a sequential scan: with
 * target t = u * (i + theta), walk the tables in label order accumulating
 *
 *     c(p) = fl(c(p-1) + fl(occupancy of table p - alpha)),   c(0) = 0,
 *
 * and join the first table p with c(p) >= t, or open a new one if there is
 * none.  The kernel runs that scan while it stays short.  Once scans grow
 * long it scans only the first 16 tables (the head), where the mass of a
 * skewed restaurant sits, and finds any later table without the walk: it
 * keeps exact integer counts in a tree and descends it, seating the
 * customer on the way down.
 *
 * Exactness.  Every weight fl(m - alpha) is >= 0 because m >= 1 > alpha, so
 * c(p) never decreases with p; hence if c(p-1) < t <= c(p) the scan joins
 * table p, whatever the earlier terms were.  The tree gives exact prefix
 * counts S(p), the customers at the first p tables, and
 *
 *  - with alpha = 0 every term and sum is an integer below 2^31, so
 *    c(p) = S(p) exactly and the search, which compares S(p) with ceil(t)
 *    in integers, makes the scan's comparisons;
 *  - otherwise c(p) differs from E(p) = S(p) - p * alpha only by rounding.
 *    Summing p positive terms with at most p roundings each gives
 *    |c(p) - E(p)| <= gamma_p E(p), gamma_p = p u / (1 - p u), u = 2^-53,
 *    and the estimate e = fl(S(p) - fl(p * alpha)) is within 2 u S(p) of
 *    E(p).  As p u < 2^-22, c(p) lies within ((1 + 2^-21) p + 2) u S(p) of
 *    e.  Rounding e -/+ slack adds at most u (S(p) + slack), so a slack of
 *    ((1 + 2^-21) p + 3) u S(p), and a little more for the rounding of the
 *    slack itself, is enough; the one used below, (1 + 2^-20)(p + 3) u S(p),
 *    exceeds it by more than p 2^-21 u S(p), far more than those last
 *    roundings.  The search's answer is taken only when brackets prove
 *    c(p-1) < t <= c(p) (or c(K) < t for a new table).  Summed over the
 *    tables, these cover a share of about (K + 3)^2 2^-53 of the targets:
 *    1e-5 at K = 300000, but a quarter at K = 5e7.  A target inside one is
 *    put to the narrower brackets of a rounding map (rounding_map.h), and
 *    only when it falls inside those too is the customer taken back out of
 *    the tree and seated where exact_scan() (exact_sum.cpp) finds the scan
 *    would seat it.
 *
 * NaN parameters make every comparison false in the scan; every test here
 * is written so that NaN also means "not reached". */

namespace dovix {

/* Count readers for the scan: plain counts while the tree is not yet
 * built, the leaves' counts once it is. */
struct PlainCounts {
    const int *count;
    int operator()(int k) const { return count[k]; }
};

struct LeafCounts {
    const int *leaves;
    int operator()(int k) const { return occupancy_at(leaves, k); }
};

/* The defining scan over the first `tables` tables: the 0-based table
 * joined, or `tables` if the target lies past them.  *sum receives the
 * running sum where the scan stopped. */
template <class Counts>
static inline int scan_tables(Counts occupancy, int tables, double alpha, double target,
                              double *sum)
{
    double c = 0.0;
    int k = 0;
    for (; k < tables; ++k) {
        c += static_cast<double>(occupancy(k)) - alpha;
        if (c >= target)
            break;
    }
    *sum = c;
    return k;
}

static inline double estimate(int seated, int tables, double alpha)
{
    return static_cast<double>(seated) - static_cast<double>(tables) * alpha;
}

/* Doubles, so that a bound can be taken for counts beyond an int. */
static inline double slack(double seated, double tables)
{
    const double unit = DBL_EPSILON / 2 * (1.0 + 1.0 / (1 << 20)); /* exact */
    return (tables + 3.0) * seated * unit;
}

/* c(p) >= target for certain. */
static inline bool surely_reached(int seated, int tables, double alpha, double target)
{
    return estimate(seated, tables, alpha) - slack(seated, tables) >= target;
}

/* c(p) < target for certain, or target is NaN. */
static inline bool surely_short(int seated, int tables, double alpha, double target)
{
    return !(estimate(seated, tables, alpha) + slack(seated, tables) >= target);
}

/* The least count that reaches a target: S >= t exactly when S >= ceil(t).
 * 0 < t <= customers, so the cast cannot overflow. */
static inline int count_reaching(double target)
{
    const int count = static_cast<int>(target);
    return count + (count < target);
}

}  // namespace dovix

#endif
