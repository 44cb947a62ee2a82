#ifndef DOVIX_EXACTNESS_H
#define DOVIX_EXACTNESS_H

/* Why the kernel's labels are the scan's: the claims its exactness rests
 * on, each stated and argued once, and the constants they use, each
 * defined once.  Comments elsewhere cite a claim by its name in brackets.
 *
 * [scan] Which table a customer joins is defined by a sequential scan:
 * with target t = u (i + theta), walk the tables in label order summing
 *     c(p) = fl(c(p-1) + fl(m_p - alpha)),   c(-1) = 0,
 * m_p being table p's customers, and join the first table p with
 * c(p) >= t, or open a new one if there is none.  NaN parameters make
 * every comparison false; every test in the kernel is written so that NaN
 * also means "not reached".
 *
 * [monotone sum] Every weight fl(m - alpha) is >= 0, as m >= 1 > alpha, so
 * c(p) never decreases with p: if c(p-1) < t <= c(p) the scan joins table
 * p, whatever the earlier terms were.  So a search may stop at any table
 * once it knows those two comparisons.
 *
 * [integer sum] With alpha = 0 every term and sum is an integer below
 * 2^31, so c(p) = S(p), the customers at tables 0 .. p, exactly, and a
 * search that compares S(p) with ceil(t) in integers makes the scan's
 * comparisons.
 *
 * [worst-case bracket] Otherwise the sum over the first P tables, c,
 * differs from E = S - P alpha, S being their customers, only by rounding.
 * Adding P terms of one sign, each rounded once and each sum once, gives
 * |c - E| <= gamma E with gamma = P u / (1 - P u), u = kUnitRoundoff, and
 * the estimate fl(S - fl(P alpha)) is within 2 u S of E.  As P u < 2^-22,
 * c lies within ((1 + 2^-21) P + 2) u S of the estimate; rounding the
 * estimate -/+ a slack adds at most u (S + slack), so
 * ((1 + 2^-21) P + 3) u S, and a little for the rounding of the slack
 * itself, is enough.  The slack used, kSlackFactor (P + 3) u S, exceeds
 * that by more than P 2^-21 u S, far more than those last roundings.
 * Summed over the tables these brackets cover a share of about
 * (K + 3)^2 2^-53 of the targets: 1e-5 at K = 300000, a quarter at
 * K = 5e7.
 *
 * [affine binade] While c stays in one binade [2^e, 2^(e+1)), e <= 31, each
 * table of at most 2^F customers adds exactly m - a_e, a_e being alpha
 * rounded to the binade's grid g = 2^(e-52), ties to even, and F a
 * threshold that depends on alpha and e alone.  The argument is with the
 * code that works out a_e and F (binade.h).
 *
 * [monotone estimate] The estimate fl(S(q) - fl((q + 1) alpha)) never
 * decreases with q: from table q to q + 1, S gains at least 1 and
 * fl((q + 1) alpha) at most alpha + 2^-20 < 1 while alpha <=
 * kLargestMappedAlpha and q < 2^31.  So the tree can be searched for the
 * first table whose estimate reaches a value.
 *
 * [rounding map] c(p) = E(p) + D(p), and D(p) is the sum over the tables
 * q = 16 .. p of delta_q = (c(q) - c(q-1)) - (m_q - alpha) plus D(15).
 * Where c(q-1) and c(q) lie in one binade e, delta_q = alpha - a_e exactly
 * for every table of at most 2^F customers [affine binade]; fewer than
 * 2^(e+1-F) tables are bigger, each within 1.5 g of that.  Any other step
 * has |delta_q| <= ulp(c(q)).  Which binade c(q) lies in is read from the
 * estimate of E(q) [monotone estimate], whose distance to c(q) the
 * [worst-case bracket] limits; the tables whose estimate comes within a
 * margin W of a power of two are bounded one by one.  Seats only add to
 * E(q), at most one customer for each seat made since, and new tables
 * leave the earlier E(q) as they were; so with W covering kMapSpan
 * customers, a map taken from the tree stays true while no more than
 * kMapSpan customers have been seated since, and tables opened since are
 * bounded one by one.  The argument for W is with the code that takes the
 * map (rounding_map.cpp).
 *
 * [exact evaluation] Between the brackets, c(p) itself is evaluated from
 * the tree's counts binade by binade along the [affine binade] rule, in
 * integers of the grid (exact_sum.cpp): the scan's answer for any target.
 *
 * [float guess] A descent through the tree with a discount guesses in
 * single precision; only the brackets and the exact evaluation decide.  A
 * guess the brackets cannot prove is taken back and settled. */

#include <cfloat>

namespace dovix {

/* u, the unit roundoff of a double. */
const double kUnitRoundoff = DBL_EPSILON / 2;

/* The factor by which every bound is widened to cover its own rounding;
 * kUnitRoundoff times it is exact. */
const double kSlackFactor = 1.0 + 0x1p-20;

/* Customers a rounding map may see seated after it was taken [rounding map]. */
const int kMapSpan = 4096;

/* The largest discount for which the estimates never decrease [monotone
 * estimate], and so the largest a rounding map is taken for. */
const double kLargestMappedAlpha = 1.0 - 0x1p-19;

}  // namespace dovix

#endif
