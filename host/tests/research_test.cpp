// Research and its sharing among the schools, empowerment, forging and
// the count of every item in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/content/fxids.h"
#include "core/state/gamelists.h"
#include "host/magic/research.h"
#include "host/tests/draws.h"
#include "host/tests/magicworld.h"
#include "core/rules/schools.h"

namespace {

// Sets up a nation's researchers or forgers by writing the global tables directly, runs one host
// step on them and reads the tables, the log and the messages back. Research goes from a
// commander's order through the seven percentages to points and levels in a school. Forging goes
// from an order to the nation's store and the count of items in play. Where chance decides,
// draws::seek fixes the coming draws and has to stand right before the call under test. Tests that
// loop over cases with orders call again() first, so that nothing adds up between them.
constexpr int DJINN = 490;

class Research : public MagicWorld {
public:
    // A reference into the live table, so what a test writes through it is what the host step
    // reads.
    static researchrec &rec(int n = N) { return spellstuff[n].research; }
    // A researcher whose order adds the points.
    int researcher(int rp)
    {
        // The mage adds no points of his own, as the row with a total of 0 shows, so rp is the
        // nation's whole research.
        int c = mage(2, 4);
        com[c].hosta2 = rp;
        return c;
    }
    static std::vector<std::string> researchreports(int n = N)
    {
        std::vector<std::string> v;
        // Value 0 is tested as well as the kind, since the kind alone does not single out these
        // reports.
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind == 7 && mess[m].recipient == n && mess[m].value[0] == 0) v.push_back(mess[m].text);
        return v;
    }
};

TEST_F(Research, PointsAreSharedByThePercentages)
{
    // Shares are rounded down and one point of the loss goes to the first of the largest shares. 7
    // at 50 and 50 is 3.5 each, so 4 and 3. 3 points at 40 percent is 1.2, so 1 and the extra 1,
    // while the six shares of 0.3 give nothing and the third point is lost.
    struct Case {
        int total;
        std::vector<int> pct, rp;
    } cases[] = {
        {7, {50, 50, 0, 0, 0, 0, 0}, {4, 3, 0, 0, 0, 0, 0}},
        {10, {34, 33, 33, 0, 0, 0, 0}, {4, 3, 3, 0, 0, 0, 0}},
        {100, {0, 0, 0, 0, 0, 0, 100}, {0, 0, 0, 0, 0, 0, 100}},
        {3, {10, 10, 10, 10, 10, 10, 40}, {0, 0, 0, 0, 0, 0, 2}},
        {0, {50, 50, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &k : cases) {
        again();
        for (int s = 0; s < 7; s++) rec().pct[s] = int16_t(k.pct[s]);
        researcher(k.total);
        for (int s = 0; s < 7; s++) EXPECT_EQ(schoolrp(N, s), k.rp[s]) << k.total << " school " << s;
        // A school number outside 0 to 6, below or above, gives the undivided total.
        EXPECT_EQ(schoolrp(N, -1), k.total);
        EXPECT_EQ(schoolrp(N, 53), k.total);
    }
}

TEST_F(Research, PercentagesAreBroughtToAHundred)
{
    // keep is the school whose share must not change, or -1 for none. In the third row 40 are
    // lacking: 10 bring the first school to 20, 20 bring the first two to 30, and the last 10 are
    // spread over three even schools, the odd one going to the first.
    struct Case {
        const char *what;
        std::vector<int> pct;
        int keep;
        std::vector<int> after;
    } cases[] = {
        {"60 and 60 keeping the first", {60, 60, 0, 0, 0, 0, 0}, 0, {60, 40, 0, 0, 0, 0, 0}},
        {"the largest gives way first", {50, 70, 0, 0, 0, 0, 0}, -1, {50, 50, 0, 0, 0, 0, 0}},
        {"the smallest above 0 gains until they are even", {10, 20, 30, 0, 0, 0, 0}, -1, {34, 33, 33, 0, 0, 0, 0}},
        {"out of range values are clamped", {-5, 150, 0, 0, 0, 0, 0}, -1, {0, 100, 0, 0, 0, 0, 0}},
        {"a kept school alone grows another from 0", {0, 0, 40, 0, 0, 0, 0}, 2, {60, 0, 40, 0, 0, 0, 0}},
    };
    for (const Case &k : cases) {
        for (int s = 0; s < 7; s++) rec().pct[s] = int16_t(k.pct[s]);
        // As long as some school has a share the result is fixed, so no random number may be used
        // up.
        EXPECT_EQ(draws::count([&] { fixschoolpct(N, k.keep); }), 0) << k.what;
        for (int s = 0; s < 7; s++) EXPECT_EQ(rec().pct[s], k.after[s]) << k.what << " school " << s;
    }
    // All at 0: one school of the first six, drawn.
    for (int s = 0; s < 7; s++) rec().pct[s] = 0;
    // The draw of six is the school's own index: 4 gives the whole hundred to school 4. School 6
    // cannot come up.
    ASSERT_TRUE(draws::seek({draws::eq(6, 4)}));
    EXPECT_EQ(draws::count([] { fixschoolpct(N, -1); }), 1);
    EXPECT_EQ(rec().pct[4], 100);
}

TEST_F(Research, CostsOfTheNextLevel)
{
    // The cost follows the sum of level and difficulty: 1 + 8 and 3 + 6 both cost 1780, and from a
    // sum of 10 on it stays at 3000.
    struct Case {
        int difficulty, level, cost;
    } cases[] = {
        {1, 0, 40}, {1, 1, 60}, {1, 8, 1780}, {1, 9, 3000}, {1, 10, 3000},
        {3, 0, 100}, {3, 6, 1780}, {3, 7, 3000}, {0, 0, 20},
    };
    for (const Case &k : cases) {
        gameinfo.researchdiff = int8_t(k.difficulty);
        EXPECT_EQ(nextlevelcost(k.level), k.cost) << k.difficulty << " " << k.level;
    }
}

TEST_F(Research, SchoolsRiseByTheirPoints)
{
    // Points already gathered count towards the next level and the rest is carried over. 10 + 200
    // pays 40, 60 and 100 for three levels and leaves 10. At level 9 the rise ends, so 9000 - 1780
    // leaves 7220 unspent.
    struct Case {
        const char *what;
        int difficulty, level, points, rp;
        int levelafter, pointsafter, reports;
    } cases[] = {
        {"40 points for the first level", 1, 0, 0, 40, 1, 0, 1},
        {"one short of it", 1, 0, 0, 39, 0, 39, 0},
        {"several levels in one turn", 1, 0, 10, 200, 3, 10, 3},
        {"1780 for level 9", 1, 8, 0, 1780, 9, 0, 1},
        {"level 9 receives nothing", 1, 9, 5, 1000, 9, 5, 0},
        {"never past level 9 however many points", 1, 8, 0, 9000, 9, 7220, 1},
        {"difficulty 3 from level 0", 3, 0, 0, 100, 1, 0, 1},
    };
    for (const Case &k : cases) {
        again();
        gameinfo.researchdiff = int8_t(k.difficulty);
        // With one school at a hundred, the researcher's points reach it undivided.
        rec().pct[0] = 100;
        rec().level[0] = int16_t(k.level);
        rec().points[0] = int16_t(k.points);
        researcher(k.rp);
        host_research();
        EXPECT_EQ(rec().level[0], k.levelafter) << k.what;
        EXPECT_EQ(rec().points[0], k.pointsafter) << k.what;
        // One report for each level gained, not one for each school and turn.
        std::vector<std::string> r = researchreports();
        EXPECT_EQ(int(r.size()), k.reports) << k.what;
        for (const std::string &t : r) EXPECT_EQ(t, "Research in Conjuration is completed") << k.what;
    }
}

TEST_F(Research, EveryNationAndSchoolIsLogged)
{
    rec().pct[1] = 100;
    researcher(12);
    host_research();
    // The class line is written for a share of 0 too, and for nations without researchers, but the
    // researching line must not appear for a share of 0.
    EXPECT_TRUE(logged("  p70 class1 - 12 rp\n  player 70 researching 12 pnt in 1\n"));
    EXPECT_TRUE(logged("  p0 class0 - 0 rp\n"));
    EXPECT_TRUE(logged("  p79 class6 - 0 rp\n"));
    EXPECT_FALSE(logged("player 70 researching 0"));
}

TEST_F(Research, EmpowermentRaisesThePath)
{
    // Order 5 is the one that trains, and hosta1 names the path to raise. The second mage names
    // the same path under order 4 and must stay as he was.
    int c = mage(2, 5);
    com[c].hosta1 = 3;
    com[c].paths[3] = 1;
    int idle = mage(2, 4);
    com[idle].hosta1 = 3;
    h_train();
    EXPECT_EQ(com[c].paths[3], 2);
    EXPECT_EQ(com[c].hostord, 0);
    EXPECT_EQ(com[idle].paths[3], 0);
}

TEST_F(Research, TwoForgersOfAUniqueItem)
{
    for (bool up : {true, false}) {
        again();
        // An item of level 4 can exist once, whereas the level 3 item in the next test is forged
        // with 7 already in play.
        int it = levelitem(ICLASS_MISC, 4);
        item[it].mainpath = 0;
        item[it].secondarypath = -1;
        int a = mage(2, 11), b = mage(3, 11);
        com[a].hosta1 = com[b].hosta1 = it;
        // A single draw settles the contest: below 50 the first mage gets the item, from 50 on the
        // second.
        ASSERT_TRUE(draws::seek({up ? draws::lt(100, 50) : draws::ge(100, 50)}));
        host_makeitems();
        int maker = up ? a : b, loser = up ? b : a;
        EXPECT_EQ(kingdom[N].store[0], it) << up;
        EXPECT_EQ(kingdom[N].store[1], -1) << up;
        EXPECT_EQ(itemsinplay[it], 1) << up;
        EXPECT_EQ(said(N), "Mage" + std::to_string(loser) + " failed in the creation of Test Item.|") << up;
        // The loser's order is used up as well, so he does not try again next turn.
        EXPECT_EQ(com[maker].hostord, 0);
        EXPECT_EQ(com[loser].hostord, 0);
    }
}

TEST_F(Research, CommonItemsAreForgedAgainAndAFullStoreLosesItsLast)
{
    int it = levelitem(ICLASS_MISC, 3), old = levelitem(ICLASS_MISC, 1);
    itemsinplay[it] = 7;
    int c = mage(2, 11);
    com[c].hosta1 = it;
    host_makeitems();
    EXPECT_EQ(kingdom[N].store[0], it);
    EXPECT_EQ(itemsinplay[it], 8);

    for (int16_t &s : kingdom[N].store) s = int16_t(old);
    // The first forging cleared the order, so it has to be given again.
    com[c].hostord = 11;
    host_makeitems();
    // With no free place the new item overwrites the last of the 50, and the one before it is
    // untouched.
    EXPECT_EQ(kingdom[N].store[49], it);
    EXPECT_EQ(kingdom[N].store[48], old);

    // An item outside the table, as a damaged orders file may name.
    for (int bad : {0, -3, 400}) {
        com[c].hostord = 11;
        com[c].hosta1 = bad;
        host_makeitems();
        // The bad order is dropped like a finished one, and the store keeps what it had.
        EXPECT_EQ(com[c].hostord, 0);
        EXPECT_EQ(kingdom[N].store[49], it);
    }
}

TEST_F(Research, TheLampCallsBackEveryDjinn)
{
    int lamp = levelitem(ICLASS_MISC, 2);
    addfx(lamp, UFX_LAMP, 1);
    // One djinn leads for another nation and one is a plain unit of the independents, so neither
    // owner nor rank may protect them.
    int djinnlord = newcom(DJINN, OTHER, 5);
    snprintf(com[djinnlord].name, sizeof com[djinnlord].name, "Azar");
    int loose = newunit(DJINN, INDEPS, 6);
    int c = mage(2, 11);
    com[c].hosta1 = lamp;
    host_makeitems();
    EXPECT_LE(unit[body(djinnlord)].hp, 0);
    EXPECT_LE(unit[loose].hp, 0);
    // The commander is reported by name to his own nation, not to the forger.
    EXPECT_EQ(said(OTHER), "Azar the Jinn vanished in a puff of smoke.|");
    EXPECT_EQ(kingdom[N].store[0], lamp);
}

TEST_F(Research, ItemsInPlayAreCountedUpTo125)
{
    int it = levelitem(ICLASS_MISC, 0), other = levelitem(ICLASS_MISC, 0);
    // Filling the item slots of 17 mages gives enough copies to reach the ceiling of 125.
    for (int i = 0; i < 17; i++) {
        int c = mage(2);
        for (int16_t &s : com[c].items) s = int16_t(it);
    }
    kingdom[N].store[0] = int16_t(other);
    kingdom[N].store[1] = int16_t(other);
    kingdom[INDEPS].store[0] = int16_t(other);
    kingdom[OTHER + 1].store[0] = int16_t(other);  // no controller: not counted
    // A stale count for an item nobody holds: it must fall to 0, so counting starts afresh instead
    // of adding to old numbers.
    itemsinplay[5] = 9;
    upditemsinplay();
    EXPECT_EQ(itemsinplay[it], 125);
    EXPECT_EQ(itemsinplay[other], 3);
    EXPECT_EQ(itemsinplay[5], 0);
}

}  // namespace
