/* Walking a guessed table to the one the rounding brackets prove. */

#include "rounding.h"

namespace dovix {

int prove(const CountTree &tree, int k, int before, double alpha, double target)
{
    const int *leaves = tree.level[0];
    while (k > kFan && surely_reached(before, k, alpha, target))
        before -= occupancy_at(leaves, --k);
    // For k = 20 this weighs the customers of tables 0 .. 20 less 21 discounts; a NaN target
    // counts as short throughout and ends at tree.tables.
    while (k < tree.tables &&
           surely_short(before + occupancy_at(leaves, k), k + 1, alpha, target))
        before += occupancy_at(leaves, k++);
    if (k > kFan && !surely_short(before, k, alpha, target))
        return -1;
    // At k = tree.tables, a new table, only the left side needs proof.
    if (k < tree.tables &&
        !surely_reached(before + occupancy_at(leaves, k), k + 1, alpha, target))
        return -1;
    return k;
}

}  // namespace dovix
