/* The order in which customers are seated: the plain scan while it stays
 * short, then the tree (group_seating.h), by the node operations of this
 * build or, where the processor has it, by those of AVX2. */

#include "seating.h"
#include "group_seating.h"
#include "pages.h"
#include <cstdlib>

namespace dovix {

void seat_planted_portable(Restaurant &restaurant, int first, int n, double theta, int *label)
{
    seat_planted(restaurant, first, n, theta, label);
}

namespace {

/* While the mass sits in the first tables the scan itself is the fastest
 * search there is, on plain counts; the tree takes over as soon as the
 * scans of a window of customers grow long on average, at any n: past
 * four tables a customer the tree is the cheaper (in paired runs at 1000
 * customers with a discount, switching there rather than past eight took
 * 2 to 7% less time, and past sixteen 4 to 10% more), and a window of 32
 * customers lets a draw of a few hundred switch early in it
 * (with 1024, no draw of up to 1024 customers ever switched, and one of
 * 1000 customers at theta = 1e5 scanned half a million tables).  A
 * customer whose target lies past every table's sum opens a table without
 * a scan: the [worst-case bracket] of the whole sum proves it [monotone
 * sum], so the openers of a restaurant of many tables cost no scan either.
 * Returns the first customer not yet seated. */
const int kWindow = 32;
const long long kLongScans = 4LL * kWindow;

int seat_while_scans_short(Restaurant &restaurant, int n, double theta, int *label)
{
    CountTree &tree = restaurant.tree;
    const double alpha = restaurant.alpha;
    int *occupancy = tree.level[0];
    int tables = tree.tables;
    long long scanned = 0;
    int i = 1;
    for (; i < n; ++i) {
        if ((i & (kWindow - 1)) == 0) {
            if (scanned > kLongScans && tables > kFan)
                break;
            scanned = 0;
            poll_interrupt(i - 1, i);
        }
        const double target = next_target(i, theta);
        int k = tables;
        if (!surely_short(i, tables, alpha, target)) {
            double sum;
            k = scan_tables(PlainCounts{occupancy}, tables, alpha, target, &sum);
            scanned += k;
        }
        if (k == tables)
            occupancy[tables++] = 0;  /* tables <= i < n: inside the vector */
        ++occupancy[k];
        label[i] = k + 1;
    }
    tree.tables = tables;
    return i;
}

/* AVX2 where the processor has it and the environment variable
 * DOVIX_PORTABLE_NODES is not set, which the tests set to run the portable
 * form on such a processor too.  Asked once a draw, when its tree is
 * planted, so a small draw that keeps the scan never asks. */
bool avx2_chosen()
{
#if DOVIX_AVX2_AT_RUN_TIME
    return __builtin_cpu_supports("avx2") && std::getenv("DOVIX_PORTABLE_NODES") == nullptr;
#else
    return false;
#endif
}

}  // namespace

}  // namespace dovix

bool seat_customers(int n, double alpha, double theta,
                    int *label, int *occupancy, int *scratch)
{
    using namespace dovix;
    Restaurant restaurant;
    prefer_huge_pages(label, n);
    prefer_huge_pages(occupancy, occupancy_length(n));
    prefer_huge_pages(scratch, table_index_length(n));
    prepare_restaurant(restaurant, n, alpha, occupancy, scratch);
    label[0] = 1;
    occupancy[0] = 1;
    restaurant.tree.tables = 1;
    const int i = seat_while_scans_short(restaurant, n, theta, label);
    if (i == n)
        return true;
    plant_tree(restaurant.tree);
    if (avx2_chosen())
        seat_planted_avx2(restaurant, i, n, theta, label);
    else
        seat_planted_portable(restaurant, i, n, theta, label);
#if defined(DOVIX_VERIFY_TREE)
    /* the checking build, which the tests run under the sanitizers */
    return restaurant.sound && tree_is_sound(restaurant.tree, n);
#else
    return true;
#endif
}
