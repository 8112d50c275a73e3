// A host with a window shows every battle of a game whose battles are
// watched, and writes the bytes a text-only host writes from the same
// files and seed, under another heap layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/rules/create.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "gfx/tests/support/screentest.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

constexpr int STORMED = 6, CAPTAIN = 34, MILITIA = 30, ORD_STORM = 31;

// A commander of the nation in the province with his militia.
int band(int n, int lnr, int men)
{
    int c = newcom(CAPTAIN, n);
    int u = com[c].unr;
    unit[u].lnr = unit[u].home = (int16_t)lnr;
    com[c].sqd[0] = newsquad(n);
    addunits(MILITIA, n, men, lnr, com[c].sqd[0]);
    return c;
}

// The hosting tests' battles, watched (game type 1): nation 1 marches into
// province 2, nation 0's commander into province 4 against its defence,
// and in province 6 nation 1, which has taken the land, storms the fort
// nation 0 still holds.
void writegame(const std::string &save)
{
    strcpyn(savepath, save.c_str(), PATHLEN);
    battlefixture();
    gameinfo.gametype = 1;
    landrec &l = land[STORMED];
    l.fort = 1;
    l.owner = 1;
    l.castle = 0;
    band(0, STORMED, 4);
    int a = band(1, STORMED, 10);
    com[a].hostord = ORD_STORM;
    fs::create_directories(fs::path(savepath) / FIXGAME);
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 3; n++) write2h(n, FIXGAME, FIXTURN, FIXGNUMBER, 555);
}

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

TEST(WatchedHosting, AWindowShowsEveryBattleAndWritesWhatTextOnlyHostingWrites)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir d;
    std::string windowed = d.path("save"), textonly = d.path("textsave");
    writegame(windowed);
    fs::copy(windowed, textonly, fs::copy_options::recursive);

    // The first battle's field comes up under its announcement; space ends
    // that, 'f' speeds the battle up. The next two are announced; Escape
    // skips the announcement and 'f' again.
    auto next = [](int att, int def, int lnr) {
        return "waittext \"" + std::string(nation[att].name) + " attacking " + nation[def].name + " in Province " +
               std::to_string(lnr) + "\"\nkey Escape\nkey f\n";
    };
    std::string script = "waitmode 1\nkey space\nkey f\nwait 2\nshot battle\n" + next(1, 0, 2) + next(1, 0, STORMED) +
                         "wait 100000\n";
    ScriptRun w = RunScripted(script,
                              "-d --maxfps 200 --host fixture",
                              "SOV3_SEED=7 MALLOC_PERTURB_=85 TMPDIR=" + d.dir.string());
    ASSERT_EQ(w.status, 0) << w.err << w.out;
    std::string log = w.log;
    RunResult t = hostrun(textonly, "-d -T --host fixture", "SOV3_SEED=7 MALLOC_PERTURB_=170");
    ASSERT_EQ(t.status, 0) << t.err << t.out;

    int battles = count(log, "dobatl: highestunit");
    EXPECT_EQ(battles, 3) << "two in the field, one at the fort";
    EXPECT_EQ(count(log, "createvcr to0 lnr6 def0 att1 cstlmode1"), 1) << "the storm";
    EXPECT_EQ(count(log, "Get Ready Message"), battles) << "each battle announced";
    // The world file and every turn file, byte for byte.
    int turns = 0;
    for (const auto &[name, bytes] : dirfiles(windowed + "/" + FIXGAME))
        turns += name.size() > 4 && name.substr(name.size() - 4) == ".trn";
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(firstdifference(windowed + "/" + FIXGAME, textonly + "/" + FIXGAME), "");

    // The field under the sky with its units on it.
    Shot s = LoadShot(w.shot("battle"));
    ASSERT_TRUE(s.ok());
    Rgb sky = MeanColour(s, 0, 560, 800, 40);
    EXPECT_GT(InkShare(s, 0, 0, 800, 300, sky), 0.5) << "the ground below the sky";
}

}  // namespace
