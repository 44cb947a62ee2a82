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
 * none.  The kernel runs that scan as long as it stays short.  Once the
 * scans grow long it keeps scanning only the first 16 tables, where most of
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
 *    full scan.  Summed over the tables, the brackets cover a share of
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

/* Customers per table, read from plain counts (while scanning only) or from
 * the running counts of the tree's leaves. */
struct PlainCounts {
    const int *count;
    int operator()(int k) const { return count[k]; }
};

struct LeafCounts {
    const int *leaves;
    int operator()(int k) const
    {
        return (k & (kFan - 1)) ? leaves[k] - leaves[k - 1] : leaves[k];
    }
};

int occupancy_at(const int *leaves, int k)
{
    return LeafCounts{leaves}(k);
}

/* The defining scan: the 0-based table joined, or `tables` for a new one.
 * *sum receives the running sum where the scan stopped. */
template <class Counts>
int scan_tables(Counts occupancy, int tables, double alpha, double target,
                double *sum)
{
    double c = 0.0;
    int k = 0;
    for (; k < tables; ++k) {
        c += static_cast<double>(occupancy(k)) - alpha;
        if (c >= target)
            break;
    }
    *sum = c;
    return k;
}

int full_scan(const CountTree &tree, double alpha, double target)
{
    double sum;
    return scan_tables(LeafCounts{tree.level[0]}, tree.tables, alpha, target, &sum);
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

/* c(16) >= target, the head's question, decided from the exact head count
 * unless the target lies inside its rounding bracket. */
bool in_head(const CountTree &tree, double alpha, double target)
{
    const int head = tree.level[0][kFan - 1];
    if (alpha == 0.0)
        return head >= target;
    if (surely_reached(head, kFan, alpha, target))
        return true;
    if (surely_short(head, kFan, alpha, target))
        return false;
    double head_sum;
    scan_tables(LeafCounts{tree.level[0]}, kFan, alpha, HUGE_VAL, &head_sum);
    return head_sum >= target;
}

/* A node's entries below a threshold: the running counts never decrease,
 * so these are its first entries and their number is the child that holds
 * the threshold.  With SSE2 the 16 comparisons become one bit mask. */
int entries_below(const int *node, int limit)
{
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i threshold = _mm_set1_epi32(limit);
    const __m128i *quarter = reinterpret_cast<const __m128i *>(node);
    const __m128i below = _mm_packs_epi16(
        _mm_packs_epi32(_mm_cmplt_epi32(_mm_loadu_si128(quarter), threshold),
                        _mm_cmplt_epi32(_mm_loadu_si128(quarter + 1), threshold)),
        _mm_packs_epi32(_mm_cmplt_epi32(_mm_loadu_si128(quarter + 2), threshold),
                        _mm_cmplt_epi32(_mm_loadu_si128(quarter + 3), threshold)));
    return __builtin_ctz(~_mm_movemask_epi8(below));
#else
    int b = 0;
    while (b < kFan && node[b] < limit)
        ++b;
    return b;
#endif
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

/* Customers are seated in batches so that their searches, which only read
 * the tree, can overlap in the processor instead of waiting on each other's
 * memory.  Each search runs on the tree as it stood before the batch; the
 * batch's own seats are added afterwards, customer by customer, and every
 * answer is then settled against the current exact counts.  A seat can only
 * raise the counts S(p), so without a discount the table a search found, or
 * one a few places before it, is the table the scan finds; with a discount
 * the same walk runs under the rounding brackets. */
const int kBatch = 8;

struct Guesses {
    int table[kBatch];  /* -1 when there was nothing to search */
    int before[kBatch]; /* customers ahead of table[j] before the batch */
};

void guess_tables(const CountTree &tree, int customers, double alpha,
                  const double *target, int count, Guesses &guess)
{
    const bool exact = alpha == 0.0;
    const int head = tree.level[0][kFan - 1];
    int active[kBatch], seated[kBatch], block[kBatch], limit[kBatch];
    int searching = 0;
    for (int j = 0; j < count; ++j) {
        guess.table[j] = -1;
        const bool within = exact ? target[j] <= customers
                                  : estimate(customers, tree.tables, alpha) >= target[j];
        if (within && !in_head(tree, alpha, target[j])) {
            active[searching++] = j;
            seated[j] = head;
            block[j] = 0;
            /* S(p) >= t exactly when S(p) >= ceil(t); here 0 < t <= S(K). */
            if (exact)
                limit[j] = static_cast<int>(std::ceil(target[j]));
        }
    }
    for (int d = tree.depth; d >= 0; --d) {
        const int shift = kFanBits * d;
        for (int a = 0; a < searching; ++a) {
            const int j = active[a];
            const int *node = tree.level[d] + (block[j] << kFanBits);
            int b;
            if (exact) {
                b = entries_below(node, limit[j] - seated[j]);
            } else {
                const int last = ((tree.tables - 1) >> shift) - (block[j] << kFanBits);
                b = entries_short(node, tree.node_discount[d],
                                  target[j] - estimate(seated[j], block[j] << kFanBits << shift, alpha),
                                  last < kFan ? last : kFan - 1);
            }
            seated[j] += b ? node[b - 1] : 0;
            block[j] = (block[j] << kFanBits) + b;
        }
    }
    for (int a = 0; a < searching; ++a) {
        const int j = active[a];
        guess.table[j] = block[j];
        guess.before[j] = seated[j];
    }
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

/* The scan's answer for one customer of the batch, given the search's guess
 * and the tables taken by the customers before it in the batch. */
int settle(const CountTree &tree, int customers, double alpha, double target,
           int guess, int guess_before, const int *taken, int count_taken)
{
    const bool exact = alpha == 0.0;
    if (exact ? !(target <= customers)
              : surely_short(customers, tree.tables, alpha, target))
        return tree.tables;

    if (in_head(tree, alpha, target)) {
        double sum;
        return scan_tables(LeafCounts{tree.level[0]}, kFan, alpha, target, &sum);
    }

    const int *leaves = tree.level[0];
    int k = guess;
    int before = guess_before;
    if (k < 0) {
        /* The target passed every table before the batch: start from the
         * end, with the current total. */
        k = tree.tables;
        before = customers;
    } else {
        for (int j = 0; j < count_taken; ++j)
            before += taken[j] < k;
    }
    if (k < kFan) {
        /* Only rounding leads a search into the head, whose counts its path
         * had already added; start from the head's end instead. */
        k = kFan;
        before = leaves[kFan - 1];
    }

    if (exact) {
        /* S(k + 1) >= t holds for the guess and for every step left. */
        while (k > kFan && before >= target)
            before -= occupancy_at(leaves, --k);
        return k;
    }
    const int proven = prove(tree, k, before, alpha, target);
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

/* Adds levels above the current top until its one node covers the tables. */
void deepen(CountTree &tree)
{
    while (tree.tables > 1LL << (kFanBits * (tree.depth + 1)))
        build_level(tree, ++tree.depth);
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
    if (opens)
        deepen(tree);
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
    /* While the mass sits in the first tables the scan itself is the
     * fastest search there is, on plain counts; the tree takes over once
     * the scans of a window of customers grow long on average. */
    const int window = 1024;
    const long long long_scans = 48LL * window;
    long long scanned = 0;
    label[0] = 1;
    occupancy[0] = 1;
    int tables = 1;
    int i = 1;
    for (; i < n; ++i) {
        if ((i & (window - 1)) == 0) {
            if (scanned > long_scans && tables > kFan)
                break;
            scanned = 0;
        }
        const double target = unif_rand() * (static_cast<double>(i) + theta);
        double sum;
        const int k = scan_tables(PlainCounts{occupancy}, tables, alpha, target, &sum);
        scanned += k;
        if (k == tables)
            occupancy[tables++] = 0;  /* tables <= i < n: inside the vector */
        ++occupancy[k];
        label[i] = k + 1;
    }
    if (i == n)
        return;

    /* The counts become running counts within each node of 16 tables. */
    for (int k = 0, total = 0; k < (((tables - 1) >> kFanBits) + 1) << kFanBits; ++k) {
        if ((k & (kFan - 1)) == 0)
            total = 0;
        if (k < tables)
            total += occupancy[k];
        occupancy[k] = total;
    }
    tree.tables = tables;
    tree.depth = 0;
    deepen(tree);
    while (i < n) {
        const int count = n - i < kBatch ? n - i : kBatch;
        double target[kBatch];
        for (int j = 0; j < count; ++j)
            target[j] = unif_rand() * (static_cast<double>(i + j) + theta);
        Guesses guess;
        guess_tables(tree, i, alpha, target, count, guess);
        int taken[kBatch];
        for (int j = 0; j < count; ++j, ++i) {
            const int k = settle(tree, i, alpha, target[j], guess.table[j],
                                 guess.before[j], taken, j);
            seat(tree, k);
            taken[j] = k;
            label[i] = k + 1;
        }
    }
}
