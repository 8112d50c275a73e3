// Healing once a turn: disease, mending, recuperation and first shapes.
#include <gtest/gtest.h>

#include <functional>

#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/rules/afflict.h"
#include "host/bodies/healing.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

// An affliction bit. On the diseased regenerator it lifts the affliction chance from 10 to 60, so
// a roll of 59 strikes and 60 misses.
constexpr uint32_t FRAIL = 0x8000;
// The province of the test units. The laboratory goes here too, and the death report has to name
// it as Land2.
constexpr int P = 2;

using Heal = HostWorld;

// Each case runs unitheal on one unit whose type has a maximum of 10 hit points. The steered rolls
// fix the outcome, and the number of rolls is checked along with hit points and afflictions, so a
// roll added, dropped or moved fails the test even when the result looks right.
TEST_F(Heal, OneUnit)
{
    using draws::eq;
    using draws::ge;
    using draws::lt;
    // draw holds no copy of its rolls, just a view of an array that lives as long as cases. A Case
    // copied out to outlive that table would be left with a dangling list.
    struct Case {
        const char *name;
        uint32_t mflags, mflags2;
        std::function<void(int t, int u)> setup;
        int hp;
        uint32_t aff;
        std::initializer_list<draws::want> draw;
        int wanthp;
        uint32_t wantaff;
    };
    auto none = [](int, int) {};
    // Regeneration belongs to the type, so the setup needs t; age and home belong to the unit and
    // need u.
    auto regen = [](int t, int) { typefx(t, UFX_REGENERATION, 10); };
    auto lab = [](int, int) { land[P].lab = 1; };
    // Replaces the age of 20 that the loop gives each unit before it calls setup.
    auto old = [](int, int u) { unit[u].age = 200; };
    // The rolls are counted from 0 and succeed below the chance, so 14 strikes against 15 and 15
    // misses. After a hit the same bar is rolled against again: under it the affliction is grave,
    // otherwise common. The roll of 1000 is the wound roll, with a bar of 100 for 1 point out of
    // 10 and 300 for the 3 points of the homesick. A surplus of 7 leaves 7 / 2 = 3, hence 17
    // becomes 13.
    Case cases[] = {
        {"healthy below the maximum", 0, 0, none, 4, 0, {}, 10, 0},
        {"above the maximum loses half the surplus", 0, 0, none, 17, 0, {}, 13, 0},
        {"never heals", MF_NOHEAL, 0, none, 4, 0, {}, 4, 0},
        {"never heals, magic being in a laboratory", MF_NOHEAL, MF2_MAGICBEING, lab, 4, 0, {}, 10, 0},
        {"never heals, magic being, no laboratory", MF_NOHEAL, MF2_MAGICBEING, none, 4, 0, {}, 4, 0},
        {"never heals, in a laboratory but no magic being", MF_NOHEAL, 0, lab, 4, 0, {}, 4, 0},
        {"a diseased demon is cured and heals", MF_DEMON, 0, none, 4, AFF_DISEASED, {}, 10, 0},
        {"a diseased undead takes no harm and heals", MF_UNDEAD, 0, none, 4, AFF_DISEASED, {}, 10, AFF_DISEASED},
        {"a diseased undead that never heals", MF_UNDEAD | MF_NOHEAL, 0, none, 4, AFF_DISEASED, {}, 4,
         AFF_DISEASED},
        // Living and diseased: one point of damage (its wound roll fails),
        // then the chance of 15 of a new affliction.
        {"diseased, chance missed by one", 0, 0, none, 4, AFF_DISEASED, {ge(1000, 100), eq(100, 15)}, 3,
         AFF_DISEASED},
        {"diseased, a common affliction", 0, 0, none, 4, AFF_DISEASED,
         {ge(1000, 100), eq(100, 14), ge(100, 15), ge(100, 10), lt(100, 20)}, 3, AFF_DISEASED | AFF_FRIGHT},
        {"diseased, a grave affliction", 0, 0, none, 4, AFF_DISEASED,
         {ge(1000, 100), lt(100, 15), lt(100, 15), ge(100, 10), eq(4, 1)}, 3, AFF_DISEASED},
        // Regeneration spares the damage and lowers the chance to 10; the
        // unit does not mend either.
        {"diseased regenerator, chance missed", 0, 0, regen, 4, AFF_DISEASED, {eq(100, 10)}, 4, AFF_DISEASED},
        {"diseased regenerator, afflicted", 0, 0, regen, 4, AFF_DISEASED,
         {eq(100, 9), ge(100, 10), ge(100, 10), lt(100, 20)}, 4, AFF_DISEASED | AFF_FRIGHT},
        {"frail: 50 more", 0, 0, regen, 4, AFF_DISEASED | FRAIL,
         {eq(100, 59), ge(100, 60), ge(100, 10), lt(100, 20)}, 4, AFF_DISEASED | FRAIL | AFF_FRIGHT},
        {"frail, chance missed", 0, 0, regen, 4, AFF_DISEASED | FRAIL, {eq(100, 60)}, 4, AFF_DISEASED | FRAIL},
        // Away from home a homesick kind wastes a share of its base hit
        // points instead of mending.
        {"homesick away", 0, 0, [](int t, int u) { typefx(t, UFX_HOMEREGEN, 30); unit[u].home = 5; }, 10, 0,
         {ge(1000, 300)}, 7, 0},
        {"homesick at home", 0, 0, [](int t, int) { typefx(t, UFX_HOMEREGEN, 30); }, 4, 0, {}, 10, 0},
        {"recuperation heals an affliction", MF_HEAL, 0, none, 10, AFF_FRIGHT | AFF_LIMP, {lt(100, 50)}, 10,
         AFF_LIMP},
        // (Old age lowers the maximum: -1 stands for the unit's own.)
        {"no recuperation in old age", MF_HEAL, 0, old, 1, AFF_FRIGHT, {}, -1, AFF_FRIGHT},
        {"the immortal heal too", MF_IMMORTAL, 0, old, 1, AFF_FRIGHT, {ge(100, 50)}, -1, AFF_FRIGHT},
        {"both: two chances", MF_HEAL | MF_IMMORTAL, 0, none, 10, AFF_FRIGHT | AFF_LIMP,
         {lt(100, 50), lt(100, 50)}, 10, 0},
    };
    for (const Case &k : cases) {
        fresh();
        int t = newtype(10, k.mflags, k.mflags2);
        monster[t].mor = 10;
        int u = newunit(t, 1, P, k.hp);
        unit[u].aff = k.aff;
        unit[u].age = 20;
        // Must follow the default values above, or they would undo what the case sets, and must
        // come before seek, so that the steered rolls are the next ones drawn.
        k.setup(t, u);
        ASSERT_TRUE(draws::seek(k.draw)) << k.name;
        // An empty list demands that unitheal rolls nothing at all.
        EXPECT_EQ(draws::count([&] { unitheal(u); }), int(k.draw.size())) << k.name;
        // The maximum is read after healing because age lowers it; a fixed number would tie the
        // test to the ageing rule.
        EXPECT_EQ(unit[u].hp, k.wanthp < 0 ? getmaxhp(u) : k.wanthp) << k.name;
        EXPECT_EQ(unit[u].aff, k.wantaff) << k.name;
    }
}

// Two diseased units with one hit point each die, but the single report proves that a common
// soldier's death goes untold.
TEST_F(Heal, ACommanderDeadOfDiseaseIsReported)
{
    int t = newtype();
    int c = newcom(t, 1, P);
    strcpy(com[c].name, "Ulf");
    int u = body(c);
    unit[u].hp = 1;
    unit[u].aff = AFF_DISEASED;
    int troop = newunit(t, 1, P, 1);
    unit[troop].aff = AFF_DISEASED;
    unitheal(u);
    unitheal(troop);
    EXPECT_LE(unit[u].hp, 0);
    // Death also cuts the commander's link to his body, so later code must test unr before using
    // it as an index.
    EXPECT_EQ(com[c].unr, -1);
    std::vector<std::string> told = reports(1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Ulf the " + std::string(monster[t].name) +
                           " died from a disease.\n\nUlf was located in Land2 during the incident.");
    EXPECT_EQ(mess[0].kind, MSG_LAND);
    EXPECT_EQ(mess[0].value[0], P);
}

// The gift needs a level of 9: at 8 the blessed unit gets nothing. The unblessed unit beside it
// shows that the god's level alone is not enough.
TEST_F(Heal, TwistFateForTheBlessedOfAStrongAstralGod)
{
    for (int level : {8, 9}) {
        fresh();
        kingdom[1].godpaths[4] = int8_t(level);
        int t = newtype();
        int blessed = newunit(t, 1, P), plain = newunit(t, 1, P);
        unit[blessed].ben = 1;
        unitheal(blessed);
        unitheal(plain);
        EXPECT_EQ(unit[blessed].ben2, level > 8 ? 1u : 0u) << level;
        EXPECT_EQ(unit[plain].ben2, 0u);
    }
}

// Runs the whole phase over units that each take another path through it. No rolls are steered, so
// the expectations must hold whatever is drawn.
TEST_F(Heal, ThePhase)
{
    int t = newtype(), calm = newtype(), first = newtype(30), shifted = newtype();
    // A morale of 50 marks the type as mindless. It still heals, but gains no experience.
    monster[calm].mor = 50;
    typefx(shifted, UFX_FIRSTSHAPE, first);
    int c = newcom(t, 1, P);
    int sqd = givesquad(c, 0);
    // Both troops join the same squad, but the second stands one province away from the commander,
    // which costs it its place.
    int a = newtroop(t, 1, P, sqd, 3), away = newtroop(t, 1, P + 1, sqd, 3);
    int still = newunit(calm, 1, P, 3), dead = newunit(t, 1, P, 0), shape = newunit(shifted, 1, P, 10);
    hallelujah();
    EXPECT_EQ(unit[a].xp, 1);
    EXPECT_EQ(unit[a].hp, 10);
    EXPECT_EQ(unit[a].snr, sqd);
    // Apart from its commander the unit is out of his squad.
    EXPECT_EQ(unit[away].snr, -1);
    EXPECT_EQ(unit[still].xp, 0);  // mindless: no experience
    EXPECT_EQ(unit[still].hp, 10);
    EXPECT_EQ(unit[dead].xp, 0);
    EXPECT_EQ(unit[dead].hp, 0);
    // The unit turns into its first shape and ends with that type's 30 hit points, not the 10 of
    // the shape it left.
    EXPECT_EQ(unit[shape].type, first);
    EXPECT_EQ(unit[shape].hp, 30);
    EXPECT_NE(logtext().find("host: heal\n"), std::string::npos);

    // A living unit without a valid type ends the program. EXPECT_EXIT runs the call in a child
    // process, so the test itself goes on; the broken type stays in the world, so this check comes
    // last.
    unit[a].type = -1;
    EXPECT_EXIT(hallelujah(), testing::ExitedWithCode(1), "hallelujah: bad m");
}

}  // namespace
