/*
 * Keeps the list of selected commanders and fills it singly or by group. Additions go through
 * selcom, which prevents duplicates and refuses those who may not be selected. The group functions
 * walk the living commanders of one nation in one province and use armynr as the mark of a common
 * group.
 */
#include "ui/orders/selection.h"

#include "core/content/fxids.h"
#include "core/rules/recruit.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

// Only last marks the selection as empty; entries beyond it are leftovers and must not be read.
selectionrec selection = {{}, -1};
companelrec companel = {4, 5};

namespace {

// The commander's living body, or -1.
int living(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || cnr > highestcom) return -1;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// The commander's body whatever its state, or -1.
int body(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS ? u : -1;
}

// f(c) for every living commander of the nation in the province, in number
// order.
template <class F> void forcomsin(int nation, int lnr, F f)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = living(c);
        if (u >= 0 && unit[u].owner == nation && unit[u].lnr == lnr) f(c, u);
    }
}

}  // namespace

int selcom(int cnr)
{
    for (int i = 0; i <= selection.last; i++)
        if (selection.cnr[i] == cnr) return i;
    int u = body(cnr);
    if (u < 0 || getunitfx(u, UFX_ACTEDINSANE, 0) > 0) return -1;
    // The last valid index is 999, so the list is full once last reaches it.
    if (selection.last >= MAXSELECTED - 1) return -1;
    selection.cnr[++selection.last] = cnr;
    return -1;
}

int selgroup(int cnr)
{
    selection.last = -1;
    int r = selcom(cnr);
    int u = body(cnr);
    if (u < 0) return r;
    // A newly numbered commander is alone in his group, so there is nobody to add. Otherwise
    // selgroupnr meets him again, and selcom's duplicate test keeps him from being listed twice.
    if (com[cnr].armynr == 0) com[cnr].armynr = int16_t(getfreearmynr(unit[u].owner));
    else selgroupnr(unit[u].owner, unit[u].lnr, com[cnr].armynr);
    return r;
}

void selgroupnr(int nation, int lnr, int nr)
{
    if (nr == 0) return;
    forcomsin(nation, lnr, [&](int c, int) {
        if (com[c].armynr == nr) selcom(c);
    });
}

int mkgroup(int cnr)
{
    selection.last = -1;
    int u = body(cnr);
    if (u < 0) return -1;
    int nation = unit[u].owner, type = unit[u].type;
    // Drawn once before the walk, so that everyone found gets the same number.
    int nr = getfreearmynr(nation);
    int r = -1;
    forcomsin(nation, unit[u].lnr, [&](int c, int b) {
        if (unit[b].type != type) return;
        // Set before selcom, so a commander whom selcom refuses still joins the group.
        com[c].armynr = int16_t(nr);
        r = selcom(c);
    });
    return r;
}

int selgroupof()
{
    for (int i = 0; i <= selection.last; i++) {
        int c = selection.cnr[i];
        if (c >= 0 && c < MAXCOMS && com[c].armynr != 0) return com[c].armynr;
    }
    return 0;
}

int comonpage(int cnr, int offset)
{
    int u = body(cnr);
    if (u < 0 || unit[u].lnr <= 0) return -1;
    int p = 0, at = 0;
    forcomsin(unit[u].owner, unit[u].lnr, [&](int c, int) {
        p++;
        if (c == cnr) at = p;
    });
    // A dead commander has no token: he is on no page.
    if (at == 0) return 0;
    // With 4 per row and 5 rows, an offset of 20 shows places 21 to 40.
    return offset < at && at <= offset + companel.perrow * companel.rows ? 1 : 0;
}
