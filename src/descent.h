#ifndef DOVIX_DESCENT_H
#define DOVIX_DESCENT_H

/* Customers who go down the count tree together, and the rollback when one
 * of their guesses cannot be proven.
 *
 * Taking the customers in order at every level keeps each one's view of
 * the counts sequential: at any node it sees the seats of the customers
 * before it and none after.  A descent starts below the head with the
 * head's count at its own turn, and its target lies before any table
 * opened after it, so the seats at the head and the new tables made as the
 * group is sorted touch no count a descent reads.  Without a discount the
 * descent's answer is the scan's [integer sum]; with one it is a guess
 * [float guess], kept when the brackets prove it and otherwise taken back
 * and settled.  Defined here, as the other headers' functions are, so
 * that the seating loop inlines them. */

#include "proof.h"

namespace dovix {

/* Customers are seated in groups of 32 whose descents take the levels in
 * turn, the whole group one level at a time, so that their memory reads
 * overlap instead of waiting on each other. */
const int kGroup = 32;

struct Walker {
    double target;
    int limit;  /* ceil(target), compared with counts when there is no discount */
    int head;   /* the head's count at the customer's turn */
    int seated; /* customers before the first table under the current node */
    int block;  /* the current node's place at its level */
    int member; /* the customer's place in its group */
    int before; /* customers before this one in the draw */
};

/* The group's seats at the head, in order, which a settled walker's exact
 * scan must not count when they came after it. */
struct HeadSeats {
    int member[kGroup];
    int table[kGroup];
    int count;
};

/* Takes a walker's seat back from levels from_level .. depth of its path
 * to `table`: a descent passes through the upper levels even when rounding
 * ends it in the head. */
static inline void take_back(const CountTree &tree, int table, int from_level)
{
    for (int d = from_level; d <= tree.depth; ++d)
        add_from(node_of(tree, d, table), child_of(d, table), -1);
}

/* The child a walker picks at level d, seated in `counts`. */
template <bool discounted>
static inline int choose_child(const Restaurant &restaurant, int d, const Walker &walker,
                        NodeCounts &counts)
{
    if (!discounted)
        return choose_exact(counts, walker.limit - walker.seated);
    const CountTree &tree = restaurant.tree;
    const double alpha = restaurant.alpha;
    const int shift = kFanBits * d;
    const int first_table = walker.block << kFanBits << shift;
    const int last = ((tree.tables - 1) >> shift) - (walker.block << kFanBits);
    const float cap = static_cast<float>(static_cast<double>(tree.tables - first_table) * alpha);
    return choose_discounted(counts, restaurant.node_discount[d], cap,
                             walker.target - estimate(walker.seated, first_table, alpha),
                             last < kFan ? last : kFan - 1);
}

/* One level of a descent, seating the walker in the child it picks.  The
 * entry before that child is read before the node is written: a narrow
 * load from a line just written by vector stores waits for them to leave
 * the store buffer.  The child's node is asked for at once: once the
 * levels outgrow the caches, it arrives while the rest of the group takes
 * its step. */
template <bool discounted>
static inline void step_down(const Restaurant &restaurant, int d, Walker &walker)
{
    const CountTree &tree = restaurant.tree;
    int *node = tree.level[d] + (walker.block << kFanBits);
    NodeCounts counts = load_node(node);
    const int b = choose_child<discounted>(restaurant, d, walker, counts);
    walker.seated += before_child(node, b);
    store_node(node, counts);
    walker.block = (walker.block << kFanBits) + b;
    if (d > 0)
        ask_for_node(tree.level[d - 1] + (walker.block << kFanBits));
}

/* Every walker passes the top node, so it stays in registers while the
 * group goes through it: otherwise each walker waits for the one before
 * to write the node back to memory. */
template <bool discounted>
static inline void step_down_top(const Restaurant &restaurant, Walker *walker, int walking)
{
    const CountTree &tree = restaurant.tree;
    int *node = tree.level[tree.depth];
    NodeCounts counts = load_node(node);
    for (int w = 0; w < walking; ++w) {
        alignas(16) int before[kFan];
        store_node(before, counts);
        const int b = choose_child<discounted>(restaurant, tree.depth, walker[w], counts);
        walker[w].seated += before_child(before, b);
        walker[w].block = b;
        ask_for_node(tree.level[tree.depth - 1] + (b << kFanBits));
    }
    store_node(node, counts);
}

/* The walker's table, reached and seated, is the scan's: c(16) < t is known
 * exactly, and the table's own count leaves out the seat just made.  Read
 * when the later walkers have not reached the leaves yet. */
static inline bool proven(const Restaurant &restaurant, const Walker &walker)
{
    const int k = walker.block;
    const int at = occupancy_at(restaurant.tree.level[0], k) - 1;
    return k >= kFan &&
           (k == kFan || proven_short(restaurant, walker.seated, k, walker.target)) &&
           proven_reached(restaurant, walker.seated + at, k + 1, walker.target);
}

/* Seats the head's customers who came after `member` (amount 1) or takes
 * them out again (-1). */
static inline void shift_later_heads(CountTree &tree, const HeadSeats &heads, int member,
                                     int amount)
{
    for (int h = 0; h < heads.count; ++h)
        if (heads.member[h] > member)
            add_to_head(tree, heads.table[h], amount);
}

/* A walker whose descent gave no proof: its path is taken back and it is
 * seated where the brackets walk it, or where the full scan stops.  The
 * scan must not count the head's later customers, so they step out. */
static inline int settle(Restaurant &restaurant, const Walker &walker, const HeadSeats &heads)
{
    CountTree &tree = restaurant.tree;
    take_back(tree, walker.block, 0);
    int k = walker.block;
    int before = walker.seated;
    if (k < kFan) {
        /* Only rounding leads a guess into the head, whose counts the
         * descent had already added; start from the head's end instead. */
        k = kFan;
        before = walker.head;
    }
    const int guess = k;
    k = prove(restaurant, guess, before, walker.target);
    if (k < 0) {
        /* The tree now holds the customers before this one, as the exact
         * scan must read, and the group's later customers who opened
         * tables, past any table the scan reaches. */
        shift_later_heads(tree, heads, walker.member, -1);
        if (map_stale(restaurant.map)) {
            refresh_map(restaurant.map, tree, walker.before);
#if defined(DOVIX_VERIFY_TREE)
            restaurant.sound = restaurant.sound && map_is_sound(restaurant.map, tree);
#endif
            k = prove(restaurant, guess, before, walker.target);
        }
        if (k < 0)
            k = exact_table(restaurant, walker.target);
        shift_later_heads(tree, heads, walker.member, 1);
    }
    add_along_path(tree, k, 1);
    return k;
}

/* Takes the walkers down to the level above the leaves, level by level. */
template <bool discounted>
static inline void descend_together(const Restaurant &restaurant, Walker *walker, int walking)
{
    const CountTree &tree = restaurant.tree;
    if (tree.depth > 0)
        step_down_top<discounted>(restaurant, walker, walking);
    for (int d = tree.depth - 1; d > 0; --d)
        for (int w = 0; w < walking; ++w)
            step_down<discounted>(restaurant, d, walker[w]);
}

/* A walker that goes down on its own, from the top, once the ones before
 * it are settled; its label, proven or settled. */
static inline int descend_alone(Restaurant &restaurant, Walker &walker, const HeadSeats &heads)
{
    walker.block = 0;
    walker.seated = walker.head;
    for (int d = restaurant.tree.depth; d >= 0; --d)
        step_down<true>(restaurant, d, walker);
    const int k = proven(restaurant, walker) ? walker.block : settle(restaurant, walker, heads);
    return k + 1;
}

/* Takes the waiting walkers down together and writes their labels.  When a
 * walker's proof fails, the walkers after it have seen its guessed seat on
 * the upper levels: they step back out and go down one at a time. */
template <bool discounted>
static inline void walk_down(Restaurant &restaurant, Walker *walker, int walking,
                             const HeadSeats &heads, int *label)
{
    descend_together<discounted>(restaurant, walker, walking);
    for (int w = 0; w < walking; ++w) {
        step_down<discounted>(restaurant, 0, walker[w]);
        if (discounted && !proven(restaurant, walker[w])) {
            for (int later = w + 1; later < walking; ++later)
                take_back(restaurant.tree, walker[later].block << kFanBits, 1);
            label[walker[w].member] = settle(restaurant, walker[w], heads) + 1;
            for (int later = w + 1; later < walking; ++later)
                label[walker[later].member] = descend_alone(restaurant, walker[later], heads);
            return;
        }
        label[walker[w].member] = walker[w].block + 1;
    }
}

}  // namespace dovix

#endif
