/*
 * Runs host_ench over a small world in which one god of nation W has laid global enchantments, and
 * checks units, provinces, treasury, log and reports afterwards. The fixture makes the god and the
 * sea; each test adds troops and Sovrants, calls cast and then host_ench, and reads the results
 * from the game's global tables. Chance is held in check by sure or impossible odds, by seeking a
 * wanted generator state, or by a fixed seed. Tests with several cases rebuild the world through
 * fresh, because reports, units and enchantments would otherwise pile up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/rules/getters.h"
#include "core/state/terrain.h"
#include "core/rules/afflict.h"
#include "host/tests/draws.h"
#include "host/tests/enchworld.h"

namespace {

// W casts the enchantments, FOE is the usual target, and THIRD supplies a Sovrant or an
// enchantment belonging to neither.
constexpr int W = 1, FOE = 2, THIRD = 3;
constexpr int SHORE = 4;  // beside the sea province 5
constexpr int SEA = 5;

// The enchantment world with one sea province and a caster of nation W standing in province 9,
// away from the provinces where the tests place their troops.
class Enchantments : public EnchWorld {
public:
    // The caster's commander number; body(god) gives his unit. It is set anew by each SetUp, so it
    // must be read again after fresh.
    int god = -1;
    void SetUp() override
    {
        EnchWorld::SetUp();
        geo[SEA].spec |= GEO_SEA;
        god = lord(W, 9);
    }
    // Gives the next case of a loop a new world. Unit, type and enchantment numbers taken before
    // the call no longer hold.
    void fresh()
    {
        TearDown();
        SetUp();
    }
    // The enchantment hangs on the caster's unit, and the number returned is its place in ench.
    int cast(int id) { return lay(id, body(god)); }
    // n plain soldiers of the nation in the province, of a type of the
    // magic resistance and morale, in a squad of a new captain there.
    int troops(int nation, int lnr, int n, int mr = 10, uint32_t flags = 0, int hp = 10)
    {
        // The type is new at each call, and the captain is of another one. Counting by the
        // returned type therefore leaves him out, though he can still be struck. With n = 0 only
        // the captain is made.
        int t = newtype(hp, flags);
        monster[t].mr = int16_t(mr);
        int c = lord(nation, lnr);
        int s = givesquad(c, 0);
        for (int i = 0; i < n; i++) newtroop(t, nation, lnr, s, hp);
        return t;
    }
    static int units(int type, int state)  // state 0 dead, 1 hurt, 2 whole
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].type != type) continue;
            // Whole means at least the type's hit points, so soldiers must be made with the same
            // number as their type or they would count as hurt from the start.
            int s = unit[u].hp <= 0 ? 0 : unit[u].hp < monster[type].hp ? 1 : 2;
            if (s == state) n++;
        }
        return n;
    }
};

TEST_F(Enchantments, EachStepLogsOnlyWhileItsEnchantmentStands)
{
    // Listed in the order in which the steps run, not by number; the expected text below depends
    // on it.
    const std::vector<std::pair<int, const char *>> all = {
        {79, "  strands of arcane power\n"}, {14, "  wrath of god\n"},   {50, "  lure of the deep\n"},
        {19, "  arcane nexus\n"},            {24, "  enchanted forest\n"}, {30, "  gift of health\n"},
        {26, "  purgatory\n"},               {42, "  looming hell\n"},     {29, "  burden of time\n"},
        {10, "  foul air\n"}};
    // None, a few and all ten. The order of casting must not matter: {29, 79, 42} still has to log
    // strands, looming hell, burden of time.
    const std::vector<std::vector<int>> cases = {{}, {10, 14}, {29, 79, 42}, {10, 14, 19, 24, 26, 29, 30, 42, 50, 79}};
    for (const std::vector<int> &ids : cases) {
        SCOPED_TRACE(testing::Message() << ids.size() << " enchantments");
        fresh();
        for (int id : ids) cast(id);
        host_ench(3);
        std::string want = "host: enchar\n";
        for (auto [id, line] : all)
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) want += line;
        std::string got;
        std::string log = logtext();
        size_t from = log.find("host: enchar\n");
        ASSERT_NE(from, std::string::npos);
        // Keeps only the heading and the ten known lines. Details logged between them do not
        // disturb the comparison, while a step too many, too few or out of order does.
        for (size_t i = from; i < log.size();) {
            size_t end = log.find('\n', i);
            std::string line = log.substr(i, end - i + 1);
            if (line == "host: enchar\n") got += line;
            for (auto [id, l] : all)
                if (line == l) got += line;
            i = end + 1;
        }
        EXPECT_EQ(got, want);
    }
}

TEST_F(Enchantments, TheWrathOfGodStrikesHereticsEverywhere)
{
    struct Case {
        // draw is the soldier's roll from 0 to 99, and he is struck when it lies below the chance.
        // In W's Sovrant the chance is 2 + 2 * strength, so at strength 1 a 3 strikes and a 4 does
        // not.
        int sovnation, strength, draw;
        bool struck;
    };
    const Case cases[] = {
        {THIRD, 5, 1, true},   // 2 % outside W's Sovrant
        {THIRD, 5, 2, false},  //
        {W, 0, 1, true},       // 2 % in W's Sovrant of strength 0
        {W, 0, 2, false},      //
        {W, 1, 3, true},       // 4 % with strength 1
        {W, 1, 4, false},      //
        {-1, 0, 1, true},      // 2 % where no god holds sway
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.sovnation << "/" << k.strength << " draws " << k.draw);
        fresh();
        // No soldiers here, only the type and a captain. The one soldier follows separately so
        // that his number is known, and his 100 hit points let him survive a strike as wounded.
        int t = troops(FOE, 3, 0, 10, 0, 100);
        int u = newunit(t, FOE, 3, 100);
        unit[body(god)].lnr = 3;  // W's own stand beside the heretic
        sovrant(3, k.sovnation, k.strength);
        cast(14);
        // The draws go to the captain first, then to the soldier.
        ASSERT_TRUE(draws::seek({draws::ge(100, 99), draws::eq(100, k.draw)}));
        // Nothing that draws may come between the seek and this call, or the rolls would fall to
        // other units. The captain's roll of 99 spares him, so the report speaks of one heretic at
        // most.
        host_ench(3);
        EXPECT_EQ(unit[u].hp < 100, k.struck);
        EXPECT_EQ(unit[body(god)].hp, 10);
        // The report must begin with these words exactly when the soldier was struck.
        EXPECT_EQ(told(FOE).find("Lightning from a malicious pretender god") == 0, k.struck) << told(FOE);
        EXPECT_NE(told(W).find(k.struck ? "The wrath of god has wounded 1 heretics and killed 0."
                                        : "The wrath of god has wounded 0 heretics and killed 0."),
                  std::string::npos)
            << told(W);
    }
    // Strength 49 makes it certain: every heretic is struck, W's own are not.
    fresh();
    int t = troops(FOE, 3, 12);
    troops(W, 3, 4);
    // By the same rule the chance is 2 + 2 * 49 = 100, above every roll from 0 to 99.
    sovrant(3, W, 49);
    cast(14);
    host_ench(3);
    EXPECT_EQ(units(t, 2), 0) << "no heretic spared";
    // The dead still stand in their province with no hit points left, so one pass finds both
    // kinds. The report counts them apart: the wounded are those struck less those killed.
    int dead = 0, struck = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == FOE && unit[u].lnr > 0) struck++, dead += unit[u].hp <= 0;
    EXPECT_EQ(struck, 13) << "the captain too";
    char want[200];
    snprintf(want, sizeof want, "%d units were wounded and %d units were killed.", struck - dead, dead);
    EXPECT_NE(told(FOE).find(want), std::string::npos) << told(FOE);
}

TEST_F(Enchantments, TheLureOfTheDeep)
{
    struct Case {
        const char *what;
        // 28 and 59 each make the lure pointless. They are laid by the third nation, so it does
        // not matter who owns them; 0 means none.
        int also;  // another enchantment
        int lnr, sovnation, strength;
        uint32_t flags;
        int drowned;
        const char *toL;
    };
    const Case cases[] = {
        {"all seas frozen", 28, SHORE, W, 4, 0, 0, "The Lure of the Deep is of no use as all seas are frozen."},
        {"nobody drowns", 59, SHORE, W, 4, 0, 0,
         "The Lure of the Deep is of no use as the people lured into the depths do no longer drown."},
        {"L's Sovrant 4: certain", 0, SHORE, W, 4, 0, 5, "The Lure of the Deep has drowned 5 enemy units."},
        {"swimmers ignore it", 0, SHORE, W, 4, MF_AQUATIC, 0, "The Lure of the Deep has drowned 0 enemy units."},
        {"another god's Sovrant 1: no chance", 0, SHORE, THIRD, 1, 0, 0,
         "The Lure of the Deep has drowned 0 enemy units."},
        {"inland", 0, 8, W, 4, 0, 0, "The Lure of the Deep has drowned 0 enemy units."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        int t = newtype(10, k.flags);
        // Resistance this low rules out resisting, which leaves place, Sovrant and swimming to
        // decide.
        monster[t].mr = -100;
        // No captain is made, so five is the whole number of units the lure could take.
        for (int i = 0; i < 5; i++) newunit(t, FOE, k.lnr);
        sovrant(k.lnr, k.sovnation, k.strength);
        if (k.also) lay(k.also, body(lord(THIRD, 10)));
        cast(50);
        // Copied after all preparations, so that only the draws of host_ench are counted.
        rngstaterec from = rngstate;
        host_ench(3);
        // The lure has to give up before it rolls for anyone, not merely fail to drown them.
        if (k.also) EXPECT_EQ(drawsfrom(from), 0);
        EXPECT_EQ(units(t, 0), k.drowned);
        EXPECT_NE(told(W).find(k.toL), std::string::npos) << told(W);
        if (k.drowned)
            EXPECT_EQ(told(FOE),
                      "Our units have felt the great lure of the sea. 5 units have wandered into the depths and died.|");
        else
            EXPECT_EQ(told(FOE), "");
    }
}

TEST_F(Enchantments, TheNexusTakesAQuarterOfTheRitualPool)
{
    // A quarter of 9 rounded down is 2, which brings the 3 gems to 5.
    ritualpower = 9;
    kingdom[W].treasury[4] = 3;
    cast(19);
    host_ench(3);
    EXPECT_EQ(kingdom[W].treasury[4], 5);
    EXPECT_EQ(told(W), "The Arcane Nexus has absorbed magic power equal to 2 astral gems.|");
}

TEST_F(Enchantments, PurgatoryBurnsTheUndeadInItsSovrant)
{
    struct Case {
        int undead, living, sovnation;
        // Whether the step may draw at all: it must not when there are no undead, or when the
        // province lies in another god's Sovrant.
        bool drawn;
        const char *toP, *toFoe;
    };
    const Case cases[] = {
        {1, 3, W, true, "The Purgatory has struck one undead creature.|", "1 unit(s) was wounded"},
        {2, 0, W, true, "The Purgatory has struck 2 undead creatures.|", "2 unit(s) was wounded"},
        {0, 3, W, false, "", ""},
        {2, 0, THIRD, false, "", ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.toP);
        fresh();
        // 200 hit points keep the burnt alive, so they are counted as hurt and the report says
        // wounded.
        int dead = troops(FOE, 3, k.undead, 10, MF_UNDEAD, 200);
        int quick = troops(FOE, 3, k.living, 10, 0, 200);
        sovrant(3, k.sovnation, 10);
        cast(26);
        rngstaterec from = rngstate;
        host_ench(3);
        // The draws are checked as well as the wounds, since a needless roll would shift every
        // later result of the turn.
        EXPECT_EQ(drawsfrom(from) > 0, k.drawn);
        EXPECT_EQ(units(dead, 1), k.drawn ? k.undead : 0);
        EXPECT_EQ(units(quick, 2), k.living);
        EXPECT_EQ(told(W), k.toP);
        if (*k.toFoe) EXPECT_NE(told(FOE).find(k.toFoe), std::string::npos) << told(FOE);
        else EXPECT_EQ(told(FOE), "");
    }
}

TEST_F(Enchantments, TheBurdenOfTimeAgesEveryoneAndThinsThePeople)
{
    struct Case {
        int growth, age;
        // The people lost out of 1000, a share of one in 50 - 5 * growth, rounded up: 1000/50 =
        // 20, 1000/65 gives 16 and 1000/35 gives 29.
        int lost;
        const char *toB, *toOwn;
    };
    const Case cases[] = {
        {0, 0, 20, "People are suffering the Burden of Time.|", ""},
        {-3, 0, 16, "People are suffering the Burden of Time.|", ""},
        {3, 5000, 29, "units have suffered badly from the Burden of Time.", "Old age plagues our troops. "},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.growth);
        fresh();
        // The enchantment does not spare its owner, so W receives both the caster's report and
        // that of a nation whose troops grow old.
        int t = troops(W, 3, 3);  // the caster's own nation
        // The age 5000 makes the afflictions of old age appear, while age 0 lets the check below
        // see that each soldier has grown older.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].type == t) unit[u].age = int16_t(k.age);
        land[3].scale[SC_GROWTH] = int8_t(k.growth);
        // Just under the limit: the other provinces gain 1 to 4, but this one has to stop at 500.
        land[3].unrest = 499;
        cast(29);
        host_ench(3);
        EXPECT_EQ(land[3].pop, 1000 - k.lost);
        EXPECT_EQ(land[3].corpses[0], k.lost);
        EXPECT_EQ(land[3].unrest, 500);
        // The sea province is included here, unlike under foul air.
        for (int l = 1; l <= nbrlands; l++)
            if (l != 3) EXPECT_TRUE(land[l].unrest >= 1 && land[l].unrest <= 4) << l;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].type == t && k.age == 0) EXPECT_GE(unit[u].age, 1);
        EXPECT_NE(told(W).find(k.toB), std::string::npos) << told(W);
        if (*k.toOwn) EXPECT_NE(told(W).find(k.toOwn), std::string::npos) << told(W);
    }
}

TEST_F(Enchantments, FoulAirStirsTheLandOnly)
{
    land[3].unrest = 499;
    // A starting value of its own shows that the sea is left alone, rather than set to some value
    // or raised.
    land[SEA].unrest = 7;
    cast(10);
    host_ench(3);
    EXPECT_EQ(land[3].unrest, 500);
    EXPECT_EQ(land[SEA].unrest, 7);
    for (int l : {1, 2, 4, 6}) EXPECT_TRUE(land[l].unrest >= 1 && land[l].unrest <= 4) << l;
}

TEST_F(Enchantments, TheEnchantedForestGrowsVineMenInTheOwnersSovrant)
{
    holds(3, W);
    sovrant(3, W, 2);
    // This growth makes the number 3 or 4, the two values accepted below.
    land[3].scale[SC_GROWTH] = -3;  // rnd(2) + 3 vine men
    holds(4, W);                    // outside the Sovrant
    sovrant(6, W, 3);               // not W's province
    cast(24);
    host_ench(3);
    int at3 = 0, elsewhere = 0;
    // Counts living units of type 361, those in province 3 under W apart from all others, so a
    // vine man in the wrong place or with the wrong owner is noticed.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].type == 361) (unit[u].lnr == 3 && unit[u].owner == W ? at3 : elsewhere)++;
    EXPECT_TRUE(at3 == 3 || at3 == 4) << at3;
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(Enchantments, TheStrandsCasterIsStruckDumbByAStrongerMage)
{
    com[god].paths[4] = 1;
    // The caster's strands meet mages where his Sovrant holds, so both provinces with mages need
    // it.
    sovrant(3, W, 1);
    sovrant(4, W, 1);
    // Two mages of the foe and one of the third nation, all far stronger
    // in astral magic and unable to resist the attack.
    int t = newtype(10);
    monster[t].mr = -100;
    int m[3];
    const int who[3] = {FOE, FOE, THIRD};
    for (int i = 0; i < 3; i++) {
        // The first two stand in province 3 and the third nation's mage in province 4.
        m[i] = newcom(t, who[i], 3 + (i == 2));
        snprintf(com[m[i]].name, sizeof com[m[i]].name, "Seer%d", i);
        com[m[i]].paths[4] = 9;
    }
    cast(79);
    host_ench(3);
    // The first mage met strikes back at once. The second is therefore never attacked, the third
    // nation hears nothing, and the reports speak of one mage.
    EXPECT_TRUE(unit[body(god)].aff & AFF_FEEBLEMIND);
    for (int i = 0; i < 3; i++) EXPECT_FALSE(unit[body(m[i])].aff & AFF_FEEBLEMIND) << i;
    EXPECT_EQ(told(FOE),
              "A powerful astral mage has been attacking our troops mentally from a great distance. 1 units were "
              "attacked and of these 0 were killed and 0 were feeble minded.\n\nOne of our highly talented astral "
              "mages managed to retaliate at the hostile presence and ruin his mind. Hopefully this threat is over "
              "now.|");
    EXPECT_EQ(told(THIRD), "") << "the pass stops for good";
    std::string me = std::string(com[god].name) +
                     " found 1 enemy mages with the help of his arcane power strands. 0 enemy mages were killed and 0 "
                     "were feeble minded. No new magic sites were found.";
    // The report has to begin with this text; the news of his ruined mind comes somewhere after
    // it.
    EXPECT_EQ(told(W).find(me), 0u) << told(W);
    EXPECT_NE(told(W).find("ruin his mind"), std::string::npos);
}

TEST_F(Enchantments, StrandsWhoseCasterLostHisRecordEnd)
{
    // A bare unit without a commander record, which the strands need for their caster. The
    // enchantment must be taken off and logged, with no report to the nation.
    int u = newunit(newtype(), W, 3);
    int e = lay(79, u);
    host_ench(3);
    EXPECT_EQ(ench[e].id, 0);
    EXPECT_EQ(ench[e].nation, -1);
    EXPECT_TRUE(logs("***** Warning: strands got no com"));
    EXPECT_EQ(told(W), "");
}

TEST_F(Enchantments, AFullReportStoreTakesNothing)
{
    // Every report the phase would write is refused; the strikes still land.
    for (int m = 0; m < MAXMSG; m++) {
        // Each slot gets a text with its own number, so a report written over any of them is found
        // at the end.
        mess[m].kind = MSG_PLAIN;
        mess[m].recipient = 0;
        snprintf(mess[m].text, sizeof mess[m].text, "old%d", m);
    }
    // Marks the last slot as used, which leaves no room for a new report.
    highestmsg = MAXMSG - 1;
    int t = troops(FOE, 3, 6);
    int undead = troops(FOE, 4, 3, 10, MF_UNDEAD, 200);
    // Strength 49 makes the wrath certain, so all six soldiers must be struck even though nobody
    // can be told.
    sovrant(3, W, 49);
    sovrant(4, W, 10);
    for (int id : {14, 26, 29}) cast(id);
    arenarequest = 1;
    host_ench(3);
    EXPECT_EQ(units(t, 2), 0);
    EXPECT_EQ(units(undead, 1), 3);
    EXPECT_EQ(highestmsg, MAXMSG - 1);
    for (int m = 0; m < MAXMSG; m++) ASSERT_EQ(std::string(mess[m].text), "old" + std::to_string(m));
}

TEST_F(Enchantments, TheLoomingHellConvertsAtMostFive)
{
    struct Case {
        const char *what;
        uint32_t flags;
        int converted;
    };
    const Case cases[] = {{"twenty who never resist", 0, 5}, {"undead are never taken", MF_UNDEAD, 0}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        int t = troops(FOE, 3, 20, 10, k.flags, 10);
        // With no morale the soldiers cannot resist, so the count is held down only by the limit
        // of five.
        monster[t].mor = 0;
        sovrant(3, W, 30);
        cast(42);
        rngstaterec from = rngstate;
        host_ench(3);
        // Each conversion leaves two battle reports for province 3, one to the caster's nation and
        // one to the victim's. Both are counted so that neither can be missing.
        int devils = 0, victims = 0;
        for (int m = 0; m <= highestmsg; m++) {
            if (mess[m].kind != MSG_BATTLE || mess[m].value[1] != 3) continue;
            std::string text = mess[m].text;
            if (mess[m].recipient == W && text == "The looming devils managed to convert an enemy soldier in Land3.")
                devils++;
            if (mess[m].recipient == FOE && text.find("was the victim of an assassination attempt") != std::string::npos)
                victims++;
        }
        EXPECT_EQ(devils, k.converted);
        EXPECT_EQ(victims, k.converted);
        // Each conversion costs the foe at least one of his twenty soldiers.
        EXPECT_LE(units(t, 2) + units(t, 1), 20 - k.converted);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0) EXPECT_NE(unit[u].lnr, 0) << "the scratch province is emptied";
        if (!k.converted) EXPECT_EQ(drawsfrom(from), 10000);
    }
}

}  // namespace

namespace {

// A site of the path and level from the content; -1 if none.
int siteof(int path, int level)
{
    // The search starts at 1, so a found site is above 0, as the test below asserts. The first
    // match wins.
    for (int s = 1; s < MAXSITE; s++)
        if (site[s].path == path && site[s].level == level) return s;
    return -1;
}

// One seed through four of the enchantments over four provinces and two
// nations: every number below was worked out by hand from the draws the
// generator gives from this seed and is pinned, so that a draw that moves,
// one more or one less, shows here.
TEST_F(Enchantments, OneSeedThroughStrandsWrathLureAndBurden)
{
    // Four provinces for different circumstances: the caster's own, the shore for the lure, one in
    // the foe's Sovrant, and one where W's Sovrant is strong.
    constexpr int L1 = 3, L2 = SHORE, L3 = 6, L4 = 8;
    // The caster stands in his own castle, in his Sovrant of strength 2,
    // with nature 8 and astral 2; two sites of nature wait there.
    holds(L1, W);
    sovrant(L1, W, 2);
    sovrant(L2, W, 2);
    sovrant(L3, FOE, 1);
    sovrant(L4, W, 20);
    com[god].paths[6] = 8;
    com[god].paths[4] = 2;
    unit[body(god)].lnr = L1;
    int low = siteof(6, 1), high = siteof(6, 3);
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    land[L1].site[0] = int16_t(low);
    land[L1].site[1] = int16_t(high);
    // The foe: a mage with fire in the caster's Sovrant, soldiers on the
    // shore and inland, old veterans at the fourth province.
    int t = newtype(12);
    // A real resistance this time, so rolls to resist take part in the pinned sequence.
    monster[t].mr = 8;
    int mage = newcom(t, FOE, L2);
    snprintf(com[mage].name, sizeof com[mage].name, "Pyromancer");
    com[mage].paths[0] = 2;
    int s = givesquad(mage, 0);
    // They become units 5 to 10 in this order, after the caster as 3 and the mage as 4. The
    // expected lines rely on these numbers, so a unit made earlier would shift them all.
    for (int l : {L1, L2, L2, L3, L4, L4}) newtroop(t, FOE, l, s, 12);
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].owner == FOE && unit[u].lnr == L4) unit[u].age = 200;
    // Gives growth -1, 0, -1 and 1 for provinces 3, 4, 6 and 8, and so the shares of a 55th, 50th,
    // 55th and 45th of the people.
    for (int l : {L1, L2, L3, L4}) land[l].scale[SC_GROWTH] = int8_t(l % 3 - 1);
    for (int id : {79, 14, 50, 29}) cast(id);
    // Seeded only after everything is placed, so draws made during preparation cannot change the
    // numbers below.
    seedrnd(4711);
    host_ench(5);

    std::string got;
    char line[200];
    for (int u = 0; u <= highestunit; u++) {
        // Units that stand in no province are left out of the text.
        if (unit[u].lnr <= 0) continue;
        snprintf(line, sizeof line, "u%d o%d l%d hp%d age%d aff%x\n", u, unit[u].owner, unit[u].lnr, unit[u].hp,
                 unit[u].age, unit[u].aff);
        got += line;
    }
    for (int l : {L1, L2, L3, L4}) {
        snprintf(line, sizeof line, "land%d unrest%d pop%d corpses%d found%d%d\n", l, land[l].unrest, land[l].pop,
                 land[l].corpses[0], land[l].sitefound[0], land[l].sitefound[1]);
        got += line;
    }
    got += "W: " + told(W) + "\nFOE: " + told(FOE) + "\n";
    // The generator's state closes the text: it reveals a draw too many or too few even when no
    // unit or province was changed by it.
    snprintf(line, sizeof line, "rng %d %d %u\n", rngstate.index, rngstate.shift, rngstate.xorw);
    got += line;
    const char *want =
        // the caster; the mage his strands killed; soldiers at home, on the
        // shore (one drowned), in the foe's Sovrant and old ones
        "u3 o1 l3 hp10 age4 aff0\n"
        "u4 o2 l4 hp-3 age0 aff800000\n"
        "u5 o2 l3 hp12 age2 aff0\n"
        "u6 o2 l4 hp12 age1 aff0\n"
        "u7 o2 l4 hp0 age0 aff4000000\n"
        "u8 o2 l6 hp12 age2 aff0\n"
        "u9 o2 l8 hp8 age206 aff280001\n"
        "u10 o2 l8 hp12 age203 aff40080000\n"
        // 1000 people lose a 55th, 50th, 55th and 45th, rounded up
        "land3 unrest1 pop981 corpses19 found10\n"
        "land4 unrest3 pop980 corpses20 found00\n"
        "land6 unrest1 pop981 corpses19 found00\n"
        "land8 unrest1 pop977 corpses23 found00\n"
        "W: Lord3 found 1 new magic sites and 1 enemy mages with the help of his arcane power strands. The mages "
        "were mentally attacked by Lord3, 1 were killed and 0 were feeble minded.|The wrath of god has wounded 0 "
        "heretics and killed 0.|The Lure of the Deep has drowned 1 enemy units.|2 units have suffered badly from "
        "the Burden of Time.|\n"
        "FOE: A powerful astral mage has been attacking our troops mentally from a great distance. 1 units were "
        "attacked and of these 1 were killed and 0 were feeble minded.|Our units have felt the great lure of the "
        "sea. 1 units have wandered into the depths and died.|Old age plagues our troops. 2 units have suffered "
        "badly.|\n"
        "rng 203 4 0\n";
    // One comparison of the whole text, so a failure shows all results side by side and where they
    // first part.
    EXPECT_EQ(got, want);
}

}  // namespace
