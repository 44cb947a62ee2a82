/* Taking a rounding map from the tree, and reading brackets from it. */

#include "rounding_map.h"
#include "binade.h"
#include "rounding.h"
#include <cmath>

namespace dovix {

namespace {

/* A binade with up to 2^6 - 1 big tables is mapped; the discounts tried
 * all have fewer than 2^5. */
const int kMostExceptionBits = 6;

/* The first table q >= 16 whose estimated E(q) reaches x, or K if none
 * does: the tree can be searched for it [monotone estimate]. */
int first_estimate_reaching(const CountTree &tree, double alpha, double x)
{
    return first_table_where(tree, kFan - 1, [&](long long seated, long long last) {
        return estimate(static_cast<int>(seated), static_cast<int>(last + 1), alpha) >= x;
    });
}

double ulp_of(double x)
{
    return std::ldexp(1.0, std::ilogb(x) - 52);
}

struct MapBuilder {
    RoundingMap &map;
    const CountTree &tree;
    double alpha;
    double margin; /* W */
    double shift_sum, bound_sum, size_sum;

    /* Tables first .. end - 1 (end clipped to the mapped tables), each with
     * an exact delta `shift` or one bounded by `bound`. */
    void add(int first, int end, double shift, double bound, double exceptions = 0.0)
    {
        if (end > map.tables)
            end = map.tables;
        if (end <= first)
            return;
        Stretch &s = map.stretch[map.stretches++];
        s.first = first;
        s.shift = shift;
        s.bound = bound;
        s.exceptions = exceptions;
        s.shift_before = shift_sum;
        s.bound_before = bound_sum;
        s.size_before = size_sum;
        const double tables = end - first;
        shift_sum += tables * shift;
        bound_sum += tables * bound + exceptions;
        size_sum += tables * (std::fabs(shift) + bound) + exceptions;
    }

    /* Tables whose binade is not known.  The sum's rounding is at most half
     * an ulp of what c can reach at the last of them, the weight's half an
     * ulp of the largest table, which holds at most the stretch's customers
     * less one for each other table, and the customers seated since. */
    void add_unsure(int first, int end)
    {
        if (end > map.tables)
            end = map.tables;
        if (end <= first)
            return;
        const long long seated = customers_through(tree, end - 1);
        const double highest = estimate(static_cast<int>(seated), end, alpha) + margin;
        const long long largest =
            seated - customers_through(tree, first - 1) - (end - first - 1) + kMapSpan;
        const double bound = 0.5 * (ulp_of(highest * kSlackFactor) +
                                    ulp_of(static_cast<double>(largest)));
        add(first, end, 0.0, bound);
    }

    /* Tables whose sums before and after lie in binade e.  A big table's
     * step is within an ulp of c of m - alpha, so within 1.5 g of the
     * others' m - a_e. */
    void add_in_binade(int first, int end, int e)
    {
        Binade binade;
        if (!describe_binade(alpha, e, &binade) || binade.ties) {
            add_unsure(first, end);
            return;
        }
        const int threshold = std::ilogb(static_cast<double>(binade.largest_table));
        const int shortfall = threshold == e ? 0 : e + 1 - threshold;
        if (shortfall > kMostExceptionBits) {
            add_unsure(first, end);
            return;
        }
        const double big_tables = std::ldexp(1.0, shortfall) - 1.0;
        add(first, end, alpha - binade.discount,  /* exact: alpha's low bits */
            0.0, big_tables * 1.5 * std::ldexp(1.0, e - 52));
    }
};

}  // namespace

void clear_map(RoundingMap &map, double alpha)
{
    map.alpha = alpha;
    map.usable = false;
    map.taken_at = -1;
    map.tables = 0;
    map.stretches = 0;
}

/* The margin W of the [rounding map].  For
 * q < lo_e = first_estimate_reaching(2^e - W), now that up to kMapSpan
 * more customers may sit,
 *     c(q) <= E(q) + D <= est(q) + 2 u S + kMapSpan + D < 2^e,
 * and for q >= hi_e = first_estimate_reaching(2^e + W), c(q) > 2^e, with D
 * the [worst-case bracket] on |c - E| at the largest S and p the span
 * allows, and W = kMapSpan + D + 2 u S + 1.  So the steps of tables
 * hi_e + 1 .. lo_(e+1) - 1 start and end in binade e. */
void refresh_map(RoundingMap &map, const CountTree &tree, int customers)
{
    const double alpha = map.alpha;
    /* Those in the tree, the later openers included, bound S from above. */
    const double seated = static_cast<double>(customers_through(tree, tree.tables - 1));
    map.taken_at = customers;
    map.usable = true;
    map.tables = tree.tables;
    map.stretches = 0;
    const double most = seated + kMapSpan;
    const double drift =
        slack(most, static_cast<double>(tree.tables) + kMapSpan) + 2 * kUnitRoundoff * most;
    const double margin = kMapSpan + drift + 2 * kUnitRoundoff * seated + 1.0;
    MapBuilder build{map, tree, alpha, margin, 0.0, 0.0, 0.0};

    /* Below 2^e the zones of successive powers of two would overlap. */
    int e = std::ilogb(2 * margin) + 1;
    int hi = first_estimate_reaching(tree, alpha, std::ldexp(1.0, e) + margin);
    build.add_unsure(kFan, hi + 1);
    int cursor = hi + 1;
    while (cursor < map.tables) {
        ++e;
        const int lo = first_estimate_reaching(tree, alpha, std::ldexp(1.0, e) - margin);
        hi = first_estimate_reaching(tree, alpha, std::ldexp(1.0, e) + margin);
        if (lo > cursor)
            build.add_in_binade(cursor, lo, e - 1);
        build.add_unsure(lo > cursor ? lo : cursor, hi + 1);
        if (hi + 1 > cursor)
            cursor = hi + 1;
    }
    map.stretch[map.stretches].first = map.tables;  /* the end of the last one */
}

bool map_is_sound(const RoundingMap &map, const CountTree &tree)
{
    if (map.taken_at < 0)
        return map.stretches == 0;
    if (map.tables > tree.tables || map.stretches < 0 || map.stretches > kMaxStretches)
        return false;
    if (map.stretches == 0)
        return map.tables <= kFan;
    if (map.stretch[0].first != kFan || map.stretch[map.stretches].first != map.tables)
        return false;
    double shift_sum = 0.0, bound_sum = 0.0, size_sum = 0.0;
    for (int i = 0; i < map.stretches; ++i) {
        const Stretch &s = map.stretch[i];
        if (map.stretch[i + 1].first <= s.first || !(s.bound >= 0.0) || !(s.exceptions >= 0.0) ||
            (s.shift != 0.0 && s.bound != 0.0))
            return false;
        if (s.shift_before != shift_sum || s.bound_before != bound_sum ||
            s.size_before != size_sum)
            return false;
        const double tables = map.stretch[i + 1].first - s.first;
        shift_sum += tables * s.shift;
        bound_sum += tables * s.bound + s.exceptions;
        size_sum += tables * (std::fabs(s.shift) + s.bound) + s.exceptions;
    }
    return true;
}

/* The sums of the map are of at most 2 kMaxStretches + 2 rounded terms, so
 * their rounding stays below 256 u times the sum of their sizes; the
 * estimate of E and the three operations on the result add at most 5 u S.
 * kSlackFactor covers the rounding of the bound's own sum. */
bool map_bracket(const RoundingMap &map, int seated, int tables, double *low, double *high)
{
    if (!map.usable)
        return false;
    const int p = tables - 1;
    const double s = static_cast<double>(seated);
    double shift = 0.0;
    double bound = slack(seated, kFan) + 2 * kUnitRoundoff * s;  /* |D(15)| */
    double size = 0.0;
    /* A table opened since the map was taken holds at most kMapSpan
     * customers, and c(q) <= E(q) + |D(q)| <= S (1 + 2^-22). */
    const double unmapped = 0.5 * (ulp_of(s * kSlackFactor) + ulp_of(kMapSpan));
    if (p >= kFan) {  /* a map taken from a planted tree starts a stretch at table 16 */
        int lo = 0, hi = map.stretches - 1;  /* the last stretch starting at or before p */
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (map.stretch[mid].first <= p)
                lo = mid;
            else
                hi = mid - 1;
        }
        const Stretch &at = map.stretch[lo];
        const int end = map.stretch[lo + 1].first;
        const double in_stretch = (p < end ? p + 1 : end) - at.first;
        shift = at.shift_before + in_stretch * at.shift;
        bound += at.bound_before + in_stretch * at.bound + at.exceptions;
        size = at.size_before + in_stretch * (std::fabs(at.shift) + at.bound) + at.exceptions;
        if (p >= map.tables)
            bound += (p - map.tables + 1) * unmapped;
    }
    bound = (bound + 8 * kUnitRoundoff * s + 256 * kUnitRoundoff * size) * kSlackFactor;
    const double centre = estimate(seated, tables, map.alpha) + shift;
    *low = centre - bound;
    *high = centre + bound;
    return true;
}

}  // namespace dovix
