/*
 * Shows how a nation's research points are divided among the schools and lets the player change
 * the shares. The shares live as percentages in spellstuff; the points shown are worked out from
 * them by schoolrp. Each pass takes fresh rows from researchrows, draws them and waits for an
 * answer. A press on a bar or a + or - step writes one percentage, and fixschoolpct must follow
 * with that school's number before the rows are built again.
 */
#include "ui/magic/research.h"

#include "core/base/fatal.h"
#include "core/rules/schools.h"
#include "core/state/kingdoms.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/magic/schoolspells.h"
#include "ui/magic/spelllist.h"
#include "ui/toolkit/gui.h"

namespace {

enum { ID_PLUS = 1, ID_MINUS = 2, ROW_NAME = 10, ROW_BAR = 30, ID_EXIT = 999 };
static_assert(ROW_NAME + NSCHOOLS <= ROW_BAR && ROW_BAR + NSCHOOLS <= ID_EXIT, "the screen's ids apart");
constexpr int LASTLEVEL = 9;  // a school there is complete
constexpr float BARX = 110, BARWIDTH = 100, LEVELX = 270, GAUGEX = 320, GAUGEWIDTH = 100;
// The bar's ends: 5 units of frame on each side of 90 units of share.
constexpr float BARLEFT = 5, BARSPAN = 90;
constexpr float SHARECOL[4] = {0.3f, 0.5f, 0.9f, 0.8f};
constexpr float GAUGECOL[4] = {0.15f, 0.9f, 0.3f, 0.5f};

int rowof(int id, int base) { return id >= base && id < base + NSCHOOLS ? id - base : -1; }

}  // namespace

void stepschoolpct(int nation, int school, int step)
{
    if (nation < 0 || school < 0 || step == 0) return;
    if (nation >= MAXKINGDOMS || school >= NSCHOOLS) return;
    // A reference, because schoolrp is asked again after every trial value and has to find it in
    // the record.
    int16_t &pct = spellstuff[nation].research.pct[school];
    const int before = schoolrp(nation, school);
    // With no points to share the school's points never change: the ends
    // of the scale stop the steps.
    for (;;) {
        // One per cent may be too little to change the school's points, so steps are repeated.
        // From 98 with step 1 and points that do not change, 99 is tried, then 100 ends the loop.
        // The sum is an int and is stored only once it is known to lie within 0..100.
        int v = pct + step;
        if (v >= 100) {
            pct = 100;
            return;
        }
        if (v <= 0) {
            pct = 0;
            return;
        }
        pct = int16_t(v);
        if (schoolrp(nation, school) != before) return;
    }
}

std::vector<researchrow> researchrows(int nation)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "viewresearch: bad player");
    researchrec &r = spellstuff[nation].research;
    std::vector<researchrow> v;
    for (int s = 0; s < NSCHOOLS; s++) {
        // Writes to the nation's record, not just to the row, so asking for the rows already
        // clears a completed school.
        if (r.level[s] > LASTLEVEL - 1) r.points[s] = 0;
        // The values are matched to researchrow by position, so their order must follow the
        // struct.
        v.push_back({s, r.pct[s], schoolrp(nation, s), r.level[s], r.points[s], nextlevelcost(r.level[s]),
                     r.level[s] >= LASTLEVEL});
    }
    return v;
}

void viewresearch(int nation)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "viewresearch: bad player");
    // Done before the screen test, so the shares are put in order even when nothing is drawn; -1
    // names no school as just changed.
    fixschoolpct(nation, -1);
    if (!magiconscreen()) return;
    // The school whose bar was pressed last; + and - do nothing until there is one.
    int chosen = -1;
    for (;;) {
        std::vector<researchrow> rows = researchrows(nation);
        NewBox();
        SetBoxTitle("Magic Research");
        SetTextScale(0.8f);
        BoxAlign(IT_LEFT);
        for (const researchrow &r : rows) {
            SetNewLine(0);
            AddBoxText(ROW_NAME + r.school, "%s", schoolname[r.school]);
            AddTooltip("View all available spells in this school");
            TabTo(BARX);
            AddValueBar(ROW_BAR + r.school, BARWIDTH, r.pct / 100.0f, SHARECOL[0], SHARECOL[1], SHARECOL[2],
                        SHARECOL[3]);
            AddTooltip("The amount of research that will be done in this school. (+,-) Fine tune the research "
                       "points");
            AddBoxText(0, "\xa4%d rp ", r.rp);
            TabTo(LEVELX);
            AddBoxText(0, "level %d ", r.level);
            TabTo(GAUGEX);
            // A cost of 0 would divide by zero, so the gauge is then drawn full.
            AddProgressBar(0, GAUGEWIDTH, r.cost > 0 ? float(r.points) / float(r.cost) : 1, GAUGECOL[0],
                           GAUGECOL[1], GAUGECOL[2], GAUGECOL[3]);
            if (r.completed) AddBoxText(0, "\xa4" "Completed");
            else AddBoxText(0, "\xa4%d rp left", r.cost - r.points);
            SetNewLine(1);
        }
        AddGap(2);
        AddBoxText(0, "Research speed: %d rp per turn", schoolrp(nation, -1));
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        AddShortcut(ID_EXIT, key_f[5]);
        AddShortcut(ID_EXIT, key_return);
        AddShortcut(ID_PLUS, '+');
        AddShortcut(ID_MINUS, '-');
        PlaceBox(-1, -1);
        int id = RunScreen(1, 2);
        if (id == ID_EXIT) return;
        if (int s = rowof(id, ROW_BAR); s >= 0) {
            chosen = s;
            // Turns the place of the press into per cent, leaving out the frame: 5 gives 0, 50
            // gives 50 and 95 gives 100.
            spellstuff[nation].research.pct[s] = int16_t((guistate.pressx - BARLEFT) * 100 / BARSPAN);
            fixschoolpct(nation, s);
        } else if ((id == ID_PLUS || id == ID_MINUS) && chosen >= 0) {
            stepschoolpct(nation, chosen, id == ID_PLUS ? 1 : -1);
            fixschoolpct(nation, chosen);
        } else if (int n = rowof(id < 0 ? -id : id, ROW_NAME); n >= 0) {
            // The limit is the first level drawn half-seen: a school at level 3 passes 4, so
            // levels up to 3 are drawn in full.
            schoolspells(nation, n, spellstuff[nation].research.level[n] + 1);
        }
    }
}
