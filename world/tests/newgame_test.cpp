// New games: the all-computer game of an era on a map of the map
// directory, what each nation is given, the files written, and what is
// left behind when creation cannot go on.
#include <gtest/gtest.h>

#include "core/content/nation.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "world/tests/newgameworld.h"

namespace fs = std::filesystem;

namespace {

class NewGame : public NewGameWorld {
public:
    // Every nation of the era a computer player of level 2, as the command
    // line's all-computer game has it.
    static void allai(int era)
    {
        cleargame(1);
        gameinfo.era = int16_t(era);
        for (int n = 0; n < MAXNATION; n++)
            if (nation[n].inuse != NATIONUNUSED && nation[n].era == era) {
                kingdom[n].controller = 2;
                kingdom[n].ailevel = 2;
            }
    }
};

TEST_F(NewGame, AnEarlyAllComputerGame)
{
    writefixturemap();
    strcpyn(settings.mapfile, "fixture.map", sizeof settings.mapfile);
    settings.comptrn = 1;
    allai(1);
    char out[100];
    ASSERT_EQ(cng("G", 0, out), 1);
    EXPECT_STREQ(out, "G");
    for (int n = 0; n < MAXNATION; n++) {
        if (kingdom[n].controller != 2) continue;
        EXPECT_TRUE(fs::exists(trn("G", n))) << n;
    }
    EXPECT_TRUE(fs::exists(gamedir("G") + "/ftherlnd"));
}

TEST_F(NewGame, FromTheCommandLine)
{
    writefixturemap();
    RunResult r = run("-T -g --superhost --allai --era 1 --mapfile fixture.map --comptrn G", "SOV3_SEED=3");
    EXPECT_EQ(r.status, 0) << r.err;
    std::cout << r.out.substr(0, 3000) << "\n---\n" << r.err << "\n";
    std::cout << slurp(dir.path("log.txt")).substr(0, 200) << "\n";
    fs::copy_file(dir.path("log.txt"), "/tmp/smoke/log.txt", fs::copy_options::overwrite_existing);
}

}  // namespace
