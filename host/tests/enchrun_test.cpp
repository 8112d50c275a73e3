// Global enchantments of a human player over a hosted turn, by running the
// program: the log of the phase and the world file it leaves.
#include <gtest/gtest.h>

#include <map>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/tests/hostgame.h"

namespace {

class EnchRun : public testing::Test {
public:
    ScratchDir d;
    std::string save;
    void SetUp() override
    {
        save = d.path("save");
        strcpyn(savepath, save.c_str(), PATHLEN);
    }
};

TEST_F(EnchRun, WrathAndBurdenOfAHumanGodOverATurn)
{
    std::map<int, int> hp, age;
    int foe = 0;
    writeturn(
        [&] {
            int caster = com[fixnations[0].god].unr;
            for (int id : {14, 29}) {
                int e = addench(id, -1, caster, 1000);
                ench[e].xid = int16_t(id == 14 ? 227 : 228);
            }
            // Nation 1's capital lies deep in nation 0's Sovrant: every
            // heretic there is struck.
            foe = fixnations[1].capital;
            land[foe].sovnation = 0;
            land[foe].sovstr = 49;
            for (int u = 0; u <= highestunit; u++)
                if (unit[u].hp > 0 && unit[u].owner == 1 && unit[u].lnr == foe) {
                    hp[u] = unit[u].hp;
                    age[u] = unit[u].age;
                }
        },
        [] {});
    ASSERT_FALSE(hp.empty());
    RunResult r = hostrun(save, "-T -d --host fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    std::string log = slurp("log.txt");
    size_t phase = log.find("host: enchar\n");
    ASSERT_NE(phase, std::string::npos);
    size_t wrath = log.find("  wrath of god\n", phase), burden = log.find("  burden of time\n", phase);
    EXPECT_NE(wrath, std::string::npos);
    EXPECT_NE(burden, std::string::npos);
    EXPECT_LT(wrath, burden);

    loadworld();
    int wounded = 0, living = 0, older = 0;
    for (auto [u, before] : hp) {
        if (unit[u].hp <= 0 || unit[u].owner != 1) {
            wounded++;
            continue;
        }
        living++;
        if (unit[u].hp < before) wounded++;
        if (unit[u].age > age[u]) older++;
    }
    EXPECT_GT(wounded, 0);
    EXPECT_EQ(older, living) << "every survivor aged";
    for (int id : {14, 29}) {
        int e = findench(id, -1, 0);
        ASSERT_GE(e, 0) << id;
        EXPECT_EQ(ench[e].value, 999);
    }
}

}  // namespace
