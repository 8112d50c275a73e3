#include "world/seed/vpdist.h"

#include "core/state/lands.h"

namespace {

int depth[MAXLANDS];
int queue[MAXLANDS];

// Breadth-first from the sources already in the queue (at depth 0) until
// the target is reached; the same lengths a depth-first search of every
// path gives, without its exponential cost.
int search(int head, int tail, int target)
{
    while (head < tail) {
        int a = queue[head++];
        if (depth[a] >= VPDISTMAX) break;
        for (int i = 0; i < 20; i++) {
            int n = geo[a].nbor[i];
            if (n <= 0) break;
            if (n >= MAXLANDS) continue;
            if (n == target) return depth[a] + 1;
            if (depth[n] >= 0) continue;
            depth[n] = depth[a] + 1;
            queue[tail++] = n;
        }
    }
    return NODIST;
}

void reset()
{
    for (int &d : depth) d = -1;
}

}  // namespace

int landdist(int a, int b)
{
    if (a <= 0 || a >= MAXLANDS || b <= 0 || b >= MAXLANDS) return NODIST;
    reset();
    depth[a] = 0;
    queue[0] = a;
    return search(0, 1, b);
}

int vpdist(int lnr)
{
    if (lnr <= 0 || lnr >= MAXLANDS) return NODIST;
    reset();
    int tail = 0;
    int last = nbrlands < MAXLANDS ? nbrlands : MAXLANDS - 1;
    for (int i = 1; i <= last; i++)
        if (i != lnr && (land[i].flags & 7)) {
            depth[i] = 0;
            queue[tail++] = i;
        }
    return search(0, tail, lnr);
}
