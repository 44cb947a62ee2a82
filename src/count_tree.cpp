/* The count tree's layout and the work done on it outside the seating
 * loop: sizing it, planting it from plain counts, growing it and reading a
 * prefix count. */

#include "count_tree.h"

namespace dovix {

namespace {

long long blocks(long long n, int d)
{
    const long long span = 1LL << (kFanBits * d);
    return (n + span - 1) / span;
}

long long level_length(int n, int d)
{
    return blocks(blocks(n, d), 1) * kFan;
}

int deepest_level(int n)
{
    int d = 0;
    while (blocks(n, d) > kFan)
        ++d;
    return d;
}

/* Hands each entry b of level d in use, and the padding of its last node,
 * to `entry` with what it must hold as worked out from level d - 1: the
 * running total within its node of the nodes below (the last entry of a
 * node holds its total).  Level 1 leaves out the head, as every level above
 * it does. */
template <class Entry>
void level_from_below(const CountTree &tree, int d, Entry entry)
{
    const int *below = tree.level[d - 1];
    const int in_use = ((tree.tables - 1) >> (kFanBits * d)) + 1;
    int total = 0;
    for (int b = 0; b < (((in_use - 1) >> kFanBits) + 1) << kFanBits; ++b) {
        if ((b & (kFan - 1)) == 0)
            total = 0;
        if (b < in_use && (d > 1 || b > 0))
            total += below[(b << kFanBits) + kFan - 1];
        entry(b, total);
    }
}

void build_level(CountTree &tree, int d)
{
    int *level = tree.level[d];
    level_from_below(tree, d, [level](int b, int total) { level[b] = total; });
}

}  // namespace

void deepen(CountTree &tree)
{
    while (tree.tables > 1LL << (kFanBits * (tree.depth + 1)))
        build_level(tree, ++tree.depth);
}

void clear_started_nodes(CountTree &tree, int k)
{
    for (int d = 0; d <= tree.depth; ++d)
        if ((k & ((kFan << (kFanBits * d)) - 1)) == 0) {
            int *node = node_of(tree, d, k);
            for (int e = 0; e < kFan; ++e)
                node[e] = 0;
        }
}

void plant_tree(CountTree &tree)
{
    int *occupancy = tree.level[0];
    const int tables = tree.tables;
    tree.head_count = 0;
    for (int k = 0; k < kFan; ++k) {
        tree.head_count += occupancy[k];
        tree.head_running[k] = tree.head_count;
    }
    for (int k = kFan, total = 0; k < (((tables - 1) >> kFanBits) + 1) << kFanBits; ++k) {
        if ((k & (kFan - 1)) == 0)
            total = 0;
        if (k < tables)
            total += occupancy[k];
        occupancy[k] = total;
    }
    tree.depth = 0;
    deepen(tree);
}

long long customers_through(const CountTree &tree, int p)
{
    if (p < kFan)
        return tree.head_running[p];
    long long seated = tree.head_count;
    for (int d = tree.depth; d > 0; --d)
        seated += before_child(node_of(tree, d, p), child_of(d, p));
    return seated + node_of(tree, 0, p)[child_of(0, p)];
}

bool tree_is_sound(const CountTree &tree, long long customers)
{
    /* the head: plain counts, their running sums and their total */
    int running = 0;
    for (int k = 0; k < kFan; ++k) {
        running += tree.level[0][k];
        if (tree.head_running[k] != running)
            return false;
    }
    if (tree.head_count != running)
        return false;
    /* the leaves past the head: running counts within each node, each
     * table holding at least one customer, padded with the node's total */
    const int *leaves = tree.level[0];
    for (int k = kFan; k < (((tree.tables - 1) >> kFanBits) + 1) << kFanBits; ++k) {
        const int before = (k & (kFan - 1)) ? leaves[k - 1] : 0;
        if (k < tree.tables ? leaves[k] <= before : leaves[k] != before)
            return false;
    }
    /* each level above as planting it would write it now */
    bool agree = true;
    for (int d = 1; d <= tree.depth; ++d) {
        const int *level = tree.level[d];
        level_from_below(tree, d,
                         [level, &agree](int b, int total) { agree &= level[b] == total; });
    }
    if (!agree)
        return false;
    /* all the customers, at the head or under the top node */
    const long long under_top = tree.depth == 0 && tree.tables <= kFan
                                    ? 0 : tree.level[tree.depth][kFan - 1];
    return tree.head_count + under_top == customers;
}

void prepare_tree(CountTree &tree, int n, int *occupancy, int *scratch)
{
    tree.level[0] = occupancy;
    for (int d = 1; d <= kMaxDepth; ++d) {
        tree.level[d] = scratch;
        if (d <= deepest_level(n))
            scratch += level_length(n, d);
    }
}

}  // namespace dovix

long long occupancy_length(int n)
{
    return dovix::level_length(n, 0);
}

long long table_index_length(int n)
{
    long long length = 0;
    for (int d = 1; d <= dovix::deepest_level(n); ++d)
        length += dovix::level_length(n, d);
    return length;
}
