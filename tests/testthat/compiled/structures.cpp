// The kernel's two structures, the count tree and the rounding map, built
// from given table sizes and seats, then checked by their verifiers after
// an optional planted corruption. Compiled by the tests with the kernel's
// sources, once for each form of the node operations.

#include <R.h>
#include <Rinternals.h>
#include "count_tree.h"
#include "rounding_map.h"

using namespace dovix;

namespace {

struct Built {
    CountTree tree;
    RoundingMap map;
    long long customers;
};

// Plants a tree over `sizes` (more than 16 tables), seats a customer at
// each of `seats` (a table, or the table count for a new one) and takes a
// map for discount alpha. The work vectors come from R_alloc.
void build(Built &built, SEXP sizes, SEXP seats, double alpha)
{
    const int tables = Rf_length(sizes);
    long long customers = 0;
    for (int k = 0; k < tables; ++k)
        customers += INTEGER(sizes)[k];
    const int n = static_cast<int>(customers) + Rf_length(seats);
    int *occupancy = reinterpret_cast<int *>(R_alloc(occupancy_length(n), sizeof(int)));
    int *scratch = reinterpret_cast<int *>(R_alloc(table_index_length(n) + 1, sizeof(int)));
    for (long long k = 0; k < occupancy_length(n); ++k)
        occupancy[k] = k < tables ? INTEGER(sizes)[k] : 0;
    prepare_tree(built.tree, n, occupancy, scratch);
    built.tree.tables = tables;
    plant_tree(built.tree);
    for (int j = 0; j < Rf_length(seats); ++j)
        seat(built.tree, INTEGER(seats)[j]);
    built.customers = n;
    clear_map(built.map, alpha);
    refresh_map(built.map, built.tree, n);
}

}  // namespace

// Whether the tree is sound after corruption `which`: 0 none, 1 a leaf's
// running count, 2 an entry of the top level, 3 the head's running count,
// 4 the head's total.
extern "C" SEXP corrupted_tree_sound(SEXP sizes, SEXP seats, SEXP which)
{
    Built built;
    build(built, sizes, seats, 0.5);
    CountTree &tree = built.tree;
    switch (INTEGER(which)[0]) {
    case 1: tree.level[0][tree.tables - 2] += 1; break;
    case 2: tree.level[tree.depth][0] -= 1; break;
    case 3: tree.head_running[7] += 1; break;
    case 4: tree.head_count += 1; break;
    }
    return Rf_ScalarLogical(tree_is_sound(tree, built.customers));
}

// Whether the map is sound after corruption `which`: 0 none, 1 a sum
// before a stretch, 2 the end of the last stretch, 3 two stretches out of
// order, 4 a negative bound; and how many stretches it has.
extern "C" SEXP corrupted_map_sound(SEXP sizes, SEXP seats, SEXP alpha, SEXP which)
{
    Built built;
    build(built, sizes, seats, REAL(alpha)[0]);
    RoundingMap &map = built.map;
    const int last = map.stretches - 1;
    switch (INTEGER(which)[0]) {
    case 1: map.stretch[last].bound_before *= 1 + 0x1p-52; break;
    case 2: map.stretch[map.stretches].first -= 1; break;
    case 3: map.stretch[1].first = map.stretch[2].first; break;
    case 4: map.stretch[0].bound = -map.stretch[0].bound; break;
    }
    SEXP out = Rf_protect(Rf_allocVector(INTSXP, 2));
    INTEGER(out)[0] = map_is_sound(map, built.tree);
    INTEGER(out)[1] = map.stretches;
    Rf_unprotect(1);
    return out;
}
