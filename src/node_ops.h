#ifndef DOVIX_NODE_OPS_H
#define DOVIX_NODE_OPS_H

/* One node of the count tree: sixteen running counts in a 64-byte line, and
 * the few things done to it, searched and seated in vector registers where
 * the compiler offers SSE2 or the file is built for AVX2.  Nothing here
 * knows what the counts count.
 *
 * The kernel's headers define their functions static inline: with internal
 * linkage GCC inlines them into the seating loop as it would within one
 * file, and measurably does not with plain inline. */

/* The one switch between the forms of the node operations: SSE2 where the
 * compiler offers it, plain loops elsewhere (arm64 among others, and the
 * sanitizer build, which defines DOVIX_PLAIN_NODES so that the tests run
 * this form too), and AVX2 in the one file that is built for it
 * (seating_avx2.cpp, which defines DOVIX_AVX2_NODES), whose code runs only
 * where the processor has AVX2.  All make the same single-precision
 * guesses [float guess], operation for operation, and so seat the same
 * customers in the same tables by the same paths: the tests of one form
 * are tests of all.  bench/ab.R times one against another. */
#if defined(DOVIX_AVX2_NODES) && !defined(DOVIX_PLAIN_NODES)
#define DOVIX_NODE_FORM 2
#include <immintrin.h>
#elif defined(__SSE2__) && defined(__GNUC__) && !defined(DOVIX_PLAIN_NODES)
#define DOVIX_NODE_FORM 1
#include <emmintrin.h>
#else
#define DOVIX_NODE_FORM 0
#endif
#define DOVIX_SSE2_NODES (DOVIX_NODE_FORM == 1)

#include "node_form.h"

namespace dovix {

const int kFanBits = 4; /* a node holds 16 entries, one 64-byte line */
const int kFan = 1 << kFanBits;

/* Entries e >= b of a node gain `amount` (+1 or -1): a customer joins or
 * leaves child b, which every running count from b onwards includes.  The
 * changes are a window into a step of sixteen 0s and sixteen 1s. */
alignas(16) constexpr int kStep[2 * kFan] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

#if DOVIX_SSE2_NODES
static inline void add_quarter(int *node, const int *step, __m128i sign, int q)
{
    __m128i *at = reinterpret_cast<__m128i *>(node) + q;
    const __m128i change = _mm_loadu_si128(reinterpret_cast<const __m128i *>(step) + q);
    /* (x ^ s) - s negates x when s is all ones */
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at),
                                       _mm_sub_epi32(_mm_xor_si128(change, sign), sign)));
}
#endif

static inline void add_from(int *node, int b, int amount)
{
    const int *step = kStep + kFan - b;
#if DOVIX_NODE_FORM == 2
    const __m256i sign = _mm256_set1_epi32(amount < 0 ? -1 : 0);
    for (int h = 0; h < 2; ++h) {
        __m256i *at = reinterpret_cast<__m256i *>(node) + h;
        const __m256i change = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(step) + h);
        _mm256_storeu_si256(at, _mm256_add_epi32(_mm256_loadu_si256(at),
                                                 _mm256_sub_epi32(_mm256_xor_si256(change, sign), sign)));
    }
#elif DOVIX_SSE2_NODES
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

/* Asks for a node about to be read and written, where the compiler can. */
static inline void ask_for_node(const int *node)
{
#if defined(__GNUC__)
    __builtin_prefetch(node, 1);
#else
    (void) node;
#endif
}

/* Customers in the children before b: entry b - 1, or none.  Reading an
 * entry either way keeps the branch, which no predictor can learn, out. */
static inline int before_child(const int *node, int b)
{
    const int prior = node[(b - 1) & (kFan - 1)];
    return b ? prior : 0;
}

/* A node's sixteen entries while a descent works on them, in vector
 * registers where there are any.  The AVX2 form's type has a name of its
 * own (an inline namespace), as it is laid out otherwise in its file. */
#if DOVIX_NODE_FORM == 2
inline namespace avx2_nodes {
struct NodeCounts {
    __m256i half[2];
};
}

static inline NodeCounts load_node(const int *node)
{
    const __m256i *at = reinterpret_cast<const __m256i *>(node);
    return NodeCounts{{_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)}};
}

static inline void store_node(int *node, const NodeCounts &counts)
{
    __m256i *at = reinterpret_cast<__m256i *>(node);
    _mm256_storeu_si256(at, counts.half[0]);
    _mm256_storeu_si256(at + 1, counts.half[1]);
}

static inline int seat_past_marks(NodeCounts &counts, const __m256i *marked)
{
    const __m256i all = _mm256_set1_epi32(-1);
    counts.half[0] = _mm256_sub_epi32(counts.half[0], _mm256_xor_si256(marked[0], all));
    counts.half[1] = _mm256_sub_epi32(counts.half[1], _mm256_xor_si256(marked[1], all));
    return _mm256_movemask_ps(_mm256_castsi256_ps(marked[0])) |
           (_mm256_movemask_ps(_mm256_castsi256_ps(marked[1])) << 8);
}
#elif DOVIX_SSE2_NODES
struct NodeCounts {
    __m128i quarter[4];
};

/* The loops over quarters are written out: left as loops, they keep the
 * counts in memory. */
static inline __m128i load_quarter(const int *node, int q)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(node) + q);
}

static inline NodeCounts load_node(const int *node)
{
    return NodeCounts{{load_quarter(node, 0), load_quarter(node, 1), load_quarter(node, 2),
                       load_quarter(node, 3)}};
}

static inline void store_quarter(int *node, int q, __m128i counts)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(node) + q, counts);
}

static inline void store_node(int *node, const NodeCounts &counts)
{
    store_quarter(node, 0, counts.quarter[0]);
    store_quarter(node, 1, counts.quarter[1]);
    store_quarter(node, 2, counts.quarter[2]);
    store_quarter(node, 3, counts.quarter[3]);
}

/* Entries marked short (all bits set) keep their count, the others gain
 * one; returns the marks, one bit to an entry. */
static inline int seat_past_marks(NodeCounts &counts, const __m128i *marked)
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

static inline NodeCounts load_node(const int *node)
{
    NodeCounts counts;
    for (int e = 0; e < kFan; ++e)
        counts.entry[e] = node[e];
    return counts;
}

static inline void store_node(int *node, const NodeCounts &counts)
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
static inline int choose_exact(NodeCounts &counts, int limit)
{
#if DOVIX_NODE_FORM == 2
    const __m256i threshold = _mm256_set1_epi32(limit);
    const __m256i below[2] = {_mm256_cmpgt_epi32(threshold, counts.half[0]),
                              _mm256_cmpgt_epi32(threshold, counts.half[1])};
    return __builtin_ctz(~seat_past_marks(counts, below));
#elif DOVIX_SSE2_NODES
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
#if DOVIX_NODE_FORM == 2
/* _CMP_LT_OQ is the ordered, quiet comparison of SSE's cmpltps: false
 * where either side is NaN. */
static inline __m256i half_short(const NodeCounts &counts, const float *discount,
                                 __m256 cap, __m256 threshold, int h)
{
    const __m256 estimates = _mm256_sub_ps(_mm256_cvtepi32_ps(counts.half[h]),
                                           _mm256_min_ps(_mm256_loadu_ps(discount + 8 * h), cap));
    return _mm256_castps_si256(_mm256_cmp_ps(estimates, threshold, _CMP_LT_OQ));
}
#elif DOVIX_SSE2_NODES
static inline __m128i quarter_short(const NodeCounts &counts, const float *discount,
                                    __m128 cap, __m128 threshold, int q)
{
    const __m128 estimates = _mm_sub_ps(_mm_cvtepi32_ps(counts.quarter[q]),
                                        _mm_min_ps(_mm_loadu_ps(discount + 4 * q), cap));
    return _mm_castps_si128(_mm_cmplt_ps(estimates, threshold));
}
#endif

static inline int choose_discounted(NodeCounts &counts, const float *discount, float cap,
                                    double limit, int last)
{
#if DOVIX_NODE_FORM != 0
    const NodeCounts before = counts;
#if DOVIX_NODE_FORM == 2
    const __m256 threshold = _mm256_set1_ps(static_cast<float>(limit));
    const __m256 capped = _mm256_set1_ps(cap);
    const __m256i short_of[2] = {half_short(counts, discount, capped, threshold, 0),
                                 half_short(counts, discount, capped, threshold, 1)};
#else
    const __m128 threshold = _mm_set1_ps(static_cast<float>(limit));
    const __m128 capped = _mm_set1_ps(cap);
    const __m128i short_of[4] = {quarter_short(counts, discount, capped, threshold, 0),
                                 quarter_short(counts, discount, capped, threshold, 1),
                                 quarter_short(counts, discount, capped, threshold, 2),
                                 quarter_short(counts, discount, capped, threshold, 3)};
#endif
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
    /* the vector form's operations: each count rounded to a float, less the
     * capped discount in float, against the limit rounded to a float */
    const float threshold = static_cast<float>(limit);
    int b = 0;
    while (b < last &&
           static_cast<float>(counts.entry[b]) - (discount[b] < cap ? discount[b] : cap) < threshold)
        ++b;
    for (int e = b; e < kFan; ++e)
        ++counts.entry[e];
    return b;
#endif
}

}  // namespace dovix

#endif
