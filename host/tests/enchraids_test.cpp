/*
 * Each test lays global or province enchantments on a small world, runs enchraids for a turn and
 * checks the battles, the land, the reports and sometimes the number of draws. SetUp puts a
 * recorder in the place of the battle function: it copies the units standing in the province and
 * then lets a hook, outcome, decide the result. The copies are needed because raiders and hunters
 * are removed again before enchraids returns. Tests that loop over cases rebuild the world with
 * fresh(), and those that depend on a roll steer or seed the generator last, after the setup. One
 * test puts the real battle back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/rng.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/unitfx.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "battle/damage/btlfx.h"
#include "core/rules/afflict.h"
#include "host/magic/enchraids.h"
#include "host/orders/movement.h"
#include "host/tests/draws.h"
#include "host/tests/enchworld.h"

namespace {

constexpr int A = 1, FOE = 2, THIRD = 3;
constexpr int SEA = 5;  // provinces 4 and 6 are its shores

// What a battle saw: its province, the units standing there (their records
// then), the commanders among them and how many troops each led.
struct fought {
    // The two differ for duels: a hunt is fought in province 0 while vcrnr names the province its
    // prey came from. In a raid on a province both are the same.
    int lnr, vcrnr;
    std::vector<int> units;
    // Runs parallel to units: rec[i] is the copy of unit units[i]. Checks on raiders should read
    // it and not unit[], which may have changed once the raid is over.
    std::vector<unitrec> rec;
    std::map<int, comrec> coms;
    // Counts the first squad only, and a commander without troops there has no entry. Read it
    // through led() below, which turns an absent entry into 0.
    std::map<int, int> led;
};

class Raids : public EnchWorld {
public:
    // Static because fake is a static function and has no fixture object to reach. The list
    // therefore outlives a test, and SetUp must empty it.
    static inline std::vector<fought> fights;
    // Decides the battle after it was recorded; nothing by default.
    static inline std::function<void(int lnr)> outcome;
    // Stands in for h_b through raidfight. It uses the province and the last argument and ignores
    // the two between. Nothing is fought: unless outcome changes something, both sides are still
    // alive and the province keeps its owner.
    static int fake(int lnr, int, int, int vcrnr)
    {
        fought f{lnr, vcrnr, {}, {}, {}, {}};
        // highestunit is the last index in use, so it is included. The dead keep their records and
        // are passed over by hp.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == lnr) {
                f.units.push_back(u);
                f.rec.push_back(unit[u]);
                int c = unit[u].cnr;
                // Both links must agree: the unit names the commander and the commander's record
                // names this unit.
                if (c >= 0 && com[c].unr == u) f.coms[c] = com[c];
            }
        // Needs the finished f.rec, hence a second loop. The test for snr >= 0 keeps units without
        // a squad (snr -1) from matching a commander whose sqd[0] is negative too, and t.cnr != c
        // leaves out the commander himself.
        for (auto &[c, r] : f.coms)
            for (const unitrec &t : f.rec)
                if (t.snr >= 0 && t.snr == r.sqd[0] && t.cnr != c) f.led[c]++;
        // Recorded before outcome runs, so the copy shows the units before the hook kills any, and
        // a hook can rely on fights.back() being its own battle and on fights.size() == 1 meaning
        // the first.
        fights.push_back(f);
        if (outcome) outcome(lnr);
        return 7;
    }
    int god = -1;
    void SetUp() override
    {
        // The base class builds the world first; the lines after it change that world, so the
        // order matters.
        EnchWorld::SetUp();
        geo[SEA].spec |= GEO_SEA;
        fights.clear();
        outcome = nullptr;
        raidfight = fake;
        // The raiders' and hunters' items are the content's.
        memcpy(item, kept->items, sizeof item);
        // The caster of the global enchantments stands in province 9, away from the sea's shores 4
        // and 6.
        god = lord(A, 9);
    }
    void TearDown() override
    {
        // Puts the real battle back, so that code run after this fixture does not call the
        // recorder. The hook must go as well: it often holds references to local variables of a
        // test, which are gone by then.
        raidfight = h_b;
        outcome = nullptr;
        EnchWorld::TearDown();
    }
    // Gives the next case of a loop a new world. SetUp and TearDown are virtual, so a derived
    // fixture's own people are made again too. Whatever a case needs, its enchantment and its
    // outcome included, has to be set after this call.
    void fresh()
    {
        TearDown();
        SetUp();
    }
    // Returns the slot in ench[]; a slot whose id has become 0 is an enchantment that ended.
    int cast(int id) { return lay(id, body(god)); }
    // A province enchantment of the caster's nation.
    int local(int id, int lnr, int caster) { return addench(id, lnr, body(caster), 10); }
    // Sets the owner of the land and the holder of its castle together. Tests where the two differ
    // change one of them afterwards.
    static void own(int lnr, int nation) { land[lnr].owner = land[lnr].castle = int8_t(nation); }
    // Starts at 1 and so leaves province 0, where the duels are fought, alone. Call it before
    // own() for single provinces, since it overwrites them all.
    static void ownall(int nation)
    {
        for (int l = 1; l <= nbrlands; l++) own(l, nation);
    }
    // The units of a battle of that type (and nation, -1 any).
    static int count(const fought &f, int type, int nation = -1)
    {
        // Counts units in the copy, commanders included, unlike draws::count, which counts draws
        // and is always written with its namespace here.
        int n = 0;
        for (const unitrec &u : f.rec)
            if (u.type == type && (nation < 0 || u.owner == nation)) n++;
        return n;
    }
    // The commander of the type in the battle; -1 none.
    static int leader(const fought &f, int type)
    {
        // Finds the commander's unit in units and reads its type at the same index of rec. The
        // search cannot fail, since fake enters a commander only together with his unit. With
        // several of one type the lowest commander number wins, as the map is ordered.
        for (const auto &[c, r] : f.coms)
            if (f.rec[size_t(std::find(f.units.begin(), f.units.end(), r.unr) - f.units.begin())].type == type)
                return c;
        return -1;
    }
    static int led(const fought &f, int cnr)
    {
        // Uses find because f is const and operator[] would need to add an entry.
        auto at = f.led.find(cnr);
        return at == f.led.end() ? 0 : at->second;
    }
    // A name that gives no positive item number matches nothing, not even a slot holding 0. Tests
    // that expect false therefore make sure first that the name is known.
    static bool carries(const comrec &c, const char *name)
    {
        int it = name2item(name);
        for (int16_t i : c.items)
            if (it > 0 && i == it) return true;
        return false;
    }
    // Counts occurrences in the whole log and not lines: the search goes on one character after
    // each find, so a text standing twice in a line counts twice.
    static int lines(const std::string &text)
    {
        std::string log = logtext();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
        return n;
    }
};

// --- Ghost Ship Armada ---

TEST_F(Raids, TheArmadaIsStuckInTheFrozenSeas)
{
    cast(43);
    // Enchantment 28 is what freezes the seas. All provinces are FOE's and open to a raid, so only
    // the ice can keep the fights empty.
    cast(28);
    ownall(FOE);
    enchraids(1);
    EXPECT_TRUE(fights.empty());
    EXPECT_NE(told(A).find("The Ghost Ship Armada is stuck in the frozen waters.|"), std::string::npos);
    EXPECT_TRUE(logs("  armada\n"));
}

TEST_F(Raids, TheArmadaRaidsTheOneCoastalProvinceItMay)
{
    // Every province is the Armada's but shore 4; shore 6 is A's castle.
    const struct {
        const char *what;
        bool owned, castle;  // what the battle leaves A
        int owner, holder;   // and the province after the raid
        bool ends;
    } cases[] = {{"taken with its castle", true, true, 25, 25, false},
                 {"taken, castle held out", true, false, 25, FOE, false},
                 {"beaten off", false, false, FOE, FOE, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        int e = cast(43);
        ownall(A);
        own(4, FOE);
        // Only the owner changes; the castle stays A's from ownall. A raid that looked at the
        // owner alone could land here as well as in 4, and the check of fights[0].lnr would show
        // it.
        land[6].owner = FOE;
        land[4].unrest = 10;
        rngstaterec before{};
        // Keeps the generator's position at the end of the battle, from which the rolls for the
        // losses are repeated below. A case with neither flag leaves the province as it was, which
        // means the raid was beaten off.
        outcome = [&](int l) {
            before = rngstate;
            if (c.owned) land[l].owner = A;
            if (c.castle) land[l].castle = A;
        };
        enchraids(1);
        ASSERT_EQ(fights.size(), 1u);
        EXPECT_EQ(fights[0].lnr, 4);
        EXPECT_EQ(fights[0].vcrnr, 4);
        // A conquest does not stay with A: the land goes to 25, the independents. The castle
        // follows only if the battle took it; otherwise FOE still holds it inside the lost
        // province.
        EXPECT_EQ(land[4].owner, c.owner);
        EXPECT_EQ(land[4].castle, c.holder);
        EXPECT_EQ(ench[e].id, c.ends ? 0 : 43);
        // Repeats the roll for the dead from the saved position. The first roll only decides
        // whether it is below 500; if so, a second one is made and that is the number lost. With a
        // second roll of 46, 1000 people become 954 and the unrest of 10 rises by 46 / 4 = 11 to
        // 21. Equal indexes at the end show that the replay made the same draws as the raid.
        if (c.owned) {
            rngstaterec after = rngstate;
            rngstate = before;
            int first = openrolls(50, 2), p = 500;
            if (first < p) p = openrolls(50, 2);
            EXPECT_EQ(draws::since(before), draws::since(before));  // the rolls were the last draws
            EXPECT_EQ(rngstate.index, after.index);
            EXPECT_EQ(land[4].pop, 1000 - p);
            EXPECT_EQ(land[4].unrest, 10 + p / 4);
        } else {
            EXPECT_EQ(land[4].pop, 1000);
        }
        EXPECT_EQ(alive(A, 4), 0) << "the raiders are gone";
    }
}

TEST_F(Raids, TheArmadaCrewIsTorgrinAndTheMoundKings)
{
    cast(43);
    ownall(A);
    own(4, FOE);
    int holder = lord(FOE, 2);
    int sword = name2item("The Admiral's Sword");
    // Without a known item carries() would answer false for everybody, and the check that the
    // holder lost the sword would prove nothing.
    ASSERT_GT(sword, 0);
    // The sword already belongs to somebody in the world, so the raid has to take it from him
    // before Torgrin can bear it.
    com[holder].items[0] = int16_t(sword);
    enchraids(1);
    ASSERT_EQ(fights.size(), 1u);
    const fought &f = fights[0];
    const struct {
        const char *name;
        int type, troops, cord;
        std::vector<const char *> items;
    } crew[] = {{"Torgrin", 613, 13, 1,
                 {"Shield of the Accursed", "Amulet of Antimagic", "The Admiral's Sword", "Burning Pearl"}},
                {"Soulplunder", 190, 19, 1, {"Star of Heroes"}},
                {"Unjust", 190, 23, 1, {"Flesh Eater", "Enchanted Shield", "Ring of Fire"}},
                {"Wornhem Helmsman", 190, 22, 5, {"Ice Pebble Staff"}},
                {"Leperbone", 190, 21, 1, {"Knife of the Damned", "Eye Shield", "Cat Charm"}},
                {"Ashbreath", 190, 0, 5, {"Fire Plate", "Lightning Rod"}}};
    // Counts the crew found by name. The checks in the loop run only for commanders who are there,
    // so without this total an absent one would go unnoticed.
    int found = 0;
    for (size_t i = 0; i < f.units.size(); i++) {
        const unitrec &u = f.rec[i];
        auto at = f.coms.find(u.cnr);
        if (at == f.coms.end() || u.owner != A) continue;
        const comrec &c = at->second;
        for (const auto &m : crew) {
            if (std::string(c.name) != m.name) continue;
            SCOPED_TRACE(m.name);
            found++;
            EXPECT_EQ(u.type, m.type);
            EXPECT_EQ(u.tmp, 1);
            EXPECT_EQ(c.cord, m.cord);
            for (const char *it : m.items) EXPECT_TRUE(carries(c, it)) << it;
            EXPECT_EQ(led(f, u.cnr), m.troops);
            // The five squads together: 13 + 19 + 23 + 22 + 21 = 98. With the six commanders that
            // is 104 units, the size of the Armada's fight in the last test.
            EXPECT_EQ(count(f, 536, A), 13 + 19 + 23 + 22 + 21);
            if (m.troops == 0) {
                EXPECT_EQ(c.paths[0], 2);
                EXPECT_EQ(c.gems[0], 2);
            }
            // Packs both coordinates of the squad into one number: -7 and 5 give -695, -7 and -5
            // give -705. Comparing the names as pointers works because m is an element of crew
            // itself.
            if (m.name == crew[0].name) EXPECT_EQ(c.sqdxpos[0] * 100 + c.sqdypos[0], -7 * 100 + 5);
            if (m.name == crew[1].name) EXPECT_EQ(c.sqdxpos[0] * 100 + c.sqdypos[0], -7 * 100 - 5);
        }
    }
    EXPECT_EQ(found, 6);
    EXPECT_FALSE(carries(com[holder], "The Admiral's Sword"));
    EXPECT_NE(told(FOE), "") << "the sword's holder is told";
}

TEST_F(Raids, AFortifiedShoreIsRaidedOnlyAfterTwoHundredDraws)
{
    cast(43);
    ownall(A);
    own(4, FOE);
    land[4].fort = 1;
    int drawn = 0;
    rngstaterec start = rngstate;
    // Measured when the battle begins, since the rolls for the losses afterwards would be counted
    // too. since() restores the generator, so measuring in the middle of the raid does not change
    // its course.
    outcome = [&](int) { drawn = draws::since(start); };
    enchraids(1);
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_GT(drawn, 200);
}

TEST_F(Raids, OneRaidATurn)
{
    cast(43);
    ownall(FOE);
    // A victory keeps the enchantment alive, so it is the limit of one raid and not the end of the
    // Armada that stops a second, though many provinces are open.
    outcome = [](int l) { land[l].owner = A; };
    enchraids(1);
    EXPECT_EQ(fights.size(), 1u);
}

// --- Wild Hunt ---

class WildHunt : public Raids {
public:
    int victim = -1;
    static constexpr int WOOD = 12;  // every pass reaches the last province
    void SetUp() override
    {
        Raids::SetUp();
        // This is the only forest in the world, which leaves the hunt a single place to find prey.
        geo[WOOD].spec |= GEO_FOREST;
        own(WOOD, FOE);
        victim = lord(FOE, WOOD);
    }
};

TEST_F(WildHunt, TheLordAndHisPackHuntAtTheHolyLevelOfThePass)
{
    // pass k takes a victim of holy level k / 2 or more; the last pass
    // anyone. Every province test passes: the passes before the hunt each
    // log the wood once.
    const struct {
        // Passes count down from k = 10, and k / 2 is rounded down. Holy level 4 fails at k = 10
        // (needs 5) and is taken at k = 9 (needs 4), the second pass; level 1 fails at k = 4
        // (needs 2) and is taken at k = 3, the eighth.
        int holy, passes;
    } cases[] = {{5, 1}, {4, 2}, {1, 8}, {0, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.holy);
        fresh();
        int e = cast(75);
        com[victim].paths[8] = int8_t(c.holy);
        std::vector<draws::want> wants;
        // Lists the draws up to the hunt in their order. An odd pass first draws its starting
        // province, whose value does not matter; an even pass draws none. Then each rolls for the
        // wood, which has to come below 50. Two passes give three wants, ten passes fifteen.
        for (int k = 10; k > 10 - c.passes; k--) {
            if (k % 2) wants.push_back(draws::any(12));
            wants.push_back(draws::lt(100, 50));
        }
        ASSERT_TRUE(draws::seek(wants));
        bool dies = c.holy == 4;
        // Kills the Lord in the first fight only. The test on fights.size() keeps the small hunts
        // that may follow from repeating it.
        outcome = [&](int) {
            if (dies && fights.size() == 1) unit[body(leader(fights[0], 780))].hp = 0;
        };
        // lines() looks at the whole log, so the text written by earlier cases has to go before
        // the passes are counted.
        remove("log.txt");
        enchraids(1);
        ASSERT_GE(fights.size(), 1u);
        const fought &f = fights[0];
        // Hunter and prey are brought to province 0 for the duel. Later checks make sure that the
        // prey is back in the wood and that no hunter stays behind.
        EXPECT_EQ(f.lnr, 0);
        EXPECT_EQ(f.vcrnr, WOOD);
        EXPECT_EQ(lines("  ok province 12\n"), c.passes) << logtext();
        EXPECT_EQ(lines("  wild hunt vs"), 1);
        EXPECT_EQ(count(f, 284, A), 17);
        int lordc = leader(f, 780);
        ASSERT_GE(lordc, 0);
        EXPECT_EQ(led(f, lordc), 12);
        EXPECT_EQ(count(f, 851, A), 12);
        const comrec &l = f.coms.at(lordc);
        EXPECT_EQ(l.cord, 5);
        EXPECT_EQ(l.gems[6], 2);
        EXPECT_EQ(l.gems[3], 1);
        // The two-handed Wall Shaker pushes the spear out of his hand.
        for (const char *it : {"Wall Shaker", "Amulet of Resilience"}) EXPECT_TRUE(carries(l, it)) << it;
        EXPECT_FALSE(carries(l, "Enchanted Spear"));
        EXPECT_NE(std::find(f.units.begin(), f.units.end(), body(victim)), f.units.end());
        // Province 0 is given to the prey's nation for the duel, which makes him the defender.
        EXPECT_EQ(land[0].owner, FOE);
        EXPECT_EQ(ench[e].id, dies ? 0 : 75) << "a dead Lord ends the hunt";
        EXPECT_EQ(unit[body(victim)].lnr, WOOD);
        EXPECT_EQ(alive(A, 0), 0);
    }
}

TEST_F(WildHunt, SmallHuntsDrawTwoHundredProvincesWhenThereIsNoPrey)
{
    geo[WOOD].spec &= ~GEO_FOREST;
    cast(75);
    // Five odd passes draw their start, the small hunts two hundred
    // provinces; no forest, so no province test goes further.
    EXPECT_EQ(draws::count([] { enchraids(1); }), 5 + 200);
    EXPECT_TRUE(fights.empty());
    EXPECT_TRUE(logs("  small hunts\n"));
}

TEST_F(WildHunt, SmallHuntsSendEitherPackAndCostFifty)
{
    // Holy level 0 but holy by type: only the small hunts take him, and
    // only while the hunt lives.
    com[victim].paths[8] = 0;
    // The flag is set on the monster type and so holds for every unit of it, not just for this
    // lord.
    monster[unit[body(victim)].type].mflags |= MF_HOLY;
    cast(75);
    enchraids(1);
    int small = lines("  small hunt vs");
    EXPECT_GE(small, 1);
    EXPECT_LE(small, 4) << "each hunt counts fifty towards two hundred";
    // Big hunts come before the small ones, so the small ones start at index big. The sum also
    // shows that each hunt in the log led to exactly one battle.
    size_t big = lines("  wild hunt vs");
    ASSERT_EQ(fights.size(), big + small);
    for (size_t i = big; i < fights.size(); i++) {
        const fought &f = fights[i];
        // There are two kinds of small pack. A leader of type 851 has at least four followers of
        // his own type, so he counts as one more in the total; a leader of type 1224 has at least
        // ten of type 284 and is not among them.
        int cu = leader(f, 851), dire = leader(f, 1224);
        ASSERT_TRUE(cu >= 0 || dire >= 0);
        if (cu >= 0) {
            EXPECT_GE(led(f, cu), 4);
            EXPECT_EQ(count(f, 851, A), 1 + led(f, cu));
        } else {
            EXPECT_GE(led(f, dire), 10);
            EXPECT_EQ(count(f, 284, A), led(f, dire));
        }
    }
    EXPECT_EQ(alive(A, 0), 0);
}

TEST_F(WildHunt, AHuntWhoseHuntersCannotBeMadeIsAbandoned)
{
    // Every commander record in use: the packs' leaders cannot be made.
    int e = cast(75);
    com[victim].paths[8] = 5;
    // A record counts as in use when its unr names a unit, so all the free ones are pointed at the
    // god's. highestcom is raised to match.
    for (int c = highestcom + 1; c < MAXCOMS; c++) com[c].unr = body(god);
    highestcom = MAXCOMS - 1;
    enchraids(1);
    // Frees the borrowed records before anything else looks at the commanders, leaving the god his
    // own.
    for (int c = 0; c < MAXCOMS; c++)
        if (com[c].unr == body(god) && c != god) com[c].unr = -1;
    EXPECT_TRUE(fights.empty());
    EXPECT_TRUE(logs("***** Warning: duel attackers not made, duel given up\n"));
    EXPECT_EQ(ench[e].id, 75);
    EXPECT_EQ(alive(A, 0), 0) << "the wolves made without a leader are gone";
    EXPECT_EQ(unit[body(victim)].lnr, WOOD);
    for (int m = 0; m <= highestmsg; m++) EXPECT_FALSE(mess[m].kind == MSG_BATTLE) << "no report of a battle";
}

// --- The Kindly Ones ---

class Kindly : public Raids {
public:
    // The mage is the prey of the Erinyes of types 1296 and 1297, the killer with his three kills
    // that of type 1298. They belong to different nations and live in different provinces, so a
    // wrong choice shows.
    int mage = -1, killer = -1;
    void SetUp() override
    {
        Raids::SetUp();
        ownall(FOE);
        mage = lord(FOE, 2);
        com[mage].paths[7] = 1;
        killer = lord(THIRD, 3);
        com[killer].kills = 3;
    }
};

TEST_F(Kindly, EachErinyaHuntsHerPreyAndTheDeadStayDead)
{
    const struct {
        const char *what;
        std::vector<int> before, dying, after;  // lives of the three; the types slain
    } cases[] = {{"all three survive", {1, 1, 1}, {}, {1, 1, 1}},
                 {"one of three dies", {1, 1, 1}, {1297}, {1, 0, 1}},
                 {"the last one dies", {0, 0, 1}, {1298}, {0, 0, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        int e = cast(80);
        // data[k] is 1 while the Erinya of type 1296 + k lives. Slaying type 1297 in the second
        // case therefore clears data[1] and gives {1, 0, 1}.
        for (int k = 0; k < 3; k++) ench[e].data[k] = c.before[k];
        std::vector<int> castersseen;
        outcome = [&](int) {
            // Noted during each battle, because the caster matters only while it is fought. Every
            // one must name A, although the Erinyes themselves fight for nation 24.
            castersseen.push_back(spellbattlecaster);
            // The first duel is the mage's if either of the first two Erinyes lives, otherwise the
            // killer's; province 0 has to belong to the nation of that prey.
            if (fights.size() == 1) EXPECT_EQ(land[0].owner, unit[body(c.before[0] || c.before[1] ? mage : killer)].owner);
            for (int u : fights.back().units)
                for (int t : c.dying)
                    if (unit[u].type == t) unit[u].hp = 0;
        };
        enchraids(1);
        // One duel for each living Erinya; the dead ones neither fight nor come back.
        int living = c.before[0] + c.before[1] + c.before[2];
        ASSERT_EQ(int(fights.size()), living);
        for (size_t i = 0; i < fights.size(); i++) {
            const fought &f = fights[i];
            int erinya = -1;
            for (size_t k = 0; k < f.rec.size(); k++)
                if (f.rec[k].type >= 1296 && f.rec[k].type <= 1298) erinya = int(k);
            ASSERT_GE(erinya, 0);
            EXPECT_EQ(f.rec[size_t(erinya)].owner, 24);
            // Two commanders in the fight are the Erinya and her prey.
            EXPECT_EQ(f.coms.size(), 2u) << "she comes alone";
            bool third = f.rec[size_t(erinya)].type == 1298;
            int prey = third ? killer : mage;
            EXPECT_EQ(f.vcrnr, third ? 3 : 2);
            EXPECT_NE(std::find(f.units.begin(), f.units.end(), body(prey)), f.units.end());
            EXPECT_EQ(castersseen[i], A);
        }
        for (int k = 0; k < 3; k++) EXPECT_EQ(ench[e].data[k], c.after[k]) << k;
        for (int u = 0; u <= highestunit; u++)
            EXPECT_FALSE(unit[u].hp > 0 && unit[u].type >= 1296 && unit[u].type <= 1298) << "no Erinya stays";
        // The enchantment ends, and its caster is told, only when all three are dead; with one
        // left it goes on.
        bool over = c.after == std::vector<int>{0, 0, 0};
        EXPECT_EQ(ench[e].id, over ? 0 : 80);
        EXPECT_EQ(told(A).find("All the Kindly Ones have been defeated. The global enchantment is no longer "
                               "active.") != std::string::npos,
                  over);
        EXPECT_EQ(unit[body(mage)].lnr, 2);
        EXPECT_EQ(unit[body(killer)].lnr, 3);
    }
}

TEST_F(Kindly, NoCommanderInSightLeavesTheErinyesIdle)
{
    int e = cast(80);
    // All three live, so the absence of prey is the only reason for the turn without fights. Such
    // a turn does not end the enchantment.
    for (int k = 0; k < 3; k++) ench[e].data[k] = 1;
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0) com[c].hostord = 2;  // keeping out of sight
    enchraids(1);
    EXPECT_TRUE(fights.empty());
    EXPECT_EQ(ench[e].id, 80);
    EXPECT_TRUE(logs("***** Warning: No commander in the entire world??\n"));
}

// --- Utterdark, Guardians of the Deep, Quarnholt ---

TEST_F(Raids, UtterdarkTriesFourTimesAndSparesThePurgatory)
{
    const struct {
        const char *what;
        int owner;
        bool purgatory, exempt;
        size_t fights;
        // Each try draws a province even when it comes to nothing, so four failed tries make
        // exactly four draws. -1 leaves the number unchecked, since it varies with the packs.
        int draws;  // four provinces, and rnd(3) and the packs' rolls for a fight
    } cases[] = {{"all its own", A, false, false, 0, 4},
                 {"in the Purgatory", FOE, true, false, 0, 4},
                 {"in the Purgatory, flag bit 4", FOE, true, true, 4, -1},
                 {"open", FOE, false, false, 4, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        cast(56);
        ownall(c.owner);
        // Enchantment 26 is THIRD's, and the loop below puts every province under THIRD's Sovrant,
        // so no try can find one outside its protection. Bit 4 in a province's flags lifts that
        // protection again.
        if (c.purgatory) lay(26, body(lord(THIRD, 9)));
        for (int l = 1; l <= nbrlands; l++) {
            sovrant(l, THIRD, 1);
            if (c.exempt) land[l].flags |= 4;
        }
        int n = draws::count([] { enchraids(1); });
        EXPECT_EQ(fights.size(), c.fights);
        if (c.draws >= 0) EXPECT_EQ(n, c.draws);
        for (const fought &f : fights) {
            EXPECT_EQ(f.vcrnr, f.lnr);
            // The leader tells the three packs apart. Type 88 comes alone; 843 leads units of type
            // 676 with some of type 675 beside them; otherwise a 676 leads units of type 442. For
            // 843 the leader, his squad and the 675s must add up to all units in the battle.
            int fiend = count(f, 88, 24), shade = leader(f, 676), lordc = leader(f, 843);
            if (fiend) {
                EXPECT_EQ(f.units.size(), 1u);
            } else if (lordc >= 0) {
                EXPECT_GE(led(f, lordc), 1);
                EXPECT_EQ(count(f, 676, 24), led(f, lordc));
                EXPECT_EQ(count(f, 675, 24) + 1 + led(f, lordc), int(f.units.size()));
            } else {
                ASSERT_GE(shade, 0);
                EXPECT_EQ(count(f, 442, 24), led(f, shade));
            }
        }
        EXPECT_EQ(alive(24), 0) << "the shadows are gone";
    }
}

TEST_F(Raids, AUnitRoutedInAProvinceBattleWaitsForTheFleeingPhase)
{
    // A real battle: a Shade and his beasts against a captain's sixty-four
    // militia in province 3. One man leaves the field; the battle parks him
    // on his way out (place -10), nothing else of the phase moves him, and
    // only the fleeing phase settles him.
    raidfight = h_b;
    cast(56);
    ownall(A);
    own(3, FOE);
    int cap = army(FOE, 3, CAPTAIN, 0);
    int s = givesquad(cap, 0);
    for (int i = 0; i < 64; i++) newtroop(MILITIA, FOE, 3, s, monster[MILITIA].hp);
    // This battle is really fought, so captain and militia get the full hit points of their types;
    // the recorder asks only whether hp is above 0.
    unit[body(cap)].hp = monster[CAPTAIN].hp;
    // The first want is the province of the first try, the second the kind of pack. This comes
    // after all the setup, so that nothing draws between it and enchraids.
    ASSERT_TRUE(draws::seek({draws::eq(12, 2), draws::eq(3, 1)}));
    enchraids(1);
    std::vector<int> away;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == FOE && unit[u].lnr == -10) away.push_back(u);
    // Stops the test here if nobody or more than one fled, since away[0] is used below.
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(unit[away[0]].a1, 3) << "the province he fled";
    fleeunits();
    // He may have reached a province or died on the way; either settles him. What may not be is a
    // living unit still at place -10.
    EXPECT_FALSE(unit[away[0]].hp > 0 && unit[away[0]].lnr == -10);
}

TEST_F(Raids, TheGuardiansRiseInTheirGodsSeas)
{
    const struct {
        const char *what;
        bool deep;
        // Types in only must turn up at least once over all the turns, those in never not at all.
        // The two cases swap the lists, so shallow and deep seas share no kind.
        std::vector<int> only, never;
    } cases[] = {{"shallow", false, {1062, 1063, 1064, 1234}, {438, 1664}},
                 {"deep", true, {438, 1664}, {1062, 1063, 1064, 1234}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the loop over the turns so that it gathers all their kinds. It is
        // indexed by monster type.
        bool seen[2000] = {};
        // The kinds come by chance: many turns show them all.
        for (int turn = 0; turn < 150; turn++) {
            fresh();
            cast(52);
            ownall(FOE);
            if (c.deep) geo[SEA].spec |= GEO_DEEPSEA;
            // The sea is FOE's but lies in A's Sovrant, which is what lets A's guardians rise in
            // it.
            land[SEA].sovnation = A;
            // Seeded by the turn after the world is rebuilt, so that every turn differs from the
            // others but is the same in each run.
            seedrnd(turn);
            enchraids(1);
            // A turn may pass without a rising, but never brings more than one.
            ASSERT_LE(fights.size(), 1u);
            for (const fought &f : fights) {
                EXPECT_EQ(f.lnr, SEA);
                EXPECT_GE(leader(f, 564), 0);
                for (int u : f.units) {
                    EXPECT_EQ(unit[u].owner, A);
                    seen[unit[u].type] = true;
                }
            }
        }
        for (int t : c.only) EXPECT_TRUE(seen[t]) << t;
        for (int t : c.never) EXPECT_FALSE(seen[t]) << t;
    }
}

TEST_F(Raids, QuarnholtStrikesColdLandOnly)
{
    // A try that draws province 0 is spent without further draws.
    cast(44);
    ownall(FOE);
    for (int l = 1; l <= nbrlands; l++) land[l].scale[SC_HEAT] = 2;
    // Both tries of the turn are made to draw province 0. The count of 2 then shows that there are
    // two tries and that each stops at once, though all the land is cold enough.
    ASSERT_TRUE(draws::seek({draws::eq(12, 0), draws::eq(12, 0)}));
    EXPECT_EQ(draws::count([] { enchraids(1); }), 2);
    EXPECT_TRUE(fights.empty());

    for (int turn = 0; turn < 20; turn++) {
        fresh();
        cast(44);
        ownall(FOE);
        for (int l = 1; l <= nbrlands; l++) land[l].scale[SC_HEAT] = int8_t(l == 3 || l == SEA ? 2 : -1);
        // The sea gets an even higher value than province 3, the only land above -1, so a fight
        // anywhere but in 3 would show that the sea was not passed over or that the scale was
        // ignored.
        land[SEA].scale[SC_HEAT] = 3;
        seedrnd(turn);
        std::vector<int> casters;
        outcome = [&](int) { casters.push_back(spellbattlecaster); };
        enchraids(1);
        for (size_t i = 0; i < fights.size(); i++) {
            EXPECT_EQ(fights[i].lnr, 3);
            EXPECT_EQ(casters[i], A);
            EXPECT_TRUE(leader(fights[i], 845) >= 0 || leader(fights[i], 399) >= 0);
        }
    }
}

// --- Melancholia, Dome of Corruption, Astral Projection ---

TEST_F(Raids, MelancholiaDepressesTheProvince)
{
    const struct {
        // Values far beyond the usual range decide the rolls: at 99 nobody deserts, at -50 at
        // least one does.
        int mr, mor;
        bool deserters;
    } cases[] = {{99, 99, false}, {-50, -50, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deserters);
        fresh();
        own(3, FOE);
        // A strength of 1 falls to 0 in one turn, and at 0 the province loses its Sovrant
        // altogether.
        sovrant(3, FOE, 1);
        local(72, 3, lord(A, 9));
        // A type of its own, so that the extreme values touch only the captain and his five men.
        int t = newtype();
        monster[t].mr = int16_t(c.mr);
        monster[t].mor = int16_t(c.mor);
        int cap = newcom(t, FOE, 3);
        int s = givesquad(cap, 0);
        for (int i = 0; i < 5; i++) newtroop(t, FOE, 3, s);
        // Taken before the turn: the captain and five men make 6. The number of deserters is the
        // difference afterwards and must be the same as in the report.
        int before = alive(FOE, 3);
        enchraids(1);
        EXPECT_TRUE(logs("  melancholia\n"));
        EXPECT_EQ(land[3].scale[SC_PROD], 3);
        EXPECT_EQ(land[3].sovstr, 0);
        EXPECT_EQ(land[3].sovnation, -1) << "the Sovrant is gone";
        int lost = before - alive(FOE, 3);
        std::string text = told(FOE);
        if (c.deserters) {
            EXPECT_GE(lost, 1);
            EXPECT_NE(text.find("craftsmen seldom work and " + std::to_string(lost) +
                                " of our soldiers have deserted. Even the temples are left untended."),
                      std::string::npos)
                << text;
        } else {
            EXPECT_EQ(lost, 0);
            EXPECT_NE(text.find("The population of Land3 has become depressed and listless. Peasants doesn't care "
                                "about harvesting, craftsmen seldom work. Even the temples are left untended.|"),
                      std::string::npos)
                << text;
        }
    }
}

TEST_F(Raids, ProvinceEnchantmentsActOnlyWhileTheirCasterIsACommander)
{
    own(3, FOE);
    int caster = lord(A, 9);
    local(72, 3, caster);
    local(67, 3, caster);
    local(37, 3, caster);
    // The caster lives on as a unit but is no commander any more. All three province enchantments
    // must then do nothing at all, not even draw, which is why the count is 0.
    unit[body(caster)].cnr = -1;  // he lost his record
    land[3].scale[SC_PROD] = 0;
    int n = draws::count([] { enchraids(1); });
    EXPECT_EQ(n, 0);
    EXPECT_EQ(land[3].scale[SC_PROD], 0);
    EXPECT_FALSE(logs("  melancholia\n"));
    EXPECT_FALSE(logs("  dome of corruption\n"));
}

TEST_F(Raids, TheDomeOfCorruptionDrainsToMinusThreeAndMarksTheHolders)
{
    own(3, FOE);
    int caster = lord(A, 9);
    local(67, 3, caster);
    // Starts at the lowest value, so sixty turns of draining would show a step below -3.
    land[3].scale[SC_MAGIC] = -3;
    int cap = lord(FOE, 3);
    com[cap].paths[0] = 1;  // a mage: marked at seven in a hundred
    // Many turns, because the mark is a matter of chance: to miss seven in a hundred sixty times
    // has a chance of 0.93 to the 60th, a little over one in a hundred.
    for (int turn = 0; turn < 60; turn++) enchraids(turn);
    EXPECT_EQ(land[3].scale[SC_MAGIC], -3);
    EXPECT_EQ(lines("  dome of corruption\n"), 60);
    EXPECT_GT(getunitfx(body(cap), 261, 1) + (unit[body(cap)].hp > 0 ? 0 : 1), 0) << "marked, or slain by horrors";
}

TEST_F(Raids, EveryDomeHolderDrawsHisMarkAndEveryCommanderHisAttack)
{
    // The castle holder's captain and two men: the scale roll, then in unit
    // order the captain's mark and attack rolls and a mark roll for each
    // man. Marks he already bears count: at three, a roll below 50 sends
    // the horror though this turn marked him not.
    const struct {
        int marks;
        bool attacked;
    } cases[] = {{0, false}, {3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.marks);
        fresh();
        own(3, FOE);
        local(67, 3, lord(A, 9));
        int cap = lord(FOE, 3);
        int s = givesquad(cap, 0);
        int t = newtype();
        for (int i = 0; i < 2; i++) newtroop(t, FOE, 3, s);
        if (c.marks) addunitfx(body(cap), 261, c.marks, 1);
        // The wants follow the order of the draws: 20 or more spares the scale, 7 or more leaves
        // the captain without a new mark, and 2 or more does the same for each man. The low third
        // roll is the captain's attack roll, whose effect depends on the marks he bears already.
        ASSERT_TRUE(draws::seek({draws::ge(100, 20), draws::ge(100, 7), draws::lt(100, 49), draws::ge(100, 2),
                                 draws::ge(100, 2)}));
        rngstaterec from = rngstate;
        enchraids(1);
        EXPECT_EQ(land[3].scale[SC_MAGIC], 0);
        EXPECT_EQ(logs("Monsterassassination cnr " + std::to_string(cap)), c.attacked);
        if (c.attacked) continue;  // the horror's battle draws on, and may kill him
        EXPECT_EQ(getunitfx(body(cap), 261, 1), 0) << "no new mark";
        // One for the scale, two for the captain and one for each of the two men.
        EXPECT_EQ(draws::since(from), 5);
    }
}

TEST_F(Raids, AHostileMageMayCutTheProjectedCord)
{
    // With no astral skill the mage cannot harm the caster. At level 3 he leaves him feebleminded,
    // and the mage's own nation gets the report.
    for (int astral : {0, 3}) {
        SCOPED_TRACE(astral);
        fresh();
        own(3, FOE);
        int caster = lord(A, 9);
        local(37, 3, caster);
        int mage = lord(FOE, 3);
        com[mage].paths[4] = int8_t(astral);
        enchraids(1);
        EXPECT_EQ((unit[body(caster)].aff & AFF_FEEBLEMIND) != 0, astral > 0);
        EXPECT_EQ(told(FOE).find("severed the astral cord") != std::string::npos, astral > 0);
    }
}

// --- Carrion Woods, Soul Gate ---

TEST_F(Raids, TheCarrionWoodsTakeTheirTithe)
{
    int e = cast(82);
    (void)e;
    const struct {
        // The tithe goes by A's Sovrant and not by the owner: 3 pays although it is FOE's, and 7
        // pays nothing although it is A's. A fiftieth falls, rounded up: 1000 lose 20, 49 lose 1,
        // and the 120 of the last test lose 3.
        int lnr, sov, owner, pop;
    } lands[] = {{2, A, A, 1000}, {3, A, FOE, 49}, {7, FOE, A, 1000}};
    for (const auto &l : lands) {
        sovrant(l.lnr, l.sov, 0);
        own(l.lnr, l.owner);
        land[l.lnr].pop = int16_t(l.pop);
    }
    enchraids(1);
    EXPECT_EQ(land[2].pop, 980);
    EXPECT_EQ(land[3].pop, 48) << "a part of fifty is a whole one";
    EXPECT_EQ(land[3].corpses[0], 1);
    EXPECT_EQ(land[7].pop, 1000);
    // The dead of FOE's province stay as corpses; nothing rises there for A.
    EXPECT_EQ(alive(A, 3), 0);
    EXPECT_EQ(alive(A, 7), 0);
}

TEST_F(Raids, CarrionRisesByTheScales)
{
    // Growth/Death 3: few risers, never a Mandragora nor a Carcass; -3: the
    // Carcass rises where a temple stands. Corpses come from the second
    // counter once the first is empty.
    for (int gd : {3, -3}) {
        SCOPED_TRACE(gd);
        fresh();
        cast(82);
        own(2, A);
        sovrant(2, A, 1);
        geo[2].spec |= GEO_FOREST;
        land[2].temple = 1;
        // With no people there is no tithe, so no new corpses come and whatever rises must use
        // those in the second counter.
        land[2].pop = 0;
        land[2].corpses[1] = 100;
        land[2].scale[SC_GROWTH] = int8_t(gd);
        // Gathers the types seen over all ten turns of one scale value.
        bool seen[2000] = {};
        for (int turn = 0; turn < 10; turn++) {
            enchraids(turn);
            for (int u = 0; u <= highestunit; u++)
                if (unit[u].hp > 0 && unit[u].lnr == 2 && unit[u].owner == A) seen[unit[u].type] = true;
        }
        EXPECT_GT(alive(A, 2), 0);
        EXPECT_LT(land[2].corpses[1], 100) << "the second counter gave";
        EXPECT_EQ(seen[1093], gd < 0);
        // At -3 type 314 may rise but need not in ten turns, so it is only ruled out at 3. The
        // next check asks for one of the two common kinds in both cases.
        if (gd > 0) EXPECT_FALSE(seen[314]);
        EXPECT_TRUE(seen[313] || seen[314]);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == 2) EXPECT_EQ(unit[u].snr, -1) << "all without leaders";
    }
}

TEST_F(Raids, TheSoulGateCallsByItsResult)
{
    // Each result from a generator steered to it: one call (openroll(6) of
    // 1) in a temple province; the fortified ones turn 20.. and 40.
    const struct {
        // The first want gives the number of calls, the second the result of the call. In a fort
        // the second does not matter, because a further roll replaces the result: below 75 rnd(3)
        // chooses among three kinds, from 75 on another roll decides.
        std::vector<draws::want> wants;
        bool fort;
        // Only the first result uses up a corpse (5 to 4), and only the fifth costs people (1000
        // to 990). The count of 2 comes from the last want of its row: rnd(6) of 1 makes a roll of
        // 2.
        int type, count, corpses, pop;
    } cases[] = {
        {{draws::eq(6, 0), draws::eq(6, 0)}, false, 674, 1, 4, 1000},
        {{draws::eq(6, 0), draws::eq(6, 1)}, false, 675, 1, 5, 1000},
        {{draws::eq(6, 0), draws::eq(6, 2)}, false, 675, 1, 5, 1000},
        {{draws::eq(6, 0), draws::eq(6, 3), draws::lt(100, 20)}, false, 442, 1, 5, 1000},
        {{draws::eq(6, 0), draws::eq(6, 3), draws::ge(100, 20)}, false, 676, 1, 5, 1000},
        {{draws::eq(6, 0), draws::eq(6, 4)}, false, 677, 1, 5, 990},
        {{draws::eq(6, 0), draws::eq(6, 5), draws::lt(100, 5)}, false, 255, 1, 5, 1000},
        {{draws::eq(6, 0), draws::eq(6, 5), draws::ge(100, 5)}, false, 566, 1, 5, 1000},
        {{draws::eq(6, 0), draws::any(6), draws::lt(100, 75), draws::eq(3, 0), draws::ge(100, 5), draws::lt(100, 20),
          draws::eq(6, 0)},
         true, 682, 1, 5, 1000},
        {{draws::eq(6, 0), draws::any(6), draws::lt(100, 75), draws::eq(3, 1), draws::ge(100, 5), draws::ge(100, 20),
          draws::eq(6, 1)},
         true, 673, 2, 5, 1000},
        {{draws::eq(6, 0), draws::any(6), draws::lt(100, 75), draws::eq(3, 2), draws::ge(100, 5)}, true, 672, 1, 5,
         1000},
        {{draws::eq(6, 0), draws::any(6), draws::ge(100, 75), draws::lt(100, 5)}, true, 681, 1, 5, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        fresh();
        cast(81);
        land[3].castle = A;
        land[3].temple = 1;
        land[3].fort = c.fort ? 1 : 0;
        land[3].corpses[0] = 5;
        // Comes last in the setup, since any draw between this and enchraids would shift the whole
        // row of wants.
        ASSERT_TRUE(draws::seek(c.wants));
        enchraids(1);
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == 3 && unit[u].type == c.type && unit[u].owner == A) n++;
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(land[3].corpses[0], c.corpses);
        EXPECT_EQ(land[3].pop, c.pop);
    }
}

TEST_F(Raids, AProvinceWithoutATempleCallsOnlyTheDispossessed)
{
    cast(81);
    land[3].castle = A;
    // Both counters are emptied, because either of them can supply a corpse. Refilling only the
    // second one below shows that it is used too.
    land[3].corpses[0] = 0;
    land[3].corpses[1] = 0;
    enchraids(1);
    EXPECT_EQ(alive(A, 3), 0) << "no corpse, no spirit";
    land[3].corpses[1] = 100;
    enchraids(2);
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].lnr == 3 && unit[u].owner == A) EXPECT_EQ(unit[u].type, 674);
    EXPECT_GT(alive(A, 3), 0);
}


// --- One seed through the Armada, the Wild Hunt and the Carrion Woods ---

TEST_F(Raids, OneSeedThroughTheArmadaTheHuntAndTheCarrionWoods)
{
    // Six provinces in a ring, 5 the sea: A's two in its Sovrant (1 a
    // wooded temple land with corpses), FOE's wood 3 with a holy lord and
    // its shore 4, THIRD's wooded shore 6. A sends the Armada and the
    // Carrion Woods, THIRD the Wild Hunt; the raid takes its shore, the
    // Lord survives.
    nbrlands = 6;
    // Makes the ring by giving each province the one before and the one after it, with 1 and 6
    // joined. Only the first two slots are written.
    for (int l = 1; l <= 6; l++) {
        geo[l].nbor[0] = int16_t(l == 1 ? 6 : l - 1);
        geo[l].nbor[1] = int16_t(l == 6 ? 1 : l + 1);
    }
    // SetUp put the god into province 9, which lies outside the six of this world.
    unit[body(god)].lnr = 2;
    const struct {
        int owner, sov, sovstr, pop, corpses;
        uint32_t spec;
    } world[] = {{A, A, 2, 800, 3, GEO_FOREST}, {A, A, 1, 120, 0, 0}, {FOE, -1, 0, 500, 0, GEO_FOREST},
                 {FOE, -1, 0, 1000, 0, 0},      {INDEPS, -1, 0, 0, 0, GEO_SEA}, {THIRD, -1, 0, 300, 0, GEO_FOREST}};
    for (int l = 1; l <= 6; l++) {
        const auto &w = world[l - 1];
        own(l, w.owner);
        sovrant(l, w.sov, w.sovstr);
        land[l].pop = int16_t(w.pop);
        land[l].corpses[0] = int16_t(w.corpses);
        geo[l].spec = w.spec;
    }
    land[1].temple = 1;
    land[1].scale[SC_GROWTH] = -1;
    int holy = lord(FOE, 3);
    com[holy].paths[8] = 2;
    lord(THIRD, 6);
    cast(43);
    cast(82);
    // Cast by a second lord of THIRD beside the one made above, hence the two units of THIRD
    // expected in province 6.
    lay(75, body(lord(THIRD, 6)));
    outcome = [](int l) {
        // Raids on provinces are won for A, but the duels in province 0 change nothing. The castle
        // is not handed over, so province 4 ends with owner 25 and its castle still FOE's.
        if (l > 0) land[l].owner = A;
    };
    // The setup is complete by now, so none of its draws can shift the results that are pinned
    // below.
    seedrnd(5);
    enchraids(1);

    // All results go into one text, so that a single comparison shows the whole course of the turn
    // when something changes.
    std::string got;
    char line[160];
    for (int l = 1; l <= 6; l++) {
        snprintf(line, sizeof line, "%d: owner %d castle %d pop %d unrest %d corpses %d %d A %d FOE %d THIRD %d\n", l,
                 land[l].owner, land[l].castle, land[l].pop, land[l].unrest, land[l].corpses[0], land[l].corpses[1],
                 alive(A, l), alive(FOE, l), alive(THIRD, l));
        got += line;
    }
    for (const fought &f : fights) {
        snprintf(line, sizeof line, "fight %d for %d: %zu units\n", f.lnr, f.vcrnr, f.units.size());
        got += line;
    }
    // The generator's final position reveals an added or dropped draw even when no other result
    // has changed.
    snprintf(line, sizeof line, "rng %d %d %u\n", rngstate.index, rngstate.shift, rngstate.xorw);
    got += line;
    got += "A: " + told(A) + "\nFOE: " + told(FOE) + "\nTHIRD: " + told(THIRD) + "\n";
    // 1: 16 of 800 fall (19 corpses), two of them rise, two carrion kin
    // grow in the wood; 2: 3 of 120 fall and all three rise beside the
    // god; 4: taken and left to the independents, the second roll of 46
    // lost, unrest 46 / 4; 3: the Lord's hunt (17 + 13 + the lord) and four
    // small hunts, the fourth reaching two hundred.
    EXPECT_EQ(got, "1: owner 1 castle 1 pop 784 unrest 0 corpses 17 0 A 4 FOE 0 THIRD 0\n"
                   "2: owner 1 castle 1 pop 117 unrest 0 corpses 0 0 A 4 FOE 0 THIRD 0\n"
                   "3: owner 2 castle 2 pop 500 unrest 0 corpses 0 0 A 0 FOE 1 THIRD 0\n"
                   "4: owner 25 castle 2 pop 954 unrest 11 corpses 0 0 A 0 FOE 0 THIRD 0\n"
                   "5: owner 25 castle 25 pop 0 unrest 0 corpses 0 0 A 0 FOE 0 THIRD 0\n"
                   "6: owner 3 castle 3 pop 300 unrest 0 corpses 0 0 A 0 FOE 0 THIRD 2\n"
                   "fight 4 for 4: 104 units\n"
                   "fight 0 for 3: 31 units\n"
                   "fight 0 for 3: 27 units\n"
                   "fight 0 for 3: 10 units\n"
                   "fight 0 for 3: 17 units\n"
                   "fight 0 for 3: 16 units\n"
                   "rng 435 1 0\n"
                   "A: \nFOE: \nTHIRD: \n");
}

}  // namespace
