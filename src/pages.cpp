/* At a hundred million customers a draw writes 400 MB of labels and reads
 * nodes all over a tree of a few hundred MB.  With small pages, the labels
 * cost a page fault every 1024 customers and the descents miss the address
 * cache at every level; what huge pages save is measured in NEWS and by
 * bench/ab.R. */

#include "pages.h"
#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace dovix {

void prefer_huge_pages(int *start, long long count)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::uintptr_t huge = 1 << 21;
    /* a small draw's vectors hold no whole huge page: ask the system nothing */
    if (count < static_cast<long long>(huge / sizeof(int)))
        return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::uintptr_t from = reinterpret_cast<std::uintptr_t>(start);
    std::uintptr_t to = from + static_cast<std::uintptr_t>(count) * sizeof(int);
    from = (from + page - 1) & ~(page - 1);
    to &= ~(page - 1);
    if (to > from + huge)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    (void) start;
    (void) count;
#endif
}

}  // namespace dovix
