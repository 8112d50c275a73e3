/*
 * Edits one province's neighbour list in place, keeping it packed so that the first slot of 0 or
 * less ends it.
 */
#include "world/maps/nbors.h"

#include "core/base/dbg.h"
#include "core/state/lands.h"
#include "world/maps/mapinfo.h"

constexpr int NBORS = 20;

static bool inmap(int l) { return l >= 1 && l <= MAXMAPLAND; }

void addnbor(int a, int b)
{
    if (!inmap(a) || !inmap(b)) return;
    int16_t *n = geo[a].nbor;
    for (int i = 0; i < NBORS; i++) {
        if (n[i] == b) return;
        if (n[i] <= 0) {
            n[i] = int16_t(b);
            if (i < NBORS - 1) n[i + 1] = 0;
            return;
        }
    }
    dbgprint("***** Warning: province %d has %d neighbours already, %d is not added\n", a, NBORS, b);
}

void removenbor(int a, int b)
{
    if (!inmap(a) || !inmap(b)) return;
    int16_t *n = geo[a].nbor;
    // The index stays put after a removal, so duplicates go too; b is at least 1, so the zeros
    // shifted in never match.
    for (int i = 0; i < NBORS;) {
        if (n[i] == b) {
            for (int k = i; k < NBORS - 1; k++) n[k] = n[k + 1];
            n[NBORS - 1] = 0;
        } else {
            i++;
        }
    }
}
