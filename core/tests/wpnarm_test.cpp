// Weapons and armour of units, their protection and where blows land.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/rules/combat.h"
#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/base/rng.h"
#include "core/rules/slots.h"
#include "core/tests/gearworld.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"

namespace {

// Unsigned, because B(31), the lost head, would shift into the sign bit of a plain int.
constexpr uint32_t B(int n) { return 1u << n; }

// The n-th entries of one of the unit's lists, up to the first 0.
std::vector<int> listof(int (*get)(int, int), int u)
{
    std::vector<int> v;
    // Thirty entries are the limit, so a getter that misses its closing 0 gives a long wrong list
    // and a failed comparison instead of an endless loop.
    for (int i = 0; i < 30; i++) {
        int x = get(u, i);
        if (x == 0) break;
        v.push_back(x);
    }
    return v;
}
std::vector<int> melees(int u) { return listof(gmw, u); }
std::vector<int> missiles(int u) { return listof(grw, u); }
std::vector<int> armours(int u) { return listof(getarmor, u); }

// Weapons a (len 1), b (len 2), two-handed t, bonus x, missiles m and two-
// handed mt; a plain type, a troop of it and a commander of it in province 2.
class Gear : public GearWorld {
public:
    // Row numbers, all handed out anew by fresh(). The commander has two: c is its row in com,
    // which takes items and magic paths, and cu is its row in unit, which takes afflictions and is
    // what the weapon and armour functions are asked about.
    int a = 0, b = 0, t2 = 0, x = 0, m = 0, mt = 0, xm = 0;
    int t = 0, u = 0, c = 0, cu = 0;
    // Starts the world over, so that nothing one case changed reaches the next. Seven weapons are
    // made here, so a case that makes more of its own finds them from wpn0() + 7 onwards.
    void fresh(uint32_t mflags = 0)
    {
        refresh();
        a = wpn(1, 1, 1);
        b = wpn(2, 0, 2);
        t2 = wpn(3, 0, 0, 0, WF_DEFAULT | WF_TWOHANDED);
        x = wpn(0, 2, 0, 0, WF_DEFAULT | WF_BONUS);
        m = missile(12);
        mt = missile(8, WF_DEFAULT | WF_TWOHANDED);
        xm = missile(3, WF_DEFAULT | WF_BONUS);
        t = newtype(10, mflags);
        // The base from which the attack values in TwoWeaponsGetInEachOthersWay are counted.
        monster[t].att = 10;
        u = newunit(t, 1, 2);
        c = newcom(t, 1, 2);
        cu = body(c);
    }
    int wpn0() const { return FIRSTWPN; }

    // A helm h, a cuirass y and a shield sh that the type wears; a piece
    // for every location, and the pieces of items.
    int h = 0, y = 0, sh = 0, all = 0, ih = 0, iy = 0, is = 0, im = 0;
    void armourfresh()
    {
        fresh();
        h = arm(ARMTYPE_HELMET, 0, 1, {{LOC_HEAD, 30}});
        y = arm(ARMTYPE_BODY, -1, 2, {{LOC_BODY, 20}, {LOC_ARMS, 10}, {LOC_LEGS, 10}});
        sh = arm(ARMTYPE_SHIELD, 3, 2, {{LOC_SHIELD, 15}});
        all = arm(ARMTYPE_BODY, 0, 0, {{LOC_ALL, 5}});
        ih = arm(ARMTYPE_HELMET, 0, 0, {{LOC_HEAD, 5}});
        iy = arm(ARMTYPE_BODY, 0, 0, {{LOC_BODY, 5}});
        is = arm(ARMTYPE_SHIELD, 2, 1, {{LOC_BODY, 4}, {LOC_SHIELD, 10}});
        im = arm(ARMTYPE_BODY, 0, 0, {{LOC_ARMS, 2}});
        // The shield stands first in the type's list, which tells the two orders apart: a troop
        // keeps the list as it stands, while a commander's pieces come as helmet, body, shield.
        naturalarms(t, {sh, y, h});
    }
};

using V = std::vector<int>;

// The hands decide the list. A lost arm (aff bit 30) and each shield take one hand, and a hand
// weapon goes with it, while a bonus weapon needs none and stays. So {a, b, x} becomes {a, x} with
// one shield and {x} with one arm and a shield. When nothing is left, a fist or a kick stands in.
// Item places are 0 and 1 for the hands, 2 head, 3 body, 4 feet, 5 and 6 misc.
TEST_F(Gear, MeleeWeaponsOfTroopsAndCommanders)
{
    using S = Gear;
    struct Case {
        const char *what;
        // Both are functions because the table is built before fresh() has made the weapons. They
        // read the row numbers when called, and want is called after setup, so it also finds
        // weapons that setup made.
        std::function<void(S &)> setup;
        bool commander;
        std::function<V(S &)> want;
    } cases[] = {
        {"natural ones in order", [](S &s) { S::naturalwpns(s.t, {s.a, s.m, s.b}); }, false,
         [](S &s) { return V{s.a, s.b}; }},
        {"the list ends at an empty entry", [](S &s) { S::naturalwpns(s.t, {s.a, 0, s.b}); }, false,
         [](S &s) { return V{s.a}; }},
        {"one arm: a two-handed one is a fist", [](S &s) { S::naturalwpns(s.t, {s.t2}); unit[s.u].aff |= B(30); }, false,
         [](S &) { return V{FIST}; }},
        {"one arm: the second hand weapon goes", [](S &s) { S::naturalwpns(s.t, {s.a, s.b, s.x}); unit[s.u].aff |= B(30); },
         false, [](S &s) { return V{s.a, s.x}; }},
        {"a shield takes the second hand", [](S &s) {
             S::naturalwpns(s.t, {s.a, s.b, s.x}); s.equip(s.c, 0, ICLASS_SHIELD, 0);
         }, true, [](S &s) { return V{s.a, s.x}; }},
        {"one arm and a shield: both hand weapons go", [](S &s) {
             S::naturalwpns(s.t, {s.a, s.b, s.x}); s.equip(s.c, 1, ICLASS_SHIELD, 0); unit[s.cu].aff |= B(30);
         }, true, [](S &s) { return V{s.x}; }},
        {"two shields", [](S &s) {
             // Three hand weapons less the two that the shields take leave one.
             S::naturalwpns(s.t, {s.a, s.b, s.a}); s.equip(s.c, 0, ICLASS_SHIELD, 0); s.equip(s.c, 1, ICLASS_SHIELD, 0);
         }, true, [](S &s) { return V{s.a}; }},
        {"a shield and a two-handed natural weapon", [](S &s) {
             S::naturalwpns(s.t, {s.t2}); s.equip(s.c, 0, ICLASS_SHIELD, 0);
         }, true, [](S &) { return V{FIST}; }},
        {"a bow in hand leaves the natural weapons", [](S &s) {
             // A missile weapon is no melee weapon, so here the hand counts as unarmed and a and b
             // stay. In the next case a sword in hand drops a and keeps just x, the bonus one.
             S::naturalwpns(s.t, {s.a, s.b}); s.equip(s.c, 0, ICLASS_TWOHAND, s.mt);
         }, true, [](S &s) { return V{s.a, s.b}; }},
        {"a sword in hand: then only the bonus ones", [](S &s) {
             S::naturalwpns(s.t, {s.a, s.x}); s.equip(s.c, 1, ICLASS_ONEHAND, s.b);
         }, true, [](S &s) { return V{s.b, s.x}; }},
        {"one arm: a two-handed item is a fist", [](S &s) {
             s.equip(s.c, 1, ICLASS_TWOHAND, s.t2); unit[s.cu].aff |= B(30);
         }, true, [](S &) { return V{FIST}; }},
        {"misc, feet and head items come last", [](S &s) {
             // Made in the order misc, feet, head, so they are rows 7, 8 and 9 after wpn0(). The
             // wanted list has them in that same order behind the sword, although the head item
             // was put on first and sits in the lowest place.
             int k = s.wpn(1), f = s.wpn(1), h = s.wpn(1);
             s.equip(s.c, 2, ICLASS_HELMET, h); s.equip(s.c, 4, ICLASS_BOOTS, f); s.equip(s.c, 6, ICLASS_MISC, k);
             s.equip(s.c, 0, ICLASS_ONEHAND, s.a);
         }, true, [](S &s) { return V{s.a, s.wpn0() + 7, s.wpn0() + 8, s.wpn0() + 9}; }},
        {"nothing at all: a fist", nullptr, false, [](S &) { return V{FIST}; }},
        {"only missiles: a fist", [](S &s) { S::naturalwpns(s.t, {s.m}); }, false, [](S &) { return V{FIST}; }},
        {"two shields and feet: a kick", [](S &s) {
             s.equip(s.c, 0, ICLASS_SHIELD, 0); s.equip(s.c, 1, ICLASS_SHIELD, 0);
         }, true, [](S &) { return V{USELESSKICK}; }},
        {"one arm and a shield: a kick", [](S &s) {
             s.equip(s.c, 1, ICLASS_SHIELD, 0); unit[s.cu].aff |= B(30);
         }, true, [](S &) { return V{USELESSKICK}; }},
        {"two shields and no feet: a fist", [](S &s) {
             // This slot mask leaves the type without feet. With both hands behind shields there
             // is no kick to fall back on, so the answer is the fist again.
             S::typefx(s.t, UFX_ITEMSLOTS, 0x1086);
             s.equip(s.c, 0, ICLASS_SHIELD, 0); s.equip(s.c, 1, ICLASS_SHIELD, 0);
         }, true, [](S &) { return V{FIST}; }},
        {"immobile: nothing", [](S &s) { monster[s.t].mflags |= MF_IMMOBILE; }, false, [](S &) { return V{}; }},
    };
    for (const Case &k : cases) {
        // Names the case in any failure below, including one inside a helper.
        SCOPED_TRACE(k.what);
        fresh();
        if (k.setup) k.setup(*this);
        EXPECT_EQ(melees(k.commander ? cu : u), k.want(*this));
    }
    EXPECT_EQ(gmw(-1, 0), 0);
    EXPECT_EQ(gmw(u, -1), 0);
    // A unit number of -1 or an index of -1 is answered with 0, but a unit whose type is -1 ends
    // the program.
    unit[u].type = -1;
    EXPECT_EXIT(gmw(u, 0), testing::ExitedWithCode(1), "gmw: bad m");
}

TEST_F(Gear, LostBodyPartsTakeTheirWeapon)
{
    // The rule looks for type 138 by its number, so the test has to overwrite that row of the
    // global table. The row is kept here and put back at the end.
    monsterrow keptgorgon = monster[138];
    fresh();
    // These weapons need fixed numbers, as the loss rules go by weapon number. Aff bit 4 takes one
    // weapon 68 from the list, and on type 138 it turns weapon 38 into 358.
    int tail = setwpn(68, 2), hair = setwpn(38, 0), stumps = setwpn(358, 0);
    naturalwpns(t, {a, tail, tail});
    EXPECT_EQ(melees(u), (V{a, tail, tail}));
    unit[u].aff |= B(4);
    EXPECT_EQ(melees(u), (V{a, tail}));  // only the first is lost

    monster[138] = monster[t];
    // The row copied from t has three weapons, so the 0 is written to close the list after b. Bit
    // 4 is still set on the unit from above, which is why the first answer has the stumps.
    naturalwpns(138, {hair, b, 0});
    unit[u].type = 138;
    EXPECT_EQ(melees(u), (V{stumps, b}));
    unit[u].aff &= ~B(4);
    EXPECT_EQ(melees(u), (V{hair, b}));
    monster[138] = keptgorgon;
}

// Missiles follow the hands too, but with no fallback: an empty list stays empty where melee would
// give a fist. A weapon held in hand pushes out the natural missiles except the bonus ones, and a
// shield does not.
TEST_F(Gear, MissileWeapons)
{
    using S = Gear;
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        bool commander;
        std::function<V(S &)> want;
    } cases[] = {
        {"natural ones", [](S &s) { S::naturalwpns(s.t, {s.a, s.m, s.mt}); }, false, [](S &s) { return V{s.m, s.mt}; }},
        {"one arm: no two-handed ones", [](S &s) { S::naturalwpns(s.t, {s.mt, s.m}); unit[s.u].aff |= B(30); }, false,
         [](S &s) { return V{s.m}; }},
        {"a bow in hand, then the bonus ones", [](S &s) {
             S::naturalwpns(s.t, {s.m, s.xm}); s.equip(s.c, 0, ICLASS_TWOHAND, s.mt);
         }, true, [](S &s) { return V{s.mt, s.xm}; }},
        {"one arm: the bow is no use", [](S &s) {
             // The bow cannot be drawn with one arm, yet it still pushes out m, so just the bonus
             // missile is left.
             S::naturalwpns(s.t, {s.m, s.xm}); s.equip(s.c, 1, ICLASS_TWOHAND, s.mt); unit[s.cu].aff |= B(30);
         }, true, [](S &s) { return V{s.xm}; }},
        {"a sword in the last hand: no natural missiles", [](S &s) {
             S::naturalwpns(s.t, {s.m}); s.equip(s.c, 1, ICLASS_ONEHAND, s.a);
         }, true, [](S &) { return V{}; }},
        {"a shield in hand keeps them", [](S &s) {
             S::naturalwpns(s.t, {s.m}); s.equip(s.c, 0, ICLASS_SHIELD, 0);
         }, true, [](S &s) { return V{s.m}; }},
        {"misc, then feet items", [](S &s) {
             // The feet item is made first and is row 7, the misc item row 8. The wanted list has
             // 8 before 7, so the order comes from the body place and not from the row.
             int f = s.missile(1), k = s.missile(1);
             s.equip(s.c, 4, ICLASS_BOOTS, f); s.equip(s.c, 5, ICLASS_MISC, k);
             S::naturalwpns(s.t, {s.m});
         }, true, [](S &s) { return V{s.m, s.wpn0() + 8, s.wpn0() + 7}; }},
        {"no default", nullptr, false, [](S &) { return V{}; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        if (k.setup) k.setup(*this);
        EXPECT_EQ(missiles(k.commander ? cu : u), k.want(*this));
    }
    EXPECT_EQ(grw(-1, 0), 0);
}

// Each hand weapon loses the summed lengths of all hand weapons when there are two of them.
// Lengths 1 and 2 cost 3, so a strikes at 10 + 1 - 3 = 8 and b at 10 + 0 - 3 = 7. The bonus weapon
// neither pays nor adds to the sum.
TEST_F(Gear, TwoWeaponsGetInEachOthersWay)
{
    fresh();
    naturalwpns(t, {a, b, x});  // attack 1, 0 and 2; lengths 1, 2 and 0
    EXPECT_EQ(gwa(u, 0), 10 + 1 - 3);
    EXPECT_EQ(gwa(u, 1), 10 + 0 - 3);
    EXPECT_EQ(gwa(u, 2), 10 + 2);  // no hand needed, no penalty
    // Ambidexterity is taken off the penalty: 3 - 2 leaves 1, so the attack is 10.
    typefx(t, UFX_AMBIDEXTROUS, 2);
    EXPECT_EQ(gwa(u, 0), 10 + 1 - 1);
    // Writes over the value of the effect just added, the first and sole one on this type. The
    // penalty stops at 0, since 3 - 5 must not turn into a bonus of 2.
    monster[t].fxval[0] = 5;  // more than the lengths: no penalty, no gain
    EXPECT_EQ(gwa(u, 0), 10 + 1);

    fresh();
    naturalwpns(t, {a, b});
    typefx(t, UFX_ITEMSLOTS, 0x0082);  // one hand
    EXPECT_EQ(gwa(u, 0), 11);
    fresh();
    naturalwpns(t, {a, x});
    EXPECT_EQ(gwa(u, 0), 11);  // one weapon in hand
    EXPECT_EQ(gwa(-1, 0), 0);
    unit[u].type = -1;
    EXPECT_EXIT(gwa(u, 0), testing::ExitedWithCode(1), "gwa: bad mnr");
}

TEST_F(Gear, ShortestWeapon)
{
    fresh();
    naturalwpns(t, {b, a});
    EXPECT_EQ(minwpnlen(u), 1);
    monster[t].mflags |= MF_IMMOBILE;
    naturalwpns(t, {m, 0});
    EXPECT_EQ(minwpnlen(u), 100);
}

// An item replaces the type's piece for the same part of the body, even when the item has no
// armour itself: a bare crown still costs the helm. The type's shield needs a hand left over, so
// one held weapon keeps it and two, or a two-handed one, drop it. Aff bit 10 takes away the type's
// own pieces but not those of items.
TEST_F(Gear, ArmourPieces)
{
    using S = Gear;
    // helm h, cuirass y, shield s; item pieces ih, iy, is, im
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        bool commander;
        std::function<V(S &)> want;
    } cases[] = {
        {"a troop wears its own in order", nullptr, false, [](S &s) { return V{s.sh, s.y, s.h}; }},
        {"a troop with one arm drops the shield", [](S &s) { unit[s.u].aff |= B(30); }, false, [](S &s) { return V{s.y, s.h}; }},
        {"a troop without armour", [](S &s) { unit[s.u].aff |= B(10); }, false, [](S &) { return V{}; }},
        {"a commander: helmet, body, shield", nullptr, true, [](S &s) { return V{s.h, s.y, s.sh}; }},
        {"a helmet item replaces the type's", [](S &s) { s.equip(s.c, 2, ICLASS_HELMET, 0, s.ih); }, true,
         [](S &s) { return V{s.ih, s.y, s.sh}; }},
        {"a head item without armour still does", [](S &s) { s.equip(s.c, 2, ICLASS_HELMET, 0, 0); }, true,
         [](S &s) { return V{s.y, s.sh}; }},
        {"a body item replaces the type's", [](S &s) { s.equip(s.c, 3, ICLASS_ARMOR, 0, s.iy); }, true,
         [](S &s) { return V{s.h, s.iy, s.sh}; }},
        {"a shield item replaces the type's", [](S &s) { s.equip(s.c, 1, ICLASS_SHIELD, 0, s.is); }, true,
         [](S &s) { return V{s.h, s.y, s.is}; }},
        {"a one-handed weapon leaves a hand for the shield", [](S &s) { s.equip(s.c, 0, ICLASS_ONEHAND, s.a); }, true,
         [](S &s) { return V{s.h, s.y, s.sh}; }},
        {"two weapons leave none", [](S &s) { s.equip(s.c, 0, ICLASS_ONEHAND, s.a); s.equip(s.c, 1, ICLASS_ONEHAND, s.b); },
         true, [](S &s) { return V{s.h, s.y}; }},
        {"a two-handed weapon leaves none", [](S &s) { s.equip(s.c, 0, ICLASS_TWOHAND, s.t2); }, true,
         [](S &s) { return V{s.h, s.y}; }},
        {"a commander with one arm", [](S &s) { unit[s.cu].aff |= B(30); }, true, [](S &s) { return V{s.h, s.y}; }},
        {"misc items last", [](S &s) { s.equip(s.c, 6, ICLASS_MISC, 0, s.im); s.equip(s.c, 3, ICLASS_ARMOR, 0, s.iy); },
         true, [](S &s) { return V{s.h, s.iy, s.sh, s.im}; }},
        {"without armour of its own only items count", [](S &s) {
             // With the type's armour gone the order still holds: head item first, misc last.
             unit[s.cu].aff |= B(10); s.equip(s.c, 6, ICLASS_MISC, 0, s.im); s.equip(s.c, 2, ICLASS_HELMET, 0, s.ih);
         }, true, [](S &s) { return V{s.ih, s.im}; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        armourfresh();
        if (k.setup) k.setup(*this);
        EXPECT_EQ(armours(k.commander ? cu : u), k.want(*this));
    }
    EXPECT_EQ(getarmor(-1, 0), 0);
    EXPECT_EXIT(getarmor(MAXUNITS, 0), testing::ExitedWithCode(1), "getarmor: bad unr");
}

TEST_F(Gear, Shields)
{
    armourfresh();
    EXPECT_EQ(hasshield(u), 1);
    EXPECT_EQ(getshlddef(u), 3);
    EXPECT_EQ(getshldprt(u), 15);
    // The shield items each give defence 2, and both count, so the sum is 4. They replace the
    // type's shield, whose 3 is not added.
    equip(c, 0, ICLASS_SHIELD, 0, is);
    equip(c, 1, ICLASS_SHIELD, 0, is);
    EXPECT_EQ(getshlddef(cu), 4);
    // The piece lists the body before the shield, and just the first pair is read, so the 10 for
    // LOC_SHIELD is not found here.
    EXPECT_EQ(getshldprt(cu), 0);  // its first pair is no shield pair
    unit[u].aff |= B(30);
    EXPECT_EQ(hasshield(u), 0);
    EXPECT_EQ(getshlddef(u), 0);
    // hasshield stops with getshlddef's message. Unlike getarmor, which answers 0 for unit -1,
    // getshlddef exits for it.
    EXPECT_EXIT(hasshield(highestunit + 1), testing::ExitedWithCode(1), "getshlddef: bad unr");
    EXPECT_EXIT(getshlddef(-1), testing::ExitedWithCode(1), "getshlddef: bad unr");
    EXPECT_EXIT(getshldprt(highestunit + 1), testing::ExitedWithCode(1), "getshldprt: bad unr");
}

// The second protection fills its share of what the first leaves below 40: p + ((40 - p) x n + 20)
// / 40 in whole numbers, held to 40 at most. For 20 over 20 that is 20 + 420 / 40 = 30, and for -6
// over 10 it is -6 + 480 / 40 = 6. Order matters little, but the cap matters for 45 over 0.
TEST_F(Gear, ProtectionsCombine)
{
    int cases[][3] = {
        {30, 10, 33}, {40, 25, 40}, {40, 0, 40}, {0, 10, 10}, {10, 0, 10}, {20, 20, 30},
        {39, 39, 40}, {0, 50, 40}, {45, 0, 40}, {-6, 10, 6},
    };
    for (auto &k : cases) EXPECT_EQ(combprot(k[0], k[1]), k[2]) << k[0] << " over " << k[1];
}

// Asked of the commander's body, as magic paths and hero abilities sit in com. Some blessings add
// and others set a floor. Two floors do not add up: 20 and 15 give 20. The berserk value takes the
// place of the plain 1 for raging, so 10 becomes 13 and not 14. The entangled bonus is held
// between 0 and 25, hence 10 + 25 = 35.
TEST_F(Gear, NaturalProtection)
{
    using S = Gear;
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        int want;
    } cases[] = {
        {"the type's", nullptr, 10},
        {"earth magic", [](S &s) { com[s.c].paths[3] = 2; }, 12},
        {"hero 6", [](S &s) { com[s.c].heroab = 6; com[s.c].hlvl = 66; }, 12},
        {"ben 28 at least 20", [](S &s) { unit[s.cu].ben |= B(28); }, 20},
        {"ben 28 on a thick hide", [](S &s) { monster[s.t].prot = 18; unit[s.cu].ben |= B(28); }, 21},
        {"ben 28 and 16: the stronger", [](S &s) { unit[s.cu].ben |= B(28) | B(16); }, 20},
        {"ben 16 at least 15", [](S &s) { unit[s.cu].ben |= B(16); }, 15},
        {"ben 4 on 10", [](S &s) { unit[s.cu].ben |= B(4); }, 11},
        {"ben2 17", [](S &s) { unit[s.cu].ben2 |= B(17); }, 14},
        {"raging", [](S &s) { unit[s.cu].ben |= B(8); }, 11},
        {"raging berserker", [](S &s) { unit[s.cu].ben |= B(8); S::typefx(s.t, UFX_BERSERK, 3); }, 13},
        {"entangled at most 25", [](S &s) { S::typefx(s.t, UFX_ENTANGLED, 30); }, 35},
        {"entangled never below 0", [](S &s) { S::typefx(s.t, UFX_ENTANGLED, -5); }, 10},
        {"ben2 1 at least 25", [](S &s) { unit[s.cu].ben2 |= B(1); }, 25},
        {"ben2 1 on a thicker hide", [](S &s) { monster[s.t].prot = 30; unit[s.cu].ben2 |= B(1); }, 30},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        // Set before setup, so that a case can still give the type a thicker hide.
        monster[t].prot = 10;
        if (k.setup) k.setup(*this);
        EXPECT_EQ(getnatprot(cu), k.want);
    }
    EXPECT_EQ(getnatprot(-1), 0);
    EXPECT_EXIT(getnatprot(MAXUNITS), testing::ExitedWithCode(1), "getprot: bad unr");
}

// Three steps are checked: the summed pairs for one location, the weighted mean, and its joining
// with the natural 10. The body counts twice, arms and legs once, and the head once in the total.
// With ben 6 the body mean is (46 + 26) / 4 = 18, joined to 24, and the total (33 + 72) / 5 = 21,
// joined to 26. Shield protection enters none of the means.
TEST_F(Gear, ProtectionByLocation)
{
    // Helm 30 on the head; cuirass 20 body, 10 arms, 10 legs; natural 10.
    using S = Gear;
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        int head, body, arms, legs, shield;  // getlocprot
        // The joined values from getheadprot, getbodyprot and getprot, where the five above are
        // the worn armour alone.
        int headprot, bodyprot, prot;
    } cases[] = {
        // head 30 + (10 x 10 + 20)/40 = 33; body (40 + 20)/4 = 15 -> 21;
        // all (30 + 60)/5 = 18 -> 18 + (220 + 20)/40 = 24
        {"helm and cuirass", nullptr, 30, 20, 10, 10, 0, 33, 21, 24},
        {"a shield", [](S &s) { S::naturalarms(s.t, {s.h, s.y, s.sh}); }, 30, 20, 10, 10, 15, 33, 21, 24},
        {"a piece for every location but the shield", [](S &s) { S::naturalarms(s.t, {s.h, s.y, s.all}); },
         35, 25, 15, 15, 0, 36, 25, 27},
        // ben 6 adds 3 to every matching pair
        {"ben 6", [](S &s) { unit[s.u].ben |= B(6); }, 33, 23, 13, 13, 0, 35, 24, 26},
        {"blessed with earth 9", [](S &s) { unit[s.u].ben |= B(0); kingdom[1].godpaths[3] = 9; },
         34, 24, 14, 14, 0, 36, 24, 27},
        {"blessed with earth 8", [](S &s) { unit[s.u].ben |= B(0); kingdom[1].godpaths[3] = 8; },
         30, 20, 10, 10, 0, 33, 21, 24},
        // two heads share the helm: 15 -> 21; all (15 + 60)/5 = 15 -> 21
        {"two heads", [](S &s) { S::typefx(s.t, UFX_ITEMSLOTS, 0x0186); }, 15, 20, 10, 10, 0, 21, 21, 21},
        // no head: (40 + 20)/4 = 15 -> 21
        {"no head", [](S &s) { S::typefx(s.t, UFX_ITEMSLOTS, 0x0006); }, 30, 20, 10, 10, 0, 33, 21, 21},
        // ice 2 in a cold of 3: + 6 everywhere
        {"ice in the cold", [](S &s) { S::typefx(s.t, UFX_ICEPROT, 2); land[2].scale[2] = 3; },
         36, 26, 16, 16, 6, 37, 26, 28},
        {"ice in the heat", [](S &s) { S::typefx(s.t, UFX_ICEPROT, 2); land[2].scale[2] = -1; },
         28, 18, 8, 8, -2, 31, 20, 22},
        {"ice without armour of its own", [](S &s) {
             // Ice needs armour to sit on. Without any the 2 x 3 = 6 is not given, and what
             // remains is the natural 10 everywhere.
             S::typefx(s.t, UFX_ICEPROT, 2); land[2].scale[2] = 3; unit[s.u].aff |= B(10);
         }, 0, 0, 0, 0, 0, 10, 10, 10},
        {"ice off the map", [](S &s) { S::typefx(s.t, UFX_ICEPROT, 2); land[2].scale[2] = 3; unit[s.u].lnr = -1; },
         30, 20, 10, 10, 0, 33, 21, 24},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        armourfresh();
        monster[t].prot = 10;
        // Replaces the list from armourfresh(), so that the plain case has no shield. The 0 clears
        // the third entry.
        naturalarms(t, {h, y, 0});
        if (k.setup) k.setup(*this);
        EXPECT_EQ(getlocprot(u, LOC_HEAD), k.head);
        EXPECT_EQ(getlocprot(u, LOC_BODY), k.body);
        EXPECT_EQ(getlocprot(u, LOC_ARMS), k.arms);
        EXPECT_EQ(getlocprot(u, LOC_LEGS), k.legs);
        EXPECT_EQ(getlocprot(u, LOC_SHIELD), k.shield);
        EXPECT_EQ(getheadprot(u), k.headprot);
        EXPECT_EQ(getbodyprot(u), k.bodyprot);
        EXPECT_EQ(getprot(u), k.prot);
    }
    EXPECT_EQ(getprot(-1), 0);
    EXPECT_EQ(getlocprot(-1, LOC_BODY), 0);
    EXPECT_EXIT(getprot(MAXUNITS), testing::ExitedWithCode(1), "getprot: bad unr");
}

// A lost head (aff bit 31) is taken off just where the type has a slot mask: with 0x0186 it is 2 -
// 1 = 1, but without a mask the answer stays 1.
TEST_F(Gear, Heads)
{
    struct Case {
        const char *what;
        uint32_t mflags;
        int mask;
        bool lost;
        int want;
    } cases[] = {
        {"no items, no head", MF_NOITEM, 0, false, 0},
        {"no mask", 0, 0, false, 1},
        {"no mask, a head lost", 0, 0, true, 1},
        {"two head slots", 0, 0x0186, false, 2},
        {"two head slots, one lost", 0, 0x0186, true, 1},
        {"one head slot", 0, 0x0086, false, 1},
        {"one head slot, lost", 0, 0x0086, true, 0},
        {"no head slot", 0, 0x0006, false, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.mflags);
        // A mask of 0 in the table means no slot effect at all, so the type keeps the usual body.
        if (k.mask) typefx(t, UFX_ITEMSLOTS, k.mask);
        if (k.lost) unit[u].aff |= B(31);
        EXPECT_EQ(nbrofheads(u), k.want);
    }
    EXPECT_EQ(nbrofheads(-1), 0);
}

// Without a mask a type has two hands, a head, feet and two misc places. MF_NOITEM takes the hands
// but leaves the misc places.
TEST_F(Gear, BodySlots)
{
    fresh();
    EXPECT_EQ(nbrofslots(t, SLOT_HAND), 2);
    EXPECT_EQ(nbrofslots(t, SLOT_HEAD), 1);
    EXPECT_EQ(nbrofslots(t, SLOT_FEET), 1);
    EXPECT_EQ(nbrofslots(t, SLOT_MISC), 2);
    monster[t].mflags |= MF_NOITEM;
    EXPECT_EQ(nbrofslots(t, SLOT_HAND), 0);
    EXPECT_EQ(nbrofslots(t, SLOT_MISC), 2);
    monster[t].mflags = 0;

    int i1 = equip(c, 1, ICLASS_ONEHAND, a);
    int i5 = equip(c, 5, ICLASS_MISC, 0);
    int i6 = equip(c, 6, ICLASS_MISC, 0);
    // The last argument counts items found, not places: the weapon lies in hand place 1 and is
    // still item 0 of the hands, and asking for a second one gives 0.
    EXPECT_EQ(getslotitem(c, SLOT_HAND, 0), i1);
    EXPECT_EQ(getslotitem(c, SLOT_HAND, 1), 0);
    EXPECT_EQ(getslotitem(c, SLOT_MISC, 0), i5);
    EXPECT_EQ(getslotitem(c, SLOT_MISC, 1), i6);
    EXPECT_EQ(getslotitem(c, SLOT_HEAD, 0), 0);
    EXPECT_EQ(getslotitem(-1, SLOT_HAND, 0), 0);
    // No commander has this number, and that gives 0 as well, with no exit.
    EXPECT_EQ(getslotitem(c + 1, SLOT_HAND, 0), 0);
}

// The taller the target, the fewer blows reach high. At one size more the head becomes legs, at
// two the body as well, and at three the arms too. A long weapon wins this back: with length 3 two
// sizes more changes nothing.
TEST_F(Gear, HitLocationsByLengthAndSize)
{
    // Per roll 0..9: what randhitloc gives and what hitloc gives for each diff.
    constexpr int L = LOC_LEGS, Bo = LOC_BODY, A = LOC_ARMS, H = LOC_HEAD;
    const int byroll[10] = {L, L, Bo, Bo, Bo, Bo, Bo, A, A, H};
    struct Case {
        const char *what;
        int attsize, tgtsize, len;
        int want[10];
    } cases[] = {
        {"same size", 2, 2, 1, {L, L, Bo, Bo, Bo, Bo, Bo, A, A, H}},
        {"one size larger", 2, 3, 1, {L, L, Bo, Bo, Bo, Bo, Bo, A, A, L}},
        {"two sizes larger", 2, 4, 1, {L, L, L, L, L, L, L, A, A, L}},
        {"two sizes larger, a long weapon", 2, 4, 3, {L, L, Bo, Bo, Bo, Bo, Bo, A, A, H}},
        {"three sizes larger", 1, 4, 0, {L, L, L, L, L, L, L, L, L, L}},
        {"a smaller target", 4, 2, 1, {L, L, Bo, Bo, Bo, Bo, Bo, A, A, H}},
    };
    // A fixed seed makes the run repeatable, so the check that all ten rolls were seen cannot fail
    // by chance.
    seedrnd(7);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        monster[t].size = (int16_t)k.attsize;
        int tt = newtype();
        monster[tt].size = (int16_t)k.tgtsize;
        int tgt = newunit(tt, 2, 2);
        bool seen[10] = {};
        for (int i = 0; i < 300; i++) {
            // peekrnd tells the next roll without using it up, and hitloc then draws that same
            // roll. It must be asked right before the call, with no other draw between.
            int r = peekrnd(10);
            seen[r] = true;
            EXPECT_EQ(hitloc(u, tgt, k.len), k.want[r]) << "roll " << r;
        }
        for (bool s : seen) EXPECT_TRUE(s);
    }
    for (int i = 0; i < 100; i++) {
        int r = peekrnd(10);
        EXPECT_EQ(randhitloc(), byroll[r]);
        r = peekrnd(10);
        // With no valid attacker, or one without a type, no sizes can be compared, so the plain
        // table of randhitloc applies.
        EXPECT_EQ(hitloc(-1, u, 1), byroll[r]);
        r = peekrnd(10);
        unit[u].type = -1;
        EXPECT_EQ(hitloc(u, u, 1), byroll[r]);
        // Put back in each pass, since the next pass again uses u as a target with a type.
        unit[u].type = (int16_t)t;
    }
}

TEST_F(Gear, HitLocationIsLogged)
{
    fresh();
    monster[t].size = 2;
    int tt = newtype();
    monster[tt].size = 4;
    int tgt = newunit(tt, 2, 2);
    // The level is global, so it is kept and put back for the tests that follow.
    int keep = dbglevel;
    dbglevel = 2;
    while (peekrnd(10) != 7) rnd(10);
    // The loop above used up rolls until a 7 was next. Roll 7 stays at the arms even for a target
    // two sizes larger, so the answer and the logged line are known.
    EXPECT_EQ(hitloc(u, tgt, 1), LOC_ARMS);
    dbglevel = keep;
    // The diff in the line is the target's size less the attacker's, 4 - 2 = 2, with the weapon
    // length printed beside it and not taken off.
    EXPECT_NE(slurp(dir.path("log.txt")).find("hitloc Type2900 strikes Type2901 wl1 diff2 -> 3\n"), std::string::npos);
}

}  // namespace
