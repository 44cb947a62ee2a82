#ifndef DOVIX_PROOF_H
#define DOVIX_PROOF_H

/* Proving where the scan seats a target: the [worst-case bracket] first, as
 * it costs least, then the rounding map's (see rounding_map.h) for the
 * targets it leaves inside. */

#include "restaurant.h"
#include "rounding.h"

namespace dovix {

/* c(p) >= target for certain, p = tables - 1. */
static inline bool proven_reached(const Restaurant &restaurant, int seated, int tables,
                                  double target)
{
    const double alpha = restaurant.alpha;
    if (surely_reached(seated, tables, alpha, target))
        return true;
    if (tables < kFan || surely_short(seated, tables, alpha, target))
        return false;
    double low, high;
    return map_bracket(restaurant.map, seated, tables, &low, &high) && low >= target;
}

/* c(p) < target for certain, or target is NaN. */
static inline bool proven_short(const Restaurant &restaurant, int seated, int tables,
                                double target)
{
    const double alpha = restaurant.alpha;
    if (surely_short(seated, tables, alpha, target))
        return true;
    if (tables < kFan || surely_reached(seated, tables, alpha, target))
        return false;
    double low, high;
    return map_bracket(restaurant.map, seated, tables, &low, &high) && !(high >= target);
}

/* Moves a guess k, with before = S(k), to the table the brackets prove, or
 * returns -1 when the target lies inside a bracket.  c(16) < t is known
 * exactly. */
int prove(const Restaurant &restaurant, int k, int before, double target);

}  // namespace dovix

#endif
