#ifndef DOVIX_ROUNDING_MAP_H
#define DOVIX_ROUNDING_MAP_H

/* Brackets on the scan's running sum that follow how it rounds, binade by
 * binade, instead of bounding the worst case.
 *
 * The bound of rounding.h grows as (p + 3) u S(p): at tens of millions of
 * tables it spans whole customers, and every target inside it costs an
 * exact evaluation.  Yet the error is no random walk.  Write
 *
 *     c(p) = E(p) + D(p),   E(p) = S(p) - (p + 1) alpha,
 *     D(p) = D(15) + sum over q = 16 .. p of delta_q,
 *     delta_q = (c(q) - c(q - 1)) - (m_q - alpha),
 *
 * where m_q is table q's count.  While c(q - 1) and c(q) both lie in a
 * binade e, delta_q is exactly alpha - a_e for every table of at most 2^F
 * customers, F the threshold of binade.h.  A bigger table holds more than
 * 2^F of the fewer than 2^(e+1) customers, so there are fewer than
 * 2^(e+1-F) of them: where F falls short of e by a few, as happens when
 * alpha's bits make one class round twice, they are counted as exceptions.  Any other step has |delta_q| <= ulp(c(q)): the weight is
 * rounded by at most half an ulp of itself, at most c(q), and the sum by
 * half an ulp of c(q).  And |D(15)| is bounded as rounding.h bounds any
 * prefix.
 *
 * A map, taken from the tree at one moment, cuts the tables 16 .. K - 1 into
 * stretches: those where c(q - 1) and c(q) lie in one affine binade, whose
 * delta is known exactly, and the rest, whose delta is bounded.  Which
 * binade c(q) lies in is read from E(q), whose distance to c(q) the bound
 * of rounding.h limits; the tables whose E(q) comes within a margin W of a
 * power of two are put in the bounded stretches.  Seats only add to E(q),
 * one customer at a time and never more than one for each seat made since
 * the map was taken; new tables leave the earlier E(q) as they were.  So
 * with W covering kMapSpan such customers, the map stays true while no
 * more than kMapSpan have been seated since it was taken, and tables
 * opened since are bounded one by one.  Each bracket then has the width of
 * the bounded tables before p, a few hundred ulps of S, where the bound of
 * rounding.h had (p + 3) of them. */

#include "count_tree.h"

namespace dovix {

/* Customers a map may see seated after it was taken. */
const int kMapSpan = 4096;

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
    bool enabled;    /* alpha leaves the estimates monotone (see refresh_map) */
    bool usable;     /* true for the customers of the current group */
    int taken_at;    /* customers seated when it was taken, or -1 */
    int tables;      /* tables when it was taken: the later ones are unmapped */
    int stretches;
    Stretch stretch[kMaxStretches + 1];
};

void clear_map(RoundingMap &map, double alpha);

/* Takes the map from the tree when `customers` customers have been
 * seated.  The tree must hold them all; it may also hold customers after
 * them who opened tables, which stay past every table their turns can
 * reach.  The map is then usable until the next prepare_map(). */
void refresh_map(RoundingMap &map, const CountTree &tree, double alpha, int customers);

/* Called before customers first .. first + group - 1 are seated. */
static inline void prepare_map(RoundingMap &map, int first, int group)
{
    map.usable = map.taken_at >= 0 && first + group - 1 - map.taken_at <= kMapSpan;
}

/* Whether retaking the map could help a bracket that could not tell. */
static inline bool map_stale(const RoundingMap &map)
{
    return map.enabled && !map.usable;
}

/* c(p) for p = tables - 1 >= 15 and S(p) = seated lies in [*low, *high];
 * false when the map is not usable. */
bool map_bracket(const RoundingMap &map, int seated, int tables, double alpha, double *low,
                 double *high);

}  // namespace dovix

#endif
