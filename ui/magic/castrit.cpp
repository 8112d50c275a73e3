#include "ui/magic/castrit.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/content/fxids.h"
#include "core/rules/ritualcheck.h"
#include "core/state/ench.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "host/magic/rituals.h"
#include "host/magic/ritualtarget.h"
#include "host/orders/orderrules.h"
#include "ui/magic/choosevis.h"
#include "ui/magic/spellcard.h"
#include "ui/magic/spelllist.h"
#include "ui/map/chooseland.h"
#include "ui/pickunit.h"
#include "ui/toolkit/gui.h"
#include "ui/wishbox.h"

namespace {

constexpr int ORD_CAST = 9;
constexpr int EFF_GLOBALENCH = 10081, EFF_WISH = 10025, EFF_GIFTOFREASON = 10039, EFF_DISPEL = 10030;
enum { ID_CANCEL = 1, ID_ENCH = 10000 };
static_assert(ID_ENCH + MAXENCH < 100000, "enchantment lines apart from everything else");

// Rituals that need a province picked though their spell does not say so.
bool landeffect(int e)
{
    switch (e) {
    case 10019: case 10037: case 10038: case 10040: case 10041: case 10042: case 10048: case 10049: case 10050:
    case 10052: case 10053: case 10057: case 10062: case 10063: case 10064: case 10070: case 10075: case 10077:
    case 10078: case 10079: case 10080: case 10085: case 10086: case 10090: case 10091: case 10092: case 10094:
    case 10095: case 10098:
        return true;
    default:
        return false;
    }
}

bool isglobalench(int e) { return e >= 0 && e <= highestench && e < MAXENCH && ench[e].id > 0 && ench[e].lnr == -1; }

}  // namespace

bool needsland(int s)
{
    if (s < 0 || s >= MAXSPELL) return false;
    // A unit or an enchantment is the target of these, whatever the spell
    // says of targets: hosting reads their target as nothing else.
    int e = spell[s].effect;
    if (e == EFF_GIFTOFREASON || e == EFF_DISPEL) return false;
    int a = spellfx(s, SFX_NEEDSTARGET);
    return a > 0 || (a == 0 && landeffect(e));
}

int enchspell(int e)
{
    if (e < 0 || e >= MAXENCH || ench[e].id <= 0) return -1;
    // Hosting keeps the spell with the entry it makes; an entry from
    // elsewhere is known by the enchantment it is.
    int x = ench[e].xid;
    if (x > 0 && x < MAXSPELL && spell[x].effect >= EFF_RITUAL) return x;
    int n = countspells();
    for (int s = 1; s < n && s < MAXSPELL; s++)
        if (spell[s].effect == EFF_GLOBALENCH && spell[s].damage == ench[e].id) return s;
    return -1;
}

int choosedispel(const char *title)
{
    if (!magiconscreen()) return -1;
    for (;;) {
        NewBox();
        AddLargeText(0, "%s", title ? title : "");
        AddGap(4);
        SetTextScale(0.85f);
        BoxAlign(IT_LEFT);
        for (int e = 0; e <= highestench && e < MAXENCH; e++) {
            if (!isglobalench(e)) continue;
            int s = enchspell(e);
            AddBoxText(ID_ENCH + e, "%s", s >= 0 ? spell[s].name : "???");
        }
        SetTextScale(1);
        BoxAlign(IT_CENTRE);
        AddGap(3);
        AddBoxText(ID_CANCEL, "Cancel");
        AddShortcut(ID_CANCEL, key_escape);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 2);
        if (id == ID_CANCEL) return -1;
        if (id >= ID_ENCH && id < ID_ENCH + MAXENCH && isglobalench(id - ID_ENCH)) return id - ID_ENCH;
        if (-id >= ID_ENCH && -id < ID_ENCH + MAXENCH) {
            int s = enchspell(-id - ID_ENCH);
            if (s >= 0) spellcard(s);
        }
    }
}

int castrit(int c, int s, int g)
{
    fatalif(c < 0 || c > highestcom || c >= MAXCOMS, "castrit: bad cnr");
    comrec &k = com[c];
    dbgprint1("castritual %s is casting %s\n", k.name, s >= 0 && s < MAXSPELL ? spell[s].name : "???");
    int cost = 0;
    int r = ccls(c, s, &cost);
    // Levels and gems are the item's business when it grants the ritual.
    if (r < 0 && (!g || r < -3)) return r;

    const spellrow &sp = spell[s];
    const int u = k.unr, nation = unit[u].owner, lnr = unit[u].lnr;
    int target = 0;
    if (sp.effect == EFF_GIFTOFREASON) {
        target = pickunit("Cast Gift of Reason on", nation, lnr, 0, -1, 1, 1, 0, 0);
        if (target < 0) return 0;
    } else if (sp.effect == EFF_DISPEL) {
        target = choosedispel("Dispel which enchantment");
        if (target < 0) return 0;
    } else if (needsland(s)) {
        int start = ritualtarget(nation, c, s);
        if (start < 1) start = lnr;
        int picked = chooseland(nation, start, "Select target province for %s", sp.name);
        target = stc(c, s, picked, 1);
    } else if (sp.effect >= 10082 && sp.effect <= 10084) {
        target = lnr >= 1 && lnr <= nbrlands ? lnr : 0;
    }
    // A refused target takes nothing: the gems are asked for only now.
    if (target < 0) return 0;
    int gems = g ? 0 : choosevis(c, s, 0);
    if (gems < 0) return 0;
    k.hostord = ORD_CAST;
    k.hosta1 = s;
    k.hosta2 = gems;
    k.hosta3 = target;
    k.hosta4 = 0;
    if (sp.effect == EFF_WISH && askwish(c) != 1) {
        // A wish for nothing is no order: the gems go back.
        rho(c);
        return 0;
    }
    return 1;
}
