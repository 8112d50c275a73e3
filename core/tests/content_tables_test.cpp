// Invariants of the built-in random events, mercenary bands, epithets,
// province names, tips and prophecies: what the rules that read them rely
// on, checked row by row. Every problem names its table, row and rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "core/content/monmagic.h"
#include "core/content/epithets.h"
#include "core/content/extratables.h"
#include "core/content/event.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/landnamelists.h"
#include "core/content/mercband.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/prophecy.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/tips.h"
#include "core/base/str.h"
#include "core/content/landnames.h"
#include "core/rules/create.h"
#include "core/rules/leadership.h"
#include "core/rules/population.h"
#include "core/rules/unitkind.h"
#include "core/state/armies.h"
#include "core/state/cleargame.h"
#include "core/state/units.h"

namespace {

using problems = std::vector<std::string>;

// Fills the global tables that the checks read. The shared fixture calls it once for its suite;
// the band and epithet tests outside the fixture call it themselves before they put their own rows
// in place.
void loadall()
{
    loadcontent();
    loadmonmagic();
    loadextratables();
}

// Where a band for hire stands, and whose it is until it is hired.
constexpr int MERCSIDE = 24;
constexpr int MERCPROVINCE = 1504;

// Puts each problem on a line of its own, so that one failing expectation prints the whole list
// and not just the first fault. An empty list gives an empty string.
std::string join(const problems &p)
{
    std::string s;
    for (const auto &x : p) s += x + "\n";
    return s;
}

// A null and an empty name both count as no name, which is how the checks tell a filled row from a
// vacant one.
bool named(const char *s) { return s && s[0]; }
// The range test stands first so that monster[m] is not indexed with a bad number. Type 0 and
// negative types are refused, so a row that leaves its unit type at 0 is reported.
bool monok(int m) { return m > 0 && m < MONSTEREND && named(monster[m].name) && monster[m].hp >= 1; }

// Returns the value of the first ability with this id; the list ends at the first id of 0 or when
// all slots are read. An absent ability and one with value 0 both give 0, so callers test for a
// value above 0 or, as with the closed sea, below a limit. The type itself is not range checked
// here: call monok first when it comes from a table.
int monfx(int m, int id)
{
    for (int i = 0; i < MONFX && monster[m].fxid[i]; i++)
        if (monster[m].fxid[i] == id) return monster[m].fxval[i];
    return 0;
}

// The bounds come first, so a value of -1 is answered with false and not used as an index. Special
// nations and those outside eras 1 to 3 are no choice for a player.
bool playable(int n)
{
    return n >= 0 && n < MAXNATION && nation[n].inuse != NATIONUNUSED && !specialnation(n) && nation[n].era >= 1 &&
           nation[n].era <= 3;
}

// The epithet coverage test walks this list, so a nation that becomes playable needs an epithet of
// its own there.
std::vector<int> playables()
{
    std::vector<int> v;
    for (int n = 0; n < MAXNATION; n++)
        if (playable(n)) v.push_back(n);
    return v;
}

// ---------------------------------------------------------------- events

// The codes of the requirement and effect tables of the random events.
const std::set<int> reqcodes = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 40, 41, 42, 43, 44, 50,
                                51, 52, 53, 54};
// This set serves twice: a row may use no code outside it, and
// EveryEventCodeIsUsedAndEveryKindHasSeaRows wants a row for each code in it. A code added here
// therefore needs a built-in row as well; the same holds for reqcodes.
std::set<int> effcodes()
{
    std::set<int> s = {1, 2, 8, 10, 11, 12, 13, 40, 41, 42, 43, 44, 47, 48, 50, 51, 52, 53, 60, 61, 62, 63, 64, 65};
    // Codes 16 to 39 run without a gap: four for gems (16..19), four for commanders (20..23) and
    // sixteen for units (24..39).
    for (int c = 16; c <= 39; c++) s.insert(c);
    for (int c = 54; c <= 59; c++) s.insert(c);
    return s;
}

// Counts an attack too, unlike unitsstay: its units must exist and obey the rule for unique types,
// though they do not remain in the province.
bool createsunits(int code) { return code == EVE_ATTACK || (code >= EVE_COMMANDERS && code <= EVE_UNITS + 15); }

// Code and value must both match, so requirement 22 on one unit type does not cover another. The
// scan stops at the first code of 0 or less, so a requirement behind a gap does not count.
bool hasreq(const eventrow &e, int code, int val)
{
    for (int i = 0; i < EVENTREQS && e.req[i] > 0; i++)
        if (e.req[i] == code && e.reqval[i] == val) return true;
    return false;
}

// Sea provinces have people and owners, so an event fires there unless the
// row asks for land: requirement 7 of any value but 0, or a coast (4 = 1),
// which only a land province is.
bool onlyonland(const eventrow &e)
{
    for (int i = 0; i < EVENTREQS && e.req[i] > 0; i++)
        if ((e.req[i] == EVQ_LAND && e.reqval[i] != 0) || (e.req[i] == EVQ_COAST && e.reqval[i] == 1)) return true;
    return false;
}

// A type that may stand at sea: it swims by its type, or breathes water and
// the sea is not closed to it.
bool livesatsea(int m) { return monswim(m) || (monfx(m, UFX_SWIMMING) >= 1 && monfx(m, UFX_NOSEA) < 100); }

// The effects whose units stay in the province (those of an attack fight
// in the scratch province and are gone after).
bool unitsstay(int code) { return code >= EVE_COMMANDERS && code <= EVE_UNITS + 15; }

// What is wrong with one event row, each problem naming the row and rule.
problems eventrowproblems(int r)
{
    // The problems come out in the order of the checks: text, kind, requirements slot by slot,
    // then effects slot by slot. FaultyRowsAreNamedWithTheirRule compares whole lists, so moving a
    // check or changing its wording changes what that test must expect.
    problems p;
    const eventrow &e = event[r];
    auto bad = [&](const std::string &rule) { p.push_back("event " + std::to_string(r) + ": " + rule); };
    // Static, so that the set is built once and not again for each of the rows checked.
    static const std::set<int> effs = effcodes();
    if (!e.text || !e.text[0]) bad("no text");
    else {
        if (strlen(e.text) > EVENTTEXTLEN) bad("a text longer than 1000 characters");
        if (strchr(e.text, '%')) bad("a '%' in the text");
    }
    if (e.kind != EVK_GOOD && e.kind != EVK_RAREGOOD && e.kind != EVK_BAD && e.kind != EVK_RAREBAD)
        bad("kind " + std::to_string(e.kind) + " is none of -2, -1, 1, 2");

    // Requirements: no negative code, none after the first 0, at most four,
    // every code one the requirement table reads.
    bool ended = false;
    // Counts the positive codes only, unknown ones included. Negative codes and zeros leave
    // through continue before the count.
    int nreq = 0;
    for (int i = 0; i < EVENTREQS; i++) {
        int c = e.req[i], v = e.reqval[i];
        if (c < 0) {
            bad("requirement " + std::to_string(c) + " is negative");
            // A negative code is reported and then skipped: it does not end the list, and the
            // slots after it are still checked.
            continue;
        }
        if (c == 0) {
            // A 0 closes the list. The helpers hasreq, onlyonland and reqs stop reading here, so a
            // code further on would go unseen by them; it is reported instead. Codes 5, 0, 7 give
            // "requirement 7 after a 0".
            ended = true;
            continue;
        }
        if (ended) bad("requirement " + std::to_string(c) + " after a 0");
        nreq++;
        if (!reqcodes.count(c)) bad("requirement " + std::to_string(c) + " is no requirement code");
        if (c == EVQ_GEM && (v < 0 || v > 7)) bad("requirement 10 names path " + std::to_string(v) + ", outside 0..7");
        // The range is tested before nation[v] is read. Being in use is enough here; unlike
        // playable, this lets a special nation through.
        if ((c == EVQ_NATION || c == EVQ_FULLOWNER) &&
            (v < 0 || v > 84 || nation[v].inuse == NATIONUNUSED))
            bad("requirement " + std::to_string(c) + " names nation " + std::to_string(v) + ", none of 0..84 in use");
        if ((c == EVQ_NONEALIVE || c == EVQ_PRESENT) && !monok(v))
            bad("requirement " + std::to_string(c) + " names unit type " + std::to_string(v) +
                ", no named row with hit points");
    }
    // A row has more than four slots for requirements, so the limit must be counted and does not
    // follow from the array's size.
    if (nreq > 4) bad("more than four requirements");

    // The effects are a list of their own with their own end, so the mark left by the requirements
    // must be cleared first.
    ended = false;
    // Set as the loop passes a commander effect, so the order within the row matters: gear is
    // meant for a commander made earlier in the same row.
    bool commander = false;
    int neff = 0;
    for (int i = 0; i < EVENTEFFS; i++) {
        int c = e.eff[i], v = e.effval[i];
        if (c < 0) {
            bad("effect " + std::to_string(c) + " is negative");
            continue;
        }
        if (c == 0) {
            ended = true;
            continue;
        }
        if (ended) bad("effect " + std::to_string(c) + " after a 0");
        neff++;
        std::string code = "effect " + std::to_string(c);
        if (!effs.count(c)) bad(code + " is no effect code");
        // The four gem codes take a path from 0 to 7. In the test below, gems1d6=holy arrives as
        // effect 16 with path 8 and is reported.
        if (c >= EVE_GEMS && c <= EVE_GEMS + 3 && (v < 0 || v > 7))
            bad(code + " gives gems of path " + std::to_string(v) + ", outside 0..7");
        // EVE_ALLGEMS is a permitted value beside the eight paths, so it is let through before the
        // range is tested.
        if (c == EVE_GEMLOSS && v != EVE_ALLGEMS && (v < 0 || v > 7))
            bad(code + " takes gems of path " + std::to_string(v) + ", outside 0..7");
        // One range covers both directions of shift, from the first code up to the last code down.
        // This relies on no other effect lying between the two groups.
        if (c >= EVE_SHIFTUP && c <= EVE_SHIFTDOWN + 2 && (v < 0 || v > 5))
            bad(code + " moves scale " + std::to_string(v) + ", outside 0..5");
        // Creating and slaying both need a real unit type, but slaying makes nobody, so the rule
        // for unique types is left to the effects that create. The unique test hangs on the else,
        // so abilities are not looked up for a type that monok has refused.
        if (createsunits(c) || c == EVE_SLAY) {
            if (!monok(v)) bad(code + " names unit type " + std::to_string(v) + ", no named row with hit points");
            else if (createsunits(c) && monfx(v, UFX_UNIQUE) > 0 && !hasreq(e, EVQ_NONEALIVE, v))
                bad(code + " makes unique type " + std::to_string(v) + " without requirement 22 on it");
        }
        // monok is asked again because the type is about to index the monster table; a bad type
        // has had its own problem above. Militia without a land requirement is reported; with
        // land=1 or coast=1 it passes, and so does a Water Elemental at sea.
        if (unitsstay(c) && monok(v) && !livesatsea(v) && !onlyonland(e))
            bad(code + " makes " + monster[v].name + ", who cannot live at sea, without requirement 7 for land");
        // Only codes 20 to 23 make someone who can carry gear. This line must stay ahead of the
        // next, and an attack or plain units do not count.
        if (c >= EVE_COMMANDERS && c <= EVE_COMMANDERS + 3) commander = true;
        if (c == EVE_EQUIP && !commander) bad("effect 44 with no commander made before it");
        // Negative values name no nation, like the -2 of the zealots' event, and independents need
        // no requirement. For others the row must hold requirement 18 with the same number:
        // side="Atlantis" is nation 21, so it needs 18 with 21. A full owner requirement does not
        // stand in for it.
        if ((c == EVE_SIDE || c == EVE_SOVRANTTO) && v >= 0 && v != INDEPENDENTS && !hasreq(e, EVQ_NATION, v))
            bad(code + " names nation " + std::to_string(v) + " that the row does not require (18)");
        if (c == EVE_ITEM && (v < 0 || v > 3)) bad("effect 41 asks for items of level " + std::to_string(v) + ", above 3");
        // Row 0 is no fortress type. The bounds are tested before the name is read, so a number
        // past the table is reported without being used as an index.
        if (c == EVE_FORT && (v < 1 || v >= FORTS || !named(fort[v].name)))
            bad("effect 47 names fortress type " + std::to_string(v) + ", no row");
        if (c == EVE_SITE) {
            if (v < 1 || v >= SITEEND || !named(site[v].name)) bad("effect 65 names site " + std::to_string(v) + ", no row");
            else if (site[v].loc & SITELOC_UNIQUE) bad("effect 65 places unique site " + std::to_string(v));
            // A site effect needs a place to put the site, so the row must ask for at least one
            // free place. One matching requirement is enough, and a value of 0 does not count.
            bool room = false;
            for (int k = 0; k < EVENTREQS && e.req[k] > 0; k++) room = room || (e.req[k] == EVQ_FREESITES && e.reqval[k] >= 1);
            if (!room) bad("effect 65 without requirement 29");
        }
    }
    // Negative codes were not counted, so a row whose sole effect is -3 gets two problems: the
    // negative code and this one.
    if (neff == 0) bad("no effect");
    return p;
}

// Gathers the problems of all rows up to eventcount, which leaves out the end row, so one run
// shows every fault in the table.
problems eventproblems()
{
    problems p;
    for (int r = 0; r < eventcount(); r++) {
        problems q = eventrowproblems(r);
        p.insert(p.end(), q.begin(), q.end());
    }
    return p;
}

// The row whose text begins with the given text, or -1.
int eventbytext(const char *text)
{
    // Compares only as many characters as the caller gives and returns the first match, so the
    // text must be long enough to tell its row from earlier ones. An empty text would match row 0.
    for (int r = 0; r < eventcount(); r++)
        if (strncmp(event[r].text, text, strlen(text)) == 0) return r;
    return -1;
}

// Gives the pairs in the order of the row, up to the first code of 0 or less. Tests that compare
// the whole vector therefore check order and length as well as content.
std::vector<std::pair<int, int>> reqs(int r)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < EVENTREQS && event[r].req[i] > 0; i++) v.push_back({event[r].req[i], event[r].reqval[i]});
    return v;
}
// The same for effects: what stands behind a gap is left out, and eventrowproblems is the one to
// report it.
std::vector<std::pair<int, int>> effs(int r)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < EVENTEFFS && event[r].eff[i] > 0; i++) v.push_back({event[r].eff[i], event[r].effval[i]});
    return v;
}

// The tables are global and loaded once for all tests of this suite, which leave the rows as they
// are. Tests that swap in rows of their own stand outside it and load the built-in rows again at
// their end.
class BuiltinTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadall(); }
};

TEST_F(BuiltinTables, EveryEventRowKeepsTheRules)
{
    problems p = eventproblems();
    EXPECT_TRUE(p.empty()) << join(p);
}

TEST_F(BuiltinTables, EventCountsAndEndRow)
{
    // An assertion, since event[173] is read below as the row after the last. Adding an event
    // means changing this total, the count of its kind and the index of the end row.
    ASSERT_EQ(eventcount(), 173);
    std::map<int, int> kinds;
    for (int r = 0; r < eventcount(); r++) kinds[event[r].kind]++;
    // The four counts add up to the total, 48 + 46 + 26 + 53 = 173, so no row can have a kind
    // other than these.
    EXPECT_EQ(kinds[EVK_GOOD], 48);
    EXPECT_EQ(kinds[EVK_RAREGOOD], 46);
    EXPECT_EQ(kinds[EVK_BAD], 26);
    EXPECT_EQ(kinds[EVK_RAREBAD], 53);
    EXPECT_EQ(event[173].kind, EVK_END);
    EXPECT_STREQ(event[173].text, "end");
}

TEST_F(BuiltinTables, TellingEventsAsTheRulesGiveThem)
{
    // Looked up by name, so the expected effect follows the unit if its number in the monster
    // table changes.
    int zealot = name2mon("Flagellant");
    // Where whole is false the text is just the beginning of the row's text. An empty effs list
    // means that effects are not compared, not that the row has none.
    const struct {
        const char *text;
        bool whole;
        int kind;
        std::vector<std::pair<int, int>> reqs, effs;
    } rows[] = {
        {"The tax collection went unexpectedly well. This resulted in an extra 400 gold to your treasury", true,
         EVK_GOOD, {{3, 800}}, {{42, 400}}},
        {"A group of zealots committed to your cause have joined your armies.", true, EVK_GOOD,
         {{12, 3}, {7, 1}}, {{1, -2}, {33, zealot}}},
        {"A handful of magic earth gems have been found in a deep ravine.", true, EVK_GOOD, {}, {{16, 3}}},
        {"A plague has struck the land.", false, EVK_BAD, {{43, 3}}, {{10, 50}, {12, 10}, {40, 1}}},
        {"A small but powerful shambler society has decided to take control over this province.", true, EVK_RAREBAD,
         {{7, 0}, {20, 5}}, {}},
    };
    for (const auto &t : rows) {
        SCOPED_TRACE(t.text);
        int r = eventbytext(t.text);
        // Must stop the test when the text is not found, because r would be -1 and is used as an
        // index next.
        ASSERT_GE(r, 0);
        if (t.whole) {
            EXPECT_STREQ(event[r].text, t.text);
        }
        EXPECT_EQ(event[r].kind, t.kind);
        EXPECT_EQ(reqs(r), t.reqs);
        if (!t.effs.empty()) {
            EXPECT_EQ(effs(r), t.effs);
        }
    }
    // The shambler society: one commander, then 4d6 and 2d6 units in his squads.
    int r = eventbytext("A small but powerful shambler society");
    // The loop above has already asserted that this row exists, so r is a valid index here.
    std::vector<std::pair<int, int>> e = effs(r);
    ASSERT_EQ(e.size(), 3u);
    // The unit codes count dice from one: EVE_UNITS is 1d6, so adding 3 means 4d6 and adding 1
    // means 2d6. The commander must come first for the units to join his squads.
    EXPECT_EQ(e[0].first, EVE_COMMANDERS);
    EXPECT_EQ(e[1].first, EVE_UNITS + 3);
    EXPECT_EQ(e[2].first, EVE_UNITS + 1);
    EXPECT_STREQ(monster[e[0].second].name, "Shambler Chief");
}

TEST_F(BuiltinTables, EveryRitualEventIdHasExactlyOneRowAndNotRowZero)
{
    // A spell of effect 10042 carries the number of its event in the damage field. Comparing the
    // set with 1 to 5 catches both a new id among the spells and one that has gone.
    std::set<int> ids;
    for (int s = 0; s < SPELLEND; s++)
        if (spell[s].effect == 10042) ids.insert(spell[s].damage);
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5}));
    for (int id : ids) {
        std::vector<int> rows;
        // Adds the row once for each matching effect, so a row that names the same id twice fails
        // as surely as two rows sharing it.
        for (int r = 0; r < eventcount(); r++)
            for (auto [c, v] : effs(r))
                if (c == EVE_RITUAL && v == id) rows.push_back(r);
        // Must be an assertion, since rows[0] is read next and an id without a row would leave the
        // vector empty.
        ASSERT_EQ(rows.size(), 1u) << "ritual event " << id;
        // The random events phase takes a first matching row of 0 or less for none.
        EXPECT_GT(rows[0], 0) << "ritual event " << id;
    }
}

// The reverse of the row checks: there each code must be a known one, here each known code must
// occur in some row. A row counts as a sea row when it holds the land requirement with value 0.
TEST_F(BuiltinTables, EveryEventCodeIsUsedAndEveryKindHasSeaRows)
{
    std::set<int> usedreq, usedeff;
    std::map<int, int> sea;
    for (int r = 0; r < eventcount(); r++) {
        for (auto [c, v] : reqs(r)) {
            usedreq.insert(c);
            if (c == EVQ_LAND && v == 0) sea[event[r].kind]++;
        }
        for (auto [c, v] : effs(r)) usedeff.insert(c);
    }
    for (int c : reqcodes) EXPECT_TRUE(usedreq.count(c)) << "no row uses requirement " << c;
    for (int c : effcodes()) EXPECT_TRUE(usedeff.count(c)) << "no row uses effect " << c;
    for (int k : {EVK_GOOD, EVK_RAREGOOD, EVK_BAD, EVK_RAREBAD}) EXPECT_GT(sea[k], 0) << "no sea row of kind " << k;
}

TEST(EventRules, FaultyRowsAreNamedWithTheirRule)
{
    // The names in the rows below, such as Militia, Atlantis and Standing Stone, are turned into
    // numbers by the loader, so the content must be in place first.
    loadcontent();
    loadeventsfrom("fixture.txt",
                   "0 good \"A fine row.\"\n"
                   "    then gold=10\n"
                   "1 good \"Gems of a path no treasury holds.\"\n"
                   "    then gems1d6=holy\n"
                   "2 rarebad \"Gear for nobody, and a nation the row does not ask for.\"\n"
                   "    then equip=2 side=\"Atlantis\" units2d6=\"Militia\" item=4\n"
                   "3 rarebad \"A unique being, twice over.\"\n"
                   "    then commander=\"Queen of the Sea\"\n"
                   "4 good \"A site with no room asked for.\"\n"
                   "    then site=\"Standing Stone\" gemloss=holy\n"
                   "5 bad \"Soldiers where the sea is as good a place as any.\"\n"
                   "    when population=100\n"
                   "    then commander=\"Ogre Chief\" units2d6=\"Militia\"\n"
                   "6 bad \"Soldiers on land, and a sea king anywhere.\"\n"
                   "    when land=1\n"
                   "    then commander=\"Ogre Chief\" units2d6=\"Militia\"\n"
                   "7 bad \"On a coast, or for a swimmer.\"\n"
                   "    when coast=1\n"
                   "    then units2d6=\"Militia\"\n"
                   "8 bad \"A swimmer at sea.\"\n"
                   "    when land=0\n"
                   "    then units2d6=\"Water Elemental\"\n"
                   "9 bad \"A monster's attack is fought elsewhere.\"\n"
                   "    then attack=\"Ogre Chief\"\n");
    // Row 0 is the control: it shows that a plain good row raises nothing. It is also the row that
    // is spoiled by hand further down.
    EXPECT_EQ(eventrowproblems(0), problems{});
    EXPECT_EQ(eventrowproblems(1), problems{"event 1: effect 16 gives gems of path 8, outside 0..7"});
    int queen = name2mon("Queen of the Sea");
    // The list follows the order of the effects in the row: equip, side, units2d6, item. Each
    // effect here breaks one rule.
    problems want2 = {"event 2: effect 44 with no commander made before it",
                      "event 2: effect 1 names nation 21 that the row does not require (18)",
                      "event 2: effect 25 makes Militia, who cannot live at sea, without requirement 7 for land",
                      "event 2: effect 41 asks for items of level 4, above 3"};
    EXPECT_EQ(eventrowproblems(2), want2);
    // Just one problem is expected, which also shows that the Queen may live at sea: otherwise the
    // missing land requirement would be named too.
    EXPECT_EQ(eventrowproblems(3),
              problems{"event 3: effect 20 makes unique type " + std::to_string(queen) + " without requirement 22 on it"});
    problems want4 = {"event 4: effect 65 without requirement 29", "event 4: effect 53 takes gems of path 8, outside 0..7"};
    EXPECT_EQ(eventrowproblems(4), want4);
    problems want5 = {"event 5: effect 20 makes Ogre Chief, who cannot live at sea, without requirement 7 for land",
                      "event 5: effect 25 makes Militia, who cannot live at sea, without requirement 7 for land"};
    // A population requirement does not keep the event on land, so the commander and the troops
    // are each reported.
    EXPECT_EQ(eventrowproblems(5), want5);
    // Four ways to satisfy the sea rule: land=1, coast=1, a type that swims, and an attack, whose
    // units do not stay.
    for (int r : {6, 7, 8, 9}) EXPECT_EQ(eventrowproblems(r), problems{}) << r;

    // Rows the loader cannot write, as a mod or a slip in the table would leave them.
    eventrow &e = event[0];
    // The 0 in slot 1 ends the list while slot 2 still holds a 7, a gap that must be reported.
    // Code 5 in slot 0 is a known one and raises nothing.
    e.req[0] = 5, e.reqval[0] = 10, e.req[1] = 0, e.req[2] = 7, e.reqval[2] = 1;
    // The gold effect in slot 0 still counts, so the negative code is the single problem here and
    // "no effect" is not added.
    e.eff[1] = -3;
    problems want0 = {"event 0: requirement 7 after a 0", "event 0: effect -3 is negative"};
    EXPECT_EQ(eventrowproblems(0), want0);
    // Fills every slot with known codes from 2 upward, which also closes the gap made above; the
    // next line removes the negative effect. That leaves the number of requirements as the one
    // fault.
    for (int i = 0; i < EVENTREQS; i++) e.req[i] = int8_t(2 + i), e.reqval[i] = 0;
    e.eff[1] = 0;
    EXPECT_EQ(eventrowproblems(0), problems{"event 0: more than four requirements"});
    // Back to four requirements, so that the unknown code set next is again the only fault.
    e.req[4] = 0;
    e.req[0] = 23;  // a code no table lists passes everywhere
    EXPECT_EQ(eventrowproblems(0), problems{"event 0: requirement 23 is no requirement code"});
    // The fixture rows replaced the global event table, so the built-in events are loaded again
    // for any test that runs later in the same process.
    loadevents();
}

// ---------------------------------------------------------------- bands

bool godform(int m) { return monfx(m, UFX_STARTSOV) || monfx(m, UFX_PATHCOST) || monfx(m, UFX_RESTRICTEDGOD); }

// The word a band's name rests on: the one before " of ", else the last.
std::string headword(const char *name)
{
    // "The Tall Spearmen of the North" is cut to "The Tall Spearmen" and gives "Spearmen". Without
    // the cut the word would be "North", and the plural test would judge the wrong noun.
    std::string s = name;
    size_t of = s.find(" of ");
    if (of != std::string::npos) s = s.substr(0, of);
    size_t sp = s.rfind(' ');
    // A name of one word has no space to split at and is returned whole.
    return sp == std::string::npos ? s : s.substr(sp + 1);
}

// Judges the row by itself, without building anything in the game. Whether the leader can command
// his troops is the work of bandleadership.
problems bandrowproblems(int r)
{
    problems p;
    const mercbandrow &b = mercband[r];
    auto bad = [&](const std::string &rule) { p.push_back("band " + std::to_string(r) + ": " + rule); };
    if (b.level > 2) bad("level " + std::to_string(b.level) + " is none of 0, 1, 2");
    if (b.eramask < 1 || b.eramask > MERC_ALLERAS) bad("era mask " + std::to_string(b.eramask) + " names no era");
    int len = int(strlen(b.name));
    if (len == 0 || len > 60) bad("a name of " + std::to_string(len) + " characters, not 1..60");
    std::string head = headword(b.name);
    // The length is tested first because size() - 3 on a shorter word would wrap round to a huge
    // position. The comparison minds case, so "Spearmen" passes by its ending.
    bool men = head.size() >= 3 && head.compare(head.size() - 3, 3, "men") == 0;
    bool plural = !head.empty() && (head.back() == 's' || men);
    if (!plural) bad("name \"" + std::string(b.name) + "\" does not read as a plural");
    if (strchr(b.name, '%') || strchr(b.leader, '%')) bad("a '%' in a name");
    // A chain of else, so a commander gets at most one problem and his abilities are read only
    // after monok has accepted his number.
    if (!monok(b.comtype)) bad("commander type " + std::to_string(b.comtype) + " is no named row with hit points");
    else if (monfx(b.comtype, UFX_UNIQUE) > 0) bad("commander type " + std::to_string(b.comtype) + " is unique");
    else if (godform(b.comtype)) bad("commander type " + std::to_string(b.comtype) + " is a god's form");
    if (b.count < 0) bad("a negative troop count");
    // A band without troops may leave its troop type unset; bandleadership passes 0 for it in that
    // case.
    if (b.count > 0 && !monok(b.trooptype))
        bad("troop type " + std::to_string(b.trooptype) + " is no named row with hit points");
    // The item list ends at the first empty name, and bandleadership stops reading there. An item
    // behind the gap would not be given to the leader, so it is reported.
    bool ended = false;
    for (int i = 0; i < MERCITEMS; i++) {
        if (!b.items[i][0]) {
            ended = true;
            continue;
        }
        if (ended) bad("item \"" + std::string(b.items[i]) + "\" after an empty one");
        if (name2item(b.items[i]) <= 0) bad("item \"" + std::string(b.items[i]) + "\" names nothing");
    }
    // -1 stands for no special nation. It is tested first, since playable refuses -1 as it does
    // any number outside the table.
    if (b.specnation != -1 && !playable(b.specnation))
        bad("special nation " + std::to_string(b.specnation) + " is neither -1 nor playable");
    if (b.bidfactor < 1) bad("bid factor below 1");
    if (b.minprice < 1) bad("no price");
    if (b.sizelimit < 0 || b.xp < 0 || b.equip < 0 || b.equip > 4) bad("a size limit, experience or gear level out of range");
    return p;
}

// The band as it comes into the world for hire, nothing about its leader
// drawn at random (his innate magic only, no random gear): in each class the
// troops fit what he leads, with his experience (twice the band's), his
// paths and the items the row gives him.
problems bandleadership(int r)
{
    problems p;
    const mercbandrow &b = mercband[r];
    auto bad = [&](const std::string &rule) { p.push_back("band " + std::to_string(r) + ": " + rule); };
    // Each band is measured in a freshly cleared game, so units of the band before it cannot mix
    // with this one. Calling this function wipes the current game state.
    cleargame(1);
    // Kept on just while the band is made, so that the leader's abilities do not vary from run to
    // run. It is switched off before the early return below, so no way out leaves it on.
    samplemode = 1;
    int c = popgang(b.count > 0 ? b.trooptype : 0, b.comtype, b.count, MERCSIDE, MERCPROVINCE);
    samplemode = 0;
    if (c < 0) {
        bad("no leader is made");
        return p;
    }
    // Experience and items must both be in place before maxcomunits is asked, because both raise
    // what the leader can command. A row with xp=25 gives him 50, which lifts a Captain from 40 to
    // 85.
    unit[com[c].unr].xp = int16_t(2 * b.xp);
    for (int i = 0; i < MERCITEMS && b.items[i][0]; i++) additem(b.items[i], 100);
    int capundead, capmagic, undead, magic;
    // The limit for ordinary troops is the return value; those for undead and magic beings come
    // back through the pointers. comunits counts the squad the same way, so the pairs can be
    // compared.
    int cap = maxcomunits(c, &capundead, &capmagic);
    int led = comunits(c, &undead, &magic);
    const struct {
        int led, cap;
        // Each class is held against its own limit, so spare room for ordinary troops does not
        // help a leader with magic beings he cannot command.
        const char *what;
    } classes[] = {{led, cap, "troops"}, {magic, capmagic, "magic beings"}, {undead, capundead, "undead"}};
    for (const auto &k : classes)
        if (k.led > k.cap)
            bad(std::to_string(k.led) + " " + k.what + " under a leader who leads " + std::to_string(k.cap) +
                " of them");
    // Catches troops that were not made or did not join the leader's squad, which the limits alone
    // would let pass. The leader himself is not part of the sum.
    if (led + magic + undead != b.count) bad("the leader's squad holds " + std::to_string(led + magic + undead) +
                                             " troops, not " + std::to_string(b.count));
    return p;
}

// The bound is tested before the row is read, so a table without an end row stops at MAXMERCBAND.
int bandcount()
{
    int n = 0;
    while (n < MAXMERCBAND && mercband[n].level != MERCENDLEVEL) n++;
    return n;
}

TEST_F(BuiltinTables, EveryBandKeepsTheRules)
{
    problems p;
    for (int r = 0; r < bandcount(); r++) {
        problems q = bandrowproblems(r);
        p.insert(p.end(), q.begin(), q.end());
    }
    EXPECT_TRUE(p.empty()) << join(p);
}

TEST_F(BuiltinTables, EveryBandFitsItsLeadersLeadership)
{
    problems p;
    for (int r = 0; r < bandcount(); r++) {
        problems q = bandleadership(r);
        p.insert(p.end(), q.begin(), q.end());
    }
    EXPECT_TRUE(p.empty()) << join(p);
}

TEST(BandRules, TroopsBeyondTheLeadersLeadershipAreNamed)
{
    loadall();
    // A captain leads 40 and, with the leader's 50 experience, 15 and 30
    // more; a leader without magic leads no magic beings; a crown lets a
    // poor leader lead fifty more.
    loadmercbandsfrom("fixture.txt",
                      "0 \"The Fits\" level=0 eras=all commander=\"Captain\" troops=\"Heavy Infantry\" count=85 "
                      "sizelimit=1 price=1 xp=25\n"
                      "1 \"The Many\" level=0 eras=all commander=\"Captain\" troops=\"Heavy Infantry\" count=86 "
                      "sizelimit=1 price=1 xp=25\n"
                      "2 \"The Stones\" level=0 eras=all commander=\"Stratarch\" troops=\"Bronze Colossus\" "
                      "count=1 sizelimit=1 price=1 xp=0\n"
                      "3 \"The Crowned\" level=0 eras=all commander=\"Sellsword\" troops=\"Free Companion\" "
                      "count=60 sizelimit=1 price=1 xp=0 items=\"Crown of Command\"\n");
    // Exactly at the limit: 40 + 15 + 30 = 85 for 85 troops. The check complains only when the
    // number led is greater, so this passes and 86 in the next band does not.
    EXPECT_EQ(bandleadership(0), problems{});
    EXPECT_EQ(bandleadership(1), problems{"band 1: 86 troops under a leader who leads 85 of them"});
    // One Bronze Colossus is enough to fail, as it counts as a magic being. The Stratarch's room
    // for ordinary troops is of no use to it.
    EXPECT_EQ(bandleadership(2), problems{"band 2: 1 magic beings under a leader who leads 0 of them"});
    // Of the 60 troops the crown accounts for 50, so this passes only if the items are given
    // before the limit is taken.
    EXPECT_EQ(bandleadership(3), problems{});
    // Puts the built-in bands back in place of the four fixture rows in the global table.
    loadmercbands();
}

TEST_F(BuiltinTables, BandCountsByLevelAndEra)
{
    // The loops below run to 53 and rely on it. The level counts add up to the same number, 23 +
    // 22 + 8 = 53.
    ASSERT_EQ(bandcount(), 53);
    int levels[3] = {};
    for (int r = 0; r < 53; r++) levels[mercband[r].level]++;
    EXPECT_EQ(levels[0], 23);
    EXPECT_EQ(levels[1], 22);
    EXPECT_EQ(levels[2], 8);
    // The hundred draws for a band of an era and level must find one even when
    // a long game has used many of them.
    const int least[3] = {8, 7, 3};
    for (int era : {MERC_EARLY, MERC_MIDDLE, MERC_LATE})
        for (int l = 0; l < 3; l++) {
            int n = 0;
            // Adds 1 for a band of this level whose era mask has the bit. A band open to several
            // eras counts in each of them, so these numbers may add up to more than 53.
            for (int r = 0; r < 53; r++) n += mercband[r].level == l && (mercband[r].eramask & era);
            EXPECT_GE(n, least[l]) << "era bit " << era << " level " << l;
        }
}

TEST_F(BuiltinTables, TheExampleBands)
{
    const struct {
        int level;
        const char *com, *troops;
        int count, sizelimit, price, xp, nation, factor;
        std::vector<std::string> items;
    } examples[] = {
        {0, "Captain", "Heavy Infantry", 30, 15, 150, 15, -1, 100, {}},
        {0, "Inquisitor", "Pikeneers", 25, 12, 200, 25, 28, 200, {}},
        {1, "Hydromancer", "Water Elemental", 1, 0, 80, 20, -1, 100, {}},
        {2, "Inquisitor", "Pikeneers", 100, 50, 600, 75, 28, 200, {"Sceptre of Authority", "Crown of Command"}},
    };
    for (const auto &x : examples) {
        SCOPED_TRACE(std::string(x.com) + " with " + x.troops + " x " + std::to_string(x.count));
        int found = -1;
        for (int r = 0; r < bandcount() && found < 0; r++) {
            // Commander and troops alone are not enough: two of the examples are an Inquisitor
            // with Pikeneers, and only the counts of 25 and 100 tell them apart.
            const mercbandrow &b = mercband[r];
            if (b.comtype == name2mon(x.com) && b.trooptype == name2mon(x.troops) && b.count == x.count) found = r;
        }
        ASSERT_GE(found, 0);
        const mercbandrow &b = mercband[found];
        EXPECT_EQ(b.level, x.level);
        EXPECT_EQ(b.sizelimit, x.sizelimit);
        EXPECT_EQ(b.minprice, x.price);
        EXPECT_EQ(b.xp, x.xp);
        EXPECT_EQ(b.specnation, x.nation);
        EXPECT_EQ(b.bidfactor, x.factor);
        std::vector<std::string> items;
        // Gathers the names up to the first empty slot, so the comparison also fails when the row
        // has an item more than the example.
        for (int i = 0; i < MERCITEMS && b.items[i][0]; i++) items.push_back(b.items[i]);
        EXPECT_EQ(items, x.items);
    }
}

// ---------------------------------------------------------------- epithets

const std::set<int> epikinds = {EPC_SOVRANT, EPC_MALE, EPC_NATION, EPC_GROUP, EPC_FEAR, EPC_AWE, EPC_STRENGTH,
                                EPC_UNDEAD, EPC_DEMON, EPC_IMMORTAL, EPC_IMMOBILE, EPC_INANIMATE, EPC_ELEMENTS,
                                EPC_SORCERY, EPC_ALLPATHS};
// Paths and scales are whole ranges of kinds: eight for the paths and six for each side of the
// scales. The single kinds are in the set above.
bool epikind(int k)
{
    return epikinds.count(k) || (k >= EPC_PATH && k <= EPC_PATH + 7) || (k >= EPC_SCALEUP && k <= EPC_SCALEUP + 5) ||
           (k >= EPC_SCALEDOWN && k <= EPC_SCALEDOWN + 5);
}

// The longest text that can stand for '#' and '!'.
constexpr int LONGESTTITLEWORD = 8;  // "Princess", "Minister"

// Words that make the god a man or a woman. Duke is left out: the Duke of
// Hell is any demon's.
const std::set<std::string> malewords = {"Master", "Lord",    "God", "King",    "Prince", "Father",
                                         "Son",    "Emperor", "Man", "Husband", "Brother"};
const std::set<std::string> femalewords = {"Mistress", "Lady",    "Goddess", "Queen", "Princess", "Mother",
                                           "Daughter", "Empress", "Woman",   "Bride", "Maiden",   "Sister"};

problems epithetrowproblems(int r)
{
    problems p;
    const epithetrow &e = epithet[r];
    auto bad = [&](const std::string &rule) { p.push_back("epithet " + std::to_string(r) + ": " + rule); };
    // A null text is treated as an empty one, so the row is reported as having no text and the
    // string calls below still have something to read.
    const char *t = e.text ? e.text : "";
    int n = int(strlen(t));
    if (n == 0) bad("no text");
    for (int i = 0; i < n; i++) {
        if (t[i] == '#' && i != 0 && i != n - 1) bad("a '#' neither first nor last");
        if (t[i] == '!' && i != 0) bad("a '!' not first");
    }
    if (strchr(t, '%')) bad("a '%' in the text");
    int shown = n;
    // The sign is one character and may become a word of 8, so 7 are added: "# of Flames" counts
    // as 11 + 7 = 18.
    if (n && (t[0] == '#' || t[n - 1] == '#')) shown += LONGESTTITLEWORD - 1;
    if (n && t[0] == '!') shown += 2;  // "She"
    if (shown > 35) bad("\"" + std::string(t) + "\" is " + std::to_string(shown) + " characters with its longest words");
    // -1 means the row sets no gender, 1 is male and 0 female. A row without the condition
    // therefore fails for words of either sex.
    int male = -1;
    for (int i = 0; i < EPICONDS; i++)
        if (e.kind[i] == EPC_MALE) male = e.val[i];
    // Gathers runs of letters and looks each up as a whole word, so "Kings" is not taken for
    // "King" nor "Godless" for "God". The end of the text is tested after the lookup, or the last
    // word would be missed.
    std::string w;
    for (const char *q = t;; q++) {
        if (isalpha((unsigned char)*q)) {
            w += *q;
            continue;
        }
        if (malewords.count(w) && male != 1) bad("\"" + w + "\" names a god, not a goddess, without gender=male");
        if (femalewords.count(w) && male != 0) bad("\"" + w + "\" names a goddess without gender=female");
        w.clear();
        if (!*q) break;
    }
    for (int i = 0; i < EPICONDS; i++) {
        int k = e.kind[i], v = e.val[i];
        // An empty slot is skipped and does not end the list, unlike in the event rows. conds
        // reads the row the same way.
        if (!k) continue;
        std::string c = "condition " + std::to_string(k);
        if (!epikind(k)) bad(c + " is no condition kind");
        // Stricter than the event rows: a nation that is in use but not playable is refused here.
        if (k == EPC_NATION && !playable(v)) bad(c + " names nation " + std::to_string(v) + ", not playable");
        if (k == EPC_GROUP && (v < 0 || v >= EPIGROUPS)) bad(c + " names group " + std::to_string(v));
        // The second range relies on the kinds from EPC_UNDEAD to EPC_INANIMATE lying side by
        // side, all of them questions answered by yes or no.
        if ((k == EPC_MALE || (k >= EPC_UNDEAD && k <= EPC_INANIMATE)) && v != 0 && v != 1) bad(c + " takes 0 or 1");
        // The same range of strengths, 1 to 10, that EpithetsForEveryGod walks through; a higher
        // demand would fit none of the gods tried there.
        if (k == EPC_SOVRANT && (v < 1 || v > 10)) bad(c + " asks for a Sovrant outside 1..10");
        if ((k >= EPC_SCALEUP && k <= EPC_SCALEUP + 5) || (k >= EPC_SCALEDOWN && k <= EPC_SCALEDOWN + 5))
            if (v < 1 || v > 3) bad(c + " asks for a scale outside 1..3");
    }
    return p;
}

TEST_F(BuiltinTables, EveryEpithetKeepsTheRules)
{
    ASSERT_EQ(epithetcount(), 460);
    EXPECT_STREQ(epithet[460].text, "end");
    problems p;
    for (int r = 0; r < 460; r++) {
        problems q = epithetrowproblems(r);
        p.insert(p.end(), q.begin(), q.end());
    }
    EXPECT_TRUE(p.empty()) << join(p);
}

TEST(EpithetRules, GenderedWordsNeedTheirCondition)
{
    loadall();
    loadepithetsfrom("fixture.txt", "\"Master of the Pact\" blood=3 demon=1\n"
                                    "\"Lady of Rain\" water=2 gender=male\n"
                                    "\"Lord of Storms\" air=2 gender=male\n"
                                    "\"! Who Drowns Kings\" water=5\n"
                                    "\"Mother of Demons\" blood=5 gender=female\n"
                                    "\"the Godless #\"\n");
    // Being a demon says nothing of gender, so demon=1 does not excuse the word "Master".
    EXPECT_EQ(epithetrowproblems(0), problems{"epithet 0: \"Master\" names a god, not a goddess, without gender=male"});
    // A gender alone is not enough: it must be the one the word calls for, and "Lady" with
    // gender=male is still a fault.
    EXPECT_EQ(epithetrowproblems(1), problems{"epithet 1: \"Lady\" names a goddess without gender=female"});
    for (int r : {2, 3, 4, 5}) EXPECT_EQ(epithetrowproblems(r), problems{}) << r;
    // Loads the built-in epithets again in place of the six rows above.
    loadepithets();
}

// The conditions of a row as (kind, value) pairs, in order.
std::vector<std::pair<int, int>> conds(int r)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < EPICONDS; i++)
        if (epithet[r].kind[i]) v.push_back({epithet[r].kind[i], epithet[r].val[i]});
    return v;
}

TEST_F(BuiltinTables, TellingEpithets)
{
    using C = std::vector<std::pair<int, int>>;
    // The kinds are written as plain numbers, so the test also notices when a condition's code
    // changes. In "the Loyal Master" the pair 2, 1 is the gender condition that the word "Master"
    // calls for.
    const struct {
        const char *text;
        C conds;
    } rows[] = {
        {"# of Flames", {{1000, 4}, {4, 2}}},
        {"! Who Stole the Fire", {{1000, 4}}},
        {"the Loyal Master", {{1000, 4}, {2100, 2}, {2, 1}}},
        {"# of the Elements", {{1051, 3}}},
        {"Master of Magic", {{1053, 1}, {2, 1}}},
        {"Prince of Majesty", {{1, 9}, {2, 1}, {6, 1}}},
        {"the Terror of the Tomb", {{11, 1}}},
        {"Duke of Hell", {{12, 1}}},
        {"the Unforgiving #", {}},
    };
    for (const auto &t : rows) {
        SCOPED_TRACE(t.text);
        std::vector<C> found;
        for (int r = 0; r < epithetcount(); r++)
            if (strcmp(epithet[r].text, t.text) == 0) found.push_back(conds(r));
        // These texts must stand in one row each. Collecting all matches first shows a duplicate,
        // which stopping at the first match would hide.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], t.conds);
    }
    // One text in several rows: the conditions of a row must all hold together, so each nation
    // that may bear this title needs a row of its own.
    std::set<int> rice;
    for (int r = 0; r < epithetcount(); r++)
        if (strcmp(epithet[r].text, "the Rice #") == 0) {
            C c = conds(r);
            ASSERT_EQ(c.size(), 2u);
            EXPECT_EQ(c[0].first, EPC_NATION);
            EXPECT_EQ(c[1], (std::pair<int, int>{EPC_SCALEDOWN + 3, 1}));  // Growth 1
            rice.insert(c[0].second);
        }
    EXPECT_EQ(rice, (std::set<int>{5, 34, 55, 56}));
}

TEST_F(BuiltinTables, EpithetsForEveryGod)
{
    // A god of any strength and sex, without magic, telling form or nation,
    // still has many epithets to draw from, so that the gods of one era differ.
    for (int s = 1; s <= 10; s++)
        for (int male = 0; male <= 1; male++) {
            // Counts the rows open to this god. The weakest god has the fewest, since a row that
            // suits strength 1 suits each higher strength too; a new epithet without conditions
            // raises the count for all.
            int n = 0;
            for (int r = 0; r < epithetcount(); r++) {
                bool ok = true;
                for (auto [k, v] : conds(r)) {
                    // Strength is a minimum and sex must match, while a group does not bar the
                    // row. Any other condition rules it out: "the Unforgiving #" counts for every
                    // god, "the Rice #" for none as it needs a nation.
                    if (k == EPC_SOVRANT) ok = ok && v <= s;
                    else if (k == EPC_MALE) ok = ok && v == male;
                    else if (k != EPC_GROUP) ok = false;
                }
                n += ok;
            }
            EXPECT_GE(n, 30) << "strength " << s << (male ? " male" : " female");
        }
    // The second half asks the reverse: each path, each side of each scale, the listed kinds and
    // each playable nation must occur in at least one row.
    std::set<int> kinds, nations;
    for (int r = 0; r < epithetcount(); r++)
        for (auto [k, v] : conds(r)) {
            kinds.insert(k);
            if (k == EPC_NATION) nations.insert(v);
        }
    for (int k = 0; k < 8; k++) EXPECT_TRUE(kinds.count(EPC_PATH + k)) << "no epithet for path " << k;
    for (int s = 0; s < 6; s++) {
        EXPECT_TRUE(kinds.count(EPC_SCALEUP + s)) << "no epithet for the second side of scale " << s;
        EXPECT_TRUE(kinds.count(EPC_SCALEDOWN + s)) << "no epithet for the first side of scale " << s;
    }
    for (int k : {EPC_UNDEAD, EPC_DEMON, EPC_IMMORTAL, EPC_IMMOBILE, EPC_INANIMATE, EPC_ELEMENTS, EPC_SORCERY,
                  EPC_ALLPATHS, EPC_FEAR, EPC_AWE, EPC_STRENGTH})
        EXPECT_TRUE(kinds.count(k)) << "no epithet of condition kind " << k;
    for (int n : playables()) EXPECT_TRUE(nations.count(n)) << "no epithet for nation " << n;
}

// ---------------------------------------------------------------- province names

TEST_F(BuiltinTables, ProvinceNameLists)
{
    const struct {
        int list;
        int least;
        std::vector<std::string> first;
    } lists[] = {
        {LNPLAINS, 1000, {"Andoria", "Epernia", "Ferra"}},
        {LNFARM, 200, {"Glimmering Fields", "The Promised Land"}},
        {LNSWAMP, 100, {"Ogdan Mirks", "Diluphe"}},
        {LNFOREST, 500, {"Feldan Forest", "Silvania"}},
        {LNMOUNTAIN, 400, {"Nifel", "Muspel"}},
        {LNSEA, 250, {"Underhome", "Smallsea"}},
        {LNDEEPSEA, 150, {"The Darks", "Mu"}},
    };
    // Must run before hghlandname is read. That array holds the highest index in use, not a count,
    // hence the + 1 below.
    countlandnames();
    // Shared by all the lists, so a name is also reported when it stands in two of them, such as
    // once on the plains and once at sea.
    std::map<std::string, std::string> seen;  // folded name -> where it stands
    problems p;
    for (const auto &l : lists) {
        SCOPED_TRACE(landlistword(l.list));
        int n = hghlandname[l.list] + 1;
        // A floor and not an exact count, so names may be added without touching the test. The
        // first names of each list, however, are fixed in their places.
        EXPECT_GE(n, l.least);
        for (size_t i = 0; i < l.first.size(); i++) EXPECT_EQ(landnames[l.list][i], l.first[i]);
        for (int i = 0; i < n; i++) {
            std::string name = landnames[l.list][i];
            std::string where = std::string(landlistword(l.list)) + " " + std::to_string(i);
            if (name.empty() || name.size() > 35) p.push_back(where + ": \"" + name + "\" is not 1..35 characters");
            if (name.find_first_of("#\"%") != std::string::npos) p.push_back(where + ": \"" + name + "\" holds # \" or %");
            std::string folded = name;
            // The cast matters for letters outside ASCII: tolower is undefined for a negative
            // char.
            for (char &c : folded) c = char(tolower((unsigned char)c));
            // insert leaves an existing entry as it was, so a repeated name is reported together
            // with the place where it stood first.
            auto [it, fresh] = seen.insert({folded, where});
            if (!fresh) p.push_back(where + ": \"" + name + "\" stands also at " + it->second);
        }
        // The end word stands directly after the last counted name, and is left out of the loop
        // above because it is no name.
        EXPECT_STREQ(landnames[l.list][n], "end");
    }
    EXPECT_TRUE(p.empty()) << join(p);
}

// ---------------------------------------------------------------- tips

TEST_F(BuiltinTables, TipLists)
{
    // Only a lower bound for each list, so tips can be added freely as long as the two opening
    // ones keep their places.
    EXPECT_GE(tipcount(TIPS_INTERFACE), 12);
    EXPECT_GE(tipcount(TIPS_GAME), 100);
    EXPECT_STREQ(tips[TIPS_INTERFACE][0], "Press 'Esc' to close windows.");
    EXPECT_STREQ(tips[TIPS_GAME][0], "Large squads are less likely to rout.");
    problems p;
    for (int k = 0; k < TIPLISTS; k++) {
        for (int i = 0; i < tipcount(k); i++) {
            std::string where = std::string(k ? "game" : "interface") + " tip " + std::to_string(i);
            size_t n = strlen(tips[k][i]);
            if (n == 0 || n > TIPLEN) p.push_back(where + ": " + std::to_string(n) + " characters, not 1..250");
            if (strchr(tips[k][i], '%')) p.push_back(where + ": a '%'");
        }
        // tipcount does not count the end word, so its result is also the index where that word
        // must stand.
        EXPECT_STREQ(tips[k][tipcount(k)], "end");
    }
    EXPECT_TRUE(p.empty()) << join(p);
}

// ---------------------------------------------------------------- prophecies

const std::set<int> prophecyids = {14, 15, 16, 17, 20, 24, 27, 29, 30, 33, 35, 41, 42, 43,
                                   44, 46, 47, 48, 49, 51, 53, 54, 55, 56, 57, 75, 80};

TEST_F(BuiltinTables, ProphecyIdsAndTheirLength)
{
    // The longest fill the game can give: names of 35 characters, a title of
    // 249 and the longest throne name; the report holds 1,499 characters.
    std::string name(35, 'N'), title(249, 'T');
    textfill fill = {name.c_str(), title.c_str(), name.c_str(), "blood soaked pyramid", true};
    // The report puts this opening before the prophecy, so its 17 characters are part of the limit
    // and leave 1,482 for the filled text.
    const char *opening = "A dire portent.\n\n";
    for (int id = 0; id < MAXPROPHECYID; id++) {
        SCOPED_TRACE(id);
        const char *t = prophecy(id);
        // Every id below the maximum is tried, so a prophecy that has gone and one that was added
        // without being listed both stop the test.
        ASSERT_EQ(t != nullptr, prophecyids.count(id) == 1);
        if (!t) continue;
        // The blank line parts the two paragraphs. It must be found before the pointer is used,
        // and the checks after it want text on both sides and no second blank line.
        const char *gap = strstr(t, "\n\n");
        ASSERT_NE(gap, nullptr);
        EXPECT_EQ(strstr(gap + 2, "\n\n"), nullptr) << "more than two paragraphs";
        EXPECT_GT(gap - t, 0);
        EXPECT_GT(strlen(gap + 2), 0u);
        EXPECT_EQ(strchr(t, '%'), nullptr);
        // Much larger than the limit, so a prophecy that is too long is measured at its real
        // length and not cut to fit.
        char buf[4000];
        int n = expandtext(buf, sizeof buf, t, fill);
        EXPECT_LE(int(strlen(opening)) + n, 1499);
    }
}

TEST_F(BuiltinTables, TheExampleProphecies)
{
    const struct {
        int id;
        const char *text;
    } examples[] = {
        {29, "{god}, {title} has commited the act of ultimate evil against the world of the living by putting the "
             "Burden of Time upon the world. As long as this enchantment is active every living being will grow old "
             "and die in a few years time.\n\nThis spell must be dispelled at once or you can only hope to become "
             "God of a world devoid of living beings."},
        {80, "{god}, {title} has called upon the three Kindly Ones and unleashed them upon {his} enemies. These three "
             "spirits are not kind at all and are a serious threat to our heroes and mages.\n\nYou must put an end to "
             "the three vengeful spirits by killing them or dispelling the enchantment. This must be done as quickly "
             "as possible before the armies lose faith when our greatest heroes are slain and laid down before "
             "{god}'s {throne}."},
        {54, "All light from the night sky shine down upon {god}, {title} when {he} sits on {his} {throne}. What a "
             "truly magnificent sight for the entire world to behold. It takes no oracle to interpret this as a sign "
             "of true divinity.\n\nThis is not one of the more potent magic rituals, but the astral power harvested "
             "from the night sky will surly be used against you. The enchantment must be destroyed before it is too "
             "late."},
    };
    for (const auto &x : examples) EXPECT_STREQ(prophecy(x.id), x.text) << x.id;
    char buf[1500];
    // The last field is false here, and {he} and {his} become "he" and "his". The fourth takes the
    // place of {throne}.
    textfill fill = {"Ymir", "the Frost Giant", "Hrimthul", "ice throne", false};
    expandtext(buf, sizeof buf, prophecy(54), fill);
    // 98 is the length of the first sentence once filled, its full stop included, so other names
    // in the fill would need another number here.
    EXPECT_EQ(std::string(buf).substr(0, 98),
              "All light from the night sky shine down upon Ymir, the Frost Giant when he sits on his ice throne.");
}

}  // namespace
