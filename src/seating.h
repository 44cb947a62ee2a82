#ifndef DOVIX_SEATING_H
#define DOVIX_SEATING_H

/* The seating kernel: plain arrays in, labels out, one unif_rand() per
 * customer after the first.  It knows nothing of SEXPs, so the entry points
 * own every allocation and every R error. */

/* Fills label[0 .. n-1] (n >= 1), seating customer 0 at table 1 and each
 * later customer by one unif_rand().  `occupancy` and `scratch` are work
 * vectors of occupancy_length(n) and table_index_length(n) integers
 * (count_tree.h).  Returns false only in the checking build
 * (DOVIX_VERIFY_TREE), when the count tree does not add up after the draw
 * or a rounding map was not laid out as it should be. */
bool seat_customers(int n, double alpha, double theta,
                    int *label, int *occupancy, int *scratch);

#endif
