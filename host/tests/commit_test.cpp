// How a hosted turn's files reach the disc: the new turn takes its place
// whole or not at all wherever the program ends, nothing planted in the
// game's folder redirects the writing, and a failure names its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <csignal>
#include <sys/resource.h>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turncommit.h"
#include "host/driver/commit.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

class Commit : public testing::Test {
public:
    ScratchDir d;
    std::string save, game;
    void SetUp() override
    {
        save = d.path("save");
        game = save + "/" + FIXGAME;
        strcpyn(savepath, save.c_str(), PATHLEN);
        dbglevel = 0;
        writefixture();
    }
    void TearDown() override { commitstep = nullptr; }
    // The files a hosted turn writes, as they lie in the game's folder.
    Files turn() const
    {
        Files files;
        for (const auto &[name, bytes] : dirfiles(game))
            if (name == "ftherlnd" || name.ends_with(".trn")) files[name] = bytes;
        return files;
    }
    // What a turn's commit leaves behind when it is done.
    void nothingleft(const std::string &why) const
    {
        for (const auto &e : fs::directory_iterator(game)) {
            std::string name = e.path().filename().string();
            EXPECT_FALSE(name.ends_with(".tmp")) << why << ": " << name;
            EXPECT_NE(name, COMMITRECORD) << why;
        }
    }
    int worldturn() const
    {
        int turn = -1;
        FILE *f = readfileheader(FIXGAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
        if (f) fclose(f);
        return turn;
    }
};

int stopat = -1;
int stophere(int step) { return step == stopat; }

// The program ends at each step of the commit in turn: before the record,
// with the record, after each rename. The next run on the game finds
// either the old turn or the new one, whole.
TEST_F(Commit, ATurnIsOldOrNewWhereverItsCommitStops)
{
    ASSERT_EQ(hostrun(save, "-T -g fixture").status, 0);
    Files older = turn();
    ASSERT_EQ(hostrun(save, "-T -g fixture").status, 0);
    Files newer = turn();
    ASSERT_EQ(newer.size(), 3u) << "the world file and two turn files";
    std::vector<std::string> paths;
    for (const auto &[name, bytes] : newer) {
        ASSERT_NE(bytes, older[name]) << name;
        if (name != "ftherlnd") paths.push_back(game + "/" + name);
    }
    paths.push_back(game + "/ftherlnd");
    std::vector<const char *> order;
    for (const std::string &p : paths) order.push_back(p.c_str());

    int steps = int(paths.size()) + 2;
    for (int stop = 0; stop <= steps; stop++) {
        SCOPED_TRACE("stopped at step " + std::to_string(stop));
        for (const auto &[name, bytes] : older) spit(game + "/" + name, bytes);
        for (const std::string &p : paths) {
            FILE *f = createtempfile(p.c_str());
            ASSERT_NE(f, nullptr);
            const std::string &bytes = newer[p.substr(game.size() + 1)];
            fwrite(bytes.data(), 1, bytes.size(), f);
            finishfile(f, p.c_str(), 0);
        }
        stopat = stop;
        commitstep = stophere;
        committurn(FIXGAME, order.data(), int(order.size()));
        commitstep = nullptr;
        if (stop < steps) EXPECT_EQ(fs::exists(game + "/" + COMMITRECORD), stop > 0);

        RunResult v = hostrun(save, "-T --verify fixture");
        ASSERT_EQ(v.status, 0) << v.err;
        EXPECT_TRUE(turn() == (stop == 0 ? older : newer));
        nothingleft("verified");
    }

    // Hosting finishes such a commit before it reads the world: it hosts
    // the new turn.
    for (const auto &[name, bytes] : older) spit(game + "/" + name, bytes);
    for (const std::string &p : paths) {
        FILE *f = createtempfile(p.c_str());
        const std::string &bytes = newer[p.substr(game.size() + 1)];
        fwrite(bytes.data(), 1, bytes.size(), f);
        finishfile(f, p.c_str(), 0);
    }
    stopat = 2;
    commitstep = stophere;
    committurn(FIXGAME, order.data(), int(order.size()));
    commitstep = nullptr;
    int hosted = worldturn();
    RunResult h = hostrun(save, "-T -g fixture");
    ASSERT_EQ(h.status, 0) << h.err;
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find("finishing the commit of an ended run"), std::string::npos) << log;
    char want[80];
    snprintf(want, sizeof want, "hosting from turn nbr %d to turn nbr %d", hosted + 1, hosted + 2);
    EXPECT_NE(log.find(want), std::string::npos) << log;
    nothingleft("hosted");
}

// A link planted at a twin or at the commit record is neither written
// through nor left in the folder; the world file never becomes one.
TEST_F(Commit, LinksInTheGameFolderAreNeverFollowed)
{
    std::string trntwin = std::string(nationstem(0)) + ".trn.tmp";
    fs::create_directories(d.path("outside"));
    std::string victim = d.path("outside/victim"), nowhere = d.path("outside/nowhere");
    for (const std::string &name : {std::string("ftherlnd.tmp"), trntwin, std::string("stats.txt.tmp"),
                                    std::string("scores.html.tmp"), std::string(COMMITRECORD) + ".tmp",
                                    std::string(COMMITRECORD)}) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(name + (dangling ? ", dangling" : ""));
            writefixture();
            spit(victim, "victim");
            fs::create_symlink(dangling ? nowhere : victim, game + "/" + name);
            RunResult r = hostrun(save, "-T -g --statfile --scoredump fixture");
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(slurp(victim), "victim");
            EXPECT_FALSE(fs::exists(nowhere));
            for (const char *file : {"ftherlnd", "stats.txt", "scores.html"})
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game + "/" + file))) << file;
            EXPECT_FALSE(fs::exists(fs::symlink_status(game + "/" + name)));
            EXPECT_EQ(worldturn(), FIXTURN + 1);
        }
    }
}

// Every writer of a twin makes it anew where a link lies, whoever planted
// it and whenever: the turn files, the statistics, the orders files.
TEST_F(Commit, TwinsAreMadeAnewWhereALinkLies)
{
    fs::create_directories(d.path("outside"));
    std::string victim = d.path("outside/victim"), nowhere = d.path("outside/nowhere");
    std::string trn = game + "/" + nationstem(0) + ".trn", stats = game + "/stats.txt";
    std::string twoh = game + "/" + nationstem(1) + ".2h";
    struct Writer {
        std::string file;
        std::function<void()> write;
    } writers[] = {
        {trn,
         [&] {
             FILE *f = createtempfileheader(FIXGAME, FIXGNUMBER, FIXTURN, 1, 0, "", 0);
             ASSERT_NE(f, nullptr);
             commitfile(f, trn.c_str(), 1);
         }},
        {stats,
         [&] {
             FILE *f = createtempfile(stats.c_str());
             ASSERT_NE(f, nullptr);
             fputs("written", f);
             commitfile(f, stats.c_str(), 0);
         }},
        {twoh, [] { write2h(1, FIXGAME, FIXTURN, FIXGNUMBER, 555); }},
    };
    for (const Writer &w : writers) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(w.file + (dangling ? ", dangling" : ""));
            spit(victim, "victim");
            fs::remove(w.file + ".tmp");
            fs::create_symlink(dangling ? nowhere : victim, w.file + ".tmp");
            w.write();
            EXPECT_EQ(slurp(victim), "victim");
            EXPECT_FALSE(fs::exists(nowhere));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(w.file)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(w.file + ".tmp")));
        }
    }
}

// A twin that cannot be made ends the hosting with a message that names
// it, and the hosted turn stands.
TEST_F(Commit, ATwinThatCannotBeMadeIsNamed)
{
    fs::create_directories(game + "/ftherlnd.tmp/inside");
    RunResult r = hostrun(save, "-T -g fixture");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cfh: can't open file " + game + "/ftherlnd.tmp: "), std::string::npos) << r.err;
    EXPECT_EQ(worldturn(), FIXTURN);
}

// The files of a turn are finished one after the other and wait for the
// disc together: none takes its place before the last is finished, every
// one is in place after, with its checksum, no twin and no descriptor left
// behind; a disc that fills while one is written ends the program with the
// old turn in place.
TEST_F(Commit, TheFilesOfATurnWaitForTheDiscTogether)
{
    auto fds = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); };
    Files older = turn();
    std::string world = game + "/ftherlnd";
    std::vector<std::string> paths = {game + "/n0.trn", game + "/n1.trn", game + "/n2.trn", world};
    auto write = [&](size_t size) {
        newturn(FIXGAME);
        for (size_t i = 0; i < paths.size(); i++) {
            FILE *f = newturnfile(paths[i].c_str());
            ASSERT_NE(f, nullptr);
            std::string bytes(size + i, char('a' + i));
            fwrite(bytes.data(), 1, bytes.size(), f);
            doneturnfile(f, paths[i].c_str(), int(i % 2));
            EXPECT_TRUE(turn() == older) << "nothing in place before the last is done";
        }
    };
    long before = fds();
    write(1000);
    placeturn(world.c_str());
    Files newer = turn();
    for (size_t i = 0; i < paths.size(); i++) {
        std::string name = paths[i].substr(game.size() + 1);
        EXPECT_EQ(newer[name].size(), 1000 + i + (i % 2 ? 2 : 0)) << name;
        EXPECT_EQ(newer[name].substr(0, 1000 + i), std::string(1000 + i, char('a' + i))) << name;
    }
    nothingleft("placed");
    EXPECT_EQ(fds(), before) << "a descriptor was left open";

    auto fulldisc = [&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{rlim_t(5000), rlim_t(5000)};
        setrlimit(RLIMIT_FSIZE, &r);
        write(8000);
    };
    EXPECT_EXIT(fulldisc(), testing::ExitedWithCode(1), "Can't write to file! Disc full");
    EXPECT_TRUE(turn() == newer);
}

}  // namespace
