/* The order in which customers are seated: the plain scan while it stays
 * short, then groups of customers descending the count tree together,
 * each answer proven against the rounding of the scan's running sum, or
 * found by its exact evaluation when no bound can decide. */

#include "seating.h"
#include "count_tree.h"
#include "exact_sum.h"
#include "pages.h"
#include "proof.h"
#include <R_ext/Random.h>
#include <R_ext/Utils.h>
#include <cmath>

namespace dovix {

namespace {

/* The first head table whose estimate reaches the target, or 15 if none
 * does: a guess, without a branch.  The search seats the guess in a copy,
 * which is dropped. */
inline int guess_in_head(const CountTree &tree, double target)
{
    NodeCounts counts = load_node(tree.head_running);
    const float *discount = tree.node_discount[0];
    return choose_discounted(counts, discount, discount[kFan - 1], target, kFan - 1);
}

/* The head's table for a target known to lie within it.  Without a
 * discount, the scan itself: it is as fast as any search over so few
 * tables, and its exit is easy to predict when the mass sits in the first
 * of them.  With one, the exit is hard to predict, so the head's running
 * counts give a guess without a branch and the brackets prove it, leaving
 * the scan to the rare target inside a bracket. */
inline int seat_in_head(CountTree &tree, double alpha, double target)
{
    int k = -1;
    if (alpha != 0.0) {
        const int *running = tree.head_running;
        const int b = guess_in_head(tree, target);
        if ((b == 0 || surely_short(running[b - 1], b, alpha, target)) &&
            surely_reached(running[b], b + 1, alpha, target))
            k = b;
    }
    if (k < 0) {
        double sum;
        k = scan_tables(LeafCounts{tree.level[0]}, kFan, alpha, target, &sum);
    }
    add_to_head(tree, k, 1);
    return k;
}

/* Customers are seated in groups of 32 whose descents take the levels in
 * turn, the whole group one level at a time, so that their memory reads
 * overlap instead of waiting on each other.  Taking the customers in order
 * at every level keeps each one's view of the counts sequential: at any
 * node it sees the seats of the customers before it and none after.  New
 * tables and seats at the head are made as the group is sorted, in order;
 * neither touches a count a descent reads, since a descent starts below the
 * head with the head's count at its own turn, and its target lies before
 * any table opened after it. */
const int kGroup = 32;

enum Place { kNewTable, kHead, kTree, kUnsure };

Place place(const CountTree &tree, const Brackets &brackets, int customers, double target)
{
    const double alpha = brackets.alpha;
    /* Most customers in a skewed restaurant sit at the head, so its
     * question comes first. */
    if (alpha == 0.0) {
        if (target <= tree.head_count)
            return kHead;
        return target <= customers ? kTree : kNewTable;
    }
    const int head_count = tree.head_count;
    if (surely_reached(head_count, kFan, alpha, target))
        return kHead;
    if (surely_short(customers, tree.tables, alpha, target))
        return kNewTable;
    if (!surely_reached(customers, tree.tables, alpha, target)) {
        if (proven_short(brackets, customers, tree.tables, target))
            return kNewTable;
        if (!proven_reached(brackets, customers, tree.tables, target))
            return kUnsure;
    }
    if (surely_short(head_count, kFan, alpha, target))
        return kTree;
    /* Inside the head's rounding bracket: its own scan decides. */
    double head_sum;
    scan_tables(LeafCounts{tree.level[0]}, kFan, alpha, HUGE_VAL, &head_sum);
    if (head_sum >= target)
        return kHead;
    return kTree;
}

struct Walker {
    double target;
    int limit;  /* ceil(target), compared with counts when there is no discount */
    int head;   /* the head's count at the customer's turn */
    int seated; /* customers before the first table under the current node */
    int block;  /* the current node's place at its level */
    int member; /* the customer's place in its group */
    int before; /* customers before this one in the draw */
};

/* Takes a walker's seat back from levels from_level .. depth of its path
 * to `table`: a descent passes through the upper levels even when rounding
 * ends it in the head. */
void take_back(const CountTree &tree, int table, int from_level)
{
    for (int d = from_level; d <= tree.depth; ++d)
        add_from(node_of(tree, d, table), child_of(d, table), -1);
}

/* The child a walker picks at level d, seated in `counts`. */
template <bool discounted>
inline int choose_child(const CountTree &tree, int d, double alpha, const Walker &walker,
                        NodeCounts &counts)
{
    if (!discounted)
        return choose_exact(counts, walker.limit - walker.seated);
    const int shift = kFanBits * d;
    const int first_table = walker.block << kFanBits << shift;
    const int last = ((tree.tables - 1) >> shift) - (walker.block << kFanBits);
    const float cap = static_cast<float>(static_cast<double>(tree.tables - first_table) * alpha);
    return choose_discounted(counts, tree.node_discount[d], cap,
                             walker.target - estimate(walker.seated, first_table, alpha),
                             last < kFan ? last : kFan - 1);
}

/* One level of a descent, seating the walker in the child it picks.  The
 * entry before that child is read before the node is written: a narrow
 * load from a line just written by vector stores waits for them to leave
 * the store buffer.  The child's node is asked for at once: once the
 * levels outgrow the caches, it arrives while the rest of the group takes
 * its step. */
template <bool discounted>
inline void step_down(const CountTree &tree, int d, double alpha, Walker &walker)
{
    int *node = tree.level[d] + (walker.block << kFanBits);
    NodeCounts counts = load_node(node);
    const int b = choose_child<discounted>(tree, d, alpha, walker, counts);
    walker.seated += before_child(node, b);
    store_node(node, counts);
    walker.block = (walker.block << kFanBits) + b;
    if (d > 0)
        ask_for_node(tree.level[d - 1] + (walker.block << kFanBits));
}

/* Every walker passes the top node, so it stays in registers while the
 * group goes through it: otherwise each walker waits for the one before
 * to write the node back to memory. */
template <bool discounted>
void step_down_top(const CountTree &tree, double alpha, Walker *walker, int walking)
{
    int *node = tree.level[tree.depth];
    NodeCounts counts = load_node(node);
    for (int w = 0; w < walking; ++w) {
        alignas(16) int before[kFan];
        store_node(before, counts);
        const int b = choose_child<discounted>(tree, tree.depth, alpha, walker[w], counts);
        walker[w].seated += before_child(before, b);
        walker[w].block = b;
        ask_for_node(tree.level[tree.depth - 1] + (b << kFanBits));
    }
    store_node(node, counts);
}

/* The walker's table, reached and seated, is the scan's: c(16) < t is known
 * exactly, and the table's own count leaves out the seat just made.  Read
 * when the later walkers have not reached the leaves yet. */
bool proven(const CountTree &tree, const Walker &walker, const Brackets &brackets)
{
    const int k = walker.block;
    const int at = occupancy_at(tree.level[0], k) - 1;
    return k >= kFan &&
           (k == kFan || proven_short(brackets, walker.seated, k, walker.target)) &&
           proven_reached(brackets, walker.seated + at, k + 1, walker.target);
}

struct HeadSeats {
    int member[kGroup];
    int table[kGroup];
    int count;
};

/* Seats the head's customers who came after `member` (amount 1) or takes
 * them out again (-1). */
void shift_later_heads(CountTree &tree, const HeadSeats &heads, int member, int amount)
{
    for (int h = 0; h < heads.count; ++h)
        if (heads.member[h] > member)
            add_to_head(tree, heads.table[h], amount);
}

/* A walker whose descent gave no proof: its path is taken back and it is
 * seated where the brackets walk it, or where the full scan stops.  The
 * scan must not count the head's later customers, so they step out. */
int settle(CountTree &tree, const Walker &walker, const Brackets &brackets,
           const HeadSeats &heads)
{
    take_back(tree, walker.block, 0);
    int k = walker.block;
    int before = walker.seated;
    if (k < kFan) {
        /* Only rounding leads a guess into the head, whose counts the
         * descent had already added; start from the head's end instead. */
        k = kFan;
        before = walker.head;
    }
    const int guess = k;
    k = prove(tree, brackets, guess, before, walker.target);
    if (k < 0) {
        /* The tree now holds the customers before this one, as the exact
         * scan must read, and the group's later customers who opened
         * tables, past any table the scan reaches. */
        shift_later_heads(tree, heads, walker.member, -1);
        if (map_stale(*brackets.map)) {
            refresh_map(*brackets.map, tree, brackets.alpha, walker.before);
            k = prove(tree, brackets, guess, before, walker.target);
        }
        if (k < 0)
            k = exact_scan(tree, brackets.alpha, walker.target);
        shift_later_heads(tree, heads, walker.member, 1);
    }
    add_along_path(tree, k, 1);
    return k;
}

/* Takes the walkers down to the level above the leaves, level by level. */
template <bool discounted>
void descend_together(CountTree &tree, double alpha, Walker *walker, int walking)
{
    if (tree.depth > 0)
        step_down_top<discounted>(tree, alpha, walker, walking);
    for (int d = tree.depth - 1; d > 0; --d)
        for (int w = 0; w < walking; ++w)
            step_down<discounted>(tree, d, alpha, walker[w]);
}

/* Takes the waiting walkers down together and writes their labels.  When a
 * walker's proof fails, the walkers after it have seen its guessed seat on
 * the upper levels: they step back out and go down one at a time. */
void walk_down(CountTree &tree, const Brackets &brackets, Walker *walker, int walking,
               const HeadSeats &heads, int *label)
{
    const double alpha = brackets.alpha;
    if (alpha == 0.0) {
        descend_together<false>(tree, alpha, walker, walking);
        for (int w = 0; w < walking; ++w) {
            step_down<false>(tree, 0, alpha, walker[w]);
            label[walker[w].member] = walker[w].block + 1;
        }
        return;
    }
    descend_together<true>(tree, alpha, walker, walking);
    for (int w = 0; w < walking; ++w) {
        step_down<true>(tree, 0, alpha, walker[w]);
        if (!proven(tree, walker[w], brackets)) {
            for (int later = w + 1; later < walking; ++later)
                take_back(tree, walker[later].block << kFanBits, 1);
            label[walker[w].member] = settle(tree, walker[w], brackets, heads) + 1;
            for (int later = w + 1; later < walking; ++later) {
                Walker &alone = walker[later];
                alone.block = 0;
                alone.seated = alone.head;
                for (int d = tree.depth; d >= 0; --d)
                    step_down<true>(tree, d, alpha, alone);
                const int k = proven(tree, alone, brackets) ? alone.block
                                                            : settle(tree, alone, brackets, heads);
                label[alone.member] = k + 1;
            }
            return;
        }
        label[walker[w].member] = walker[w].block + 1;
    }
}

/* Seats customers first .. first + count - 1, whose targets are given. */
void seat_group(CountTree &tree, RoundingMap &map, int first, double alpha,
                const double *target, int count, int *label)
{
    prepare_map(map, first, kGroup);
    const Brackets brackets{&map, alpha};
    Walker walker[kGroup];
    int walking = 0;
    HeadSeats heads;
    heads.count = 0;
    for (int j = 0; j < count; ++j) {
        const double t = target[j];
        int k;
        switch (place(tree, brackets, first + j, t)) {
        case kNewTable:
            k = tree.tables;
            open_table(tree);
            break;
        case kHead:
            k = seat_in_head(tree, alpha, t);
            if (alpha != 0.0) {  /* only a discount can fail a proof */
                heads.member[heads.count] = j;
                heads.table[heads.count++] = k;
            }
            break;
        case kUnsure:
            /* The exact scan needs every earlier seat in place. */
            walk_down(tree, brackets, walker, walking, heads, label);
            walking = 0;
            k = exact_scan(tree, alpha, t);
            seat(tree, k);
            break;
        default: {
            const int head = tree.head_count;
            walker[walking++] = Walker{t, count_reaching(t), head, head, 0, j, first + j};
            continue;
        }
        }
        label[j] = k + 1;
    }
    if (walking > 0)
        walk_down(tree, brackets, walker, walking, heads, label);
}
/* A long draw must answer Ctrl-C, so every 2^20 customers R is asked
 * whether the user interrupted.  If so, R_CheckUserInterrupt() leaves by a
 * longjmp: the kernel owns nothing that could leak, the work vectors are
 * R's, and PutRNGstate() is never reached, so the session's seed stays as
 * it was before the call. */
const int kPollShift = 20;

/* While the mass sits in the first tables the scan itself is the fastest
 * search there is, on plain counts; the tree takes over once the scans of
 * a window of customers grow long on average.  Returns the first customer
 * not yet seated. */
const int kWindow = 1024;
const long long kLongScans = 8LL * kWindow;

int seat_while_scans_short(CountTree &tree, int n, double alpha, double theta, int *label)
{
    int *occupancy = tree.level[0];
    int tables = tree.tables;
    long long scanned = 0;
    int i = 1;
    for (; i < n; ++i) {
        if ((i & (kWindow - 1)) == 0) {
            if (scanned > kLongScans && tables > kFan)
                break;
            scanned = 0;
            if ((i & ((1 << kPollShift) - 1)) == 0)
                R_CheckUserInterrupt();
        }
        const double target = unif_rand() * (static_cast<double>(i) + theta);
        double sum;
        const int k = scan_tables(PlainCounts{occupancy}, tables, alpha, target, &sum);
        scanned += k;
        if (k == tables)
            occupancy[tables++] = 0;  /* tables <= i < n: inside the vector */
        ++occupancy[k];
        label[i] = k + 1;
    }
    tree.tables = tables;
    return i;
}

}  // namespace

}  // namespace dovix

void seat_customers(int n, double alpha, double theta,
                    int *label, int *occupancy, int *scratch)
{
    using namespace dovix;
    CountTree tree;
    prefer_huge_pages(label, n);
    prefer_huge_pages(occupancy, occupancy_length(n));
    prefer_huge_pages(scratch, table_index_length(n));
    prepare_tree(tree, n, alpha, occupancy, scratch);
    label[0] = 1;
    occupancy[0] = 1;
    tree.tables = 1;
    int i = seat_while_scans_short(tree, n, alpha, theta, label);
    if (i == n)
        return;
    plant_tree(tree);
    RoundingMap map;
    clear_map(map, alpha);
    int until_poll = (1 << kPollShift) / kGroup;
    for (; i < n; i += kGroup) {
        if (--until_poll == 0) {
            R_CheckUserInterrupt();
            until_poll = (1 << kPollShift) / kGroup;
        }
        const int count = n - i < kGroup ? n - i : kGroup;
        double target[kGroup];
        for (int j = 0; j < count; ++j)
            target[j] = unif_rand() * (static_cast<double>(i + j) + theta);
        seat_group(tree, map, i, alpha, target, count, label + i);
    }
}
