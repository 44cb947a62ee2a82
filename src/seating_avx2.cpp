/* The seating of a planted tree built a second time, for processors with
 * AVX2, whose node operations take a node in two registers rather than
 * four; seating.cpp calls it only where the processor has AVX2.
 *
 * The headers of the system and of R come first, before the target is
 * set, so that none of their functions is built for AVX2 here and then
 * taken by the linker for every caller.  The kernel's own functions here
 * have internal linkage, and the AVX2 form of a node has a type of its
 * own (node_ops.h).  The target "avx2" does not include FMA, so no
 * multiply and add are fused: every double operation rounds as it does in
 * the portable build, which the claims of exactness.h rely on. */

#include "node_form.h"

#if DOVIX_AVX2_AT_RUN_TIME

#include <cfloat>
#include <cmath>
#include <immintrin.h>
#include <R_ext/Random.h>
#include <R_ext/Utils.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#define DOVIX_AVX2_NODES 1
#include "group_seating.h"

namespace dovix {

void seat_planted_avx2(Restaurant &restaurant, int first, int n, double theta, int *label)
{
    seat_planted(restaurant, first, n, theta, label);
}

}  // namespace dovix

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif
