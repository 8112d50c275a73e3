/*
 * Draws the map screen's standing information from the current game state, with nothing remembered
 * between calls. The province, nation and report panels are placed as areas at fixed coordinates,
 * with x carried along a row from one text's right edge to the next, while the right column is a
 * toolkit box that stacks its own items. What the province panel and the building list reveal
 * depends on the visibility bits in the province's mapdraw. Ids given to the texts and buttons
 * make them clickable; the clicks are handled by the caller's screen.
 */
#include "ui/map/panels.h"

#include <algorithm>
#include <cmath>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/content/nation.h"
#include "core/content/pathnames.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/supply.h"
#include "core/rules/visibility.h"
#include "core/state/ench.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/messages.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/sprites/trs.h"
#include "gfx/text/font.h"
#include "host/orders/orderrules.h"
#include "ui/map/mapscreen.h"
#include "ui/map/overlays.h"
#include "ui/map/tokens.h"
#include "ui/messages/msgrows.h"
#include "ui/toolkit/gui.h"

namespace {

constexpr int NATTR_TEMPLEPIC = 138;
constexpr int SPR_TEMPLES = 5;
constexpr float SIZE = 13;

// For positive scale values, indexed by scale number; the table below holds the opposite ends in
// the same order for negative values.
const char *const scaleup[NSCALES] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
const char *const scaledown[NSCALES] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
const char *const mageword[9] = {"fire mage",   "air mage",    "water mage",  "earth mage", "astral mage",
                                 "death mage",  "nature mage", "blood mage",  "priest"};
const float pathcolour[9][3] = {{1, 0.3f, 0.1f}, {0.7f, 0.9f, 1}, {0.2f, 0.4f, 1},   {0.6f, 0.4f, 0.2f},
                                {0.8f, 0.5f, 1}, {0.4f, 0.4f, 0.4f}, {0.2f, 0.8f, 0.2f}, {0.7f, 0, 0},
                                {1, 1, 0.7f}};

struct terrainrow {
    uint32_t bit;
    const char *tip;
};
// Order matters: the first match takes the rightmost place and later ones go to its left.
const terrainrow terrains[] = {
    {GEO_FOREST, "Forest (good resources, hinders movement)"},
    {GEO_SWAMP, "Swamp (very low income, hinders movement)"},
    {GEO_MOUNTAIN, "Mountain (low income, excellent resources, hinders movement)"},
    {GEO_BORDERMOUNT, "Border Mountains (low income, excellent resources)"},
    {GEO_CAVE, "Cave (low income, excellent resources)"},
    {GEO_WASTE, "Waste (very low income)"},
    {GEO_FARM, "Farmland (high income, low resources)"},
};

// A text of the panel with its tooltip; its right edge.
float line(int id, float x, float y, const char *tip, const char *format, int value)
{
    int a = AddAreaTextF(id, x, y, SIZE, format, value);
    // A negative result is no area. The guard keeps it from indexing area[], and x comes back
    // unchanged.
    if (a < 0) return x;
    if (tip) AddAreaTooltip("%s", tip);
    return x + area[a].w;
}

float icon(int id, float x, float y, float r, float g, float b)
{
    AGR(id, x, y, 9, 9, r, g, b, 1);
    // A 9 wide square and a gap of 2. Callers add the tooltip straight after the call, before
    // another area is made.
    return x + 11;
}

// The castle's holder counts as well as the owner, as with supply usage during a siege.
bool mine(int nation, int lnr) { return land[lnr].owner == nation || land[lnr].castle == nation; }

}  // namespace

int templepicture(int nation)
{
    // The picture number comes from the nation's data, so it is checked before it can be used as a
    // sprite index.
    int p = nationfx(nation, NATTR_TEMPLEPIC);
    if (p >= 0 && p < SPRITESPERFILE) return p;
    // The parameter hides the global table, hence ::nation. A nation number outside the table is
    // printed as "?" instead of being looked up.
    dbgprint("***** Warning: %s has no temple picture %d, the first one is shown\n", nation >= 0 ? nation < MAXNATION ? ::nation[nation].name : "?" : "?", p);
    return 0;
}

void provincepanel(int nation, int lnr)
{
    const landrec &l = land[lnr];
    int vis = l.mapdraw;
    AddBoxFrame(15, 520, 460, 65, 1, 0);
    // Without SEE_NAME the name is masked, but the province number still shows.
    if (vis & SEE_NAME) AddAreaTextF(0, 20, 570, 18, "%s (%d)", l.name, lnr);
    else AddAreaTextF(0, 20, 570, 18, "??? (%d)", lnr);
    float x = 20, y = 554;
    if (vis & SEE_ECONOMY) {
        // Population is kept in tens: a pop of 1234 reads "Population 12340". Each text starts 8
        // past the right edge of the one before, so a longer figure pushes the rest along.
        x = line(0, x, y, "A high population gives a high income and a high resource value.", "Population %d",
                 l.pop * 10) + 8;
        x = line(ID_INCOME, x, y, "The income for this province.", "Income %d", gi(lnr, nation)) + 8;
        x = line(ID_RESOURCES, x, y, "A high resource value means that troops can be produced quickly here.",
                 "Resources %d", gr(lnr, nation)) + 8;
    }
    // The castle's holder sees the defence even when the visibility mask does not grant it.
    if ((vis & SEE_DEFENCE) || l.castle == nation) {
        int a = AddAreaTextF(ID_DEFENCE, x, y, SIZE, "Defence %d+/-", l.defence);
        // The comma keeps both the tooltip and the step of x under the test, so area[a] is not
        // read for a negative a.
        if (a >= 0) AddAreaTooltip("(d) Buy local defence for this province."), x += area[a].w + 8;
    }
    x = 20, y = 540;
    if (vis & SEE_TAXES) {
        int a = AddAreaTextF(ID_TAX, x, y, SIZE, "Tax %d+/-", l.tax);
        if (a >= 0) AddAreaTooltip("(x) Change the tax rate of this province."), x += area[a].w + 8;
        x = line(ID_UNREST, x, y,
                 "Unrest will reduce tax income from the province and a value of 100 or more makes it impossible "
                 "to recruit troops here.",
                 "Unrest %d", l.unrest) + 8;
        x = line(0, x, y, "One human sized unit requires one supply point in order to be well fed.", "Supplies %d",
                 gs(lnr, nation, 1)) + 8;
    }
    if (mine(nation, lnr))
        x = line(0, x, y,
                 "The supply usage for all troops located here. Starvation may take place if this value exceeds "
                 "the available number of supplies.",
                 "Supply usage %d", supused(lnr, nation)) + 8;
    // The province keeps two corpse counts; the player sees their sum.
    if (vis & SEE_CORPSES)
        line(0, x, y,
             "Unburied corpses can be used by necromancers and certain priests in order to create undead "
             "soldiers. The amount of unburied corpses decrease every month.",
             "Corpses %d", l.corpses[0] + l.corpses[1]);
    x = 20, y = 525;
    // This one bit gates the whole bottom row: Sovrant candles, scales and search levels.
    if (vis & SEE_SOVRANT) {
        if (l.sovstr != 0) {
            // One candle per point of strength, at most ten to keep the row short. A strength of
            // 14 draws ten candles while the tooltip still says 14.
            for (int i = 0; i < std::abs(int(l.sovstr)) && i < 10; i++) {
                if (l.sovnation != nation) {
                    x = icon(0, x, y, 0.8f, 0.2f, 0.2f);
                    AddAreaTooltip("The province is under the influence of enemy Sovrant. Sovrant strength: -%d",
                                   l.sovstr);
                } else {
                    x = icon(0, x, y, 1, 0.9f, 0.5f);
                    AddAreaTooltip("The province is under the infuence of %s's Sovrant. Sovrant strength: %d",
                                   kingdom[nation].godname, l.sovstr);
                }
            }
            x += 4;
        }
        // One square per step and the sign picks the name and colour: -2 on the first scale gives
        // two squares reading "Order: 2", +3 gives three reading "Turmoil: 3". A scale at 0 takes
        // no room at all.
        for (int s = 0; s < NSCALES; s++) {
            int v = l.scale[s];
            for (int i = 0; i < std::abs(v); i++) {
                x = icon(ID_SCALES + s, x, y, v > 0 ? 0.6f : 0.4f, 0.5f, v > 0 ? 0.4f : 0.8f);
                AddAreaTooltip("%s: %d", v > 0 ? scaleup[s] : scaledown[s], std::abs(v));
            }
            if (v) x += 4;
        }
        if (nation >= 0 && nation < 80)
            for (int p = 0; p < 9; p++) {
                // Unlike the overview's fixed columns, these levels are packed: an unsearched path
                // leaves no gap.
                int level = l.searched[nation][p];
                if (level <= 0) continue;
                int a = AddAreaText(0, x, y, 10, pathcolour[p][0], pathcolour[p][1], pathcolour[p][2], 1, "%d",
                                    level);
                if (a < 0) continue;
                AddAreaTooltip("A level %d %s has searched for magic sites in this province", level, mageword[p]);
                x += area[a].w + 4;
            }
    }
    // Terrain: the sea's kinds, else each land bit.
    float tx = 440;
    const uint32_t spec = geo[lnr].spec;
    // Sea excludes the land kinds: a sea province gets a single square, and the deep sea bit is
    // looked at under this test alone.
    if (spec & GEO_SEA) {
        icon(0, tx, 525, 0.1f, 0.2f, 0.7f);
        AddAreaTooltip("%s", spec & GEO_DEEPSEA ? "Deep sea (low income)" : "Sea");
    } else {
        for (const terrainrow &t : terrains) {
            if (!(spec & t.bit)) continue;
            icon(0, tx, 525, 0.5f, 0.6f, 0.3f);
            AddAreaTooltip("%s", t.tip);
            // Kinds can combine, and the squares grow leftwards: forest with farmland puts Forest
            // at 440 and Farmland at 429.
            tx -= 11;
        }
    }
}

void nationpanel(int nation, int upkeep, int turn)
{
    const kingdomrec &k = kingdom[nation];
    AddBoxFrame(510, 520, 277, 65, 1, 0);
    AddAreaTextF(ID_NATION, 515, 570, 16, "%s", ::nation[nation].name);
    // The three figures share one row, so a large treasury moves income and upkeep to the right.
    // Upkeep is handed in by the caller, while income is worked out here.
    float x = line(0, 515, 554, "The total amount of gold available.", "Treasury %d", k.gold) + 8;
    x = line(0, x, 554, "The income per month for the entire nation.", "Total inc. %d", getkinc(nation)) + 8;
    line(0, x, 554, "The upkeep cost per month for all military units of the nation.", "Upkeep %d", upkeep);
    AddAreaTextF(0, 515, 540, 11, "%s", msgdate(turn).c_str());
    x = 515;
    // Eight treasuries against nine path colours: the priest's row has none. The eighth holds
    // blood slaves and is named here rather than by pathnameof.
    for (int p = 0; p < 8; p++) {
        // An empty treasury is left out with its monthly income, and the next one closes up.
        if (k.treasury[p] <= 0) continue;
        x = icon(ID_RESOURCETREASURY, x, 525, pathcolour[p][0], pathcolour[p][1], pathcolour[p][2]);
        AddAreaTooltip("%s: %d (+%d per month)", p == 7 ? "Blood slaves" : pathnameof(p), k.treasury[p],
                       visinc(nation, p));
    }
}

void rightcolumn(int nation, int lnr, int templepic)
{
    const landrec &l = land[lnr];
    int vis = l.mapdraw;
    SetBoxMinWidth(110);
    SetBoxMaxWidth(110);
    SetBoxMaxHeight(520);
    SetTextScale(0.7f);
    // Hiding the panels removes the buildings, sites and enchantments; the buttons below stay.
    if (panelsshown) {
        if (l.fort > 0 && (vis & SEE_NAME)) {
            AddBoxText(ID_FORT, "Fortification");
            AddTooltip("(f) Fort statistics");
        }
        if (l.lab > 0 && (vis & SEE_NAME)) {
            AddBoxText(ID_LAB, "Laboratory");
            AddTooltip("(l) Arcane laboratory, (F5) research, (F6) global enchantments, (F7) resources, (F8) items");
        }
        if (l.temple > 0 && (vis & SEE_NAME)) {
            // The temple pictures' sheet is optional data: without it the
            // map's temple icon stands for the picture.
            if (fileexists("%s/%s", sprdatapath(), trsname(SPR_TEMPLES)))
                AddScaledSprite(ID_TEMPLE, SPR_TEMPLES, templepic, 0, 0.5f);
            else
                AddIcon30(ID_TEMPLE, SPR_ICONS, ICON_TEMPLE, 0);
            AddBoxText(ID_TEMPLE, "Temple");
            AddTooltip("(o) Temple and sovrant statistics");
        }
        if (vis & SEE_SITES)
            for (int s = 0; s < SITESLOTS; s++) {
                int f = l.site[s];
                if (f <= 0 || f >= MAXSITE || l.sitefound[s] <= 0) continue;
                // The id carries the slot, not the site's number, so the icon and its text lead to
                // the same slot of this province.
                AddIcon30(ID_SITE + s, SPR_ICONS, siteicon(f), 0);
                SetNewLine(1);
                AddBoxText(ID_SITE + s, "Magic site");
                AddTooltip("View magic site: %s", site[f].name);
            }
        for (int e = 0; e <= highestench && e < MAXENCH; e++) {
            if (ench[e].id <= 0 || ench[e].lnr != lnr) continue;
            const char *name = "Enchantment";
            // An enchantment stores no name, so it is looked up through the spell that makes it: a
            // ritual effect whose damage equals the enchantment's id. The first match wins, the
            // scan ends at a spell with a negative researchlevel, and without a match the plain
            // word stays.
            for (int s = 1; s < MAXSPELL && spell[s].researchlevel >= 0; s++)
                if (spell[s].effect >= EFF_RITUAL && spell[s].damage == ench[e].id) {
                    name = spell[s].name;
                    break;
                }
            // The row id holds the index into ench, not the enchantment's own id.
            AddBoxText(ROW_ENCH + e, "%s", name);
            AddTooltip("View enchantment: %s", name);
        }
        AddSeparator();
    }
    AddBoxText(ID_ENDTURN, "End turn");
    AddTooltip("(e) Generate next turn or save moves for multiplayer games.");
    AddBoxText(ID_OPTIONS, "Options");
    AddTooltip("(esc) Options");
    AddBoxText(ID_FILTERBOX, "Map filters");
    AddTooltip("(1-9) Switch map filters on and off.");
    AddBoxText(ID_STATSMENU, "Statistics");
    AddTooltip("(F1) Nation overview, (F2) Score graphs, (F3) Hall of Fame, (F4) Pretenders of the World");
    AddBoxText(ID_MESSAGES, "Messages");
    AddTooltip("(m) Read messages, (s) Send messages");
    // Shares its id with the Laboratory entry above, so a click on either gives the screen the
    // same result. This one is there even without a laboratory.
    AddBoxText(ID_LAB, "Magic");
    AddTooltip("(l) Enter laboratory, (F5) Research, (F6) Global enchantments, (F7) Magic resource treasury, (F8) "
               "Magic item treasury");
    AddSeparator();
    // The three icons are lit when there is something for them here.
    bool coms = !comsin(nation, lnr).empty(), mercs = false, queued = l.nuque > 0 || l.ncque > 0;
    // A single positive bid is enough to light the mercenaries.
    for (int b : kingdom[nation].bid)
        if (b > 0) mercs = true;
    // The shade holds for the items added after it, so each call must come before its button.
    // Dimmed buttons keep their ids.
    auto lit = [](bool on) { SetItemShade(on ? 1.0f : 0.55f); };
    lit(coms);
    AddBoxText(ID_ARMYSETUP, "Army setup");
    AddTooltip("(t) Assign military units to commanders and give orders coming battles.");
    lit(mercs);
    AddBoxText(ID_MERCS, "Mercenaries");
    AddTooltip("(b) Bid for mercenaries.");
    // The queue counts belong to the province, so they light the button just for the nation that
    // holds the castle.
    lit(queued && l.castle == nation);
    AddBoxText(ID_RECRUIT, "Recruit units");
    AddTooltip("(r) Recruit military units and commanders.");
    // Back to full brightness, so the last button's shade does not carry over.
    SetItemShade(1);
    PlaceBox(676, 512);
}

int reportbox(int nation, int lnr, float top)
{
    int m = sctmsg(nation, lnr);
    // A negative index means no report; nothing is drawn and mess is not read.
    if (m < 0) return 0;
    const char *text = mess[m].text;
    float lineh = 12, width = 180;
    // The wrap width is measured in line heights: 180 / 12 = 15.
    int rows = SplitText(text, width / lineh);
    // More than four rows switches to smaller text. The width becomes 180 / 10 = 18, so the rows
    // have to be counted again before the height is worked out.
    if (rows > 4) lineh = 10, rows = SplitText(text, width / lineh);
    // Three points of margin above and below: three rows at 12 need 42. The frame hangs from top,
    // so a longer report grows downwards.
    float h = rows * lineh + 6;
    AddBoxFrame(480, top - h, 190, h, 1, 0);
    AddAreaTextBlock(0, 485, top - h + 3, lineh, width, h - 6, 1, 1, 1, 1, "%s", text);
    return rows;
}
