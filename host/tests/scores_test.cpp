// The Hall of Fame, the score history, heroic abilities and the score page.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/magicclass.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/driver/commit.h"
#include "host/victory/scorepage.h"
#include "host/victory/scores.h"
#include "host/tests/hostgame.h"

namespace fs = std::filesystem;

namespace {

// Checks the ranking of commanders, the history kept per turn, the growth and choice of hero
// abilities, and the HTML score page. The state under test is global, so SetUp builds the fixture
// game anew and each test then writes the tables directly, calls the host function and reads the
// tables back. Where chance decides, a test seeds the generator first, so that the draws inside
// the host function are known. Tests that edit a monster or nation row save it and put it back
// themselves. The page is read back through parse, which turns it into titles and tables that can
// be compared.
class Scores : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        fixturegame();
        dbglevel = 0;
    }
    static std::vector<int> list()
    {
        // Negative entries are empty slots and are skipped, so the result gives the order of the
        // ranking but not the slot numbers.
        std::vector<int> v;
        for (int16_t s : score)
            if (s >= 0) v.push_back(s);
        return v;
    }
};

TEST_F(Scores, TheHallOfFame)
{
    // Every commander is worth 0 but one, which must enter first.
    int worth = fixnations[1].god;
    unit[com[worth].unr].xp = 3;
    com[worth].kills = 1;
    com[worth].deathcount = 1;
    // Experience 3 plus 2 * 5 makes 13, well above the 0 of the others.
    EXPECT_EQ(heroscore(worth), 3 + 2 * (1 + 4 * 1));
    EXPECT_EQ(heroscore(-1), -1);
    EXPECT_EQ(heroscore(highestcom + 1), -1);
    host_scorelist();
    std::vector<int> want = {worth};
    // Commanders with a higher index follow in index order although they are worth 0, while those
    // with a lower index must be absent.
    for (int c = worth + 1; c <= highestcom; c++) want.push_back(c);
    EXPECT_EQ(list(), want) << "the commanders before it cannot enter";

    // Being a hero is a matter of rank: with a size of 2 only the first two entries of the list
    // count.
    gameinfo.hofsize = 2;
    EXPECT_EQ(ishero(worth), 1);
    EXPECT_EQ(ishero(want[1]), 1);
    EXPECT_EQ(ishero(want[2]), 0) << "beyond the Hall of Fame's size";
    EXPECT_EQ(ishero(-1), 0);
    gameinfo.hofsize = 0;
    EXPECT_EQ(ishero(worth), 0) << "a Hall of Fame of size 0 has no heroes";
}

TEST_F(Scores, SortedBestFirst)
{
    // The list is emptied first so that only the three commanders set below take part in the sort.
    for (int16_t &s : score) s = -1;
    int c = 0;
    // Commanders 0, 1 and 2 get 2, 9 and 4 experience, so best first is 1, 2, 0.
    for (int v : {2, 9, 4}) {
        unit[com[c].unr].xp = int16_t(v);
        score[c] = int16_t(c);
        c++;
    }
    sortscorelist();
    EXPECT_EQ(list(), (std::vector<int>{1, 2, 0}));
}

TEST_F(Scores, TheHistoryOfATurn)
{
    land[2].fort = 3;
    land[2].flags = 2;
    for (int turn : {0, 1, 5, 248, 249, 300}) {
        updateendstats(turn);
        // Turns below 1 share slot 0 and turns above 248 share slot 249, so turn 300 overwrites
        // what turn 249 wrote.
        int slot = turn < 1 ? 0 : turn > 248 ? 249 : turn;
        EXPECT_EQ(endstats.lastturn, slot) << turn;
        EXPECT_EQ(endstats.series[0][slot][0], 2) << "provinces";
        EXPECT_EQ(endstats.series[1][slot][0], 2) << "forts: the capital's and province 2's";
        EXPECT_EQ(endstats.series[2][slot][0], getkinc(0));
        EXPECT_EQ(endstats.series[5][slot][0], 2 * (2 + 10)) << "Sovrant";
        EXPECT_EQ(endstats.series[7][slot][0], 2) << "victory points";
    }
    int army = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == 1) army += monster[unit[u].type].size;
    // Slot 249 was last written by turn 300 in the loop above. The army is the summed size of the
    // nation's living units, not their number.
    EXPECT_EQ(endstats.series[6][249][1], army);
    gameinfo.victorycond = 5;
    kingdom[2].vp = 11;
    updateendstats(7);
    EXPECT_EQ(endstats.series[7][7][2], 11) << "stored points under the accumulated condition";

    host_scorelist();
    EXPECT_EQ(kingdom[0].scores[SCORE_PROVINCES], 2);
    EXPECT_EQ(kingdom[0].scores[SCORE_FORTS], 2);
    EXPECT_EQ(kingdom[0].scores[SCORE_SOVPROVINCES], 4) << "two Sovrant provinces with their castles";
    EXPECT_EQ(kingdom[0].scores[SCORE_VP], 2);
    EXPECT_EQ(kingdom[1].scores[SCORE_ARMY], army);
}

// Heroes' abilities grow by d20 below 200, d10 below 300, then d5.
TEST_F(Scores, AbilitiesGrow)
{
    int c = fixnations[1].second;
    // With the list cleared, this commander is the sole hero, so no other hero's roll can come
    // before its own.
    for (int16_t &s : score) s = -1;
    score[0] = int16_t(c);
    gameinfo.hofsize = 10;
    com[c].heroab = 3;
    // The levels sit on both sides of each limit: 199 still rolls d20, 200 and 299 roll d10, and
    // 300 rolls d5.
    for (auto [level, die] : {std::pair{199, 20}, {200, 10}, {299, 10}, {300, 5}}) {
        com[c].hlvl = int16_t(level);
        seedrnd(level);
        int want = level + roll(die);
        // Seeding again with the same number makes host_becomehero repeat the roll just predicted.
        // This holds only while that roll is its first draw.
        seedrnd(level);
        host_becomehero();
        EXPECT_EQ(com[c].hlvl, want) << level;
    }
}

// Seeds the generator so that the next draw of giveheroab picks code ab.
void drawnext(int ab)
{
    for (int s = 1;; s++) {
        seedrnd(s);
        // The state is kept before the trial draws because they use it up; putting it back lets
        // giveheroab make the same draws itself.
        rngstaterec at = rngstate;
        // This must match the way giveheroab picks a code, draw for draw. A code this formula
        // cannot give would keep the loop running.
        int got = rnd(100) < 5 ? 100 + rnd(7) : 1 + rnd(12);
        if (got != ab) continue;
        rngstate = at;
        return;
    }
}

TEST_F(Scores, AbilitiesFitTheirHeroes)
{
    int c = fixnations[0].second, u = com[c].unr;
    auto nomagic = [&] {
        for (int8_t &p : com[c].paths) p = 0;
    };
    struct Case {
        int ab;
        std::function<void()> fit, unfit;
    } cases[] = {
        {9, [&] { com[c].paths[0] = 1; }, [&] {
             // Both the paths and the weapons are cleared, so neither can make the hero fit for
             // code 9.
             nomagic();
             for (int16_t &w : monster[unit[u].type].weapons) w = 0;
         }},
        {10, [&] { monster[unit[u].type].enc = 2; }, [&] { monster[unit[u].type].enc = 0; }},
        {11, [&] { monster[unit[u].type].mflags &= ~MF_INANIMATE; },
         [&] { monster[unit[u].type].mflags |= MF_INANIMATE; }},
        {102, [&] { com[c].paths[5] = 1; }, [&] { nomagic(); }},
        {103, [&] { com[c].paths[2] = 1; }, [&] { nomagic(); }},
        {104, [] {}, [&] { unit[u].fxid[0] = UFX_EYES, unit[u].fxval[0] = 1; }},
        {105, [&] { nomagic(); }, [&] { com[c].paths[3] = 1; }},
    };
    // Weapons, enc and mflags belong to the monster type, not to the unit, so a change would carry
    // over into later cases and tests.
    monsterrow kept = monster[unit[u].type];
    for (const Case &k : cases) {
        for (bool fit : {true, false}) {
            fixturegame();
            monster[unit[u].type] = kept;
            com[c].heroab = 0;
            (fit ? k.fit : k.unfit)();
            // Comes after the world is set up and right before giveheroab, since any draw in
            // between would shift the pick.
            drawnext(k.ab);
            int got = giveheroab(c);
            if (fit) {
                EXPECT_EQ(got, k.ab);
                EXPECT_EQ(com[c].hlvl, 100);
            } else {
                // An unfit code is not given; the hero ends up with another one, which the check
                // below expects in heroab.
                EXPECT_NE(got, k.ab) << "drawn again";
            }
            EXPECT_EQ(com[c].heroab, got);
        }
    }
    monster[unit[u].type] = kept;

    // An undead general never comes to nation 32, whatever its magic.
    fixturegame();
    unit[u].owner = 32;
    // Path 5 makes code 102 fit in the table above, so here the refusal comes from the owner.
    com[c].paths[5] = 3;
    drawnext(102);
    EXPECT_NE(giveheroab(c), 102);

    // Heroic Toughness makes the hero whole.
    fixturegame();
    unit[u].hp = 1;
    drawnext(7);
    EXPECT_EQ(giveheroab(c), 7);
    EXPECT_EQ(unit[u].hp, getmaxhp(u));
}

TEST_F(Scores, GodsAndUniqueBeingsBecomeNoHeroes)
{
    for (int16_t &s : score) s = -1;
    int god = fixnations[0].god, other = fixnations[0].second;
    score[0] = int16_t(god);
    score[1] = int16_t(other);
    unit[com[god].unr].ben2 |= 1u << 10;
    host_becomehero();
    EXPECT_EQ(com[god].heroab, 0);
    // The second commander is the control: it gains an ability in the same call, so the god's 0 is
    // a refusal and not a call that did nothing.
    EXPECT_NE(com[other].heroab, 0);
}

// A small checker of the page's HTML 4.01: the document type first, every
// element closed in order (br is void; body and html may stay open).
struct Page {
    std::vector<std::string> h4;
    std::vector<std::vector<std::vector<std::string>>> tables;  // rows of cells
    // An empty error means the page parsed to its end; otherwise the other fields hold only what
    // was read before the fault.
    std::string title, error;
};

// One pass with a stack of open elements. Text gathers between tags and is stored when its element
// closes: "<td>12</td>" pushes td, gathers "12", then pops td and adds "12" to the last row. Every
// tag but br clears the text, so "<td><b>x</b></td>" would give an empty cell.
Page parse(const std::string &html)
{
    Page p;
    const std::string doctype =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">";
    if (html.compare(0, doctype.size(), doctype) != 0) {
        p.error = "no doctype first";
        return p;
    }
    std::vector<std::string> open;
    std::string text;
    size_t i = doctype.size();
    while (i < html.size()) {
        if (html[i] != '<') {
            // Six characters are enough for the longest entity, "&quot;". Entities are checked but
            // not decoded, so expected cells must be written in escaped form.
            if (html[i] == '>' || (html[i] == '&' && !std::regex_search(html.substr(i, 6), std::regex("^&(amp|lt|gt|quot);"))))
                return p.error = "a stray character in text", p;
            text += html[i++];
            continue;
        }
        size_t end = html.find('>', i);
        if (end == std::string::npos) return p.error = "a tag never closed", p;
        std::string tag = html.substr(i + 1, end - i - 1);
        i = end + 1;
        bool closing = tag[0] == '/';
        // The name ends at the first space and loses its slash: "table border=1" gives "table" and
        // "/td" gives "td".
        std::string name = tag.substr(closing ? 1 : 0, tag.find(' ') == std::string::npos ? std::string::npos
                                                                                          : tag.find(' ') - (closing ? 1 : 0));
        if (name == "br") continue;
        if (!closing) {
            open.push_back(name);
            if (name == "table") p.tables.emplace_back();
            // A row goes to the latest table and a cell to the latest row, so tr needs a table
            // before it and td a row.
            if (name == "tr") p.tables.back().emplace_back();
            text.clear();
            continue;
        }
        if (open.empty() || open.back() != name) return p.error = "</" + name + "> closes what is not open", p;
        open.pop_back();
        if (name == "title") p.title = text;
        if (name == "h4") p.h4.push_back(text);
        if (name == "td") p.tables.back().back().push_back(text);
        text.clear();
    }
    while (!open.empty() && (open.back() == "body" || open.back() == "html")) open.pop_back();
    if (!open.empty()) p.error = "<" + open.back() + "> never closed";
    return p;
}

TEST_F(Scores, ThePageParsesAndNamesEveryNationInTheGame)
{
    strcpyn(savepath, d.path("save").c_str(), PATHLEN);
    fs::create_directories(d.path("save") + "/game");
    kingdom[1].controller = -1;
    kingdom[2].controller = -2;
    kingdom[3].controller = 0;
    // Of these four nations only number 3, with controller 0, is left off the page; the negative
    // controllers are still listed.
    kingdom[4].controller = 1;
    char kept[sizeof nation[4].name];
    memcpy(kept, nation[4].name, sizeof kept);
    // A name full of markup shows whether the page escapes it.
    strcpyn(nation[4].name, "<b>A&B</b>", sizeof nation[4].name);
    // Each series gets its own value, so table t must show 10 + t and a mix-up of series would be
    // seen. Turn 300 lies past the last slot, so the page takes slot 249.
    for (int s = 0; s < 8; s++) endstats.series[s][249][0] = int16_t(10 + s);
    newturn("game");
    ASSERT_TRUE(scoredump("game", 300));
    placeturn(nullptr);
    // Put back before the page is checked, because a failing ASSERT below leaves the test at once.
    memcpy(nation[4].name, kept, sizeof kept);
    std::string html = slurp(d.path("save") + "/game/scores.html");
    Page p = parse(html);
    ASSERT_EQ(p.error, "") << html;
    EXPECT_EQ(p.title, "Sovrants 3 Scores, game turn 250");
    EXPECT_EQ(p.h4, (std::vector<std::string>{"Provinces", "Forts", "Income", "Gem Income", "Research", "Sovrant",
                                              "Army Size", "Victory Points"}));
    ASSERT_EQ(p.tables.size(), 8u);
    for (size_t t = 0; t < 8; t++) {
        const auto &rows = p.tables[t];
        ASSERT_EQ(rows.size(), 1u + 7u) << "a header and nations 0, 1, 2, 4 and the special sides 23, 24, 25";
        EXPECT_EQ(rows[0], (std::vector<std::string>{"Nation", p.h4[t]}));
        EXPECT_EQ(rows[1], (std::vector<std::string>{nation[0].name, std::to_string(10 + t)}));
        EXPECT_EQ(rows[2][0], nation[1].name);
        EXPECT_EQ(rows[3][0], nation[2].name);
        EXPECT_EQ(rows[4][0], "&lt;b&gt;A&amp;B&lt;/b&gt;");
        EXPECT_EQ(rows[7][0], nation[25].name);
        for (const auto &r : rows) EXPECT_EQ(r.size(), 2u);
    }
    EXPECT_EQ(html.find("<b>A"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 10), "<br><br>\n\n");

    // Without the game's directory there is no page, only a line in the log.
    EXPECT_FALSE(scoredump("nogame", 3));
    EXPECT_NE(slurp("log.txt").find("Failed to create " + d.path("save") + "/nogame/scores.html\n"), std::string::npos);
    // A failed dump must not create the missing directory either.
    EXPECT_FALSE(fs::exists(d.path("save") + "/nogame"));
}

}  // namespace
