// Battle replays from a nation's turn file: the record fought again to its
// own checksums with the Hall of Fame and the turn it was fought with, the
// game's own settings back afterwards; records whose bytes cannot be read,
// or that the battle could not be fought over, refused before a blow is
// struck, and the game going on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "battle/setup/driver.h"
#include "battle/tests/battleworld.h"
#include "core/base/binio.h"
#include "core/base/paths.h"
#include "core/content/fxids.h"
#include "core/files/fileheader.h"
#include "core/files/records.h"
#include "core/rules/getters.h"
#include "core/files/turnfile.h"
#include "core/files/vcr.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "ui/vcrplay.h"

namespace {

class VcrPlay : public BattleWorld {
public:
    static constexpr int DEF = 2, ATT = 3;
    static constexpr const char *GAME = "replays";
    void SetUp() override
    {
        BattleWorld::SetUp();
        strcpyn(savepath, dir.path("save").c_str(), PATHLEN);
        strcpyn(temppath, dir.path("tmp").c_str(), PATHLEN);
        std::filesystem::create_directories(std::string(savepath) + "/" + GAME);
        std::filesystem::create_directories(temppath);
        kingdom[DEF].controller = 1;
        dbglevel = 1;
    }
    // A battle in the field recorded for the defender: fought (spoil
    // null), or with spoil making the record unsound and not fought. The
    // winner when fought.
    int record(int seed, const std::function<void()> &spoil = nullptr)
    {
        land[FIELD].owner = land[FIELD].castle = DEF;
        int t = troop(1, 10);
        monster[t].att = monster[t].def = monster[t].str = monster[t].mor = 10;
        monster[t].weapons[0] = 1;
        army(DEF, FIELD, t, 10);
        army(ATT, FIELD, t, 14);
        memset(btlchecks, 0, sizeof btlchecks);
        seedrnd(seed);
        if (spoil) spoil();
        FILE *v = crvcr(DEF, FIELD, DEF, ATT, 0, seed, 0, 0, FIELD);
        EXPECT_NE(v, nullptr);
        int w = -9;
        if (!spoil) {
            initbtl(FIELD, DEF, ATT, 0, 0, 0);
            w = dobatl(DEF, ATT, 1, 1, 0, FIELD);
        }
        writechecksums(v);
        fclose(v);
        return w;
    }
    void writeturn() { writetrn(DEF, GAME, 0, 5); }
    std::string vcrfile(int k) { return std::string(temppath) + "/" + std::to_string(DEF) + "_" + std::to_string(k) + ".vcr"; }
    static std::vector<int16_t> hall() { return std::vector<int16_t>(score, score + HOFLEN); }
};

TEST_F(VcrPlay, ARecordIsFoughtAgainToItsChecksums)
{
    int won[2];
    // The game between the battles is another: only the unit types, which
    // are content, stay.
    for (int i = 0; i < 2; i++) {
        won[i] = record(100 + i);
        cleargame(0);
        nbrlands = 12;
    }
    kingdom[DEF].controller = 1;
    gameinfo.era = 3;
    gameinfo.wraparound = 0;
    score[0] = 7;
    writeturn();
    EXPECT_EQ(countvcrs(DEF, GAME), 2);
    EXPECT_EQ(countvcrs(ATT, GAME), 0);
    for (int k = 0; k < 2; k++) {
        remove("log.txt");
        vcrreport r;
        EXPECT_EQ(playvcr(DEF, GAME, k, &r), won[k]);
        EXPECT_EQ(r.refused[0], 0);
        EXPECT_EQ(r.lnr, FIELD);
        EXPECT_EQ(r.seed, 100 + k);
        ASSERT_GT(r.recorded, 1);
        EXPECT_EQ(btlcompare.compared, r.recorded);
        EXPECT_EQ(btlcompare.matched, r.recorded);
        EXPECT_EQ(btlcompare.firstbad, -1);
        EXPECT_EQ(count(logtext(), "Battle inconsistency"), 0);
        char line[100];
        snprintf(line, sizeof line, "Playvcr lnr%d def%d att%d incstle0 seed%d checksums%d\n", FIELD, DEF, ATT, 100 + k,
                 r.recorded);
        EXPECT_EQ(count(logtext(), line), 1);
        // The game is cleared after it; its settings and heroes are kept.
        EXPECT_EQ(highestunit, -1);
        EXPECT_EQ(gameinfo.era, 3);
        EXPECT_EQ(gameinfo.wraparound, 0);
        EXPECT_EQ(score[0], 7);
    }
    EXPECT_EXIT(playvcr(DEF, GAME, 2), testing::ExitedWithCode(1), "cannot find vcr");
    EXPECT_EXIT(playvcr(MAXKINGDOMS, GAME, 0), testing::ExitedWithCode(1), "playvcr: bad player");
}

// A record comes from the server: what the battle would index by must lie
// inside the tables, or it is refused with a message and not fought.
TEST_F(VcrPlay, AnUnsoundRecordIsRefused)
{
    struct Case {
        const char *what;
        std::function<void()> spoil;
        const char *message;
    } cases[] = {
        {"a unit type past the table", [] { unit[3].type = MAXMONSTER + 5; },
         "Battle record refused: unit 3 of type 3005 outside the table"},
        {"a unit of no nation", [] { unit[4].owner = 100; }, "Battle record refused: unit 4 of owner 100"},
        {"a squad past the numbers", [] { unit[5].snr = 2000000; }, "Battle record refused: unit 5 of squad 2000000"},
        {"an item past the table", [] { com[0].items[2] = 30000; }, "Battle record refused: commander 0 with item 30000"},
        {"a script spell past the table", [] { com[1].script[0] = 30000; },
         "Battle record refused: commander 1 with script 30000"},
        {"a spellbook spell past the table", [] { spellstuff[ATT].spellbook[0] = 30000; spellstuff[ATT].spellbook[1] = -1; },
         "Battle record refused: spellbook 3 with spell 30000"},
    };
    ASSERT_EQ(MAXMONSTER, 3000) << "the first message names the type";
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        kingdom[DEF].controller = 1;
        delvcrs();
        record(5, c.spoil);
        writeturn();
        spellstuff[ATT].spellbook[0] = -1;
        remove("log.txt");
        vcrreport r;
        EXPECT_EQ(playvcr(DEF, GAME, 0, &r), -3) << c.what;
        EXPECT_STREQ(r.refused, c.message) << c.what;
        EXPECT_EQ(count(logtext(), c.message), 1) << c.what;
        EXPECT_EQ(count(logtext(), "dobatl:"), 0) << c.what << ": not fought";
        EXPECT_EQ(highestunit, -1) << c.what;
    }
}

}  // namespace

namespace {

// What a battle reads besides the armies, as hosting had it when it fought
// the battle, and as the player's game has it when the record is watched,
// after hosting went on (the Hall of Fame is drawn up after the battles,
// the season is another). The battle must be fought with the former: a
// commander who falls keeps his record only when he is a hero, and a type
// strong in one season is weak in the opposite one.
TEST_F(VcrPlay, TheBattleIsFoughtWithTheHallAndTurnItWasFoughtWith)
{
    struct Case {
        const char *what;
        std::function<void(int fallen)> during, after;
    } cases[] = {
        {"a commander who falls and enters the Hall after the battle", [](int) {},
         [](int fallen) { score[0] = int16_t(fallen); }},
        {"a hero who falls and leaves the Hall after the battle", [](int fallen) { score[0] = int16_t(fallen); },
         [](int) { score[0] = 9; }},
        {"an army strong in spring, fought in spring and watched in autumn", [](int) { curturn = 1; },
         [](int) { curturn = 7; }},
    };
    for (const Case &c : cases) {
        int fell = 0;
        for (int seed = 1; seed <= 20 && !fell; seed++) {
            reset();
            delvcrs();
            nbrlands = 12;
            curturn = 4;
            gameinfo.hofsize = 9;
            for (int16_t &s : score) s = -1;
            int t = troop(1, 10);
            monster[t].att = monster[t].def = monster[t].str = monster[t].mor = 10;
            monster[t].weapons[0] = 1;
            // Stronger in spring, weaker in autumn: they heal to more hit
            // points in one than in the other.
            typefx(t, UFX_SPRINGPOWER, 60);
            typefx(t, UFX_REGENERATION, 10);
            // One hit kills him, before his men.
            int fallen = newcom(t, DEF, FIELD);
            unit[body(fallen)].hp = 1;
            com[fallen].cxpos = 6;
            c.during(fallen);
            int won = record(seed);
            if (unit[body(fallen)].hp > 0) continue;
            fell = 1;
            std::vector<int32_t> fought(btlchecks, btlchecks + NBTLCHECKS);

            // The turn file as hosting writes it after the turn.
            cleargame(0);
            nbrlands = 12;
            kingdom[DEF].controller = 1;
            curturn = 4;
            gameinfo.hofsize = 9;
            c.after(fallen);
            writeturn();
            std::vector<int16_t> game = hall();
            int turn = curturn;
            vcrreport r;
            EXPECT_EQ(playvcr(DEF, GAME, 0, &r), won) << c.what;
            EXPECT_EQ(r.refused[0], 0) << c.what;
            ASSERT_GT(r.recorded, 1) << c.what;
            EXPECT_EQ(btlcompare.matched, r.recorded) << c.what;
            EXPECT_EQ(btlcompare.firstbad, -1) << c.what;
            EXPECT_EQ(r.beyond, 0) << c.what;
            EXPECT_EQ(std::vector<int32_t>(btlchecks, btlchecks + NBTLCHECKS), fought) << c.what;
            // The game goes on with its own Hall and turn.
            EXPECT_EQ(hall(), game) << c.what;
            EXPECT_EQ(gameinfo.hofsize, 9) << c.what;
            EXPECT_EQ(curturn, turn) << c.what;
        }
        EXPECT_TRUE(fell) << c.what << ": the commander never fell";
    }
    curturn = 0;
}

// The record readers over the bytes of a record, as a replay read them.
void readwhole(std::string rec)
{
    FILE *m = fmemopen(rec.data(), rec.size(), "rb");
    int v[8];
    readvcr(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 1, m);
    readchecksums(m);
    fclose(m);
    exit(0);
}

// The bytes of a record, damaged where a writer put a given part.
struct Damage {
    std::string &rec;
    // Where the bytes of put lie in the record (once only), or -1.
    long at(const std::function<void(FILE *)> &put, long from = 0)
    {
        FILE *f = tmpfile();
        put(f);
        fflush(f);
        std::string b(size_t(ftell(f)), '\0');
        rewind(f);
        EXPECT_EQ(fread(b.data(), 1, b.size(), f), b.size());
        fclose(f);
        size_t p = rec.find(b, size_t(from));
        EXPECT_NE(p, std::string::npos) << "a part not in the record";
        EXPECT_EQ(rec.find(b, p + 1), std::string::npos) << "a part twice in the record";
        return p == std::string::npos ? -1 : long(p);
    }
    // An entry of a section: its index followed by its record.
    long entry(int i, const std::function<void(FILE *)> &put)
    {
        return at([&](FILE *f) {
            writeint(i, f);
            put(f);
        });
    }
    void int32(long p, int v)
    {
        if (p >= 0 && p + 4 <= long(rec.size())) poke_u32_le(&rec[size_t(p)], uint32_t(v));
    }
    void int16(long p, int v)
    {
        if (p >= 0 && p + 2 <= long(rec.size())) poke_u16_le(&rec[size_t(p)], uint16_t(v));
    }
    void byte(long p, int v)
    {
        if (p >= 0 && p < long(rec.size())) rec[size_t(p)] = char(v);
    }
    void cut(long p)
    {
        if (p >= 0 && p < long(rec.size())) rec.resize(size_t(p));
    }
};

// A record comes from the server: bytes that the record readers would end
// the program on, each from a small damage to a record, are refused with a
// message and nothing of them is read; the game's own state is as it was,
// and the turn file's next record is still fought.
TEST_F(VcrPlay, ADamagedRecordIsRefusedAndTheGameGoesOn)
{
    // The world's parts the damages are put to: a province with a searched
    // site level, a commander of the defender's, an enchantment.
    auto world = [this] {
        reset();
        delvcrs();
        nbrlands = 12;
        kingdom[DEF].controller = 1;
        snprintf(land[FIELD].name, sizeof land[FIELD].name, "Fieldhold");
        snprintf(sovrant[DEF].title, sizeof sovrant[DEF].title, "Stormcrown");
        land[FIELD].incbonus = 0x4d4e;
        land[FIELD].searched[5][3] = 42;
        ench[0] = {};
        ench[0].id = 7;
        ench[0].lnr = -1;
        highestench = 0;
    };
    world();
    // Record 0 unfought: the tables still hold what it holds.
    record(5, [] {});
    const int u0 = 0, c0 = 0;
    std::string sound = slurp(vcrfile(0)).substr(4);  // after its "_vcr"
    struct Case {
        const char *message;  // what the record readers end the program with
        std::function<void(Damage &)> damage;
    } cases[] = {
        {"bad vcr header", [](Damage &d) { d.byte(0, 'X'); }},
        {"readvcr: bad lnr", [](Damage &d) { d.int32(d.entry(FIELD, [](FILE *f) { put_land(FIELD, f); }), 1505); }},
        {"getland: bad lnr", [](Damage &d) { d.int32(d.entry(FIELD, [](FILE *f) { put_land(FIELD, f); }), -7); }},
        {"get_string: string too long",
         [](Damage &d) {
             long p = d.entry(FIELD, [](FILE *f) { put_land(FIELD, f); });
             for (int i = 0; i < 40; i++) d.byte(p + 4 + i, 'x');
         }},
        {"getland: bad uque count",
         [](Damage &d) {
             long p = d.entry(FIELD, [](FILE *f) { put_land(FIELD, f); });
             d.int16(d.at([](FILE *f) { writeshort(0x4d4e, f); }, p) - 2, 101);
         }},
        {"getland: bad p", [](Damage &d) { d.byte(d.at([](FILE *f) { fwrite("\x05\x03\x2a", 1, 3, f); }), 80); }},
        {"getland: bad a", [](Damage &d) { d.byte(d.at([](FILE *f) { fwrite("\x05\x03\x2a", 1, 3, f); }) + 1, 9); }},
        {"getland: end of file in searched levels",
         [](Damage &d) { d.cut(d.at([](FILE *f) { fwrite("\x05\x03\x2a", 1, 3, f); }) + 3); }},
        {"readvcr: bad kdm", [](Damage &d) { d.int32(d.entry(DEF, [](FILE *f) { put_kingdom(DEF, f); }), 85); }},
        {"get_kingdom: bad knr", [](Damage &d) { d.int32(d.entry(DEF, [](FILE *f) { put_kingdom(DEF, f); }), -3); }},
        {"get_kingdom: corrupted file",
         [](Damage &d) { d.int16(d.entry(DEF, [](FILE *f) { put_kingdom(DEF, f); }) + 4, 0); }},
        {"get_sovrants: corrupted file", [](Damage &d) { d.int16(d.at([](FILE *f) { put_sovrants(DEF, f); }), 0); }},
        {"readvcr: bad kdm2", [](Damage &d) { d.int32(d.entry(DEF, [](FILE *f) { put_spellstuff(DEF, f); }), 85); }},
        {"get_splstf", [](Damage &d) { d.int32(d.entry(DEF, [](FILE *f) { put_spellstuff(DEF, f); }), -2); }},
        {"readvcr: the file ends early", [&](Damage &d) { d.cut(d.entry(u0, [&](FILE *f) { put_unit(u0, f); })); }},
        {"readvcr: bad unr", [&](Damage &d) { d.int32(d.entry(u0, [&](FILE *f) { put_unit(u0, f); }), 100000); }},
        {"get_unit: bad unr", [&](Damage &d) { d.int32(d.entry(u0, [&](FILE *f) { put_unit(u0, f); }), -2); }},
        {"readvcr: bad cnr", [&](Damage &d) { d.int32(d.entry(c0, [&](FILE *f) { put_com(c0, f); }), 6000); }},
        {"get_com", [&](Damage &d) { d.int32(d.entry(c0, [&](FILE *f) { put_com(c0, f); }), -2); }},
        {"get_com: bad unr",
         [&](Damage &d) {
             long p = d.entry(c0, [&](FILE *f) { put_com(c0, f); });
             d.int32(p + 4 + long(strlen(com[c0].name)) + 1, 100000);
         }},
        {"get_ench", [](Damage &d) { d.int32(d.entry(0, [](FILE *f) { put_ench(0, f); }), 100); }},
        {"get_ench: corrupted file", [](Damage &d) { d.int16(d.entry(0, [](FILE *f) { put_ench(0, f); }) + 4, 0); }},
        {"readvcr: bad CHECK",
         [](Damage &d) {
             d.int32(d.at([](FILE *f) {
                 writeint(12345, f);
                 writeint(61616, f);
             }),
                     0);
         }},
        {"readvcr: bad heroes", [](Damage &d) { d.int16(d.at([](FILE *f) { writeint(61616, f); }) + 4, 16); }},
        {"readchecksums: bad check", [](Damage &d) { d.int32(d.at([](FILE *f) { writeint(123678, f); }), 0); }},
    };
    std::vector<std::string> damaged;
    for (const Case &c : cases) {
        std::string rec = sound;
        Damage d{rec};
        c.damage(d);
        EXPECT_NE(rec, sound) << c.message;
        damaged.push_back(rec);
    }
    int won = record(5);
    for (size_t i = 0; i < damaged.size(); i++) {
        const Case &c = cases[i];
        const std::string &rec = damaged[i];
        // The readers alone end the program on these bytes.
        EXPECT_EXIT(readwhole(rec), testing::ExitedWithCode(1), c.message);

        spit(vcrfile(0), "_vcr" + rec);
        kingdom[DEF].controller = 1;
        gameinfo.hofsize = 4;
        score[0] = 3;
        curturn = 6;
        writeturn();
        remove("log.txt");
        vcrreport r;
        EXPECT_EQ(playvcr(DEF, GAME, 0, &r), -3) << c.message;
        EXPECT_EQ(std::string(r.refused).rfind("Battle record refused: ", 0), 0u) << c.message << ": " << r.refused;
        EXPECT_EQ(count(logtext(), "Battle record refused: "), 1) << c.message;
        EXPECT_EQ(count(logtext(), "dobatl:"), 0) << c.message << ": not fought";
        EXPECT_EQ(highestunit, -1) << c.message;
        EXPECT_EQ(gameinfo.hofsize, 4) << c.message;
        EXPECT_EQ(score[0], 3) << c.message;
        EXPECT_EQ(curturn, 6) << c.message;
        EXPECT_EQ(playvcr(DEF, GAME, 1, &r), won) << c.message << ": the next record";
        EXPECT_EQ(r.refused[0], 0) << c.message << ": " << r.refused;
        EXPECT_EQ(btlcompare.matched, r.recorded) << c.message;
    }
    curturn = 0;
}

}  // namespace
