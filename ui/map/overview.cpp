/*
 * Builds one scrolling table of a nation's provinces and commanders and turns clicks on it into
 * actions. overviewrows decides which rows exist, provincerow and commanderrow draw them, and
 * placeoverview wraps both in a freshly built box. nationoverview places that box, runs the screen
 * and decodes the returned id, looping until the player exits or picks a province or commander.
 * The ids carry their subject: a base such as OV_TAX plus the province number, so drawing and
 * decoding must agree on the bases. The switch overviewcoms outlives the screen and decides
 * whether commander rows are listed.
 */
#include "ui/map/overview.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/fatal.h"
#include "core/content/grammar.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/rules/economy.h"
#include "core/rules/supply.h"
#include "core/rules/leadership.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "host/orders/orderrules.h"
#include "ui/info/infoboxes.h"
#include "ui/info/unitbox.h"
#include "ui/info/unitlinks.h"
#include "ui/map/defence.h"
#include "ui/map/mapboxes.h"
#include "ui/orders/ordermenu.h"
#include "ui/orders/ordertext.h"
#include "ui/toolkit/gui.h"

int overviewcoms = 1;

namespace {

// The click loop tells items apart by id range alone, so a range that grew into the next base
// would open the wrong box. Raising one of these limits too far stops the build here.
static_assert(OV_PATH + 9 <= OV_EXIT && OV_SITE + MAXSITE <= OV_TAX && OV_TAX + MAXLANDS <= OV_DEFENCE &&
              OV_DEFENCE + MAXLANDS <= OV_PROVINCE && OV_PROVINCE + MAXLANDS <= OV_COMMANDER &&
              OV_COMMANDER + MAXCOMS <= OV_ORDER && OV_ORDER + MAXCOMS <= OV_ITEM);

constexpr int PICTUREMODE = 10;
constexpr int SPR_ITEMS = 2, SPR_ABILITIES = 10, SPR_UNITS = 11, SPR_MISC = 24;
constexpr int ICON_ARMY = 65, ICON_HERO = 22, ICON_STAR = 18, ICON_GEM = 85;
constexpr int NARROWSPACE = 164;
// One icon stands for up to 25 units, and counts above 100 are treated as 100.
constexpr int MAXSHOWN = 100, PERICON = 25;
constexpr int WIDTH = 635;
constexpr float ROWCOLOUR[4] = {0.7f, 0.3f, 0.2f, 0.4f};

struct pathrow {
    const char *searcher;
    float r, g, b;
};
// Indexed by path number, with the priest last at 8. Both the search markers and the commanders'
// path levels take their colour and word from here.
const pathrow paths[9] = {
    {"fire mage", 1, 0.2f, 0.1f},   {"air mage", 0.9f, 0.9f, 1},    {"water mage", 0, 0, 1},
    {"earth mage", 1, 0.8f, 0.2f},  {"astral mage", 0.5f, 1, 1},    {"death mage", 0.5f, 0, 0.6f},
    {"nature mage", 0.1f, 0.7f, 0.1f}, {"blood mage", 0.6f, 0, 0},  {"priest", 1, 1, 0.5f},
};

// The row ends with the item added last; the next item starts a row.
void endrow()
{
    SetNewLine(1);
    SetNewLine(0);
}

// Icons for an army of n, each after the first half over the one before.
void addarmyicons(int n)
{
    // The step back of half a column comes before the second and later icons, so a single icon
    // stays where the row left off.
    for (int i = 0; i < armyiconcount(n); i++) {
        if (i > 0) AddColumn(0.5f);
        AddScaledSprite(0, SPR_ABILITIES, ICON_ARMY, 4, 0.75f);
    }
}

// Holding the castle is enough: a besieged owner and the castle's holder both see the province's
// figures.
bool held(int nation, int lnr) { return land[lnr].owner == nation || land[lnr].castle == nation; }

// The nation's living commanders in each province, in commander order.
std::vector<std::vector<int>> comsbyprovince(int nation)
{
    // One slot more than there are provinces, so a province number indexes directly; slot 0 stays
    // empty.
    std::vector<std::vector<int>> by(size_t(nbrlands) + 1);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        // The range test on the unit number must stand before the reads of unit[u]. Dead units and
        // other nations' commanders drop out here.
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        int l = unit[u].lnr;
        if (l >= 1 && l <= nbrlands) by[size_t(l)].push_back(c);
    }
    return by;
}

void header()
{
    SetNewLine(0);
    AddBoxText(0, "Province");
    const struct {
        float x;
        const char *text;
    } heads[] = {{180, "Inc."}, {220, "Tax"},  {260, "Unr."},  {300, "Res."},     {340, "Sup."},
                 {380, "S.U."}, {420, "Def."}, {460, "Sites"}, {540, "Searches"}};
    for (const auto &h : heads) {
        TabTo(h.x);
        AddBoxText(0, "%s", h.text);
    }
    endrow();
    SetNewLine(1);
    AddSeparator();
    AddGap(2);
    SetNewLine(0);
}

void provincerow(int nation, const overviewrow &r)
{
    const landrec &l = land[r.lnr];
    SetTextScale(0.85f);
    SetNewLine(0);
    AddColourBox(0, WIDTH, ROWCOLOUR[0], ROWCOLOUR[1], ROWCOLOUR[2], ROWCOLOUR[3]);
    NextColumn();
    // A province listed just for its commanders gets a name and nothing more, so its economy is
    // not shown to a nation that does not hold it.
    if (!r.figures) {
        AddBoxText(OV_PROVINCE + r.lnr, "%s (%d)", l.name, r.lnr);
        endrow();
        return;
    }
    AddCutText(OV_PROVINCE + r.lnr, 6.75f * box.texth, "%s (%d)", l.name, r.lnr);
    armyicons(nation, r.lnr);
    TabTo(180);
    AddBoxText(0, "%d", gi(r.lnr, nation));
    TabTo(220);
    // The tax figure is clickable for the owner. A nation holding just the castle gets id 0, which
    // no branch of the click loop matches.
    AddBoxText(l.owner == nation ? OV_TAX + r.lnr : 0, "%d", l.tax);
    TabTo(260);
    AddBoxText(0, "%d", l.unrest);
    TabTo(300);
    AddBoxText(0, "%d", gr(r.lnr, nation));
    TabTo(340);
    AddBoxText(0, "%d", gs(r.lnr, nation, 1));
    TabTo(380);
    AddBoxText(0, "%d", supused(r.lnr, nation));
    TabTo(420);
    AddBoxText(OV_DEFENCE + r.lnr, "%d", l.defence);
    TabTo(460);
    for (int s = 0; s < 4; s++) {
        int f = l.site[s];
        // A site slot may be empty or its site not yet found; neither is drawn, so unfound sites
        // are not given away.
        if (f <= 0 || f >= MAXSITE || l.sitefound[s] <= 0) continue;
        AddScaledSprite(OV_SITE + f, SPR_MISC, siteicon(f), 0, 0.85f);
        AddTooltip("%s", site[f].name);
    }
    // Nine markers 10 apart run from 532 to 612, nearly in line with the path levels that
    // commanderrow puts at 536 to 616.
    searchinfo(nation, r.lnr, 532);
    endrow();
}

void commanderrow(int nth, int c)
{
    const comrec &k = com[c];
    const unitrec &u = unit[k.unr];
    SetTextScale(0.7f);
    SetNewLine(0);
    // Every second commander under a province is tinted, starting with the second, since nth
    // counts from 0.
    if (nth % 2) {
        TabTo(25);
        AddColourBox(0, 610, 0.7f, 0.3f, 0.2f, 0.1f);
        NextColumn();
    }
    TabTo(5);
    // A unit type outside the monster table falls back to sprite 0 instead of reading past the
    // table.
    AddIcon40(OV_COMMANDER + c, SPR_UNITS, u.type >= 0 && u.type < MAXMONSTER ? monster[u.type].sprite : 0, 0);
    AddBoxText(OV_COMMANDER + c, "%c%s%c", NARROWSPACE, k.name, NARROWSPACE);
    acs(c);
    char order[ORDERTEXT];
    TabTo(180);
    AddCutText(OV_ORDER + c, 8.5f * box.texth, "%s", hostordertext(c, order));
    int led = totcomunits(c);
    if (led > 0) {
        char word[PLURALLEN] = "unit";
        TabTo(320);
        AddBoxText(0, "commanding %d %s", led, pluralname(led, "unit", word));
    }
    // Items and gems share one running x. Five items move it from 460 to 500, leaving room for six
    // gems at 500, 504 and so on to 520; further gems are dropped so that they do not run into the
    // path levels from 536.
    float x = 460;
    for (int16_t it : k.items) {
        if (it <= 0 || it >= MAXITEM) continue;
        TabTo(x);
        AddIcon40C(OV_ITEM + it, SPR_ITEMS, item[it].pic, 4);
        AddTooltip("%s", item[it].name ? item[it].name : "");
        x += 8;
    }
    for (int p = 0; p < 9 && x <= 520; p++)
        for (int g = 0; g < k.gems[p] && x <= 520; g++) {
            TabTo(x);
            AddSprite(0, SPR_MISC, ICON_GEM + p, 0);
            x += 4;
        }
    for (int p = 0; p < 9; p++) {
        if (k.paths[p] <= 0) continue;
        // The column depends on the path, not on how many were drawn, so levels of the same path
        // line up between commanders.
        TabTo(536 + 10.0f * p);
        AddColourText(OV_PATH + p, paths[p].r, paths[p].g, paths[p].b, 1, "%d", k.paths[p]);
        AddTooltip("%s is a level %d %s", k.name, k.paths[p], paths[p].searcher);
    }
    endrow();
}

}  // namespace

void placeoverview(int nation)
{
    // Every row asks after the units of its province or its commander's
    // squads: listed once for the whole table, not walked for each row.
    unitindexscope lists;
    NewBox();
    SetBoxTitle("Nation Overview");
    SetBoxMinWidth(WIDTH);
    SetBoxMaxWidth(WIDTH);
    BoxAlign(IT_LEFT);
    SetTextScale(0.85f);
    header();
    int nth = 0, lnr = -1;
    // overviewrows puts a province row straight before its commanders, so nth restarts at each
    // province and the tinting follows.
    for (const overviewrow &r : overviewrows(nation, overviewcoms)) {
        if (r.cnr < 0) {
            provincerow(nation, r);
            nth = 0, lnr = r.lnr;
        } else {
            commanderrow(lnr == r.lnr ? nth++ : 0, r.cnr);
        }
    }
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    SetNewLine(1);
    AddGap(2);
    AddShortcut(OV_TAB, key_tab);
    AddBoxText(OV_EXIT, "Exit");
    AddShortcut(OV_EXIT, key_escape);
    AddShortcut(OV_EXIT, key_f[1]);
    AddShortcut(OV_EXIT, key_return);
    SetBoxCloseId(OV_EXIT);
    // List scroll 0 is the one nationoverview resets and saves; the number has to match there for
    // the position to survive a rebuild.
    UseListScroll(0);
    SetBoxFade(0);
    PlaceBox(-1, -1);
}

namespace {

// Half-open: base itself belongs to the range, base + n does not.
bool within(int r, int base, int n) { return r >= base && r < base + n; }

// Commander to unit number for the click branches. It stops fatally on a commander without a valid
// unit, before that number can index the unit table.
int unitof(int c)
{
    fatalif(c < 0 || c >= MAXCOMS || com[c].unr < 0 || com[c].unr >= MAXUNITS, "nationoverview: bad unr");
    return com[c].unr;
}

}  // namespace

// Rounds up: 1 gives 25 / 25 = 1, 26 gives 50 / 25 = 2, and 250 is cut to 100 and gives 124 / 25 =
// 4. Zero or a negative count gives none.
int armyiconcount(int n) { return (std::clamp(n, 0, MAXSHOWN) + PERICON - 1) / PERICON; }

int xpstars(int xp)
{
    // Thresholds are inclusive: 99 gives two stars, 100 gives three, 400 or more gives five.
    int n = 0;
    for (int t : {15, 50, 100, 200, 400})
        if (xp >= t) n++;
    return n;
}

std::vector<overviewrow> overviewrows(int nation, int coms)
{
    std::vector<overviewrow> rows;
    std::vector<std::vector<int>> by;
    if (coms) by = comsbyprovince(nation);
    for (int l = 1; l <= nbrlands; l++) {
        bool mine = held(nation, l);
        // by is left empty when commanders are off, so coms must be tested before by is indexed.
        bool here = coms && !by[size_t(l)].empty();
        if (!mine && !here) continue;
        rows.push_back({l, -1, mine});
        if (here)
            for (int c : by[size_t(l)]) rows.push_back({l, c, false});
    }
    return rows;
}

void searchinfo(int nation, int lnr, float x)
{
    if (nation < 0 || nation >= MAXNATIONS) return;
    // x moves on in the loop header, so a path that was not searched leaves its column blank and
    // later markers keep their places.
    for (int p = 0; p < 9; p++, x += 10) {
        int level = land[lnr].searched[nation][p];
        if (level <= 0) continue;
        level = std::min(level, 9);
        TabTo(x);
        AddColourBox(0, 8, paths[p].r, paths[p].g, paths[p].b, 0.5f);
        NextColumn();
        AddBoxText(OV_SEARCH + p, "%d", level);
        AddTooltip("A level %d %s has searched for magic sites in this province", level, paths[p].searcher);
    }
}

void armyicons(int nation, int lnr)
{
    if (casarmysize(lnr) == 0) return;
    addarmyicons(nbroffreeunits(lnr, nation, -1));
}

void acs(int cnr)
{
    fatalif(cnr < 0, "acs: bad cnr");
    // The limit on cnr is tested first, because the other two tests read com[cnr].
    fatalif(cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "acs: bad unr");
    const comrec &k = com[cnr];
    if (k.heroab > 0) AddScaledSprite(0, SPR_ABILITIES, ICON_HERO, 4, 0.75f);
    for (int i = 0; i < xpstars(unit[k.unr].xp); i++) {
        if (i > 0) AddColumn(0.5f);
        AddScaledSprite(0, SPR_ABILITIES, ICON_STAR, 4, 0.75f);
    }
    // The same count that commanderrow writes as "commanding", here as icons.
    addarmyicons(totcomunits(cnr));
}

int nationoverview(int nation)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "nationoverview: bad nation");
    // The scroll is kept from one opening to the next; the first opens at
    // the top, its knob placed afresh.
    static bool opened = false;
    if (!opened) ResetListScroll(0);
    opened = true;
    // The box is rebuilt on each pass, so a change made in the tax, defence or order box shows at
    // once on return.
    for (;;) {
        placeoverview(nation);
        int r = RunScreen(1, PICTUREMODE);
        // Saved before a click opens another box, so the table comes back at the same place.
        SaveListScroll(0);
        SetBoxFade(1);
        // The sign tells the mouse button. Sites use the absolute value and answer to both
        // buttons; the other branches test r or -r.
        int a = std::abs(r);
        if (r == OV_EXIT) return 0;
        if (r == OV_TAB) overviewcoms = !overviewcoms;
        else if (within(a, OV_SITE, MAXSITE)) featbox(a - OV_SITE);
        else if (within(r, OV_TAX, MAXLANDS)) taxbox(nation, r - OV_TAX);
        else if (within(r, OV_DEFENCE, MAXLANDS)) buydefence(nation, r - OV_DEFENCE);
        else if (within(r, OV_PROVINCE, MAXLANDS)) return r - OV_PROVINCE;
        else if (within(r, OV_COMMANDER, MAXCOMS)) {
            int c = r - OV_COMMANDER;
            // Called for its check alone: a commander without a valid unit must not be handed to
            // the map.
            unitof(c);
            // The shift by one keeps commander 0 apart from Exit: he returns -1, commander 41
            // returns -42, and 0 still means that nothing was picked.
            return -(c + 1);
        }
        // A right click on a commander's name, icon or order; the first
        // commander's is -OV_COMMANDER or -OV_ORDER itself.
        else if (within(-r, OV_COMMANDER, MAXCOMS)) ustatbox(unitof(-r - OV_COMMANDER), nullptr, 1, UB_NORMAL);
        else if (within(-r, OV_ORDER, MAXCOMS)) ustatbox(unitof(-r - OV_ORDER), nullptr, 1, UB_NORMAL);
        else if (within(r, OV_ORDER, MAXCOMS)) changeorder(r - OV_ORDER);
        else if (within(-r, OV_ITEM + 1, MAXITEM - 1)) mibox(-r - OV_ITEM);
    }
}
