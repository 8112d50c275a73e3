// Hosted battles replayed end to end: a turn with a field battle, a battle
// against a province's defence and a fort storm is hosted by the program,
// and vcrcheck fights every record of every turn file again to its
// checksums; so it does every record of a game of computer players whose
// commanders fall; what is no game, a damaged turn file and a damaged
// record are named and never pass; the same turn hosted twice under
// different heap layouts writes the same turn files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/base/binio.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/rules/create.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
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

// The turn files of a game directory that hold battle records, by name.
std::vector<std::string> withrecords(const std::string &game)
{
    std::vector<std::string> names;
    for (const auto &[name, bytes] : dirfiles(game))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".trn" && bytes.find("_vcr_VCR") != std::string::npos)
            names.push_back(name);
    return names;
}

// The game's turn files copied to dir with every record stripped of the
// heroes it carries, as records were made before they carried them.
void withoutheroes(const std::string &game, const std::string &dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string mark;
    for (int v : {12345, 61616}) mark.append(reinterpret_cast<const char *>(&v), 4);
    for (const auto &[name, bytes] : dirfiles(game)) {
        std::string b = bytes;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".trn" && b.find("_vcr_VCR") != std::string::npos) {
            b.resize(b.size() - 2);
            for (size_t p = b.find(mark); p != std::string::npos; p = b.find(mark, p + 4))
                b.erase(p + 4, 6 + 2 * size_t(peek_u16_le(&b[p + 8])));
            b = withcrc(b);
        }
        spit(dir + "/" + name, b);
    }
}

// A new game of the late era's computer players on a small random map,
// hosted turn after turn: commanders fall whom the Hall of Fame that
// hosting draws up after the battles judges otherwise than the one they
// fought under. vcrcheck fights every record of every turn again from the
// files as written, and all match. The same records without the heroes
// they carry are fought with the turn files' Hall, and in some turn they
// do not all match: the game has such a fall.
TEST(VcrCheck, EveryRecordOfAGameOfComputerPlayersMatches)
{
    ScratchDir d;
    std::string save = d.path("save");
    std::string host = "-T -g --superhost --comptrn ";
    std::string make = "--allai --era 3 --randmap 10 --mapsize 1000 750 G";
    int records = 0, shown = 0;
    for (int turn = 2; turn <= 5; turn++) {
        RunResult h = hostrun(save, host + (turn == 2 ? make : "G"), "SOV3_SEED=22");
        ASSERT_EQ(h.status, 0) << h.err << h.out;
        RunResult v = vcrcheck(save + "/G");
        EXPECT_EQ(v.status, 0) << "turn " << turn << ":\n" << v.out << v.err;
        int ok = lines(v.out, " ok\n");
        EXPECT_GT(ok, 0) << v.out;
        EXPECT_EQ(lines(v.out, "\n"), ok + 1) << "a line a record and the summary:\n" << v.out;
        EXPECT_NE(v.out.find(std::to_string(ok) + " records, " + std::to_string(ok) + " matched, 0 mismatched, 0 refused\n"),
                  std::string::npos)
            << v.out;
        records += ok;

        withoutheroes(save + "/G", d.path("old/G"));
        RunResult old = vcrcheck(d.path("old/G"));
        if (lines(old.out, "MISMATCH turn ") > 0) {
            EXPECT_EQ(old.status, 1) << old.out;
            shown++;
        }
    }
    EXPECT_GT(records, 20);
    EXPECT_GT(shown, 0) << "no fall the Hall decides";
}

// What vcrcheck is given that is no game, or a game whose files were
// damaged on their way: each is named and the status says so; a damaged
// turn file or record keeps no other from being checked.
TEST(VcrCheck, NoGameAndDamagedFilesNeverPass)
{
    ScratchDir d;
    std::string save = d.path("save");
    writegame(save);
    RunResult r = hostrun(save, "-T --host -d fixture", "SOV3_SEED=7");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string game = save + "/" + FIXGAME;
    std::vector<std::string> trn = withrecords(game);
    ASSERT_EQ(trn.size(), 2u);
    std::string victim = game + "/" + trn[0];
    std::string sound = slurp(victim);
    size_t records = sound.find("_vcr_VCR");
    RunResult all = vcrcheck(game);
    ASSERT_EQ(all.status, 0) << all.out;
    int n = 0;
    while (n < MAXNATIONS && std::string(nationstem(n)) + ".trn" != trn[0]) n++;
    int others = lines(all.out, " ok\n") - lines(all.out, "nation " + std::to_string(n) + " vcr");
    ASSERT_GT(others, 0);

    std::string nogame = d.path("nogame"), random = d.path("random");
    fs::create_directories(nogame + "/G");
    fs::create_directories(random + "/G");
    std::string noise;
    for (int i = 0; i < 5000; i++) noise += char(i * 7919 % 251);
    struct Case {
        const char *what;
        std::string dir;
        std::function<void()> damage;
        int status;
        std::vector<std::string> says;
        int ok;  // the records still matched
    } cases[] = {
        {"a folder that is not there", d.path("nosuch/G"), [] {}, 2, {"vcrcheck: there is no folder "}, 0},
        {"an empty folder", nogame + "/G", [] {}, 2, {"is no game: it holds neither a world file nor a turn file"}, 0},
        {"a turn file of random bytes", random + "/G", [&] { spit(random + "/G/" + trn[0], noise); }, 1,
         {"turn file " + trn[0] + " refused: its checksum is wrong", "0 records, 0 matched, 0 mismatched, 0 refused; 1 of 1 turn files refused"}, 0},
        {"random bytes with a good checksum", random + "/G", [&] { spit(random + "/G/" + trn[0], withcrc(noise)); }, 1,
         {"turn file " + trn[0] + " refused: it is not a game file"}, 0},
        {"a turn file cut before its records", game, [&] { spit(victim, sound.substr(0, records)); }, 1,
         {"turn file " + trn[0] + " refused: its checksum is wrong", "; 1 of "}, others},
        {"a turn file one byte short", game, [&] { spit(victim, sound.substr(0, sound.size() - 1)); }, 1,
         {"turn file " + trn[0] + " refused: its checksum is wrong"}, others},
        {"a turn file whose body is damaged, its checksum remade", game,
         [&] { spit(victim, withcrc(sound.substr(0, records - 9) + sound.substr(records - 8, sound.size() - records + 6))); },
         1, {"turn file " + trn[0] + " refused: its body is damaged"}, others},
        {"a damaged record, its checksum remade", game,
         [&] {
             std::string b = sound.substr(0, sound.size() - 2);
             b[records + 4] = 'X';
             spit(victim, withcrc(b));
         },
         1, {": refused: it has no record header\n", " 0 mismatched, 1 refused"},
         lines(all.out, " ok\n") - 1},
        {"its last record one byte short, its checksum remade", game,
         [&] { spit(victim, withcrc(sound.substr(0, sound.size() - 3))); }, 1,
         {": refused: its checksums do not end where they should\n"}, lines(all.out, " ok\n") - 1},
    };
    for (const Case &c : cases) {
        spit(victim, sound);
        c.damage();
        RunResult v = vcrcheck(c.dir);
        EXPECT_EQ(v.status, c.status) << c.what << ":\n" << v.out << v.err;
        for (const std::string &s : c.says) EXPECT_NE(v.out.find(s), std::string::npos) << c.what << ": " << s << "\n" << v.out;
        EXPECT_EQ(lines(v.out, " ok\n"), c.ok) << c.what << ":\n" << v.out;
        EXPECT_EQ(v.err.find("gick fel"), std::string::npos) << c.what << ": " << v.err;
    }
}

// A game whose turns were hosted without a battle says so, and passes.
TEST(VcrCheck, AGameWithoutBattlesSaysSo)
{
    ScratchDir d;
    std::string save = d.path("save");
    strcpyn(savepath, save.c_str(), PATHLEN);
    writefixture();
    RunResult r = hostrun(save, "-T --host fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    RunResult v = vcrcheck(save + "/" + FIXGAME);
    EXPECT_EQ(v.status, 0) << v.out << v.err;
    EXPECT_EQ(v.out, "The game has no battle records\n0 records, 0 matched, 0 mismatched, 0 refused\n");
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
