// A turn of marches hosted by running the program: two armies meet on the
// road, the winner and a third nation's army attack, a god sneaks away and
// scouts, and the scout's report reaches his nation's turn file.
#include <gtest/gtest.h>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/state/cleargame.h"
#include "core/state/units.h"
#include "host/tests/hostgame.h"
#include "core/state/messages.h"

namespace {

TEST(MarchRun, MovesInterceptionsSneakersAndScouts)
{
    ScratchDir d;
    std::string save = d.path("save");
    strcpyn(savepath, save.c_str(), PATHLEN);
    writemarchfixture();
    std::string god = com[fixnations[0].god].name;
    RunResult r = hostrun(save, "-T --host -d -d fixture", "SOV3_SEED=5");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    std::string log = slurp("log.txt");
    size_t move = log.find("host: move\n");
    ASSERT_NE(move, std::string::npos);
    size_t met = log.find("  Move interrupted from ", move);
    ASSERT_NE(met, std::string::npos) << "armies this strong always see each other";
    const std::string lost2 = "  Move interrupted from 2 to 3\n", lost3 = "  Move interrupted from 3 to 2\n";
    bool xlost = log.compare(met, lost2.size(), lost2) == 0;
    EXPECT_TRUE(xlost || log.compare(met, lost3.size(), lost3) == 0);
    size_t sneak = log.find("  attack move: " + god + " moving from 1 to 8\n", met);
    EXPECT_NE(sneak, std::string::npos);
    size_t flee = log.find("host: fleeunits\n", met);
    ASSERT_NE(flee, std::string::npos);
    // The winner's attack on the loser's province, and the third nation's.
    for (const char *line : {xlost ? "host_battle att 1 def 0\n" : "host_battle att 0 def 1\n",
                             "host_battle att 2 def 1\n"}) {
        size_t at = log.find(line, met);
        EXPECT_LT(at, flee) << line;
        EXPECT_LT(log.find("  setup battle\n", at), flee) << line;
    }
    EXPECT_EQ(log.find("host_battle att 0 def 25"), std::string::npos) << "the sneaker attacks nobody";
    size_t spy = log.find("host: spy\n", flee);
    ASSERT_NE(spy, std::string::npos);
    EXPECT_GT(log.find("host: destealth\n", flee), flee);
    EXPECT_NE(log.find("  " + god + " scouting in (8)Province 8\n", spy), std::string::npos);

    // His nation's turn file has the report on province 8.
    int turn = -1;
    FILE *f = readfileheader(FIXGAME, FIXGNUMBER, 4, 1, 0, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    cleargame(1);
    gettrndta(0, f);
    fclose(f);
    int m = sctmsg(0, 8);
    ASSERT_GE(m, 0);
    EXPECT_EQ(mess[m].kind, MSG_SCOUT);
    EXPECT_EQ(mess[m].value[1], 30);
    EXPECT_EQ(std::string(mess[m].text).find("The province is free from hostile military units. "), 0u)
        << mess[m].text;
}

}  // namespace
