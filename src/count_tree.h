#ifndef DOVIX_COUNT_TREE_H
#define DOVIX_COUNT_TREE_H

/* The tree of exact customer counts over the tables: its layout, how it is
 * planted from plain counts, and how a seat or a new table is recorded. */

#include "node_ops.h"

namespace dovix {

const int kMaxDepth = 8; /* 16^8 = 2^32 exceeds any int table count */

/* Level d groups the tables into blocks of 16^d; level 0 is the tables
 * themselves.  Entry b of level d holds the customers at blocks
 * 16 * (b / 16) .. b, a running count within each node of 16 entries, so a
 * node is searched by counting its entries below a threshold and a seat is
 * recorded by adding 1 to an entry and those after it.  Entries past the
 * last table repeat the node's total, which keeps both operations free of
 * bounds.  The head is scanned, never searched: its node holds plain
 * counts, the levels above 0 leave it out, and a seat there costs one
 * increment.
 * Only levels 0..depth are kept; depth grows so that the top level never
 * has more than one node in use.  Plain data only: unif_rand() may leave by
 * a longjmp. */
struct CountTree {
    int *level[kMaxDepth + 1];
    int depth;
    int tables;     /* more than 16 once the tree is planted */
    int head_count; /* customers at the first 16 tables */
    alignas(16) int head_running[kFan]; /* running counts of the head */
};

/* Points the levels into the work vectors of a draw of n customers. */
void prepare_tree(CountTree &tree, int n, int *occupancy, int *scratch);

/* Turns the plain counts past the head into running counts within each
 * node, padded with the last node's total, and builds the levels above. */
void plant_tree(CountTree &tree);

/* Adds levels above the current top until its one node covers the tables. */
void deepen(CountTree &tree);

/* Nodes at any level that table k starts find them unwritten. */
void clear_started_nodes(CountTree &tree, int k);

/* Whether every count agrees with the leaves below it and the tree holds
 * `customers` in all, as msprime's fenwick_verify checks its tree. */
bool tree_is_sound(const CountTree &tree, long long customers);

/* S(p), the customers at tables 0 .. p. */
long long customers_through(const CountTree &tree, int p);

/* The first table q > from at which reached(S(q), q) holds, or `tables`
 * if there is none.  Once it holds it must hold for every later table, so
 * the tree can be descended.  from >= 15: the head is never searched, as
 * the levels above the leaves leave it out. */
template <class Reached>
int first_table_where(const CountTree &tree, int from, Reached reached)
{
    int block = 0;
    long long seated = tree.head_count;
    for (int d = tree.depth; d >= 0; --d) {
        const int *node = tree.level[d] + (block << kFanBits);
        int b = 0;
        for (; b < kFan; ++b) {
            long long last = ((static_cast<long long>(block << kFanBits) + b + 1) << (kFanBits * d)) - 1;
            if (last >= tree.tables)
                last = tree.tables - 1;
            if (last <= from)
                continue;
            if (reached(seated + node[b], last))
                break;
        }
        if (b == kFan)
            return tree.tables;
        seated += before_child(node, b);
        block = (block << kFanBits) + b;
    }
    return block;
}

/* Customers at table k: the head keeps plain counts, the other leaves
 * running counts. */
static inline int occupancy_at(const int *leaves, int k)
{
    return (k & (kFan - 1)) && k >= kFan ? leaves[k] - leaves[k - 1] : leaves[k];
}

static inline int *node_of(const CountTree &tree, int d, int k)
{
    return tree.level[d] + ((k >> (kFanBits * d)) & ~(kFan - 1));
}

static inline int child_of(int d, int k)
{
    return (k >> (kFanBits * d)) & (kFan - 1);
}

/* A seat at the head, or one taken back (amount -1). */
static inline void add_to_head(CountTree &tree, int k, int amount)
{
    tree.level[0][k] += amount;
    tree.head_count += amount;
    add_from(tree.head_running, k, amount);
}

/* Adds `amount` customers at table k < tables on every level that counts
 * it; the head is counted by level 0 alone. */
static inline void add_along_path(CountTree &tree, int k, int amount)
{
    if (k < kFan) {
        add_to_head(tree, k, amount);
        return;
    }
    for (int d = 0; d <= tree.depth; ++d)
        add_from(node_of(tree, d, k), child_of(d, k), amount);
}

/* Only a table whose number is a multiple of 16 can start a node or take
 * the tables past what the top level covers; the other fifteen in sixteen
 * skip both checks. */
static inline void open_table(CountTree &tree)
{
    const int k = tree.tables++;  /* tables <= customers < n: k lies inside */
    const bool starts_node = (k & (kFan - 1)) == 0;
    if (starts_node)
        clear_started_nodes(tree, k);
    add_along_path(tree, k, 1);
    if (starts_node)
        deepen(tree);
}

static inline void seat(CountTree &tree, int k)
{
    if (k == tree.tables)
        open_table(tree);
    else
        add_along_path(tree, k, 1);
}

}  // namespace dovix

/* Lengths of the two integer work vectors a draw of n customers needs:
 * the tables' counts (n rounded up to a multiple of 16) and the levels
 * above them (about n / 15, possibly 0).  For the entry points, which
 * allocate them. */
long long occupancy_length(int n);
long long table_index_length(int n);

#endif
