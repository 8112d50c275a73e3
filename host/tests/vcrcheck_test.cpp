// Hosted battles replayed end to end: a turn with a field battle, a battle
// against a province's defence and a fort storm is hosted by the program,
// and vcrcheck fights every record of every turn file again to its
// checksums; the same turn hosted twice under different heap layouts
// writes the same turn files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/rules/create.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

constexpr int STORMED = 6, CAPTAIN = 34, MILITIA = 30, ORD_STORM = 31;
int hero = -1;

// A commander of the nation in the province with n militia.
int band(int n, int lnr, int men)
{
    int c = newcom(CAPTAIN, n);
    int u = com[c].unr;
    unit[u].lnr = unit[u].home = (int16_t)lnr;
    com[c].sqd[0] = newsquad(n);
    addunits(MILITIA, n, men, lnr, com[c].sqd[0]);
    return c;
}

// The battle fixture, and in province 6 nation 1, which has taken the
// land, storms the fort that nation 0 still holds. A hero of the Hall of
// Fame, too weak to live through it, leads nation 0's men in province 2.
void writegame(const std::string &save)
{
    strcpyn(savepath, save.c_str(), PATHLEN);
    battlefixture();
    landrec &l = land[STORMED];
    l.fort = 1;
    l.owner = 1;
    l.castle = 0;
    band(0, STORMED, 4);
    int a = band(1, STORMED, 20);
    com[a].hostord = ORD_STORM;
    hero = band(0, 2, 0);
    unit[com[hero].unr].hp = 1;
    score[0] = (int16_t)hero;
    gameinfo.hofsize = 10;
    fs::create_directories(fs::path(savepath) / FIXGAME);
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    for (int n = 0; n < 3; n++) write2h(n, FIXGAME, FIXTURN, FIXGNUMBER, 555);
}

RunResult vcrcheck(const std::string &game)
{
    std::string bin = SOV3_BINARY;
    std::string dir = bin.substr(0, bin.rfind('/'));
    std::string here = fs::current_path().string();
    std::string cmd = "env HOME=" + here + "/home SOV3_DATA=" + dir + "/data SOV3_CONF=" + here + " TMPDIR=" + here +
                      " " + dir + "/vcrcheck " + game + " >vout.txt 2>verr.txt </dev/null";
    int rc = system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp("vout.txt"), slurp("verr.txt")};
}

int lines(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

TEST(VcrCheck, EveryHostedRecordRefightsItself)
{
    ScratchDir d;
    std::string save = d.path("save");
    writegame(save);
    RunResult r = hostrun(save, "-T --host -d -d fixture", "SOV3_SEED=7");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string log = slurp("log.txt");
    EXPECT_GT(lines(log, "host_battle att 1 def 0\n"), 0);
    EXPECT_GT(lines(log, "createvcr to0 lnr6 def0 att1 cstlmode1"), 0) << "the storm is recorded";

    RunResult v = vcrcheck(save + "/" + FIXGAME);
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    EXPECT_EQ(lines(v.out, "MISMATCH"), 0) << v.out;
    for (const char *land : {"lnr 2 ", "lnr 4 ", "lnr 6 "}) EXPECT_GT(lines(v.out, land), 0) << land << v.out;
    EXPECT_GE(lines(v.out, " ok\n"), 6) << "three battles, each for nations 0 and 1:\n" << v.out;

    // The hero died in the battle that replayed.
    loadworld();
    int body = com[hero].unr;
    EXPECT_TRUE(body < 0 || unit[body].hp <= 0);
}

TEST(VcrCheck, HeapLayoutsWriteTheSameTurnFiles)
{
    ScratchDir d;
    std::string turns[2];
    for (int i = 0; i < 2; i++) {
        std::string save = d.path(i ? "b" : "a");
        writegame(save);
        RunResult r = hostrun(save, "-T --host -d -d fixture",
                              "SOV3_SEED=11 MALLOC_PERTURB_=" + std::to_string(i ? 170 : 85));
        ASSERT_EQ(r.status, 0) << r.err << r.out;
        for (const auto &[name, bytes] : dirfiles(save + "/" + FIXGAME))
            if (name.size() > 4 && name.substr(name.size() - 4) == ".trn") turns[i] += name + ":" + bytes;
    }
    EXPECT_FALSE(turns[0].empty());
    EXPECT_TRUE(turns[0] == turns[1]) << "the turn files differ";
}

}  // namespace
