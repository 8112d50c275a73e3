/*
 * Lays out the current province's commanders as a grid of tokens and turns clicks on them into
 * changes of the shared selection and of the commanders' group numbers. comsin builds the list
 * that both addtokens and shift-clicking work from, and body filters out commanders without a
 * living unit before their unit is read. tokenclick records the clicked commander as the anchor
 * from which a later shift-click measures its range. The counts of units led are cached between
 * passes, so forgetleaders must be called once units have moved, or the marker for leading units
 * goes stale.
 */
#include "ui/map/tokens.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/recruit.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/units.h"
#include "gfx/text/font.h"
#include "ui/map/mapscreen.h"
#include "ui/map/overlays.h"
#include "ui/orders/ordertext.h"
#include "ui/orders/selection.h"
#include "ui/toolkit/gui.h"

namespace {

constexpr float TOKENW = 64, TOKENH = 82, SPRITEH = 48, LINEH = 11;
constexpr int EXPERIENCE[5] = {15, 50, 100, 200, 400};

// Gives the commander's unit number, or -1 when the commander number is out of range or his unit
// is invalid or has no hit points left. Callers test for a negative result before they index unit.
int body(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || cnr > highestcom) return -1;
    int u = com[cnr].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// The text cut to fit the width at the size.
void cut(char *text, float width, float size)
{
    // Drops one byte at a time from the end and measures again, since letters differ in width. An
    // empty text ends the loop even if the width is negative.
    for (size_t n = strlen(text); n > 0 && TextWidth(text) * size > width; n--) text[n - 1] = 0;
}

// The group number a commander joining the selection takes: the
// selection's, else a fresh one.
int joiningnumber(int nation)
{
    int g = selgroupof();
    return g != 0 ? g : getfreearmynr(nation);
}

// Whether the commander leads units here, as comunits counts them. Each
// count walks the unit table, so the counts are kept until the screen is
// told that units may have changed hands (forgetleaders).
struct leadercache {
    int valid = 0;
    // A negative count means not counted yet; a counted zero is kept as a real answer.
    int count[MAXCOMS];
};
leadercache leaders;

bool leads(int cnr)
{
    // The first question after forgetleaders marks all counts as unknown; after that each
    // commander is counted when he is first asked about. cnr must already be a valid index, as
    // those from comsin are.
    if (!leaders.valid) {
        std::fill(leaders.count, leaders.count + MAXCOMS, -1);
        leaders.valid = 1;
    }
    int &n = leaders.count[cnr];
    if (n < 0) n = comunits(cnr, nullptr, nullptr);
    return n > 0;
}

}  // namespace

void forgetleaders() { leaders.valid = 0; }

tokengridrec tokengrid(float s)
{
    // The limits lie 0.001 below the round scales, so that a float a hair under 1.2 still gets the
    // grid of 1.2, five tokens by three rows.
    if (s > 1.399f) return {4, 3};
    if (s > 1.199f) return {5, 3};
    if (s > 0.999f) return {6, 4};
    if (s > 0.899f) return {7, 4};
    if (s > 0.799f) return {8, 4};
    if (s > 0.699f) return {9, 5};
    return {10, 6};
}

// Five commanders fill one row at scale 1.2; a sixth brings the scale down to 1.0, where tokengrid
// puts six in a row.
float autotokenscale(int count) { return count > 5 ? 1.0f : 1.2f; }

std::vector<int> comsin(int nation, int lnr)
{
    std::vector<int> v;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = body(c);
        if (u >= 0 && unit[u].owner == nation && unit[u].lnr == lnr) v.push_back(c);
    }
    return v;
}

int actinginsane(int cnr)
{
    int u = body(cnr);
    return u >= 0 && getunitfx(u, UFX_ACTEDINSANE, 0) > 0;
}

int selected(int cnr)
{
    for (int i = 0; i <= selection.last; i++)
        if (selection.cnr[i] == cnr) return 1;
    return 0;
}

void deselcom(int cnr)
{
    if (cnr < 0) return;
    for (int i = 0; i <= selection.last; i++) {
        if (selection.cnr[i] != cnr) continue;
        // selection.last is the highest used index, -1 when empty. With 4, 7, 9 selected and last
        // 2, removing 7 moves 9 to index 1 and leaves last at 1.
        std::copy(selection.cnr + i + 1, selection.cnr + selection.last + 1, selection.cnr + i);
        selection.last--;
        return;
    }
}

void tokenclick(int cnr, int ctrl, int shift, int alt)
{
    int u = body(cnr);
    if (u < 0 || unit[u].owner != mapscreen.nation) return;
    int nation = mapscreen.nation;
    if (selected(cnr)) {
        deselcom(cnr);
        // A plain click on a selected commander clears the whole selection and leaves the group
        // numbers alone. With ctrl he alone drops out, and he leaves his group too.
        if (!ctrl) selection.last = -1;
        else com[cnr].armynr = 0;
    } else if (ctrl) {
        if (selection.last < MAXSELECTED - 1) {
            selcom(cnr);
            // The group number is written after selected confirms that selcom took him in. A
            // commander selected alone gets number 0, no group.
            if (selected(cnr)) {
                if (selection.last == 0) com[cnr].armynr = 0;
                else com[cnr].armynr = int16_t(joiningnumber(nation));
            }
        }
    } else if (shift && selection.last >= 0) {
        // The range runs by commander number from the last clicked commander, or from the first
        // selected one without an anchor, in either direction: anchor 12 and a click on 5 give 5
        // to 12. The number g is fetched once, so that the whole range shares it.
        int from = mapscreen.anchor >= 0 ? mapscreen.anchor : selection.cnr[0];
        int lo = std::min(from, cnr), hi = std::max(from, cnr);
        int g = joiningnumber(nation);
        for (int c : comsin(nation, mapscreen.lnr)) {
            if (c < lo || c > hi) continue;
            selcom(c);
            if (selected(c)) com[c].armynr = int16_t(g);
        }
    } else if (alt) {
        mkgroup(cnr);
    } else {
        selgroup(cnr);
    }
    mapscreen.anchor = cnr;
}

void addtokens(float top, int perrow)
{
    const mapscreenrec &m = mapscreen;
    std::vector<int> here = comsin(m.nation, m.lnr);
    // Counted from all commanders rather than those on this page, so the page buttons below keep
    // their height on a half-filled last page.
    int rows = std::min(int(std::ceil(double(here.size()) / perrow)), companel.rows);
    mapscreen.rowsshown = rows;
    float s = tokenscale, w = TOKENW * s, h = TOKENH * s;
    int anysel = selection.last >= 0;
    char text[ORDERTEXT], name[sizeof com[0].name];
    int place = 0;
    for (int c : here) {
        int at = place++;
        // m.page is the list index of the page's first commander, not a page number: with five a
        // row and three rows, page 15 shows indices 15 to 29.
        if (at < m.page || at >= m.page + perrow * companel.rows) continue;
        int k = at - m.page;
        // y is the token's lower edge, as heights grow upwards. At scale 1 with five a row, k = 7
        // is column 2 of the second row: x = 15 + 2 * 68 = 151 and y = top - 2 * 86.
        float x = 15 + (k % perrow) * (w + 4), y = top - (k / perrow + 1) * (h + 4);
        int u = com[c].unr;
        if (selected(c)) AGR(0, x, y, w, h, 0.9f, 0.8f, 0.3f, 0.45f);
        if (actinginsane(c)) AGR(0, x, y, w, h, 0.4f, 0.4f, 0.4f, 0.6f);
        else AddRectOutline(x, y, w, h, 1, 0.8f, 0.8f, 0.8f, 0.7f);
        float size = LINEH * s;
        // The name is cut in a copy, so the commander's stored name stays whole for the tooltips.
        std::strcpy(name, com[c].name);
        cut(name, w - 4, size);
        AddAreaText(0, x + 2, y + h - size - 2, size, 1, 1, 1, 1, "%s", name);
        // Markers along the left edge: afflictions, experience, hero
        // ability, gems carried, units led.
        float my = y + h - 2 * size - 4, ms = 6 * s;
        // Each marker drawn moves my down by its height and a gap, so absent ones leave no hole.
        // At scale 1 the first sits at y + 56 and the next at y + 49.
        if (unit[u].aff != 0) AGR(0, x + 2, my, ms, ms, 0.9f, 0.1f, 0.1f, 1), my -= ms + 1;
        int stars = 0;
        // One star for each threshold reached: 120 experience passes 15, 50 and 100 and gives
        // three.
        for (int e : EXPERIENCE)
            if (unit[u].xp >= e) stars++;
        for (int i = 0; i < stars; i++) AGR(0, x + 2 + i * (ms + 1), my, ms, ms, 1, 0.85f, 0.2f, 1);
        if (stars) my -= ms + 1;
        if (com[c].heroab > 0) AGR(0, x + 2, my, ms, ms, 0.3f, 0.6f, 1, 1), my -= ms + 1;
        int gems = 0;
        for (int g : com[c].gems) gems += g;
        if (gems > 0) AGR(0, x + 2, my, ms, ms, 0.2f, 0.9f, 0.4f, 1), my -= ms + 1;
        if (leads(c)) AGR(0, x + 2, my, ms, ms, 0.9f, 0.9f, 0.9f, 1);
        hostordertext(c, text);
        AddSpriteArea(ROW_TOKEN + c, SPR_UNITS, monster[unit[u].type].sprite, 0, x + (w - SPRITEH * s) / 2,
                      y + LINEH * s + 4, SPRITEH * s, SPRITEH * s);
        // The tooltip call names no area, so it has to follow directly after the area it belongs
        // to.
        if (anysel) AddAreaTooltip("%s. %s.  (space) Change order for selected commanders", com[c].name, text);
        else AddAreaTooltip("%s. %s.  (space) Change order", com[c].name, text);
        char shown[ORDERTEXT];
        std::strcpy(shown, text);
        cut(shown, w - 4, size);
        AddAreaText(ROW_ORDERTEXT + c, x + 2, y + 2, size, 0.9f, 0.9f, 0.6f, 1, "%s", shown);
        if (anysel) AddAreaTooltip("(space) Change order for selected commanders");
        else AddAreaTooltip("Change order for %s", com[c].name);
    }
    float by = top - rows * (h + 4) - 18;
    if (m.page > 0) AddAreaText(ID_PAGEBACK, 15, by, 16, 1, 1, 1, 1, "(-)");
    if (m.page + perrow * companel.rows < int(here.size())) AddAreaText(ID_PAGEON, 50, by, 16, 1, 1, 1, 1, "(+)");
}
