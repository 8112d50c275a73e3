// Site search, prophets, the call of a dead god, awakening and the blood
// hunt.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/rules/afflict.h"
#include "host/magic/sites.h"
#include "host/tests/draws.h"
#include "host/tests/magicworld.h"

namespace {

// Runs the hosting phases for site search, prophets, the return of dead gods and the blood hunt on
// a small made-up world, then compares provinces, commanders, messages and log with expected
// values. The helpers prepare what a phase reads: an unfound site, or a god whose body is dead and
// off the map. Table tests call again() before each case, so slot and commander numbers start over
// and no message carries across. Where chance decides, draws::seek first sets the dice to a wanted
// sequence, and nothing may draw between it and the phase under test.
class Sites : public MagicWorld {
public:
    // An unfound site of the path and level in the province's next slot.
    int hidden(int lnr, int path, int level, std::initializer_list<std::pair<int, int>> fx = {})
    {
        // addsite marks a new site as found, so the flag of the slot that received it is cleared
        // afterwards. The loop looks at the first four slots.
        int s = addsite(lnr, fx);
        site[s].path = int16_t(path);
        site[s].level = int16_t(level);
        for (int i = 0; i < 4; i++)
            if (land[lnr].site[i] == s) land[lnr].sitefound[i] = 0;
        return s;
    }
    // The nation's god, his body dead, and a capital.
    int deadgod(int n, int capital = 4)
    {
        int g = god(n, 9, 0);
        snprintf(com[g].name, sizeof com[g].name, "Deity");
        snprintf(kingdom[n].godname, sizeof kingdom[n].godname, "Deity");
        // The death is written straight into the unit, without killunit, so the only results of a
        // death present are the ones set here. The capital matters because a god who returns is
        // placed there.
        unit[body(g)].hp = 0;
        unit[body(g)].lnr = -7;
        kingdom[n].capital = int16_t(capital);
        return g;
    }
};

TEST_F(Sites, ASearchRevealsWhatTheSearcherCanSee)
{
    // Fire is the searcher's level in path 0, matched against hidden fire sites of level 1 and 2.
    // At level 1 he finds the first alone, at level 2 both.
    struct Case {
        int fire;
        int found;
        const char *report;
    } cases[] = {
        {0, 0,
         "Mage0 has searched Land2 for magic sites, but none was found.\n\nEither there are no more magic sites here, or "
         "a more skilled mage is required to reveal them.|"},
        {1, 1, "Mage0 has found a magic site in Land2.|"},
        {2, 2, "Mage0 has found 2 magic sites in Land2.|"},
    };
    for (const Case &k : cases) {
        again();
        // The sites go into slots 0, 1 and 2 in this order, which the sitefound checks below rely
        // on. The one in slot 1 has path 5, in which the mage is given no level.
        hidden(2, 0, 1);
        hidden(2, 5, 1);
        hidden(2, 0, 2);
        int c = mage(2, 7);
        com[c].paths[0] = int8_t(k.fire);
        com[c].paths[8] = 2;
        host_se();
        int found = land[2].sitefound[0] + land[2].sitefound[1] + land[2].sitefound[2];
        EXPECT_EQ(found, k.found) << k.fire;
        EXPECT_EQ(land[2].sitefound[1], 0) << "a death site needs death magic";
        EXPECT_EQ(said(N), k.report);
        // The level searched is remembered by nation and path, even for a path that revealed
        // nothing: path 8 records 2 although no hidden site here belongs to it.
        EXPECT_EQ(land[2].searched[N][0], k.fire);
        EXPECT_EQ(land[2].searched[N][8], 2);
        EXPECT_EQ(com[c].hostord, 0) << "cancelled even when nothing was found";
    }
}

TEST_F(Sites, AFoundSiteBuildsWhatItHolds)
{
    // The three attributes give the province a laboratory, a temple and a fortress once the site
    // is found; the value 3 of attribute 17 becomes the fort number.
    hidden(2, 0, 1, {{15, 0}, {16, 0}, {17, 3}});
    hidden(2, 0, 3, {{17, 5}});
    // A search at level 1 finds the level 1 site and misses the level 3 one, so the result is 1.
    EXPECT_EQ(searchsites(N, 2, 0, 1), 1);
    EXPECT_EQ(land[2].lab, 1);
    EXPECT_EQ(land[2].temple, 1);
    EXPECT_EQ(land[2].fort, 3);
    EXPECT_EQ(land[2].searched[N][0], 1);
    EXPECT_EQ(searchsites(N, 2, 1, 9), 0) << "another path";
    // The result counts new finds only: level 5 covers both sites, but the first is already known,
    // so it is 1 again. The new site's fortress 5 does not replace fortress 3.
    EXPECT_EQ(searchsites(N, 2, 0, 5), 1);
    EXPECT_EQ(land[2].fort, 3) << "a fortress stands already";
    EXPECT_EQ(searchsites(N, 2, 0, 0), 0);
    EXPECT_EQ(land[2].searched[N][0], 5) << "the searched level never falls";
}

TEST_F(Sites, OfTwoProphetsTheHigherNumberIsAppointed)
{
    // Both mages of N hold the appointing order in the same turn, and b, created later, has the
    // higher number. The mage of the other nation shows that the choice is made nation by nation.
    int a = mage(2, 10), b = mage(3, 10);
    int other = mage(2, 10, OTHER);
    host_app();
    EXPECT_EQ(kingdom[N].prophet, b);
    EXPECT_EQ(kingdom[OTHER].prophet, other);
    // The mage who was passed over loses his order too, so he does not try again next turn.
    EXPECT_EQ(com[a].hostord, 0);
    EXPECT_EQ(com[b].hostord, 0);
    // Bit 25 of ben marks the prophet's unit and has to agree with kingdom.prophet.
    EXPECT_FALSE(unit[body(a)].ben & (1u << 25));
    EXPECT_TRUE(unit[body(b)].ben & (1u << 25));
    EXPECT_TRUE(logged("appointing 1 as prophet\n"));
}

TEST_F(Sites, TheProclamations)
{
    // A heroab of 0 gives the plain text, 3 the hero's text. For nations 28 and 50 the hero is
    // feared instead of beloved with more than 25 kills or a fear of at least 5: 26 kills do it,
    // 25 kills with fear 4 do not. Nation N stays with beloved even at 30 kills.
    struct Case {
        int nation, heroab, kills, fear;
        const char *text;
    } cases[] = {
        {N, 0, 30, 0, "A proclamation from %s!\n\nMage0 the %s shall hereby be known as the prophet of Lord."},
        {N, 3, 30, 0,
         "A proclamation from %s!\n\nMage0 the %s, the world's most beloved hero, shall hereby be known as the prophet "
         "of Lord."},
        {28, 3, 26, 0,
         "A proclamation from %s!\n\nMage0 the %s, the world's most feared killer of men, shall hereby be known as the "
         "prophet of Lord."},
        {50, 3, 0, 5,
         "A proclamation from %s!\n\nMage0 the %s, the world's most feared killer of men, shall hereby be known as the "
         "prophet of Lord."},
        {28, 3, 25, 4,
         "A proclamation from %s!\n\nMage0 the %s, the world's most beloved hero, shall hereby be known as the prophet "
         "of Lord."},
    };
    for (const Case &k : cases) {
        again();
        int c = mage(2, 10, k.nation);
        com[c].heroab = int16_t(k.heroab);
        com[c].kills = int16_t(k.kills);
        if (k.fear) addunitfx(body(c), UFX_FEAR, k.fear, 0);
        snprintf(kingdom[k.nation].godname, sizeof kingdom[k.nation].godname, "Lord");
        char want[600];
        // The wanted text is built before host_app because it names the mage's type, and an
        // appointment can change the type.
        snprintf(want, sizeof want, k.text, nation[k.nation].name, monster[unit[body(c)].type].name);
        host_app();
        // Every nation hears it, those out of the game too.
        for (int n : {0, N, 79}) EXPECT_EQ(said(n), std::string(want) + "|") << k.nation << " " << n;
    }
}

TEST_F(Sites, AProphetTakesHisNewForm)
{
    // Holy magic rises by one, but to no less than 3: 0, 1 and 2 become 3, while 3 becomes 4 and 5
    // becomes 6.
    struct Case {
        int type, holy, newtype, holyafter;
    } cases[] = {{119, 0, 118, 3}, {170, 3, 321, 4}, {86, 1, 327, 3}, {323, 5, 324, 6}, {204, 2, 416, 3}};
    for (const Case &k : cases) {
        again();
        int c = newcom(k.type, N, 2);
        com[c].hostord = 10;
        com[c].paths[8] = int8_t(k.holy);
        // Starting at 1 hit point shows that the new form arrives with its full hit points rather
        // than with the old wounds.
        unit[body(c)].hp = 1;
        host_app();
        EXPECT_EQ(unit[body(c)].type, k.newtype) << k.type;
        EXPECT_EQ(unit[body(c)].hp, monster[k.newtype].hp) << k.type;
        EXPECT_EQ(com[c].paths[8], k.holyafter) << k.type;
    }
    // A type the table does not name keeps its form, but is made whole.
    again();
    int c = mage(2, 10, N, 3);
    int t = unit[body(c)].type;
    // The type's maximum is set after the mage was made, so reaching 12 can only come from the
    // healing at his appointment.
    monster[t].hp = 12;
    host_app();
    EXPECT_EQ(unit[body(c)].type, t);
    EXPECT_EQ(unit[body(c)].hp, 12);
}

TEST_F(Sites, TheCountdownAfterAProphetsDeath)
{
    int c = mage(2);
    // The two marks an appointment leaves, the nation's prophet number and the unit's bit 25, are
    // set by hand so that the death is that of a prophet.
    kingdom[N].prophet = int16_t(c);
    unit[body(c)].ben |= 1u << 25;
    killunit(body(c));  // a death outside any battle
    EXPECT_EQ(kingdom[N].prophet, -6);
    std::vector<int> seen;
    // Below -1 the prophet field is a countdown that host_app raises by one a turn: from -6 it
    // reaches -1 on the fifth call, and only that call sends the message. Clearing the messages
    // first keeps the turns apart.
    for (int turn = 0; turn < 5; turn++) {
        resetmsgstores();
        host_app();
        seen.push_back(kingdom[N].prophet);
        EXPECT_EQ(said(N).empty(), turn < 4) << turn;
    }
    EXPECT_EQ(seen, (std::vector<int>{-5, -4, -3, -2, -1}));
    EXPECT_EQ(said(N),
              "The remnants of the dead prophet's power have left this world. You can now appoint a new prophet among "
              "your followers.|");
    // At -1 the office is simply vacant: another turn neither counts further nor repeats the
    // message.
    resetmsgstores();
    host_app();
    EXPECT_EQ(kingdom[N].prophet, -1);
    EXPECT_EQ(said(N), "");
}

TEST_F(Sites, CallingGodNeedsFifty)
{
    // The caller's holy level is added to the 45 points already gathered: 4 gives 49 and nothing
    // happens, 5 gives 50 and the god returns.
    for (int holy : {4, 5}) {
        again();
        int g = deadgod(N);
        com[g].paths[0] = 3;
        com[g].paths[7] = 1;
        com[g].paths[8] = 4;
        addunitfx(body(g), UFX_PARALYZED, 2, 0);
        kingdom[N].deadgod = 45;
        int caller = mage(2, 14);
        com[caller].paths[8] = int8_t(holy);
        host_reb();
        int u = body(g);
        if (holy == 4) {
            EXPECT_EQ(kingdom[N].deadgod, 49);
            EXPECT_LE(unit[u].hp, 0);
            // Short of fifty the order stays, so the calling goes on next turn and the points add
            // up.
            EXPECT_EQ(com[caller].hostord, 14);
            continue;
        }
        // Success spends the points, puts the god in his capital at full hit points and removes
        // his paralysis.
        EXPECT_EQ(kingdom[N].deadgod, 0);
        EXPECT_EQ(unit[u].lnr, 4);
        EXPECT_EQ(unit[u].hp, getmaxhp(u));
        EXPECT_GT(unit[u].hp, 0);
        EXPECT_EQ(unitfx(u, UFX_PARALYZED), 0);
        // Returning costs one level in the paths he knows, so 3 becomes 2 and 1 becomes 0, with
        // path 8 exempt.
        EXPECT_EQ(com[g].paths[0], 2);
        EXPECT_EQ(com[g].paths[7], 0);
        EXPECT_EQ(com[g].paths[8], 4) << "the holy path is kept";
        EXPECT_EQ(com[caller].hostord, 0);
    }
}

TEST_F(Sites, AGoneGodIsNoneToCall)
{
    int g = deadgod(N);
    // Turn 30 is late enough for an awakening and 60 points are enough for a call, so what is
    // missing is the god himself. Both phases must then leave the counters as they were.
    sovrant[N].awake = 1;
    curturn = 30;
    kingdom[N].deadgod = 60;
    clearcom(g);  // the record freed: no body at all
    mage(2, 14);
    host_reb();
    host_awa();
    EXPECT_EQ(kingdom[N].deadgod, 60);
    EXPECT_EQ(sovrant[N].awake, 1);
}

TEST_F(Sites, DormantAndImprisonedGodsAwake)
{
    // State 1 is dormant and draws from a die of 4 from turn 10 on; state 2 is imprisoned and
    // draws from a die of 15 from turn 28 on. A 0 awakens the god and any other value leaves his
    // state alone. Before those turns no die may be drawn, since it would shift the later ones.
    struct Case {
        const char *what;
        int state, turn;
        std::vector<draws::want> dice;
        bool awakes;
        const char *own, *others;
    } cases[] = {
        {"dormant at turn 9: not yet, no draw", 1, 9, {}, false, "", ""},
        {"dormant at turn 10 with a 0", 1, 10, {draws::eq(4, 0)}, true,
         "The dormant Pretender Gods are awakening.|The entire nation rejoices. Deity, the Sleeper has awakened.|",
         "The dormant Pretender Gods are awakening.|"},
        {"dormant at turn 10 with a 1", 1, 10, {draws::eq(4, 1)}, false, "", ""},
        {"imprisoned at turn 27: not yet", 2, 27, {}, false, "", ""},
        {"imprisoned at turn 28 with a 0", 2, 28, {draws::eq(15, 0)}, true, "Deity, the Sleeper has broken free.|",
         "Deity, the Sleeper has broken free.|"},
        {"imprisoned at turn 28 with a 1", 2, 28, {draws::eq(15, 1)}, false, "", ""},
    };
    for (const Case &k : cases) {
        again();
        gameinfo.extraint = 0;
        int g = deadgod(N);
        sovrant[N].awake = k.state;
        snprintf(sovrant[N].title, sizeof sovrant[N].title, "the Sleeper");
        curturn = k.turn;
        if (!k.dice.empty()) ASSERT_TRUE(draws::seek(k.dice)) << k.what;
        EXPECT_EQ(draws::count(host_awa), int(k.dice.size())) << k.what;
        EXPECT_EQ(unit[body(g)].hp > 0, k.awakes) << k.what;
        EXPECT_EQ(sovrant[N].awake, k.awakes ? 0 : k.state) << k.what;
        EXPECT_EQ(said(N), k.own) << k.what;
        EXPECT_EQ(said(OTHER), k.others) << k.what;
        if (k.awakes) EXPECT_EQ(unit[body(g)].lnr, 4) << k.what;
        // The first dormant awakening stores a value in extraint, here 10 at turn 10; an
        // imprisoned god who breaks free leaves it at 0.
        EXPECT_EQ(gameinfo.extraint, k.awakes && k.state == 1 ? 10 : 0) << k.what;
    }
    // Only the first awakening is announced to the world.
    gameinfo.extraint = 12;
    int g = deadgod(OTHER, 5);
    sovrant[OTHER].awake = 1;
    curturn = 14;
    ASSERT_TRUE(draws::seek({draws::any(4)}));
    host_awa();
    EXPECT_GT(unit[body(g)].hp, 0);
    EXPECT_EQ(said(N).find("awakening"), std::string::npos);
    EXPECT_EQ(gameinfo.extraint, 12);
}

TEST_F(Sites, TheBloodHunt)
{
    struct Hunter {
        int blood, gems;
        std::vector<draws::want> dice;
    };
    // Builds the draws of one hunter with blood level b who catches b + s slaves. For b 2 and s 3
    // the first test must roll below 90, the open roll shows 2 for a result of 3, and the last die
    // has 3 * 5 + 4 = 19 sides.
    auto success = [](int b, int s, int unrest = 0) {
        // The four tests pass, openroll(6) gives s, the site frequency
        // changes nothing, and the unrest die rolls short of its maximum.
        int die = 3 * (s + b) + 4;
        return std::vector<draws::want>{draws::lt(100, 40 * b + 10), draws::any(500), draws::ge(400, unrest + 1),
                                        draws::eq(6, s - 1), draws::lt(die, die - 1)};
    };
    // Fits blood level 2 only: 90 is 40 * 2 + 10, the first value that fails the test. A failed
    // hunter still draws one die of 6, which has to be listed or the next hunter's draws would be
    // out of step.
    auto fail = std::vector<draws::want>{draws::ge(100, 90), draws::lt(6, 5)};
    struct Case {
        const char *what;
        std::vector<Hunter> hunters;
        int unrest, order;
        int caught;
        std::string report;
    } cases[] = {
        {"one hunter, nothing", {{2, 0, fail}}, 0, 0, 0, "Mage0 did not find any suitable blood slaves in Land2. |"},
        {"two hunters, nothing", {{2, 0, fail}, {2, 0, fail}}, 0, 0, 0,
         "Our 2 blood hunters did not capture any blood slaves in Land2. |"},
        {"one hunter catches blood + 3", {{2, 0, success(2, 3)}}, 0, 0, 5,
         "Mage0 has captured 5 good blood slaves in Land2. Many villagers have got quite upset by this slave hunt.|"},
        {"two hunters, one at 30 gems", {{1, 0, success(1, 5)}, {1, 30, success(1, 2)}}, 0, 0, 6,
         "2 blood hunters have captured 6 good blood slaves in Land2. 1 of the blood hunters found good blood slaves "
         "but couldn't handle any more magic resources and had to let them go. The province is very upset by the "
         "slave hunt and demands it to stop.|"},
        {"heavy opposition", {{1, 0, success(1, 1, 51)}}, 51, 3, 2,
         "Mage0 has captured 2 good blood slaves in Land2. The slave hunt is facing heavy opposition and the hunting "
         "has become very difficult.|"},
        {"a hunter past 30 catches none", {{1, 31, success(1, 4)}}, 0, 0, 0,
         "Mage0 did not find any suitable blood slaves in Land2. 1 of the blood hunters found good blood slaves but "
         "couldn't handle any more magic resources and had to let them go. |"},
    };
    for (const Case &k : cases) {
        again();
        gameinfo.sitefreq = 40;
        land[2].unrest = int16_t(k.unrest);
        land[2].scale[SC_ORDER] = int8_t(k.order);
        std::vector<draws::want> dice;
        std::vector<int> cs;
        for (const Hunter &h : k.hunters) {
            int c = mage(2, 8);
            com[c].paths[7] = int8_t(h.blood);
            com[c].gems[1] = int8_t(h.gems);
            cs.push_back(c);
            // Hunters are handled in the order they were created, so their dice are joined in that
            // order into one sequence.
            dice.insert(dice.end(), h.dice.begin(), h.dice.end());
        }
        ASSERT_TRUE(draws::seek(dice)) << k.what;
        host_b();
        int caught = 0;
        for (int c : cs) caught += com[c].gems[7];
        EXPECT_EQ(caught, k.caught) << k.what;
        // A hunter already carrying 31 has less than no room left, and that must not turn into a
        // negative catch.
        for (int c : cs) EXPECT_GE(com[c].gems[7], 0) << k.what;
        EXPECT_EQ(said(N), k.report) << k.what;
    }
}

TEST_F(Sites, HuntersHuntOnlyInTheirOwnProvinces)
{
    int c = mage(2, 8);
    // He has the blood level and the order, so the province's owner is the one thing that keeps
    // him from hunting: no die is drawn and no report is sent.
    com[c].paths[7] = 3;
    prov(2, OTHER);
    EXPECT_EQ(draws::count(host_b), 0);
    EXPECT_EQ(said(N), "");
}

}  // namespace
