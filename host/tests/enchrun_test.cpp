// Global enchantments of a human player over a hosted turn, by running the
// program: the log of the phase and the world file it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/rules/landquery.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/tests/hostgame.h"

namespace {

// Each test changes a world inside writeturn(), runs the host program on the saved game, then
// checks log.txt and the world read back with loadworld(). The scratch directory gives every test
// its own save, and savepath must point there before writeturn() is called.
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
    // Values before the turn, keyed by unit number, so that the same units can be compared after
    // the world is loaded again.
    std::map<int, int> hp, age;
    int foe = 0;
    writeturn(
        [&] {
            int caster = com[fixnations[0].god].unr;
            for (int id : {14, 29}) {
                // The row is made without a cast, so the spell number is set by hand. Province -1
                // makes it global, and the god's unit is its caster. The nation isn't written
                // here, yet the search for nation 0 at the end finds the row.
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
    // With no units recorded, the check on age would pass as 0 equal to 0.
    ASSERT_FALSE(hp.empty());
    RunResult r = hostrun(save, "-T -d --host fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    std::string log = slurp("log.txt");
    size_t phase = log.find("host: enchar\n");
    ASSERT_NE(phase, std::string::npos);
    // The search starts at the phase's heading, so the same words earlier in the log don't count.
    size_t wrath = log.find("  wrath of god\n", phase), burden = log.find("  burden of time\n", phase);
    EXPECT_NE(wrath, std::string::npos);
    EXPECT_NE(burden, std::string::npos);
    EXPECT_LT(wrath, burden);

    loadworld();
    int wounded = 0, living = 0, older = 0;
    for (auto [u, before] : hp) {
        // A unit that died or no longer belongs to nation 1 counts as wounded and is left out of
        // the check on age.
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
        // One hosted turn takes one from the 1000 the row started with.
        EXPECT_EQ(ench[e].value, 999);
    }
}

TEST_F(EnchRun, ArmadaWildHuntAndSoulGateOfAHumanGod)
{
    int target = -1, capital = -1;
    std::set<int> before;
    writeturn(
        [&] {
            int caster = com[fixnations[0].god].unr;
            for (auto [id, spell] : {std::pair{43, 238}, {75, 245}, {81, 248}}) {
                int e = addench(id, -1, caster, 1000);
                ench[e].xid = int16_t(spell);
            }
            // The last province of the ring becomes a sea, empty; one of
            // its shores is open to the Armada, bare of defenders, and
            // nation 0 holds the other.
            geo[nbrlands].spec |= GEO_SEA;
            for (int u = 0; u <= highestunit; u++)
                if (unit[u].hp > 0 && unit[u].lnr == nbrlands) unit[u].lnr = int16_t(fixnations[1].capital);
            // Goes through the shores that nation 0 doesn't own yet. The first without a fort
            // becomes the target and its units are moved away; the others get owner 0. If no shore
            // fits, target stays -1 and the assertion after writeturn() stops the test.
            for (int l = 1; l <= nbrlands; l++) {
                if (!lic(l) || land[l].owner == 0) continue;
                if (target < 0 && land[l].fort <= 0) {
                    target = l;
                    for (int u = 0; u <= highestunit; u++)
                        if (unit[u].hp > 0 && unit[u].lnr == l) unit[u].lnr = int16_t(fixnations[1].capital);
                } else {
                    land[l].owner = land[l].castle = 0;
                }
            }
            capital = fixnations[0].capital;
            land[capital].corpses[0] = 50;
            land[capital].pop = std::max<int16_t>(land[capital].pop, 100);
            // Taken after all the changes, so it holds every unit alive when the turn begins.
            for (int u = 0; u <= highestunit; u++)
                if (unit[u].hp > 0) before.insert(u);
        },
        [] {});
    ASSERT_GT(target, 0);
    RunResult r = hostrun(save, "-T -d --host fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    std::string log = slurp("log.txt");
    size_t phase = log.find("host: enchar\n");
    ASSERT_NE(phase, std::string::npos);
    size_t armada = log.find("  armada\n", phase), hunt = log.find("  wild hunt\n", phase),
           gate = log.find("  soul gate\n", phase), arena = log.find("Death match resolved\n", phase);
    // These must stop the test: npos is the largest value, so a missing line could still pass a
    // check that it comes later.
    ASSERT_NE(armada, std::string::npos);
    ASSERT_NE(hunt, std::string::npos);
    ASSERT_NE(gate, std::string::npos);
    EXPECT_LT(armada, hunt);
    EXPECT_LT(hunt, gate);
    EXPECT_LT(gate, arena);

    loadworld();
    EXPECT_EQ(land[target].owner, 25) << "the raided shore goes to the independents";
    int spirits = 0;
    const std::set<int> kinds = {674, 675, 442, 676, 677, 255, 566, 682, 673, 672, 681};
    // Counts living units of nation 0 of the listed types whose number was not in use before the
    // turn. A newcomer in the place of a unit that died this turn is not counted, so the check
    // asks only for more than none.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == 0 && kinds.count(unit[u].type) && !before.count(u)) spirits++;
    EXPECT_GT(spirits, 0);
    EXPECT_GE(findench(43, -1, 0), 0) << "the raid took the shore: the Armada sails on";
}

}  // namespace
