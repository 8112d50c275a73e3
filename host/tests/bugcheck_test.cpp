// The consistency check: one small fault per kind, at debug levels 0 and 1.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/dbg.h"
#include "core/content/armor.h"
#include "core/content/event.h"
#include "core/content/item.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/state/gamelists.h"
#include "core/state/guards.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/driver/bugcheck.h"
#include "host/tests/hostgame.h"

namespace {

// A troop of nation 0 (no commander's body).
int troop0()
{
    // Takes the first living match. A fault that changes owner, cnr or hp makes a later call pass
    // over that unit and find another.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == 0 && unit[u].cnr < 0 && unit[u].hp > 0) return u;
    // Callers index unit[] with the result unchecked, so the fixture must hold at least one such
    // troop.
    return -1;
}
// This and second0() give commander numbers; the unit is reached through com[].unr, as godtype()
// does.
int god0() { return fixnations[0].god; }
int second0() { return fixnations[0].second; }
int godtype() { return unit[com[god0()].unr].type; }
// The commander's own body is given up and he names another's.
void claim(int c, int u)
{
    // The old body is released before unr is overwritten, as unr is the only way to it here. Unit
    // u keeps the cnr of its former commander, so afterwards two commanders point at one unit that
    // names only one of them.
    unit[com[c].unr].cnr = -1;
    unit[com[c].unr].hp = 0;
    com[c].unr = u;
}

// Gives each test a fresh game with whole guard words at debug level 0. Tests then plant a fault
// and either let a child process die of it or call bugcheck() in this process and look at the
// repaired state.
class BugCheck : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        fixturegame();
        // bugcheck() compares these words even at level 0, so they must hold their value before
        // any test calls it.
        for (int32_t *g : guardwords) *g = GUARDVALUE;
        dbglevel = 0;
    }
    // dbglevel is global; a test that raises it in this process would otherwise pass it on.
    void TearDown() override { dbglevel = 0; }
};

// The faults that end the program whatever the debug level; each is made
// in the child that dies of it, so the content tables stay as they were.
TEST_F(BugCheck, FaultsThatStopTheProgram)
{
    struct Case {
        const char *what;
        // A function rather than a ready-made change, so that it can run inside the child.
        std::function<void()> fault;
        // Matched as a pattern against what the child writes to stderr; a part of the message is
        // enough.
        const char *message;
    } cases[] = {
        {"a neighbour past the map", [] { geo[2].nbor[1] = 9; }, "bad neighbor"},
        {"an entrance without exit", [] { geo[5].nbor[0] = 0; }, "bad neighbor"},
        {"a scale of 11", [] { land[3].scale[2] = 11; }, "scale bug"},
        {"a god beyond the commanders", [] { kingdom[1].king_cnr = 999; },
         "bugcheck: kingdom has bad king_cnr. kingdom 1 king_cnr 999 highestcom"},
        {"a god without a body", [] { com[fixnations[2].god].unr = -1; }, "bugcheck: king has bad unr"},
        {"a body another commander claims", [] { unit[troop0()].cnr = second0(); }, "damn inconsistency!"},
        {"a type past the table", [] { unit[troop0()].type = 3000; }, "bugcheck: Bad type"},
        {"an attribute 501", [] { monster[godtype()].fxid[0] = 501; monster[godtype()].fxval[0] = 1; },
         "Bad unitfx"},
        {"an attribute of value 0", [] { monster[godtype()].fxid[0] = 12; monster[godtype()].fxval[0] = 0; },
         "Pointless unitfx"},
        {"a resource cost of 2000", [] { monster[godtype()].rcost = 2000; }, "Bad monres"},
        {"a weapon 1000", [] { monster[godtype()].weapons[0] = 1000; }, "Bad weapon"},
        {"a holy caster without holiness",
         [] {
             int t = godtype();
             monster[t].mflags &= ~MF_HOLY;
             int i = 0;
             while (monmagictab[i].mnr != -1) i++;
             // The new row overwrites the end mark, mnr -1, so the mark has to be set again one
             // row further on, or a walk of the table would run past its end.
             monmagictab[i] = {int16_t(t), 8, 2};
             monmagictab[i + 1] = {-1, 0, 0};
         },
         "No holiness"},
        {"an item attribute 501", [] { item[1].fxid[0] = 501; item[1].fxval[0] = 1; }, "Bad itemfx"},
        {"an item attribute of value 0", [] { item[1].fxid[0] = 3; item[1].fxval[0] = 0; }, "Pointless itemfx"},
        {"an armour attribute 501", [] { armor[1].fxid[0] = 501; armor[1].fxval[0] = 1; }, "Bad armor fx"},
        {"an armour attribute of value 0", [] { armor[1].fxid[0] = 3; armor[1].fxval[0] = 0; },
         "Pointless armor fx"},
        {"a spell attribute 501", [] { spell[1].fxid[0] = 501; spell[1].fxval[0] = 1; }, "Bad spell fx"},
        {"a spell attribute of value 0", [] { spell[1].fxid[0] = 3; spell[1].fxval[0] = 0; }, "Pointless spellfx"},
        {"a hired band without a name", [] { mercslot[2].cnr = 4; mercslot[2].name[0] = 0; }, "bad merc"},
        {"an event requirement below 0",
         [] {
             event[3].req[0] = 3;
             event[3].req[1] = -2;
         },
         "bad event"},
    };
    // The exit(0) is reached only if bugcheck() returns, so a fault that goes unnoticed fails on
    // the exit code.
    for (const Case &c : cases)
        for (int debug : {0, 1})
            EXPECT_EXIT(
                {
                    dbglevel = debug;
                    c.fault();
                    bugcheck(100);
                    exit(0);
                },
                testing::ExitedWithCode(1), c.message)
                << c.what << " at debug " << debug;
}

// Level 9 and the levels up to 0 check no more than the neighbours (9) or
// the guard words (0 and below); every other level checks everything.
TEST_F(BugCheck, LowLevelsCheckLittle)
{
    land[3].scale[2] = 11;
    unit[troop0()].type = 3000;
    // These calls run in the test's own process: had one of them stopped at the two planted
    // faults, the whole test program would end.
    for (int level : {-1, 0, 9}) bugcheck(level);
    EXPECT_EXIT({ bugcheck(1); exit(0); }, testing::ExitedWithCode(1), "scale bug");
    // Planted only now, because level 9 does check neighbours and would have ended the loop above.
    geo[2].nbor[1] = 9;
    bugcheck(0);
    EXPECT_EXIT({ bugcheck(9); exit(0); }, testing::ExitedWithCode(1), "bad neighbor");
}

TEST_F(BugCheck, GuardWords)
{
    // Words are reported counting from 1: clearing guardwords[0] must give "bugtrap 1". Each is
    // cleared in a child, so the others are still whole in the next round.
    for (int g = 0; g < NGUARDS; g++)
        EXPECT_EXIT(
            {
                *guardwords[g] = 0;
                bugcheck(0);
                exit(0);
            },
            testing::ExitedWithCode(1), "bugtrap " + std::to_string(g + 1));
}

// Faults that are repaired: silently at debug 0, stopping the program from
// debug 1 on.
TEST_F(BugCheck, RepairsAtDebugZeroStopsAtDebugOne)
{
    struct Case {
        const char *what;
        std::function<void()> fault;
        // Runs after the repair. The two unit cases leave it empty, since they need the unit's
        // number from before the fault and are checked in the loop below.
        std::function<void()> repaired;
        const char *message;
    } cases[] = {
        {"a unit of no nation", [] { unit[troop0()].owner = -1; }, [] {}, "bugcheck: Bad owner"},
        {"negative experience", [] { unit[troop0()].xp = -4; }, [] {}, "bad xp"},
        {"101 gems", [] { com[second0()].gems[3] = 101; }, [] { EXPECT_EQ(com[second0()].gems[3], 0); },
         "bad gems"},
        {"-1 gems", [] { com[second0()].gems[8] = -1; }, [] { EXPECT_EQ(com[second0()].gems[8], 0); }, "bad gems"},
        {"twin commanders", [] { claim(fixnations[1].second, com[second0()].unr); },
         [] {
             // Neither claimant keeps the body, not even the one the unit itself names.
             EXPECT_EQ(com[second0()].unr, -1);
             EXPECT_EQ(com[fixnations[1].second].unr, -1);
         },
         "bugcheck: twin commanders"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                dbglevel = 1;
                c.fault();
                bugcheck(100);
                exit(0);
            },
            testing::ExitedWithCode(1), c.message);
        // The child's changes never reach this process, but the previous case's fault and repair
        // did, so the game is set up again.
        fixturegame();
        // Taken before the fault: with owner -1 the unit is no longer one troop0() can find.
        int t = troop0();
        c.fault();
        // dbglevel is still 0 here, as only the child raised it, so this call repairs and returns.
        bugcheck(100);
        c.repaired();
        if (std::string(c.what) == "a unit of no nation") {
            EXPECT_LE(unit[t].hp, 0);
        }
        if (std::string(c.what) == "negative experience") {
            EXPECT_EQ(unit[t].xp, 0);
        }
        bugcheck(100);  // nothing left to find
    }
}

TEST_F(BugCheck, ThreeCommandersOnOneUnitAllLoseIt)
{
    int c1 = second0(), c2 = fixnations[1].second, c3 = fixnations[2].second;
    // Kept because com[c1].unr is -1 after the repair, while the unit still has to be examined.
    int u = com[c1].unr;
    claim(c2, u);
    claim(c3, u);
    bugcheck(100);
    EXPECT_EQ(com[c1].unr, -1);
    EXPECT_EQ(com[c2].unr, -1);
    EXPECT_EQ(com[c3].unr, -1);
    // The shared unit is given up as well, not handed to one of the three.
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_EQ(unit[u].cnr, -1);
    EXPECT_EQ(unit[u].type, -1);
}

TEST_F(BugCheck, TheBuiltInContentAndTheFixturePass)
{
    // At debug 1 even the repairable faults stop the program, so merely returning from bugcheck()
    // shows that neither kind is present.
    dbglevel = 1;
    bugcheck(100);
    SUCCEED();
}

}  // namespace
