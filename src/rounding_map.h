#ifndef DOVIX_ROUNDING_MAP_H
#define DOVIX_ROUNDING_MAP_H

/* Brackets on the scan's running sum that follow how it rounds, binade by
 * binade, instead of bounding the worst case: the [rounding map].
 *
 * The [worst-case bracket] grows as (p + 3) u S(p): at tens of millions of
 * tables it spans whole customers, and every target inside it costs an
 * [exact evaluation].  Yet the error is no random walk.  A map, taken from
 * the tree at one moment, cuts the tables 16 .. K - 1 into stretches:
 * those where c(q - 1) and c(q) lie in one affine binade, whose delta is
 * known exactly, and the rest, whose delta is bounded.  Each bracket then
 * has the width of the bounded tables before p, a few hundred ulps of S,
 * where the worst case had (p + 3) of them. */

#include "count_tree.h"
#include "exactness.h"

namespace dovix {

/* Two stretches a binade of the sum, below 2^31, and the one below them. */
const int kMaxStretches = 2 * 32 + 2;

struct Stretch {
    int first;           /* its first table; it ends where the next begins */
    double shift;        /* delta of each table, known exactly, or 0 */
    double bound;        /* bound on |delta| of each table, or 0 */
    double exceptions;   /* bound on what its few big tables add to |D - shifts| */
    double shift_before; /* the sums of shift, bound and their absolute */
    double bound_before; /* values over the tables of earlier stretches */
    double size_before;
};

/* Plain data, like the tree. */
struct RoundingMap {
    double alpha;    /* the restaurant's discount, set once by clear_map() */
    bool usable;     /* true for the customers of the current group */
    int taken_at;    /* customers seated when it was taken, or -1 */
    int tables;      /* tables when it was taken: the later ones are unmapped */
    int stretches;
    Stretch stretch[kMaxStretches + 1];
};

/* Whether a discount leaves the estimates monotone [monotone estimate], so
 * that a map can be taken. */
static inline bool map_applies(double alpha)
{
    return alpha > 0.0 && alpha <= kLargestMappedAlpha;
}

/* Empties the map of a restaurant with discount alpha. */
void clear_map(RoundingMap &map, double alpha);

/* Takes the map from the tree when `customers` customers have been
 * seated.  The tree must hold them all; it may also hold customers after
 * them who opened tables, which stay past every table their turns can
 * reach.  The map is then usable until the next prepare_map(). */
void refresh_map(RoundingMap &map, const CountTree &tree, int customers);

/* Called before customers first .. first + group - 1 are seated. */
static inline void prepare_map(RoundingMap &map, int first, int group)
{
    map.usable = map.taken_at >= 0 && first + group - 1 - map.taken_at <= kMapSpan;
}

/* Whether retaking the map could help a bracket that could not tell. */
static inline bool map_stale(const RoundingMap &map)
{
    return map_applies(map.alpha) && !map.usable;
}

/* Whether a map taken from `tree` is laid out as refresh_map() lays it: its
 * stretches cover tables 16 .. map.tables - 1 in order, each with a shift
 * or a bound of one sign, and the sums before each are those of the
 * stretches before it, added in the same order. */
bool map_is_sound(const RoundingMap &map, const CountTree &tree);

/* c(p) for p = tables - 1 >= 15 and S(p) = seated lies in [*low, *high];
 * false when the map is not usable. */
bool map_bracket(const RoundingMap &map, int seated, int tables, double *low, double *high);

}  // namespace dovix

#endif
