/*
 * Settles the fate of a unit whose hit points have run out. deatheffects sets off the bursts and
 * saving items first, then tries a new shape, a return home, rising remains and rebirth in that
 * order, and stops at the first that keeps the unit. The steps work through the unit record: hit
 * points back above 0 end the search, and leavefield sets x and y to -1, so whatever needs the
 * unit's square has to come before it. The type tables near the end decide what a body leaves
 * behind.
 */
#include "battle/damage/deathfx.h"

#include <algorithm>

#include "core/rules/ammo.h"
#include "battle/damage/battlespr.h"
#include "battle/damage/blast.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "battle/damage/deathitems.h"
#include "battle/setup/grid.h"
#include "battle/round/missiles.h"
#include "battle/damage/tempunits.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/btlunits.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "core/state/messages.h"

namespace {

constexpr uint32_t BEN_REMAINS = 1u << 21;  // rises as its remains
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr uint32_t BEN2_TWICEBORN = 1u << 22;
constexpr uint32_t BEN2_BURSTS = 1u << 26;
constexpr uint32_t BEN2_SECONDLIFE = 1u << 27;
// A land number below 0. hitunit passes over a victim whose lnr is negative, so a unit on its way
// home cannot be hit.
constexpr int PLACE_RETURNING = -6;
constexpr int SPECIALSIDE = 24;
constexpr int HORROR = 308;
constexpr int WIGHT = 299;         // what a twiceborn rises as
constexpr int REBORN = 1135;       // and 1136: a guru's new body
constexpr int PATH_DEATH = 5;

// Both links have to agree: a cnr left over on a unit that com[c].unr no longer names gives -1,
// not another body's commander.
int commanderof(int unr)
{
    int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

bool inbattle() { return batland >= 0; }
// Reports go out unless a replay fights the battle again.
bool reporting() { return !(inbattle() && btlstate.mayabort); }

// Strikes around the unit's own square, so it must run while x and y still hold it.
void blast(int unr, int dmg, int aoe, int effect, int spec, int explspr, int explsize, int path)
{
    blastsquare(unr, unit[unr].x, unit[unr].y, dmg, aoe, effect, spec, explspr, explsize, 1, path);
    animmissiles();
}

// The first of the commander's items that carries the attribute; -1.
int itemslotwith(int c, int id)
{
    if (c < 0) return -1;
    for (int s = 0; s < 8; s++) {
        int it = com[c].items[s];
        if (it > 0 && it < MAXITEM && itemfx(it, id) > 0) return s;
    }
    return -1;
}

void destroyitem(int c, int slot)
{
    // Read before the slot is emptied, because itemunben needs the number to know which bits to
    // take off the body.
    int it = com[c].items[slot];
    com[c].items[slot] = 0;
    itemunben(c, it);
}

// Counts a death the commander came back from. The count stops at 127, and a c of -1 (no
// commander) is ignored.
void died(int c)
{
    if (c >= 0 && com[c].deathcount < 127) com[c].deathcount++;
}

// Bursting, a second life, saving and blasting items: each in its turn,
// also after an earlier one gave the hit points back.
void blasts(int unr)
{
    unitrec &u = unit[unr];
    int c = commanderof(unr);
    if (u.ben2 & BEN2_BURSTS) {
        // The bit goes first: a burst that kills no one twice.
        u.ben2 &= ~BEN2_BURSTS;
        blast(unr, 15, 35, 2, 0x1088, 10183, 9, 0);
    }
    // The bit is off while the blast runs and goes back on only when fatigue is below 100, so the
    // second life can repeat until the unit is too tired for it.
    if (u.ben2 & BEN2_SECONDLIFE) {
        u.ben2 &= ~BEN2_SECONDLIFE;
        blast(unr, 10, 50, 2, 0x40, 10133, 9, 0);
        if (u.fatigue < 100) {
            u.ben2 |= BEN2_SECONDLIFE;
            // The price of rising: from fatigue 60, an open roll of 12 gives 60 + 12 + 30 = 102,
            // and the next death is not undone here.
            u.fatigue = (int16_t)(u.fatigue + openroll(20) + 30);
            u.hp = (int16_t)getmaxhp(unr);
            died(c);
            // Effect 20 moves the unit to a random square. The hit points must be back by now,
            // since hitunit ignores a victim at 0 or less.
            hitunit(unr, unr, 1, 20, 0x4080, 1, 0, 0);
        }
    }
    int s = itemslotwith(c, UFX_DEATHSAVE);
    if (s >= 0) {
        dbgprint2("Crystal Heart com %d pos %d\n", c, s);
        destroyitem(c, s);
        u.hp = (int16_t)getmaxhp(unr);
        u.fatigue = 0;
        died(c);
    }
    // Two rounds, so at most two such items go off in one death. The search starts afresh because
    // the item found before has been destroyed.
    for (int i = 0; i < 2; i++) {
        s = itemslotwith(c, UFX_ITEMBLAST);
        if (s < 0) continue;
        // The area comes from the item, so it is read before destroyitem clears the slot.
        int aoe = itemfx(com[c].items[s], UFX_ITEMBLAST);
        destroyitem(c, s);
        blast(unr, 20, aoe, 2, 0x60, 10133, 5, 0);
    }
    int burst = getunitfx(unr, UFX_DEATHBURST, 0);
    if (burst > 0) blast(unr, 10, burst, 2, 0x60, 10133, 5, 0);
    int power = getunitfx(unr, UFX_DEATHBLAST, 0);
    // Effect 66 is the one hitunit turns into paralysis, and 0x1080 holds its bits for ignoring
    // protection and for the magic resistance test.
    if (power > 0) blast(unr, 20, power, 66, 0x1080, 10153, 5, 4);
}

// A new body of more hit points, or the second shape: the unit lives on.
bool newshape(int unr)
{
    unitrec &u = unit[unr];
    int t = getunitfx(unr, UFX_SHAPECHANGE, 0);
    // Only a shape of more base hit points counts as an escape. With a maximum of 10 and -3 left
    // the loss is 13, so a new maximum of 30 leaves 17.
    if (t > 0 && t < MAXMONSTER && monster[t].hp > monster[u.type].hp && shapechange(unr)) {
        btlstaterec &b = btlstate;
        // A full list only skips the entry; the unit changes shape all the same.
        if (b.hghshape < MAXSHAPES - 1) b.shape[++b.hghshape] = unr;
        fullammo(unr);
        itemcheck(unr, 1);
        return true;
    }
    int second = getunitfx(unr, UFX_SECONDSHAPE, 0);
    bool temporary = false;
    // The temporary second shape is looked up only when there is no lasting one.
    if (second <= 0) {
        second = getunitfx(unr, UFX_SECONDTMPSHAPE, 0);
        temporary = second > 0;
    }
    if (second <= 0 || second >= MAXMONSTER) return false;
    int old = u.type;
    u.type = (int16_t)second;
    btltypechange();
    // The new body's hit points are added to the negative rest: -4 and 20 give 16, and the result
    // is at least 1.
    u.hp = (int16_t)std::max(u.hp + monster[second].hp, 1);
    if (temporary) {
        u.tmp = 1;
        int s1 = startage(second);
        // Keeps the years lived past the start age. Start ages of 20 and 60 turn age 25 into 65; a
        // unit younger than its start age loses at most a third of the new one, so 40 is the
        // lowest here.
        u.age = (int16_t)(s1 + std::max(u.age - startage(old), -s1 / 3));
    }
    cureall(unr);
    fullammo(unr);
    itemcheck(unr, 1);
    return true;
}

// Both the immortal return and rebirth depend on this. A negative land gives false, so it has to
// be asked before sendhome overwrites lnr.
bool holdssovrant(int owner, int lnr)
{
    return lnr >= 0 && lnr < MAXLANDS && land[lnr].sovnation == owner && land[lnr].sovstr > 0;
}

void sendhome(int unr)
{
    unitrec &u = unit[unr];
    // One hit point makes the unit count as living, while the place, squad and order are cleared
    // so that nothing ties it to the battle.
    u.hp = 1;
    u.lnr = PLACE_RETURNING;
    u.snr = -1;
    u.order = 0;
}

void leavefield(int unr)
{
    // The unit comes off the grid while x and y still hold its square.
    if (inbattle()) {
        bgremove(unr);
        unlinkbattlespr(unr);
    }
    unit[unr].x = unit[unr].y = -1;
    clrbtlfx(unr);
}

bool immortalreturn(int unr)
{
    unitrec &u = unit[unr];
    // This stays the row of the old body, so the undead, inanimate and demon test below is not
    // affected by the change of type.
    const monsterrow &m = monster[u.type];
    dbgprint2("Immortal/Twiceborn %s perished\n", m.name);
    // The unit leaves the field even when the return fails. deatheffects then goes on to the later
    // chances with x and y at -1.
    leavefield(unr);
    if (!holdssovrant(u.owner, u.lnr)) return false;
    dbgprint2("immortal resurected\n");
    int c = commanderof(unr);
    if (c >= 0) {
        if (com[c].deathcount < 100) com[c].deathcount++;
        looseallitems(c);
    }
    sendhome(unr);
    // The twiceborn bit is spent on the new body. Undead, inanimate and demon units come home in
    // their old type and keep the bit.
    if ((u.ben2 & BEN2_TWICEBORN) && !(m.mflags & (MF_UNDEAD | MF_INANIMATE | MF_DEMON))) {
        u.ben2 &= ~BEN2_TWICEBORN;
        u.type = WIGHT;
        btltypechange();
        // One chance in five, and only for a commander who already has a level in this path.
        if (c >= 0 && getpathlvl(c, PATH_DEATH) > 0 && rnd(100) < 20) {
            com[c].paths[PATH_DEATH]++;
            if (reporting())
                t2msg(newmsg(-1, u.owner, 2, c), "The death of %s has greatly increased his understanding of death.",
                      com[c].name);
        }
    }
    return true;
}

bool rise(int unr)
{
    unitrec &u = unit[unr];
    // Asked before the type is overwritten, since the answer depends on the body that fell.
    int t = remainstype(unr);
    if (t < 0) return false;
    u.type = (int16_t)t;
    btltypechange();
    // Hit points of -5 and a new body of 12 give 7. The same unit record lives on, and rise itself
    // does not take it off the field.
    u.hp = (int16_t)std::max(u.hp + monster[t].hp, 1);
    u.fatigue = 0;
    fullammo(unr);
    u.aff &= ~0x8u;
    u.ben &= ~((1u << 0) | (1u << 8));
    u.psn = 0;
    return true;
}

bool reincarnate(int unr)
{
    unitrec &u = unit[unr];
    dbgprint2("Guru %s perished\n", monster[u.type].name);
    leavefield(unr);
    int chance = getunitfx(unr, UFX_REINCARNATION, 0);
    // The xp needed is drawn from 15 to 49: less than 15 always fails, 49 or more always passes.
    // The chance from the attribute is rolled last.
    if (!holdssovrant(u.owner, u.lnr) || u.xp < rnd(35) + 15 || rnd(100) >= chance) return false;
    int c = commanderof(unr);
    // Drawn from 50 to 99 against xp. Up to 50 the unit is always reborn, from 100 it never is,
    // and at 75 the odds are even.
    if (rnd(50) + 50 >= u.xp) {
        if (c >= 0) {
            if (com[c].deathcount < 100) com[c].deathcount++;
            looseallitems(c);
        }
        // A new body depends on kills: none never brings one, two give an even chance, four or
        // more are certain. The path levels go with the old body.
        if (rnd(4) < (c >= 0 ? com[c].kills : 0) && c >= 0) {
            u.type = (int16_t)(REBORN + rnd(2));
            btltypechange();
            for (int p = 0; p < 8; p++) com[c].paths[p] = 0;
        }
        if (reporting() && c >= 0)
            t2msg(newmsg(-1, u.owner, 2, c), "%s has died and been reincarnated as a fully grown %s.", com[c].name,
                  monster[u.type].name);
        sendhome(unr);
        u.aff = 0;
        return true;
    }
    if (reporting() && c >= 0)
        t2msg(newmsg(-1, u.owner, 2, c),
              "%s's death brought him as close to god as possible. He is now part of the God's Sovrant.", com[c].name);
    // The Sovrant changes in a replay too: the battle reads it.
    int cap = u.owner >= 0 && u.owner < MAXKINGDOMS ? kingdom[u.owner].capital : -1;
    if (cap >= 1 && cap < MAXLANDS) {
        landrec &l = land[cap];
        // The owner's own strength grows by 1 up to 10; another nation's hold on that capital
        // shrinks by 1 down to 0.
        if (l.sovnation == u.owner) l.sovstr = (int16_t)std::min(l.sovstr + 1, 10);
        else l.sovstr = (int16_t)std::max(l.sovstr - 1, 0);
    }
    return false;
}

}  // namespace

int deatheffects(int unr, int p)
{
    unitrec &u = unit[unr];
    // Damage of 9000 or more skips every chance of survival, bursts included.
    if (p >= 9000) return 0;
    blasts(unr);
    bool shaped = u.hp <= 0 && newshape(unr);
    if (shaped) return 1;
    // Reached even when a burst or item restored the hit points. The value drops by 1 each time,
    // so 3 brings two horrors in battle and then rests at 1.
    if (getunitfx(unr, UFX_HORRORSEED, 1) >= 2) {
        addunitfx(unr, UFX_HORRORSEED, -1, 1);
        if (inbattle()) newtempunit(HORROR, u.x, u.y, SPECIALSIDE, -1);
    }
    // The unit lives through its restored hit points, so 0 is right: no new shape or return took
    // place.
    if (u.hp > 0) return 0;
    const monsterrow &m = monster[u.type];
    if (u.lnr >= 0 && ((m.mflags & MF_IMMORTAL) || (u.ben2 & BEN2_TWICEBORN)) && immortalreturn(unr)) return 1;
    if (!(m.mflags & MF_UNDEAD) && (u.ben & BEN_REMAINS) && rise(unr)) return 1;
    if (u.lnr >= 0 && getunitfx(unr, UFX_REINCARNATION, 0) > 0 && reincarnate(unr)) return 1;
    return 0;
}

int shapechange(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "shapechange: bad unr");
    unitrec &u = unit[unr];
    int t = getunitfx(unr, UFX_SHAPECHANGE, 0);
    if (t <= 0 || t >= MAXMONSTER) return 0;
    int old = u.type;
    // The loss is measured against the old maximum before the type changes. Hit points above the
    // maximum count as no loss.
    int lost = getmaxhp(unr) - u.hp;
    if (lost < 0) lost = 0;
    u.type = (int16_t)t;
    btltypechange();
    int hp = getmaxhp(unr) - lost;
    // Only a smaller shape is undone. At 5 of 20 the loss is 15: a maximum of 12 would leave -3,
    // so the old type comes back, while a larger shape would stay with 1.
    if (monster[t].hp < monster[old].hp && hp <= 0) {
        u.type = (int16_t)old;
        btltypechange();
        return 0;
    }
    u.hp = (int16_t)(hp < 1 ? 1 : hp);
    return 1;
}

namespace {

// Types that leave remains of their own, and the types that leave none;
// the rest leave remains by their size and their cost.
struct remainsrow {
    int first, last;
    int cheap, dear;  // remains for a resource cost up to `cut`, and above
    // With 0 the cost does not matter and `cheap` is used. With 14, a cost of 14 still gives
    // `cheap` and 15 gives `dear`.
    int cut;
};
constexpr remainsrow kinned[] = {
    {156, 156, 771, 771, 0},     {160, 173, 921, 922, 14}, {177, 177, 921, 922, 14}, {107, 108, 919, 920, 14},
    {110, 111, 919, 920, 14},    {127, 132, 918, 918, 0},  {202, 205, 918, 918, 0},  {215, 215, 918, 918, 0},
    {252, 252, 918, 918, 0},     {274, 279, 916, 917, 24}, {300, 300, 916, 917, 24},
};
// First and last type of each range, both included. The table is searched after kinned, so a type
// listed in both would leave remains.
constexpr int16_t noremains[][2] = {
    {4, 4},     {27, 27},   {87, 88},   {91, 91},   {109, 109}, {120, 121}, {138, 138}, {150, 150}, {157, 157},
    {210, 210}, {213, 213}, {216, 216}, {227, 239}, {247, 247}, {265, 266}, {269, 269}, {284, 284}, {294, 295},
    {299, 299}, {303, 308}, {330, 333}, {359, 362}, {366, 366}, {407, 407}, {430, 430}, {438, 438}, {445, 445},
    {464, 467}, {469, 470}, {487, 487}, {490, 490}, {514, 514}, {516, 517}, {521, 521}, {525, 525}, {540, 540},
    {543, 543}, {560, 563}, {592, 592}, {609, 611}, {614, 614}, {627, 627}, {640, 640}, {660, 660}, {697, 709},
    {751, 759}, {769, 770}, {780, 780}, {787, 787}, {901, 904}, {906, 912},
};

}  // namespace

int remainstype(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    const unitrec &u = unit[unr];
    if (u.type < 0 || u.type >= MAXMONSTER) return -1;
    const monsterrow &m = monster[u.type];
    // These kinds leave nothing, whatever the tables say, so they are turned away first.
    if (m.mflags & (MF_UNDEAD | MF_ANIMAL | MF_IMMORTAL | MF_DEMON | MF_ETHEREAL | MF_INANIMATE)) return -1;
    if (u.ben2 & BEN2_GOD) return -1;
    int t = u.type, rc = m.rcost;
    for (const remainsrow &r : kinned)
        if (t >= r.first && t <= r.last) return r.cut == 0 || rc <= r.cut ? r.cheap : r.dear;
    for (const auto &r : noremains)
        if (t >= r[0] && t <= r[1]) return -1;
    // Size goes before cost: a body larger than 3 gives 315 however cheap it is. For the others a
    // cost of 15 gives 915, 14 gives 914 and 2 gives 197.
    if (m.size > 3) return 315;
    if (rc > 14) return 915;
    if (rc > 2) return 914;
    return 197;
}
