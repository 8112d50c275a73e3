// A turn with battles hosted by running the program: the sweep fights
// them, the land changes hands, the reports and the replay records reach
// the turn files of those who may watch, and each record fights the same
// battle again.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "core/state/btlstate.h"
#include "battle/setup/driver.h"
#include "battle/tests/battleworld.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/state/cleargame.h"
#include "core/state/lands.h"
#include "host/tests/hostgame.h"
#include "core/state/messages.h"

namespace fs = std::filesystem;

namespace {

struct Record {
    int lnr, def, att, castle, seed, lsatt, lsdef, shown;
    std::vector<int32_t> checks;
};

// The nation's turn file of turn 4: its reports into the store, and its
// battle records.
std::vector<Record> readturn(int n)
{
    std::vector<Record> records;
    int turn = -1;
    FILE *f = readfileheader(FIXGAME, FIXGNUMBER, 4, 1, n, &turn, nullptr, nullptr, nullptr);
    EXPECT_NE(f, nullptr) << n;
    if (!f) return records;
    cleargame(1);
    gettrndta(n, f);
    while (findvcr(0, f)) {
        Record r;
        readvcr(&r.lnr, &r.def, &r.att, &r.castle, &r.seed, &r.lsatt, &r.lsdef, &r.shown, 0, f);
        records.push_back(r);
    }
    fclose(f);
    return records;
}

TEST(BattleRun, TheSweepFightsAndTheViewersGetTheRecords)
{
    ScratchDir d;
    std::string save = d.path("save");
    strcpyn(savepath, save.c_str(), PATHLEN);
    writebattlefixture();
    RunResult r = hostrun(save, "-T --host -d -d fixture", "SOV3_SEED=3");
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    // Both battles come in the sweep of the movement phase.
    std::string log = slurp("log.txt");
    size_t sweep = log.find("host: move\n"), after = log.find("host: fleeunits\n", sweep);
    ASSERT_NE(sweep, std::string::npos);
    for (const char *line : {"host_battle att 1 def 0\n", "host_battle att 0 def 1\n"}) {
        size_t at = log.find(line, sweep);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_LT(at, after) << line;
        size_t setup = log.find("  setup battle\n", at);
        EXPECT_LT(setup, after) << line;
    }
    EXPECT_EQ(log.find("tmp_fl"), std::string::npos);

    // Province 4 was held by its defence alone: the captain and militia it
    // raised for the battle beat nation 0's lone commander.
    EXPECT_NE(log.find("Creating auto defence for lnr4 p1 def1\n"), std::string::npos);
    loadworld();
    EXPECT_EQ(land[4].owner, 1);
    EXPECT_EQ(land[4].castle, 1);

    // Those who fought have the reports and a record of each battle.
    for (int n : {0, 1}) {
        std::vector<Record> records = readturn(n);
        std::set<int> lands, reported;
        for (const Record &k : records) lands.insert(k.lnr);
        EXPECT_EQ(lands, (std::set<int>{2, 4})) << n;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind == MSG_BATTLE && mess[m].recipient == n) {
                reported.insert(mess[m].value[1]);
                EXPECT_GT(mess[m].value[0], 0);
            }
        EXPECT_EQ(reported, (std::set<int>{2, 4})) << n;
    }
    EXPECT_TRUE(readturn(2).empty()) << "nation 2 sees neither province";

    // Each record fights its battle again to its own checksums.
    std::string game = save + "/" + FIXGAME;
    int turn = -1;
    FILE *f = readfileheader(FIXGAME, FIXGNUMBER, 4, 1, 1, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    cleargame(1);
    gettrndta(1, f);
    long body = ftell(f);
    for (int k = 0; k < 2; k++) {
        fseek(f, body, SEEK_SET);
        ASSERT_EQ(findvcr(k, f), 1) << k;
        cleargame(0);
        Record rec;
        readvcr(&rec.lnr, &rec.def, &rec.att, &rec.castle, &rec.seed, &rec.lsatt, &rec.lsdef, &rec.shown, 1, f);
        int n = readchecksums(f);
        ASSERT_GT(n, 0) << "the checksum block follows the record";
        std::vector<int32_t> recorded(btlchecks, btlchecks + n);
        strcpyn(datapath, builddata().c_str(), PATHLEN);
        seedrnd(rec.seed);
        initbtl(rec.lnr, rec.def, rec.att, rec.castle, rec.lsdef, rec.lsatt);
        dobatl(rec.def, rec.att, 1, 1, 1, rec.shown);
        EXPECT_EQ(std::vector<int32_t>(btlchecks, btlchecks + n), recorded) << "province " << rec.lnr;
    }
    fclose(f);
}

}  // namespace
