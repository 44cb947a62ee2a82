#ifndef DOVIX_NODE_FORM_H
#define DOVIX_NODE_FORM_H

/* Whether this build has an AVX2 form of the seating to choose at run
 * time: x86-64 with GCC or Clang, which can build one file for AVX2 and
 * ask the processor whether it has it.  The sanitizer build, which runs
 * the plain node operations, has none. */
#if defined(__GNUC__) && defined(__x86_64__) && !defined(DOVIX_PLAIN_NODES)
#define DOVIX_AVX2_AT_RUN_TIME 1
#else
#define DOVIX_AVX2_AT_RUN_TIME 0
#endif

#endif
