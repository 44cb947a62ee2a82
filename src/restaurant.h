#ifndef DOVIX_RESTAURANT_H
#define DOVIX_RESTAURANT_H

/* The restaurant a draw seats: the tree of its counts, the rounding map
 * taken from them, and the discount, held once.  Plain data, like its
 * parts: unif_rand() and R_CheckUserInterrupt() may leave by a longjmp. */

#include "count_tree.h"
#include "exact_sum.h"
#include "rounding_map.h"

namespace dovix {

struct Restaurant {
    CountTree tree;
    RoundingMap map;
    double alpha;
    /* false once the checking build (DOVIX_VERIFY_TREE) finds a map that
     * map_is_sound() rejects */
    bool sound;
    /* (b + 1) 16^d alpha: the discount of a node entry's tables, for the
     * descents' single-precision guesses [float guess] */
    float node_discount[kMaxDepth + 1][kFan];
};

/* Points the tree into the work vectors of a draw of n customers. */
static inline void prepare_restaurant(Restaurant &restaurant, int n, double alpha,
                                      int *occupancy, int *scratch)
{
    prepare_tree(restaurant.tree, n, occupancy, scratch);
    clear_map(restaurant.map, alpha);
    restaurant.alpha = alpha;
    restaurant.sound = true;
}

/* Works out every node entry's discount, once the tree is planted in a
 * restaurant with a discount: a small draw that stays with the scan, or
 * one without a discount, never reads them. */
static inline void prepare_node_discounts(Restaurant &restaurant)
{
    const double alpha = restaurant.alpha;
    for (int d = 0; d <= kMaxDepth; ++d)
        for (int b = 0; b < kFan; ++b)
            restaurant.node_discount[d][b] = static_cast<float>(
                static_cast<double>((b + 1LL) << (kFanBits * d)) * alpha);
}

/* The table where the scan's running sum first reaches target, by the
 * [exact evaluation] of the restaurant's tree. */
static inline int exact_table(const Restaurant &restaurant, double target)
{
    return exact_scan(restaurant.tree, restaurant.alpha, target);
}

}  // namespace dovix

#endif
