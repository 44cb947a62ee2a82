#ifndef DOVIX_EXACT_SUM_H
#define DOVIX_EXACT_SUM_H

/* The scan's answer for any target, from the tree's counts, in about
 * log K steps a binade instead of K: the fallback when a target falls
 * inside a rounding bracket. */

#include "count_tree.h"

namespace dovix {

/* The table the scan joins for `target`, or tree.tables for a new one.
 * alpha lies in (0, 1). */
int exact_scan(const CountTree &tree, double alpha, double target);

}  // namespace dovix

#endif
