// Hosting by running the program: a whole turn of the fixture game in
// text-only mode, world files it must refuse, and writes that fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "host/host.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

class HostRun : public testing::Test {
public:
    ScratchDir d;
    std::string save, game;
    void SetUp() override
    {
        save = d.path("save");
        game = save + "/" + FIXGAME;
        strcpyn(savepath, save.c_str(), PATHLEN);
        writefixture();
    }
    std::string trn(int n) const { return game + "/" + nationstem(n) + ".trn"; }
    std::string twoh(int n) const { return game + "/" + nationstem(n) + ".2h"; }
};

TEST_F(HostRun, ATurnIsHostedWithItsTurnFiles)
{
    RunResult r = hostrun(save, "-T -g -d -d fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    // Each step says how long it took, the reading first and the writing last.
    std::string out = r.out;
    size_t at = 0;
    for (int i = 0; i <= HOSTPHASES + 1; i++) {
        const char *name = i == 0 ? "read" : i > HOSTPHASES ? "write" : hostphases[i - 1].name;
        char want[80];
        snprintf(want, sizeof want, "phase %2d/58 %s ", i, name);
        size_t p = out.find(want, at);
        ASSERT_NE(p, std::string::npos) << want << "\n" << out;
        at = p + 1;
    }

    // The log names the phases in the order of the table.
    std::string log = slurp("log.txt");
    at = log.find("hosting from turn nbr 3 to turn nbr 4 (turnnbr 3)\n");
    ASSERT_NE(at, std::string::npos) << log;
    int tagged = 0;
    for (const char *tag : {"host: init\n", "host: winners\n", "host: buildarmies\n", "host: messages\n",
                            "host: research\n", "host: train\n", "host: makeitems\n", "host: preach\n",
                            "host: fhtagn\n", "host: cast\n", "host: lostintimeandspace\n",
                            "host: lost in some hell\n", "host: search\n", "host: appoint\n", "host: rebirth\n",
                            "host: awakening\n", "host: blood\n", "host: luck\n", "host: horror attacks\n",
                            "host: special horrors2\n", "host: special horrors1\n", "host: assassin\n",
                            "host: move\n", "host: enchar\n", "host: magicitems\n", "host: unitfx\n",
                            "host: destealth\n", "host: build\n", "host: conscription\n", "host: comstuff\n",
                            "host: inc\n", "host: starve\n", "host: upkeep\n", "host: spreadsov\n",
                            "host: scales\n", "host: sovrantfx\n", "host: hybrids\n",
                            "host: featfx (highestland 8)\n", "host: deadeater\n", "host: age\n", "host: heal\n",
                            "host: insanity\n", "host: mercs\n", "host: heroes\n", "host: spy\n", "host: loosers\n",
                            "host: scorelist\n", "host: updateendstats (turn 3)\n", "host: becomehero\n",
                            "host: upditemsinplay\n", "host: aftermath\n"}) {
        size_t p = log.find(tag, at);
        ASSERT_NE(p, std::string::npos) << "no " << tag << " after offset " << at;
        at = p + 1;
        tagged++;
    }
    EXPECT_EQ(tagged, 51);

    // The new turn: the world file at turn 4 and a sound turn file for
    // each human nation, none for the computer.
    RunResult v = hostrun(save, "-T --verify fixture");
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_NE(slurp(game + "/ftherlnd.chk").find("turnnbr 4\n"), std::string::npos) << slurp(game + "/ftherlnd.chk");
    for (int n : {0, 1}) {
        ASSERT_TRUE(fs::exists(trn(n))) << n;
        EXPECT_TRUE(checkcrc(trn(n).c_str())) << n;
        int turn = -1;
        FILE *f = readfileheader(FIXGAME, FIXGNUMBER, 4, 1, n, &turn, nullptr, nullptr, nullptr);
        ASSERT_NE(f, nullptr) << n;
        fclose(f);
        EXPECT_EQ(turn, 4);
    }
    EXPECT_FALSE(fs::exists(trn(2)));
    for (const auto &[name, bytes] : dirfiles(game)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace
