/*
 * Tests the arena death match and the enchantment phase that announces it. The Arena fixture puts
 * a stub in the arenafight hook, so deathmatch() runs with scripted deaths while the stub records
 * who met whom; the later tests use the plain enchantment world, where bouts, expiry and
 * announcements run for real. Champions are commanders whose hostord is ORD_DEATHMATCH;
 * deathmatch() settles the match among them and endmatchorders() then clears the orders. Where
 * chance matters, a test first seeks a generator state that gives the wanted draws and then counts
 * how many were used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "host/tests/draws.h"
#include "host/magic/wishes.h"
#include "host/tests/enchworld.h"

namespace {

// What a faked bout does: who of the two dies.
std::function<void(int bout, int a, int b)> bout;
std::vector<std::pair<int, int>> fought;
// Stands in for the fight. The pair is recorded before the script runs, so a bout counts whatever
// the script does. With no script set nobody dies; calling an empty std::function would throw,
// hence the check.
void fakefight(int n, int a, int b)
{
    fought.push_back({a, b});
    if (bout) bout(n, a, b);
}

class Arena : public EnchWorld {
public:
    void SetUp() override
    {
        EnchWorld::SetUp();
        fought.clear();
        bout = nullptr;
        // Must follow the base SetUp and come before deathmatch(), or bouts would not reach the
        // stub and fought would stay empty.
        arenafight = fakefight;
    }
    void TearDown() override
    {
        // The script is a global of this test file and outlives the fixture, so it is dropped here
        // to keep it out of the next test.
        bout = nullptr;
        EnchWorld::TearDown();
    }
    // Puts a lord of the nation in province lnr and enters him for the match. The result is a
    // commander index; body() turns it into the unit index that hp and xp need.
    int champion(int nation, int lnr)
    {
        int c = lord(nation, lnr);
        com[c].hostord = ORD_DEATHMATCH;
        return c;
    }
    static void kill(int c) { unit[body(c)].hp = 0; }
    // Gives each row of a case table a new world inside one test. It also empties fought and bout,
    // so a script has to be set after this call.
    void fresh()
    {
        TearDown();
        SetUp();
    }
    static bool holds(int c, int it)
    {
        for (int16_t s : com[c].items)
            if (s == it) return true;
        return false;
    }
};

TEST_F(Arena, OneChampionWinsUnfoughtAndTakesThePrize)
{
    int c = champion(2, 4);
    // A bystander of another nation holds the prize beforehand, so the match must take it from him
    // and not just create one for the winner.
    int keeper = lord(3, 5);
    com[keeper].items[0] = TRIDENT;
    int xp = unit[body(c)].xp;
    deathmatch();
    EXPECT_TRUE(fought.empty());
    EXPECT_EQ(unit[body(c)].xp, xp + 100);
    EXPECT_TRUE(holds(c, TRIDENT));
    EXPECT_FALSE(holds(keeper, TRIDENT));
    EXPECT_NE(told(3).find("disappered"), std::string::npos) << told(3);
    std::string result = "Arena Death Match result\n\nThe death match was won by " + std::string(com[c].name) +
                         " fighting for " + nation[2].name + ". Congratulations!|";
    // Nation 1 sent no champion and still gets the result.
    for (int n : {1, 2}) EXPECT_NE(told(n).find(result), std::string::npos) << n << told(n);
    EXPECT_EQ(told(INDEPS), "") << "only human players hear of it";
    EXPECT_TRUE(logs("  " + std::string(com[c].name) + " won the death match\n"));
    endmatchorders();
    EXPECT_EQ(com[c].hostord, 0);
}

TEST_F(Arena, BoutsUntilOneIsLeft)
{
    struct Case {
        const char *what;
        std::vector<int> nations;  // of the champions, in commander order
        bool sametwo;              // the two of one nation meet first
    };
    const Case cases[] = {
        {"two of one nation: one goes home, the other wins", {2, 2}, true},
        {"three nations: the loser of each bout dies", {1, 2, 3}, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        std::vector<int> cs;
        // The size is read before the push, so the champions stand in provinces 4, 5, 6 in
        // commander order.
        for (int n : k.nations) cs.push_back(champion(n, 4 + int(cs.size())));
        // The second fighter always dies, so each bout removes exactly one champion and three
        // champions need two bouts.
        bout = [](int, int, int b) { unit[com[b].unr].hp = 0; };
        deathmatch();
        int winners = 0, win = -1;
        // Being alive is not enough to be the winner: of two champions of one nation the one sent
        // home lives too. Holding the trident tells them apart.
        for (int c : cs)
            if (unit[body(c)].hp > 0 && holds(c, TRIDENT)) winners++, win = c;
        EXPECT_EQ(winners, 1);
        if (k.sametwo) {
            EXPECT_TRUE(logs("***** Warning: nation 2 has two champs\n"));
            // Two of one nation never reach the fight hook, yet the pairing is still logged, so
            // the count of log lines below is 1 here as well.
            EXPECT_TRUE(fought.empty());
            EXPECT_EQ(com[cs[0] == win ? cs[1] : cs[0]].hostord, 0) << "sent home";
        } else {
            EXPECT_EQ(fought.size(), cs.size() - 1);
            for (auto [a, b] : fought) EXPECT_NE(a, b);
        }
        EXPECT_EQ(count(logtext(), "  Arena fight "), int(cs.size()) - 1);
        EXPECT_TRUE(logs("Death match resolved\n"));
    }
}

TEST_F(Arena, TheDrawsPickAThenRedrawB)
{
    int c[3] = {champion(1, 4), champion(2, 5), champion(3, 6)};
    // a = rnd(3) gives 1; b draws 1 again, then 0.
    ASSERT_TRUE(draws::seek({draws::eq(3, 1), draws::eq(3, 1), draws::eq(3, 0)}));
    // Copied after the seek, so that drawsfrom() counts only what deathmatch() itself draws.
    rngstaterec from = rngstate;
    // Both die, which leaves c[2] alone. He wins without another bout, so the total stays at three
    // draws.
    bout = [](int, int a, int b) {
        unit[com[a].unr].hp = 0;
        unit[com[b].unr].hp = 0;
    };
    deathmatch();
    ASSERT_EQ(fought.size(), 1u);
    // The draws index the champions in commander order: 1 is c[1], the repeated 1 is refused
    // because a cannot meet himself, and 0 is c[0].
    EXPECT_EQ(fought[0], std::make_pair(c[1], c[0]));
    EXPECT_TRUE(logs("  Arena fight " + std::to_string(c[1]) + " vs " + std::to_string(c[0]) + "\n"));
    EXPECT_EQ(drawsfrom(from), 3) << "a, then b until it differs";
    EXPECT_TRUE(holds(c[2], TRIDENT)) << "the one left wins";
}

TEST_F(Arena, AWinnerWithTheChampionsMarkGainsOnlyExperience)
{
    addfx(TRIDENT, 239, 1);
    int c = champion(2, 4);
    // The winner carries the trident before the match. He still gets his 100 experience, keeps the
    // item, and his nation hears of no disappearance.
    com[c].items[0] = TRIDENT;
    int other = lord(3, 5);
    int xp = unit[body(c)].xp;
    deathmatch();
    EXPECT_EQ(unit[body(c)].xp, xp + 100);
    EXPECT_TRUE(holds(c, TRIDENT));
    EXPECT_EQ(told(2).find("disappered"), std::string::npos) << told(2);
    EXPECT_FALSE(holds(other, TRIDENT));
}

TEST_F(Arena, NoWinnerWithoutAChampion)
{
    struct Case {
        const char *what;
        std::function<void(Arena &)> make;
    };
    const Case cases[] = {
        {"nobody came", [](Arena &) {}},
        {"the only champion is dead", [](Arena &w) { kill(w.champion(2, 4)); }},
        {"champions who never fall are stopped", [](Arena &w) {
             w.champion(1, 4);
             w.champion(2, 5);
             w.champion(3, 6);
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        k.make(*this);
        deathmatch();
        for (int n : {1, 2, 3}) EXPECT_EQ(told(n).find("Arena Death Match result"), std::string::npos);
        for (int c = 0; c <= highestcom; c++) EXPECT_FALSE(holds(c, TRIDENT));
        endmatchorders();
        for (int c = 0; c <= highestcom; c++) EXPECT_EQ(com[c].hostord, 0) << "orders end, fought or not";
    }
    // The last case again, now for the limit itself: fresh() empties fought, so the 30 entries
    // come from this match alone.
    fresh();
    for (int n : {1, 2, 3}) champion(n, 3 + n);
    deathmatch();
    EXPECT_EQ(fought.size(), 30u);
    EXPECT_TRUE(logs("***** Warning: arena stopped after 30 bouts\n"));
}

// The bout itself, fought for real: the arena is made from province 0 for
// the two alone, every nation sees the battle, and both go home or lie dead.
TEST_F(EnchWorld, ABoutIsStagedInTheScratchProvince)
{
    int t = troop(2, 12);
    int a = newcom(t, 1, 4), b = newcom(t, 2, 6);
    // A soldier in the squad of a, standing with him in province 4. He must neither be taken to
    // the arena nor be hurt.
    int guard = newtroop(t, 1, 4, givesquad(a, 0));
    com[a].hostord = com[b].hostord = ORD_DEATHMATCH;
    int hp = unit[guard].hp;
    // Called directly, without deathmatch() or the stub. The 7 is the bout number, which shows up
    // again in the name of province 0.
    arenabout(7, a, b);
    EXPECT_EQ(arenabattle, 0);
    for (int c : {a, b}) {
        int u = body(c);
        // The fight is random, so either may die; only a survivor has to be back where he started,
        // a in 4 and b in 6.
        if (unit[u].hp > 0) EXPECT_EQ(unit[u].lnr, c == a ? 4 : 6);
    }
    EXPECT_EQ(unit[guard].lnr, 4) << "champions come alone";
    EXPECT_EQ(unit[guard].hp, hp);
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0) EXPECT_NE(unit[u].lnr, 0);
    EXPECT_STREQ(land[0].name, "The Arena (7)");
    EXPECT_GE(firstmsg(3), 0) << "an arena battle is reported to everyone";
}

TEST_F(EnchWorld, EnchantmentsRunOut)
{
    struct Case {
        int turns, after;
        bool ends;
    };
    // The count drops by one and the entry ends when it reaches 0 or, from 0, goes to -1. An entry
    // that starts at -1 is not counted down at all and stays.
    const Case cases[] = {{1000, 999, false}, {12, 11, false}, {1, 0, true}, {0, -1, true}, {-1, -1, false}};
    dbglevel = 1;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.turns);
        // Table, high mark and log are all cleared for each case; an expiry line left by an
        // earlier one would satisfy the log check.
        memset(ench, 0, sizeof ench);
        highestench = -1;
        remove("log.txt");
        int c = lord(2, 4);
        int e = lay(29, body(c), k.turns, 225);
        expireench();
        EXPECT_EQ(ench[e].id, k.ends ? 0 : 29);
        EXPECT_EQ(ench[e].nation, k.ends ? -1 : 2);
        if (!k.ends) EXPECT_EQ(ench[e].value, k.after);
        EXPECT_EQ(logs("  enchantment " + std::string(spell[225].name) + " has expired\n"), k.ends);
    }
}

TEST_F(EnchWorld, AMatchIsAnnounced)
{
    struct Case {
        int turn;
        bool request;
        bool lucky;  // rnd(100) would give below 7
        int draws;
        bool held;
    };
    // Without a request, turns 1, 2 and 3 make no draw, while 4 and 8 make one and need it below
    // 7. A request holds the match on whatever turn, with no draw.
    const Case cases[] = {
        {1, false, true, 0, false}, {2, false, true, 0, false}, {4, false, true, 1, true},
        {8, false, false, 1, false}, {3, false, true, 0, false}, {1, true, false, 0, true},
        {8, true, false, 0, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << k.turn << (k.request ? " requested" : ""));
        reset();
        // The cases that must not draw are given the opposite luck: turns 1 to 3 a lucky state,
        // requests an unlucky one. A stray draw that decided the match would then give the wrong
        // result.
        ASSERT_TRUE(draws::seek({k.lucky ? draws::lt(100, 7) : draws::ge(100, 7)}));
        rngstaterec from = rngstate;
        arenarequest = k.request;
        schedulematch(k.turn);
        EXPECT_EQ(drawsfrom(from), k.draws);
        EXPECT_EQ(arenarequest, 0);
        int e = findench(ENCH_ARENA, 0, -1);
        EXPECT_EQ(e >= 0, k.held);
        if (e >= 0) {
            EXPECT_EQ(ench[e].value, 1);
            EXPECT_EQ(ench[e].unr, -1);
        }
        for (int n : {0, 2, 25, 79})
            EXPECT_EQ(told(n).find("A death match competition is scheduled in the arena.") == 0, k.held) << n;
    }
    // A full list takes no announcement and sends nothing.
    reset();
    // Fills the table to its last slot, so there is no room for the arena entry. The request is
    // used up all the same.
    for (int e = 0; e < MAXENCH; e++) lay(10, -1);
    arenarequest = 1;
    schedulematch(1);
    EXPECT_EQ(findench(ENCH_ARENA, 0, -1), -1);
    EXPECT_EQ(highestmsg, -1);
    EXPECT_EQ(arenarequest, 0);
}

// A player's wish for a match is announced to every nation in the same
// turn's enchantments phase, even on the first turn.
TEST_F(EnchWorld, AWishedMatchIsAnnouncedThatTurn)
{
    int c = lord(2, 4);
    ASSERT_EQ(parsewish(c, "an arena match"), 1);
    fulfilwish(c, -1);
    ASSERT_EQ(arenarequest, 1);
    // Turn 1 never holds a match by chance, so the announcement can only come from the wish.
    host_ench(1);
    int e = findench(ENCH_ARENA, 0, -1);
    ASSERT_GE(e, 0);
    // Still 1 after the whole phase: the new entry is not run down in the turn it is laid.
    EXPECT_EQ(ench[e].value, 1);
    EXPECT_EQ(arenarequest, 0);
    for (int n = 0; n < MAXNATIONS; n++)
        EXPECT_EQ(told(n).find("A death match competition is scheduled in the arena."), 0u) << n;
}

TEST_F(EnchWorld, CorruptEntriesEndTheHost)
{
    struct Case {
        const char *what;
        std::function<void()> run;
        const char *fatal;
    };
    const Case cases[] = {
        {"strands without caster", [] { lay(79, -1); host_ench(1); }, "strands got no owner"},
        {"nexus without owner", [] { lay(19, -1); host_ench(1); }, "host_ench: no one owns nexus"},
        {"an enchantment of no spell", [] { lay(10, -1, 1, -1); expireench(); }, "expireench: bad spellnr"},
        {"an enchantment of a spell beyond the table", [] { lay(10, -1, 1, MAXSPELL); expireench(); },
         "expireench: bad spellnr"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The statement runs in a child process, since the host ends itself on such an entry. If
        // run() returns, exit(0) gives the wrong code and the test fails. The message is matched
        // against the child's stderr.
        EXPECT_EXIT(
            {
                k.run();
                exit(0);
            },
            testing::ExitedWithCode(1), k.fatal);
    }
}

}  // namespace
