// A province's battles in the window on the fixture game: the records of
// the human's turn file listed by province, the chosen one replayed, and
// the player's turn exactly as it was after every visit (the orders file
// written before and after byte for byte the same, the tables equal),
// also when the state cannot be kept for a replay.
#include "ui/stats/tests/statwindow.h"

#include <filesystem>

#include "battle/setup/driver.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/vcr.h"
#include "core/state/btlstate.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "ui/battle/viewer.h"
#include "ui/stats/stats.h"

namespace fs = std::filesystem;

namespace {

class BattleList : public StatWindow {
public:
    int home = -1, away = -1;  // the human's capital, the first computer's
    void SetUp() override
    {
        StatWindow::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        fs::create_directories(dir.path("tmp"));
        strcpyn(temppath, dir.path("tmp").c_str(), PATHLEN);
        home = capital(FIXHUMAN);
        away = capital(FIXCOMPUTERS[0]);
        ASSERT_GT(home, 0);
        ASSERT_GT(away, 0);
        // Records 1 and 3 of the human's turn file are fought at home, 2
        // at the computer's capital.
        changeworld([this] {
            recordbattle(home, FIXHUMAN, FIXCOMPUTERS[0], 501);
            recordbattle(away, FIXCOMPUTERS[0], FIXHUMAN, 502);
            recordbattle(home, FIXHUMAN, FIXCOMPUTERS[0], 503);
        });
        ASSERT_FALSE(HasFatalFailure());
        dbglevel = 1;
    }
    std::string orders()
    {
        write2h(FIXHUMAN, FIXTUREGAME, 1, 0, 0);
        char path[PATHLEN];
        gamefilepath(path, sizeof path, FIXTUREGAME, 0, FIXHUMAN);
        return slurp(path);
    }
    // The tables the turn is played on.
    struct tables {
        std::vector<landrec> l;
        std::vector<unitrec> u;
        std::vector<comrec> c;
        int lands, units, coms;
        // The first difference, "" none.
        std::string diff(const tables &o) const
        {
            char s[200] = "";
            if (lands != o.lands || units != o.units || coms != o.coms)
                snprintf(s, sizeof s, "counts %d %d %d vs %d %d %d", lands, units, coms, o.lands, o.units, o.coms);
            auto first = [&s](const char *what, const void *a, const void *b, size_t n, size_t size) {
                if (s[0]) return;
                const uint8_t *x = static_cast<const uint8_t *>(a), *y = static_cast<const uint8_t *>(b);
                for (size_t i = 0; i < n * size; i++)
                    if (x[i] != y[i]) {
                        snprintf(s, sizeof s, "%s %zu at byte %zu", what, i / size, i % size);
                        return;
                    }
            };
            first("land", l.data(), o.l.data(), std::min(l.size(), o.l.size()), sizeof l[0]);
            first("unit", u.data(), o.u.data(), std::min(u.size(), o.u.size()), sizeof u[0]);
            first("com", c.data(), o.c.data(), std::min(c.size(), o.c.size()), sizeof c[0]);
            return s;
        }
        bool operator==(const tables &o) const
        {
            return lands == o.lands && units == o.units && coms == o.coms &&
                   !memcmp(l.data(), o.l.data(), l.size() * sizeof l[0]) &&
                   !memcmp(u.data(), o.u.data(), u.size() * sizeof u[0]) &&
                   !memcmp(c.data(), o.c.data(), c.size() * sizeof c[0]);
        }
    };
    static tables now()
    {
        return {std::vector<landrec>(land, land + MAXLANDS), std::vector<unitrec>(unit, unit + highestunit + 1),
                std::vector<comrec>(com, com + highestcom + 1), nbrlands, highestunit, highestcom};
    }
    static int played(const std::string &log, int seed)
    {
        int n = 0;
        std::string key = " seed" + std::to_string(seed) + " ";
        for (size_t at = log.find("Playvcr"); at != std::string::npos; at = log.find("Playvcr", at + 1))
            n += log.compare(log.find(" seed", at), key.size(), key) == 0;
        return n;
    }
    std::string title() const { return std::string("the battles of ") + nation[FIXHUMAN].name; }
    // The replay watched: its announcement passed, then left with 'q'.
    static std::string watch(int lnr, int def, int att)
    {
        return std::string("waittext \"") + nation[att].name + " attacking " + nation[def].name + " in " +
               land[lnr].name + "\"\nkey Escape\nwait 5\nkey q\n";
    }
};

TEST_F(BattleList, TheRecordsOfAProvinceListedAndReplayed)
{
    const std::string before = orders();
    const tables kept = now();
    std::vector<battlerow> rows = battlerows(FIXHUMAN, home, 3, FIXTUREGAME);
    ASSERT_EQ(rows.size(), 2u);
    const std::string text = std::string(land[home].name) + ", " + nation[FIXCOMPUTERS[0]].name + " vs " +
                             nation[FIXHUMAN].name;
    EXPECT_EQ(rows[0].record, 1);
    EXPECT_EQ(rows[1].record, 3);
    for (const battlerow &r : rows) EXPECT_EQ(r.text, text);
    // Only the records counted are looked at.
    EXPECT_EQ(battlerows(FIXHUMAN, home, 2, FIXTUREGAME).size(), 1u);

    const int from = int(log().size());
    const long frames = viewer.frames;
    Dump d = run("waitbox \"" + title() + "\"\ndump d\nclickon \"" + text + "\" 2\n" +
                     watch(home, FIXHUMAN, FIXCOMPUTERS[0]) + "waitbox \"" + title() + "\"\ndump e\nclickon \"Exit\"\n",
                 [this] { viewvcrs(FIXHUMAN, home, 3, FIXTUREGAME); });
    EXPECT_GT(viewer.frames, frames) << "the replay was watched";
    EXPECT_TRUE(SeamDone());
    int listed = 0;
    for (const DumpArea &a : d.areas)
        if (a.text == text) {
            listed++;
            EXPECT_EQ(a.id, listed == 1 ? 1 : 3);
        }
    EXPECT_EQ(listed, 2);
    ASSERT_NE(d.find("Exit"), nullptr);
    EXPECT_EQ(d.find("Exit")->id, STAT_EXIT);
    EXPECT_EQ(ReadDumps(win->dump("e")).size(), 1u) << "the list came back after the replay";
    std::string l = log().substr(from);
    EXPECT_EQ(played(l, 503), 1) << l;
    EXPECT_EQ(played(l, 501), 0);
    EXPECT_EQ(played(l, 502), 0);
    EXPECT_EQ(now().diff(kept), "") << "the turn's tables as they were";
    EXPECT_EQ(orders(), before);
    EXPECT_FALSE(fs::exists(std::string(temppath) + "/tmp_fl"));
}

// One record: replayed at once, no list; none: nothing at all. The turn
// is untouched either way.
TEST_F(BattleList, OneRecordReplaysAtOnceAndNoneLeaves)
{
    const std::string before = orders();
    const tables kept = now();
    struct Case {
        int lnr, seed;
        std::string script;
    } cases[] = {{away, 502, watch(away, FIXCOMPUTERS[0], FIXHUMAN)}, {capital(FIXCOMPUTERS[1]), -1, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lnr);
        const int from = int(log().size());
        NewBox();
        run(c.script, [&] { viewvcrs(FIXHUMAN, c.lnr, 3, FIXTUREGAME); });
        EXPECT_TRUE(SeamDone());
        EXPECT_EQ(box.title, std::string()) << "no list was shown";
        std::string l = log().substr(from);
        if (c.seed > 0) EXPECT_EQ(played(l, c.seed), 1) << l;
        else EXPECT_EQ(l.find("Playvcr"), std::string::npos) << l;
        EXPECT_EQ(now().diff(kept), "");
        EXPECT_EQ(orders(), before);
    }
}

TEST(BattleListRules, ABadNationIsFatal)
{
    EXPECT_EXIT(viewvcrs(85, 1, 3, FIXTUREGAME), testing::ExitedWithCode(1), "viewvcrs: bad player");
    EXPECT_EXIT(viewvcrs(-1, 1, 3, FIXTUREGAME), testing::ExitedWithCode(1), "viewvcrs: bad player");
}

// The state cannot be kept in the temporary directory: a message says so,
// nothing is replayed, and the player's turn stays as it was.
TEST_F(BattleList, NoReplayWhenTheStateCannotBeKept)
{
    const std::string before = orders();
    const tables kept = now();
    strcpyn(temppath, dir.path("tmp/gone/deeper").c_str(), PATHLEN);
    const int from = int(log().size());
    Dump d = run("waittext \"Ok\"\ndump d\nkey Return\n", [this] { viewvcrs(FIXHUMAN, away, 3, FIXTUREGAME); });
    std::string all;
    for (const DumpArea &a : d.areas) all += a.text + " ";
    EXPECT_NE(all.find("cannot be replayed"), std::string::npos) << all;
    EXPECT_EQ(log().substr(from).find("Playvcr"), std::string::npos);
    EXPECT_EQ(now().diff(kept), "");
    EXPECT_EQ(orders(), before);
}

}  // namespace
