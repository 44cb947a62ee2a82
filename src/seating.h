#ifndef DOVIX_SEATING_H
#define DOVIX_SEATING_H

/* The seating kernel: plain arrays in, labels out, one unif_rand() per
 * customer after the first.  It knows nothing of SEXPs, so the entry points
 * own every allocation and every R error. */

/* Lengths of the two integer work vectors that seat_customers() needs for
 * n customers: per-table counts (n rounded up to a multiple of 16) and the
 * tree above them (about n / 15, possibly 0). */
long long occupancy_length(int n);
long long table_index_length(int n);

/* Fills label[0 .. n-1] (n >= 1), seating customer 0 at table 1 and each
 * later customer by one unif_rand(). */
void seat_customers(int n, double alpha, double theta,
                    int *label, int *occupancy, int *scratch);

#endif
