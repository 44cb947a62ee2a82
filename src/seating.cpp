/* The order in which customers are seated: the plain scan while it stays
 * short, then groups of customers sorted among the head, new tables and
 * the tree, whose descents descent.h makes. */

#include "seating.h"
#include "descent.h"
#include "pages.h"
#include <R_ext/Random.h>
#include <R_ext/Utils.h>
#include <cmath>

namespace dovix {

namespace {

/* The seating contract: customer i draws one uniform and aims at
 * u (i + theta), computed once [scan]. */
inline double next_target(int i, double theta)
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

inline void poll_interrupt(int before, int last)
{
    if ((before >> kPollShift) != (last >> kPollShift))
        R_CheckUserInterrupt();
}

/* The first head table whose estimate reaches the target, or 15 if none
 * does: a guess, without a branch.  The search seats the guess in a copy,
 * which is dropped. */
inline int guess_in_head(const Restaurant &restaurant, double target)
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
inline int seat_in_head(Restaurant &restaurant, double target)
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
Place place(const Restaurant &restaurant, int customers, double target)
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
void seat_group(Restaurant &restaurant, int first, const double *target, int count, int *label)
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
void seat_with_tree(Restaurant &restaurant, int first, int n, double theta, int *label)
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

/* While the mass sits in the first tables the scan itself is the fastest
 * search there is, on plain counts; the tree takes over as soon as the
 * scans of a window of customers grow long on average, at any n: a tree
 * seats a customer in about the time the scan takes over eight tables, and
 * a window of 32 customers lets a draw of a few hundred switch early in it
 * (with 1024, no draw of up to 1024 customers ever switched, and one of
 * 1000 customers at theta = 1e5 scanned half a million tables).  A
 * customer whose target lies past every table's sum opens a table without
 * a scan: the [worst-case bracket] of the whole sum proves it [monotone
 * sum], so the openers of a restaurant of many tables cost no scan either.
 * Returns the first customer not yet seated. */
const int kWindow = 32;
const long long kLongScans = 8LL * kWindow;

int seat_while_scans_short(Restaurant &restaurant, int n, double theta, int *label)
{
    CountTree &tree = restaurant.tree;
    const double alpha = restaurant.alpha;
    int *occupancy = tree.level[0];
    int tables = tree.tables;
    long long scanned = 0;
    int i = 1;
    for (; i < n; ++i) {
        if ((i & (kWindow - 1)) == 0) {
            if (scanned > kLongScans && tables > kFan)
                break;
            scanned = 0;
            poll_interrupt(i - 1, i);
        }
        const double target = next_target(i, theta);
        int k = tables;
        if (!surely_short(i, tables, alpha, target)) {
            double sum;
            k = scan_tables(PlainCounts{occupancy}, tables, alpha, target, &sum);
            scanned += k;
        }
        if (k == tables)
            occupancy[tables++] = 0;  /* tables <= i < n: inside the vector */
        ++occupancy[k];
        label[i] = k + 1;
    }
    tree.tables = tables;
    return i;
}

}  // namespace

}  // namespace dovix

bool seat_customers(int n, double alpha, double theta,
                    int *label, int *occupancy, int *scratch)
{
    using namespace dovix;
    Restaurant restaurant;
    prefer_huge_pages(label, n);
    prefer_huge_pages(occupancy, occupancy_length(n));
    prefer_huge_pages(scratch, table_index_length(n));
    prepare_restaurant(restaurant, n, alpha, occupancy, scratch);
    label[0] = 1;
    occupancy[0] = 1;
    restaurant.tree.tables = 1;
    const int i = seat_while_scans_short(restaurant, n, theta, label);
    if (i == n)
        return true;
    plant_tree(restaurant.tree);
    /* whether there is a discount is settled here, once for the draw */
    if (alpha == 0.0) {
        seat_with_tree<false>(restaurant, i, n, theta, label);
    } else {
        prepare_node_discounts(restaurant);
        seat_with_tree<true>(restaurant, i, n, theta, label);
    }
#if defined(DOVIX_VERIFY_TREE)
    /* the checking build, which the tests run under the sanitizers */
    return restaurant.sound && tree_is_sound(restaurant.tree, n);
#else
    return true;
#endif
}
