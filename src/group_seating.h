#ifndef DOVIX_GROUP_SEATING_H
#define DOVIX_GROUP_SEATING_H

/* Seating once the tree is planted: groups of customers sorted among the
 * head, new tables and the tree, whose descents descent.h makes.  Built
 * twice, with the node operations of the build (seating.cpp) and with
 * those of AVX2 (seating_avx2.cpp); seating.cpp chooses one at run time.
 * Everything here has internal linkage, so each build keeps its own. */

#include "descent.h"
#include <R_ext/Random.h>
#include <R_ext/Utils.h>
#include <cmath>

namespace dovix {

/* The seating contract: customer i draws one uniform and aims at
 * u (i + theta), computed once [scan]. */
static inline double next_target(int i, double theta)
{
    return unif_rand() * (static_cast<double>(i) + theta);
}

/* A long draw must answer Ctrl-C, so every 2^20 customers R is asked
 * whether the user interrupted.  If so, R_CheckUserInterrupt() leaves by a
 * longjmp: the kernel owns nothing that could leak, the work vectors are
 * R's, and PutRNGstate() is never reached, so the session's seed stays as
 * it was before the call.  Asks when the customers after `before` up to
 * `last` pass a multiple of 2^20. */
const int kPollShift = 20;

static inline void poll_interrupt(int before, int last)
{
    if ((before >> kPollShift) != (last >> kPollShift))
        R_CheckUserInterrupt();
}

/* The first head table whose estimate reaches the target, or 15 if none
 * does: a guess, without a branch.  The search seats the guess in a copy,
 * which is dropped. */
static inline int guess_in_head(const Restaurant &restaurant, double target)
{
    NodeCounts counts = load_node(restaurant.tree.head_running);
    const float *discount = restaurant.node_discount[0];
    return choose_discounted(counts, discount, discount[kFan - 1], target, kFan - 1);
}

/* The head's table for a target known to lie within it.  Without a
 * discount, the scan itself: it is as fast as any search over so few
 * tables, and its exit is easy to predict when the mass sits in the first
 * of them.  With one, the exit is hard to predict, so the head's running
 * counts give a guess without a branch and the brackets prove it, leaving
 * the scan to the rare target inside a bracket. */
template <bool discounted>
static inline int seat_in_head(Restaurant &restaurant, double target)
{
    CountTree &tree = restaurant.tree;
    const double alpha = restaurant.alpha;
    int k = -1;
    if (discounted) {
        const int *running = tree.head_running;
        const int b = guess_in_head(restaurant, target);
        if ((b == 0 || surely_short(running[b - 1], b, alpha, target)) &&
            surely_reached(running[b], b + 1, alpha, target))
            k = b;
    }
    if (k < 0) {
        double sum;
        k = scan_tables(LeafCounts{tree.level[0]}, kFan, alpha, target, &sum);
    }
    add_to_head(tree, k, 1);
    return k;
}

enum Place { kNewTable, kHead, kTree, kUnsure };

template <bool discounted>
static inline Place place(const Restaurant &restaurant, int customers, double target)
{
    const CountTree &tree = restaurant.tree;
    /* Most customers in a skewed restaurant sit at the head, so its
     * question comes first. */
    if (!discounted) {
        if (target <= tree.head_count)
            return kHead;
        return target <= customers ? kTree : kNewTable;
    }
    const double alpha = restaurant.alpha;
    const int head_count = tree.head_count;
    if (surely_reached(head_count, kFan, alpha, target))
        return kHead;
    if (surely_short(customers, tree.tables, alpha, target))
        return kNewTable;
    if (!surely_reached(customers, tree.tables, alpha, target)) {
        if (proven_short(restaurant, customers, tree.tables, target))
            return kNewTable;
        if (!proven_reached(restaurant, customers, tree.tables, target))
            return kUnsure;
    }
    if (surely_short(head_count, kFan, alpha, target))
        return kTree;
    /* Inside the head's rounding bracket: its own scan decides. */
    double head_sum;
    scan_tables(LeafCounts{tree.level[0]}, kFan, alpha, HUGE_VAL, &head_sum);
    if (head_sum >= target)
        return kHead;
    return kTree;
}

/* Seats customers first .. first + count - 1, whose targets are given.  New
 * tables and seats at the head are made as the group is sorted, in order;
 * the customers for the tree wait to go down together. */
template <bool discounted>
static inline void seat_group(Restaurant &restaurant, int first, const double *target, int count, int *label)
{
    CountTree &tree = restaurant.tree;
    prepare_map(restaurant.map, first, kGroup);
    Walker walker[kGroup];
    int walking = 0;
    HeadSeats heads;
    heads.count = 0;
    for (int j = 0; j < count; ++j) {
        const double t = target[j];
        int k;
        switch (place<discounted>(restaurant, first + j, t)) {
        case kNewTable:
            k = tree.tables;
            open_table(tree);
            break;
        case kHead:
            k = seat_in_head<discounted>(restaurant, t);
            if (discounted) {  /* only a discount can fail a proof */
                heads.member[heads.count] = j;
                heads.table[heads.count++] = k;
            }
            break;
        case kUnsure:
            /* The exact scan needs every earlier seat in place. */
            walk_down<discounted>(restaurant, walker, walking, heads, label);
            walking = 0;
            k = exact_table(restaurant, t);
            seat(tree, k);
            break;
        case kTree: {
            const int head = tree.head_count;
            walker[walking++] = Walker{t, count_reaching(t), head, head, 0, j, first + j};
            continue;
        }
        }
        label[j] = k + 1;
    }
    if (walking > 0)
        walk_down<discounted>(restaurant, walker, walking, heads, label);
}

/* Customers from `first` on, once the tree is planted. */
template <bool discounted>
static inline void seat_with_tree(Restaurant &restaurant, int first, int n, double theta, int *label)
{
    for (int i = first; i < n; i += kGroup) {
        const int count = n - i < kGroup ? n - i : kGroup;
        poll_interrupt(i - 1, i + count - 1);
        double target[kGroup];
        for (int j = 0; j < count; ++j)
            target[j] = next_target(i + j, theta);
        seat_group<discounted>(restaurant, i, target, count, label + i);
    }
}

/* The customers from `first` on, once the tree is planted, with or without
 * a discount, settled here once for the draw. */
static inline void seat_planted(Restaurant &restaurant, int first, int n, double theta, int *label)
{
    if (restaurant.alpha == 0.0) {
        seat_with_tree<false>(restaurant, first, n, theta, label);
    } else {
        prepare_node_discounts(restaurant);
        seat_with_tree<true>(restaurant, first, n, theta, label);
    }
}

/* The two builds of seat_planted(). */
void seat_planted_portable(Restaurant &restaurant, int first, int n, double theta, int *label);
void seat_planted_avx2(Restaurant &restaurant, int first, int n, double theta, int *label);

}  // namespace dovix

#endif
