/* The affine rule of one binade, worked out from alpha's bits. */

#include "binade.h"
#include <cmath>

namespace dovix {

namespace {

double round_to_grid(double x, int exponent)  /* ties to even */
{
    return std::ldexp(std::nearbyint(std::ldexp(x, -exponent)), exponent);
}

bool on_midpoint(double x, int exponent)
{
    const double scaled = std::ldexp(x, -exponent);
    return scaled - std::floor(scaled) == 0.5;
}

/* Whether a table of class f adds exactly m - a in the binade of grid
 * 2^grid: its alpha_f rounds to the same a and is a tie exactly when alpha
 * is. */
bool class_follows(double alpha, int f, int grid, double a, bool ties)
{
    const double alpha_f = round_to_grid(alpha, f - 52);
    return round_to_grid(alpha_f, grid) == a && on_midpoint(alpha_f, grid) == ties;
}

}  // namespace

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
    binade->discount = a;
    binade->largest_table = 1LL << f;
    binade->ties = ties;
    const double per_table = std::ldexp(1.0 - a, binade->shift);  /* 1 - a is exact */
    binade->per_table_huge = per_table >= 0x1p54;
    binade->per_table = binade->per_table_huge ? 0 : static_cast<unsigned long long>(per_table);
    return true;
}

}  // namespace dovix
