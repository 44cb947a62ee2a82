/* Walking a guessed table to the one the rounding brackets prove. */

#include "proof.h"

namespace dovix {

int prove(const CountTree &tree, const Brackets &brackets, int k, int before, double target)
{
    const int *leaves = tree.level[0];
    while (k > kFan && proven_reached(brackets, before, k, target))
        before -= occupancy_at(leaves, --k);
    while (k < tree.tables &&
           proven_short(brackets, before + occupancy_at(leaves, k), k + 1, target))
        before += occupancy_at(leaves, k++);
    if (k > kFan && !proven_short(brackets, before, k, target))
        return -1;
    if (k < tree.tables &&
        !proven_reached(brackets, before + occupancy_at(leaves, k), k + 1, target))
        return -1;
    return k;
}

}  // namespace dovix
