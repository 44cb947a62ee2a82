/* The scan's answer for any target, without walking every table: the
 * [exact evaluation].
 *
 * Within a binade the running sum is affine in the counts [affine binade]:
 * from a table x where the sum is c(x) in binade e,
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

#include "exact_sum.h"
#include "binade.h"
#include <cmath>

namespace dovix {

namespace {

const unsigned long long kUnit53 = 1ULL << 53;

/* count 2^shift, for a count known to make less than 2^54: a count of 0
 * may come with any shift, which must not reach the shift operator. */
unsigned long long units_of(unsigned long long count, int shift)
{
    return count == 0 ? 0 : count << shift;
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
    return units_of(excess, binade.shift) + tables * binade.per_table >= reach;
}

/* The first table q > from whose affine value, counted from c(from) with
 * S(from) = before, reaches `reach` above c(from); tables if none does.
 * *through receives S(q).  The values never decrease with q, so the
 * search descends the tree. */
int first_reaching(const CountTree &tree, const Binade &binade, int from, long long before,
                   unsigned long long reach, long long *through)
{
    return first_table_where(tree, from, [&](long long seated, long long last) {
        *through = seated;
        const long long tables = last - from;
        return reaches(binade, seated - before - tables, tables, reach);
    });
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
    units += units_of(excess, binade.shift) + tables * binade.per_table;
    at->sum = std::ldexp(static_cast<double>(units), -binade.shift);  /* units < 2^53 */
    at->seated = seated;
    at->last = p;
}

}  // namespace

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
        long long seated;
        const int q = first_reaching(tree, binade, at.last, at.seated, limit - units, &seated);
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

}  // namespace dovix
