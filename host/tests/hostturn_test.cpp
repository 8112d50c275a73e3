// The bodies and minds of the armies over a hosted turn: the phases in the
// log, and a year's ageing under a mod, as the program hosts a game.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

class HostTurn : public testing::Test {
public:
    ScratchDir d;
    std::string save, mods;
    void SetUp() override
    {
        save = d.path("save");
        mods = d.path("mods");
        fs::create_directories(mods);
        strcpyn(savepath, save.c_str(), PATHLEN);
    }
    // The fixture game at the given turn, changed by world first.
    void write(int turn, const std::function<void()> &world)
    {
        fixturegame();
        world();
        fs::create_directories(fs::path(save) / FIXGAME);
        writefather(FIXGAME, FIXGNUMBER, turn);
        for (int n = 0; n < 2; n++) write2h(n, FIXGAME, turn, FIXGNUMBER, 555);
    }
    static int count(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    }
};

TEST_F(HostTurn, EachPhaseOnceInTheTurnsOrder)
{
    write(FIXTURN, [] {});
    RunResult r = hostrun(save, "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string log = slurp("log.txt");
    size_t at = 0;
    for (const char *tag : {"host: buildarmies\n", "host: unitfx\n", "host: starve\n", "host: deadeater\n",
                            "host: age\n", "host: heal\n", "host: insanity\n"}) {
        EXPECT_EQ(count(log, tag), 1) << tag;
        size_t p = log.find(tag, at);
        ASSERT_NE(p, std::string::npos) << tag;
        at = p;
    }
}

// The economy's and the Sovrant's phases and the hiring of bands, each once
// in the turn's order, turn after turn; a band that comes is on offer the
// next turn.
TEST_F(HostTurn, TheEconomyAndTheBandsTurnAfterTurn)
{
    write(FIXTURN, [] {
        for (FixNation &f : fixnations) com[f.god].sovstr = 3;
    });
    int came = -1;
    std::string band;
    for (int t = 0; t < 8; t++) {
        RunResult r = hostrun(save, "-T -g fixture");
        ASSERT_EQ(r.status, 0) << r.err;
        std::string log = slurp("log.txt");
        fs::remove("log.txt");
        size_t at = 0;
        for (const char *tag : {"host: inc\n", "host: spreadsov\n", "host: scales\n", "host: sovrantfx\n",
                                "host: hybrids\n", "host: featfx (highestland 8)\n", "host: mercs\n"}) {
            EXPECT_EQ(count(log, tag), 1) << tag << " turn " << t;
            size_t p = log.find(tag, at);
            ASSERT_NE(p, std::string::npos) << tag << " turn " << t;
            at = p;
        }
        if (came >= 0 && came == t - 1) EXPECT_NE(log.find("Merc 0 " + band + " owner -1 cnr "), std::string::npos) << t;
        size_t c = log.find("Creating new mercs ");
        if (came < 0 && c != std::string::npos) {
            came = t;
            band = log.substr(c + 19, log.find(" cnr ", c) - c - 19);
        }
    }
    EXPECT_GE(came, 0);
    EXPECT_LT(came, 7);
}

TEST_F(HostTurn, TheTenthMonthStrikesTheShortLived)
{
    // A mod makes nation 0's troops old at one year and recruited at
    // twenty; the capital recruits two more of them this turn.
    int troop = -1;
    write(10, [&] {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == 0 && unit[u].cnr < 0) troop = unit[u].type;
        ASSERT_GE(troop, 0);
        gameinfo.hghmod = 0;
        strcpyn(gameinfo.mod[0].name, "old.sm", sizeof gameinfo.mod[0].name);
        land[1].nuque = 2;
        land[1].uque[0] = land[1].uque[1] = int16_t(troop);
        land[1].recres = 1000;
    });
    spit(mods + "/old.sm", "#modname \"Old\"\n#selectmonster " + std::to_string(troop) +
                               "\n#maxage 1\n#startage 20\n#end\n");
    int before = 0, last = highestunit;
    for (int u = 0; u <= highestunit; u++) before += unit[u].hp > 0 && unit[u].type == troop;
    // A set seed: an open-ended age roll or an old-age death can take a
    // recruit out of the range below.
    RunResult r = hostrun(save, "-T -g fixture", "SOV3_SEED=11 SOV3_MODS=" + mods);
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    loadworld();
    int troops = 0, afflicted = 0, diseased = 0, young = 0;
    for (int u = 0; u <= highestunit; u++) {
        const unitrec &t = unit[u];
        if (t.type != troop || t.owner != 0) continue;
        troops++;
        afflicted += t.aff != 0;
        diseased += (t.aff & AFF_DISEASED) != 0;
        // The recruits: twenty and a little, and a year older.
        if (u > last) young += t.age >= 22 && t.age < 30;
    }
    EXPECT_EQ(troops, before + 2);
    EXPECT_EQ(young, 2);
    // Old age strikes every one of them; all but a frightened few keep a mark.
    EXPECT_GE(afflicted * 3, troops * 2) << afflicted << " of " << troops;
    EXPECT_GE(diseased, 1);
}

}  // namespace
