/* Walking a guessed table to the one the rounding brackets prove. */

#include "proof.h"

namespace dovix {

int prove(const Restaurant &restaurant, int k, int before, double target)
{
    const CountTree &tree = restaurant.tree;
    const int *leaves = tree.level[0];
    // Through both walks, before stays the number of customers in tables 0 .. k - 1; k stops at
    // 16, whose left side is already known.
    while (k > kFan && proven_reached(restaurant, before, k, target))
        before -= occupancy_at(leaves, --k);
    while (k < tree.tables &&
           proven_short(restaurant, before + occupancy_at(leaves, k), k + 1, target))
        before += occupancy_at(leaves, k++);
    // A walk also stops at an undecided bracket, so each side of k still needs its proof.
    if (k > kFan && !proven_short(restaurant, before, k, target))
        return -1;
    if (k < tree.tables &&
        !proven_reached(restaurant, before + occupancy_at(leaves, k), k + 1, target))
        return -1;
    return k;
}

}  // namespace dovix
