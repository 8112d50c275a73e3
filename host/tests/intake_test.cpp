// The orders files of a turn: when a file is used, what a nation is told
// when it is not, and what of a file is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/content/spells.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/rules/getters.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/intake.h"
#include "host/tests/hostgame.h"
#include "ui/messages.h"

namespace fs = std::filesystem;

namespace {

class Intake : public testing::Test {
public:
    ScratchDir d;
    std::string save, game, notes;
    void SetUp() override
    {
        save = d.path("save");
        game = save + "/" + FIXGAME;
        strcpyn(savepath, save.c_str(), PATHLEN);
        dbglevel = 0;
        settings.comptrn = 0;
        writefixture();
    }
    void TearDown() override { settings.comptrn = 0; }
    std::string twoh(int n) const { return game + "/" + nationstem(n) + ".2h"; }

    // The game as hosting finds it on disk.
    static void load()
    {
        cleargame(1);
        int turn = -1;
        FILE *f = readfileheader(FIXGAME, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
        ASSERT_NE(f, nullptr);
        getfather(f);
        fclose(f);
        curturn = turn;
        clearmsgs();
    }
    // Reads nation n's file over the loaded game; the operator's notes go to notes.
    int take(int n)
    {
        testing::internal::CaptureStdout();
        int r = readorders(FIXGAME, FIXGNUMBER, n);
        notes = testing::internal::GetCapturedStdout();
        return r;
    }
    static std::string reports(int n)
    {
        std::string all;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == n) all += std::string(mess[m].text) + "|";
        return all;
    }
    std::string log() const { return slurp("log.txt"); }
    // The orders of nation n written from the tables as they are now.
    static void orders(int n, int turn = FIXTURN, int gnumber = FIXGNUMBER) { write2h(n, FIXGAME, turn, gnumber, 555); }
    // A file's bytes changed and its checksum made good again.
    void patch(int n, size_t at, const std::string &bytes)
    {
        std::string b = slurp(twoh(n));
        b.replace(at, bytes.size(), bytes);
        b.resize(b.size() - 2);
        int sum = calccrc(reinterpret_cast<const unsigned char *>(b.data()), int(b.size()), 0);
        b += char(sum & 0xFF);
        b += char(sum >> 8);
        spit(twoh(n), b);
    }
};

const char *const NOFILE = "Stale Turn\n\nYou had no 2h file. You have not given any new orders this last turn.";
const char *const TOOOLD = "Stale Turn\n\nYour 2h file was too old. You have not given any new orders this last turn.";
const char *const OTHERGAME =
    "Stale Turn\n\nYour 2h file was from another saved game. You have not given any new orders this last turn.";
const char *const TOOSHORT =
    "Stale Turn\n\nYour 2h file was too short and could not be used. You have not given any new orders this last "
    "turn.";
const char *const CORRUPT =
    "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted. Your orders have not been executed.";

TEST_F(Intake, WhenAFileIsUsedAndWhatTheNationIsTold)
{
    struct Case {
        const char *what;
        int n;
        std::function<void(Intake &)> make;
        const char *report;  // what the nation is told; null nothing
        const char *note;    // the operator's note; null none
        const char *logged;  // a line of the log; null any
    } cases[] = {
        {"no file", 0, [](Intake &t) { fs::remove(t.twoh(0)); }, NOFILE, nullptr, "'s 2h file was not found\n"},
        {"an older turn", 0, [](Intake &) { fixturegame(); orders(0, FIXTURN - 1); }, TOOOLD, nullptr,
         "'s 2h file is too old\n"},
        {"a later turn", 0, [](Intake &) { fixturegame(); orders(0, FIXTURN + 1); }, TOOOLD, nullptr, nullptr},
        {"another game", 0, [](Intake &) { fixturegame(); orders(0, FIXTURN, 999); }, OTHERGAME, nullptr,
         "'s 2h file was from another saved game\n"},
        {"another nation's file", 0,
         [](Intake &t) { fs::copy_file(t.twoh(1), t.twoh(0), fs::copy_options::overwrite_existing); }, NOFILE,
         nullptr, nullptr},
        {"9 bytes", 0, [](Intake &t) { spit(t.twoh(0), slurp(t.twoh(0)).substr(0, 9)); }, TOOSHORT,
         "'s 2h file is too short and will not be used", nullptr},
        {"empty", 0, [](Intake &t) { spit(t.twoh(0), ""); }, TOOSHORT, "too short", nullptr},
        {"10 bytes", 0, [](Intake &t) { spit(t.twoh(0), slurp(t.twoh(0)).substr(0, 10)); }, CORRUPT,
         "is corrupted!", "***** Warning: "},
        {"a wrong password", 0,
         [](Intake &) {
             fixturegame();
             strcpyn(nationpass[0], "Alpha", sizeof nationpass[0]);
             orders(0);
         },
         "Stale Turn\n\nYour 2h file had an incorrect password (Alpha). You have not given any new orders this last "
         "turn.",
         "'s 2h file has an incorrect password and will not be used", nullptr},
        {"any password where none is stored", 1,
         [](Intake &) {
             fixturegame();
             strcpyn(nationpass[1], "gamma", sizeof nationpass[1]);
             orders(1);
         },
         nullptr, nullptr, nullptr},
        {"the last byte flipped", 0,
         [](Intake &t) {
             std::string b = slurp(t.twoh(0));
             b.back() = char(b.back() ^ 1);
             spit(t.twoh(0), b);
         },
         CORRUPT, "2h file for ", nullptr},
        {"a province of another nation", 0,
         [](Intake &) {
             fixturegame();
             land[3].owner = 0;
             orders(0);
         },
         CORRUPT, "is corrupted!", "***** Warning: The orders of nation 0 are refused: province 3 is not the nation's\n"},
        {"cut inside its body", 0,
         [](Intake &t) {
             std::string b = slurp(t.twoh(0));
             b.resize(b.size() / 2);
             int sum = calccrc(reinterpret_cast<const unsigned char *>(b.data()), int(b.size()), 0);
             spit(t.twoh(0), b + char(sum & 0xFF) + char(sum >> 8));
         },
         CORRUPT, "is corrupted!", "***** Warning: The orders of nation 0 are refused: the file is damaged"},
        {"a version of an older program", 0, [](Intake &t) { t.patch(0, 10, std::string("\x64\0\0\0", 4)); },
         CORRUPT, "is corrupted!", "***** Warning: "},
        {"a version of a newer program", 0, [](Intake &t) { t.patch(0, 10, std::string("\x2f\x01\0\0", 4)); },
         CORRUPT, "is corrupted!", "version 303"},
    };
    for (const Case &c : cases) {
        writefixture();
        c.make(*this);
        fs::remove("log.txt");
        load();
        int taken = take(c.n);
        std::string told = reports(c.n);
        if (c.report) {
            EXPECT_EQ(taken, 0) << c.what;
            EXPECT_EQ(played[c.n], 0) << c.what;
            EXPECT_EQ(told, std::string(c.report) + "|") << c.what;
        } else {
            EXPECT_EQ(taken, 1) << c.what << "\n" << log();
            EXPECT_EQ(played[c.n], 1) << c.what;
            EXPECT_EQ(told, "") << c.what;
        }
        if (c.note) {
            EXPECT_NE(notes.find(c.note), std::string::npos) << c.what << ": " << notes;
        } else {
            EXPECT_EQ(notes, "") << c.what;
        }
        if (c.logged) {
            EXPECT_NE(log().find(c.logged), std::string::npos) << c.what << ": " << log();
        }
        for (int k = 0; k < 80; k++) {
            if (k != c.n) EXPECT_EQ(reports(k), "") << c.what << " told nation " << k;
        }
    }
}

// A computer nation read under --comptrn is told nothing of its files.
TEST_F(Intake, ComputerNationsAreNotTold)
{
    settings.comptrn = 1;
    for (int turn : {-1, FIXTURN - 1}) {
        fixturegame();
        if (turn < 0) {
            fs::remove(twoh(2));
        } else {
            orders(2, turn);
        }
        load();
        EXPECT_EQ(take(2), 0) << turn;
        EXPECT_EQ(reports(2), "") << turn;
    }
    fixturegame();
    orders(2);
    load();
    EXPECT_EQ(take(2), 1);
}

}  // namespace
