// Battle replays from a nation's turn file: the record fought again to its
// own checksums with the game's settings kept, and records the battle
// could not be fought over refused before a blow is struck.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "battle/setup/driver.h"
#include "battle/tests/battleworld.h"
#include "core/base/paths.h"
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
