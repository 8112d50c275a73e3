// The titles of pretender gods: which epithets a god may carry, how many,
// in which order and with which title words.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/epithets.h"
#include "core/state/scales.h"
#include "world/gods/title.h"
#include "world/tests/godworld.h"

namespace {

// Checks ge, which picks epithets for a god, writes the joined title into a Sovrant record and
// returns how many it counted. A test first replaces the epithet table with a few rows of text,
// then makes a god with makeone, seeds the random numbers and calls ge. Since the choice is
// random, titles gathers the distinct results over many seeds, so a test can demand an exact set
// or a rule that holds for each result. The later tests call the weighing and condition checks
// behind ge directly.
class Titles : public GodWorld {
public:
    // Index into com of the god made last. It is -1 until makeone has run, so makeone must come
    // before titles, which indexes com with it.
    int god = -1;
    // A god of strength s in a plain form (female when asked).
    int makeone(int strength, uint32_t flags = 0, int n = N)
    {
        god = makegod(godtype(100, 1, flags), n);
        com[god].sovstr = int8_t(strength);
        return god;
    }
    static std::string title(int n = N) { return sovrant[n].title; }
    // The titles the god gets over seeds 0..59.
    std::set<std::string> titles(int n = N)
    {
        std::set<std::string> all;
        for (int seed = 0; seed < 60; seed++) {
            // A fixed seed before each call makes the set the same on every run, so a failure can
            // be repeated.
            seedrnd(seed);
            ge(n, god);
            // The title lands in the record of the unit's owner, which need not be the nation n
            // passed to ge.
            all.insert(title(unit[com[god].unr].owner));
        }
        return all;
    }
};

TEST_F(Titles, AWeakGodStopsAfterOneEpithet)
{
    loadepithetsfrom("t", "\"Alpha\"\n\"Bravo\"\n\"Charlie\"\n\"Delta\"\n");
    makeone(1);
    for (int seed = 0; seed < 20; seed++) {
        seedrnd(seed);
        EXPECT_EQ(ge(N, god), 1) << seed;
        EXPECT_EQ(title().find(','), std::string::npos) << title();
    }
    // A strong one takes several, each once.
    com[god].sovstr = 8;
    seedrnd(3);
    int k = ge(N, god);
    EXPECT_GE(k, 3);
    std::string t = title();
    // Epithets are joined by commas, so three of them give two commas. This holds only while no
    // row of the table has a comma in its own text.
    EXPECT_EQ(int(std::count(t.begin(), t.end(), ',')), k - 1) << t;
}

TEST_F(Titles, WeightyEpithetsGoInFront)
{
    // The rows weigh 8 and 9 and stand lightest first, so table order would give the wrong title.
    // Fire 9 meets both conditions, and a set of one title means no seed changes the order.
    loadepithetsfrom("t", "\"Light\" fire=8\n\"Heavy\" fire=9\n");
    makeone(4);
    setpath(N, PATH_FIRE, 9);
    EXPECT_EQ(titles(), std::set<std::string>{"Heavy, Light"});
}

TEST_F(Titles, TitleWordsAndPronouns)
{
    struct Case {
        const char *row;
        uint32_t flags;
        int nation;
        std::set<std::string> want;
    };
    // "#" becomes a title word chosen by sex and nation, "!" becomes He or She. The sets are
    // compared whole, so each of the four words must turn up within the 60 seeds and no other may.
    const Case cases[] = {
        {"the Raging #", MF_FEMALE, N,
         {"the Raging Goddess", "the Raging Lady", "the Raging Queen", "the Raging Princess"}},
        {"the Raging #", 0, N, {"the Raging God", "the Raging Lord", "the Raging King", "the Raging Prince"}},
        {"# of Flames", 0, N, {"God of Flames", "Lord of Flames", "King of Flames", "Prince of Flames"}},
        {"# of Flames", MF_FEMALE, 34,
         {"Goddess of Flames", "Lady of Flames", "Empress of Flames", "Minister of Flames"}},
        {"the Rice #", 0, 5, {"the Rice God", "the Rice Lord", "the Rice Emperor", "the Rice Minister"}},
        {"! Who Stole the Fire", 0, N, {"He Who Stole the Fire"}},
        {"! Who Stole the Fire", MF_FEMALE, N, {"She Who Stole the Fire"}},
    };
    for (const Case &k : cases) {
        loadepithetsfrom("t", (std::string("\"") + k.row + "\"\n").c_str());
        makeone(1, k.flags, k.nation);
        EXPECT_EQ(titles(k.nation), k.want) << k.row << " nation " << k.nation;
    }
}

TEST_F(Titles, OneEpithetOfEachExclusiveGroup)
{
    // Charlie has no group and so is never shut out: it must be in every title, whichever of Alpha
    // and Bravo is taken.
    loadepithetsfrom("t", "\"Alpha\" group=1\n\"Bravo\" group=1\n\"Charlie\"\n\"Delta\" group=19\n");
    makeone(8);
    for (const std::string &t : titles()) {
        EXPECT_FALSE(t.find("Alpha") != std::string::npos && t.find("Bravo") != std::string::npos) << t;
        EXPECT_NE(t.find("Charlie"), std::string::npos) << t;
    }
}

TEST_F(Titles, AGroupTestedByARowThatFailsStaysUsed)
{
    // "Fiery" is weighty enough to be tested at once and marks group 2 before
    // its fire condition fails; "Calm" of the same group comes too late.
    loadepithetsfrom("t", "\"Fiery\" group=2 fire=6\n\"Calm\" group=2\n\"the Unforgiving #\"\n");
    makeone(6);
    for (const std::string &t : titles()) EXPECT_EQ(t.find("Calm"), std::string::npos) << t;
    // Without it "Calm" is taken.
    loadepithetsfrom("t", "\"Calm\" group=2\n\"the Unforgiving #\"\n");
    // Shows that the missing "Calm" above was due to the "Fiery" row and not to "Calm" being out
    // of reach. One seed out of 60 is enough, as the pick is random.
    bool calm = false;
    for (const std::string &t : titles()) calm = calm || t.find("Calm") != std::string::npos;
    EXPECT_TRUE(calm);
}

TEST_F(Titles, TheMinimumFallsOnEveryTry)
{
    // Only an epithet of no weight fits a strength 10 god: the minimum must
    // fall while the tries fail, or it never would be taken.
    loadepithetsfrom("t", "\"the Unforgiving #\"\n");
    makeone(10);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // random title word open.
    for (const std::string &t : titles()) EXPECT_EQ(t.rfind("the Unforgiving ", 0), 0u) << t;
    EXPECT_NE(logtext().find("k0 tries8 minimp8\n"), std::string::npos);
}

// The whole Sovrant record goes into the files: a title leaves no bytes of
// an older, longer one behind it.
TEST_F(Titles, NoBytesOfAnOlderTitleRemain)
{
    loadepithetsfrom("t", "\"Alone\"\n");
    makeone(1);
    // Fills all but the last byte, which stays as it was to end the string. ge then has to clear
    // everything after the five letters of "Alone", not just write one terminator.
    memset(sovrant[N].title, 'x', sizeof sovrant[N].title - 1);
    seedrnd(1);
    ge(N, god);
    EXPECT_EQ(title(), "Alone");
    for (size_t i = strlen("Alone"); i < sizeof sovrant[N].title; i++) ASSERT_EQ(sovrant[N].title[i], 0) << i;
}

TEST_F(Titles, TooFewEpithetsForTheTargetStillEnd)
{
    // A strength 10 god wants five or six epithets; the table holds one.
    loadepithetsfrom("t", "\"Alone\"\n");
    makeone(10);
    dbglevel = -1;
    seedrnd(4);
    // The result is the number of epithets taken, not the number wanted. ge has to give up by
    // itself here, or the test would never return.
    EXPECT_EQ(ge(N, god), 1);
    EXPECT_EQ(title(), "Alone");
}

TEST_F(Titles, NothingAcceptableMakesARulerOfNothing)
{
    loadepithetsfrom("t", "\"Never\" nation=3\n\"Nor\" fire=1\n");
    makeone(3);
    dbglevel = -1;
    seedrnd(1);
    // The fallback title also counts as 1, so the result alone does not tell it from a real
    // epithet.
    EXPECT_EQ(ge(N, god), 1);
    EXPECT_EQ(title(), "Ruler of nothing");
    loadepithetsfrom("t", "");
    seedrnd(1);
    EXPECT_EQ(ge(N, god), 1);
    EXPECT_EQ(title(), "Ruler of nothing");
}

TEST_F(Titles, EachConditionKind)
{
    struct Case {
        const char *what;
        const char *conds;
        std::function<void(int c)> meet;  // makes the condition hold on a god that fails it
        std::function<void(int c)> fail = nullptr;  // for a condition the plain god meets
    };
    // Each condition fails on the god set up below, often by just one: strength 4 against 5,
    // nature 1 against 2, Turmoil 1 against 2, Drain 2 against 3. Positive scale values mean
    // Turmoil, Drain and Death, negative ones Order and Heat. The elements case sets three paths
    // only, because fire is already 1.
    const Case cases[] = {
        {"strength", "sovrant=5", [](int c) { com[c].sovstr = 5; }},
        {"male", "gender=male", [](int c) { monster[unit[com[c].unr].type].mflags &= ~MF_FEMALE; }},
        {"female", "gender=female", [](int c) { monster[unit[com[c].unr].type].mflags |= MF_FEMALE; },
         [](int c) { monster[unit[com[c].unr].type].mflags &= ~MF_FEMALE; }},
        {"nation", "nation=70", [](int c) { unit[com[c].unr].owner = N; }},
        {"fear", "fear=5", [](int c) { typefx(unit[com[c].unr].type, UFX_FEAR, 5); }},
        {"awe", "awe=1", [](int c) { typefx(unit[com[c].unr].type, UFX_AWE, 2); }},
        {"strength of body", "strength=20", [](int c) { monster[unit[com[c].unr].type].str = 22; }},
        {"undead", "undead=1", [](int c) { monster[unit[com[c].unr].type].mflags |= MF_UNDEAD; }},
        {"not demon", "demon=0", [](int c) { monster[unit[com[c].unr].type].mflags &= ~MF_DEMON; }},
        {"immortal", "immortal=1", [](int c) { monster[unit[com[c].unr].type].mflags |= MF_IMMORTAL; }},
        {"immobile", "immobile=1", [](int c) { monster[unit[com[c].unr].type].mflags |= MF_IMMOBILE; }},
        {"inanimate", "inanimate=1", [](int c) { monster[unit[com[c].unr].type].mflags |= MF_INANIMATE; }},
        {"a path", "nature=2", [](int c) { com[c].paths[PATH_NATURE] = 2; }},
        {"the elements", "elements=1",
         [](int c) { com[c].paths[PATH_AIR] = com[c].paths[PATH_WATER] = com[c].paths[PATH_EARTH] = 1; }},
        {"sorcery", "sorcery=1",
         [](int c) {
             for (int k : {PATH_ASTRAL, PATH_DEATH, PATH_NATURE, PATH_BLOOD}) com[c].paths[k] = 1;
         }},
        {"all paths", "allpaths=1", [](int c) { for (int k = 1; k < 8; k++) com[c].paths[k] = 1; }},
        {"Turmoil 2", "scale=turmoil,2", [](int c) { sovrant[unit[com[c].unr].owner].scale[SC_ORDER] = 2; }},
        {"Order 2", "scale=order,2", [](int c) { sovrant[unit[com[c].unr].owner].scale[SC_ORDER] = -2; }},
        {"Heat 1", "scale=heat,1", [](int c) { sovrant[unit[com[c].unr].owner].scale[SC_HEAT] = -1; }},
        {"Drain 3", "scale=drain,3", [](int c) { sovrant[unit[com[c].unr].owner].scale[SC_MAGIC] = 3; }},
        {"Death 1", "scale=death,1", [](int c) { sovrant[unit[com[c].unr].owner].scale[SC_GROWTH] = 1; }},
    };
    dbglevel = -1;
    for (const Case &k : cases) {
        loadepithetsfrom("t", (std::string("\"Chosen\" ") + k.conds + "\n").c_str());
        // A god of the designer: its unit is nation 0's, its scales in
        // record 0, while it is designed for nation 70.
        int c = makeone(4, MF_FEMALE | MF_DEMON, N);
        unit[com[c].unr].owner = 0;
        com[c].paths[PATH_NATURE] = 1;
        com[c].paths[PATH_FIRE] = 1;
        // A fresh record drops what the case before left behind. Growth depends on this, as it is
        // not set again below.
        sovrant[0] = sovrantrec{};
        sovrant[0].scale[SC_ORDER] = 1;
        sovrant[0].scale[SC_HEAT] = 0;
        sovrant[0].scale[SC_MAGIC] = 2;
        // These values would meet "turmoil,2" and "drain,3", so reading the scales of nation N
        // instead of the owner's would make the first check of those cases fail.
        sovrant[N].scale[SC_ORDER] = 3, sovrant[N].scale[SC_MAGIC] = 3;  // not read
        if (k.fail) k.fail(c);
        // The nation condition looks at the n given to ge, not at the unit's owner. This case
        // therefore runs with N + 1 first and N second, while the owner stays 0 and the title
        // still goes to record 0.
        bool nationcase = std::string(k.conds).rfind("nation", 0) == 0;
        int n = nationcase ? N + 1 : N;
        seedrnd(2);
        ge(n, c);
        EXPECT_EQ(title(0), "Ruler of nothing") << k.what;
        if (nationcase) n = N;
        else k.meet(c);
        // The same seed as in the first run, so only the condition that now holds can change the
        // title.
        seedrnd(2);
        ge(n, c);
        EXPECT_EQ(title(0), "Chosen") << k.what;
    }
}

TEST_F(Titles, Importance)
{
    loadepithetsfrom("t",
                     "\"a\" fire=4 group=2\n"
                     "\"b\" sovrant=9 gender=male awe=1\n"
                     "\"c\" elements=3\n"
                     "\"d\" sorcery=2 blood=1\n"
                     "\"e\" allpaths=1 gender=male\n"
                     "\"f\" nation=5 scale=growth,1\n"
                     "\"g\"\n");
    // Path levels count once for each path covered: elements=3 gives 4 * 3 = 12, sorcery=2 with
    // blood=1 gives 4 * 2 + 1 = 9, and allpaths=1 gives 8. Group and gender add nothing, and
    // nation=5 with a scale comes to 2, so the nation's number is not its weight.
    const int want[] = {4, 9, 12, 9, 8, 2, 0};
    for (int e = 0; e < 7; e++) EXPECT_EQ(epitetimp(e), want[e]) << epithet[e].text;
}

TEST_F(Titles, BadRecordsEndTheProgram)
{
    loadepithetsfrom("t", "\"a\"\n");
    int c = makeone(1);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. The
    // message is matched too, to tell which check stopped it.
    EXPECT_EXIT(epitetok(N, c, -1), testing::ExitedWithCode(1), "epitetok: bad epnr");
    EXPECT_EXIT(epitetok(N, highestcom + 1, 0), testing::ExitedWithCode(1), "epitetok: bad cnr");
    // The owner is spoiled before the unit number, because the unit is reached through com[c].unr
    // and could not be found that way afterwards.
    unit[com[c].unr].owner = 80;
    EXPECT_EXIT(ge(N, c), testing::ExitedWithCode(1), "ge: bad player");
    EXPECT_EXIT(epitetok(N, c, 0), testing::ExitedWithCode(1), "epitetok: bad player");
    com[c].unr = highestunit + 1;
    EXPECT_EXIT(ge(N, c), testing::ExitedWithCode(1), "ge: bad unr");
}

}  // namespace
