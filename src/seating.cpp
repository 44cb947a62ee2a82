#include "seating.h"
#include <R_ext/Random.h>
#include <cfloat>
#include <cmath>

/* Which table a customer joins is defined by a sequential scan: with
 * target t = u * (i + theta), walk the tables in label order accumulating
 *
 *     c(p) = fl(c(p-1) + fl(occupancy of table p - alpha)),   c(0) = 0,
 *
 * and join the first table p with c(p) >= t, or open a new one if there is
 * none.  The kernel runs that scan over the first 16 tables, where most of
 * the mass sits in skewed restaurants, and searches a tree of exact integer
 * counts for the tables after them.
 *
 * Exactness.  Every weight fl(m - alpha) is >= 0 because m >= 1 > alpha, so
 * c(p) never decreases with p; hence if c(p-1) < t <= c(p) the scan joins
 * table p, whatever the earlier terms were.  The tree gives exact prefix
 * counts S(p), the customers at the first p tables, and
 *
 *  - with alpha = 0 every term and sum is an integer below 2^31, so
 *    c(p) = S(p) exactly and the search, which compares S(p) with ceil(t)
 *    in integers, makes the scan's comparisons;
 *  - otherwise c(p) differs from E(p) = S(p) - p * alpha only by rounding.
 *    Summing p positive terms with at most p roundings each gives
 *    |c(p) - E(p)| <= gamma_p E(p), gamma_p = p u / (1 - p u), u = 2^-53,
 *    and the estimate e = fl(S(p) - fl(p * alpha)) is within 2 u S(p) of
 *    E(p).  As p u < 2^-22, c(p) lies within ((1 + 2^-21) p + 2) u S(p) of
 *    e; the slack used below, 2 (p + 3) u S(p), exceeds that by more than
 *    the rounding of e -/+ slack itself.  The search's answer is taken only
 *    when these brackets prove c(p-1) < t <= c(p) (or c(K) < t for a new
 *    table); when t falls inside a bracket the customer is seated by the
 *    full scan.
 *
 * NaN parameters make every comparison false in the scan; every test here
 * is written so that NaN also means "not reached". */

namespace {

const int kFanBits = 4; /* a node holds 16 entries, one 64-byte line */
const int kFan = 1 << kFanBits;
const int kMaxDepth = 8; /* 16^8 = 2^32 exceeds any int table count */

/* Level d groups the tables into blocks of 16^d; level 0 is the tables
 * themselves.  Entry b of level d holds the customers at blocks
 * 16 * (b / 16) .. b, a running count within each node of 16 entries, so a
 * node is searched by counting its entries below a threshold and a seat is
 * recorded by adding 1 to an entry and those after it.  Entries past the
 * last table repeat the node's total, which keeps both operations free of
 * bounds.  The first 16 tables (the head) are scanned, never searched, so
 * the levels above 0 leave them out and a seat at the head costs one node.
 * Only levels 0..depth are kept; depth grows so that the top level never
 * has more than one node in use.  Plain data only: unif_rand() may leave by
 * a longjmp. */
struct CountTree {
    int *level[kMaxDepth + 1];
    int depth;
    int tables;
    long long capacity; /* tables the top node can cover: 16^(depth + 1) */
    double alpha;
    double head_sum;    /* c(16), kept current so most searches skip the head */
    double node_discount[kMaxDepth + 1][kFan]; /* (b + 1) 16^d alpha */
};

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

int occupancy_at(const int *leaves, int k)
{
    return (k & (kFan - 1)) ? leaves[k] - leaves[k - 1] : leaves[k];
}

/* The defining scan over tables first .. last - 1, continuing the sum c.
 * Returns the 0-based table joined, or `last` if none. */
int scan_tables(const int *leaves, int first, int last, double alpha,
                double target, double *cumulative)
{
    double c = *cumulative;
    int k = first;
    for (; k < last; ++k) {
        c += static_cast<double>(occupancy_at(leaves, k)) - alpha;
        if (c >= target)
            break;
    }
    *cumulative = c;
    return k;
}

int full_scan(const CountTree &tree, double alpha, double target)
{
    double c = 0.0;
    return scan_tables(tree.level[0], 0, tree.tables, alpha, target, &c);
}

double estimate(int seated, int tables, double alpha)
{
    return static_cast<double>(seated) - static_cast<double>(tables) * alpha;
}

double slack(int seated, int tables)
{
    return (static_cast<double>(tables) + 3.0) * static_cast<double>(seated) * DBL_EPSILON;
}

/* c(p) >= target for certain. */
bool surely_reached(int seated, int tables, double alpha, double target)
{
    return estimate(seated, tables, alpha) - slack(seated, tables) >= target;
}

/* c(p) < target for certain, or target is NaN. */
bool surely_short(int seated, int tables, double alpha, double target)
{
    return !(estimate(seated, tables, alpha) + slack(seated, tables) >= target);
}

/* Both counts are written as masked sums so that the compiler vectorises
 * them: a node is one branch-free step of the search. */
int count_below(const int *node, int limit)
{
    int count = 0;
    for (int b = 0; b < kFan; ++b)
        count += node[b] < limit;
    return count;
}

/* Entries from `last` on are not tested: the last table's entry is where
 * the parent's estimate was, and past it the discounts grow unchecked. */
int count_short(const int *node, const double *discount, double limit, int last)
{
    long long count = 0;
    for (int b = 0; b < kFan; ++b)
        count += (b < last) & (static_cast<double>(node[b]) - discount[b] < limit);
    return static_cast<int>(count);
}

/* Without a discount the prefix counts are the scan's sums themselves:
 * S(p) >= t exactly when S(p) >= ceil(t), and the head fell short. */
int search_exact(const CountTree &tree, int head, double target)
{
    const int limit = static_cast<int>(std::ceil(target));
    int seated = head;
    int block = 0;
    for (int d = tree.depth; d >= 0; --d) {
        const int *node = tree.level[d] + (block << kFanBits);
        const int b = count_below(node, limit - seated);
        seated += b ? node[b - 1] : 0;
        block = (block << kFanBits) + b;
    }
    return block;
}

/* The first table whose estimate reaches the target, given that the full
 * sum's estimate does; *before receives the customers ahead of it. */
int search_estimate(const CountTree &tree, int head, double alpha,
                    double target, int *before)
{
    int seated = head;
    int block = 0;
    for (int d = tree.depth; d >= 0; --d) {
        const int shift = kFanBits * d;
        const int *node = tree.level[d] + (block << kFanBits);
        const double limit = target - estimate(seated, block << kFanBits << shift, alpha);
        const int last = ((tree.tables - 1) >> shift) - (block << kFanBits);
        const int b = count_short(node, tree.node_discount[d], limit,
                                  last < kFan ? last : kFan - 1);
        seated += b ? node[b - 1] : 0;
        block = (block << kFanBits) + b;
    }
    *before = seated;
    return block;
}

/* Moves the search's guess k to the table the brackets prove, or returns
 * -1 when the target lies inside a bracket.  c(16) < t is known exactly. */
int prove(const CountTree &tree, int k, int before, double alpha, double target)
{
    const int *leaves = tree.level[0];
    while (k > kFan && surely_reached(before, k, alpha, target))
        before -= occupancy_at(leaves, --k);
    while (k < tree.tables &&
           surely_short(before + occupancy_at(leaves, k), k + 1, alpha, target))
        before += occupancy_at(leaves, k++);
    if (k > kFan && !surely_short(before, k, alpha, target))
        return -1;
    if (k < tree.tables &&
        !surely_reached(before + occupancy_at(leaves, k), k + 1, alpha, target))
        return -1;
    return k;
}

int choose_table(const CountTree &tree, int customers, double alpha,
                 double target)
{
    const bool exact = alpha == 0.0;
    if (exact ? !(target <= customers)
              : surely_short(customers, tree.tables, alpha, target))
        return tree.tables;

    if (tree.head_sum >= target) {
        double c = 0.0;
        return scan_tables(tree.level[0], 0, kFan, alpha, target, &c);
    }

    const int head = tree.level[0][kFan - 1];
    if (exact)
        return search_exact(tree, head, target);

    int before;
    int guess = search_estimate(tree, head, alpha, target, &before);
    if (guess < kFan) {
        /* Only rounding leads the search into the head, whose counts the
         * path has already added; start from its end instead. */
        guess = kFan;
        before = head;
    }
    const int proven = prove(tree, guess, before, alpha, target);
    return proven >= 0 ? proven : full_scan(tree, alpha, target);
}

/* Writes level d from level d - 1: entry b totals node b below (the last
 * entry of a node holds its total).  Level 1 leaves out the head, as every
 * level above it does. */
void build_level(CountTree &tree, int d)
{
    const int *below = tree.level[d - 1];
    int *level = tree.level[d];
    const int in_use = ((tree.tables - 1) >> (kFanBits * d)) + 1;
    int total = 0;
    for (int b = 0; b < (((in_use - 1) >> kFanBits) + 1) << kFanBits; ++b) {
        if ((b & (kFan - 1)) == 0)
            total = 0;
        if (b < in_use && (d > 1 || b > 0))
            total += below[(b << kFanBits) + kFan - 1];
        level[b] = total;
    }
}

/* Adds the level above the current top once the tables outgrow its node. */
void deepen(CountTree &tree)
{
    build_level(tree, ++tree.depth);
    tree.capacity <<= kFanBits;
}

void update_head_sum(CountTree &tree)
{
    tree.head_sum = 0.0;
    scan_tables(tree.level[0], 0, kFan, tree.alpha, HUGE_VAL, &tree.head_sum);
}

void seat(CountTree &tree, int k)
{
    const bool opens = k == tree.tables;
    if (opens)
        ++tree.tables;  /* tables <= customers < n: k lies inside */
    const int top = k < kFan ? 0 : tree.depth;
    for (int d = 0; d <= top; ++d) {
        const int shift = kFanBits * d;
        const int block = k >> shift;
        int *node = tree.level[d] + (block & ~(kFan - 1));
        /* A table that starts a node at this level finds it unwritten. */
        if (opens && (k & ((kFan << shift) - 1)) == 0)
            for (int b = 0; b < kFan; ++b)
                node[b] = 0;
        const int first = block & (kFan - 1);
        for (int b = 0; b < kFan; ++b)
            node[b] += b >= first;
    }
    if (tree.tables > tree.capacity)
        deepen(tree);
    if (k < kFan)
        update_head_sum(tree);
}

}  // namespace

long long occupancy_length(int n)
{
    return level_length(n, 0);
}

long long table_index_length(int n)
{
    long long length = 0;
    for (int d = 1; d <= deepest_level(n); ++d)
        length += level_length(n, d);
    return length;
}

void seat_customers(int n, double alpha, double theta,
                    int *label, int *occupancy, int *scratch)
{
    label[0] = 1;
    occupancy[0] = 1;
    int tables = 1;
    int i = 1;

    /* While the mass sits in the first tables the plain scan is the
     * fastest search there is; the tree takes over once the scans of a
     * window of customers grow long on average. */
    const int window = 1024;
    const long long long_scans = 48LL * window;
    long long scanned = 0;
    for (; i < n; ++i) {
        if ((i & (window - 1)) == 0) {
            if (scanned > long_scans && tables > kFan)
                break;
            scanned = 0;
        }
        const double target = unif_rand() * (static_cast<double>(i) + theta);
        double cumulative = 0.0;
        int k = 0;
        for (; k < tables; ++k) {
            cumulative += static_cast<double>(occupancy[k]) - alpha;
            if (cumulative >= target)
                break;
        }
        scanned += k;
        if (k == tables)
            occupancy[tables++] = 0;  /* tables <= i < n: inside the vector */
        ++occupancy[k];
        label[i] = k + 1;
    }
    if (i == n)
        return;

    CountTree tree;
    tree.level[0] = occupancy;
    for (int d = 1; d <= kMaxDepth; ++d) {
        tree.level[d] = scratch;
        if (d <= deepest_level(n))
            scratch += level_length(n, d);
    }
    for (int d = 0; d <= kMaxDepth; ++d)
        for (int b = 0; b < kFan; ++b)
            tree.node_discount[d][b] =
                static_cast<double>((b + 1LL) << (kFanBits * d)) * alpha;
    tree.tables = tables;
    /* Occupancies become running counts within each node of 16 tables. */
    const int leaves_in_use = ((tables - 1) | (kFan - 1)) + 1;
    for (int k = 0, total = 0; k < leaves_in_use; ++k) {
        if ((k & (kFan - 1)) == 0)
            total = 0;
        if (k < tables)
            total += occupancy[k];
        occupancy[k] = total;
    }
    tree.alpha = alpha;
    tree.depth = 0;
    tree.capacity = kFan;
    while (tree.tables > tree.capacity)
        deepen(tree);
    update_head_sum(tree);

    for (; i < n; ++i) {
        const double target = unif_rand() * (static_cast<double>(i) + theta);
        const int k = choose_table(tree, i, alpha, target);
        seat(tree, k);
        label[i] = k + 1;
    }
}
