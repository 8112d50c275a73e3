// The formation map and the positioning box of one squad or commander.
#include <algorithm>
#include <cmath>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/rules/comlists.h"
#include "core/rules/formation.h"
#include "core/rules/squads.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/window/input.h"
#include "ui/army/formation.h"
#include "ui/army/setup.h"
#include "ui/toolkit/gui.h"

// Draws the squads and commanders of one army as squares on a map and lets the arrow keys or a
// click move one of them. setposlayout fills shownformation through formationof before it places
// the box, because drawformation takes its squares from that list and not from com. setpos then
// loops over layout, run and change, writing each new place straight into com and passing it to
// enfpos. formationof can also take ready member lists, in which case it needs no walk over the
// squads.
std::vector<fsquare> shownformation;

namespace {

enum { ID_UP = 1, ID_LEFT = 2, ID_RIGHT = 3, ID_DOWN = 4, ID_MAP = 5, ID_EXIT = 999 };
constexpr float MAPH = 250, MAPW = 375;

bool living(int cnr)
{
    return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS && unit[com[cnr].unr].hp > 0;
}

// The place is counted in twentieths of the map from its middle, with y inverted. On a map 375
// wide one step of x is 18.75. A squad grows with the root of its total size, so size 24 gives 5 *
// 375 / 60 = 31.25, while a commander of size 1 gets 4 * 375 / 120 = 12.5.
void square(float x0, float y0, float w, float h, const fsquare &s, float r, float g, float b)
{
    float side = s.squad >= 0 ? float(isqrt(s.size + 1)) * w / 60 : float(s.size + 3) * w / 120;
    float cx = x0 + w / 2 + float(s.x) * w / 20, cy = y0 + h / 2 - float(s.y) * h / 20;
    DrawColourQuad(cx - side / 2, cy - side / 2, side, side, r, g, b, 1);
}

}  // namespace

// With dest at 0 or above lnr is ignored and the destination alone decides. The result is in
// ascending commander number.
std::vector<int> armycoms(int nation, int lnr, int dest)
{
    std::vector<int> v;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!living(c) || unit[com[c].unr].owner != nation) continue;
        if (dest >= 0 ? comdest(c) == dest : unit[com[c].unr].lnr == lnr) v.push_back(c);
    }
    return v;
}

// The sum of the type sizes of the units.
static int totalsize(const std::vector<int> &units)
{
    int n = 0;
    for (int u : units) {
        int t = unit[u].type;
        n += t >= 0 && t < MAXMONSTER ? monster[t].size : 0;
    }
    return n;
}

// Squads without members get no square. Each commander follows his own squads in the list, so his
// square is drawn over theirs. With members given, a squad missing from the map counts as empty.
std::vector<fsquare> formationof(int nation, int lnr, int dest, const std::map<int, std::vector<int>> *members)
{
    std::vector<fsquare> v;
    for (int c : armycoms(nation, lnr, dest)) {
        const comrec &k = com[c];
        for (int s = 0; s < 5; s++) {
            if (k.sqd[s] == -1) continue;
            if (members) {
                auto it = members->find(k.sqd[s]);
                if (it != members->end() && !it->second.empty())
                    v.push_back({c, s, k.sqdxpos[s], k.sqdypos[s], totalsize(it->second)});
            } else if (squadcount(k.sqd[s]) > 0) {
                v.push_back({c, s, k.sqdxpos[s], k.sqdypos[s], squadsize(k.sqd[s])});
            }
        }
        int t = unit[k.unr].type;
        v.push_back({c, -1, k.cxpos, k.cypos, t >= 0 && t < MAXMONSTER ? monster[t].size : 1});
    }
    return v;
}

// The marked square is held back and drawn last in white, so that no other square can cover it.
void drawformation(float x, float y, float w, float h, int mark)
{
    DrawColourQuad(x + 1, y + 1, w - 2, h - 2, 0.15f, 0.25f, 0.15f, 1);
    const fsquare *marked = nullptr;
    for (const fsquare &s : shownformation) {
        if (fsmark(s.cnr, s.squad) == mark) {
            marked = &s;
            continue;
        }
        if (s.squad >= 0) square(x, y, w, h, s, 1.0f, 0.4f, 0.3f);
        else square(x, y, w, h, s, 0.4f, 0.6f, 0.7f);
    }
    if (marked) square(x, y, w, h, *marked, 1, 1, 1);
}

// The commander number is tested before it indexes com for the third test.
static void check(int cnr, int squad)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "setpos: bad cnr");
    fatalif(squad < -1 || squad > 4, "setpos: bad snbr");
    fatalif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "setpos: bad unr");
}

void setposlayout(int cnr, int squad, int dest)
{
    check(cnr, squad);
    const unitrec &b = unit[com[cnr].unr];
    {
        unitindexscope index;  // the squads' walks read the lists
        shownformation = formationof(b.owner, b.lnr, dest);
    }
    NewBox();
    SetBoxMinWidth(MAPW + 20);
    SetTextScale(1);
    AddLargeText(0, "%s", squad < 0 ? "Position Commander" : "Position Squad");
    AddGap(2);
    SetTextScale(0.75f);
    AddBoxText(0, "Back... \xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4\xa4 ...Front");
    AddGap(2);
    SetTextSize(MAPH);
    int m = AddCallbackItem(ID_MAP, fsmark(cnr, squad), drawformation);
    if (m >= 0) bitem[m].width = MAPW;
    SetTextScale(1);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, key_escape);
    AddShortcut(ID_UP, key_up);
    AddShortcut(ID_LEFT, key_left);
    AddShortcut(ID_RIGHT, key_right);
    AddShortcut(ID_DOWN, key_down);
    PlaceBox(-1, -1);
}

void setpos(int cnr, int squad, int dest)
{
    check(cnr, squad);
    dbgprint2("setpos cnr%d snbr%d\n", cnr, squad);
    comrec &c = com[cnr];
    // References into the commander's record, so every case below changes the stored place at
    // once.
    int8_t &x = squad < 0 ? c.cxpos : c.sqdxpos[squad];
    int8_t &y = squad < 0 ? c.cypos : c.sqdypos[squad];
    for (;;) {
        setposlayout(cnr, squad, dest);
        SetSceneMode(8);
        int id = RunScreen(1, 0);
        if (id == ID_EXIT || id < 1) break;
        switch (id) {
        case ID_UP: y = int8_t(y - 1); break;
        case ID_LEFT: x = int8_t(x - 1); break;
        case ID_RIGHT: x = int8_t(x + 1); break;
        case ID_DOWN: y = int8_t(y + 1); break;
        case ID_MAP: {
            // The click is scaled by the size the map really got on the screen; the constants
            // serve only if its area is not found.
            int a = FindArea(ID_MAP);
            float w = a >= 0 ? area[a].w : MAPW, h = a >= 0 ? area[a].h : MAPH;
            // Leaves the switch only, before a division by zero; the place stays as it was.
            if (w <= 0 || h <= 0) break;
            float cx = std::clamp(guistate.pressx, 0.0f, w), cy = std::clamp(guistate.pressy, 0.0f, h);
            // On a map of 375 by 250, a click at 100, 50 gives x = 5 - 10 = -5 and y = 16 - 10 =
            // 6. The far edge itself gives 10.
            x = int8_t(int(std::floor(20 * cx / w)) - 10);
            y = int8_t(int(std::floor(20 * (h - cy) / h)) - 10);
            break;
        }
        default: break;
        }
        enfpos(cnr, squad);
    }
}
