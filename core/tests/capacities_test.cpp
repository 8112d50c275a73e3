// Leadership, magic classes, swimming and holiness, commander lists,
// province counts, buildings, start ages, asset values, mercenary counts,
// the nations of an era and the province tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/rules/building.h"
#include "core/rules/comlists.h"
#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/rules/landquery.h"
#include "core/rules/leadership.h"
#include "core/rules/magicclass.h"
#include "core/content/monmagic.h"
#include "core/rules/players.h"
#include "core/base/rng.h"
#include "core/rules/provcounts.h"
#include "core/state/terrain.h"
#include "core/tests/econworld.h"
#include "core/rules/unitkind.h"

namespace {

// The nation most tests act for, and a second one whose units, provinces and enchantments must not
// be counted as the first one's.
constexpr int N = 70, OTHER = 71;
// Mask of bit n, for the affliction and blessing words of a unit.
constexpr uint32_t B(int n) { return 1u << n; }

// Fixture that keeps the type, commander number and body unit of the last commander() call in t, c
// and u. The setup functions of the case tables receive the fixture and change the world through
// these three.
class Caps : public EconWorld {
public:
    int t = 0, c = 0, u = 0;
    // A commander of nation N in province 2 of a fresh type.
    void commander(uint32_t mflags = 0, uint32_t mflags2 = 0)
    {
        // Comes first, so a loop can call commander() for each case and start from a new world.
        // Anything a test needs beside the commander must be made after this call.
        fresh();
        t = newtype(10, mflags, mflags2);
        c = newcom(t, N, 2);
        u = body(c);
    }
    // Puts a new item with the single effect id of strength v into the given slot, replacing
    // whatever number was there.
    void wear(int slot, int id, int v) { com[c].items[slot] = (int16_t)newitem(ICLASS_MISC, id, v); }
};
using C = Caps;

TEST_F(Caps, LeadershipCapacities)
{
    // Experience adds a first step at 15 and larger ones from 50 on. An ordinary leader with 400
    // has 40 + 15 + 4 * 30 = 175, a poor one 10 + 5 + 4 * 10 = 55. Two leadership flags add their
    // values and their steps: good and expert give 80 + 80, and at 50 experience 25 + 50 more.
    struct Case {
        const char *what;
        uint32_t mflags2;
        std::function<void(C &)> setup;
        // Expected capacities for ordinary, undead and magic units. Affliction 22 quarters the
        // ordinary one alone, 40 to 10. Affliction 25 quarters all three and cancels what magic
        // paths add: 40, 160 and 120 become 10, 40 and 30, and death level 3 gives nothing. Both
        // together make 40 to 10 to 2, since division drops the remainder.
        int ord, undead, magic;
    } cases[] = {
        {"ordinary", 0, [](C &) {}, 40, 0, 0},
        {"poor", MF2_POORLEADER, [](C &) {}, 10, 0, 0},
        {"good", MF2_GOODLEADER, [](C &) {}, 80, 0, 0},
        {"expert", MF2_EXPERTLEADER, [](C &) {}, 120, 0, 0},
        {"superior", MF2_SUPERIORLEADER, [](C &) {}, 160, 0, 0},
        {"good and expert add up", MF2_GOODLEADER | MF2_EXPERTLEADER, [](C &) {}, 160, 0, 0},
        {"good and expert step 50", MF2_GOODLEADER | MF2_EXPERTLEADER, [](C &c) { unit[c.u].xp = 50; }, 160 + 25 + 50, 0, 0},
        {"experience 14", 0, [](C &c) { unit[c.u].xp = 14; }, 40, 0, 0},
        {"experience 15", 0, [](C &c) { unit[c.u].xp = 15; }, 55, 0, 0},
        {"experience 50", 0, [](C &c) { unit[c.u].xp = 50; }, 85, 0, 0},
        {"experience 400", 0, [](C &c) { unit[c.u].xp = 400; }, 40 + 15 + 4 * 30, 0, 0},
        {"poor with experience 400", MF2_POORLEADER, [](C &c) { unit[c.u].xp = 400; }, 10 + 5 + 4 * 10, 0, 0},
        {"superior with experience 100", MF2_SUPERIORLEADER, [](C &c) { unit[c.u].xp = 100; }, 160 + 30 + 2 * 60, 0, 0},
        {"fire 2", 0, [](C &c) { com[c.c].paths[0] = 2; }, 50, 0, 10},
        {"leader hero", 0, [](C &c) { com[c.c].heroab = 5, com[c.c].hlvl = 20; }, 45, 0, 0},
        {"great leader hero", 0, [](C &c) { com[c.c].heroab = 100, com[c.c].hlvl = 20; }, 50, 0, 0},
        {"halving hero", MF2_GOODLEADER, [](C &c) { com[c.c].heroab = 105; }, 40, 0, 0},
        {"ok undead leader", MF2_OKUNDEADLEADER, [](C &) {}, 40, 40, 0},
        {"superior undead leader", MF2_SUPERIORUNDEADLEADER, [](C &) {}, 40, 160, 0},
        {"the first undead bit counts", MF2_POORUNDEADLEADER | MF2_EXPERTUNDEADLEADER, [](C &) {}, 40, 10, 0},
        {"undead leader hero", 0, [](C &c) { com[c.c].heroab = 102, com[c.c].hlvl = 30; }, 40, 15, 0},
        {"good magic leader", MF2_GOODMAGICLEADER, [](C &) {}, 40, 0, 80},
        {"death and blood mage", 0, [](C &c) { com[c.c].paths[5] = 2, com[c.c].paths[7] = 1; }, 40, 65, 5},
        {"elementalist", 0, [](C &c) { com[c.c].paths[1] = 1, com[c.c].paths[2] = 1, com[c.c].paths[3] = 1, com[c.c].paths[6] = 1; }, 40, 0, 20},
        {"astral mage", 0, [](C &c) { com[c.c].paths[4] = 2; }, 40, 0, 20},
        {"priest", 0, [](C &c) { com[c.c].paths[8] = 2; }, 40, 0, 0},
        {"priest of a nation of holy reanimation", 0,
         [](C &c) { com[c.c].paths[8] = 2, C::natfx(N, LFX_HOLYREANIMATE, 1); }, 40, 30, 0},
        {"no leader", MF2_NOLEADER | MF2_OKUNDEADLEADER | MF2_GOODMAGICLEADER, [](C &c) { com[c.c].paths[5] = 1; }, 0, 0, 0},
        {"no leader keeps an ok magic leadership", MF2_NOLEADER | MF2_OKMAGICLEADER, [](C &) {}, 0, 0, 40},
        {"no leader keeps a poor magic leadership with magic", MF2_NOLEADER | MF2_POORMAGICLEADER,
         [](C &c) { com[c.c].paths[4] = 1; }, 0, 0, 20},
        {"no leader, items lead", MF2_NOLEADER, [](C &c) { c.wear(0, UFX_LEADERSHIP, 25); }, 25, 0, 0},
        {"items", 0,
         [](C &c) { c.wear(0, UFX_LEADERSHIP, 25), c.wear(1, UFX_MAGICLEADERSHIP, 10), c.wear(2, UFX_UNDEADLEADERSHIP, 20); },
         65, 20, 10},
        {"affliction 22", MF2_SUPERIORUNDEADLEADER, [](C &c) { unit[c.u].aff |= B(22); }, 10, 160, 0},
        {"affliction 25", MF2_SUPERIORUNDEADLEADER | MF2_EXPERTMAGICLEADER,
         [](C &c) { unit[c.u].aff |= B(25), com[c.c].paths[5] = 3; }, 10, 40, 30},
        {"afflictions 22 and 25", 0, [](C &c) { unit[c.u].aff |= B(22) | B(25); }, 2, 0, 0},
    };
    for (const auto &k : cases) {
        commander(0, k.mflags2);
        k.setup(*this);
        // Starting at -1 shows that the function stores a result even where 0 is expected.
        int und = -1, mag = -1;
        EXPECT_EQ(maxcomunits(c, &und, &mag), k.ord) << k.what;
        EXPECT_EQ(und, k.undead) << k.what;
        EXPECT_EQ(mag, k.magic) << k.what;
    }
    commander();
    // The undead and magic results are optional; a null pointer skips them.
    EXPECT_EQ(maxcomunits(c, nullptr, nullptr), 40);
    EXPECT_EXIT(maxcomunits(-1, nullptr, nullptr), testing::ExitedWithCode(1), "maxcomunits: bad cnr");
    EXPECT_EXIT(maxcomunits(MAXCOMS, nullptr, nullptr), testing::ExitedWithCode(1), "maxcomunits: bad cnr");
    // Number c + 1 lies inside the table but has no body unit, so it passes the range test and
    // fails on the unit link instead.
    EXPECT_EXIT(maxcomunits(c + 1, nullptr, nullptr), testing::ExitedWithCode(1), "maxcomunits: bad unr");
}

TEST_F(Caps, LeadershipUsedUp)
{
    commander();
    int soldier = newtype(), ghost = newtype(10, MF_UNDEAD, MF2_UNHOLY), golem = newtype(10, 0, MF2_MAGICBEING);
    int sqd = givesquad(c, 0);
    // One below the capacity of 40; the next soldier fills it.
    for (int i = 0; i < 39; i++) newtroop(soldier, N, 2, sqd);
    EXPECT_EQ(leadok(c), 0);
    newtroop(soldier, N, 2, sqd);
    EXPECT_EQ(leadok(c), 1);
    newtroop(ghost, N, 2, givesquad(c, 3));
    newtroop(golem, N, 2, sqd);
    // Counts the led units of all three classes: 40 soldiers, the ghost and the golem.
    EXPECT_EQ(totcomunits(c), 42);
    EXPECT_EQ(leadok(c), 1);  // capacities of 0 are used up at once
    EXPECT_EQ(nbrofsquads(c), 2);

    // leadok gives 1 only when no class has room left. Here the 40 ordinary places are taken, but
    // the 40 for undead are empty, so the answer is 0. A bad commander number counts as having no
    // room and no squads.
    commander(0, MF2_OKUNDEADLEADER);  // room for undead left
    sqd = givesquad(c, 0);
    for (int i = 0; i < 40; i++) newtroop(soldier, N, 2, sqd);
    EXPECT_EQ(leadok(c), 0);
    EXPECT_EQ(leadok(-1), 1);
    EXPECT_EQ(nbrofsquads(-1), 0);
    EXPECT_EQ(nbrofsquads(c + 1), 0);
}

// A unit counts in one class only: unholy before magic being, and a type
// outside the table as ordinary; a commander's room for it is his capacity
// in that class.
TEST_F(Caps, LeadershipClassOfAType)
{
    commander(0, MF2_SUPERIORUNDEADLEADER | MF2_GOODMAGICLEADER);  // 40 ordinary, 160 undead, 80 magic
    // The case of an undead type without MF2_UNHOLY shows that the class is decided by that mark
    // and not by MF_UNDEAD.
    struct Case {
        const char *what;
        int type, lclass, cap;
    } cases[] = {
        {"ordinary", newtype(), LC_NORMAL, 40},
        {"unholy", newtype(10, MF_UNDEAD, MF2_UNHOLY), LC_UNDEAD, 160},
        {"magic being", newtype(10, 0, MF2_MAGICBEING), LC_MAGIC, 80},
        {"unholy magic being", newtype(10, 0, MF2_UNHOLY | MF2_MAGICBEING), LC_UNDEAD, 160},
        {"undead without the unholy mark", newtype(10, MF_UNDEAD, 0), LC_NORMAL, 40},
        {"negative type", -1, LC_NORMAL, 40},
        {"past the table", MAXMONSTER, LC_NORMAL, 40},
    };
    for (const auto &k : cases) {
        EXPECT_EQ(leadclass(k.type), k.lclass) << k.what;
        EXPECT_EQ(leadcap(c, k.type), k.cap) << k.what;
    }
    // The message names maxcomunits because leadcap gets its number from there and adds no check
    // of its own in front.
    EXPECT_EXIT(leadcap(-1, 0), testing::ExitedWithCode(1), "maxcomunits: bad cnr");
}

TEST_F(Caps, MagicClasses)
{
    // hasmagic looks at the commander's own paths, so a boosting item alone does not count.
    // ismagic also needs affliction 25 to be absent. ismage wants a path other than holy, which is
    // index 8, and ispriest wants the holy one; both fail under that affliction.
    struct Case {
        const char *what;
        std::function<void(C &)> setup;
        int has, is, mage, priest;
    } cases[] = {
        {"no magic", [](C &) {}, 0, 0, 0, 0},
        {"blood", [](C &c) { com[c.c].paths[7] = 1; }, 1, 1, 1, 0},
        {"holy", [](C &c) { com[c.c].paths[8] = 1; }, 1, 1, 0, 1},
        {"magic taken", [](C &c) { com[c.c].paths[0] = com[c.c].paths[8] = 1, unit[c.u].aff |= B(25); }, 1, 0, 0, 0},
        {"magic by items only", [](C &c) { c.wear(0, UFX_FIREBOOST, 3); }, 0, 0, 0, 0},
    };
    for (const auto &k : cases) {
        commander();
        k.setup(*this);
        EXPECT_EQ(hasmagic(c), k.has) << k.what;
        EXPECT_EQ(ismagic(c), k.is) << k.what;
        EXPECT_EQ(ismage(c), k.mage) << k.what;
        EXPECT_EQ(ispriest(c), k.priest) << k.what;
    }
    commander();
    EXPECT_EQ(hasitemspell(c), 0);
    int plain = newitem(ICLASS_MISC);
    com[c].items[2] = (int16_t)plain;
    EXPECT_EQ(hasitemspell(c), 0);
    int wand = newitem(ICLASS_MISC);
    // One item with a spell in any slot is enough; here the plain item in slot 2 must be passed
    // over to reach slot 5.
    item[wand].spell1 = "Fire Bolt";
    com[c].items[5] = (int16_t)wand;
    EXPECT_EQ(hasitemspell(c), 1);
    // These queries answer 0 for a bad or unused commander number, unlike the leadership ones,
    // which end the program.
    for (int f : {hasmagic(-1), ismagic(-1), ismage(MAXCOMS), ispriest(c + 1), hasitemspell(-1)}) EXPECT_EQ(f, 0);
}

TEST_F(Caps, PriestlyRitualLevels)
{
    // An undead priest reanimates at his holy level plus 1, a demon at the holy level: level 2
    // gives 3 and 2. A living priest gets his holy level only from LFX_HOLYREANIMATE, and loses it
    // again if the nation also has LFX_REANIMATION. That second key gives undead priests the
    // separate level of reanimlvl2.
    struct Case {
        const char *what;
        uint32_t mflags;
        int holy, death;
        // Nation attributes to set; unused places are 0 and are skipped in the loop.
        int keys[3];
        int reanim, reanim2, spirits;
    } cases[] = {
        {"living priest", 0, 2, 0, {}, 0, 0, 0},
        {"undead priest", MF_UNDEAD, 2, 0, {}, 3, 0, 0},
        {"demon priest", MF_DEMON, 2, 0, {}, 2, 0, 0},
        {"living priest, holy reanimation", 0, 2, 0, {LFX_HOLYREANIMATE}, 2, 0, 0},
        {"living priest, reanimation kept for the dead", 0, 2, 0, {LFX_HOLYREANIMATE, LFX_REANIMATION}, 0, 0, 0},
        {"undead priest, reanimation", MF_UNDEAD, 2, 0, {LFX_REANIMATION}, 3, 2, 0},
        {"undead priest calls spirits", MF_UNDEAD, 2, 0, {LFX_CALLSPIRITS}, 3, 0, 3},
        {"demon priest calls spirits", MF_DEMON, 2, 0, {LFX_CALLSPIRITS}, 2, 0, 2},
        {"living death priest calls spirits", 0, 2, 1, {LFX_CALLSPIRITS}, 0, 0, 2},
        {"living priest calls none", 0, 2, 0, {LFX_CALLSPIRITS}, 0, 0, 0},
        {"no holy level", MF_UNDEAD, 0, 2, {LFX_CALLSPIRITS, LFX_REANIMATION}, 0, 0, 0},
    };
    for (const Case &k : cases) {
        commander(k.mflags);
        com[c].paths[8] = (int8_t)k.holy;
        com[c].paths[5] = (int8_t)k.death;
        for (int key : k.keys)
            if (key) natfx(N, key, 1);
        EXPECT_EQ(reanimlvl(c), k.reanim) << k.what;
        EXPECT_EQ(reanimlvl2(c), k.reanim2) << k.what;
        // Calling spirits needs the nation's key and a holy level. The undead and demons use the
        // same levels as for reanimation, while a living priest must also know death magic: holy 2
        // with death 1 gives 2, without death 0.
        EXPECT_EQ(callspiritlvl(c), k.spirits) << k.what;
    }
    EXPECT_EQ(reanimlvl(-1), 0);
    EXPECT_EQ(callspiritlvl(c + 1), 0);
}

TEST_F(Caps, HolinessAndSwimming)
{
    commander();
    // Shares the commander's type, so the differing answers below come from the commander link and
    // not from the type.
    int troop = newunit(t, N, 2);
    EXPECT_EQ(isholy(u), 0);
    com[c].paths[8] = 1;
    EXPECT_EQ(isholy(u), 1);
    unit[u].aff |= B(25);  // no priest without magic
    EXPECT_EQ(isholy(u), 0);
    unit[u].ben |= B(25);  // but a prophet
    EXPECT_EQ(isholy(u), 1);
    unit[troop].ben |= B(25);  // only a commander is a prophet
    EXPECT_EQ(isholy(troop), 0);
    // A type with MF_HOLY makes its units holy without any commander.
    int monk = newunit(newtype(10, MF_HOLY), N, 2);
    EXPECT_EQ(isholy(monk), 1);
    EXPECT_EQ(isholy(-1), 0);
    EXPECT_EQ(isholy(highestunit + 1), 0);

    // Each of the three flags is enough alone. This query is about the type, while canswim below
    // also weighs attributes, enchantments and the province.
    for (uint32_t f : {MF_AMPHIBIAN, MF_AQUATIC, MF_POORAMPHIBIAN}) EXPECT_EQ(monswim(newtype(10, f)), 1);
    EXPECT_EQ(monswim(newtype()), 0);
    EXPECT_EQ(monswim(-1), 0);

    // An aquatic unit is bound to the sea unless its type has UFX_LEAVESEA.
    int fish = newunit(newtype(10, MF_AQUATIC), N, 2);
    EXPECT_EQ(canleavesea(fish), 0);
    EXPECT_EQ(canleavesea(troop), 1);
    int walker = newtype(10, MF_AQUATIC);
    typefx(walker, UFX_LEAVESEA, 1);
    EXPECT_EQ(canleavesea(newunit(walker, N, 2)), 1);
    EXPECT_EQ(canleavesea(-1), 0);

    // UFX_NOSEA of 100 cancels the swimming attribute but not the amphibian flag, and 99 cancels
    // nothing. A global enchantment 59 helps although another nation owns it. The holy way needs
    // four things at once: a holy unit, LFX_HOLYSWIM for its nation, its own nation's Sovrant in
    // the province, and a strength above 0. The last cases each take away one of them.
    struct Case {
        const char *what;
        std::function<void(C &, int)> setup;
        int want;
    } cases[] = {
        {"a land unit", [](C &, int) {}, 0},
        {"an amphibian", [](C &, int x) { monster[unit[x].type].mflags |= MF_AMPHIBIAN; }, 1},
        {"an amphibian that shuns the sea", [](C &, int x) { monster[unit[x].type].mflags |= MF_AMPHIBIAN, C::typefx(unit[x].type, UFX_NOSEA, 100); }, 1},
        {"a swimmer", [](C &, int x) { C::typefx(unit[x].type, UFX_SWIMMING, 1); }, 1},
        {"a swimmer that shuns the sea", [](C &, int x) { C::typefx(unit[x].type, UFX_SWIMMING, 1), C::typefx(unit[x].type, UFX_NOSEA, 100); }, 0},
        {"a swimmer that dislikes the sea", [](C &, int x) { C::typefx(unit[x].type, UFX_SWIMMING, 1), C::typefx(unit[x].type, UFX_NOSEA, 99); }, 1},
        {"under Thetis' Blessing", [](C &c, int) { c.global(59, OTHER); }, 1},
        {"holy in its own Sovrant",
         [](C &, int x) { monster[unit[x].type].mflags |= MF_HOLY, C::natfx(N, LFX_HOLYSWIM, 1), land[2].sovnation = N, land[2].sovstr = 1; }, 1},
        {"holy in its own Sovrant of no strength",
         [](C &, int x) { monster[unit[x].type].mflags |= MF_HOLY, C::natfx(N, LFX_HOLYSWIM, 1), land[2].sovnation = N; }, 0},
        {"holy in a foreign Sovrant",
         [](C &, int x) { monster[unit[x].type].mflags |= MF_HOLY, C::natfx(N, LFX_HOLYSWIM, 1), land[2].sovnation = OTHER, land[2].sovstr = 1; }, 0},
        {"holy of a nation that does not walk the sea",
         [](C &, int x) { monster[unit[x].type].mflags |= MF_HOLY, land[2].sovnation = N, land[2].sovstr = 1; }, 0},
        {"unholy in its own Sovrant", [](C &, int) { C::natfx(N, LFX_HOLYSWIM, 1), land[2].sovnation = N, land[2].sovstr = 1; }, 0},
    };
    for (const auto &k : cases) {
        fresh();
        int x = newunit(newtype(), N, 2);
        k.setup(*this, x);
        EXPECT_EQ(canswim(x), k.want) << k.what;
    }
    EXPECT_EQ(canswim(-1), 0);
}

TEST_F(Caps, Afflictions)
{
    commander();
    EXPECT_EQ(nbrofaffl(u), 0);
    unit[u].aff = B(0) | B(4) | B(12) | B(18) | B(31);
    EXPECT_EQ(nbrofaffl(u), 5);
    // With every bit set the count is 14, so the other 18 bits of the word are flags that must not
    // be reported as afflictions.
    unit[u].aff = ~0u;
    EXPECT_EQ(nbrofaffl(u), 14);
    unit[u].aff = B(1) | B(2) | B(27) | B(28) | B(29);  // not afflictions
    EXPECT_EQ(nbrofaffl(u), 0);
    EXPECT_EQ(nbrofaffl(-1), 0);
}

TEST_F(Caps, CommanderLists)
{
    int ty = newtype();
    // All four get the same order, so nation, province and being alive are the only things that
    // tell them apart.
    int a = newcom(ty, N, 2), b = newcom(ty, N, 3), d = newcom(ty, OTHER, 2), dead = newcom(ty, N, 2);
    com[a].hostord = com[b].hostord = com[d].hostord = com[dead].hostord = 9;
    unit[body(dead)].hp = 0;
    // For nation and province, -1 means any. The lowest matching commander number is returned, and
    // -1 if there is none.
    EXPECT_EQ(findcomorder(-1, -1, 9), a);
    EXPECT_EQ(findcomorder(OTHER, -1, 9), d);
    EXPECT_EQ(findcomorder(N, 3, 9), b);
    EXPECT_EQ(findcomorder(OTHER, 3, 9), -1);
    EXPECT_EQ(findcomorder(-1, -1, 1), -1);
    // Three and not four: the dead commander is left out, though comnation below still knows his
    // nation.
    EXPECT_EQ(nbrcomorder(-1, -1, 9), 3);
    EXPECT_EQ(nbrcomorder(N, -1, 9), 2);
    EXPECT_EQ(nbrcomorder(-1, 2, 9), 2);

    EXPECT_EQ(comnation(d), OTHER);
    EXPECT_EQ(comnation(dead), N);
    EXPECT_EQ(comnation(-1), -1);
    EXPECT_EQ(comnation(highestcom + 1), -1);
    EXPECT_EQ(comnation(MAXCOMS), -1);

    com[a].hosta1 = 7;
    // For these four orders hosta1 is the province the commander is going to; for others comdest
    // gives -1 even if hosta1 is still filled.
    for (int order : {1, 2, 46, 47}) {
        com[a].hostord = (int8_t)order;
        EXPECT_EQ(comdest(a), 7) << "order " << order;
    }
    com[a].hostord = 9;
    EXPECT_EQ(comdest(a), -1);
    // A real movement order, so that the -1 can only come from his being dead.
    com[dead].hostord = 1;
    com[dead].hosta1 = 7;
    EXPECT_EQ(comdest(dead), -1);
    EXPECT_EQ(comdest(-1), -1);

    com[b].items[7] = 12;
    EXPECT_EQ(hasitem(b, 12), 1);
    EXPECT_EQ(hasitem(b, 13), 0);
    EXPECT_EQ(hasitem(b, 0), 0);  // an empty slot is no item
    EXPECT_EQ(hasitem(-1, 12), 0);

    int caster = body(a);
    enchant(30, -1, N);
    // The enchantment just made sits at highestench, so its caster must be set before the next
    // enchant() call.
    ench[highestench].unr = caster;
    enchant(31, -1, N);
    ench[highestench].unr = caster;
    enchant(32, 4, N);  // in a province
    ench[highestench].unr = caster;
    enchant(33, -1, N);
    ench[highestench].unr = caster;
    ench[highestench].id = 0;  // ended
    enchant(34, -1, N);
    ench[highestench].unr = body(b);
    // Counted are enchantments in force, without a province and cast by this very unit: 30 and 31.
    // Number 34 has the same owner nation but another caster.
    EXPECT_EQ(nbrofglobals(caster), 2);
    EXPECT_EQ(nbrofglobals(body(d)), 0);
}

TEST_F(Caps, ProvinceCounts)
{
    land[1].sovnation = N, land[1].sovstr = 3;
    land[2].sovnation = N, land[2].sovstr = 0;
    land[3].sovnation = N, land[3].sovstr = 1;
    land[4].sovnation = OTHER, land[4].sovstr = 5;
    land[11].sovnation = N, land[11].sovstr = 9;  // off the map
    // A province gives 10 plus its strength: 10 + 3 and 10 + 1 make 24. Province 2 has strength 0
    // and gives nothing, not even the 10, and province 11 lies past the last one.
    EXPECT_EQ(totsov(N), 13 + 11);
    EXPECT_EQ(totsov(OTHER), 15);
    prov(1, N, 100);
    prov(2, N, 100);
    prov(3, OTHER, 100);
    // Whoever holds the fortress holds the province for these counts. Nation 70 so has provinces 1
    // to 4, and the owner of 3 and 4 is left with none.
    land[3].castle = N;
    land[4].castle = N, land[4].owner = OTHER;
    land[1].flags = 0x0b;  // three victory points and another flag
    land[2].flags = 2;
    land[5].flags = 1;
    EXPECT_EQ(nbroflands(N), 4);
    EXPECT_EQ(nbroflands(OTHER), 0);
    // The remaining six of the ten provinces, 5 to 10, which neither nation holds.
    EXPECT_EQ(nbroflands(25), 6);
    // The low two bits of the flags are the points: 0x0b gives 3 and 2 gives 2, so 5. With -1 the
    // ownerless province 5 adds its 1.
    EXPECT_EQ(victpoints(N), 5);
    EXPECT_EQ(victpoints(-1), 6);
    land[2].temple = land[3].temple = land[5].temple = 1;
    // Province 3 counts through its fortress; the temple in province 5 belongs to nobody.
    EXPECT_EQ(nbroftemples(N), 2);
}

TEST_F(Caps, FortressesAndBuildings)
{
    int quick = newfort(10, 0, 100, 3);
    // The cost is (build time + 1) * 200, here (3 + 1) * 200.
    EXPECT_EQ(fortcost(N, quick), 800);
    EXPECT_EQ(fortcost(N, 0), (fort[0].buildtime + 1) * 200);
    EXPECT_EQ(fortdef(quick, 2), 100);
    // Enchantment 69 raises the defence from 100 to 300 in its own province, whoever cast it.
    // Another province, or -1 for none, keeps the plain value.
    enchant(69, 2, OTHER);
    EXPECT_EQ(fortdef(quick, 2), 300);
    EXPECT_EQ(fortdef(quick, 3), 100);
    EXPECT_EQ(fortdef(quick, -1), 100);
    EXPECT_EXIT(fortcost(-1, quick), testing::ExitedWithCode(1), "fortcost");
    EXPECT_EXIT(fortcost(N, MAXFORT), testing::ExitedWithCode(1), "fortcost");
    EXPECT_EXIT(fortdef(-1, 2), testing::ExitedWithCode(1), "fortdef");

    EXPECT_EQ(labcost(N), 500);
    EXPECT_EQ(templecost(N), 400);
    natfx(N, LFX_LABCOST, 300);
    natfx(N, LFX_TEMPLECOST, 250);
    // A value of 0 or less is not taken as a price, so this nation keeps the standard 500.
    natfx(OTHER, LFX_LABCOST, -5);
    EXPECT_EQ(labcost(N), 300);
    EXPECT_EQ(templecost(N), 250);
    EXPECT_EQ(labcost(OTHER), 500);

    // A buildable value of 999 rules a fortress out, while 998 does not. The special flag must
    // match in both directions: ordinary nations cannot build special forts, and a nation with
    // special forts cannot build plain ones.
    struct Case {
        const char *what;
        int flags, buildable;
        bool uw, special;
        int want;
    } cases[] = {
        {"plain", 0, 0, false, false, 1},
        {"cannot be built", 0, 999, false, false, 0},
        {"nearly unbuildable", 0, 998, false, false, 1},
        {"not under the sea, a land nation", FORT_NOTUW, 0, false, false, 1},
        {"not under the sea, a sea nation", FORT_NOTUW, 0, true, false, 0},
        {"only under the sea, a land nation", FORT_UWONLY, 0, false, false, 0},
        {"only under the sea, a sea nation", FORT_UWONLY, 0, true, false, 1},
        {"plain, for a sea nation", 0, 0, true, false, 1},
        {"special, for others", FORT_SPECIAL, 0, false, false, 0},
        {"special, for its nations", FORT_SPECIAL, 0, false, true, 1},
        {"plain, for a special nation", 0, 0, false, true, 0},
    };
    for (const Case &k : cases) {
        // Needed for each case because the nation attributes set below would otherwise carry over
        // to the next one.
        fresh();
        int f = newfort(10, 0, 0, 0, k.flags, k.buildable);
        if (k.uw) natfx(N, LFX_UWNATION, 1);
        if (k.special) natfx(N, LFX_SPECIALFORTS, 1);
        EXPECT_EQ(canbuildfort(N, f), k.want) << k.what;
        EXPECT_EQ(isuwnation(N), k.uw ? 1 : 0) << k.what;
    }
    EXPECT_EQ(canbuildfort(N, -1), 0);
    EXPECT_EQ(canbuildfort(N, MAXFORT), 0);
}

TEST_F(Caps, FortressTypeByTerrain)
{
    // Province -1 asks for the capital: the start fort, else the default one, else type 1, with
    // terrain ignored. On land a type named for the terrain wins over the default, and forest is
    // tried before mountain. At sea only the type for that depth will do: neither the default nor
    // the shallow type stands in for a missing one, and the answer is 0.
    struct Case {
        const char *what;
        uint32_t spec;
        int lnr;
        std::vector<std::pair<int, int>> keys;
        int want;
    } cases[] = {
        {"nothing named", 0, 2, {}, 1},
        {"capital, nothing named", 0, -1, {}, 1},
        {"capital, default named", 0, -1, {{LFX_DEFAULTFORT, 7}}, 7},
        {"capital type", GEO_FOREST, -1, {{LFX_DEFAULTFORT, 7}, {LFX_STARTFORT, 9}, {LFX_FORESTFORT, 4}}, 9},
        {"capital ignores the terrain", GEO_SEA, -1, {{LFX_UWFORT, 4}}, 1},
        {"default", GEO_FOREST, 2, {{LFX_DEFAULTFORT, 7}}, 7},
        {"forest", GEO_FOREST, 2, {{LFX_DEFAULTFORT, 7}, {LFX_FORESTFORT, 4}}, 4},
        {"mountain", GEO_MOUNTAIN, 2, {{LFX_MOUNTAINFORT, 5}}, 5},
        {"forest before mountain", GEO_MOUNTAIN | GEO_FOREST, 2, {{LFX_MOUNTAINFORT, 5}, {LFX_FORESTFORT, 4}}, 4},
        {"forest named none, mountain", GEO_MOUNTAIN | GEO_FOREST, 2, {{LFX_MOUNTAINFORT, 5}}, 5},
        {"swamp", GEO_SWAMP, 2, {{LFX_SWAMPFORT, 6}}, 6},
        {"farm", GEO_FARM, 2, {{LFX_FARMFORT, 8}}, 8},
        {"cave", GEO_CAVE, 2, {{LFX_CAVEFORT, 10}}, 10},
        {"a type for another terrain", GEO_SWAMP, 2, {{LFX_FARMFORT, 8}}, 1},
        {"sea", GEO_SEA, 2, {{LFX_UWFORT, 11}, {LFX_DEEPFORT, 12}, {LFX_DEFAULTFORT, 7}}, 11},
        {"deep sea", GEO_SEA | GEO_DEEPSEA, 2, {{LFX_UWFORT, 11}, {LFX_DEEPFORT, 12}}, 12},
        {"sea, none named", GEO_SEA, 2, {{LFX_DEFAULTFORT, 7}}, 0},
        {"deep sea, only shallow named", GEO_SEA | GEO_DEEPSEA, 2, {{LFX_UWFORT, 11}}, 0},
    };
    for (const Case &k : cases) {
        fresh();
        // Terrain is set on province 2 even for the capital cases, which must not look at it.
        geo[2].spec = k.spec;
        for (auto [id, v] : k.keys) natfx(N, id, v);
        EXPECT_EQ(forttype(N, k.lnr), k.want) << k.what;
    }
}

TEST_F(Caps, CalendarAndMonsterRows)
{
    // Each row is turn, month, season. The month is the turn modulo 12 and the season the month
    // divided by 3: turn 20 gives month 8 and season 2. A turn below 0 counts as 0.
    int turns[][3] = {{-5, 0, 0}, {0, 0, 0}, {2, 2, 0}, {3, 3, 1}, {11, 11, 3}, {13, 1, 0}, {20, 8, 2}};
    for (auto &tm : turns) {
        curturn = tm[0];
        EXPECT_EQ(getmonth(), tm[1]) << "turn " << tm[0];
        EXPECT_EQ(getseason(), tm[2]) << "turn " << tm[0];
    }
    // The test overwrites the sprite of every row, the built-in ones too, so the whole table is
    // saved here and copied back at the end.
    auto keep = std::make_unique<monsterrow[]>(MAXMONSTER);
    memcpy(keep.get(), monster, sizeof monster);
    for (int i = 0; i < MAXMONSTER; i++) monster[i].sprite = 0;
    EXPECT_EQ(nbrofmontypes(), MAXMONSTER);
    monster[40].sprite = -1;
    monster[900].sprite = -1;
    // The count stops at the first row with sprite -1; the mark at 900 is not reached.
    EXPECT_EQ(nbrofmontypes(), 40);
    memcpy(monster, keep.get(), sizeof monster);
}

TEST_F(Caps, StartingAges)
{
    // The base is limit / 3 + 4, but + 1 at limit 9: 50 gives 16 + 4 = 20. Magic adds levels *
    // limit / divisor, with the limit held between 40 and 750. The divisor grows with the limit,
    // for mages 7, 9, 12 and for priests 5, 6, 8. Mage 2 with limit 2000 is 670 + 2 * 750 / 12 =
    // 795. Of the mage and priest parts only the larger counts, 50 / 5 rather than 50 / 7.
    struct Case {
        const char *what;
        std::function<void(C &, int)> setup;
        // The superior leader's 25 extra years become 50 at limit 500. A fixed start age replaces
        // the whole sum, the extra years of UFX_OLDER included, and is raised to 0 if negative.
        int want;
    } cases[] = {
        {"limit 50", [](C &, int) {}, 50 / 3 + 4},
        {"limit 9", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 9); }, 9 / 3 + 1},
        {"limit 11", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 11); }, 11 / 3 + 4},
        {"mage of 2 paths, limit 30", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 30), settriple(t, 0, 1), settriple(t, 5, 1); }, 14 + 2 * 40 / 7},
        {"priest 2, limit 50", [](C &, int t) { settriple(t, 8, 2); }, 20 + 2 * 50 / 5},
        {"mage 1 and priest 1 take the larger", [](C &, int t) { settriple(t, 0, 1), settriple(t, 8, 1); }, 20 + 50 / 5},
        {"random magic counts", [](C &, int t) { settriple(t, MM_RANDOM, 2); }, 20 + 2 * 50 / 7},
        {"mage 2, limit 300", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 300), settriple(t, 1, 2); }, 104 + 2 * 300 / 9},
        {"priest 3, limit 300", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 300), settriple(t, 8, 3); }, 104 + 3 * 300 / 6},
        {"mage 2, limit 600", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 600), settriple(t, 1, 2); }, 204 + 2 * 600 / 12},
        {"mage 2, limit 2000", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 2000), settriple(t, 1, 2); }, 670 + 2 * 750 / 12},
        {"priest 2, limit 2000", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 2000), settriple(t, 8, 2); }, 670 + 2 * 750 / 8},
        {"good leader", [](C &, int t) { monster[t].mflags2 |= MF2_GOODLEADER; }, 20 + 5},
        {"expert leader", [](C &, int t) { monster[t].mflags2 |= MF2_EXPERTLEADER; }, 20 + 10},
        {"superior leader", [](C &, int t) { monster[t].mflags2 |= MF2_SUPERIORLEADER; }, 20 + 25},
        {"superior leader, limit 500", [](C &, int t) { C::typefx(t, UFX_MAXAGE, 500), monster[t].mflags2 |= MF2_SUPERIORLEADER; }, 170 + 50},
        {"older", [](C &, int t) { C::typefx(t, UFX_OLDER, 12); }, 32},
        {"fixed age", [](C &, int t) { C::typefx(t, UFX_STARTAGE, 300), C::typefx(t, UFX_OLDER, 12); }, 300},
        {"fixed age below 0", [](C &, int t) { C::typefx(t, UFX_STARTAGE, -1); }, 0},
    };
    // Innate magic from an otherwise empty monster magic table.
    auto keeptab = std::make_unique<monmagicrow[]>(MAXMONMAGIC);
    memcpy(keeptab.get(), monmagictab, sizeof monmagictab);
    for (const auto &k : cases) {
        fresh();
        // Put back for each case, since the setups add their own magic to the table.
        monmagictab[0] = {-1, 0xffff, -1};
        int ty = newtype();
        k.setup(*this, ty);
        EXPECT_EQ(startage(ty), k.want) << k.what;
    }
    memcpy(monmagictab, keeptab.get(), sizeof monmagictab);
    // A negative type gets the standard 20, while one past the table is fatal.
    EXPECT_EQ(startage(-1), 20);
    EXPECT_EXIT(startage(MAXMONSTER), testing::ExitedWithCode(1), "startage: bad mnr");

    // The die of the ageing attribute is rolled even when a fixed age wins.
    int ty = newtype();
    typefx(ty, UFX_AGEDIE, 6);
    typefx(ty, UFX_STARTAGE, 40);
    seedrnd(5);
    // A changed generator state proves that a number was drawn. Skipping the roll for fixed ages
    // would shift the random numbers that follow.
    rngstaterec before = rngstate;
    EXPECT_EQ(startage(ty), 40);
    EXPECT_NE(memcmp(&before, &rngstate, sizeof before), 0);
    int dice = newtype();
    typefx(dice, UFX_AGEDIE, 6);
    // The base of 20 plus a die that shows at least 1.
    for (int i = 0; i < 20; i++) EXPECT_GE(startage(dice), 21);
}

TEST_F(Caps, AgeingByFirePath)
{
    // Fire burns k years a level, k = min(limit, 100) / 20 but at least 1,
    // taken from the limit after nature has raised it.
    struct Case {
        int limit, fire, nature, want;
    } cases[] = {
        {50, 2, 0, 46}, {30, 1, 0, 29}, {10, 3, 0, 7},   {19, 1, 0, 18},
        {100, 4, 0, 80}, {200, 2, 0, 190}, {50, 1, 2, 95}, {50, 0, 1, 75},
    };
    // Each nature level adds half of the original limit. Limit 50 with nature 2 becomes 100, so k
    // is 100 / 20 = 5 and fire 1 leaves 95; k taken from the unraised 50 would be 2. Limit 30 has
    // k = 1 and gives 29.
    for (const Case &k : cases) {
        commander();
        typefx(t, UFX_MAXAGE, k.limit);
        com[c].paths[PATH_FIRE] = (int8_t)k.fire;
        com[c].paths[PATH_NATURE] = (int8_t)k.nature;
        EXPECT_EQ(getmaxage(u), k.want) << "limit " << k.limit << " fire " << k.fire << " nature " << k.nature;
    }
    commander(MF_UNDEAD);  // the dead do not burn away
    com[c].paths[PATH_FIRE] = 3;
    // Undead have a limit of 500 here without any attribute naming it.
    EXPECT_EQ(getmaxage(u), 500);
}

TEST_F(Caps, AssetValue)
{
    kingdom[N].gold = 500;
    kingdom[N].bid[1] = 30;
    kingdom[N].bid[4] = 20;
    // Gold offered in bids still counts as the nation's: 500 + 30 + 20.
    EXPECT_EQ(kdv(N), 550);
    kingdom[N].treasury[0] = 2;  // 30
    kingdom[N].treasury[3] = 1;  // 10
    kingdom[N].treasury[7] = 50;  // blood slaves are worth nothing
    // Gems are worth 15 each in slot 0 and 10 in slot 3, together 40. The alchemy rate of 50
    // percent then adds 20, so the total is 610.
    EXPECT_EQ(kdv(N), 550 + 40 + 40 * 50 / 100);

    int ty = newtype();
    int a = newcom(ty, N, 2), dead = newcom(ty, N, 2), foreign = newcom(ty, OTHER, 2);
    com[a].gems[4] = 1;      // 8
    com[dead].gems[4] = 10;  // not counted
    unit[body(dead)].hp = 0;
    com[foreign].gems[4] = 10;
    // One gem carried by the living commander adds 8, making 48. Those of the dead and of the
    // foreign commander must not appear in the sum.
    EXPECT_EQ(kdv(N), 550 + 48 + 48 * 50 / 100);

    // Gems set aside for a monthly ritual count in the spell's first path.
    spell[3].path[0] = 1;
    // Order 60 keeps the spell number in hosta1 and the gems set aside in hosta2. Five of them in
    // path 1 add 20, so the gem value is 68.
    com[a].hostord = 60;
    com[a].hosta1 = 3;
    com[a].hosta2 = 5;  // 20
    EXPECT_EQ(kdv(N), 550 + 68 + 68 * 50 / 100);
    com[a].hostord = 9;  // another order keeps nothing aside here
    EXPECT_EQ(kdv(N), 550 + 48 + 48 * 50 / 100);

    // The best alchemist sets the rate.
    com[a].items[0] = (int16_t)newitem(ICLASS_MISC, UFX_ALCHEMY, 30);
    com[foreign].items[0] = (int16_t)newitem(ICLASS_MISC, UFX_ALCHEMY, 90);
    // The alchemist's 30 is added to the standard 50. The 90 belongs to another nation's commander
    // and is ignored.
    EXPECT_EQ(kdv(N), 550 + 48 + 48 * 80 / 100);
    com[a].items[0] = (int16_t)newitem(ICLASS_MISC, UFX_ALCHEMY, -40);
    // A negative bonus does not push the rate below 50.
    EXPECT_EQ(kdv(N), 550 + 48 + 48 * 50 / 100);

    // Recruits queued where the nation holds the fortress.
    monster[ty].gcost = 15;
    int boss = newtype();
    monster[boss].gcost = 70;
    land[3].castle = N;
    // nuque tells how many entries of uque are in use; cque is the one commander in the queue.
    land[3].nuque = 2;
    land[3].uque[0] = land[3].uque[1] = (int16_t)ty;
    land[3].ncque = 1;
    land[3].cque = (int16_t)boss;
    land[4].nuque = 1;  // held by another
    land[4].uque[0] = (int16_t)ty;
    // Two recruits at 15 and a commander at 70 make the last 100. Their price is added in full,
    // outside the alchemy rate.
    EXPECT_EQ(kdv(N), 550 + 48 + 48 * 50 / 100 + 100);
    land[3].uque[1] = 3000;
    EXPECT_EXIT(kdv(N), testing::ExitedWithCode(1), "kdv: bad m");
    // Put back so that the spell's path is the only thing wrong in the next call. Path 8 is holy
    // and has no gem to value.
    land[3].uque[1] = (int16_t)ty;
    com[a].hostord = 60;
    spell[3].path[0] = 8;
    EXPECT_EXIT(kdv(N), testing::ExitedWithCode(1), "kv: bad mt0");
}

TEST_F(Caps, AlchemistsStoneCountsLess)
{
    // The stone is found by its name from row 1 on.
    itemrow keep = item[1];
    item[1] = itemrow{};
    item[1].name = "Alchemist's Stone";
    item[1].type = ICLASS_MISC;
    item[1].spell1 = item[1].spell2 = "";
    item[1].fxid[0] = UFX_ALCHEMY;
    item[1].fxval[0] = 60;
    kingdom[N].treasury[0] = 10;  // 150
    int a = newcom(newtype(), N, 2);
    com[a].items[0] = 1;
    // Ten gems at 15 are 150. The stone's bonus of 60 counts as 10 only, so the rate is 60 percent
    // and the sum 240.
    EXPECT_EQ(kdv(N), 150 + 150 * (50 + 10) / 100);
    int b = newcom(newtype(), N, 2);
    com[b].items[0] = (int16_t)newitem(ICLASS_MISC, UFX_ALCHEMY, 30);
    // The best bonus is taken after the stone's has been reduced: 30 beats 10, and the two are not
    // added.
    EXPECT_EQ(kdv(N), 150 + 150 * (50 + 30) / 100);
    item[1] = keep;
}

TEST_F(Caps, PlayersAndMercenaries)
{
    // Controller values 1 and 2 mean that the nation takes part; 0, 3 and the negative ones do
    // not.
    int ctl[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {-1, 0}, {-2, 0}, {-3, 0}};
    for (auto &k : ctl) {
        kingdom[N].controller = (int16_t)k[0];
        EXPECT_EQ(isplaying(N), k[1]) << "controller " << k[0];
    }
    // Number 80 is outside the playing nations, so its controller value is not enough.
    kingdom[80].controller = 1;
    EXPECT_EQ(isplaying(80), 0);
    EXPECT_EQ(isplaying(-1), 0);

    kingdom[N].bid[0] = 10;
    kingdom[N].bid[2] = 1;
    kingdom[N].bid[3] = -4;
    // With slot -1 the positive bids are counted: 10 and 1, but not -4. A slot number asks about
    // that one alone.
    EXPECT_EQ(recmercs(N, -1), 2);
    EXPECT_EQ(recmercs(N, 2), 1);
    EXPECT_EQ(recmercs(N, 3), 0);
    EXPECT_EQ(recmercs(OTHER, -1), 0);
    EXPECT_EXIT(recmercs(-1, -1), testing::ExitedWithCode(1), "recmercs: bad p");

    EXPECT_EQ(nbrofmercs(), 0);
    mercslot[0].cnr = 4, mercslot[0].turnsleft = 0;
    mercslot[1].cnr = 5, mercslot[1].turnsleft = 1;
    mercslot[2].cnr = 6, mercslot[2].turnsleft = 2;
    mercslot[3].cnr = -1, mercslot[3].turnsleft = 0;
    EXPECT_EQ(nbrofmercs(), 2);
}

TEST_F(Caps, NationsOfAnEra)
{
    // The whole nation table is marked unused first, so only the rows made below can be counted.
    for (int n = 0; n < MAXNATION; n++) nation[n] = nationrow{}, nation[n].inuse = NATIONUNUSED;
    auto row = [](int n, const char *name, int era) {
        nation[n].inuse = 0;
        snprintf(nation[n].name, sizeof nation[n].name, "%s", name);
        nation[n].era = era;
    };
    row(1, "Alpha", 2);
    row(2, "Beta", 2);
    row(3, "Gamma", 1);
    row(24, "Special", 2);
    row(40, "Beta", 2);  // a later row of the same nation replaces row 2
    row(41, "Alpha", 3);
    row(42, "Delta", 2);
    nation[42].inuse = NATIONUNUSED;
    int kept = dbglevel;
    // The counted nations are written to the log at this debug level; the old level is put back at
    // the end.
    dbglevel = 1;
    // Alpha and Beta count. Row 24 is left out although its era fits, and row 42 is unused.
    // Alpha's row of era 3 does not replace the one of era 2, so it is counted for its own era.
    EXPECT_EQ(eranations(2), 2);
    EXPECT_EQ(eranations(1), 1);
    EXPECT_EQ(eranations(3), 1);
    std::string log = slurp(dir.path("log.txt"));
    EXPECT_NE(log.find("era 2 ok 1 for Alpha\nera 2 ok 2 for Beta\n"), std::string::npos) << log;
    allowedlist = 1;
    // With the list switched on only row 40 is permitted. The result 1 shows that Beta is counted
    // by its later row, as row 2 is not on the list.
    allowedplayer[40] = 1;
    EXPECT_EQ(eranations(2), 1);
    dbglevel = kept;
}

TEST_F(Caps, ProvinceTests)
{
    geo[3].spec = GEO_SEA;
    EXPECT_EQ(isstorm(2), 0);
    // The battle's weather applies to whichever land province is asked about, while a sea province
    // has neither storm nor rain.
    btlstate.storm = 1;
    btlstate.rain = 1;
    EXPECT_EQ(isstorm(2), 1);
    EXPECT_EQ(israin(2), 1);
    EXPECT_EQ(isstorm(3), 0);
    EXPECT_EQ(israin(3), 0);
    EXPECT_EQ(isstorm(-1), 0);
    // Cleared so that the rain found below can only come from enchantment 7, which works in its
    // own province and, again, not at sea.
    btlstate.storm = btlstate.rain = 0;
    enchant(7, 2, OTHER);
    enchant(7, 3, OTHER);
    EXPECT_EQ(israin(2), 1);
    EXPECT_EQ(israin(3), 0);
    EXPECT_EQ(israin(4), 0);
    EXPECT_EQ(israin(-1), 0);

    link(2, 4);
    link(2, 5);
    // Two land neighbours do not make a coast; the sea province linked next does.
    EXPECT_EQ(lic(2), 0);
    link(2, 3);
    EXPECT_EQ(lic(2), 1);
    EXPECT_EQ(lic(3), 0);  // the sea itself is no coast
    EXPECT_EXIT(lic(-1), testing::ExitedWithCode(1), "lic: bad lnr");
    EXPECT_EQ(isnbor(2, 5), 1);
    // link() joins both provinces, so the question can be asked from either side.
    EXPECT_EQ(isnbor(5, 2), 1);
    EXPECT_EQ(isnbor(4, 5), 0);
    // The neighbours were entered in the order 4, 5, 3. A 0 in the second place hides 5 and
    // everything after it.
    geo[2].nbor[1] = 0;  // the list ends here
    EXPECT_EQ(isnbor(2, 5), 0);
    EXPECT_EQ(isnbor(-1, 2), 0);

    addsite(2, LFX_GOLD, 1);
    addsite(2, LFX_GOLD, 1, 0);
    addsite(2, LFX_GOLD, 1);
    // Three sites were added, but the second is still undiscovered.
    EXPECT_EQ(foundsites(2), 2);
    land[2].site[1] = 0;  // the list ends at an empty slot
    // The third site is discovered but lies behind the empty slot, so it is no longer reached.
    EXPECT_EQ(foundsites(2), 1);
    // A discovered site in a province past the last one does not count, and province 0 has none
    // either.
    land[11].site[0] = FIRSTSITE, land[11].sitefound[0] = 1;
    EXPECT_EQ(foundsites(11), 0);
    EXPECT_EQ(foundsites(0), 0);
}

}  // namespace
