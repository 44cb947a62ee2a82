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
 * none.  The kernel runs that scan while it stays short.  Once scans grow
 * long it scans only the first 16 tables (the head), where the mass of a
 * skewed restaurant sits, and finds any later table without the walk: it
 * keeps exact integer counts in a tree and descends it, seating the
 * customer on the way down.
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
 *    e.  Rounding e -/+ slack adds at most u (S(p) + slack), so a slack of
 *    ((1 + 2^-21) p + 3) u S(p), and a little more for the rounding of the
 *    slack itself, is enough; the one used below, (1 + 2^-20)(p + 3) u S(p),
 *    exceeds it by more than p 2^-21 u S(p), far more than those last
 *    roundings.  Every customer whose target falls inside a bracket costs a
 *    full scan, so the slack is kept this tight.  The search's answer is
 *    taken only when these brackets prove c(p-1) < t <= c(p) (or
 *    c(K) < t for a new table); when t falls inside a bracket the customer
 *    is taken back out of the tree and seated by the full scan.  Summed
 *    over the tables, the brackets cover a share of about (K + 3)^2 2^-53
 *    of the targets: 1e-5 at K = 300000.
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

/* Customers at table k: the head keeps plain counts, the other leaves
 * running counts. */
int occupancy_at(const int *leaves, int k)
{
    return (k & (kFan - 1)) && k >= kFan ? leaves[k] - leaves[k - 1] : leaves[k];
}

/* Count readers for the scan: plain counts while the tree is not yet
 * built, the leaves' counts once it is. */
struct PlainCounts {
    const int *count;
    int operator()(int k) const { return count[k]; }
};

struct LeafCounts {
    const int *leaves;
    int operator()(int k) const { return occupancy_at(leaves, k); }
};

/* The defining scan over the first `tables` tables: the 0-based table
 * joined, or `tables` if the target lies past them.  *sum receives the
 * running sum where the scan stopped. */
template <class Counts>
inline int scan_tables(Counts occupancy, int tables, double alpha, double target,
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

double estimate(int seated, int tables, double alpha)
{
    return static_cast<double>(seated) - static_cast<double>(tables) * alpha;
}

double slack(int seated, int tables)
{
    const double unit = DBL_EPSILON / 2 * (1.0 + 1.0 / (1 << 20)); /* exact */
    return (static_cast<double>(tables) + 3.0) * static_cast<double>(seated) * unit;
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

/* Customers in the children before b: entry b - 1, or none.  Reading an
 * entry either way keeps the branch, which no predictor can learn, out. */
inline int before_child(const int *node, int b)
{
    const int prior = node[(b - 1) & (kFan - 1)];
    return b ? prior : 0;
}

/* A node's sixteen entries while a descent works on them, in vector
 * registers where there are any. */
#if defined(__SSE2__) && defined(__GNUC__)
struct NodeCounts {
    __m128i quarter[4];
};

/* The loops over quarters are written out: left as loops, they keep the
 * counts in memory. */
inline __m128i load_quarter(const int *node, int q)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(node) + q);
}

inline NodeCounts load_node(const int *node)
{
    return NodeCounts{{load_quarter(node, 0), load_quarter(node, 1), load_quarter(node, 2),
                       load_quarter(node, 3)}};
}

inline void store_quarter(int *node, int q, __m128i counts)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(node) + q, counts);
}

inline void store_node(int *node, const NodeCounts &counts)
{
    store_quarter(node, 0, counts.quarter[0]);
    store_quarter(node, 1, counts.quarter[1]);
    store_quarter(node, 2, counts.quarter[2]);
    store_quarter(node, 3, counts.quarter[3]);
}

/* Entries marked short (all bits set) keep their count, the others gain
 * one; returns the marks, one bit to an entry. */
inline int seat_past_marks(NodeCounts &counts, const __m128i *marked)
{
    const __m128i all = _mm_set1_epi32(-1);
    counts.quarter[0] = _mm_sub_epi32(counts.quarter[0], _mm_xor_si128(marked[0], all));
    counts.quarter[1] = _mm_sub_epi32(counts.quarter[1], _mm_xor_si128(marked[1], all));
    counts.quarter[2] = _mm_sub_epi32(counts.quarter[2], _mm_xor_si128(marked[2], all));
    counts.quarter[3] = _mm_sub_epi32(counts.quarter[3], _mm_xor_si128(marked[3], all));
    return _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(marked[0], marked[1]),
                                             _mm_packs_epi32(marked[2], marked[3])));
}
#else
struct NodeCounts {
    int entry[kFan];
};

inline NodeCounts load_node(const int *node)
{
    NodeCounts counts;
    for (int e = 0; e < kFan; ++e)
        counts.entry[e] = node[e];
    return counts;
}

inline void store_node(int *node, const NodeCounts &counts)
{
    for (int e = 0; e < kFan; ++e)
        node[e] = counts.entry[e];
}
#endif

/* Seats a customer in child b = the number of entries below `limit`, and
 * returns b.  The running counts never decrease, so those entries are the
 * node's first b, and the comparisons that find b also mark the entries a
 * seat in child b leaves alone: an entry below the limit keeps its count,
 * any other gains one. */
inline int choose_exact(NodeCounts &counts, int limit)
{
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i threshold = _mm_set1_epi32(limit);
    const __m128i below[4] = {_mm_cmplt_epi32(counts.quarter[0], threshold),
                              _mm_cmplt_epi32(counts.quarter[1], threshold),
                              _mm_cmplt_epi32(counts.quarter[2], threshold),
                              _mm_cmplt_epi32(counts.quarter[3], threshold)};
    return __builtin_ctz(~seat_past_marks(counts, below));
#else
    int b = 0;
    while (b < kFan && counts.entry[b] < limit)
        ++b;
    for (int e = b; e < kFan; ++e)
        ++counts.entry[e];
    return b;
#endif
}

/* The discounted counterpart of choose_exact(): seats a customer in child
 * b, the first of entries 0 .. last - 1 whose estimate reaches the target,
 * or `last` (the entry of the node's last block in use), and returns b.
 * limit = target minus the estimate at the node's start.  Only a guess is
 * needed, so single precision will do: four comparisons to an instruction.
 * As with exact counts, the comparisons mark the entries the seat leaves
 * alone, so the node is written without waiting for b, which the next
 * customer through the same node would otherwise wait on too.  The
 * discount is capped at `cap`, that of the node's tables in use, so the
 * last block, which may be short of tables, and the entries past it answer
 * with the estimate at the last table.  The marks then form the seat's
 * step unless rounding (counts beyond 2^24, or alpha within about 2^-19 of
 * 1) breaks the order of the estimates; the counts are put right when it
 * does. */
#if defined(__SSE2__) && defined(__GNUC__)
inline __m128i quarter_short(const NodeCounts &counts, const float *discount, __m128 cap,
                             __m128 threshold, int q)
{
    const __m128 estimates = _mm_sub_ps(_mm_cvtepi32_ps(counts.quarter[q]),
                                        _mm_min_ps(_mm_loadu_ps(discount + 4 * q), cap));
    return _mm_castps_si128(_mm_cmplt_ps(estimates, threshold));
}
#endif

inline int choose_discounted(NodeCounts &counts, const float *discount, float cap, double limit,
                             int last)
{
#if defined(__SSE2__) && defined(__GNUC__)
    const NodeCounts before = counts;
    const __m128 threshold = _mm_set1_ps(static_cast<float>(limit));
    const __m128 capped = _mm_set1_ps(cap);
    const __m128i short_of[4] = {quarter_short(counts, discount, capped, threshold, 0),
                                 quarter_short(counts, discount, capped, threshold, 1),
                                 quarter_short(counts, discount, capped, threshold, 2),
                                 quarter_short(counts, discount, capped, threshold, 3)};
    const int shorts = seat_past_marks(counts, short_of);
    const int first = __builtin_ctz(~shorts);
    const int b = first < last ? first : last;
    if ((~shorts & 0xFFFF) != ((0xFFFF << b) & 0xFFFF)) {
        alignas(16) int stepped[kFan];
        store_node(stepped, before);
        add_from(stepped, b, 1);
        counts = load_node(stepped);
    }
    return b;
#else
    int b = 0;
    while (b < last &&
           static_cast<double>(counts.entry[b]) - (discount[b] < cap ? discount[b] : cap) < limit)
        ++b;
    for (int e = b; e < kFan; ++e)
        ++counts.entry[e];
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

/* A seat at the head, or one taken back (amount -1). */
void add_to_head(CountTree &tree, int k, int amount)
{
    tree.level[0][k] += amount;
    tree.head_count += amount;
    add_from(tree.head_running, k, amount);
}

/* Adds `amount` customers at table k < tables on every level that counts
 * it; the head is counted by level 0 alone. */
void add_along_path(CountTree &tree, int k, int amount)
{
    if (k < kFan) {
        add_to_head(tree, k, amount);
        return;
    }
    for (int d = 0; d <= tree.depth; ++d)
        add_from(node_of(tree, d, k), child_of(d, k), amount);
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

/* Nodes at any level that table k starts find them unwritten. */
void clear_started_nodes(CountTree &tree, int k)
{
    for (int d = 0; d <= tree.depth; ++d)
        if ((k & ((kFan << (kFanBits * d)) - 1)) == 0) {
            int *node = node_of(tree, d, k);
            for (int e = 0; e < kFan; ++e)
                node[e] = 0;
        }
}

/* Only a table whose number is a multiple of 16 can start a node or take
 * the tables past what the top level covers; the other fifteen in sixteen
 * skip both checks. */
inline void open_table(CountTree &tree)
{
    const int k = tree.tables++;  /* tables <= customers < n: k lies inside */
    const bool starts_node = (k & (kFan - 1)) == 0;
    if (starts_node)
        clear_started_nodes(tree, k);
    add_along_path(tree, k, 1);
    if (starts_node)
        deepen(tree);
}

void seat(CountTree &tree, int k)
{
    if (k == tree.tables)
        open_table(tree);
    else
        add_along_path(tree, k, 1);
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

/* The scan's answer for any target, without walking every table.
 *
 * Why the running sum is affine in the counts within a binade.  Let c lie
 * in [2^e, 2^(e+1)), where the doubles are the multiples of g = 2^(e-52),
 * so c is one of them.  A table of m customers adds w = fl(m - alpha).
 *
 *  1. The weight.  For m >= 2, m - alpha lies in the binade f = floor(log2
 *     (m - 1)), for m = 1 in that of 1 - alpha (f = -1 when alpha < 1/2).
 *     Its grid 2^(f-52) divides m an even number of times, so rounding
 *     m - alpha to it is rounding -alpha shifted by m, ties included:
 *     w = m - alpha_f with alpha_f = alpha rounded to that grid.
 *  2. The sum.  While the result stays in the binade (or lands on 2^(e+1))
 *     it is rounded to g, and c and m are multiples of g, m of 2g (e <= 31),
 *     so fl(c + w) = c + m - a with a = alpha_f rounded to g, unless
 *     alpha_f is an odd multiple of g/2 (a tie).  A tie goes to the even
 *     multiple of g.  If every table's alpha_f is a tie, which happens
 *     exactly when alpha itself is one (its lowest bit is g/2, so alpha_f =
 *     alpha for every f < e), then from an even c/g each step adds
 *     m - a with a = alpha rounded to g, ties to even (an even multiple of
 *     g), and c/g stays even.
 *  3. So with a_e = alpha rounded to g (ties to even), a table whose class
 *     f gives the same rounding and the same kind of tie as alpha itself
 *     adds exactly m - a_e.  Class f covers m in (2^f, 2^(f+1)], so when
 *     the singletons' class and classes 0 .. F - 1 all pass, every table of
 *     at most 2^F customers passes: that is the threshold on m, and it
 *     depends only on alpha and e.
 *
 * From a table x where the sum is c(x) in binade e, then,
 *
 *     c(p) = c(x) + (S(p) - S(x)) - (p - x) a_e
 *
 * up to the first table that is bigger than the threshold or takes the sum
 * out of the binade, and below the target.  In units of g the right side is
 * an integer below 2^53 + ..., compared exactly below.  The tree finds the
 * first table where the affine value reaches min(target, 2^(e+1)), and
 * customer counts bound the largest table of a block, which finds the
 * first big table; both are stepped as the scan steps them, in doubles,
 * and so are the first 16 tables and a sum below 2^-40.  Binades in which
 * alpha's own class fails, or whose ties meet an odd c/g, are stepped one
 * table at a time. */

double round_to_grid(double x, int exponent)  /* ties to even */
{
    return std::ldexp(std::nearbyint(std::ldexp(x, -exponent)), exponent);
}

bool on_midpoint(double x, int exponent)
{
    const double scaled = std::ldexp(x, -exponent);
    return scaled - std::floor(scaled) == 0.5;
}

const unsigned long long kUnit53 = 1ULL << 53;

/* The affine rule within one binade, in units of its grid g. */
struct Binade {
    int shift;                      /* 52 - e: a double x in units of g is x 2^shift */
    unsigned long long per_table;   /* (1 - a_e) / g, unless it is beyond 2^54 */
    bool per_table_huge;
    long long largest_table;        /* tables up to this size follow the rule */
    bool ties;                      /* every step is a tie, so c / g must be even */
};

/* Whether a table of class f adds exactly m - a in the binade of grid
 * 2^grid: its alpha_f rounds to the same a and is a tie exactly when alpha
 * is. */
bool class_follows(double alpha, int f, int grid, double a, bool ties)
{
    const double alpha_f = round_to_grid(alpha, f - 52);
    return round_to_grid(alpha_f, grid) == a && on_midpoint(alpha_f, grid) == ties;
}

bool describe_binade(double alpha, int e, Binade *binade)
{
    const int grid = e - 52;
    const double a = round_to_grid(alpha, grid);
    const bool ties = on_midpoint(alpha, grid);
    const int singles = alpha >= 0.5 ? std::ilogb(1.0 - alpha) : -1;  /* 1 - alpha exact */
    if (!class_follows(alpha, singles, grid, a, ties))
        return false;
    int f = 0;
    while (f < e && class_follows(alpha, f, grid, a, ties))
        ++f;
    binade->shift = 52 - e;
    binade->largest_table = 1LL << f;
    binade->ties = ties;
    const double per_table = std::ldexp(1.0 - a, binade->shift);  /* 1 - a is exact */
    binade->per_table_huge = per_table >= 0x1p54;
    binade->per_table = binade->per_table_huge ? 0 : static_cast<unsigned long long>(per_table);
    return true;
}

/* excess 2^shift + tables per_table >= reach, for reach <= 2^53 and
 * tables >= 1, without overflow: any term of 2^54 or more decides it. */
bool reaches(const Binade &binade, unsigned long long excess, unsigned long long tables,
             unsigned long long reach)
{
    const unsigned long long big = 1ULL << 54;
    if (excess != 0 && (binade.shift >= 54 || excess >= (big >> binade.shift)))
        return true;
    if (binade.per_table_huge ||
        (binade.per_table != 0 && tables > big / binade.per_table))
        return true;
    return (excess << binade.shift) + tables * binade.per_table >= reach;
}

/* S(p), the customers at tables 0 .. p. */
long long customers_through(const CountTree &tree, int p)
{
    if (p < kFan)
        return tree.head_running[p];
    long long seated = tree.head_count;
    for (int d = tree.depth; d > 0; --d)
        seated += before_child(node_of(tree, d, p), child_of(d, p));
    return seated + node_of(tree, 0, p)[child_of(0, p)];
}

/* The first table q > from whose affine value, counted from c(from) with
 * S(from) = before, reaches `reach` above c(from); tables if none does.
 * The values never decrease with q, so the search descends the tree. */
int first_reaching(const CountTree &tree, const Binade &binade, int from, long long before,
                   unsigned long long reach)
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
            const long long tables = last - from;
            if (reaches(binade, seated + node[b] - before - tables, tables, reach))
                break;
        }
        if (b == kFan)
            return tree.tables;
        seated += before_child(node, b);
        block = (block << kFanBits) + b;
    }
    return block;
}

/* The first table in (from, to] with more than `largest` customers, or -1.
 * A block of T tables and N customers has none when N - (T - 1) <= largest,
 * since every table holds at least one customer. */
int first_big_table(const CountTree &tree, int d, int block, int from, int to, long long largest)
{
    const int *node = tree.level[d] + (block << kFanBits);
    for (int b = 0; b < kFan; ++b) {
        const long long first = (static_cast<long long>(block << kFanBits) + b) << (kFanBits * d);
        const long long last = first + (1LL << (kFanBits * d)) - 1;
        if (last <= from)
            continue;
        if (first > to || first >= tree.tables)
            break;
        long long tables = (last < tree.tables ? last : tree.tables - 1) - first + 1;
        if (first == 0 && d > 0)
            tables -= kFan;  /* the levels above the leaves leave the head out */
        if (node[b] - before_child(node, b) - (tables - 1) <= largest)
            continue;
        if (d == 0)
            return static_cast<int>(first);
        const int found = first_big_table(tree, d - 1, (block << kFanBits) + b, from, to, largest);
        if (found >= 0)
            return found;
    }
    return -1;
}

/* The state of the scan after table `last`: its running sum and S(last). */
struct ScanPoint {
    int last;
    long long seated;
    double sum;
};

/* Adds table last + 1 as the scan does; true when it reaches the target. */
bool step_table(const CountTree &tree, double alpha, double target, ScanPoint *at)
{
    const int m = occupancy_at(tree.level[0], ++at->last);
    at->seated += m;
    at->sum += static_cast<double>(m) - alpha;
    return at->sum >= target;
}

/* Moves the scan to table p (from < p <= its end) along the affine rule. */
void follow_rule(const CountTree &tree, const Binade &binade, unsigned long long units, int p,
                 ScanPoint *at)
{
    if (p == at->last)
        return;
    const long long seated = customers_through(tree, p);
    const unsigned long long tables = static_cast<unsigned long long>(p - at->last);
    const unsigned long long excess = static_cast<unsigned long long>(seated - at->seated) - tables;
    units += (excess << binade.shift) + tables * binade.per_table;
    at->sum = std::ldexp(static_cast<double>(units), -binade.shift);  /* units < 2^53 */
    at->seated = seated;
    at->last = p;
}

/* The table the scan joins for `target`, or tree.tables for a new one.
 * alpha lies in (0, 1). */
int exact_scan(const CountTree &tree, double alpha, double target)
{
    ScanPoint at{-1, 0, 0.0};
    while (at.last < tree.tables - 1) {
        Binade binade;
        if (at.last < kFan - 1 || !(at.sum >= 0x1p-40) ||
            !describe_binade(alpha, std::ilogb(at.sum), &binade)) {
            if (step_table(tree, alpha, target, &at))
                return at.last;
            continue;
        }
        const unsigned long long units =
            static_cast<unsigned long long>(std::ldexp(at.sum, binade.shift));
        if (binade.ties && (units & 1)) {
            if (step_table(tree, alpha, target, &at))
                return at.last;
            continue;
        }
        const double target_units = std::ceil(std::ldexp(target, binade.shift));
        const unsigned long long limit =
            target_units < 0x1p53 ? static_cast<unsigned long long>(target_units) : kUnit53;
        const int q = first_reaching(tree, binade, at.last, at.seated, limit - units);
        const int to = q < tree.tables ? q : tree.tables - 1;
        const int big = first_big_table(tree, tree.depth, 0, at.last, to, binade.largest_table);
        if (big >= 0) {
            follow_rule(tree, binade, units, big - 1, &at);
            if (step_table(tree, alpha, target, &at))
                return at.last;
            continue;
        }
        if (q == tree.tables)
            return q;  /* c(K) < min(t, 2^(e+1)) */
        const long long seated = customers_through(tree, q);
        const unsigned long long tables = static_cast<unsigned long long>(q - at.last);
        if (!reaches(binade, static_cast<unsigned long long>(seated - at.seated) - tables, tables,
                     kUnit53 - units))
            return q;  /* c(q) stays in the binade and reaches the target */
        follow_rule(tree, binade, units, q - 1, &at);  /* q leaves the binade */
        if (step_table(tree, alpha, target, &at))
            return at.last;
    }
    return tree.tables;
}

/* The least count that reaches a target: S >= t exactly when S >= ceil(t).
 * 0 < t <= customers, so the cast cannot overflow. */
int count_reaching(double target)
{
    const int count = static_cast<int>(target);
    return count + (count < target);
}

/* The first head table whose estimate reaches the target, or 15 if none
 * does: a guess, without a branch.  The search seats the guess in a copy,
 * which is dropped. */
inline int guess_in_head(const CountTree &tree, double target)
{
    NodeCounts counts = load_node(tree.head_running);
    const float *discount = tree.node_discount[0];
    return choose_discounted(counts, discount, discount[kFan - 1], target, kFan - 1);
}

/* The head's table for a target known to lie within it.  Without a
 * discount, the scan itself: it is as fast as any search over so few
 * tables, and its exit is easy to predict when the mass sits in the first
 * of them.  With one, the exit is hard to predict, so the head's running
 * counts give a guess without a branch and the brackets prove it, leaving
 * the scan to the rare target inside a bracket. */
inline int seat_in_head(CountTree &tree, double alpha, double target)
{
    int k = -1;
    if (alpha != 0.0) {
        const int *running = tree.head_running;
        const int b = guess_in_head(tree, target);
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

/* Customers are seated in groups of 8 whose descents take the levels in
 * turn, the whole group one level at a time, so that their memory reads
 * overlap instead of waiting on each other.  Taking the customers in order
 * at every level keeps each one's view of the counts sequential: at any
 * node it sees the seats of the customers before it and none after.  New
 * tables and seats at the head are made as the group is sorted, in order;
 * neither touches a count a descent reads, since a descent starts below the
 * head with the head's count at its own turn, and its target lies before
 * any table opened after it. */
const int kGroup = 8;

enum Place { kNewTable, kHead, kTree, kUnsure };

Place place(const CountTree &tree, int customers, double alpha, double target)
{
    /* Most customers in a skewed restaurant sit at the head, so its
     * question comes first. */
    if (alpha == 0.0) {
        if (target <= tree.head_count)
            return kHead;
        return target <= customers ? kTree : kNewTable;
    }
    const int head_count = tree.head_count;
    if (surely_reached(head_count, kFan, alpha, target))
        return kHead;
    if (surely_short(customers, tree.tables, alpha, target))
        return kNewTable;
    if (!surely_reached(customers, tree.tables, alpha, target))
        return kUnsure;
    if (surely_short(head_count, kFan, alpha, target))
        return kTree;
    /* Inside the head's rounding bracket: its own scan decides. */
    double head_sum;
    scan_tables(LeafCounts{tree.level[0]}, kFan, alpha, HUGE_VAL, &head_sum);
    if (head_sum >= target)
        return kHead;
    return kTree;
}

struct Walker {
    double target;
    int limit;  /* ceil(target), compared with counts when there is no discount */
    int head;   /* the head's count at the customer's turn */
    int seated; /* customers before the first table under the current node */
    int block;  /* the current node's place at its level */
    int member; /* the customer's place in its group */
};

/* Takes a walker's seat back from levels from_level .. depth of its path
 * to `table`: a descent passes through the upper levels even when rounding
 * ends it in the head. */
void take_back(const CountTree &tree, int table, int from_level)
{
    for (int d = from_level; d <= tree.depth; ++d)
        add_from(node_of(tree, d, table), child_of(d, table), -1);
}

/* The child a walker picks at level d, seated in `counts`. */
template <bool discounted>
inline int choose_child(const CountTree &tree, int d, double alpha, const Walker &walker,
                        NodeCounts &counts)
{
    if (!discounted)
        return choose_exact(counts, walker.limit - walker.seated);
    const int shift = kFanBits * d;
    const int first_table = walker.block << kFanBits << shift;
    const int last = ((tree.tables - 1) >> shift) - (walker.block << kFanBits);
    const float cap = static_cast<float>(static_cast<double>(tree.tables - first_table) * alpha);
    return choose_discounted(counts, tree.node_discount[d], cap,
                             walker.target - estimate(walker.seated, first_table, alpha),
                             last < kFan ? last : kFan - 1);
}

/* One level of a descent, seating the walker in the child it picks.  The
 * entry before that child is read before the node is written: a narrow
 * load from a line just written by vector stores waits for them to leave
 * the store buffer. */
template <bool discounted>
inline void step_down(const CountTree &tree, int d, double alpha, Walker &walker)
{
    int *node = tree.level[d] + (walker.block << kFanBits);
    NodeCounts counts = load_node(node);
    const int b = choose_child<discounted>(tree, d, alpha, walker, counts);
    walker.seated += before_child(node, b);
    store_node(node, counts);
    walker.block = (walker.block << kFanBits) + b;
}

/* Every walker passes the top node, so it stays in registers while the
 * group goes through it: otherwise each walker waits for the one before
 * to write the node back to memory. */
template <bool discounted>
void step_down_top(const CountTree &tree, double alpha, Walker *walker, int walking)
{
    int *node = tree.level[tree.depth];
    NodeCounts counts = load_node(node);
    for (int w = 0; w < walking; ++w) {
        alignas(16) int before[kFan];
        store_node(before, counts);
        const int b = choose_child<discounted>(tree, tree.depth, alpha, walker[w], counts);
        walker[w].seated += before_child(before, b);
        walker[w].block = b;
    }
    store_node(node, counts);
}

/* The walker's table, reached and seated, is the scan's: c(16) < t is known
 * exactly, and the table's own count leaves out the seat just made.  Read
 * when the later walkers have not reached the leaves yet. */
bool proven(const CountTree &tree, const Walker &walker, double alpha)
{
    const int k = walker.block;
    const int at = occupancy_at(tree.level[0], k) - 1;
    return k >= kFan &&
           (k == kFan || surely_short(walker.seated, k, alpha, walker.target)) &&
           surely_reached(walker.seated + at, k + 1, alpha, walker.target);
}

struct HeadSeats {
    int member[kGroup];
    int table[kGroup];
    int count;
};

/* Seats the head's customers who came after `member` (amount 1) or takes
 * them out again (-1). */
void shift_later_heads(CountTree &tree, const HeadSeats &heads, int member, int amount)
{
    for (int h = 0; h < heads.count; ++h)
        if (heads.member[h] > member)
            add_to_head(tree, heads.table[h], amount);
}

/* A walker whose descent gave no proof: its path is taken back and it is
 * seated where the brackets walk it, or where the full scan stops.  The
 * scan must not count the head's later customers, so they step out. */
int settle(CountTree &tree, const Walker &walker, double alpha, const HeadSeats &heads)
{
    take_back(tree, walker.block, 0);
    int k = walker.block;
    int before = walker.seated;
    if (k < kFan) {
        /* Only rounding leads a guess into the head, whose counts the
         * descent had already added; start from the head's end instead. */
        k = kFan;
        before = walker.head;
    }
    k = prove(tree, k, before, alpha, walker.target);
    if (k < 0) {
        shift_later_heads(tree, heads, walker.member, -1);
        k = exact_scan(tree, alpha, walker.target);
        shift_later_heads(tree, heads, walker.member, 1);
    }
    add_along_path(tree, k, 1);
    return k;
}

/* Takes the walkers down to the level above the leaves, level by level. */
template <bool discounted>
void descend_together(CountTree &tree, double alpha, Walker *walker, int walking)
{
    if (tree.depth > 0)
        step_down_top<discounted>(tree, alpha, walker, walking);
    for (int d = tree.depth - 1; d > 0; --d)
        for (int w = 0; w < walking; ++w)
            step_down<discounted>(tree, d, alpha, walker[w]);
}

/* Takes the waiting walkers down together and writes their labels.  When a
 * walker's proof fails, the walkers after it have seen its guessed seat on
 * the upper levels: they step back out and go down one at a time. */
void walk_down(CountTree &tree, double alpha, Walker *walker, int walking,
               const HeadSeats &heads, int *label)
{
    if (alpha == 0.0) {
        descend_together<false>(tree, alpha, walker, walking);
        for (int w = 0; w < walking; ++w) {
            step_down<false>(tree, 0, alpha, walker[w]);
            label[walker[w].member] = walker[w].block + 1;
        }
        return;
    }
    descend_together<true>(tree, alpha, walker, walking);
    for (int w = 0; w < walking; ++w) {
        step_down<true>(tree, 0, alpha, walker[w]);
        if (!proven(tree, walker[w], alpha)) {
            for (int later = w + 1; later < walking; ++later)
                take_back(tree, walker[later].block << kFanBits, 1);
            label[walker[w].member] = settle(tree, walker[w], alpha, heads) + 1;
            for (int later = w + 1; later < walking; ++later) {
                Walker &alone = walker[later];
                alone.block = 0;
                alone.seated = alone.head;
                for (int d = tree.depth; d >= 0; --d)
                    step_down<true>(tree, d, alpha, alone);
                const int k = proven(tree, alone, alpha) ? alone.block
                                                         : settle(tree, alone, alpha, heads);
                label[alone.member] = k + 1;
            }
            return;
        }
        label[walker[w].member] = walker[w].block + 1;
    }
}

/* Seats customers first .. first + count - 1, whose targets are given. */
void seat_group(CountTree &tree, int first, double alpha, const double *target,
                int count, int *label)
{
    Walker walker[kGroup];
    int walking = 0;
    HeadSeats heads;
    heads.count = 0;
    for (int j = 0; j < count; ++j) {
        const double t = target[j];
        int k;
        switch (place(tree, first + j, alpha, t)) {
        case kNewTable:
            k = tree.tables;
            open_table(tree);
            break;
        case kHead:
            k = seat_in_head(tree, alpha, t);
            if (alpha != 0.0) {  /* only a discount can fail a proof */
                heads.member[heads.count] = j;
                heads.table[heads.count++] = k;
            }
            break;
        case kUnsure:
            /* The exact scan needs every earlier seat in place. */
            walk_down(tree, alpha, walker, walking, heads, label);
            walking = 0;
            k = exact_scan(tree, alpha, t);
            seat(tree, k);
            break;
        default: {
            const int head = tree.head_count;
            walker[walking++] = Walker{t, count_reaching(t), head, head, 0, j};
            continue;
        }
        }
        label[j] = k + 1;
    }
    if (walking > 0)
        walk_down(tree, alpha, walker, walking, heads, label);
}

/* While the mass sits in the first tables the scan itself is the fastest
 * search there is, on plain counts; the tree takes over once the scans of
 * a window of customers grow long on average.  Returns the first customer
 * not yet seated. */
const int kWindow = 1024;
const long long kLongScans = 8LL * kWindow;

int seat_while_scans_short(CountTree &tree, int n, double alpha, double theta, int *label)
{
    int *occupancy = tree.level[0];
    int tables = tree.tables;
    long long scanned = 0;
    int i = 1;
    for (; i < n; ++i) {
        if ((i & (kWindow - 1)) == 0) {
            if (scanned > kLongScans && tables > kFan)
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
    tree.tables = tables;
    return i;
}

/* Turns the plain counts past the head into running counts within each
 * node, padded with the last node's total, and builds the levels above. */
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
    label[0] = 1;
    occupancy[0] = 1;
    tree.tables = 1;
    int i = seat_while_scans_short(tree, n, alpha, theta, label);
    if (i == n)
        return;
    plant_tree(tree);
    for (; i < n; i += kGroup) {
        const int count = n - i < kGroup ? n - i : kGroup;
        double target[kGroup];
        for (int j = 0; j < count; ++j)
            target[j] = unif_rand() * (static_cast<double>(i + j) + theta);
        seat_group(tree, i, alpha, target, count, label + i);
    }
}
