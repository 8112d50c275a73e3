// What follows a battle: the rounds that settle what is still in flight,
// the removal of the battle's temporary units, experience and returns,
// freed blood slaves, the loot, and the end of the battle's enchantments.
#include <cstring>

#include "battle/damage/battlespr.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/record/checksum.h"
#include "battle/damage/damage.h"
#include "battle/damage/deathfx.h"
#include "battle/damage/deathitems.h"
#include "battle/setup/battlemap.h"
#include "gfx/particles/particles.h"
#include "battle/setup/driver.h"
#include "battle/setup/grid.h"
#include "battle/view/btlview.h"
#include "battle/round/missiles.h"
#include "battle/round/newround.h"
#include "battle/round/orders.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/create.h"
#include "core/rules/equip.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/ench.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "battle/damage/shapes.h"
#include "core/state/messages.h"

constexpr int BLOODSLAVE = 326;
// Both places are kept in a unit's lnr as negative numbers, so range checks on lands reject them
// and ratu's test for lnr below 0 catches them.
constexpr int PLACE_LEFTFIELD = -9;
constexpr int PLACE_LEAVING = -10;
constexpr int MINDLESS = 50;  // the morale of beings that learn nothing

// Soulless and their kin: each removed gives its corpse back.
static bool fromcorpse(int t) { return t == 197 || t == 318 || t == 315 || t == 317 || t == 319; }
static bool arenafighter(int t) { return t == 11 || t == 12; }

// Takes the unit off the battle and marks its row dead; the row itself stays in the table.
// Clearing tmp and hp keeps a second ratu from taking the same unit, and counting its corpse,
// again. The corpse goes to lnr, the land the caller names, because the unit's own lnr may be
// negative.
static void removeunit(int n, int lnr)
{
    unitrec &u = unit[n];
    if (fromcorpse(u.type) && lnr >= 0 && lnr < MAXLANDS) {
        int16_t &c = land[lnr].corpses[0];
        if (c < INT16_MAX) c++;
    }
    int c = u.cnr;
    // A unit's cnr alone does not make it that commander, so the link is cut only when the
    // commander's row points back to this unit.
    if (c >= 0 && c < MAXCOMS && com[c].unr == n) com[c].unr = -1;
    u.tmp = 0;
    u.hp = -1;
    bgremove(n);
    unlinkbattlespr(n);
    u.lnr = -1;
    u.cnr = -1;
}

// Removes temporary units standing in the land or at any negative place, so those that left the
// field go too. With alsoreturning set, living arena fighters in the land or off the field are
// removed even when they are not temporary.
void ratu(int lnr, int alsoreturning)
{
    dbgprint1("Remove all temp units\n");
    battle_incheck();
    fatalif(lnr < 0, "ratu: bad lnr");
    for (int n = 0; n <= highestunit && n < MAXUNITS; n++) {
        const unitrec &u = unit[n];
        if (u.tmp && (u.lnr == lnr || u.lnr < 0)) removeunit(n, lnr);
        else if (alsoreturning && u.hp > 0 && (u.lnr == lnr || u.lnr == PLACE_LEFTFIELD) && arenafighter(u.type))
            removeunit(n, lnr);
    }
    dbgprint1("  done\n");
}

// Cancels an effect by adding its own negative: a value of 30 gets -30 added. Values of 0 or below
// are left alone.
static void dropown(int n, int id)
{
    int v = unitfx(n, id);
    if (v > 0) addunitfx(n, id, -v, 1);
}

static int commanderof(int n)
{
    int c = unit[n].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == n ? c : -1;
}

// The squads' commanders as squad2com gives them, asked for every unit of
// the settling walk that keeps a squad. Within the walk only killing a unit
// that leaves the field can change the commanders: that forgets them.
namespace {
// Remembers up to 64 squads and searches them in order. A squad beyond those is asked of squad2com
// each time, which costs time but gives the same answer. Setting n to 0 forgets everything.
struct squadanswers {
    struct answer {
        int32_t sqd, c;
    };
    answer known[64];
    int n = 0;
    int of(int sqd)
    {
        for (int i = 0; i < n; i++)
            if (known[i].sqd == sqd) return known[i].c;
        int c = squad2com(sqd);
        if (n < 64) known[n++] = {sqd, c};
        return c;
    }
};
}  // namespace

// Experience, the end of the battle's effects and the way home.
static void settle(int n, squadanswers &squads)
{
    unitrec &u = unit[n];
    // These three go before the place test, so every living unit loses them, wherever it stands;
    // the rest applies only to units of this battle.
    dropown(n, UFX_PARALYZED);
    dropown(n, UFX_CURSEDLUCK);
    dropown(n, UFX_ENCFATIGUE);
    bool left = u.lnr == PLACE_LEFTFIELD;
    if (u.lnr != batland && !left) return;
    u.x = u.y = -1;
    u.fatigue = u.morbns = 0;
    u.atk = 0;
    // Staying on the field earns 4 and leaving it 1, so 10 becomes 14 or 11.
    if (monster[u.type].mor != MINDLESS) u.xp = (int16_t)(u.xp + (left ? 1 : 4));
    clrbtlfx(n);
    int c = commanderof(n);
    if (c >= 0) getiba(c);
    // A squad that no longer has a commander lets its members go.
    if (u.snr != -1 && squads.of(u.snr) < 0) u.snr = -1;
    formchange(n);
    if (!left) return;
    if ((u.owner >= 0 && u.owner < MAXKINGDOMS && kingdom[u.owner].controller == 3) || batland == 0) {
        // Its items are lost with it rather than looted.
        int16_t keep = hghloot;
        damage(n, DMG_KILL, 0, 0);
        // Lowering the top index is enough, since handoutloot stops at hghloot: if the kill raised
        // it from 2 to 4, entries 3 and 4 are never handed out.
        hghloot = keep;
        squads.n = 0;
    } else {
        u.order = ORD_LEAVING;
        // The land is saved in the unit because aftermath sets batland to -1 at its end.
        u.a1 = batland;
        u.snr = -1;
        u.lnr = PLACE_LEAVING;
        u.x = u.y = -1;
    }
}

// Each item gets a single try. It is lost when randcom finds nobody, when it is bound to another
// nation than the chosen commander's, or when getitem refuses it; no second commander is asked. A
// nation of -1 lets anyone have it.
static void handoutloot()
{
    for (int i = 0; i <= hghloot && i < MAXLOOT; i++) {
        int it = loot[i].item;
        if (it < 1 || it >= MAXITEM) continue;
        dbgprint2("loot %s\n", item[it].name);
        int c = randcom(batland, -1, 1);
        if (c < 0) continue;
        int nat = unit[com[c].unr].owner;
        if (loot[i].nation != -1 && loot[i].nation != nat) continue;
        dbgprint1("Got magic Item, %s\n", item[it].name);
        if (getitem(c, it) < 0) continue;
        dbgprint1("Got message, %s\n", item[it].name);
        t2msg(newmsg(-1, nat, MSG_COM, c), "%s has found a magic item, %s.", com[c].name, item[it].name);
    }
}

// The order matters: temporary units go before settle so that they gain nothing, settle runs
// before the loot so that units leaving the field have already left the land, and batland is reset
// only at the end because the steps before it read it.
void aftermath()
{
    btlstaterec &b = btlstate;
    for (int i = 0; i < 5; i++) {
        newround(leftplayer, 0, 1);
        newround(rightplayer, 0, 1);
        animmissiles();
    }
    if (b.watching && btlview.hold) btlview.hold();
    if (dbglevel >= 1) dbgprint1("- Battle Aftermath (check=%d) -\n", btlchecksum());
    b.watching = 0;
    ratu(batland, 1);
    clearbattlespr();

    squadanswers squads;
    for (int n = 0; n <= highestunit && n < MAXUNITS; n++)
        if (unit[n].hp > 0) settle(n, squads);

    // The list may still name units removed or killed above, hence the test of hp.
    for (int i = 0; i <= b.hghshape && i < MAXSHAPES; i++) {
        int n = b.shape[i];
        if (n < 0 || n >= MAXUNITS || unit[n].hp <= 0) continue;
        shapechange(n);
        itemcheck(n, 1);
    }

    // A slave on guard dies here whether or not its master can gain from it. If a1 names a living
    // commander in the same land, he gets one gem of kind 7, up to 127. Slaves that left the field
    // were given another order and place by settle and are passed over.
    for (int n = 0; n <= highestunit && n < MAXUNITS; n++) {
        unitrec &u = unit[n];
        if (u.hp <= 0 || u.type != BLOODSLAVE || u.lnr != batland || u.order != ORD_GUARD) continue;
        int g = u.a1 >= 0 && u.a1 < MAXUNITS ? commanderof(u.a1) : -1;
        if (g >= 0 && unit[u.a1].lnr == batland && unit[u.a1].hp > 0 && com[g].gems[7] < INT8_MAX) com[g].gems[7]++;
        damage(n, DMG_KILL, 0, 0);
    }

    if (!b.mayabort) handoutloot();

    // An enchantment whose value is below 1 ends. The top index then drops past the empty rows, to
    // -1 when none is left.
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].id > 0 && ench[e].value < 1) ench[e].id = 0;
    while (highestench >= 0 && ench[highestench].id <= 0) highestench--;

    delfount(MAPFOUNT);
    dbgprint1("-------------------\n");
    batland = -1;
    bgsize.w = bgsize.h = 0;
    b.storm = b.rain = b.underwater = 0;
    btlunitsclear();
    squadindexclear();
}
