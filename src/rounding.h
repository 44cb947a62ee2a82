#ifndef DOVIX_ROUNDING_H
#define DOVIX_ROUNDING_H

/* The scan that defines where a customer sits, and proven bounds on the
 * rounding of its running sum, which let the tree's exact counts answer
 * for it. */

#include "count_tree.h"

/* The kernel runs the [scan] while it stays short.  Once scans grow long
 * it scans only the first 16 tables (the head), where the mass of a skewed
 * restaurant sits, and finds any later table without the walk: it keeps
 * exact integer counts in a tree and descends it, seating the customer on
 * the way down.  Its answer is taken as the scan's by [integer sum] without
 * a discount; with one, only when the [worst-case bracket] proves
 * c(p-1) < t <= c(p) (or c(K) < t for a new table) [monotone sum].  A
 * target inside a bracket goes to the narrower brackets of a rounding map
 * (rounding_map.h), and only when it falls inside those too is the
 * customer taken out of the tree and seated by the [exact evaluation].
 * The claims are stated in exactness.h. */

#include "exactness.h"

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

/* The [worst-case bracket]'s slack, in doubles, so that a bound can be
 * taken for counts beyond an int. */
static inline double slack(double seated, double tables)
{
    const double unit = kUnitRoundoff * kSlackFactor; /* exact */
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
