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
#include "core/content/monster.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/content/spells.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/state/gamelists.h"
#include "host/driver/intake.h"
#include "host/orders/moverules.h"
#include "host/tests/hostgame.h"
#include "core/state/messages.h"

namespace fs = std::filesystem;

namespace {

// A test writes a world and an orders file into a scratch directory, spoils or changes one of
// them, loads the world and then reads a nation's file over it with take(). The order matters: a
// change to the tables reaches a file only if that file is written before load(), because loading
// puts the tables back to what the world file holds.
class Intake : public testing::Test {
public:
    ScratchDir d;
    std::string save, game, notes;
    void SetUp() override
    {
        save = d.path("save");
        game = save + "/" + FIXGAME;
        // savepath has to name the scratch directory before writefixture() writes there. comptrn
        // is set to 0 both before and after a test because the settings are shared by the whole
        // process.
        strcpyn(savepath, save.c_str(), PATHLEN);
        dbglevel = 0;
        settings.comptrn = 0;
        writefixture();
    }
    void TearDown() override { settings.comptrn = 0; }
    std::string twoh(int n) const { return game + "/" + nationstem(n) + ".2h"; }

    static void load() { loadworld(); }
    // Reads nation n's file over the loaded game; the operator's notes go to notes.
    int take(int n)
    {
        // The result is 1 when the orders were taken and 0 when they were not. The capture is
        // closed on every call, whatever readorders returns, so that the next call can open its
        // own.
        testing::internal::CaptureStdout();
        int r = readorders(FIXGAME, FIXGNUMBER, n);
        notes = testing::internal::GetCapturedStdout();
        return r;
    }
    std::string log() const { return slurp("log.txt"); }
    // The orders of nation n written from the tables as they are now.
    static void orders(int n, int turn = FIXTURN, int gnumber = FIXGNUMBER) { write2h(n, FIXGAME, turn, gnumber, 555); }
    // A file's bytes changed and its checksum made good again.
    void patch(int n, size_t at, const std::string &bytes)
    {
        // The new bytes take the place of as many old ones, so nothing after them moves. The last
        // two bytes are the checksum; they are cut off and withcrc puts new ones on, so that the
        // file is judged by the changed field and not by a bad checksum.
        std::string b = slurp(twoh(n));
        b.replace(at, bytes.size(), bytes);
        b.resize(b.size() - 2);
        spit(twoh(n), withcrc(b));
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
    // The lengths 9 and 10 sit on either side of the limit: 9 bytes and none give the short-file
    // text, 10 bytes the corrupted one. A later turn gets the same text as an older one, and a
    // file made for another nation counts as no file. The version is four bytes at offset 10,
    // lowest first, so \x2f\x01 is 47 + 256 = 303.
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
             // fixturegame() sets the tables back to the known game, so the password is the one
             // thing that differs from a good file. The report quotes the password the file was
             // written with.
             fixturegame();
             strcpyn(nationpass[0], "Alpha", sizeof nationpass[0]);
             orders(0);
         },
         "Stale Turn\n\nYour 2h file had an incorrect password (Alpha). You have not given any new orders this last "
         "turn.",
         "'s 2h file has an incorrect password and will not be used", nullptr},
        {"any password where none is stored", 1,
         [](Intake &) {
             // Nation 1 has no password in the world, so the one its file carries is not held
             // against it.
             fixturegame();
             strcpyn(nationpass[1], "gamma", sizeof nationpass[1]);
             orders(1);
         },
         nullptr, nullptr, nullptr},
        {"the last byte flipped", 0,
         [](Intake &t) {
             // The last byte belongs to the checksum, so the orders themselves are whole and the
             // file is refused all the same.
             std::string b = slurp(t.twoh(0));
             b.back() = char(b.back() ^ 1);
             spit(t.twoh(0), b);
         },
         CORRUPT, "2h file for ", nullptr},
        {"a province of another nation", 0,
         [](Intake &) {
             // The change is made only in the tables the file is written from; load() then brings
             // back a world in which province 3 is not nation 0's.
             fixturegame();
             land[3].owner = 0;
             orders(0);
         },
         CORRUPT, "is corrupted!", "***** Warning: The orders of nation 0 are refused: province 3 is not the nation's\n"},
        {"cut inside its body", 0,
         [](Intake &t) {
             // Half the file with a new checksum passes the checksum test, so the damage has to be
             // noticed while the body is read.
             std::string b = slurp(t.twoh(0));
             spit(t.twoh(0), withcrc(b.substr(0, b.size() / 2)));
         },
         CORRUPT, "is corrupted!", "***** Warning: The orders of nation 0 are refused: the file is damaged"},
        {"a version of an older program", 0, [](Intake &t) { t.patch(0, 10, std::string("\x64\0\0\0", 4)); },
         CORRUPT, "is corrupted!", "***** Warning: "},
        {"a version of a newer program", 0, [](Intake &t) { t.patch(0, 10, std::string("\x2f\x01\0\0", 4)); },
         CORRUPT, "is corrupted!", "version 303"},
    };
    // Each case starts from newly written files, and the log is removed once make() has run, so
    // that what is found in it comes from loading and reading alone. load() has to follow make(),
    // since it wipes the changes make() left in the tables.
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
            // reports() ends each text with a bar, so equality with one text and one bar means the
            // nation was told once and nothing more.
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
            if (k == c.n) continue;
            EXPECT_EQ(reports(k), "") << c.what << " told nation " << k;
        }
    }
}

// A computer nation read under --comptrn is told nothing of its files.
TEST_F(Intake, ComputerNationsAreNotTold)
{
    settings.comptrn = 1;
    // -1 stands for no file at all and the other value for a file one turn old. The good file
    // after the loop is taken, which shows that the silence does not come from passing the nation
    // over.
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

int god0() { return fixnations[0].god; }
// A site anyone may enter, in nation 0's capital.
constexpr int TESTSITE = 900;
// The site row is content and not part of the saved world, so it outlasts load() and is there when
// the order is judged. For the same reason the checks of the rules that use it empty the row
// again.
void opensite()
{
    site[TESTSITE] = siterow{};
    site[TESTSITE].fxid[0] = LFX_TRAINING;
    land[1].site[0] = TESTSITE;
    land[1].sitefound[0] = 1;
}
int second0() { return fixnations[0].second; }
// Nation 0's god has fallen; his record stays for his return.
void killgod() { unit[com[god0()].unr].hp = 0; }

TEST_F(Intake, WhatOfAFileIsTaken)
{
    int mine = com[second0()].items[0];
    ASSERT_GT(mine, 0);
    int other = mine == 1 ? 2 : 1;
    auto none = [] {};
    // world changes what the game itself holds, player only what the orders file asks for, and
    // check looks at the tables once the file has been read over the loaded world. A null warning
    // is strict: the log may then hold no warning whatever.
    struct Rule {
        const char *what;
        std::function<void()> world, player, check;
        const char *warning;  // a line the log must hold; null none
    } rules[] = {
        {"the screens' fields", none,
         [] {
             land[1].tax = 150;
             com[second0()].hostord = 1;
             com[second0()].hosta1 = 2;
             com[second0()].armynr = 4;
             com[god0()].cord = 1;
             com[god0()].sqdxpos[0] = 3;
             kingdom[0].mapfilter = 3;
             kingdom[0].bid[2] = 7;
             spellstuff[0].research.pct[2] = 40;
         },
         [] {
             EXPECT_EQ(land[1].tax, 150);
             EXPECT_EQ(com[second0()].hostord, 1);
             EXPECT_EQ(com[second0()].hosta1, 2);
             EXPECT_EQ(com[second0()].armynr, 4);
             EXPECT_EQ(com[god0()].cord, 1);
             EXPECT_EQ(com[god0()].sqdxpos[0], 3);
             EXPECT_EQ(kingdom[0].mapfilter, 3);
             EXPECT_EQ(kingdom[0].bid[2], 7);
             EXPECT_EQ(spellstuff[0].research.pct[2], 40);
         },
         nullptr},
        {"a tax above 200", none, [] { land[1].tax = 250; }, [] { EXPECT_EQ(land[1].tax, 200); },
         "***** Warning: tax 250 of province 1 set within 0..200\n"},
        {"a tax below 0", none, [] { land[2].tax = -1; }, [] { EXPECT_EQ(land[2].tax, 0); }, "***** Warning: tax -1"},
        {"defence above 125", none, [] { land[1].defence = 126; }, [] { EXPECT_EQ(land[1].defence, 125); },
         "***** Warning: defence 126 of province 1 set within 0..125\n"},
        {"defence lowered", [] { land[1].defence = 10; }, [] { land[1].defence = 4; },
         [] { EXPECT_EQ(land[1].defence, 10); }, "***** Warning: defence 4 of province 1 set within 10..125\n"},
        {"defence raised", [] { land[1].defence = 10; }, [] { land[1].defence = 12; },
         [] { EXPECT_EQ(land[1].defence, 12); }, nullptr},
        {"a queued type that is not", none,
         [] {
             // Slot 0 keeps the type already queued, slot 1 gets a number that is no type, and
             // slot 2 repeats slot 0. Dropping the middle one moves the last down, so three
             // entries become two with no gap between them.
             land[1].nuque = 3;
             land[1].uque[1] = MAXMONSTER - 1;
             land[1].uque[2] = land[1].uque[0];
         },
         [] {
             EXPECT_EQ(land[1].nuque, 2);
             EXPECT_EQ(land[1].uque[1], land[1].uque[0]);
         },
         "***** Warning: queued unit type 2999 of province 1 dropped\n"},
        {"two commanders queued", none,
         [] {
             // A count of two is not cut down to one; the whole commander queue goes.
             land[2].ncque = 2;
             land[2].cque = land[1].uque[0];
         },
         [] { EXPECT_EQ(land[2].ncque, 0); }, "***** Warning: commander queue of province 2 emptied\n"},
        {"an order beyond its table", none,
         [] {
             // The last province is 8, so 9 is outside the table. The argument goes with the
             // order: both are 0 afterwards.
             com[second0()].hostord = 1;
             com[second0()].hosta1 = 9;
         },
         [] {
             EXPECT_EQ(com[second0()].hostord, 0);
             EXPECT_EQ(com[second0()].hosta1, 0);
         },
         "***** Warning: order 1 of commander"},
        {"an item appearing", none, [&] { com[second0()].items[1] = int16_t(other); },
         [&] {
             // One item the nation did not hold is enough to refuse the new arrangement, and what
             // stands afterwards is the world's own, with his first item where it was.
             EXPECT_EQ(com[second0()].items[0], mine);
             EXPECT_EQ(com[second0()].items[1], 0);
         },
         "***** Warning: nation 0: items would appear; they stay where they were\n"},
        {"an item put into the store", none,
         [&] {
             // What counts is the nation's holding as a whole. One item leaves the commander and
             // the same one turns up in the store, so nothing has appeared and the change is
             // accepted.
             com[second0()].items[0] = 0;
             kingdom[0].store[3] = int16_t(mine);
         },
         [&] {
             EXPECT_EQ(com[second0()].items[0], 0);
             EXPECT_EQ(kingdom[0].store[3], mine);
         },
         nullptr},
        {"an item given away", none,
         [&] {
             com[second0()].items[0] = 0;
             pmess[0][0] = {1, PM_ITEM, "", mine};
         },
         [&] {
             EXPECT_EQ(pmess[0][0].target, 1);
             EXPECT_EQ(com[second0()].items[0], 0);
         },
         nullptr},
        {"an item given twice", none,
         [&] {
             // The one copy pays for the first gift. The second finds none left, and its target
             // becomes -1, the mark of a dropped message.
             com[second0()].items[0] = 0;
             pmess[0][0] = {1, PM_ITEM, "", mine};
             pmess[0][1] = {2, PM_ITEM, "", mine};
         },
         [&] {
             EXPECT_EQ(pmess[0][0].target, 1);
             EXPECT_EQ(pmess[0][1].target, -1);
         },
         "***** Warning: message 1 of nation 0 dropped (an item the nation did not hold)\n"},
        {"an item given and kept", none, [&] { pmess[0][4] = {1, PM_ITEM, "", mine}; },
         [&] {
             // The item is with the commander and in the message at once, two where there was one.
             // The message gives way and the commander keeps his.
             EXPECT_EQ(pmess[0][4].target, -1);
             EXPECT_EQ(com[second0()].items[0], mine);
         },
         "***** Warning: message 4 of nation 0 dropped (items would appear)\n"},
        {"a gift to every nation", none,
         [] {
             // Target -2 addresses every nation. A text may go out that way, but the ten gold may
             // not.
             pmess[0][0] = {-2, PM_GOLD, "", 10};
             pmess[0][1] = {-2, PM_TEXT, "To all", 0};
         },
         [] {
             EXPECT_EQ(pmess[0][0].target, -1);
             EXPECT_EQ(pmess[0][1].target, -2);
         },
         "***** Warning: message 0 of nation 0 dropped (a gift to every nation)\n"},
        // The dead god's record travels in the file as the living ones do.
        {"a dead commander with an item he never had", killgod, [&] { com[god0()].items[2] = int16_t(other); },
         [&] {
             // The dead commander's slot goes back to what the world has, and the living one's
             // items are not disturbed by it.
             EXPECT_EQ(com[god0()].items[2], 0);
             EXPECT_EQ(com[second0()].items[0], mine);
         },
         "is dead: his items, gems and order stay as they were\n"},
        {"a dead commander with an order the checks refuse", killgod,
         [] {
             // These zeros are the world's own values and not the result of a cancelled order,
             // which is why the expected warning is the one about the dead.
             com[god0()].hostord = 20;
             com[god0()].hosta1 = 77;
             com[god0()].gems[0] = 5;
         },
         [] {
             EXPECT_EQ(com[god0()].hostord, 0);
             EXPECT_EQ(com[god0()].hosta1, 0);
             EXPECT_EQ(com[god0()].gems[0], 0);
         },
         "is dead: his items, gems and order stay as they were\n"},
        {"a living commander's item handed to a dead one", killgod,
         [&] {
             // The item was taken from the living commander, laid on the dead one and promised to
             // nation 1. With the dead one's share refused, the living one's change is undone too,
             // or the item would be lost, and the gift is dropped.
             com[second0()].items[0] = 0;
             com[god0()].items[0] = int16_t(mine);
             pmess[0][0] = {1, PM_ITEM, "", mine};
         },
         [&] {
             EXPECT_EQ(com[second0()].items[0], mine);
             EXPECT_EQ(com[god0()].items[0], 0);
             EXPECT_EQ(pmess[0][0].target, -1);
         },
         "(items of a dead commander)\n"},
        {"a gift of nothing", none,
         [] {
             // Amounts of 0 and below are no gift, for gold and gems alike. A text carries a 0 as
             // well and is left alone, so the amount is held only against gifts.
             pmess[0][0] = {1, PM_GOLD, "", 0};
             pmess[0][1] = {1, PM_GEMS + 2, "", -5};
             pmess[0][2] = {1, PM_TEXT, "Greetings", 0};
         },
         [] {
             EXPECT_EQ(pmess[0][0].target, -1);
             EXPECT_EQ(pmess[0][1].target, -1);
             EXPECT_EQ(pmess[0][2].target, 1);
         },
         "***** Warning: message 0 of nation 0 dropped (a gift of nothing)\n"},
        {"a message to no nation", none, [] { pmess[0][3] = {90, PM_TEXT, "Hello", 0}; },
         [] { EXPECT_EQ(pmess[0][3].target, -1); }, "***** Warning: message 3 of nation 0 dropped (no such nation)\n"},
        {"a message of no kind", none, [] { pmess[0][3] = {1, 5, "Hello", 0}; },
         [] { EXPECT_EQ(pmess[0][3].target, -1); }, "(no such kind)"},
        {"holdings below nothing", none,
         [] {
             // Numbers below 0 are raised to 0 without a word: the null warning makes the test
             // fail if the log holds one.
             kingdom[0].treasury[2] = -5;
             kingdom[0].bid[0] = -100;
             com[god0()].gems[3] = -4;
         },
         [] {
             EXPECT_EQ(kingdom[0].treasury[2], 0);
             EXPECT_EQ(kingdom[0].bid[0], 0);
             EXPECT_EQ(com[god0()].gems[3], 0);
         },
         nullptr},
        {"a move the army can make", none,
         [] {
             // This move goes to 8 and the next one to 5. Both are provinces inside the table, so
             // what separates them is only whether the army can get there.
             com[second0()].hostord = 1;
             com[second0()].hosta1 = 8;
         },
         [] { EXPECT_EQ(com[second0()].hostord, 1); }, nullptr},
        {"a move out of reach", none,
         [] {
             com[second0()].hostord = 1;
             com[second0()].hosta1 = 5;
         },
         [] { EXPECT_EQ(com[second0()].hostord, 0); }, "(a destination the army cannot reach)\n"},
        {"a sneak into a foreign land two away", none,
         [] {
             com[second0()].hostord = 2;
             com[second0()].hosta1 = 3;
         },
         [] { EXPECT_EQ(com[second0()].hostord, 0); }, "(a destination the army cannot reach)\n"},
        {"hiding where he stands", none,
         [] {
             com[second0()].hostord = 2;
             com[second0()].hosta1 = 1;
         },
         [] { EXPECT_EQ(com[second0()].hostord, 2); }, nullptr},
        {"an attack where he stands", none,
         [] {
             // Order 47 holds only for the province the commander stands in: 1 passes here, and 2
             // is cancelled in the next rule.
             com[second0()].hostord = 47;
             com[second0()].hosta1 = 1;
         },
         [] { EXPECT_EQ(com[second0()].hostord, 47); }, nullptr},
        {"an attack away from where he stands", none,
         [] {
             com[second0()].hostord = 47;
             com[second0()].hosta1 = 2;
         },
         [] { EXPECT_EQ(com[second0()].hostord, 0); }, "(an attack away from the commander's province)\n"},
        {"a fortress where one stands", none,
         [] {
             com[second0()].hostord = 20;
             com[second0()].hosta1 = forttype(0, 1);
         },
         [] { EXPECT_EQ(com[second0()].hostord, 0); }, "(a fortress the nation does not build there)\n"},
        {"the fortress the nation builds", [] { unit[com[second0()].unr].lnr = 2; },
         [] {
             // The world has him in province 2 for this, away from the fortress of province 1, so
             // that the number of the fortress decides.
             com[second0()].hostord = 20;
             com[second0()].hosta1 = forttype(0, 2);
         },
         [] { EXPECT_EQ(com[second0()].hostord, 20); }, nullptr},
        {"another fortress than the nation builds", [] { unit[com[second0()].unr].lnr = 2; },
         [] {
             // The number is picked to differ from the nation's own while staying inside the order
             // table's 1..100, so that the fortress rule refuses it and not the table.
             com[second0()].hostord = 20;
             com[second0()].hosta1 = forttype(0, 2) == 1 ? 2 : 1;
         },
         [] { EXPECT_EQ(com[second0()].hostord, 0); }, "(a fortress the nation does not build there)\n"},
        {"one commander into a site", opensite,
         [] {
             com[second0()].hostord = 50;
             com[second0()].hosta1 = 0;
         },
         [] {
             EXPECT_EQ(com[second0()].hostord, 50);
             site[TESTSITE] = siterow{};
         },
         nullptr},
        {"two commanders into one site: the first goes", opensite,
         [] {
             // There is room for one. god0() is let in and second0() is turned away, although the
             // very same order stood when he was alone.
             for (int c : {god0(), second0()}) {
                 com[c].hostord = 50;
                 com[c].hosta1 = 0;
             }
         },
         [] {
             EXPECT_EQ(com[god0()].hostord, 50);
             EXPECT_EQ(com[second0()].hostord, 0);
             site[TESTSITE] = siterow{};
         },
         "(a site the commander cannot enter)\n"},
        {"a site not found", [] { opensite(), land[1].sitefound[0] = 0; },
         [] {
             // The site is there and open, but the world does not have it marked as found, which
             // is enough to refuse the order.
             com[second0()].hostord = 50;
             com[second0()].hosta1 = 0;
         },
         [] {
             EXPECT_EQ(com[second0()].hostord, 0);
             site[TESTSITE] = siterow{};
         },
         "(a site the commander cannot enter)\n"},
        {"another nation's squad", none, [] { com[god0()].sqd[1] = 1 * 5000 + 3; },
         [] { EXPECT_EQ(com[god0()].sqd[1], -1); }, nullptr},
        {"a name where renaming is off", none, [] { strcpyn(com[second0()].name, "Bob", 36); },
         [] { EXPECT_STRNE(com[second0()].name, "Bob"); }, nullptr},
        {"names where renaming is on", [] { gameinfo.options |= OPT_RENAMING; },
         [] {
             // With the option on in the world, the name of an ordinary commander is taken from
             // the file, but not that of the god.
             strcpyn(com[second0()].name, "Bob", 36);
             strcpyn(com[god0()].name, "Godfrey", 36);
         },
         [] {
             EXPECT_STREQ(com[second0()].name, "Bob");
             EXPECT_STRNE(com[god0()].name, "Godfrey");
         },
         nullptr},
        // The unit box refuses the famous a new name; the file cannot give one.
        {"a name for a commander of the Hall of Fame",
         [] {
             gameinfo.options |= OPT_RENAMING;
             score[0] = int16_t(second0());
         },
         [] { strcpyn(com[second0()].name, "Bob", 36); }, [] { EXPECT_STRNE(com[second0()].name, "Bob"); }, nullptr},
    };
    for (const Rule &r : rules) {
        SCOPED_TRACE(r.what);
        writeturn(r.world, r.player);
        fs::remove("log.txt");
        load();
        // The file as a whole is accepted even when parts of it are refused: a bad field costs the
        // player that field and not the turn.
        ASSERT_EQ(take(0), 1) << log();
        r.check();
        if (r.warning) {
            EXPECT_NE(log().find(r.warning), std::string::npos) << log();
        } else {
            EXPECT_EQ(log().find("***** Warning"), std::string::npos) << log();
        }
    }
}

// A file that changes everything the screens never write changes nothing.
TEST_F(Intake, WhatTheScreensNeverWriteStaysAsTheWorldHasIt)
{
    writeturn([] {},
              [] {
                  for (int l = 1; l <= 2; l++) {
                      landrec &r = land[l];
                      strcpyn(r.name, "Elsewhere", sizeof r.name);
                      r.pop = 9999;
                      r.unrest = 77;
                      r.sovstr = 9;
                      r.sovnation = 0;
                      r.fort = 5;
                      r.lab = 1;
                      r.temple = 1;
                      r.castle = 1;
                      r.site[0] = 12;
                      r.sitefound[0] = 1;
                      r.searched[0][3] = 4;
                      r.scale[2] = 3;
                      r.walls = 40;
                      r.bres = 99;
                      r.incbonus = 50;
                      r.flags = 7;
                      r.corpses[0] = 500;
                      r.abil[1] = 8;
                      geo[l].x = 1;
                      geo[l].nbor[0] = 5;
                      geo[l].spec = 0xFFFF;
                  }
                  for (int u = 0; u <= highestunit; u++) {
                      if (unit[u].owner != 0) continue;
                      unit[u].xp = 900;
                      unit[u].hp = 999;
                      unit[u].type = 1;
                      unit[u].lnr = 7;
                      unit[u].home = 8;
                      unit[u].aff = 0xFF;
                      unit[u].ben = 0xFF;
                      unit[u].age = 400;
                      unit[u].fxid[0] = 33;
                      unit[u].order = 3;
                  }
                  for (int c : {god0(), second0()}) {
                      comrec &r = com[c];
                      r.paths[0] = 9;
                      r.kills = 99;
                      r.heroab = 3;
                      r.hlvl = 2;
                      r.sovstr = 5;
                      r.deathcount = 4;
                      r.extra = 1;
                  }
                  // ailevel and aggression change here without the controller, so they are no
                  // hand-over to the computer and must not get through.
                  kingdomrec &k = kingdom[0];
                  k.king_cnr = int16_t(second0());
                  k.capital = 2;
                  k.prophet = int16_t(second0());
                  k.vp = 30;
                  k.maywin = 0;
                  k.ailevel = 5;
                  k.aggression = 3;
                  k.aitarget = 4;
                  strcpyn(k.godname, "Other", sizeof k.godname);
                  k.godpaths[0] = 9;
                  k.deadgod = 3;
                  spellstuff[0].spellbook[0] = 42;
                  spellstuff[0].research.level[1] = 9;
                  spellstuff[0].research.points[1] = 900;
              });
    load();
    // The copies are taken between load() and take(), so they hold the world alone. Comparing
    // whole tables as bytes also covers unused rows and fields not named above; a single field
    // getting through makes its table differ.
    std::vector<unitrec> units(unit, unit + MAXUNITS);
    std::vector<comrec> coms(com, com + MAXCOMS);
    std::vector<landrec> lands(land, land + MAXLANDS);
    std::vector<georec> geos(geo, geo + MAXLANDS);
    std::vector<kingdomrec> kingdoms(kingdom, kingdom + MAXKINGDOMS);
    std::vector<spellstuffrec> books(spellstuff, spellstuff + MAXKINGDOMS);
    int hu = highestunit, hc = highestcom;
    ASSERT_EQ(take(0), 1) << log();
    EXPECT_EQ(memcmp(units.data(), unit, sizeof unit), 0);
    EXPECT_EQ(memcmp(coms.data(), com, sizeof com), 0);
    EXPECT_EQ(memcmp(lands.data(), land, sizeof land), 0);
    EXPECT_EQ(memcmp(geos.data(), geo, sizeof geo), 0);
    EXPECT_EQ(memcmp(kingdoms.data(), kingdom, sizeof kingdom), 0);
    EXPECT_EQ(memcmp(books.data(), spellstuff, sizeof spellstuff), 0);
    EXPECT_EQ(highestunit, hu);
    EXPECT_EQ(highestcom, hc);
}

// A player may hand the nation to the computer from the Settings: a human
// nation's file naming a computer player of a level 1..5 and a type 0..3
// is taken; no other change of who plays the nation is.
TEST_F(Intake, OfTheControllerOnlyTheHandOverToTheComputerIsTaken)
{
    // The world starts at level 0 and type 1, so 0, 1 in the last two columns means that nothing
    // was taken. Levels 0 and 6 and type 4 lie just outside the ranges, and one bad value refuses
    // all three fields together.
    struct row {
        const char *what;
        int world, file, level, type;  // the world's controller, the file's
        int controller, ailevel, aggression;
    } rows[] = {
        {"to a normal computer player", 1, 2, 2, 0, 2, 2, 0},
        {"with the level and type named", 1, 2, 5, 3, 2, 5, 3},
        {"no level", 1, 2, 0, 0, 1, 0, 1},
        {"a level past the table", 1, 2, 6, 0, 1, 0, 1},
        {"a type past the table", 1, 2, 2, 4, 1, 0, 1},
        {"to the special side", 1, 3, 2, 0, 1, 0, 1},
        {"a computer player back to human", 2, 1, 0, 0, 2, 0, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        writeturn(
            [&] {
                kingdom[0].controller = int16_t(r.world);
                kingdom[0].ailevel = 0;
                kingdom[0].aggression = 1;
            },
            [&] {
                kingdom[0].controller = int16_t(r.file);
                kingdom[0].ailevel = int16_t(r.level);
                kingdom[0].aggression = int16_t(r.type);
            });
        load();
        ASSERT_EQ(take(0), 1) << log();
        EXPECT_EQ(kingdom[0].controller, r.controller);
        EXPECT_EQ(kingdom[0].ailevel, r.ailevel);
        EXPECT_EQ(kingdom[0].aggression, r.aggression);
    }
}

// The orders are judged with nobody to ask: a question hook a turn screen
// of the same process left set is not called for an army that cannot move.
int movesasked = 0;
// Counts its calls and gives an answer at once, so a question that is asked shows up in
// movesasked.
int recordmove(const char *, int)
{
    movesasked++;
    return MOVEQ_REMOVE;
}

TEST_F(Intake, MovesAreJudgedWithoutQuestions)
{
    // Turns the troops of the god's first squad into a type that cannot move on the map, which
    // holds the whole army back. The comparison with -1 is needed: if the squad slot were empty,
    // every unit without a squad would match it.
    auto stuck = [] {
        int still = -1;
        for (int m = 1; m < MAXMONSTER && still < 0; m++)
            if (monster[m].name[0] && monster[m].mapmove == 0 && monster[m].hp > 0) still = m;
        ASSERT_GE(still, 0);
        int god = god0(), body = com[god].unr;
        for (int u = 0; u <= highestunit; u++)
            if (u != body && unit[u].hp > 0 && unit[u].snr != -1 && unit[u].snr == com[god].sqd[0])
                unit[u].type = int16_t(still);
    };
    writeturn(stuck, [] {
        com[god0()].hostord = 1;
        com[god0()].hosta1 = 2;
    });
    load();
    ASSERT_EQ(armymove(god0()), 0) << "an army that cannot move";
    // The reading has to set the hook aside and put it back. From here on the checks are EXPECT
    // and not ASSERT, so a failure still reaches the line that restores the old hook for later
    // tests.
    int (*kept)(const char *, int) = movequestion;
    movesasked = 0;
    movequestion = recordmove;
    take(0);
    EXPECT_EQ(movesasked, 0);
    EXPECT_EQ(movequestion, recordmove) << "put back";
    movequestion = kept;
}

// An order whose code or arguments lie outside their tables is cancelled.
TEST(Orders, OutsideTheirTablesAreCancelled)
{
    fixturegame();
    int c = fixnations[0].second;
    int spells = countspells();
    int gift = name2spell("Gift of Reason"), dispel = name2spell("Dispel"), wish = name2spell("Wish");
    // checkorder judges the numbers alone and not the map: order 47 to province 3 passes here,
    // though reading a file would refuse it to a commander standing elsewhere. Pairs of rows mark
    // the edges, such as 8 and 9 for a province, 99 and 100 for Dispel, 10018 and 10019 for Wish.
    // Province 0 is refused for order 1 but passes for order 2.
    struct Case {
        int order, a1, a2, a3;
        bool cancelled;
    } cases[] = {
        {9, gift, 4, 5000, false},  {9, gift, 4, MAXUNITS, true}, {9, gift, 4, -1, true},
        {9, dispel, 4, 99, false},  {9, dispel, 4, 100, true},   {9, wish, 4, 10004, false},
        {9, wish, 4, 10018, false}, {9, wish, 4, 10019, true},   {9, wish, 4, 5, true},
        {0, 0, 0, 0, false},     {13, 0, 0, 0, true},       {99, 0, 0, 0, true},       {-5, 0, 0, 0, true},
        {4, 0, 0, 0, false},     {1, 8, 0, 0, false},       {1, 9, 0, 0, true},        {1, 0, 0, 0, true},
        {46, -3, 0, 0, true},    {47, 3, 0, 0, false},      {2, 0, 0, 0, false},       {2, 9, 0, 0, true},
        {5, 7, 0, 0, false},     {5, 8, 0, 0, true},        {5, -1, 0, 0, true},       {9, 1, 5, 0, false},
        {9, 0, 5, 0, true},      {9, spells, 5, 0, true},   {9, 1, -1, 0, true},       {9, 1, 40000, 0, true},
        {9, 1, 5, 8, false},     {9, 1, 5, 9, true},        {11, 1, 5, 0, false},      {11, 0, 5, 0, true},
        {11, 1, -5, 0, true},    {11, 1, 5, 99999, true},   {11, MAXITEM, 5, 0, true}, {15, 0, 5, 0, false},
        {15, 0, -5, 0, true},    {20, 1, 0, 0, false},      {20, 100, 0, 0, false},    {20, 0, 0, 0, true},
        {20, 101, 0, 0, true},   {50, 0, 0, 0, false},      {50, 3, 0, 0, false},      {50, 4, 0, 0, true},
        {50, -1, 0, 0, true},    {50, 2, 9, 0, true},       {62, 3, 0, 0, false},      {62, -1, 0, 0, true},
    };
    for (const Case &k : cases) {
        com[c].hostord = int8_t(k.order);
        com[c].hosta1 = k.a1;
        com[c].hosta2 = k.a2;
        com[c].hosta3 = k.a3;
        // hosta4 starts at 1, so that an order such as 13, whose other arguments are 0 already,
        // still shows that the arguments were cleared. Joined by |, the four give 0 only if each
        // of them is 0.
        com[c].hosta4 = 1;
        EXPECT_EQ(checkorder(c), k.cancelled ? 1 : 0) << k.order << " " << k.a1 << " " << k.a2 << " " << k.a3;
        if (k.cancelled) {
            EXPECT_EQ(com[c].hostord, 0);
            EXPECT_EQ(com[c].hosta1 | com[c].hosta2 | com[c].hosta3 | com[c].hosta4, 0);
        } else {
            EXPECT_EQ(com[c].hostord, int8_t(k.order));
            EXPECT_EQ(com[c].hosta1, k.a1);
        }
    }
}

}  // namespace
