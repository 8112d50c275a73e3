// Summoning from the void: the contact that builds up, the creature of each
// summoning value, the cost to the summoner's mind, and failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/gamelists.h"
#include "core/state/terrain.h"
#include "core/rules/afflict.h"
#include "host/events/horrors.h"
#include "host/events/stage.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

constexpr int P = 2;
constexpr int STEADY = 22;  // a nation whose summoners fail less often

class VoidSummon : public HostWorld {
public:
    int type = 0, plain = 0;
    int16_t keptheroes[MAXUSEDHEROES];
    int kepthgh = -1;
    void SetUp() override
    {
        HostWorld::SetUp();
        memcpy(keptheroes, usedheroes, sizeof keptheroes);
        kepthgh = hghusedheroes;
        setup();
    }
    void TearDown() override
    {
        memcpy(usedheroes, keptheroes, sizeof keptheroes);
        hghusedheroes = kepthgh;
        HostWorld::TearDown();
    }
    void setup()
    {
        hghusedheroes = -1;
        type = newtype();
        // A being of the void: its chance of madness is 65 / 65 = 1.
        typefx(type, UFX_VOIDBEING, 65);
        plain = newtype();
    }
    // A summoner of the nation; an independent one is attacked by what he
    // fails to summon without a battle.
    int summoner(int nation, int skill, int t = -1)
    {
        int c = newcom(t < 0 ? type : t, nation, P);
        snprintf(com[c].name, sizeof com[c].name, "%s", "Mage");
        com[c].paths[4] = 1;
        com[c].sqd[0] = givesquad(c, 0);
        if (skill) addunitfx(body(c), UFX_SUMMONINGSKILL, skill, 1);
        // With the 20 a call adds, the contact breaks through at once.
        addunitfx(body(c), UFX_VOIDCONTACT, 80, 1);
        return c;
    }
    // The unused draw, the contact breaking through, 2d6 of 2, the skill's
    // growth; then the creature's count die.
    static std::vector<draws::want> breakthrough(int countdie)
    {
        std::vector<draws::want> w = {draws::any(100), draws::any(100), draws::eq(6, 0), draws::eq(6, 0),
                                      draws::any(3)};
        if (countdie) w.push_back(draws::eq(countdie, countdie - 1));
        return w;
    }
    // No harm to the mind (1 in 100 at most here), not lost, and the chance
    // of failure passed or not.
    static void unharmed(std::vector<draws::want> &w, int fail, bool fails)
    {
        for (auto d : {draws::ge(100, 2), draws::ge(100, 1), draws::ge(100, 1)}) w.push_back(d);
        w.push_back(fails ? draws::lt(100, fail) : draws::ge(100, fail));
    }
    static int count(int t)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].type == t;
        return n;
    }
};

TEST_F(VoidSummon, TheCreatureOfEachSummoningValue)
{
    struct Case {
        int value, type, countdie, fail;
        bool sea;
    } cases[] = {
        {21, 754, 2, 20, false}, {20, 762, 0, 20, false}, {19, 754, 0, 20, false}, {18, 1406, 0, 20, false},
        {17, 754, 0, 20, false}, {16, 762, 0, 20, false}, {15, 751, 0, 20, false}, {14, 754, 4, 20, false},
        {13, 759, 2, 40, true},  {12, 750, 3, 20, false}, {11, 755, 4, 20, false}, {10, 966, 4, 20, false},
        {9, 752, 5, 20, false},  {8, 753, 3, 20, false},  {7, 758, 3, 20, false},  {6, 757, 4, 20, false},
        {5, 756, 6, 20, false},  {4, 756, 6, 20, false},
    };
    for (const Case &c : cases) {
        fresh();
        setup();
        if (c.sea) geo[P].spec = GEO_SEA;
        int k = summoner(STEADY, 2 * (c.value - 2));
        std::vector<draws::want> w = breakthrough(c.countdie);
        unharmed(w, c.fail, false);
        ASSERT_TRUE(draws::seek(w)) << c.value;
        h_vs(k);
        int n = c.countdie ? c.countdie : 1;
        EXPECT_EQ(count(c.type), n) << c.value;
        if (c.type != 1406) {
            for (int u = 0; u <= highestunit; u++)
                if (unit[u].type == c.type) EXPECT_EQ(unit[u].snr, com[k].sqd[0]) << c.value;
        }
        ASSERT_EQ(highestmsg, 0) << c.value;
        EXPECT_EQ(mess[0].kind, MSG_COM);
        EXPECT_EQ(mess[0].value[0], k);
        std::string text = mess[0].text;
        EXPECT_EQ(text.rfind("Mage's summoning was successful.\n\n " + std::to_string(n) + " ", 0), 0u) << text;
        EXPECT_NE(text.find(" responded to the summoning. "), std::string::npos) << text;
        EXPECT_EQ(unit[body(k)].lnr, P) << c.value;
        EXPECT_EQ(getunitfx(body(k), UFX_VOIDCONTACT, 1), 0) << c.value;
    }
}

TEST_F(VoidSummon, TheVisitorComesOnce)
{
    int k = summoner(STEADY, 2 * 16);
    std::vector<draws::want> w = breakthrough(0);
    unharmed(w, 20, false);
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_EQ(count(1406), 1);
    ASSERT_EQ(hghusedheroes, 0);
    EXPECT_EQ(usedheroes[0], 1406);
    int visitor = highestcom;
    EXPECT_EQ(unit[com[visitor].unr].owner, STEADY);
    EXPECT_EQ(unit[com[visitor].unr].lnr, P);
    // Known now: a Greater Otherness in his place.
    addunitfx(body(k), UFX_SUMMONINGSKILL, 32 - getunitfx(body(k), UFX_SUMMONINGSKILL, 1), 1);
    addunitfx(body(k), UFX_VOIDCONTACT, 80, 1);
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_EQ(count(1406), 1);
    EXPECT_EQ(count(754), 1);
    EXPECT_EQ(hghusedheroes, 0);
}

TEST_F(VoidSummon, TheContactBuildsUp)
{
    int k = summoner(25, 0);
    int u = body(k);
    addunitfx(u, UFX_VOIDCONTACT, -80, 1);
    ASSERT_TRUE(draws::seek({draws::any(100), draws::eq(100, 20)}));
    EXPECT_EQ(draws::count([k] { h_vs(k); }), 2);
    EXPECT_EQ(getunitfx(u, UFX_VOIDCONTACT, 1), 20);
    ASSERT_TRUE(draws::seek({draws::any(100), draws::eq(100, 40)}));
    EXPECT_EQ(draws::count([k] { h_vs(k); }), 2);
    EXPECT_EQ(getunitfx(u, UFX_VOIDCONTACT, 1), 40);
    // Breaking through at 60: the contact is spent, the skill grows by 1d3.
    std::vector<draws::want> w = {draws::any(100), draws::eq(100, 59), draws::any(6), draws::any(6), draws::eq(3, 2)};
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_EQ(getunitfx(u, UFX_VOIDCONTACT, 1), 0);
    EXPECT_EQ(getunitfx(u, UFX_SUMMONINGSKILL, 1), 3);
}

TEST_F(VoidSummon, WhoCannotSummon)
{
    int k = summoner(STEADY, 0);
    struct Case {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"no astral magic", [k] { com[k].paths[4] = 0; }},
        {"dead", [k] { unit[com[k].unr].hp = 0; }},
        {"lost", [k] { unit[com[k].unr].lnr = LOSTINVOID; }},
        {"in the scratch province", [k] { unit[com[k].unr].lnr = 0; }},
    };
    for (const Case &c : cases) {
        com[k].paths[4] = 1;
        unit[body(k)].hp = 10;
        unit[body(k)].lnr = P;
        c.change();
        EXPECT_EQ(draws::count([k] { h_vs(k); }), 1) << c.name << ": the one unused draw";
        EXPECT_EQ(getunitfx(body(k), UFX_VOIDCONTACT, 1), 80) << c.name << ": untouched";
    }
    EXPECT_NE(logtext().find("host: voidsummon cnr 0\n"), std::string::npos);
    EXPECT_EXIT(h_vs(-1), testing::ExitedWithCode(1), "h_vs: bad cnr");
}

TEST_F(VoidSummon, AFailedSummoningTurnsOnTheSummoner)
{
    // An independent summoner: the creatures attack him without a battle.
    // Other nations fail four times as often: 80 in 100.
    int k = summoner(25, 2 * 7);
    std::vector<draws::want> w = breakthrough(5);
    unharmed(w, 80, true);
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_NE(logtext().find("Monsterassassination cnr 0 mnr 752 nbr 5 lnr 2 player 25\n"), std::string::npos);
    EXPECT_EQ(count(752), 0);
    ASSERT_EQ(highestmsg, 0) << "no report of his own unless his mind suffered";
    EXPECT_STREQ(mess[0].text, "Mage was suddenly attacked by 5 Elder Things.");

    // Below 4 a horror comes, and a summoning of a horror always fails.
    fresh();
    setup();
    k = summoner(25, 2);
    w = breakthrough(0);
    unharmed(w, 100, true);
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_NE(logtext().find("mnr 308 nbr 1"), std::string::npos);
}

TEST_F(VoidSummon, TheMindsCost)
{
    // A summoner of no void blood: the chance of madness is 65.
    int k = summoner(STEADY, 2 * 9, plain);
    // Mind damaged (below 2), not lost (x of 65 or more), insane (below
    // 65) by the open die of 65, not rolling over; success.
    std::vector<draws::want> w = breakthrough(0);
    w.push_back(draws::any(4));
    for (auto d : {draws::lt(100, 2), draws::ge(100, 65), draws::lt(100, 65), draws::lt(65, 64), draws::ge(100, 20)})
        w.push_back(d);
    com[k].hostord = 9;
    ASSERT_TRUE(draws::seek(w));
    rngstaterec at = rngstate;
    rndskip(9);
    int insanity = rnd(65) + 1;
    rngstate = at;
    h_vs(k);
    int u = body(k);
    EXPECT_TRUE(unit[u].aff & AFF_FEEBLEMIND);
    EXPECT_EQ(com[k].hostord, 0);
    EXPECT_EQ(unitfx(u, UFX_INSANE), insanity);
    ASSERT_EQ(highestmsg, 0);
    EXPECT_EQ(std::string(mess[0].text).rfind("Mage's summoning was successful, but unfortunatelly his mind was "
                                              "permanently damaged in the process.\n\n ",
                                              0),
              0u)
        << mess[0].text;
    EXPECT_EQ(unit[u].lnr, P);

    // Lost in time and space: x below 65.
    fresh();
    setup();
    k = summoner(STEADY, 2 * 9, plain);
    u = body(k);
    int troop = newtroop(type, STEADY, P, com[k].sqd[0]);
    w = breakthrough(0);
    for (auto d : {draws::any(4), draws::ge(100, 2), draws::lt(100, 65), draws::ge(100, 65), draws::ge(100, 20)})
        w.push_back(d);
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_EQ(unit[u].lnr, LOSTINVOID);
    EXPECT_EQ(unit[troop].snr, -1) << "his troops lose their lost commander";
    ASSERT_EQ(highestmsg, 0);
    std::string text = mess[0].text;
    EXPECT_NE(text.find(" responded to the summoning. Mage is lost in time and space. "), std::string::npos) << text;
}

TEST_F(VoidSummon, AquaticCreaturesAreChosenAgainOnLand)
{
    // 13 always yields the Dweller in the Deep: after 20 more tries a horror.
    int k = summoner(25, 2 * 11);
    std::vector<draws::want> w = breakthrough(0);
    for (int i = 0; i < 21; i++) w.push_back(draws::any(2));
    unharmed(w, 100, true);
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_EQ(count(759), 0);
    EXPECT_NE(logtext().find("mnr 308 nbr 1"), std::string::npos);
    // Horrors loose: half the time the void gives a horror or an Eater of
    // Dreams, which never fail to fail.
    fresh();
    setup();
    addench(57, -1, -1, 1000);
    k = summoner(25, 2 * 11);
    w = breakthrough(0);
    for (auto d : {draws::lt(100, 50), draws::lt(100, 25)}) w.push_back(d);
    unharmed(w, 100, true);
    ASSERT_TRUE(draws::seek(w));
    h_vs(k);
    EXPECT_NE(logtext().find("mnr 651 nbr 1"), std::string::npos);
}

}  // namespace
