/*
 * Runs three modal screens that spend a nation's gems: forge, alch and train. Each checks its
 * commander and province, then loops, redrawing from the current treasury and handing a click to
 * the function that does the work: forgechoice, alchemy or empower. Those three hold the rules and
 * change the treasury, and forgechoice and empower also write the commander's order. Clicks arrive
 * as a row base plus an index, which rowof takes apart.
 */
#include "ui/magic/forge.h"

#include <cstdio>

#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/content/fxids.h"
#include "core/content/gemnames.h"
#include "core/content/item.h"
#include "core/content/pathnames.h"
#include "core/rules/gemcosts.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "host/orders/orderrules.h"
#include "ui/info/unitlinks.h"
#include "ui/magic/choosespell.h"
#include "ui/magic/spelllist.h"
#include "ui/magic/spellrows.h"
#include "ui/toolkit/gui.h"

// Indexed by category, so the order must agree with categorytip and with the run of sprites that
// starts at CATEGORYICON.
const int forgeclass[FORGECATEGORIES] = {ICLASS_ONEHAND, ICLASS_TWOHAND, ICLASS_SHIELD, ICLASS_HELMET,
                                         ICLASS_ARMOR,   ICLASS_BOOTS,   ICLASS_MISC};

namespace {

enum { ROW_CATEGORY = 1, ID_EXIT = 999, ROW_ITEM = 1000 };
static_assert(ROW_CATEGORY + FORGECATEGORIES <= ID_EXIT && ID_EXIT < ROW_ITEM, "the forge's ids apart");
// alchemy takes these ids as its argument, so the bases are part of its interface and not just
// screen layout. Each base must stay at least ALCHKINDS away from the next.
enum { ROW_TOGEM = 100, ROW_TOPEARL = 200, ROW_TOGOLD = 300, ID_ALCHEXIT = 999 };
enum { ID_TRAINEXIT = 9, ROW_PATH = 10 };

constexpr int ORD_EMPOWER = 5;
constexpr int ORD_FORGE = 11;
constexpr int FIRE = 0, EARTH = 3, ASTRAL = 4;
constexpr int ALCHKINDS = 7;      // fire gems .. nature gems
constexpr int PATHS = 8;          // empowerment: fire .. blood
constexpr int TREASURYMAX = 32767;
constexpr int PERROW = 14;        // items in a row of the forge
constexpr int ITEMFILE = 2;
constexpr int GOLDICON = 224, CATEGORYICON = 250, POINTERICON = 257;

const char *const categorytip[FORGECATEGORIES] = {"Single handed weapons", "Double handed weapons", "Shields",
                                                  "Helms", "Armors", "Boots", "Miscellaneous"};

// The index of an id within a block of n rows, or -1 outside it. With base 1000, id 1005 gives 5,
// while a negated id gives -1 and has to be turned round by the caller first.
int rowof(int id, int base, int n) { return id >= base && id < base + n ? id - base : -1; }

// The nation of a screen's commander, his body checked first.
int ownerof(int cnr, const char *badcnr, const char *badunr)
{
    // The order matters: the commander's number is checked before his unit is read, and the unit's
    // number before its hit points and owner.
    fatalif(cnr < 0 || cnr >= MAXCOMS, badcnr);
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, badunr);
    uniterror(unit[u].hp <= 0, badunr, u);
    return unit[u].owner;
}

// Treasury counts are 16 bits wide. The sum is made as an int, so 32767 + 1 is seen as too large
// here instead of wrapping when it is stored.
bool wouldwrap(int count, int more) { return count + more > TREASURYMAX; }

}  // namespace

std::vector<int> forgeitems(int cnr, int category)
{
    std::vector<int> v;
    if (category < 0 || category >= FORGECATEGORIES) return v;
    // Entry 0 is skipped, and the table ends at the first row without a name or with ITEMENDLEVEL.
    for (int it = 1; it < MAXITEM && item[it].name && item[it].constlevel != ITEMENDLEVEL; it++) {
        const itemrow &r = item[it];
        if (r.type != forgeclass[category] || r.mainlevel <= 0) continue;
        // Besides what can be forged now, the list keeps unique items already in play (-2) and
        // those the treasury cannot pay for (-3), so that a click on them can tell the player why
        // not.
        int m = mayforge(cnr, it);
        if (m == 1 || m == -2 || m == -3) v.push_back(it);
    }
    return v;
}

int forgechoice(int cnr, int it)
{
    int m = mayforge(cnr, it);
    if (m != 1) return m;
    // Read straight after mayforge and before rho, so that the order and the treasury are sure to
    // use the same two prices.
    const int prices[2] = {forgeprices[0], forgeprices[1]};
    // The old order has to go before the new one is written, since cancelling afterwards would hit
    // the new order. A refusal returns before anything has been changed here.
    if (!rho(cnr)) return 0;
    comrec &c = com[cnr];
    c.hostord = ORD_FORGE;
    c.hosta1 = it;
    c.hosta2 = prices[0];
    c.hosta3 = prices[1];
    int16_t *t = kingdom[unit[c.unr].owner].treasury;
    const itemrow &r = item[it];
    t[r.mainpath] = int16_t(t[r.mainpath] - prices[0]);
    // Without a secondary path in this range, only the first price is taken.
    if (r.secondarypath >= 0 && r.secondarypath <= 8) t[r.secondarypath] = int16_t(t[r.secondarypath] - prices[1]);
    return 1;
}

void forge(int lnr, int cnr)
{
    // The province and its castle's owner are only checked for range. The gems shown and spent are
    // those of the commander's owner.
    fatalif(lnr < 0 || lnr >= MAXLANDS, "forge: bad lnr");
    int holder = land[lnr].castle;
    fatalif(holder < 0 || holder >= MAXKINGDOMS, "forge: bad player");
    int nation = ownerof(cnr, "forge: bad cnr", "forge: bad unr");
    if (!magiconscreen()) return;
    int category = 0;
    for (;;) {
        // Made afresh on each pass, because the category may have changed.
        std::vector<int> items = forgeitems(cnr, category);
        NewBox();
        SetBoxMinWidth(512);
        SetBoxTitle("Forge Magic Item");
        SetTextScale(0.8f);
        gemrow(nation);
        SetTextScale(1.5f);
        AddPanelBack(0.2f, 0.2f, 0.25f, 0.5f);
        SetNewLine(0);
        for (int k = 0; k < FORGECATEGORIES; k++) {
            AddSprite(ROW_CATEGORY + k, MISCFILE, CATEGORYICON + k, 4);
            AddTooltip("%s", categorytip[k]);
            if (k == category) AddSprite(0, MISCFILE, POINTERICON, 4);
        }
        SetNewLine(1);
        AddGap(2);
        SetTextScale(1);
        SetNewLine(0);
        for (size_t i = 0; i < items.size(); i++) {
            int it = items[i];
            const itemrow &r = item[it];
            // forgeitems returns only item numbers, so mayforge is asked again to tell which ones
            // are to be drawn faded.
            bool inplay = mayforge(cnr, it) == -2;
            if (inplay) AddColourIcon40(ROW_ITEM + it, ITEMFILE, r.pic, 4, 1, 1, 1, 0.4f);
            else AddIcon40(ROW_ITEM + it, ITEMFILE, r.pic, 4);
            AddTooltip("%s  (rclick) info", r.name);
            // After the 14th, 28th and so on, the row is closed and a new one opened; the call
            // after the loop closes the last row, full or not.
            if ((i + 1) % PERROW == 0) {
                SetNewLine(1);
                SetNewLine(0);
            }
        }
        SetNewLine(1);
        if (items.empty()) {
            SetTextScale(0.8f);
            AddBoxText(0, "%s cannot forge any %s", com[cnr].name,
                       category == FORGECATEGORIES - 1 ? "Miscellaneous items" : categorytip[category]);
        }
        SetTextScale(1);
        BoxAlign(IT_CENTRE);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, key_escape);
        PlaceBox(-1, 450);
        int id = RunScreen(1, 0);
        if (id == ID_EXIT) return;
        if (int k = rowof(id, ROW_CATEGORY, FORGECATEGORIES); k >= 0) {
            category = k;
        } else if (int it = rowof(id, ROW_ITEM, MAXITEM); it >= 0) {
            // Answers 1 and 0 both close the screen: the order stands, or the old one could not be
            // cancelled. After -2 and -3 the player gets a message and may choose again.
            int m = forgechoice(cnr, it);
            if (m == -2)
                OkMsg("This unique artifact is already in play and a new one cannot be made until the existing one "
                      "is destroyed.");
            else if (m == -3) OkMsg("You do not have enough magic gems to forge that item.");
            else if (m == 1 || m == 0) return;
        } else if (int it = rowof(-id, ROW_ITEM, MAXITEM); it >= 0) {
            // A right click arrives as the negated id; it shows the item and leaves category and
            // treasury alone.
            mibox(it);
        }
    }
}

int alchemy(int nation, int id, int bonus)
{
    if (nation < 0 || nation >= MAXKINGDOMS) return 0;
    kingdomrec &k = kingdom[nation];
    int16_t *t = k.treasury;
    // Pearls are left out, as they would be turned into themselves. Id 103 with 5 pearls leaves 3
    // and adds one earth gem. Both counts are checked before either changes.
    if (int g = rowof(id, ROW_TOGEM, ALCHKINDS); g >= 0 && g != ASTRAL) {
        if (t[ASTRAL] < 2 || wouldwrap(t[g], 1)) return 0;
        t[ASTRAL] = int16_t(t[ASTRAL] - 2);
        t[g] = int16_t(t[g] + 1);
        return 1;
    }
    // The same exchange the other way: id 203 with 5 earth gems leaves 3 and adds one pearl.
    if (int g = rowof(id, ROW_TOPEARL, ALCHKINDS); g >= 0 && g != ASTRAL) {
        if (t[g] < 2 || wouldwrap(t[ASTRAL], 1)) return 0;
        t[g] = int16_t(t[g] - 2);
        t[ASTRAL] = int16_t(t[ASTRAL] + 1);
        return 1;
    }
    if (id == ROW_TOGOLD + FIRE || id == ROW_TOGOLD + EARTH) {
        int g = id - ROW_TOGOLD;
        if (t[g] < 1) return 0;
        t[g] = int16_t(t[g] - 1);
        // The bonus is a percentage on 15 gold for a fire gem or 10 for an earth gem, rounded
        // down. A bonus of 25 gives 125 * 15 / 100 = 18 for fire and 125 * 10 / 100 = 12 for
        // earth.
        k.gold += (bonus + 100) * (g == FIRE ? 15 : 10) / 100;
        return 1;
    }
    return 0;
}

void alch(int lnr, int cnr)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "alch: bad lnr");
    fatalif(cnr < 0 || cnr >= MAXCOMS, "alch: bad cnr");
    int nation = ownerof(cnr, "alch: bad cnr", "alch: bad unr");
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "alch: bad player");
    if (!magiconscreen()) return;
    // Read once, as nothing done on this screen changes what the commander carries.
    const int bonus = getitemfx(cnr, UFX_ALCHEMY, 1);
    for (;;) {
        const kingdomrec &k = kingdom[nation];
        NewBox();
        SetBoxMinWidth(150);
        AddLargeText(0, "Alchemy");
        AddSmallText(0, "(%s)", com[cnr].name);
        AddGap(2);
        SetTextScale(0.8f);
        AddBoxText(0, "Money: %d", k.gold);
        for (int g = 0; g < ALCHKINDS; g++) {
            AddBoxText(0, "%ss: %d", gemword[g], k.treasury[g]);
            if (g == ASTRAL) continue;
            // The gem word's first letter is the key for making that gem, and its capital the key
            // for turning it into a pearl. This relies on the words starting in lower case and on
            // no two convertible kinds sharing a letter.
            char key = gemword[g][0];
            SetNewLine(0);
            AddIcon30(ROW_TOGEM + g, MISCFILE, GEMICON + g, 4);
            AddTooltip("(%c) Convert two astral pearls to one %s", key, gemword[g]);
            AddShortcut(ROW_TOGEM + g, key);
            AddIcon30(0, MISCFILE, GEMICON + ASTRAL, 4);
            AddIcon30(ROW_TOPEARL + g, MISCFILE, GEMICON + g, 4);
            AddTooltip("(%c) Convert two %ss to one astral pearl", key - 'a' + 'A', gemword[g]);
            AddShortcut(ROW_TOPEARL + g, key - 'a' + 'A');
            SetNewLine(1);
            if (g == FIRE || g == EARTH) {
                AddIcon30(ROW_TOGOLD + g, MISCFILE, GOLDICON, 4);
                AddTooltip("Convert one %s to gold", gemword[g]);
            }
        }
        SetTextScale(1);
        AddBoxText(ID_ALCHEXIT, "Exit");
        AddShortcut(ID_ALCHEXIT, key_escape);
        AddShortcut(ID_ALCHEXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 2);
        if (id == ID_ALCHEXIT) return;
        // The answer is not needed: a refused exchange just shows the same counts again.
        alchemy(nation, id, bonus);
    }
}

int empower(int cnr, int path)
{
    if (path < 0 || path >= PATHS) return 0;
    // Cancelled before the price is compared, so that gems tied up in the old order can pay for
    // this one. The old order is therefore gone even when the answer is 0.
    rho(cnr);
    int nation = unit[com[cnr].unr].owner;
    int price = traincost(cnr, path);
    int16_t &t = kingdom[nation].treasury[path];
    if (t < price) return 0;
    // This answer, unlike the first call's, decides whether the new order may be written; the
    // treasury is charged only after it.
    if (!rho(cnr)) return -1;
    com[cnr].hostord = ORD_EMPOWER;
    com[cnr].hosta1 = path;
    t = int16_t(t - price);
    return 1;
}

void train(int lnr, int cnr)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "train: bad lnr");
    int nation = ownerof(cnr, "train: bad cnr", "train: bad unr");
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "train: bad player");
    if (!magiconscreen()) return;
    for (;;) {
        NewBox();
        AddBoxText(0, "Empowerment");
        AddGap(4);
        SetTextScale(0.8f);
        gemrow(nation);
        SetTextScale(0.85f);
        // Each path has its own price, taken from the same traincost that empower charges.
        for (int p = 0; p < PATHS; p++)
            AddBoxText(ROW_PATH + p, "%s to level %d (%d %ss)", pathname[p], com[cnr].paths[p] + 1, traincost(cnr, p),
                       gemword[p]);
        SetTextScale(1);
        AddBoxText(ID_TRAINEXIT, "Exit");
        AddShortcut(ID_TRAINEXIT, key_escape);
        AddShortcut(ID_TRAINEXIT, key_return);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 2);
        if (id == ID_TRAINEXIT) return;
        if (int p = rowof(id, ROW_PATH, PATHS); p >= 0) {
            // Both 1 and -1 close the screen; only a lack of gems keeps it open for another path.
            if (empower(cnr, p) != 0) return;
            OkMsg("not enough magic gems");
        }
    }
}
