#ifndef DOVIX_PAGES_H
#define DOVIX_PAGES_H

/* A hint on how the system backs a large work vector with memory. */

namespace dovix {

/* Asks for huge pages under the whole pages of start[0 .. count - 1],
 * where the system takes such a hint; elsewhere, and for vectors of less
 * than a huge page, nothing is done.  The hint changes no value. */
void prefer_huge_pages(int *start, long long count);

}  // namespace dovix

#endif
