#include "seating.h"
#include <R_ext/Random.h>
#include <cfloat>
#include <cmath>
#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

/* Which table a customer joins is defined by a sequential scan: with
 * target t = u * (i + theta), walk the tables in label order accumulating
 *
 *     c(p) = fl(c(p-1) + fl(occupancy of table p - alpha)),   c(0) = 0,
 *
 * and join the first table p with c(p) >= t, or open a new one if there is
 * none.  The kernel finds that table without the walk: it keeps exact
 * integer counts in a tree and descends it, seating the customer on the way
 * down.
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
 *    table); when t falls inside a bracket the customer is taken back out
 *    of the tree and seated by the full scan.  Summed over the tables, the brackets cover a share of
 *    about (K + 3)^2 2^-52 of the targets: 2e-5 at K = 300000.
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
    float node_discount[kMaxDepth + 1][kFan]; /* (b + 1) 16^d alpha */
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

/* Customers at table k, from the running counts of the tree's leaves. */
int occupancy_at(const int *leaves, int k)
{
    return (k & (kFan - 1)) ? leaves[k] - leaves[k - 1] : leaves[k];
}

/* The defining scan over the first `tables` tables: the 0-based table
 * joined, or `tables` if the target lies past them.  *sum receives the
 * running sum where the scan stopped. */
int scan_tables(const int *leaves, int tables, double alpha, double target,
                double *sum)
{
    double c = 0.0;
    int k = 0;
    for (; k < tables; ++k) {
        c += static_cast<double>(occupancy_at(leaves, k)) - alpha;
        if (c >= target)
            break;
    }
    *sum = c;
    return k;
}

int full_scan(const CountTree &tree, double alpha, double target)
{
    double sum;
    return scan_tables(tree.level[0], tree.tables, alpha, target, &sum);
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

/* Tables in the head: the first 16, or all of them while there are fewer. */
int head_tables(const CountTree &tree)
{
    return tree.tables < kFan ? tree.tables : kFan;
}

/* c(16) >= target, the head's question, decided from the exact head count
 * unless the target lies inside its rounding bracket. */
bool in_head(const CountTree &tree, double alpha, double target)
{
    const int head = tree.level[0][kFan - 1];
    const int tables = head_tables(tree);
    if (surely_reached(head, tables, alpha, target))
        return true;
    if (surely_short(head, tables, alpha, target))
        return false;
    double head_sum;
    scan_tables(tree.level[0], tables, alpha, HUGE_VAL, &head_sum);
    return head_sum >= target;
}

/* Entries e >= b of a node gain `amount` (+1 or -1): a customer joins or
 * leaves child b, which every running count from b onwards includes.  The
 * changes are a window into a step of sixteen 0s and sixteen 1s. */
alignas(16) const int kStep[2 * kFan] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

#if defined(__SSE2__) && defined(__GNUC__)
inline void add_quarter(int *node, const int *step, __m128i sign, int q)
{
    __m128i *at = reinterpret_cast<__m128i *>(node) + q;
    const __m128i change = _mm_loadu_si128(reinterpret_cast<const __m128i *>(step) + q);
    /* (x ^ s) - s negates x when s is all ones */
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at),
                                       _mm_sub_epi32(_mm_xor_si128(change, sign), sign)));
}
#endif

inline void add_from(int *node, int b, int amount)
{
    const int *step = kStep + kFan - b;
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i sign = _mm_set1_epi32(amount < 0 ? -1 : 0);
    add_quarter(node, step, sign, 0);
    add_quarter(node, step, sign, 1);
    add_quarter(node, step, sign, 2);
    add_quarter(node, step, sign, 3);
#else
    for (int e = 0; e < kFan; ++e)
        node[e] += amount * step[e];
#endif
}

/* Seats a customer in child b = the number of entries below `limit`, and
 * returns b.  The running counts never decrease, so those entries are the
 * node's first b, and the comparisons that find b also mark the entries a
 * seat in child b leaves alone: an entry below the limit keeps its count,
 * any other gains one. */
#if defined(__SSE2__) && defined(__GNUC__)
inline __m128i seat_quarter(int *node, __m128i threshold, int q)
{
    __m128i *at = reinterpret_cast<__m128i *>(node) + q;
    const __m128i counts = _mm_loadu_si128(at);
    const __m128i below = _mm_cmplt_epi32(counts, threshold); /* -1 or 0 */
    _mm_storeu_si128(at, _mm_sub_epi32(counts, _mm_xor_si128(below, _mm_set1_epi32(-1))));
    return below;
}
#endif

inline int descend_exact(int *node, int limit)
{
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i threshold = _mm_set1_epi32(limit);
    const __m128i b0 = seat_quarter(node, threshold, 0);
    const __m128i b1 = seat_quarter(node, threshold, 1);
    const __m128i b2 = seat_quarter(node, threshold, 2);
    const __m128i b3 = seat_quarter(node, threshold, 3);
    const __m128i packed = _mm_packs_epi16(_mm_packs_epi32(b0, b1), _mm_packs_epi32(b2, b3));
    return __builtin_ctz(~_mm_movemask_epi8(packed));
#else
    int b = 0;
    while (b < kFan && node[b] < limit)
        ++b;
    for (int e = b; e < kFan; ++e)
        ++node[e];
    return b;
#endif
}

/* Customers in the children before b: entry b - 1, or none.  Reading an
 * entry either way keeps the branch, which no predictor can learn, out. */
inline int before_child(const int *node, int b)
{
    const int prior = node[(b - 1) & (kFan - 1)];
    return b ? prior : 0;
}

/* The first of entries 0 .. last - 1 whose estimate reaches the target, or
 * `last`: the last table's entry is where the parent's estimate was, and
 * past it the discounts grow unchecked.  limit = target minus the estimate
 * at the node's start.  Only a guess is needed here, so single precision
 * will do: four comparisons to an instruction. */
int entries_short(const int *node, const float *discount, double limit,
                  int last)
{
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128 threshold = _mm_set1_ps(static_cast<float>(limit));
    __m128i quarter_short[4];
    for (int q = 0; q < 4; ++q) {
        const __m128 estimates = _mm_sub_ps(
            _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(node + 4 * q))),
            _mm_loadu_ps(discount + 4 * q));
        quarter_short[q] = _mm_castps_si128(_mm_cmplt_ps(estimates, threshold));
    }
    const __m128i shorts = _mm_packs_epi16(
        _mm_packs_epi32(quarter_short[0], quarter_short[1]),
        _mm_packs_epi32(quarter_short[2], quarter_short[3]));
    const int first = __builtin_ctz(~_mm_movemask_epi8(shorts));
    return first < last ? first : last;
#else
    int b = 0;
    while (b < last && static_cast<double>(node[b]) - discount[b] < limit)
        ++b;
    return b;
#endif
}

int *node_of(const CountTree &tree, int d, int k)
{
    return tree.level[d] + ((k >> (kFanBits * d)) & ~(kFan - 1));
}

int child_of(int d, int k)
{
    return (k >> (kFanBits * d)) & (kFan - 1);
}

/* Adds `amount` customers at table k < tables on every level that counts
 * it; the head is counted by level 0 alone. */
void add_along_path(const CountTree &tree, int k, int amount)
{
    const int top = k < kFan ? 0 : tree.depth;
    for (int d = 0; d <= top; ++d)
        add_from(node_of(tree, d, k), child_of(d, k), amount);
}

/* Adds levels above the current top until its one node covers the tables. */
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

void deepen(CountTree &tree)
{
    while (tree.tables > 1LL << (kFanBits * (tree.depth + 1)))
        build_level(tree, ++tree.depth);
}

void seat(CountTree &tree, int k)
{
    if (k == tree.tables) {
        ++tree.tables;  /* tables <= customers < n: k lies inside */
        /* A table that starts a node at some level finds it unwritten. */
        for (int d = 0; d <= tree.depth; ++d)
            if ((k & ((kFan << (kFanBits * d)) - 1)) == 0) {
                int *node = node_of(tree, d, k);
                for (int e = 0; e < kFan; ++e)
                    node[e] = 0;
            }
    }
    add_along_path(tree, k, 1);
    deepen(tree);
}

/* Without a discount the counts are the running sum itself, so the
 * descent that finds the table can seat the customer on its way down. */
int seat_exact(CountTree &tree, int customers, double target)
{
    if (!(target <= customers)) {
        seat(tree, tree.tables);
        return tree.tables - 1;
    }
    int *head = tree.level[0];
    if (target <= head[kFan - 1])
        return descend_exact(head, target > 0 ? static_cast<int>(std::ceil(target)) : 0);
    /* S(p) >= t exactly when S(p) >= ceil(t); here S(16) < t <= S(K). */
    int limit = static_cast<int>(target);
    limit += limit < target;
    int seated = head[kFan - 1];
    int block = 0;
    for (int d = tree.depth; d >= 0; --d) {
        int *node = tree.level[d] + (block << kFanBits);
        const int b = descend_exact(node, limit - seated);
        seated += before_child(node, b);
        block = (block << kFanBits) + b;
    }
    return block;
}

/* Moves a guess k, with before = S(k), to the table the brackets prove, or
 * returns -1 when the target lies inside a bracket.  c(16) < t is known
 * exactly. */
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

/* The head's table for a target known to lie within it: a guess from its
 * 16 counts at once, proved like any other, or the head's own scan. */
int seat_in_head(const CountTree &tree, double alpha, double target)
{
    const int *head = tree.level[0];
    const int tables = head_tables(tree);
    const int k = entries_short(head, tree.node_discount[0], target, tables - 1);
    const int before = k ? head[k - 1] : 0;
    if ((k == 0 || surely_short(before, k, alpha, target)) &&
        surely_reached(head[k], k + 1, alpha, target))
        return k;
    double sum;
    return scan_tables(head, tables, alpha, target, &sum);
}

/* With a discount the descent can only guess, so it seats the customer at
 * the guess and then proves it against the scan's running sum; the rare
 * guess it cannot prove is taken back and settled by walking or scanning. */
int seat_discounted(CountTree &tree, int customers, double alpha, double target)
{
    if (surely_short(customers, tree.tables, alpha, target)) {
        seat(tree, tree.tables);
        return tree.tables - 1;
    }
    if (!surely_reached(customers, tree.tables, alpha, target)) {
        const int k = full_scan(tree, alpha, target);
        seat(tree, k);
        return k;
    }
    if (in_head(tree, alpha, target)) {
        const int k = seat_in_head(tree, alpha, target);
        add_from(tree.level[0], k, 1);
        return k;
    }

    const int head = tree.level[0][kFan - 1];
    int seated = head;
    int block = 0;
    for (int d = tree.depth; d >= 0; --d) {
        const int shift = kFanBits * d;
        int *node = tree.level[d] + (block << kFanBits);
        const int last = ((tree.tables - 1) >> shift) - (block << kFanBits);
        const int b = entries_short(node, tree.node_discount[d],
                                    target - estimate(seated, block << kFanBits << shift, alpha),
                                    last < kFan ? last : kFan - 1);
        add_from(node, b, 1);
        seated += before_child(node, b);
        block = (block << kFanBits) + b;
    }
    int k = block;
    /* c(16) < t is known exactly; the guess's own count excludes the seat. */
    const int at_guess = occupancy_at(tree.level[0], k) - 1;
    if (k >= kFan && (k == kFan || surely_short(seated, k, alpha, target)) &&
        surely_reached(seated + at_guess, k + 1, alpha, target))
        return k;

    /* Only rounding leads a guess into the head, whose counts the descent
     * had already added; settle from the head's end instead. */
    add_along_path(tree, k, -1);
    if (k < kFan) {
        k = kFan;
        seated = head;
    }
    const int proven = prove(tree, k, seated, alpha, target);
    k = proven >= 0 ? proven : full_scan(tree, alpha, target);
    seat(tree, k);
    return k;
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
    CountTree tree;
    tree.level[0] = occupancy;
    for (int d = 1; d <= kMaxDepth; ++d) {
        tree.level[d] = scratch;
        if (d <= deepest_level(n))
            scratch += level_length(n, d);
    }
    for (int d = 0; d <= kMaxDepth; ++d)
        for (int b = 0; b < kFan; ++b)
            tree.node_discount[d][b] = static_cast<float>(
                static_cast<double>((b + 1LL) << (kFanBits * d)) * alpha);
    /* Customer 0 at table 1: every entry of the first node counts it. */
    for (int e = 0; e < kFan; ++e)
        occupancy[e] = 1;
    label[0] = 1;
    tree.tables = 1;
    tree.depth = 0;
    const bool exact = alpha == 0.0;
    for (int i = 1; i < n; ++i) {
        const double target = unif_rand() * (static_cast<double>(i) + theta);
        const int k = exact ? seat_exact(tree, i, target)
                            : seat_discounted(tree, i, alpha, target);
        label[i] = k + 1;
    }
}
