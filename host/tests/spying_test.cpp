// Scouting and spying: how an army is counted and described, which
// report of a province a nation keeps, and where each phase's reports come
// from.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/grammar.h"
#include "core/state/enchlist.h"
#include "host/events/spying.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

// Builds on the common test world: every province starts out as the rival's, without local
// defence, and only the scout nation has a controller set. The tests change single provinces from
// there. An accuracy is an error margin, so a lower number is a better report and 0 is exact.
class Scouting : public HostWorld {
public:
    static constexpr int SCOUT = 1, RIVAL = 3;
    void SetUp() override
    {
        HostWorld::SetUp();
        for (kingdomrec &k : kingdom) k.controller = 0;
        kingdom[SCOUT].controller = 1;
        // The provinces form a chain, each bordering the one before and the one after. Province 2
        // therefore has just 1 and 3 as neighbours, which the test of the phases relies on.
        for (int l = 1; l <= nbrlands; l++) {
            land[l].owner = land[l].castle = RIVAL;
            land[l].defence = 0;
            int k = 0;
            if (l > 1) geo[l].nbor[k++] = (int16_t)(l - 1);
            if (l < nbrlands) geo[l].nbor[k++] = (int16_t)(l + 1);
        }
    }
    // n units of a new type of the rival's in province 2.
    int band(int n, int lnr = 2, int owner = RIVAL, uint32_t flags = 0, int hp = 10)
    {
        // Each call makes a type of its own, so two bands in one province are two groups in the
        // report. The type returned is the index into monster for its name.
        int t = newtype(hp, flags);
        for (int i = 0; i < n; i++) newunit(t, owner, lnr, hp);
        return t;
    }
    // The report of the scout on province 2 at the accuracy.
    static std::string seen(int accuracy, int lnr = 2)
    {
        // The store has to be emptied first: a report already kept at the same or a better
        // accuracy would make scoutmsg answer -1. It also puts the new report at index 0, where
        // the tests read mess[0].
        clearmsgs();
        int m = scoutmsg(SCOUT, lnr, accuracy);
        // An ASSERT can't be used in a function that returns a value, so the failure is noted here
        // and the next line keeps -1 from being used as an index.
        EXPECT_GE(m, 0);
        if (m < 0) return "";
        addscoutinfo(m, lnr, SCOUT, accuracy);
        return mess[m].text;
    }
    // The result is a std::string so that the text is copied before the local buffer p goes away.
    static std::string plural(const char *name)
    {
        char p[PLURALLEN];
        return pluralname(10, name, p);
    }
};

TEST_F(Scouting, HowManyAreSeen)
{
    band(47);
    int before = draws::count([] { seen(0); });
    EXPECT_EQ(before, 0) << "an exact count draws nothing";
    std::string exact = seen(0);
    // A find that gives 0 means the text begins with the sentence; what follows it is left open.
    // The same check is used throughout these tests.
    EXPECT_EQ(exact.find("The province contains 47 hostile units. "), 0u) << exact;
    // In a report value[0] is the province, value[1] the accuracy, value[2] the number of units
    // told and value[3] the foremost main type.
    EXPECT_EQ(mess[0].value[2], 47);
    EXPECT_EQ(mess[0].value[1], 0);
    for (int seed = 1; seed < 30; seed++) {
        seedrnd(seed);
        EXPECT_EQ(draws::count([] { seen(50); }), 1);
        // Seeding again repeats the draw that was just counted, so the text checked below is the
        // one that took a single draw.
        seedrnd(seed);
        std::string blurred = seen(50);
        int n = mess[0].value[2];
        // A margin of 50 per cent on 47 units reaches from 23.5 to 70.5. Told in tens, that allows
        // 20 to 70.
        EXPECT_EQ(n % 10, 0) << n;
        EXPECT_GE(n, 20);
        EXPECT_LE(n, 70);
        EXPECT_EQ(blurred.find("The province contains about " + std::to_string(n) + " hostile units. "), 0u);
    }
    // A fresh world within the same test, or the 47 units would be counted along with the seven.
    // The framework calls TearDown once more at the end, so each TearDown by hand needs its SetUp.
    TearDown();
    SetUp();
    band(7);
    for (int seed = 1; seed < 10; seed++) {
        seedrnd(seed);
        // 30 per cent of 7 is 2.1, which leaves the whole numbers 5 to 9. Rounding to tens could
        // only give 0 or 10 here.
        seen(30);
        EXPECT_GE(mess[0].value[2], 5) << "seven seen at 30: 5 to 9, never rounded";
        EXPECT_LE(mess[0].value[2], 9);
    }
}

TEST_F(Scouting, TheOpeningSentence)
{
    // Only the start of the text is compared. The two "about" cases stop before the number,
    // because that depends on the dice; a single unit is still told as one at 30.
    struct Case {
        const char *what;
        int units, accuracy;
        bool besieged;
        const char *text;
    } cases[] = {
        {"none", 0, 0, false, "The province is free from hostile military units. "},
        {"exact", 5, 0, false, "The province contains 5 hostile units. "},
        {"one", 1, 30, false, "The province seems to contain only one hostile unit. "},
        {"about", 5, 30, false, "The province contains about "},
        {"besiegers exact", 5, 0, true, "The besieging army consists of 5 units. "},
        {"a besieger", 1, 30, true, "The besieging army seems to contain only one unit. "},
        {"besiegers about", 5, 30, true, "The besieging army is about "},
    };
    for (const Case &k : cases) {
        TearDown();
        SetUp();
        int owner = RIVAL;
        // The castle stays the rival's from SetUp, so owner and holder differ, and that is what
        // turns the wording into that of a siege.
        if (k.besieged) {
            // The scout owns the land; the castle's holder is who he sees.
            land[2].owner = SCOUT;
            owner = RIVAL;
            // The scout's own three units stand there too and must not be counted: the exact case
            // expects 5, not 8.
            band(3, 2, SCOUT);
        }
        band(k.units, 2, owner);
        std::string text = seen(k.accuracy);
        EXPECT_EQ(text.find(k.text), 0u) << k.what << ": " << text;
    }
}

TEST_F(Scouting, TheMainTypes)
{
    // Main types are named from the largest group down, whatever order they were made in: of 6, 6,
    // 8, 10, 12 and 6 the groups of 12, 10 and 8 are named, and those of 6 are not. Size in the
    // army counts as well: 4 of 10 is named, 3 of 9 is not. Three single units give no such
    // sentence.
    struct Case {
        std::vector<int> groups;
        std::vector<int> main;  // indices into groups, in rank order
    } cases[] = {
        {{5, 3, 1}, {0}},
        {{5, 4, 1}, {0, 1}},
        {{1, 1, 1}, {}},
        {{6, 6, 8, 10, 12, 6}, {4, 3, 2}},
        {{2, 12, 11, 10, 9, 8}, {1, 2, 3, 4}},
        {{2, 14, 13, 12, 11, 10}, {1, 2, 3, 4, 5}},
    };
    for (const Case &k : cases) {
        TearDown();
        SetUp();
        std::vector<int> types;
        for (int n : k.groups) types.push_back(band(n));
        std::string text = seen(0);
        std::string want;
        for (size_t i = 0; i < k.main.size(); i++) {
            want += plural(monster[types[k.main[i]]].name);
            // The last name is followed by a full stop, the one before it by "and", the others by
            // a comma, as in "A, B and C. ".
            want += i + 1 == k.main.size() ? ". " : i + 2 == k.main.size() ? " and " : ", ";
        }
        if (!want.empty()) want = "The army consists of mainly " + want;
        // The first full stop ends the opening sentence, so the main types must begin two
        // characters further on.
        size_t at = text.find(". ");
        EXPECT_EQ(text.substr(at + 2, want.size()), want) << text;
        // With nothing expected, the comparison above is of two empty strings and always holds.
        // This search is what checks the case.
        if (want.empty()) {
            EXPECT_EQ(text.find("mainly"), std::string::npos) << text;
        }
        EXPECT_EQ(mess[0].value[3], k.main.empty() ? -1 : types[k.main[0]]);
    }
}

TEST_F(Scouting, WhatStandsOut)
{
    // A huge one, a being of power and fliers among the troops: each pick
    // is drawn for in turn.
    int troops = band(6);
    // One unit each for size and power, so that each sentence can be tied to one type. The size is
    // set afterwards because band takes only hit points and flags.
    int giant = band(1);
    monster[giant].size = 5;
    int mage = band(1, 2, RIVAL, 0, 150);
    int bats = band(2, 2, RIVAL, MF_FLYING);
    // Seek sets the generator so that the next draws meet these conditions in turn. The exact
    // count draws nothing, so the first is for the giant, the second for the 150 hit points and
    // the third for the fliers. Nothing that draws may come between this and seen.
    ASSERT_TRUE(draws::seek({draws::lt(100, 75), draws::lt(200, 150), draws::lt(100, 20)}));
    std::string text = seen(0);
    char p[PLURALLEN];
    EXPECT_NE(text.find("The army consists of mainly " + plural(monster[troops].name) + ". "), std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string("A huge ") + monster[giant].name + " was seen towering over the army. "),
              std::string::npos);
    EXPECT_NE(text.find(std::string("A ") + monster[mage].name + " was also seen in the army, it radiated power. "),
              std::string::npos);
    EXPECT_NE(text.find(std::string("Several ") + pluralname(2, monster[bats].name, p) +
                        " could also be seen flying over the army camp. "),
              std::string::npos);

    // The dice can say no to each.
    ASSERT_TRUE(draws::seek({draws::ge(100, 75), draws::ge(200, 150), draws::ge(100, 20)}));
    text = seen(0);
    for (const char *word : {"huge", "radiated", "flying"}) EXPECT_EQ(text.find(word), std::string::npos) << word;
}

TEST_F(Scouting, TheCommander)
{
    band(4);
    int c = newcom(newtype(40), RIVAL, 2);
    snprintf(com[c].name, sizeof com[c].name, "Grim");
    std::string type = monster[unit[com[c].unr].type].name;
    // The die of 30 has to exceed the accuracy for the commander to be named. At accuracy 0 that
    // is any roll from 1 to 29.
    ASSERT_TRUE(draws::seek({draws::ge(30, 1)}));
    EXPECT_NE(seen(0).find("The army appears to be commanded by Grim the " + type + ". "), std::string::npos);
    ASSERT_TRUE(draws::seek({draws::eq(30, 0)}));
    EXPECT_EQ(seen(0).find("commanded"), std::string::npos) << "a die of 0 is no more than an exact report";
    com[c].paths[0] = 10;  // power above 100, and he stands out: the pick of power draws first
    // The first draw must miss, at 160 or more, or he would be picked as the being of power
    // instead. Only then does the second draw decide whether he is named as commander.
    ASSERT_TRUE(draws::seek({draws::ge(200, 160), draws::ge(30, 1)}));
    EXPECT_NE(seen(0).find("The army appears to be commanded by Grim the " + type + " who radiates power. "),
              std::string::npos);

    // Alone and powerful.
    TearDown();
    SetUp();
    int lone = newcom(newtype(150), RIVAL, 2);
    unit[com[lone].unr].hp = 150;
    snprintf(com[lone].name, sizeof com[lone].name, "Vast");
    std::string ltype = monster[unit[com[lone].unr].type].name;
    // For a lone commander a single draw decides: below his 150 he is named and called powerful,
    // otherwise just his type is told.
    ASSERT_TRUE(draws::seek({draws::lt(200, 150)}));
    EXPECT_NE(seen(0).find("The enemy force appears to consist of only Vast the " + ltype +
                           ". But Vast appears to be very powerful none then less. "),
              std::string::npos);
    ASSERT_TRUE(draws::seek({draws::ge(200, 150)}));
    EXPECT_NE(seen(0).find("The enemy force appears to consist of a single " + ltype + ". "), std::string::npos);
}

TEST_F(Scouting, TheDefenceAndTheFortress)
{
    // No units are placed, so what follows the opening sentence comes from these fields alone. The
    // steps in defence lie at 0, 5, 6 and 20. Where owner and castle holder differ, no word on
    // local defence is expected.
    struct Case {
        const char *what;
        int owner, castle, defence, fort, accuracy;
        const char *text;  // what follows the army
    } cases[] = {
        {"none bought", RIVAL, RIVAL, 0, 0, 0, "The province has not organized any local defence. "},
        {"a few", RIVAL, RIVAL, 5, 0, 0,
         "The local defence of this province only consists of one officer and a few loyal henchmen. "},
        {"organized", RIVAL, RIVAL, 6, 0, 0, "The local defence of this province appears to be quite well organized. "},
        {"strong", RIVAL, RIVAL, 20, 0, 0,
         "The local defence of this province appears to be exceptionally strong and well organized. "},
        {"too blurred to tell", RIVAL, RIVAL, 20, 0, 45, ""},
        {"the independents", 25, 25, 20, 0, 0, ""},
        {"the special monsters", 24, 24, 20, 0, 0, ""},
        {"a fortress to take", RIVAL, RIVAL, 0, 1, 0, "The province has not organized any local defence. There is a %s "
                                                      "located here. The %s must be sieged and conquered if we are to "
                                                      "take full control of this province. "},
        {"a fortress besieged by others", 5, RIVAL, 0, 1, 0, "The army is besieging a %s. "},
        {"our own fortress", 5, SCOUT, 0, 1, 0, ""},
    };
    for (const Case &k : cases) {
        TearDown();
        SetUp();
        land[2].owner = (int8_t)k.owner;
        land[2].castle = (int8_t)k.castle;
        land[2].defence = (int8_t)k.defence;
        land[2].fort = (int8_t)k.fort;
        std::string text = seen(k.accuracy);
        const char *free = "The province is free from hostile military units. ";
        // This has to hold before going on, since the rest of the text is cut off by the length of
        // this sentence.
        ASSERT_EQ(text.find(free), 0u) << k.what;
        char want[400];
        const char *f = k.fort ? fort[k.fort].name : "";
        // The name is passed twice for the longest text; a format with fewer places ignores the
        // extra arguments.
        snprintf(want, sizeof want, k.text, f, f);
        // The whole remainder is compared, so an empty text means that nothing at all was added.
        EXPECT_EQ(text.substr(strlen(free)), want) << k.what;
    }
}

TEST_F(Scouting, TheMoreAccurateReportStays)
{
    band(3);
    clearmsgs();
    int m = scoutmsg(SCOUT, 2, 50);
    ASSERT_GE(m, 0);
    addscoutinfo(m, 2, SCOUT, 50);
    EXPECT_EQ(scoutmsg(SCOUT, 2, 50), -1) << "as accurate";
    EXPECT_EQ(scoutmsg(SCOUT, 2, 60), -1) << "less accurate";
    // The better report takes over the same record, with its text emptied and the new accuracy
    // set. The caller has to fill it again with addscoutinfo.
    EXPECT_EQ(scoutmsg(SCOUT, 2, 10), m) << "a spy's report replaces the neighbour's";
    EXPECT_STREQ(mess[m].text, "");
    EXPECT_EQ(mess[m].value[1], 10);
    EXPECT_EQ(scoutmsg(SCOUT, 2, 50), -1);
    EXPECT_EQ(scoutmsg(SCOUT, 3, 50), m + 1) << "another province, another report";
    EXPECT_EQ(mess[m + 1].kind, MSG_SCOUT);
    EXPECT_EQ(mess[m + 1].value[0], 3);
    // The exit checks run in a child process, so the world here is unharmed by them. The bad unit
    // type further down is set in this process and stays, which is why it comes last.
    EXPECT_EXIT(addscoutinfo(m, 1505, SCOUT, 0), testing::ExitedWithCode(1), "addscoutinfo: bad lnr");
    EXPECT_EXIT(addscoutinfo(m, 2, 80, 0), testing::ExitedWithCode(1), "addscoutinfo: bad player");
    unit[highestunit].type = -2;
    EXPECT_EXIT(addscoutinfo(m, 2, SCOUT, 0), testing::ExitedWithCode(1), "asi: bad uni type");
}

TEST_F(Scouting, WhereThePhasesReportsComeFrom)
{
    // Province 2 is the scout nation's; 3 its neighbour; a scout in 5, a spy
    // in 6, a scrying on 7, its besieged fortress in 8, its Sovrant under the
    // Eyes of God in 9 and under the priestesses' eyes in 10.
    land[2].owner = land[2].castle = SCOUT;
    int scout = newcom(newtype(), SCOUT, 5);
    snprintf(com[scout].name, sizeof com[scout].name, "Hawk");
    int spy = newcom(newtype(), SCOUT, 6);
    addunitfx(com[spy].unr, UFX_SPY, 1, 0);
    // On a fresh world this enchantment gets index 0 and the next one index 1. The nation is set
    // through those indices, so the order of the two calls matters.
    addench(36, 7, -1, 5), ench[0].nation = SCOUT;
    land[8].castle = SCOUT;
    land[8].fort = 1;
    band(2, 8);
    addench(15, -1, -1, 1000), ench[1].nation = SCOUT;
    land[9].sovnation = SCOUT, land[9].sovstr = 1;
    // The list of effects ends at the first 0. Adding there keeps whatever the nation already has.
    int i = 0;
    while (nation[SCOUT].fxid[i] != 0) i++;
    nation[SCOUT].fxid[i] = LFX_PRIESTSCRY;
    nation[SCOUT].fxval[i] = 1;
    land[10].sovnation = SCOUT, land[10].sovstr = 2;
    clearmsgs();
    host_spy();
    // Provinces 9 and 10 are open to both the Eyes of God at 0 and the priestesses at 40, and the
    // exact report must win.
    struct Want {
        int lnr, accuracy;
        const char *opening;
    } wants[] = {
        {3, 50, "The province"}, {1, 50, "The province"}, {5, 30, "The province"}, {6, 10, "The province"},
        {7, 0, "Scrying has yielded this information.\n\n"}, {8, 20, "The besieging army"},
        {9, 0, "The Eyes of God looks upon this province.\n\n"},
        {10, 0, "The Eyes of God looks upon this province.\n\n"},
    };
    for (const Want &w : wants) {
        int m = sctmsg(SCOUT, w.lnr);
        ASSERT_GE(m, 0) << w.lnr;
        EXPECT_EQ(mess[m].value[1], w.accuracy) << w.lnr;
        EXPECT_EQ(std::string(mess[m].text).find(w.opening), 0u) << w.lnr << ": " << mess[m].text;
    }
    EXPECT_LT(sctmsg(SCOUT, 2), 0) << "nothing on its own province";
    // Province 4 borders only the rival's land. The scout standing next to it in 5 reports on his
    // own province alone.
    EXPECT_LT(sctmsg(SCOUT, 4), 0);
    // Without the Eyes of God the priestesses' reports stand.
    ench[1].id = 0;
    // The exact reports of the first run would otherwise keep out the new ones at 40.
    clearmsgs();
    host_spy();
    for (int l : {9, 10}) {
        int m = sctmsg(SCOUT, l);
        ASSERT_GE(m, 0) << l;
        EXPECT_EQ(mess[m].value[1], 40);
        EXPECT_EQ(std::string(mess[m].text).find("The priestesses have scryed upon our enemies.\n\n"), 0u);
    }
    std::string log = logtext();
    size_t at = 0;
    for (const char *line : {"host: spy\n", "  godeye\n", "  priestesses\n", "  neighbour\n", "  scrying\n",
                             "  scout/spy\n", "  Hawk scouting in (5)Land5\n", "  sieging\n"}) {
        // Each search starts where the last one hit, so the order of the steps is checked and not
        // just their presence.
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line;
    }
}

TEST_F(Scouting, AFullStoreWritesNothing)
{
    land[2].owner = land[2].castle = SCOUT;
    for (int m = 0; m < MAXMSG; m++) newmsg(-1, 0, MSG_PLAIN, 0);
    messrec last = mess[MAXMSG - 1];
    // Provinces 1 and 3 border the scout's land, so at least two reports find no room, yet a
    // single warning is expected.
    host_spy();
    EXPECT_EQ(memcmp(&last, &mess[MAXMSG - 1], sizeof last), 0);
    std::string log = logtext();
    size_t w = log.find("***** Warning: the report store is full");
    EXPECT_NE(w, std::string::npos);
    EXPECT_EQ(log.find("***** Warning", w + 1), std::string::npos) << "once a phase";
}

}  // namespace
