// Making units and commanders: slots, first values, unique beings, squad
// numbers, innate magic and the random pickers.
#include <gtest/gtest.h>

#include <set>

#include "core/state/armies.h"
#include "core/rules/combat.h"
#include "core/content/fxids.h"
#include "core/tests/createworld.h"
#include "core/rules/afflict.h"

namespace {

// Drives the creation functions on the global unit and commander tables and checks the slot
// chosen, the fields set or kept, and the messages and log lines left behind. A commander is a
// record in com whose unr names a body in unit, and the body's cnr names the record, so many tests
// check both sides. The fixture resets the tables and the random seed before each test. Names with
// a leading :: are the game's functions, since the fixture has its own newunit and newcom, which
// take a province. Later fixtures cover the random pickers and creation in a run.
class Create : public CreateWorld {};

// With this bit in ben2 a dead unit keeps its slot, so the slot search must pass it over.
constexpr uint32_t BEN2_GOD = 1u << 10;

TEST_F(Create, UnitInAnEmptyTableStartsClean)
{
    int t = newtype(12);
    // Leftovers of an earlier use of the slot must not survive.
    unit[0].aff = unit[0].ben = 0xffff;
    unit[0].xp = 77;
    unit[0].fxid[2] = 5;
    unit[0].fxval[2] = 9;
    // The last argument is 0 for a real unit and 1 for a preview.
    int u = ::newunit(t, 3, 0);
    ASSERT_EQ(u, 0);
    EXPECT_EQ(highestunit, 0);
    const unitrec &r = unit[u];
    EXPECT_EQ(r.type, t);
    EXPECT_EQ(r.owner, 3);
    EXPECT_EQ(r.facing, 1);  // owner & 1
    EXPECT_EQ(r.hp, getmaxhp(u));
    EXPECT_EQ(r.hp, 12);
    EXPECT_EQ(r.aff, 0u);
    EXPECT_EQ(r.ben, 0u);
    EXPECT_EQ(r.xp, 0);
    EXPECT_EQ(r.fxid[2], 0);
    EXPECT_EQ(r.fxval[2], 0);
    EXPECT_EQ(r.lnr, -1);
    EXPECT_EQ(r.home, -1);
    EXPECT_EQ(r.snr, -1);
    EXPECT_EQ(r.cnr, -1);
    EXPECT_EQ(r.a1, -1);
    EXPECT_EQ(r.x, -1);
    EXPECT_GT(r.age, 0);
    // Slot 0 now holds a living unit, so the next one goes to slot 1.
    EXPECT_EQ(::newunit(t, 3, 0), 1);
}

TEST_F(Create, UnitTypePastTheTableIsRefused)
{
    EXPECT_EXIT(::newunit(MAXMONSTER, 1, 0), testing::ExitedWithCode(1), "newunit: bad mnr");
    EXPECT_EXIT(::newunit(-1, 1, 0), testing::ExitedWithCode(1), "newunit: bad mnr");
}

TEST_F(Create, SlotSearchAppendsThenReusesTheUnreservedDead)
{
    int t = newtype(), unique = newtype();
    typefx(unique, UFX_UNIQUE, 1);
    // Below 20000 units a new one goes behind the last, dead slots or not.
    for (int u = 0; u < 20000; u++) unit[u].hp = 1;
    unit[5].hp = 0;
    highestunit = 19999;
    // Slot 5 is dead, yet the unit is appended: the search for dead slots has not begun while the
    // last slot is 19999.
    EXPECT_EQ(::newunit(t, 1, 0), 20000);

    // From then on the dead are replaced, except those who may come back.
    unit[3].hp = 0;
    unit[3].ben2 = BEN2_GOD;     // a fallen pretender
    unit[4].hp = 0;
    unit[4].type = (int16_t)unique;
    unit[7].hp = -3;
    unit[7].cnr = 40;            // a hero of the Hall of Fame
    // The body counts as a hero because score lists its commander number 40; the cnr alone is not
    // what the test relies on.
    score[2] = 40;
    unit[5].hp = 0;              // slot 5 is free for anyone
    com[9].unr = 5;              // a stale record on it
    // The stale record must lie within the commander range in use.
    highestcom = 9;
    EXPECT_EQ(::newunit(t, 1, 0), 5);
    // The old link is cut, or record 9 would lay claim to the new unit in slot 5.
    EXPECT_EQ(com[9].unr, -1);
    // Slots 3, 4 and 7 are dead but reserved and slot 5 is taken again, so the unit goes behind
    // slot 20000.
    EXPECT_EQ(::newunit(t, 1, 0), 20001);
    EXPECT_EQ(unit[3].ben2, BEN2_GOD);
    EXPECT_EQ(unit[4].type, unique);
    EXPECT_EQ(unit[7].cnr, 40);
}

TEST_F(Create, FullUnitTableGivesNoUnit)
{
    int t = newtype();
    for (int u = 0; u < MAXUNITS; u++) unit[u].hp = 1;
    highestunit = MAXUNITS - 1;
    // The warning is looked for in the log, so logging is turned on before the calls.
    dbglevel = 1;
    EXPECT_EQ(::newunit(t, 1, 0), -1);
    EXPECT_EQ(addunits(t, 1, 3, 2, -1), -1);
    // A commander needs a body first, so a full unit table stops him too, although commander
    // records are free.
    EXPECT_EQ(::newcom(t, 1), -1);
    EXPECT_NE(logtext().find("Warning: Out of units!!!!\n"), std::string::npos);
}

TEST_F(Create, InbornAndRandomAfflictions)
{
    int inborn = newtype(), rare = newtype(), common = newtype();
    typefx(inborn, UFX_INBORNAFF, (int)(AFF_LIMP | AFF_MUTE));
    // The value is a threshold that the draw must exceed, so a higher value makes afflictions
    // rarer: 99 gives none, 1 gives them nearly always.
    typefx(rare, UFX_BORNAFFLICTED, 99);    // rnd(100) never exceeds 99
    typefx(common, UFX_BORNAFFLICTED, 1);
    EXPECT_EQ(unit[::newunit(inborn, 1, 0)].aff, AFF_LIMP | AFF_MUTE);
    // A preview still shows inborn afflictions; only the random ones are left out, as the samples
    // count below shows.
    EXPECT_EQ(unit[::newunit(inborn, 1, 1)].aff, AFF_LIMP | AFF_MUTE);
    int afflicted = 0, samples = 0;
    for (int i = 0; i < 60; i++) {
        EXPECT_EQ(unit[::newunit(rare, 1, 0)].aff, 0u);
        if (unit[::newunit(common, 1, 0)].aff) afflicted++;
        if (unit[::newunit(common, 1, 1)].aff) samples++;
    }
    // Nearly all 60 should be afflicted, so 30 leaves wide room for chance.
    EXPECT_GT(afflicted, 30);
    EXPECT_EQ(samples, 0);  // a preview is born whole
}

TEST_F(Create, UniqueTypeIsBroughtBackToTheNewOwner)
{
    int t = newtype(15);
    typefx(t, UFX_UNIQUE, 1);
    // The first call creates the being; later calls for the same type must return this same slot.
    int u = makeunit(t, 2);
    ASSERT_GE(u, 0);
    unit[u].lnr = unit[u].home = 4;
    unit[u].snr = 2 * 5000 + 7;
    unit[u].xp = 60;
    unit[u].age = 333;
    unit[u].psn = 5;
    unit[u].hp = 3;
    dbglevel = 1;

    // Alive: it vanishes from its old owner.
    EXPECT_EQ(makeunit(t, 6), u);
    EXPECT_EQ(unit[u].owner, 6);
    EXPECT_EQ(unit[u].hp, 15);
    EXPECT_EQ(unit[u].psn, 0);
    EXPECT_EQ(unit[u].lnr, 4);
    EXPECT_EQ(unit[u].snr, 2 * 5000 + 7);
    EXPECT_EQ(unit[u].xp, 60);
    EXPECT_EQ(unit[u].age, 333);
    // highestmsg is the index of the last message, so 0 means exactly one was sent, to the former
    // owner.
    ASSERT_EQ(highestmsg, 0);
    EXPECT_EQ(mess[0].recipient, 2);
    EXPECT_EQ(mess[0].kind, MSG_LAND);
    EXPECT_EQ(mess[0].value[0], 4);
    EXPECT_STREQ(mess[0].text, "Suddenly the Type2900 disappeared in a puff of smoke.");
    EXPECT_NE(logtext().find("Reusing old unit for Type2900\n"), std::string::npos);

    // Dead: it rises again, and the afflictions that always heal are gone.
    unit[u].hp = 0;
    unit[u].aff = AFF_FRIGHT | AFF_FEEBLEMIND | AFF_STARVING;
    // Unlike makeunit, addunits also places the unit, so the being moves from province 4 to 9.
    EXPECT_EQ(addunits(t, 1, 1, 9, -1), u);
    EXPECT_EQ(unit[u].hp, 15);
    EXPECT_EQ(unit[u].owner, 1);
    EXPECT_EQ(unit[u].aff, AFF_STARVING);
    EXPECT_EQ(unit[u].lnr, 9);
    EXPECT_EQ(highestmsg, 0);  // no one to tell
    // The being went back into its own slot, so the table has not grown.
    EXPECT_EQ(highestunit, u);
}

TEST_F(Create, UniqueCommanderKeepsHisRecord)
{
    int t = newtype();
    typefx(t, UFX_UNIQUE, 1);
    int c = ::newcom(t, 2);
    ASSERT_GE(c, 0);
    strcpy(com[c].name, "Oldname");
    com[c].kills = 12;
    // The reused body leads back to its commander record, so no second record is made and the
    // kills survive.
    EXPECT_EQ(::newcom(t, 5), c);
    EXPECT_EQ(com[c].kills, 12);
    EXPECT_EQ(unit[com[c].unr].owner, 5);
    EXPECT_EQ(highestcom, c);
    EXPECT_STREQ(mess[0].text, "Suddenly Oldname the Type2900 disappeared in a puff of smoke.");
}

TEST_F(Create, SquadNumbers)
{
    int t = newtype();
    for (int nation : {0, 7, 200, 250, -3}) {
        int s = newsquad(nation);
        // Each nation owns 5000 numbers from nation * 5000, so nation 7 has 35000 to 39999.
        // Numbers outside 0 to 200 share the range of 200, so 250 and -3 both give 1000000 to
        // 1004999.
        int base = (nation < 0 || nation > 200 ? 200 : nation) * 5000;
        EXPECT_GE(s, base) << nation;
        EXPECT_LT(s, base + 5000) << nation;
    }
    EXPECT_TRUE(sqdfree(3 * 5000 + 1));
    int u = ::newunit(t, 3, 0);
    unit[u].snr = 3 * 5000 + 1;
    EXPECT_FALSE(sqdfree(3 * 5000 + 1));
    unit[u].hp = 0;  // a dead member holds no squad
    EXPECT_TRUE(sqdfree(3 * 5000 + 1));

    // Every number of nation 3 carried but one: the scan finds it.
    for (int k = 0; k < 4999; k++) ASSERT_GE(addunits(t, 3, 1, 1, 3 * 5000 + k), 0);
    EXPECT_EQ(newsquad(3), 3 * 5000 + 4999);
    addunits(t, 3, 1, 1, 3 * 5000 + 4999);
    dbglevel = 1;
    // With 19999 taken as well, the answer is -1 and not a number from another nation's range.
    EXPECT_EQ(newsquad(3), -1);
    EXPECT_NE(logtext().find("***** Warning: out of squads, player 3\n"), std::string::npos);
}

TEST_F(Create, CommanderIsLinkedNamedAndCleared)
{
    int t = newtype();
    com[0] = comrec{};
    // A negative unr marks the record as free, so newcom takes slot 0 with the old values still in
    // it.
    com[0].unr = -1;
    com[0].hostord = 9;
    com[0].items[3] = 5;
    com[0].gems[2] = 4;
    com[0].hosta4 = 77;
    int c = ::newcom(t, 4);
    ASSERT_EQ(c, 0);
    int u = com[c].unr;
    ASSERT_GE(u, 0);
    EXPECT_EQ(unit[u].cnr, c);
    EXPECT_EQ(unit[u].owner, 4);
    EXPECT_EQ(highestcom, 0);
    EXPECT_EQ(com[c].hostord, 0);
    EXPECT_EQ(com[c].items[3], 0);
    EXPECT_EQ(com[c].gems[2], 0);
    EXPECT_EQ(com[c].hosta4, 77);  // not part of a new commander
    for (int k = 0; k < 5; k++) {
        // Empty squad places hold -1 because 0 is a real squad number, the first one of nation 0.
        EXPECT_EQ(com[c].sqd[k], -1);
        EXPECT_EQ(com[c].script[k], -1);
    }
    EXPECT_EQ(::newcom(t, 4), 1);
}

TEST_F(Create, FullCommanderTableKillsTheNewBody)
{
    int t = newtype();
    // Any record with a body number counts as taken, so no slot is left.
    for (int c = 0; c < MAXCOMS; c++) com[c].unr = 90000;
    highestcom = MAXCOMS - 1;
    EXPECT_EQ(::newcom(t, 1), -1);
    // The body is made before a record is sought. When none is found it is killed, so that no
    // living unit remains for a commander who does not exist.
    EXPECT_EQ(highestunit, 0);
    EXPECT_LE(unit[0].hp, 0);
}

TEST_F(Create, TwoRecordsOnOneBodyStopTheProgram)
{
    int t = newtype();
    typefx(t, UFX_UNIQUE, 1);
    // Made as a plain unit, the body has cnr -1. The unique type makes newcom come back to this
    // body, where record 5 and the body disagree.
    int u = ::newunit(t, 1, 0);
    com[5].unr = u;  // names the body, but the body does not name it
    highestcom = 5;
    EXPECT_EXIT(::newcom(t, 2), testing::ExitedWithCode(1), "inconsistency shit");
}

TEST_F(Create, FixedAndRandomMagicPaths)
{
    int t = newtype();
    // Rows 2 and 8 name a path and a level. The elemental row spreads its levels over paths 0 to 3
    // and the sorcery row over paths 4 to 7.
    magic({{(int16_t)t, 2, 1}, {(int16_t)t, 8, 2}, {(int16_t)t, MM_ELEMENTAL, 1}, {(int16_t)t, MM_SORCERY, 2}});
    for (int i = 0; i < 40; i++) {
        int c = ::newcom(t, 1);
        const int8_t *p = com[c].paths;
        EXPECT_EQ(p[8], 2);
        EXPECT_EQ(p[0] + p[1] + p[2] + p[3], 2);  // water 1 and one elemental level
        EXPECT_GE(p[2], 1);
        EXPECT_EQ(p[4] + p[5] + p[6] + p[7], 2);
        // Each random row adds 100 whatever its level, fixed rows add nothing, and the count
        // starts afresh for each commander.
        EXPECT_EQ(randmagicpct, 200);
    }
}

TEST_F(Create, MaskedMagicByChanceBand)
{
    const unsigned waterdeath = mmmaskbit(2) | mmmaskbit(5);
    // For a mask row the last number is a chance in percent. Below 100 it is a roll for one level;
    // above, the whole hundreds give the levels and the rest is not rolled, so 299 gives 2. Three
    // is the most, even at 450.
    struct Band {
        int chance, least, most;
    } bands[] = {{50, 0, 1}, {150, 1, 1}, {200, 2, 2}, {250, 2, 2}, {299, 2, 2}, {300, 3, 3}, {450, 3, 3}};
    for (const Band &b : bands) {
        SCOPED_TRACE(b.chance);
        int t = newtype();
        magic({{(int16_t)t, (uint16_t)waterdeath, (int16_t)b.chance}});
        std::set<int> levels;
        for (int i = 0; i < 60; i++) {
            int c = ::newcom(t, 1);
            const int8_t *p = com[c].paths;
            int n = p[2] + p[5];
            EXPECT_TRUE(p[2] == 0 || p[5] == 0);  // one path
            EXPECT_EQ(p[0] + p[1] + p[3] + p[4] + p[6] + p[7] + p[8], 0);
            EXPECT_GE(n, b.least);
            EXPECT_LE(n, b.most);
            levels.insert(n);
            EXPECT_EQ(randmagicpct, b.chance);
        }
        // Only the band of 50 has two outcomes, and both must turn up in the 60 tries.
        if (b.least != b.most) {
            EXPECT_EQ(levels.size(), 2u);
        }
    }
}

TEST_F(Create, MaskWithoutAPathIsSkipped)
{
    int t = newtype();
    magic({{(int16_t)t, 0x8000, 300}, {(int16_t)t, 0x40, 300}, {(int16_t)t, 4, 1}});
    int c = ::newcom(t, 1);  // would draw for ever if the first row were taken
    ASSERT_GE(c, 0);
    int sum = 0;
    for (int p = 0; p < 9; p++) sum += com[c].paths[p];
    EXPECT_EQ(sum, 1);
    // The rows after a skipped one are still read, so the fixed path 4 arrives.
    EXPECT_EQ(com[c].paths[4], 1);
    EXPECT_EQ(randmagicpct, 0);
}

TEST_F(Create, SampleCommanderGetsOnlyItsFixedPaths)
{
    int t = newtype();
    typefx(t, UFX_UNIQUE, 1);
    magic({{(int16_t)t, 5, 2}, {(int16_t)t, MM_RANDOM, 1}, {(int16_t)t, (uint16_t)(mmmaskbit(0) | mmmaskbit(1)), 120}});
    int real = ::newcom(t, 1);
    // samplemode is global, so it is set back right after the call to keep later creation real.
    samplemode = 1;
    int sample = ::newcom(t, 1);
    samplemode = 0;
    EXPECT_NE(sample, real);  // a preview never takes over the unique being
    // The preview rolls no random magic but still counts its chances: 100 for the random row and
    // 120 for the mask.
    EXPECT_EQ(randmagicpct, 220);
    for (int p = 0; p < 9; p++) EXPECT_EQ(com[sample].paths[p], p == 5 ? 2 : 0) << p;
    ccm(-1);  // no commander: nothing
    // A commander without a body is an error, unlike the -1 above, which means no commander at
    // all.
    com[real].unr = -1;
    EXPECT_EXIT(ccm(real), testing::ExitedWithCode(1), "ccm: bad unr");
}

TEST_F(Create, BatchesStandInTheProvince)
{
    int t = newtype();
    int last = addunits(t, 2, 3, 6, 2 * 5000 + 3);
    // The result is the last unit made, so three units in an empty table give 2.
    EXPECT_EQ(last, 2);
    int temp = addtempunits(t, 2, 2, 7, -1);
    EXPECT_EQ(temp, 4);
    for (int u = 0; u <= 4; u++) {
        EXPECT_EQ(unit[u].lnr, u < 3 ? 6 : 7);
        EXPECT_EQ(unit[u].home, unit[u].lnr);
        EXPECT_EQ(unit[u].snr, u < 3 ? 2 * 5000 + 3 : -1);
        EXPECT_EQ(unit[u].tmp, u < 3 ? 0 : 1);
    }
    EXPECT_EQ(addunits(t, 2, 0, 6, -1), -1);
}

TEST_F(Create, UnitsForACommanderFollowHisLeadership)
{
    int leader = newtype(10, 0, MF2_POORLEADER), troop = newtype();
    int c = ::newcom(leader, 1);
    unit[com[c].unr].lnr = 5;
    int sqd = 1 * 5000 + 42;
    // Listing the number in one of his squad places is what ties the commander to the new units.
    com[c].sqd[2] = sqd;
    int last = addunits2com(troop, 1, 12, 5, sqd);
    EXPECT_GE(last, 0);
    int in = 0, out = 0;
    for (int u = 0; u <= highestunit; u++) {
        // The leader's own body is of another type and must not be counted.
        if (unit[u].type != troop) continue;
        EXPECT_EQ(unit[u].lnr, 5);
        EXPECT_EQ(unit[u].home, 5);
        (unit[u].snr == sqd ? in : out)++;
    }
    EXPECT_EQ(in, 10);  // a poor leader leads ten
    EXPECT_EQ(out, 2);
    // No commander lists the squad: the units stand alone.
    int alone = addunits2com(troop, 1, 1, 5, 1 * 5000 + 43);
    EXPECT_EQ(unit[alone].snr, -1);
}

class Pickers : public CreateWorld {};

TEST_F(Pickers, RandomCommanderOnTheMapOnly)
{
    nbrlands = 10;
    int t = newtype();
    int home = ArmyWorld::newcom(t, 1, 3);
    ArmyWorld::newcom(t, 1, 0);    // the scratch province
    ArmyWorld::newcom(t, 1, -6);   // a returning immortal
    ArmyWorld::newcom(t, 1, 11);   // past the map
    int dead = ArmyWorld::newcom(t, 1, 4);
    unit[body(dead)].hp = 0;
    // A province of -1 means anywhere, yet of the five commanders only the living one on provinces
    // 1 to 10 may come up.
    for (int i = 0; i < 30; i++) EXPECT_EQ(randcom(-1, 1, 1), home);
    EXPECT_EQ(randcom(-1, 2, 1), -1);
    // The only commander in province 4 is dead. Here -1 stands for any owner.
    EXPECT_EQ(randcom(4, -1, 1), -1);
    EXPECT_EXIT(randcom(-2, 1, 1), testing::ExitedWithCode(1), "randcom: bad lnr");
}

TEST_F(Pickers, HiddenFlagLeavesOutSneakersAndMages)
{
    int t = newtype();
    int plain = ArmyWorld::newcom(t, 1, 2);
    int sneak = ArmyWorld::newcom(t, 1, 2);
    com[sneak].hostord = 2;
    int mage = ArmyWorld::newcom(t, 1, 2);
    com[mage].paths[3] = 1;
    struct Case {
        int hidden;
        std::set<int> want;
    } cases[] = {{1, {plain, sneak, mage}}, {0, {plain, mage}}, {-1, {plain}}};
    // The flag narrows the choice step by step: 1 admits all, 0 drops the one with hostord 2, and
    // -1 also drops the one with a magic path. In 80 draws from at most three, missing one is next
    // to impossible.
    for (const Case &k : cases) {
        std::set<int> got;
        for (int i = 0; i < 80; i++) got.insert(randcom(2, 1, k.hidden));
        EXPECT_EQ(got, k.want) << k.hidden;
    }
}

TEST_F(Pickers, EnemiesAndUnits)
{
    int t = newtype();
    int own = ArmyWorld::newcom(t, 1, 2);
    int foe = ArmyWorld::newcom(t, 3, 2);
    // The plain newunit here is the fixture's, with the province third. The two units after it
    // must never be drawn: one stands in province 3, the other is dead.
    int foeunit = newunit(t, 4, 2);
    newunit(t, 4, 3);
    newunit(t, 4, 2, 0);
    std::set<int> coms, foes, mine, all;
    for (int i = 0; i < 80; i++) {
        coms.insert(randenmcom(2, 1, 1));
        foes.insert(randenmunit(2, 1));
        mine.insert(randomunit(2, 1));
        all.insert(randomunit(2, -1));
    }
    EXPECT_EQ(coms, std::set<int>{foe});
    // Commanders' bodies are units as well, so the unit pickers return them beside the plain ones.
    EXPECT_EQ(foes, (std::set<int>{body(foe), foeunit}));
    EXPECT_EQ(mine, std::set<int>{body(own)});
    EXPECT_EQ(all, (std::set<int>{body(own), body(foe), foeunit}));
    EXPECT_EQ(randenmunit(5, 1), -1);
    EXPECT_EQ(randomunit(5, -1), -1);
    EXPECT_EQ(randenmcom(5, 1, 1), -1);
    EXPECT_EXIT(randenmcom(-1, 1, 1), testing::ExitedWithCode(1), "randenmcom: bad lnr");
    EXPECT_EXIT(randenmunit(MAXLANDS, 1), testing::ExitedWithCode(1), "randenmunit: bad lnr");
    EXPECT_EXIT(randomunit(-1, 1), testing::ExitedWithCode(1), "randomunit: bad lnr");
}

}  // namespace

namespace {

class CreationRun : public CreateWorld {};

// A run of creation (world seeding) finds free slots and squad numbers from
// what it marked, not by looking over every unit: it must choose the same
// slots and numbers as plain creation, past the append limit where the
// search starts from the first slot.
TEST_F(CreationRun, ChoosesAsPlainCreationDoes)
{
    int troop = newtype(), god = newtype(), lord = newtype();
    magic({{int16_t(lord), 0, 1}, {int16_t(troop), 50, 1}});
    // Both runs begin from the same tables and the same seed, so any difference comes from the
    // search and not from chance.
    auto world = [&]() {
        reset();
        nbrlands = 10;
        seedrnd(5);
        // 26,000 units with dead slots: some free, some kept for a dead god.
        for (int u = 0; u < 26000; u++) {
            // About 268 slots are dead and free, while the 300 rounds below make 1350 beings, so
            // the test covers both refilling dead slots and appending after they run out.
            int v = ArmyWorld::newunit(troop, u % 7, 1 + u % 9, u % 97 == 5 ? 0 : 10);
            unit[v].snr = u % 3 ? (u % 7) * SQUADSPERNATION + u % 4000 : -1;
            // These dead carry the same bit as BEN2_GOD and must be left alone by both ways of
            // searching.
            if (u % 389 == 7) unit[v].ben2 = 1u << 10, unit[v].hp = 0;
        }
    };
    auto make = [&](bool run) {
        world();
        // The world is filled before the run begins, so the run starts with slots and squad
        // numbers already in use.
        if (run) beginunitrun();
        std::vector<int> got;
        for (int i = 0; i < 300; i++) {
            int sqd = newsquad(i % 7);
            got.push_back(sqd);
            got.push_back(addunits(troop, i % 7, 1 + i % 4, 2, sqd));
            got.push_back(::newcom(lord, i % 7));
            got.push_back(::newunit(god, 3, 0));
        }
        if (run) endunitrun();
        // Comparing the whole table as well catches a unit that was overwritten or changed
        // although the returned numbers agree.
        for (int u = 0; u <= highestunit; u++) got.push_back(unit[u].snr), got.push_back(unit[u].hp);
        return got;
    };
    std::vector<int> plain = make(false), run = make(true);
    EXPECT_EQ(plain.size(), run.size());
    EXPECT_TRUE(plain == run);
}

}  // namespace
