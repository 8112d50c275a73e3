/*
 * Works out what a province shows on the map as marks and hands them to putmarks. flagmarks
 * empties the shared mark list, finds where the province's copies lie and how large its overlays
 * are, and adds the parts that the mode, mapfilter and the sight bits in mapdraw allow. dnabmarks
 * only appends, so an army can join a province's marks or be drawn by itself through dnab. As the
 * list is shared, a span from flagmarks has to be used before the next call clears it.
 */
#include "ui/map/overlays.h"

#include <algorithm>
#include <cmath>

#include "core/base/clock.h"
#include "core/base/fatal.h"
#include "core/base/settings.h"
#include "core/content/monster.h"
#include "core/files/worldfile.h"
#include "core/rules/economy.h"
#include "core/rules/visibility.h"
#include "core/state/armies.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "ui/map/arrows.h"
#include "ui/map/mapview.h"

// A new kingdom's groups.
int mapfilter = 861;

constexpr int ORD_MOVE = 1, ORD_SNEAK = 2, ORD_MOVEPATROL = 46;

namespace {

// The province's copies on the screen (one without wraparound) and the
// sizes of its overlays at this zoom.
struct placing {
    float x[9], y[9];
    int n;
    // s is the zoom relative to the default one; f is the flag's width, 36 at the default zoom and
    // never below 10.
    float s, f;
    // Whole units cut down from 1.2 f and 1.3 f: a flag width of 36 gives 43 and 46.
    int g, b;
};

int flagframe(int nation) { return nation >= 0 && nation <= 79 ? nation + 1 : 0; }

void flagmark(int nation, float x, float y, float f, int highlighted)
{
    mapmark *m = addmark(highlighted ? MK_PULSE : MK_SPRITE, SPR_FLAGS, flagframe(nation), x, y, f, 2 * f);
    if (highlighted) m->p0 = 1.0f;
}

void icon(int kind, int nr, float x, float y, float size) { addmark(kind, SPR_ICONS, nr, x, y, size, size); }

void names(const placing &p, int lnr)
{
    float t = 0.75f * p.f;
    if (geo[lnr].spec & 2) t *= 1.1f;
    else if (geo[lnr].spec & 1) t *= 0.9f;
    float up = 0.8f * 36 * p.s;
    const float *c = gameinfo.textcolor;
    bool own = c[0] != -1;
    for (int k = 0; k < p.n; k++) {
        // A name reaches far beyond its centre, so the margin is 15 text heights on either side,
        // 405 units at the default zoom with neither size bit set. Since it stands above the
        // centre, a province below the screen's bottom can still show its name.
        if (!(p.x[k] > -15 * t && p.x[k] < 800 + 15 * t && p.y[k] > -(up + t) && p.y[k] < 600)) continue;
        mapmark *m = addmark(MK_NAME, 0, 0, p.x[k], p.y[k] + up, 0, t);
        m->lnr = int16_t(lnr);
        m->r = own ? c[0] : -1, m->g = own ? c[1] : -1, m->b = own ? c[2] : -1, m->a = own ? c[3] : -1;
    }
}

// The income box with the Sovrant candles (v, negative for another god's),
// the income marks and the resources, queued ones first.
void incomebox(const placing &p, int v, int inc, int queued, int res)
{
    float b = float(p.b), s36 = 36 * p.s;
    // Cutting the step to whole units spaces the icons evenly: b = 46 gives 3, so neighbouring
    // icons overlap.
    int step = int(0.075f * b);
    for (int k = 0; k < p.n; k++) {
        float x = p.x[k], y = p.y[k];
        int x0 = int(x - 1.1f * b);
        mapmark *m = addmark(MK_RECT, 0, 0, x0 - 0.1f * b, y + 0.05f * s36, 0.87f * b, 0.57f * b);
        m->r = m->g = m->b = 0, m->a = 0.3f;
        m = addmark(MK_OUTLINE, 0, 0, x0 - 0.1f * b, y + 0.05f * s36, 0.87f * b, 0.57f * b);
        m->r = m->g = m->b = m->a = 0.6f;
        m->p0 = 0.02f * b;
        int candle = v > 0 ? ICON_OWNSOV : ICON_OTHERSOV;
        for (int i = 0; i < std::abs(v); i++) icon(MK_SPR40C, candle, float(x0 + i * step), y + 0.57f * s36, 0.4f * b);
        for (int i = 0; i < inc; i++) icon(MK_SPR40C, ICON_INCOME, float(x0 + i * step), y + 0.35f * s36, 0.2f * b);
        // i runs on through both loops, so the resources follow the queued ones in one row: 2
        // queued and 3 free take slots 0 to 4.
        int i = 0;
        for (int j = 0; j < queued; j++, i++)
            icon(MK_SPR40C, ICON_QUEUED, float(x0 + i * step), y + 0.15f * s36, 0.2f * b);
        for (int j = 0; j < res; j++, i++)
            icon(MK_SPR40C, ICON_RESOURCES, float(x0 + i * step), y + 0.15f * s36, 0.2f * b);
    }
}

// Without the income box the candles stand in pairs left of the flag.
void candles(const placing &p, int v)
{
    float g = float(p.g);
    int candle = v > 0 ? ICON_OWNSOV : ICON_OTHERSOV, n = std::abs(v);
    for (int k = 0; k < p.n; k++)
        for (int i = 0; i < (n + 1) / 2; i++) {
            float x = p.x[k] - 0.6f * 36 * p.s - 0.1f * i * g, y = p.y[k];
            icon(MK_SPR40C, candle, x, y, 0.9f * g);
            // The second of a pair is left out at the end of an odd count: with 3 candles the
            // first pair is whole and the next has one.
            if (2 * i + 1 < n) icon(MK_SPR40C, candle, x - 0.04f * g, y - 0.1f * g, 0.9f * g);
        }
}

void flags(const placing &p, const landrec &l, int highlighted)
{
    float f = p.f;
    // With a fort in other hands than the province, the castle's holder gets the main flag and the
    // owner a second one, lower and to the left, added after the fort.
    bool heldbyother = l.fort > 0 && l.castle >= 0 && l.castle != l.owner;
    int main = heldbyother ? l.castle : l.owner;
    if (mapfilter & MF_FLAGS)
        for (int k = 0; k < p.n; k++) flagmark(main, p.x[k] - 0.5f * f, p.y[k] + 0.05f * f, f, highlighted);
    if ((mapfilter & MF_FORTS) && l.fort > 0)
        for (int k = 0; k < p.n; k++) icon(MK_SPR40C, ICON_FORT, p.x[k], p.y[k], 1.15f * f);
    if (heldbyother && (mapfilter & MF_FLAGS))
        for (int k = 0; k < p.n; k++) flagmark(l.owner, p.x[k] - 0.75f * f, p.y[k] - 0.1f * f, f, highlighted);
}

void misc(const placing &p, int nation, int lnr, int vis)
{
    const landrec &l = land[lnr];
    float f = p.f;
    bool ench = (vis & SEE_NAME) && findench(-1, lnr, nation) >= 0;
    // The low three bits count the victory icons and the next one marks a battle: flags 11 is
    // three icons and a battle.
    int vp = l.flags & 7;
    bool present = cascoms(lnr) > 0 && l.owner != nation && l.castle != nation;
    for (int k = 0; k < p.n; k++) {
        float x = p.x[k], y = p.y[k];
        if (ench) icon(MK_SPRITE, ICON_ENCH, x, y, 0.6f * f);
        for (int i = 0; i < vp; i++) icon(MK_SPRITE, ICON_VICTORY, x - 0.5f * f - 0.2f * i * f, y + f, 0.8f * f);
        if (l.flags & 8) icon(MK_SPRITE, ICON_BATTLE, x, y, float(p.g));
        if (present) icon(MK_TINTED, ICON_PRESENT, x - 0.2f * f, y + 0.1f * f, 0.4f * f);
    }
}

// An army of the size on each copy: its figures, or a rectangle growing
// with it in the fastest graphics.
void armies(const placing &p, int nation, int lnr, int size, float r, float g, float b)
{
    for (int k = 0; k < p.n; k++) {
        if (!settings.fastgrx) {
            dnabmarks(p.x[k], p.y[k], nation, lnr, 1.25f * p.f, size);
            continue;
        }
        // The sides grow with the square root of the size: 50 gives m = 8, and at f = 36 a
        // rectangle of about 20 by 14.
        int m = int(std::ceil(std::sqrt(float(size))));
        float w = 0.07f * m * p.f, h = 0.05f * m * p.f;
        mapmark *q = addmark(MK_RECT, 0, 0, p.x[k] - w / 2, p.y[k] - h / 2, w, h);
        q->r = r, q->g = g, q->b = b, q->a = 1;
    }
}

// The arrows of the nation's commanders here that move, sneak or march on
// patrol: the plain ones first (sneaking, then moving), then those given
// this turn, which grow; a destination drawn just before is not drawn
// again.
void arrows(const placing &p, int nation, int lnr)
{
    static int here[MAXCOMS];
    int n = 0;
    long long now = getticks();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != lnr || unit[u].owner != nation) continue;
        int o = com[c].hostord, dest = com[c].hosta1;
        if (o != ORD_MOVE && o != ORD_SNEAK && o != ORD_MOVEPATROL) continue;
        if (dest < 1 || dest > nbrlands) continue;
        int &t = com[c].arrowtime;
        // 0 and 1 are states, larger values a start time in ticks. One ahead of the clock or older
        // than ARROWGROWMS goes back to 1.
        if (t > 1 && (t > now || now - t > ARROWGROWMS)) t = 1;
        here[n++] = c;
    }
    float size = std::max(0.75f * p.f, 1.0f);
    for (int pass = 0; pass < 3; pass++) {
        // The list starts empty in each pass, so a sneaking and a moving arrow to one province
        // both appear. Destinations 5, 7, 9, 5 in a plain pass give three arrows; the growing pass
        // remembers only two, so there the last 5 is drawn again.
        int last[4] = {0, 0, 0, 0}, remembered = pass < 2 ? 4 : 2;
        for (int i = 0; i < n; i++) {
            const comrec &c = com[here[i]];
            int start = c.arrowtime, sneak = c.hostord == ORD_SNEAK;
            if (pass < 2 ? start != 0 || sneak != (pass == 0) : start == 0) continue;
            if (std::find(last, last + remembered, c.hosta1) != last + remembered) continue;
            std::copy_backward(last, last + remembered - 1, last + remembered);
            last[0] = c.hosta1;
            landarrowmarks(lnr, c.hosta1, sneak ? ARROW_SNEAK : ARROW_MOVE, pass < 2 ? 0 : start, size);
        }
    }
}

void fulloverlay(const placing &p, int nation, int lnr, bool onscreen, int highlighted)
{
    const landrec &l = land[lnr];
    int vis = l.mapdraw;
    // Stands outside the onscreen test because names makes its own, wider one.
    if ((mapfilter & MF_NAMES) && (vis & SEE_NAME)) names(p, lnr);
    bool mine = l.owner == nation || l.castle == nation;
    if (onscreen) {
        int v = 0, inc = 0, res = 0, queued = 0;
        if ((mapfilter & (MF_INCOME | MF_SOVRANT)) && (vis & SEE_SOVRANT)) v = l.sovnation == nation ? l.sovstr : -l.sovstr;
        if ((mapfilter & MF_INCOME) && (vis & SEE_ECONOMY)) {
            bool held = l.castle == nation;
            inc = std::min(gbi(lnr) / 25, 10);
            res = std::min((held ? gr(lnr, nation) : gbr(lnr, nation)) / 20, 10);
            if (held) {
                // Queued marks round up and are taken out of the resources, so the row keeps its
                // length: rq 45 with 5 marks gives 3 queued and 2 free.
                queued = std::min((rq(lnr) + 19) / 20, res);
                res -= queued;
            }
        }
        if (mapfilter & MF_INCOME) {
            if (inc > 0 || res > 0 || v != 0) incomebox(p, v, inc, queued, res);
        } else if (v != 0) {
            candles(p, v);
        }
        if ((mapfilter & MF_TEMPLES) && (vis & SEE_NAME) && l.temple > 0)
            for (int k = 0; k < p.n; k++) icon(MK_SPRITE, ICON_TEMPLE, p.x[k] + 0.85f * p.f, p.y[k] - 0.055f * p.f, 0.55f * p.f);
        if (vis & SEE_NAME) flags(p, l, highlighted);
        if (mapfilter & MF_MISC) misc(p, nation, lnr, vis);
        if ((mapfilter & MF_ARMIES) && mine && casarmysize(lnr) > 0) armies(p, nation, lnr, casarmysize(lnr), 0.2f, 0, 0.6f);
    }
    // Not tied to onscreen: an arrow from a province out of view can still cross the screen.
    if ((mapfilter & MF_ARMIES) && (mapfilter & MF_ARROWS) && cascoms(lnr) > 0) arrows(p, nation, lnr);
    // Outside its own lands the nation knows an army from its scouts.
    if (onscreen && (mapfilter & MF_ARMIES) && !mine && casarmysize(lnr) > 0)
        armies(p, nation, lnr, casarmysize(lnr), 0.6f, 0, 0);
}

}  // namespace

std::span<const mapmark> flagmarks(int nation, int lnr, int mode, int highlighted)
{
    fatalif(lnr < 0, "flag: bad lnr");
    clearmarks();
    if (geo[lnr].x < 0) return marks();
    placing p;
    float x = L2Sx(lnr), y = L2Sy(lnr);
    p.s = mapview.zoom / (mapdefaultzoom > 0 ? mapdefaultzoom : 1);
    p.f = std::max(36 * p.s, 10.0f);
    p.g = int(1.2f * p.f);
    p.b = int(1.3f * p.f);
    // The map screen asks this of every province on every pass: one far
    // off the screen is done with at once.
    if (!gameinfo.wraparound) {
        // This ends names and arrows too: at the default zoom a centre 300 units beyond an edge
        // yields no marks at all.
        float far = 300 * p.s;
        if (x <= -far || x >= 800 + far || y <= -far || y >= 600 + far) return marks();
        p.x[0] = x, p.y[0] = y, p.n = 1;
    } else {
        float dx = mapview.w * mapview.zoom, dy = mapview.h * mapview.zoom;
        p.n = 0;
        for (int i = -1; i <= 1; i++)
            for (int j = -1; j <= 1; j++) p.x[p.n] = x + i * dx, p.y[p.n++] = y + j * dy;
    }
    bool onscreen = false;
    for (int k = 0; k < p.n; k++)
        if (p.x[k] > -1.1f * p.f && p.x[k] < 800 + 1.1f * p.f && p.y[k] > -1.2f * p.f && p.y[k] < 600 + 1.2f * p.f)
            onscreen = true;
    if (mode == 1) {
        if (onscreen)
            for (int k = 0; k < p.n; k++) flagmark(-1, p.x[k] - 0.5f * p.f, p.y[k], p.f, highlighted);
    } else if (mode == 2) {
        fulloverlay(p, nation, lnr, onscreen, highlighted);
    }
    return marks();
}

void dnabmarks(float x, float y, int nation, int lnr, float s, int size)
{
    // The negated ranges also turn away a NaN coordinate.
    if (!(x > -100 && x < 900) || !(y > -50 && y < 650) || lnr < 1 || size < 1) return;
    int m1, c1, m2, c2;
    casinfo(lnr, &m1, &c1, &m2, &c2);
    if (m1 < 1) return;
    fatalif(m1 >= MAXMONSTER, "dnab: bad mnr");
    if (m2 < 1) m2 = m1;
    // One figure stands for five of the size, from 1 to 120 figures in rows of at most ten. Size
    // 137 gives v = 27, three rows and 3 empty places, which the back row leaves at its left.
    int v = std::clamp(size / 5, 1, 120);
    int u = std::min(v, 10);
    int rows = (v + u - 1) / u;
    int empty = rows * u - v;
    int q = 0;
    // The second type gets its share of the figures, used up below by whole rows from the back: c1
    // = 60 and c2 = 40 with v = 27 give q = 10, one row. The cap of v - u keeps the front row for
    // the first type.
    if (rows >= 2 && c2 >= 5) q = std::min(int(float(c2) / float(c2 + c1) * v), v - u);
    float stagger = 0;
    for (int r = rows - 1; r >= 0; r--) {
        float ry = y + 0.25f * s - 0.6f * s * (0.1f * (rows - 1) + 1) + 0.1f * r * s;
        // Centres the row on x: ten figures run from x - 0.5625 s to x + 0.5625 s, before the
        // stagger.
        float rx = x + 0.5f * s - 0.5f * s * (0.125f * (u - 1) + 1) + stagger;
        int type = m1;
        if (q >= 1) {
            type = m2;
            q -= u;
        }
        for (int i = r == rows - 1 ? empty : 0; i < u; i++)
            addmark(MK_SPR50C, SPR_UNITS, monster[type].sprite, rx + 0.125f * s * i, ry, s, s);
        // Shifts every other row sideways and back again: with three rows the offsets are 0, -0.1
        // s and 0.
        stagger += r % 2 ? 0.1f * s : -0.1f * s;
    }
}

void flag(int nation, int lnr, int mode, int highlighted) { putmarks(flagmarks(nation, lnr, mode, highlighted)); }

void dnab(float x, float y, int nation, int lnr, float s, int size)
{
    // dnabmarks does not clear the list; without this, marks left from an earlier call would be
    // added to the GUI again.
    clearmarks();
    dnabmarks(x, y, nation, lnr, s, size);
    putmarks(marks());
}
