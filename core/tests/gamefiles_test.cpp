// The files of a game: the world file, the turn file of a nation, the
// orders file (and what its reader refuses), the computer number, saved
// gods, files that take their place whole, and the bytes of every file of
// a large game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "core/state/btlstate.h"
#include "core/base/binio.h"
#include "core/files/crc.h"
#include "core/base/dbg.h"
#include "core/files/fileheader.h"
#include "core/files/forces.h"
#include "core/base/files.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/files/newlords.h"
#include "core/state/messages.h"
#include "core/state/lands.h"
#include "core/files/ordersfile.h"
#include "core/base/paths.h"
#include "core/files/records.h"
#include "core/files/rstring.h"
#include "core/base/str.h"
#include "core/tests/gamestate.h"
#include "core/tests/scratchdir.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"

namespace fs = std::filesystem;

namespace {

// All that was written to a scratch stream, which is closed.
std::vector<unsigned char> bytesof(FILE *f)
{
    std::vector<unsigned char> b;
    rewind(f);
    int c;
    while ((c = fgetc(f)) != EOF) b.push_back(uint8_t(c));
    fclose(f);
    return b;
}

struct GameFiles : testing::Test {
    ScratchDir d;
    void SetUp() override
    {
        strcpyn(savepath, d.dir.c_str(), PATHLEN);
        strcpyn(temppath, d.path("tmp").c_str(), PATHLEN);
        fs::create_directories(temppath);
        strcpyn(gamemasterpass, "overlord", PASSLEN);
        fileversion = 302;
    }
    void TearDown() override { fileversion = 302; }

    // Opens a file of the game for reading its body, its checksum checked
    // first where it has one.
    FILE *open(int n, int turnfile, int turn = 9)
    {
        char path[PATHLEN];
        gamefilepath(path, sizeof path, "game", turnfile, n);
        if (n >= 0) {
            EXPECT_TRUE(checkcrc(path)) << path;
        }
        int t = 0;
        FILE *f = readfileheader("game", 4711, turn, turnfile, n, &t, pass, nullptr, nullptr);
        EXPECT_NE(f, nullptr);
        return f;
    }
    char pass[PASSLEN] = {};
};

// ------------------------------------------------------------ world file

TEST_F(GameFiles, WorldFileKeepsTheWholeGame)
{
    fillgame();
    writefather("game", 4711, 9);
    GameSnap want;
    wipegame();
    GameSnap wiped;
    FILE *f = open(-1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(pass, WORLDPASSWORD);
    EXPECT_STREQ(lastmasterpass, "overlord");
    getfather(f);
    EXPECT_EQ(fgetc(f), EOF) << "the world file has no checksum";
    fclose(f);
    // Reports and player messages are no part of the world.
    mixsnap(want, wiped, [](const std::string &t, int i) {
        return t == "mess" || t == "pmess" || (t == "counter" && i == 3);
    });
    GameSnap got;
    EXPECT_TRUE(samegame(got, want));
}

TEST_F(GameFiles, HallOfFameLengthStaysInTheList)
{
    for (int size : {0, 15, 40, -3}) {
        fillgame();
        gameinfo.hofsize = int8_t(size);
        for (int i = 0; i < HOFLEN; i++) score[i] = int16_t(i + 1);
        writefather("game", 4711, 9);
        wipegame();
        FILE *f = open(-1, 1);
        ASSERT_NE(f, nullptr);
        getfather(f);
        EXPECT_EQ(fgetc(f), EOF) << "size " << size;
        fclose(f);
        int kept = size < 0 ? 0 : size > 15 ? 15 : size;
        for (int i = 0; i < HOFLEN; i++) EXPECT_EQ(score[i], i < kept ? i + 1 : -1) << "size " << size;
    }
}

// A body of version 301 held 85 passwords: the first 80 are the nations'.
TEST_F(GameFiles, OlderWorldFileWithEightyFivePasswords)
{
    fillgame();
    FILE *f = tmpfile();
    putfather(f);
    std::vector<unsigned char> b = bytesof(f);
    // The passwords end before the history (4 turns) and the closing check.
    size_t end = b.size() - 4 - (4 + 8 * 4 * 80 * 2);
    FILE *extra = tmpfile();
    for (const char *w : {"one", "two", "three", "four", "five"}) put_rstring(w, extra);
    std::vector<unsigned char> e = bytesof(extra);
    b.insert(b.begin() + long(end), e.begin(), e.end());

    GameSnap want;
    wipegame();
    FILE *old = tmpfile();
    fwrite(b.data(), 1, b.size(), old);
    rewind(old);
    fileversion = 301;
    getfather(old);
    EXPECT_EQ(fgetc(old), EOF);
    fclose(old);
    EXPECT_STREQ(nationpass[79], "word79");
    EXPECT_EQ(endstats.lastturn, 3);
    EXPECT_EQ(memcmp(&endstats, want.history, sizeof endstats), 0);
}

TEST_F(GameFiles, WorldFileCutShortEndsTheProgram)
{
    fillgame();
    writefather("game", 4711, 9);
    char path[PATHLEN];
    gamefilepath(path, sizeof path, "game", 1, -1);
    // Cut inside the unit section, just after one whole unit.
    FILE *f = open(-1, 1);
    ASSERT_NE(f, nullptr);
    get_gameinfo(f);
    readfixed(f);
    while (readint(f) != -1) getland(0, f);
    while (readint(f) != -1) get_kingdom(0, f);
    long cut = ftell(f) + 4 + 51;
    fclose(f);
    fs::resize_file(path, uintmax_t(cut));
    fillgame();
    EXPECT_EXIT(
        {
            FILE *g = open(-1, 1);
            getfather(g);
        },
        testing::ExitedWithCode(1), "getfather: the file ends early");
}

// ------------------------------------------------------------ turn file

struct TurnCase {
    uint32_t options;
    bool history;
};

TEST_F(GameFiles, TurnFileHoldsWhatTheNationMaySee)
{
    for (TurnCase c : {TurnCase{0, true}, TurnCase{OPT_NOGRAPHS, false}, TurnCase{OPT_NOINFO, false}}) {
        fillgame();
        gameinfo.options = c.options;
        unit[12].hp = 0;  // the body of commander 3, in the Hall of Fame
        unit[3].hp = -2;  // a dead unit of nation 3
        writetrn(3, "game", 4711, 9);
        GameSnap want;
        wipegame();
        GameSnap wiped;
        FILE *f = open(3, 1);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(pass, "word3");
        EXPECT_STREQ(lastmasterpass, "") << "the master password stays in the world file";
        gettrndta(3, f);
        fgetc(f);
        fgetc(f);
        EXPECT_EQ(fgetc(f), EOF) << "the checksum closes the file";
        fclose(f);

        // Nation 3's living units (8, 13, 18, 23, 28, 33, 38), the band
        // (35), and the bodies of the Hall of Fame (4 of nation 4, 12 dead).
        std::vector<int> units = {4, 8, 12, 13, 18, 23, 28, 33, 35, 38};
        // Commanders with bodies of nation 3 (2: unit 8; 7 leads the band)
        // and of the Hall of Fame (1, 3).
        std::vector<int> coms = {1, 2, 3, 7};
        auto has = [](const std::vector<int> &v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
        mixsnap(want, wiped, [&](const std::string &t, int i) {
            if (t == "unit") return !has(units, i);
            if (t == "com") return !has(coms, i);
            if (t == "spellstuff") return i != 3;
            if (t == "mess") return i != 0 && i != 2 && i != 4;
            if (t == "byte") return i < MAXMERCBANDS;
            return t == "pmess";
        });
        want.counters = {38, 7, 4, 4, FILLLANDS, -1};
        if (!c.history) {
            *want.history = *wiped.history;
            want.history->lastturn = -1;
        }
        want.shorts = wiped.shorts;
        for (int i = 0; i < HOFLEN; i++) want.shorts[size_t(i)] = i == 0 ? 1 : i == 1 ? 3 : -1;
        want.passwords = wiped.passwords;
        EXPECT_TRUE(samegame(GameSnap(), want)) << "options " << c.options;
        EXPECT_EQ(mess[0].sender, -1) << "a report keeps the sender of its slot";
    }
}

TEST_F(GameFiles, TurnFileOfANationOutOfPlayIsHeaderAndChecksum)
{
    struct {
        int controller;
        bool body;
    } cases[] = {{0, false}, {-1, false}, {-3, false}, {-2, true}, {2, true}};
    for (auto c : cases) {
        fillgame();
        kingdom[3].controller = int16_t(c.controller);
        writetrn(3, "game", 4711, 9);
        char path[PATHLEN];
        gamefilepath(path, sizeof path, "game", 1, 3);
        int full = filesize("%s", path);
        FILE *h = createfileheader("game", 4711, 9, 1, 4, "word3", 0);
        fclose(h);
        int header = filesize("%s/game/%s.trn", savepath, nationstem(4));
        EXPECT_TRUE(checkcrc(path));
        if (c.body) EXPECT_GT(full, header + 1000) << c.controller;
        else EXPECT_EQ(full, header + 2) << c.controller;
    }
}

// ------------------------------------------------------------ orders file

TEST_F(GameFiles, OrdersFileRoundTrip)
{
    fillgame();
    write2h(3, "game", 9, 4711, 555);
    GameSnap want;
    // What the player changes later, and hosting reads back from the file.
    land[3].tax = 5;
    land[8].nuque = 0;
    kingdom[3].gold = 1;
    com[2].hostord = 0;
    pmess[3][0].target = -1;
    pmess[3][5].amount = 1;
    // What the turn screens never write: the loaded game's values stay.
    spellstuff[3].spellbook[0] = 999;
    unit[13].xp = 999;
    unit[8].cnr = -1;
    GameSnap kept;
    FILE *f = open(3, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(pass, "word3");
    EXPECT_EQ(get2hdata(3, f, 0), 1) << refused2h;
    fclose(f);
    mixsnap(want, kept, [](const std::string &table, int i) {
        return (table == "spellstuff" && i == 3) || (table == "unit" && (i == 13 || i == 8));
    });
    EXPECT_TRUE(samegame(GameSnap(), want));

    // The commander's body link is never taken from the file.
    unit[8].cnr = 4;
    f = open(3, 0);
    EXPECT_EQ(get2hdata(3, f, 1), 1) << refused2h;
    fclose(f);
    EXPECT_EQ(unit[8].cnr, 4);
    EXPECT_EQ(com[2].unr, 8);
}

// Of a province's flag word the orders take the automatic tax the tax box
// sets, nothing else: the victory points and the rest stay the world's.
TEST_F(GameFiles, OrdersTakeOnlyTheAutomaticTaxFlag)
{
    fillgame();
    ASSERT_EQ(land[3].owner, 3);
    ASSERT_EQ(land[8].owner, 3);
    land[3].flags = int16_t(LAND_AUTOTAX | 0x107);
    land[8].flags = 0;
    write2h(3, "game", 9, 4711, 555);
    land[3].flags = 0x2;
    land[8].flags = int16_t(LAND_AUTOTAX | 0x4);
    FILE *f = open(3, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(get2hdata(3, f, 0), 1) << refused2h;
    fclose(f);
    EXPECT_EQ(land[3].flags, LAND_AUTOTAX | 0x2);
    EXPECT_EQ(land[8].flags, 0x4);
}

TEST_F(GameFiles, OrdersOfANationWithoutProvinces)
{
    fillgame();
    for (int l = 0; l <= FILLLANDS; l++)
        if (land[l].owner == 3) land[l].owner = 2;
    write2h(3, "game", 9, 4711, 555);
    FILE *f = open(3, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readint(f), -1);
    EXPECT_EQ(readint(f), 3) << "the kingdom follows at once";
    fclose(f);
}

// A body for nation 3 made of chosen records; tamper changes the tables
// for writing only, patch the bytes afterwards.
struct Body {
    const char *name;
    std::vector<int> lands = {3, 8};
    std::vector<int> kingdoms = {3};
    std::vector<int> units = {8, 13};
    std::vector<int> coms = {2};
    std::vector<int> slots = {0, 5};
    int check = 12345;
    std::function<void()> tamper = [] {};
    std::function<void(std::vector<unsigned char> &)> patch = [](std::vector<unsigned char> &) {};
};

std::vector<unsigned char> makebody(const Body &b)
{
    GameSnap keep;
    b.tamper();
    FILE *f = tmpfile();
    for (int l : b.lands) {
        writeint(l, f);
        put_land(l, f);
    }
    writeint(-1, f);
    for (int k : b.kingdoms) {
        writeint(k, f);
        put_kingdom(k, f);
        put_spellstuff(k, f);
    }
    writeint(-1, f);
    for (int u : b.units) {
        writeint(u, f);
        put_unit(u >= 0 ? u : 8, f);
    }
    writeint(-1, f);
    for (int c : b.coms) {
        writeint(c, f);
        put_com(c, f);
    }
    writeint(-1, f);
    for (int s : b.slots) {
        writeint(s, f);
        put_pmess(3, s < 20 ? s : 0, f);
    }
    writeint(-1, f);
    writeint(b.check, f);
    std::vector<unsigned char> bytes = bytesof(f);
    b.patch(bytes);
    // Back to the world as it was.
    for (size_t i = 0; i < keep.units.size(); i++) unit[i] = keep.units[i];
    for (size_t i = 0; i < keep.coms.size(); i++) com[i] = keep.coms[i];
    for (size_t i = 0; i < keep.lands.size(); i++) land[i] = keep.lands[i];
    for (size_t i = 0; i < keep.geos.size(); i++) geo[i] = keep.geos[i];
    for (size_t i = 0; i < keep.kingdoms.size(); i++) kingdom[i] = keep.kingdoms[i];
    return bytes;
}

FILE *bodyfile(const std::vector<unsigned char> &b)
{
    FILE *f = tmpfile();
    fwrite(b.data(), 1, b.size(), f);
    rewind(f);
    return f;
}

// The offset of the first record of a section: after the lands.
size_t landsend(const std::vector<unsigned char> &b, int nlands)
{
    FILE *f = bodyfile(b);
    for (int i = 0; i < nlands; i++) {
        readint(f);
        getland(0, f);
    }
    size_t at = size_t(ftell(f));
    fclose(f);
    return at;
}

TEST_F(GameFiles, OrdersFileWithForeignOrBrokenRecordsIsRefused)
{
    Body cases[] = {
        {.name = "kingdom of another nation", .kingdoms = {4}},
        {.name = "a second kingdom", .kingdoms = {3, 4}},
        {.name = "unit of another nation", .units = {8, 9}},
        {.name = "unit given away", .tamper = [] { unit[13].owner = 4; }},
        {.name = "dead unit", .units = {3}},
        {.name = "unit of a type past the table", .tamper = [] { unit[13].type = MAXMONSTER; }},
        {.name = "unit of a negative type", .tamper = [] { unit[8].type = -1; }},
        {.name = "unit outside the game", .units = {500}},
        {.name = "negative unit", .units = {-7}},
        {.name = "commander of another nation", .coms = {2, 1}},
        {.name = "commander in a free slot", .coms = {8}},
        {.name = "commander taking another body", .tamper = [] { com[2].unr = 9; }},
        {.name = "province of another nation", .lands = {3, 4}},
        {.name = "province given away", .tamper = [] { land[8].owner = 4; }},
        {.name = "province off the map", .lands = {3, 40}},
        {.name = "scratch province", .lands = {0}},
        {.name = "message slot out of range", .slots = {20}},
        {.name = "closing check lost", .check = 54321},
        {.name = "searched level of no nation",
         .patch = [](std::vector<unsigned char> &b) { b[4 + 10 + 22 + 19] = 200; }},
        {.name = "unit queue too long",
         .patch = [](std::vector<unsigned char> &b) { poke_u16_le(&b[4 + 10 + 16], 101); }},
        {.name = "kingdom marker lost",
         .patch = [](std::vector<unsigned char> &b) { b[landsend(b, 2) + 4 + 4] ^= 1; }},
        {.name = "cut short", .patch = [](std::vector<unsigned char> &b) { b.resize(b.size() - 30); }},
        {.name = "cut inside a province", .patch = [](std::vector<unsigned char> &b) { b.resize(20); }},
        {.name = "empty", .patch = [](std::vector<unsigned char> &b) { b.clear(); }},
    };
    fillgame();
    unit[3].hp = 0;
    for (const Body &c : cases) {
        std::vector<unsigned char> b = makebody(c);
        GameSnap before;
        FILE *f = bodyfile(b);
        EXPECT_EQ(get2hdata(3, f, 0), 0) << c.name;
        fclose(f);
        EXPECT_NE(refused2h[0], 0) << c.name;
        EXPECT_TRUE(samegame(GameSnap(), before)) << c.name;
    }
    // The same records, honest, are taken.
    FILE *f = bodyfile(makebody(Body{.name = "honest"}));
    EXPECT_EQ(get2hdata(3, f, 0), 1) << refused2h;
    fclose(f);
    EXPECT_EQ(refused2h[0], 0);
}

TEST_F(GameFiles, RefusalSaysWhatIsWrong)
{
    const struct {
        Body body;
        const char *why;
    } cases[] = {
        {{.name = "", .units = {8, 9}}, "unit 9 is not the nation's"},
        {{.name = "", .tamper = [] { unit[13].type = 30000; }}, "unit 13 is of type 30000, which does not exist"},
    };
    for (const auto &c : cases) {
        fillgame();
        FILE *f = bodyfile(makebody(c.body));
        EXPECT_EQ(get2hdata(3, f, 0), 0);
        fclose(f);
        EXPECT_EQ(std::string(refused2h), std::string("The orders of nation 3 are refused: ") + c.why);
    }
}

// What a nation's game would draw or look up by type: its units' types and
// the main type a scout report saw. A turn file naming one outside the
// table is refused with its reason, before anything is read from it.
TEST_F(GameFiles, TurnFileOfTypesOutsideTheTableIsRefused)
{
    const struct {
        const char *what;
        std::function<void()> tamper;
        const char *why;  // "" for a file that is taken
    } cases[] = {
        {"sound", [] {}, ""},
        {"a scout report that saw no army", [] { mess[0].kind = MSG_SCOUT, mess[0].value[3] = -1; }, ""},
        {"a unit of a type past the table", [] { unit[8].type = MAXMONSTER; }, "a unit is of a type outside the table"},
        {"a unit of a negative type", [] { unit[13].type = -3; }, "a unit is of a type outside the table"},
        {"a scout report of a type past the table", [] { mess[0].kind = MSG_SCOUT, mess[0].value[3] = MAXMONSTER; },
         "a scout report names a type outside the table"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fillgame();
        c.tamper();
        writetrn(3, "game", 4711, 9);
        char why[300] = "";
        if (!c.why[0]) {
            EXPECT_EQ(judgeturnfile("game", 3, why, sizeof why), 1) << why;
            continue;
        }
        EXPECT_EQ(judgeturnfile("game", 3, why, sizeof why), -1);
        EXPECT_EQ(std::string(why), std::string("turn file ") + nationstem(3) + ".trn refused: its body is damaged (" +
                                        c.why + ")");
    }
}

// ------------------------------------------------------------ computer number

TEST_F(GameFiles, ComputerNumberOfTheTurn)
{
    fillgame();
    int fresh = getcompnbr("game", 9);
    EXPECT_NE(fresh, 0);
    write2h(3, "game", 8, 4711, 333);  // another turn's file does not count
    write2h(4, "game", 9, 4711, 777);
    EXPECT_EQ(getcompnbr("game", 9), 777);
    write2h(1, "game", 9, 4711, 0);
    int t = 0, comp = 0;
    FILE *f = readfileheader("game", 4711, 9, 0, 1, &t, nullptr, &comp, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(comp, 777) << "the second orders file of a turn takes over the first one's number";
}

// ------------------------------------------------------------ saved gods

struct SavedGods : GameFiles {
    // Saves unit 8 with commander 2 as a god of nation n.
    int save(int n, const char *password)
    {
        FILE *f = createtempfileheader("newlords", -1, 0, 0, n, password, 0);
        int slot = newlordslot;
        char path[PATHLEN];
        strcpyn(path, lastfilepath, sizeof path);
        putnewlord(8, 2, n, f);
        commitfile(f, path, 1);
        return slot;
    }
};

TEST_F(SavedGods, SlotsCountAndLoad)
{
    fillgame();
    EXPECT_EQ(countnewlords(3), 0);
    EXPECT_EQ(freenewlordslot(3), 0);
    sovrant[3].awake = 2;
    for (int i = 0; i < 3; i++) EXPECT_EQ(save(3, i == 2 ? "secret" : "pw"), i);
    EXPECT_EQ(countnewlords(3), 3);
    EXPECT_EQ(countnewlords(4), 0);
    unlink((std::string(savepath) + "/newlords/" + nationstem(3) + "_1.2h").c_str());
    EXPECT_EQ(freenewlordslot(3), 1);
    EXPECT_EQ(countnewlords(3), 2);

    unitrec u = unit[8];
    comrec c = com[2];
    sovrantrec s = sovrant[3];
    wipegame();
    char password[PASSLEN] = {};
    EXPECT_EQ(lnl("newlords", 3, 5, 30, password, 2), 1);
    EXPECT_STREQ(password, "secret");
    EXPECT_EQ(com[5].unr, 30);
    EXPECT_EQ(unit[30].cnr, 5);
    u.cnr = 5;
    c.unr = 30;
    EXPECT_EQ(memcmp(&unit[30], &u, sizeof u), 0);
    EXPECT_EQ(memcmp(&com[5], &c, sizeof c), 0);
    EXPECT_EQ(memcmp(&sovrant[3], &s, sizeof s), 0);
    EXPECT_EQ(kingdom[3].selfnr, 0);
    EXPECT_EQ(lnl("newlords", 3, 5, 30, nullptr, 1), -1) << "an empty slot";
}

TEST_F(SavedGods, CountStopsAfterFiftyEmptySlots)
{
    fillgame();
    for (int i = 0; i < 52; i++) save(3, "pw");
    for (int i = 0; i < 51; i++)
        unlink((std::string(savepath) + "/newlords/" + nationstem(3) + "_" + std::to_string(i) + ".2h").c_str());
    EXPECT_EQ(countnewlords(3), 0) << "slot 51 alone is not looked for";
}

TEST_F(SavedGods, GodOfAGameBeingCreated)
{
    fillgame();
    FILE *f = createtempfileheader("game", -1, 0, 0, 3, "pw", 0);
    char path[PATHLEN];
    strcpyn(path, lastfilepath, sizeof path);
    putnewlord(8, 2, 3, f);
    commitfile(f, path, 1);
    EXPECT_EQ(path, std::string(savepath) + "/game/" + nationstem(3) + ".2h");
    wipegame();
    EXPECT_EQ(lnl("game", 3, 0, 0, nullptr, 0), 1);
    EXPECT_STREQ(com[0].name, "Commander 2");
}

TEST_F(SavedGods, CorruptedGodEndsTheProgram)
{
    fillgame();
    save(3, "pw");
    std::string path = std::string(savepath) + "/newlords/" + nationstem(3) + "_0.2h";
    std::string b = slurp(path);
    b[b.size() - 10] ^= 0x10;
    spit(path, b);
    char msg[200];
    snprintf(msg, sizeof msg, "2h God-file for %s is corrupted", nation[3].name);
    EXPECT_EXIT(lnl("newlords", 3, 0, 0, nullptr, 0), testing::ExitedWithCode(1), msg);
}

// ------------------------------------------------------------ whole files

TEST_F(GameFiles, FileStaysUntouchedUntilItIsWhole)
{
    fillgame();
    write2h(3, "game", 9, 4711, 555);
    char path[PATHLEN];
    gamefilepath(path, sizeof path, "game", 0, 3);
    std::string old = slurp(path);
    std::string tmp = std::string(path) + ".tmp";

    FILE *f = createtempfileheader("game", 4711, 10, 0, 3, "word3", 555);
    put2hdata(3, f);
    EXPECT_EQ(slurp(path), old) << "the old file stays while the new one is written";
    EXPECT_TRUE(fs::exists(tmp));
    commitfile(f, path, 1);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_NE(slurp(path), old);
    EXPECT_TRUE(checkcrc(path));

    // A write that fails leaves the file as it was and no twin behind.
    old = slurp(path);
    EXPECT_EXIT(
        {
            FILE *g = createtempfileheader("game", 4711, 11, 0, 3, "word3", 555);
            fclose(g);
            g = fopen(tmp.c_str(), "rb");
            fputc('x', g);
            commitfile(g, path, 1);
        },
        testing::ExitedWithCode(1), "Can't write to file! Disc full");
    EXPECT_EQ(slurp(path), old);
    EXPECT_FALSE(fs::exists(tmp));
}

// ------------------------------------------------------------ the bytes of a large game

// The bytes of every file the game writes, pinned for a large game: a
// change in how the files are written or read must leave them as they are.
// The large game also takes the readers and writers across every boundary
// of their buffers: read back and written again, a world is the same bytes.

// The filled game grown to 23,000 units, most of them nation 3's, so that
// the world, nation 3's turn and orders files and the replay record each
// run past a megabyte.
constexpr int BIGUNITS = 23000;

void biggame()
{
    fillgame();
    for (int u = FILLUNITS + 1; u <= BIGUNITS; u++) setunit(u, u % 9 == 0 ? u % 5 : 3, 1 + u % 90);
    highestunit = BIGUNITS;
    // Some names run to their field's end, some are empty.
    snprintf(com[4].name, sizeof com[4].name, "%s", std::string(sizeof com[4].name - 1, 'w').c_str());
    land[7].name[0] = 0;
}

uint64_t fnv1a(const std::string &b)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string gamefile(int turnfile, int n)
{
    char path[PATHLEN];
    gamefilepath(path, sizeof path, "game", turnfile, n);
    return path;
}

struct FileBytes : GameFiles {
    void SetUp() override
    {
        GameFiles::SetUp();
        btlstate.endcondition = 0;
        memset(btlchecks, 0, sizeof btlchecks);
        biggame();
    }

    // Nation 3's record of a battle in province 5, in the temporary
    // directory, where the turn file picks it up.
    std::string replay()
    {
        delvcrs();
        FILE *f = crvcr(3, 5, 25, 3, 1, 4242, 1, 0, 77);
        for (int i = 0; i < 6; i++) btlchecks[i] = 1000 * i + 7;
        writechecksums(f);
        fclose(f);
        return slurp(std::string(temppath) + "/3_0.vcr");
    }
};

struct Pinned {
    const char *file;
    std::function<std::string(FileBytes &)> make;
    size_t size;
    uint64_t digest;
};

TEST_F(FileBytes, EveryFileKeepsItsBytes)
{
    const Pinned cases[] = {
        {"world",
         [](FileBytes &) {
             writefather("game", 4711, 9);
             return slurp(gamefile(1, -1));
         },
         1493383, 0xbfa935a23943f3a0ull},
        {"turn file with its battle record",
         [](FileBytes &t) {
             t.replay();
             writetrn(3, "game", 4711, 9);
             return slurp(gamefile(1, 3));
         },
         2479893, 0x477367ce565aa578ull},
        {"turn file with its battle record, its common parts made once",
         [](FileBytes &t) {
             t.replay();
             trnshared shared = sharedtrnparts();
             FILE *f = createtempfileheader("game", 4711, 9, 1, 3, nationpass[3], 0);
             char path[PATHLEN];
             strcpyn(path, lastfilepath, sizeof path);
             puttrndta(3, f, &shared);
             commitfile(f, path, 1);
             return slurp(gamefile(1, 3));
         },
         2479893, 0x477367ce565aa578ull},
        {"orders",
         [](FileBytes &) {
             write2h(3, "game", 9, 4711, 555);
             return slurp(gamefile(0, 3));
         },
         1153998, 0x3f6a433c28e9c34cull},
        {"saved god",
         [](FileBytes &) {
             sovrant[3].awake = 2;
             FILE *f = createtempfileheader("newlords", -1, 0, 0, 3, "pw", 0);
             char path[PATHLEN];
             strcpyn(path, lastfilepath, sizeof path);
             putnewlord(8, 2, 3, f);
             commitfile(f, path, 1);
             return slurp(path);
         },
         285, 0x3b885683a165ca48ull},
        {"replay", [](FileBytes &t) { return t.replay(); }, 1274001, 0x65e284311ac70855ull},
        {"forces",
         [](FileBytes &) {
             FILE *f = tmpfile();
             sf(5, f);
             std::vector<unsigned char> b = bytesof(f);
             return std::string(b.begin(), b.end());
         },
         1160287, 0x51ebd0fe497317bcull},
    };
    for (const Pinned &c : cases) {
        SetUp();
        std::string b = c.make(*this);
        EXPECT_EQ(b.size(), c.size) << c.file;
        EXPECT_EQ(fnv1a(b), c.digest) << c.file;
    }
}

// Every nation's turn-file body, those that play and those that do not,
// is the same bytes written with the common parts made once for all.
TEST_F(FileBytes, TheCommonPartsMadeOnceGiveEveryNationsBody)
{
    kingdom[4].controller = -2;
    kingdom[5].controller = -1;
    trnshared shared = sharedtrnparts();
    int bodies = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        FILE *a = tmpfile(), *b = tmpfile();
        puttrndta(n, a);
        puttrndta(n, b, &shared);
        std::vector<unsigned char> x = bytesof(a), y = bytesof(b);
        EXPECT_TRUE(x == y) << "nation " << n;
        bodies += !x.empty();
    }
    EXPECT_GT(bodies, 2);
}

// The world's body after a prefix of the given length and perhaps a
// closing int, as a reader meets it after a file's header: from a file or
// from a pipe, which cannot be read ahead and put back.
struct Source {
    const char *name;
    size_t prefix;
    bool trailer;
    bool pipe;
};

TEST_F(FileBytes, WorldReadBackIsTheSameWorld)
{
    FILE *w = tmpfile();
    putfather(w);
    std::vector<unsigned char> bytes = bytesof(w);
    std::string body(bytes.begin(), bytes.end());
    ASSERT_GT(body.size(), 1u << 20);
    const Source cases[] = {
        {"file", 0, false, false},
        {"file after an odd header", 37, true, false},
        {"file after a header that fills a block", 4096, true, false},
        {"file, header past a block", 4096 + 13, false, false},
        {"pipe", 0, false, true},
        {"pipe after a header", 37, true, true},
    };
    for (const Source &c : cases) {
        std::string path = d.path("body");
        std::string b = std::string(c.prefix, 'p') + body;
        if (c.trailer) b += std::string("\x09\x03\x00\x00", 4);
        spit(path, b);
        FILE *f = c.pipe ? popen(("cat '" + path + "'").c_str(), "r") : fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.name;
        std::string skipped(c.prefix, 0);
        ASSERT_EQ(fread(skipped.data(), 1, c.prefix, f), c.prefix) << c.name;
        wipegame();
        getfather(f);
        // The reader leaves the stream just after the body.
        if (c.trailer) {
            EXPECT_EQ(readint(f), 777) << c.name;
        }
        EXPECT_EQ(fgetc(f), EOF) << c.name;
        EXPECT_TRUE(feof(f)) << c.name;
        c.pipe ? pclose(f) : fclose(f);
        FILE *again = tmpfile();
        putfather(again);
        EXPECT_TRUE(bytesof(again) == bytes) << c.name << ": written again, the world is other bytes";
    }
}

// A disc that fills while a file is written ends the program as it always
// has, the file's old version left in place. The disc fills at half the
// old file's size: a limit on the size of files the dying run may write.
static void fulldisc(size_t at)
{
    signal(SIGXFSZ, SIG_IGN);
    rlimit r{rlim_t(at), rlim_t(at)};
    setrlimit(RLIMIT_FSIZE, &r);
}

TEST_F(FileBytes, FullDiscEndsTheProgramAndKeepsTheOldFile)
{
    struct Case {
        const char *file;
        int turnfile, nation;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"world", 1, -1, [] { writefather("game", 4711, 9); }},
        {"turn file", 1, 3, [] { writetrn(3, "game", 4711, 9); }},
        {"orders", 0, 3, [] { write2h(3, "game", 9, 4711, 555); }},
    };
    for (const Case &c : cases) {
        c.write();
        std::string path = gamefile(c.turnfile, c.nation);
        std::string old = slurp(path);
        unit[50].hp = 77;  // the new version would differ
        EXPECT_EXIT((fulldisc(old.size() / 2), c.write()), testing::ExitedWithCode(1), "Can't write to file! Disc full")
            << c.file;
        EXPECT_TRUE(slurp(path) == old) << c.file;
        EXPECT_FALSE(fs::exists(path + ".tmp")) << c.file;
    }
}

// The same with the stream handed over directly: the failed writes show in
// its error state, where the callers look for them.
TEST_F(FileBytes, FailedWritesShowInTheStream)
{
    struct Case {
        const char *body;
        std::function<void(FILE *)> put;
    };
    const Case cases[] = {
        {"world", [](FILE *f) { putfather(f); }},
        {"turn", [](FILE *f) { puttrndta(3, f); }},
    };
    for (const Case &c : cases) {
        FILE *f = fopen("/dev/full", "wb");
        ASSERT_NE(f, nullptr);
        c.put(f);
        EXPECT_TRUE(fflush(f) != 0 || ferror(f)) << c.body;
        fclose(f);
    }
}

} // namespace
