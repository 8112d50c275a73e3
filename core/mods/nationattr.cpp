#include "core/mods/nationattr.h"

#include "core/content/nation.h"

int setnationattr(int n, int key, int value, bool replace)
{
    if (n < 0 || n >= MAXNATION || key <= 0) return -1;
    nationrow &r = nation[n];
    int slot = -1;
    if (replace)
        for (int i = 0; i < NATFX && r.fxid[i] != 0; i++)
            if (r.fxid[i] == key) {
                slot = i;
                break;
            }
    if (slot < 0)
        for (int i = 0; i < NATFX; i++)
            if (r.fxid[i] == 0) {
                slot = i;
                break;
            }
    if (slot < 0) return -1;
    bool wasempty = r.fxid[slot] == 0;
    r.fxid[slot] = key;
    r.fxval[slot] = value;
    // The list ends at the first key 0.
    if (wasempty && slot + 1 < NATFX) r.fxid[slot + 1] = 0;
    return slot;
}

void delnationattr(int n, int key)
{
    if (n < 0 || n >= MAXNATION) return;
    nationrow &r = nation[n];
    int i = 0;
    while (i < NATFX && r.fxid[i] != 0) {
        if (key != -1 && r.fxid[i] != key) {
            i++;
            continue;
        }
        // The same slot is looked at again, so a run of equal keys goes whole.
        for (int j = i; j + 1 < NATFX; j++) {
            r.fxid[j] = r.fxid[j + 1];
            r.fxval[j] = r.fxval[j + 1];
        }
        r.fxid[NATFX - 1] = 0;
        r.fxval[NATFX - 1] = 0;
    }
}

void addrecruit(int n, int mnr, bool commander)
{
    if (n < 0 || n >= MAXNATION) return;
    int32_t *rec = nation[n].rec;
    int want = commander ? REC_END : REC_COMS;
    int at = -1, end = -1;
    for (int i = 0; i < NATREC; i++) {
        if (at < 0 && rec[i] == want) at = i;
        if (rec[i] == REC_END) {
            end = i;
            break;
        }
    }
    if (at < 0 || end < 0) return;
    // In a full list the last slot holds the end. Shifting would push out
    // the last commander, which is fine, but never one of the two markers:
    // a list without them has no end for its readers.
    if (end == NATREC - 1 && (commander || rec[NATREC - 2] == REC_COMS)) return;
    for (int i = NATREC - 1; i > at; i--) rec[i] = rec[i - 1];
    rec[NATREC - 1] = REC_END;
    rec[at] = mnr;
}
