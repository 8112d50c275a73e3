// Battle replay records (what they hold, their numbers, the checksum block,
// finding them in a turn file) and the forces parked during a battle.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/state/btlstate.h"
#include "core/base/binio.h"
#include "core/files/fileheader.h"
#include "core/files/forces.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/gamestate.h"
#include "core/tests/scratchdir.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/rules/getters.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"

namespace fs = std::filesystem;

namespace {

struct Replays : testing::Test {
    ScratchDir d;
    void SetUp() override
    {
        strcpyn(savepath, d.dir.c_str(), PATHLEN);
        strcpyn(temppath, d.path("tmp").c_str(), PATHLEN);
        fs::create_directories(temppath);
        fileversion = 302;
        memset(btlchecks, 0, sizeof btlchecks);
        btlstate.endcondition = 0;
    }
    void TearDown() override
    {
        fileversion = 302;
        btlstate.endcondition = 0;
    }
    std::string vcr(int n, int k) { return std::string(temppath) + "/" + std::to_string(n) + "_" + std::to_string(k) + ".vcr"; }
    // A finished record of nation to for a battle in province lnr.
    void record(int to, int lnr, int seed, std::initializer_list<int> checks)
    {
        FILE *f = crvcr(to, lnr, 25, 3, 1, seed, 1, 0, 77);
        ASSERT_NE(f, nullptr);
        memset(btlchecks, 0, sizeof btlchecks);
        int i = 0;
        for (int c : checks) btlchecks[i++] = c;
        writechecksums(f);
        fclose(f);
    }
};

// The record of a battle of nation 3 against the independents in province
// 5 holds that province and nation 3's capital (8), the kingdoms of nation
// 3, 24 and 25, every living unit, commander and enchantment, and the
// heroes of the Hall of Fame.
TEST_F(Replays, RecordHoldsWhatTheBattleNeeds)
{
    fillgame();
    btlstate.endcondition = 1;
    record(3, 5, 4242, {11, 22, 33});
    ASSERT_TRUE(fs::exists(vcr(3, 0)));
    GameSnap want;
    wipegame();
    GameSnap expect;
    btlstate.endcondition = 0;

    FILE *f = fopen(vcr(3, 0).c_str(), "rb");
    char tag[4];
    ASSERT_EQ(fread(tag, 1, 4, f), 4u);
    EXPECT_EQ(std::string(tag, 4), "_vcr");
    int v[8];
    readvcr(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 1, f);
    int args[8] = {5, 25, 3, 1, 4242, 1, 0, 77};
    for (int i = 0; i < 8; i++) EXPECT_EQ(v[i], args[i]) << i;
    EXPECT_EQ(btlstate.endcondition, 1);
    EXPECT_EQ(readchecksums(f), 3);
    EXPECT_EQ(btlchecks[2], 33);
    EXPECT_EQ(fgetc(f), EOF);
    fclose(f);

    auto side = [](int k) { return k == 3 || k == 24 || k == 25; };
    mixsnap(expect, want, [&](const std::string &t, int i) {
        if (t == "unit") return want.units[size_t(i)].hp > 0;
        if (t == "com") return want.coms[size_t(i)].unr >= 0;
        if (t == "land" || t == "geo") return i == 5 || i == 8;
        if (t == "kingdom" || t == "sovrant" || t == "spellstuff") return side(i);
        if (t == "short") return i < HOFLEN;
        return t == "ench";
    });
    expect.counters = {FILLUNITS, FILLCOMS - 1, 4, -1, -1, -1};
    EXPECT_TRUE(samegame(GameSnap(), expect));
}

// A fallen hero keeps his commander, anyone else loses his, and a type's
// strength may follow the season: the record holds the heroes as many as
// the Hall's size names and the turn it was made in, and its replay has
// those heroes and no other and that turn, whatever Hall and turn the
// reader had. Records made before they held the turn, or the heroes as
// well, are read as before: what they lack is left alone.
TEST_F(Replays, RecordHoldsTheHeroesAndTheTurn)
{
    struct {
        int hofsize;
        std::vector<int16_t> hall;
        int kept;  // the Hall's places the record holds
    } cases[] = {
        {7, {1, 3}, 7},
        {2, {1, 3, 5}, 2},
        {0, {1, 3}, 0},
        {20, std::vector<int16_t>(HOFLEN, 4), HOFLEN},
    };
    auto readback = [this](const std::string &bytes) {
        spit(vcr(3, 0), bytes);
        for (int16_t &s : score) s = 9;
        gameinfo.hofsize = 5;
        curturn = 40;
        FILE *f = fopen(vcr(3, 0).c_str(), "rb");
        fseek(f, 4, SEEK_SET);
        int v[8];
        readvcr(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 1, f);
        EXPECT_EQ(readchecksums(f), 2);
        EXPECT_EQ(btlchecks[1], 8);
        EXPECT_EQ(fgetc(f), EOF);
        fclose(f);
    };
    for (auto &c : cases) {
        fillgame();
        gameinfo.hofsize = int8_t(c.hofsize);
        for (size_t i = 0; i < c.hall.size(); i++) score[i] = c.hall[i];
        curturn = 17;
        delvcrs();
        record(3, 5, 1, {7, 8});
        std::string made = slurp(vcr(3, 0));
        readback(made);
        std::vector<int16_t> want(HOFLEN, -1);
        for (int i = 0; i < c.kept && i < int(c.hall.size()); i++) want[size_t(i)] = c.hall[size_t(i)];
        EXPECT_EQ(std::vector<int16_t>(score, score + HOFLEN), want) << c.hofsize;
        EXPECT_EQ(gameinfo.hofsize, c.kept) << c.hofsize;
        EXPECT_EQ(curturn, 17) << c.hofsize;

        // The same record as records were made before: without the turn,
        // then without the heroes too.
        size_t checks = 10 + 4 * 2, turn = 8, heroes = 6 + 2 * size_t(c.kept);
        std::string tail = made.substr(made.size() - checks);
        readback(made.substr(0, made.size() - checks - turn) + tail);
        EXPECT_EQ(std::vector<int16_t>(score, score + HOFLEN), want) << c.hofsize;
        EXPECT_EQ(curturn, 40) << c.hofsize;
        readback(made.substr(0, made.size() - checks - turn - heroes) + tail);
        EXPECT_EQ(std::vector<int16_t>(score, score + HOFLEN), std::vector<int16_t>(HOFLEN, 9)) << c.hofsize;
        EXPECT_EQ(gameinfo.hofsize, 5);
        EXPECT_EQ(curturn, 40) << c.hofsize;
    }
    curturn = 0;
}

TEST_F(Replays, RecordNumbersAndTheShortRead)
{
    fillgame();
    record(3, 5, 1, {});
    record(3, 7, 2, {});
    record(4, 9, 3, {});
    EXPECT_TRUE(fs::exists(vcr(3, 1)));
    EXPECT_TRUE(fs::exists(vcr(4, 0)));
    fs::remove(vcr(3, 0));
    record(3, 10, 4, {});
    EXPECT_TRUE(fs::exists(vcr(3, 0))) << "the lowest free number";

    kingdom[3].gold = 0;
    land[7].tax = 0;
    FILE *f = fopen(vcr(3, 1).c_str(), "rb");
    fseek(f, 4, SEEK_SET);
    int v[8];
    readvcr(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 0, f);
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(land[7].tax, 107) << "the provinces are always read";
    EXPECT_EQ(kingdom[3].gold, 0) << "nothing after them";
    EXPECT_EQ(readint(f), 3) << "the kingdoms follow";
    fclose(f);
}

TEST_F(Replays, AllNumbersTakenAndBadViewer)
{
    fillgame();
    for (int k = 0; k < MAXVCRS; k++) spit(vcr(5, k), "");
    EXPECT_EQ(crvcr(5, 5, 25, 3, 0, 1, 0, 0, 0), nullptr);
    delvcrs();
    EXPECT_FALSE(fs::exists(vcr(5, 0)));
    EXPECT_FALSE(fs::exists(vcr(5, 998)));
    for (int n : {-1, 80}) EXPECT_EXIT(crvcr(n, 5, 25, 3, 0, 1, 0, 0, 0), testing::ExitedWithCode(1), "crvcr: bad vcrgod");
}

TEST_F(Replays, ChecksumBlock)
{
    struct {
        std::vector<int> checks;
        int count;
    } cases[] = {{{}, 0}, {{5, 0, 7}, 1}, {std::vector<int>(75, 9), 75}, {{1, 2, 3, 4}, 4}};
    for (auto &c : cases) {
        memset(btlchecks, 0, sizeof btlchecks);
        for (size_t i = 0; i < c.checks.size(); i++) btlchecks[i] = c.checks[i];
        FILE *f = tmpfile();
        writechecksums(f);
        EXPECT_EQ(ftell(f), 10 + 4 * c.count);
        rewind(f);
        EXPECT_EQ(readint(f), 88288);
        EXPECT_EQ(readushort(f), c.count);
        rewind(f);
        for (int &k : btlchecks) k = -5;
        EXPECT_EQ(readchecksums(f), c.count);
        for (int i = 0; i < NBTLCHECKS; i++) EXPECT_EQ(btlchecks[i], i < c.count ? c.checks[size_t(i)] : 0);
        EXPECT_EQ(readint(f), 0);
        EXPECT_TRUE(feof(f)) << "the block is read whole";
        fclose(f);
    }
}

TEST_F(Replays, MissingOrBrokenChecksumBlock)
{
    FILE *f = tmpfile();
    writeint(12345, f);
    rewind(f);
    for (int &k : btlchecks) k = 3;
    EXPECT_EQ(readchecksums(f), -1);
    for (int k : btlchecks) EXPECT_EQ(k, 0);
    fclose(f);

    f = tmpfile();
    writeint(88288, f);
    writeshort(1, f);
    writeint(4, f);
    writeint(123677, f);
    rewind(f);
    EXPECT_EXIT(readchecksums(f), testing::ExitedWithCode(1), "readchecksums: bad check");
    fclose(f);
}

// ------------------------------------------------------------ in turn files

struct InTurnFile : Replays {
    // Nation 3's turn file with its records; a province name whose stored
    // form is the record marker.
    std::string write(bool records)
    {
        fillgame();
        strcpyn(land[2].name, "\x05,9(\x05\x0c\x19\x08", sizeof land[2].name);
        if (records) {
            record(3, 5, 1, {7});
            record(3, 8, 2, {});
        }
        writetrn(3, "game", 4711, 9);
        char path[PATHLEN];
        gamefilepath(path, sizeof path, "game", 1, 3);
        return path;
    }
    FILE *open()
    {
        int t;
        return readfileheader("game", 4711, 9, 1, 3, &t, nullptr, nullptr, nullptr);
    }
};

TEST_F(InTurnFile, RecordsAreFoundAfterTheBody)
{
    std::string path = write(true);
    EXPECT_NE(slurp(path).find("_vcr"), slurp(path).rfind("_vcr")) << "the body holds a marker of its own";
    long size = long(fs::file_size(path));
    int lnr, def, att;

    FILE *f = open();
    ASSERT_EQ(findvcr(0, f), 1);
    readvcrhead(&lnr, &def, &att, f);
    EXPECT_EQ(lnr, 5);
    ASSERT_EQ(findvcr(0, f), 1) << "from a record, the next one";
    readvcrhead(&lnr, &def, &att, f);
    EXPECT_EQ(lnr, 8);
    EXPECT_EQ(findvcr(0, f), 0);
    EXPECT_EQ(ftell(f), size);
    fclose(f);

    f = open();
    ASSERT_EQ(findvcr(1, f), 1);
    int v[8];
    readvcr(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 1, f);
    EXPECT_EQ(v[0], 8);
    EXPECT_EQ(readchecksums(f), 0);
    fclose(f);

    f = open();
    EXPECT_EQ(findvcr(2, f), 0);
    EXPECT_EQ(ftell(f), size) << "past the last record the file is at its end";
    fclose(f);

    // Taken whole: the record's own bytes, and the file at the next one.
    f = open();
    ASSERT_EQ(findvcr(0, f), 1);
    std::vector<uint8_t> rec;
    EXPECT_EQ(takevcr(f, rec), nullptr);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), slurp(vcr(3, 0)).substr(4));
    char tag[5] = {};
    EXPECT_EQ(fread(tag, 1, 4, f), 4u);
    EXPECT_STREQ(tag, "_vcr");
    fclose(f);
}

TEST_F(InTurnFile, BodyTextIsNoRecord)
{
    write(false);
    FILE *f = open();
    EXPECT_EQ(findvcr(0, f), 0);
    fclose(f);
}

TEST_F(InTurnFile, OnlyTheFirstHundredRecordsUpToAGap)
{
    for (int k = 0; k <= 100; k++) spit(vcr(3, k), "<" + std::to_string(k) + ">");
    spit(vcr(4, 0), "a");
    spit(vcr(4, 1), "b");
    spit(vcr(4, 3), "d");
    std::string want;
    for (int k = 0; k < 100; k++) want += "<" + std::to_string(k) + ">";
    for (auto [n, w] : {std::pair{3, want}, std::pair{4, std::string("ab")}}) {
        FILE *f = tmpfile();
        appendvcrs(n, f);
        std::string got(size_t(ftell(f)), 0);
        rewind(f);
        EXPECT_EQ(fread(got.data(), 1, got.size(), f), got.size());
        fclose(f);
        EXPECT_EQ(got, w) << n;
    }
}

// ------------------------------------------------------------ forces

struct Forces : Replays {
    static constexpr int PLAIN = 2989, UNIQUE = 2990, NOTUNIQUE = 2991;
    monsterrow saved[3];
    void SetUp() override
    {
        Replays::SetUp();
        for (int i = 0; i < 3; i++) {
            saved[i] = monster[PLAIN + i];
            monster[PLAIN + i] = monsterrow{};
        }
        monster[UNIQUE].fxid[0] = 12;
        monster[UNIQUE].fxval[0] = 1;
        monster[UNIQUE].fxid[1] = UFX_UNIQUE;
        monster[UNIQUE].fxval[1] = 1;
        monster[NOTUNIQUE].fxid[0] = UFX_UNIQUE;  // with the value 0 it is not there
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; i++) monster[PLAIN + i] = saved[i];
        Replays::TearDown();
    }
};

// Hosting parks the forces, erases all that does not fight in province 5,
// and reads the forces back after the battle.
TEST_F(Forces, ParkedForcesComeBack)
{
    fillgame();
    unit[6].type = UNIQUE;            // dead, of a unique type
    unit[19].ben2 |= 1u << 10;        // a dead pretender god
    unit[12].hp = 0;                  // the dead body of a Hall of Fame commander
    unit[37].type = NOTUNIQUE;        // dead, nothing to keep
    unit[25].hp = 0;                  // dead, nothing to keep
    unit[25].type = PLAIN;
    std::string path = std::string(temppath) + "/tmp_fl";
    FILE *f = fopen(path.c_str(), "wb");
    sf(5, f);
    fclose(f);
    GameSnap want;

    for (int u = 0; u <= highestunit; u++)
        if (unit[u].lnr != 5 || unit[u].hp <= 0) clearunit(u);
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && (unit[com[c].unr].hp <= 0 || unit[com[c].unr].lnr != 5)) clearcom(c);
    highestunit = 40;
    highestcom = 4;
    GameSnap erased;

    f = fopen(path.c_str(), "rb");
    loadfor(f);
    EXPECT_EQ(fgetc(f), EOF);
    fclose(f);
    mixsnap(want, erased, [](const std::string &t, int i) { return t == "unit" && (i == 37 || i == 25); });
    want.counters[1] = 7;  // the highest commander is raised to the last one read
    EXPECT_TRUE(samegame(GameSnap(), want));
    EXPECT_EQ(unit[6].type, UNIQUE);
    EXPECT_EQ(com[3].unr, 12);
    EXPECT_EQ(unit[12].cnr, 3);
}

// Hosting keeps the parked forces in memory: what comes back must be what
// the forces file gives back, the fields the file does not hold included,
// over slots a battle has used in between.
TEST_F(Forces, ParkedInMemoryAsFromTheFile)
{
    auto world = [] {
        fillgame();
        unit[6].type = UNIQUE;      // dead, of a unique type
        unit[19].ben2 |= 1u << 10;  // a dead pretender god
        unit[12].hp = 0;            // the dead body of a Hall of Fame commander
        unit[13].cnr = 2;           // a stale link to a commander of another body
        for (int u = 0; u <= FILLUNITS; u++) {
            unitrec &r = unit[u];  // battle state from an earlier battle
            r.a2 = u, r.a3 = -u, r.fatigue = int16_t(u), r.psn = 2, r.acted = 1, r.path = 1;
            r.animkind = 3, r.animtime = 9, r.am0 = r.am3 = 4, r.morbns = 5, r.ap = 7, r.atk = 1, r.facing = 1;
            r.x = int16_t(u), r.y = 2, r.mc = int16_t(100 + u);
        }
        memset(com[2].name, 'x', sizeof com[2].name);  // no end within its field
        com[5].name[20] = 'y';                         // a former name past the end
        for (int c = 0; c < FILLCOMS; c++) com[c].spellpos = 3, com[c].arrowtime = 99, com[c].provmark = c + 1;
    };
    // Park for province 5 as hosting does, fight (write over some freed
    // slots and the battle's own), and put the forces back.
    auto battle = [](const std::function<void()> &park, const std::function<void()> &unpark) {
        park();
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].lnr != 5 || unit[u].hp <= 0) clearunit(u);
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
        for (int u : {0, 3, 9, 29}) unit[u].mc = int16_t(7 * u + 1), unit[u].hp = 5, unit[u].x = 3;
        for (int c : {0, 2, 5}) snprintf(com[c].name, sizeof com[c].name, "%s", "Summoned thing of the battle"),
                                com[c].provmark = 40 + c, com[c].unr = 9;
        unpark();
    };
    std::string path = std::string(temppath) + "/tmp_fl";
    world();
    battle([&] {
        FILE *f = fopen(path.c_str(), "wb");
        sf(5, f);
        fclose(f);
    }, [&] {
        FILE *f = fopen(path.c_str(), "rb");
        loadfor(f);
        fclose(f);
    });
    GameSnap fromfile;
    world();
    battle([] { parkforces(5); }, [] { unparkforces(); });
    EXPECT_TRUE(samegame(GameSnap(), fromfile));
    EXPECT_EQ(com[2].name[sizeof com[2].name - 1], 0);
}

// Hosting parks and empties the table for the battle in one walk: the
// tables it leaves, and the world put back after the battle, must be those
// of parking first and emptying after, whatever kind of slot stands where.
TEST_F(Forces, ParkingAndEmptyingInOneWalk)
{
    auto world = [] {
        fillgame();
        // Province 5 fights; slots of every kind in and out of it.
        unit[4].hp = 0;                          // dead in the battle's province
        unit[4].lnr = 5;
        unit[14].hp = 0, unit[14].lnr = 5;       // a dead god there: emptied, not parked
        unit[14].ben2 |= 1u << 10;
        unit[6].type = UNIQUE, unit[6].hp = 0;   // dead elsewhere, of a unique type: parked
        unit[19].hp = -2, unit[19].ben2 |= 1u << 10;  // a dead god elsewhere: parked
        unit[12].hp = 0;                         // a Hall of Fame body, dead: parked
        unit[21].hp = 0, unit[21].type = NOTUNIQUE;  // dead elsewhere: emptied only
        unit[13].cnr = 2;                        // a stale commander link
        for (int u = 0; u <= FILLUNITS; u++) unit[u].mc = int16_t(50 + u);
        highestunit = FILLUNITS;
        unit[FILLUNITS].lnr = 5;                 // the highest slot fights
    };
    struct Result {
        std::unique_ptr<GameSnap> parked, after;
        int highunit, highcom;
    };
    auto fight = [](const std::function<void()> &park) {
        Result r;
        park();
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
        r.parked = std::make_unique<GameSnap>();
        // The battle writes over freed slots and its own, and lowers the mark.
        for (int u : {0, 3, 9, 29}) unit[u].mc = int16_t(7 * u + 1), unit[u].hp = 5, unit[u].x = 3;
        highestunit = 9;
        unparkforces();
        r.after = std::make_unique<GameSnap>();
        r.highunit = highestunit;
        r.highcom = highestcom;
        return r;
    };
    world();
    Result twowalks = fight([] {
        parkforces(5);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].lnr != 5 || unit[u].hp <= 0) clearunit(u);
    });
    world();
    Result onewalk = fight([] { parkforcesclearing(5); });
    EXPECT_TRUE(samegame(*onewalk.parked, *twowalks.parked));
    EXPECT_TRUE(samegame(*onewalk.after, *twowalks.after));
    EXPECT_EQ(onewalk.highunit, twowalks.highunit);
    EXPECT_EQ(onewalk.highunit, FILLUNITS - 1) << "the highest slot parked, above the battle's mark";
    EXPECT_EQ(onewalk.highcom, twowalks.highcom);
    EXPECT_EQ(unit[19].hp, -2) << "the dead god parked elsewhere is back";
    EXPECT_EQ(unit[14].owner, -1) << "the dead god of the battle's province stays emptied";
}

TEST_F(Forces, ParkingTest)
{
    fillgame();
    struct {
        const char *what;
        std::function<void()> set;
        bool kept;
    } cases[] = {
        {"living", [] {}, true},
        {"dead", [] { unit[9].hp = 0; }, false},
        {"dead god", [] { unit[9].hp = -3, unit[9].ben2 = 1u << 10; }, true},
        {"dead of a unique type", [] { unit[9].hp = 0, unit[9].type = UNIQUE; }, true},
        {"dead, attribute without value", [] { unit[9].hp = 0, unit[9].type = NOTUNIQUE; }, false},
        {"dead hero", [] { unit[9].hp = 0, unit[9].cnr = 3, score[14] = 3; }, true},
    };
    for (auto &c : cases) {
        fillgame();
        unit[9].ben2 = 0;
        unit[9].type = PLAIN;
        c.set();
        EXPECT_EQ(keepsunit(9), c.kept) << c.what;
    }
    EXPECT_FALSE(keepsunit(-1));
    EXPECT_FALSE(keepsunit(MAXUNITS));
}

TEST_F(Forces, BrokenForcesFileEndsTheProgram)
{
    fillgame();
    FILE *f = tmpfile();
    sf(5, f);
    long len = ftell(f);
    std::string b(size_t(len), 0);
    rewind(f);
    ASSERT_EQ(fread(b.data(), 1, b.size(), f), b.size());
    fclose(f);
    auto withbytes = [](const std::string &s) {
        FILE *g = tmpfile();
        fwrite(s.data(), 1, s.size(), g);
        rewind(g);
        return g;
    };
    std::string badmagic = b, badcheck = b, cut = b.substr(0, 4 + 4 + 51);
    badmagic[0] ^= 1;
    badcheck[badcheck.size() - 1] ^= 1;
    std::string farunit = b;
    poke_u32_le(farunit.data() + 4, 100000);
    struct {
        std::string bytes;
        const char *msg;
    } cases[] = {{badmagic, "loadfor: bad header"},
                 {badcheck, "readfor: bad CHECK"},
                 {cut, "loadfor: the file ends early"},
                 {farunit, "loadfor: bad unr"}};
    for (auto &c : cases) EXPECT_EXIT(loadfor(withbytes(c.bytes)), testing::ExitedWithCode(1), c.msg) << c.msg;
}

} // namespace
