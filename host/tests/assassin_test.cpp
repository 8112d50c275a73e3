// The agents' phase: uprisings, seduction, corruption, the sirens' lure and
// assassination, each with its outcomes, its reports and the staged fight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/state/terrain.h"
#include "host/events/horrors.h"
#include "host/tests/draws.h"
#include "host/tests/warworld.h"

namespace {

// The agent's nation 1 holds Land2 and Land5 (its capital); the victim's
// nation 2 holds Land3, where both stand; nation 3 holds Land4. Land3's
// neighbours are 2 and 4.
class Agents : public WarWorld {
public:
    // atype and vtype are monster types, a and v commander indices, guard and soldier unit
    // indices. The two types are separate so that a test can change the victim's morale, size or
    // flags without touching the agent.
    int atype = 0, vtype = 0;
    int a = 0, v = 0, guard = 0, soldier = 0;
    void SetUp() override
    {
        WarWorld::SetUp();
        setup();
    }
    void setup()
    {
        holds(2, 1);
        holds(5, 1);
        holds(3, 2);
        holds(4, 3);
        kingdom[1].capital = 5;
        atype = troop(2, 500);
        vtype = troop(2, 500);
        monster[vtype].mor = 10;
        monster[vtype].mr = 10;
        a = named(atype, 1, "Agent");
        v = named(vtype, 2, "Victim");
        com[v].cord = 7;  // retreats in battle
        // Two squads of one man each: the guard's has order 4, the soldier's has no order set
        // here. Only the guard follows his commander into a staged fight, which the combatant
        // counts rely on.
        int s = givesquad(v, 0);
        com[v].sqdord[0] = 4;
        guard = newtroop(MILITIA, 2, 3, s, monster[MILITIA].hp);
        int t = givesquad(v, 1);
        soldier = newtroop(MILITIA, 2, 3, t, monster[MILITIA].hp);
    }
    // Makes a commander in Land3 at the full hit points of his type and returns his commander
    // index.
    int named(int type, int nation, const char *name)
    {
        int c = newcom(type, nation, 3);
        unit[body(c)].hp = monster[type].hp;
        snprintf(com[c].name, sizeof com[c].name, "%s", name);
        return c;
    }
    // Gives the agent his order and, if fx is set, the ability for it on his whole type. The 77 is
    // just a value other than 0, so that ordersdone() can see it being cleared.
    void order(int o, int fx = 0, int value = 0)
    {
        com[a].hostord = int8_t(o);
        com[a].hosta1 = 77;
        if (fx) typefx(atype, fx, value);
    }
    // The victim is drawn; then, for a seduction, the first neighbour (2).
    static std::vector<draws::want> victim(bool neighbour = false)
    {
        // Land3's owner has one commander there, and choosing among one still uses a draw. The
        // agent himself is not among the candidates, as he belongs to another nation.
        std::vector<draws::want> w = {draws::any(1)};
        if (neighbour) w.push_back(draws::eq(2, 0));
        return w;
    }
    // Two open d6 on the left of a test come up 1 and 1.
    static void low(std::vector<draws::want> &w)
    {
        for (auto d : {draws::eq(6, 0), draws::eq(6, 0), draws::any(6), draws::any(6)}) w.push_back(d);
    }
    // The reverse of low(): now the right side gets the two ones, and the victim holds out.
    static void high(std::vector<draws::want> &w)
    {
        for (auto d : {draws::any(6), draws::any(6), draws::eq(6, 0), draws::eq(6, 0)}) w.push_back(d);
    }
    // Returns the nation's messages one by one, in the order they were sent, so tests can check
    // their number as well as their text. Entries with a negative kind are skipped.
    static std::vector<std::string> told(int n)
    {
        std::vector<std::string> r;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind >= 0 && mess[m].recipient == n) r.push_back(mess[m].text);
        return r;
    }
    static int kindof(int n, int i = 0)
    {
        // The counter i drops only on a message that passes both tests before it, because && stops
        // early; so i picks the nth message of this nation. The -9 below means there is none, and
        // cannot equal a found kind, which is at least 0.
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind >= 0 && mess[m].recipient == n && i-- == 0) return mess[m].kind;
        return -9;
    }
    // Holds for success, failure and an order that found no victim alike: the agent ends with
    // order 2 and no argument.
    void ordersdone()
    {
        EXPECT_EQ(com[a].hostord, 2);
        EXPECT_EQ(com[a].hosta1, 0);
    }
    // Staged fights take place in province 0, and nobody living may be left there. The dead may
    // be, so only units with hit points count.
    static bool province0empty()
    {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == 0) return false;
        return true;
    }
};

TEST_F(Agents, AnUprising)
{
    order(34);
    std::vector<draws::want> w = victim();
    // A draw of 4 adds 5, one more than the draw: 30 becomes 35.
    w.push_back(draws::eq(20, 4));
    land[3].unrest = 30;
    ASSERT_TRUE(draws::seek(w));
    host_assassin();
    EXPECT_EQ(land[3].unrest, 35);
    ordersdone();
    ASSERT_EQ(told(2).size(), 1u);
    EXPECT_EQ(told(2)[0], "The unrest in Land3 is increasing. This could be the work of enemy spies.");
    EXPECT_EQ(kindof(2), MSG_LAND);
    EXPECT_EQ(logtext().find("removed from combat"), std::string::npos);
    // At most 500.
    land[3].unrest = 498;
    // The order has to be given again, since the first run replaced it with 2.
    order(34);
    host_assassin();
    EXPECT_EQ(land[3].unrest, 500);
}

TEST_F(Agents, NothingWithoutAVictim)
{
    struct Case {
        const char *name;
        std::function<void(Agents &)> change;
        int draws;
    } cases[] = {
        {"no commander of the owner", [](Agents &t) { unit[t.body(t.v)].lnr = 4; }, 0},
        {"a dead one", [](Agents &t) { unit[t.body(t.v)].hp = 0; }, 0},
        {"the agent's own province: he draws himself", [](Agents &) { holds(3, 1); }, 1},
    };
    // Five orders times three cases, each in a new world, because the changes and the spent order
    // would carry over.
    for (int o : {34, 48, 57, 58, 61})
        for (const Case &c : cases) {
            TearDown();
            SetUp();
            c.change(*this);
            order(o);
            int unrest = land[3].unrest;
            EXPECT_EQ(draws::count(host_assassin), c.draws) << o << " " << c.name;
            EXPECT_EQ(highestmsg, -1) << o << " " << c.name;
            EXPECT_EQ(land[3].unrest, unrest) << o << " " << c.name;
            ordersdone();
        }
}

TEST_F(Agents, ASeducerWithNowhereToRun)
{
    order(57, UFX_SEDUCTION, 50);
    // Land2 goes to nation 3, which already has Land4, so both neighbours are foreign.
    holds(2, 3);  // no neighbour of Land3 is nation 1's
    ASSERT_TRUE(draws::seek(victim()));
    // One draw for the victim, then 1001 tries for a neighbour of his own nation before he gives
    // up. The limit keeps the search from running forever.
    EXPECT_EQ(draws::count(host_assassin), 1 + 1001);
    ordersdone();
    ASSERT_EQ(told(1).size(), 1u);
    EXPECT_EQ(told(1)[0], "With nowhere to run with the victim afterwards, Agent aborted the seduction attempt.");
    EXPECT_EQ(kindof(1), MSG_COM);
    EXPECT_EQ(unit[body(v)].owner, 2);
    // One who flies home needs his capital: taken, he aborts at once.
    TearDown();
    SetUp();
    order(57, UFX_SEDUCECAPITAL, 1);
    holds(5, 3);
    // Only the victim is drawn: the capital is a fixed target, so there is no search among
    // neighbours.
    EXPECT_EQ(draws::count(host_assassin), 1);
    EXPECT_EQ(told(1).size(), 1u);
}

TEST_F(Agents, ASeductionThatSucceeds)
{
    for (bool home : {false, true}) {
        TearDown();
        SetUp();
        dbgreset();
        order(57, home ? UFX_SEDUCECAPITAL : UFX_SEDUCTION, 50);
        // The way home to the capital needs no neighbour draw, so the sought sequence leaves it
        // out; otherwise the dice would be one draw off.
        std::vector<draws::want> w = victim(!home);
        // A seduction has two tests, and the victim must lose both.
        low(w);
        low(w);
        ASSERT_TRUE(draws::seek(w));
        host_assassin();
        int to = home ? 5 : 2;
        EXPECT_EQ(unit[body(v)].lnr, to) << home;
        EXPECT_EQ(unit[body(a)].lnr, to) << home;
        EXPECT_EQ(unit[body(v)].owner, 1) << home;
        EXPECT_EQ(com[v].hostord, 0);
        // His squads are emptied from both ends: the commander forgets them, and the guard below
        // has no squad number left.
        for (int32_t s : com[v].sqd) EXPECT_EQ(s, -1);
        EXPECT_EQ(unit[guard].lnr, 3) << "his troops stay";
        EXPECT_EQ(unit[guard].snr, -1) << "and lose their squad";
        ordersdone();
        ASSERT_EQ(told(1).size(), 1u);
        EXPECT_EQ(told(1)[0], "Agent successfully seduced an enemy commander called Victim. He has been happily "
                              "transported to your home with help of the " +
                                  std::string(monster[atype].name) + ".");
        EXPECT_EQ(kindof(1), MSG_COM);
        ASSERT_EQ(told(2).size(), 1u);
        EXPECT_EQ(told(2)[0], "Victim disappeared one night and was never seen again.");
        EXPECT_EQ(kindof(2), MSG_LAND);
        EXPECT_TRUE(logs("  Agent succeeded seduction of Victim in land Land3\n"));
    }
}

// Agents later in the commander order see the commanders where the
// earlier ones have taken them: the seducer and his catch, now in Land2,
// are there for a spy of nation 3 to work against.
TEST_F(Agents, ALaterAgentFindsTheSeducedWhereTheyWent)
{
    order(57, UFX_SEDUCTION, 50);
    // Created after the others, the spy has a later place in the commander order. He stands in
    // Land2, where nation 1 has no commander until the seducer arrives with his catch.
    int spy = newcom(atype, 3, 2);
    unit[body(spy)].hp = monster[atype].hp;
    com[spy].hostord = 34;
    land[2].unrest = 0;
    std::vector<draws::want> w = victim(true);
    low(w);
    low(w);
    ASSERT_TRUE(draws::seek(w));
    host_assassin();
    EXPECT_EQ(unit[body(v)].lnr, 2);
    // The spy's own draws are not sought, so the exact rise is open; any rise proves that he found
    // a victim.
    EXPECT_GT(land[2].unrest, 0);
    EXPECT_EQ(com[spy].hostord, 2);
}

TEST_F(Agents, ASeductionThatFails)
{
    struct Case {
        const char *name;
        std::function<void(Agents &)> change;
        const char *text;
    } cases[] = {
        {"he resists", [](Agents &t) { monster[t.vtype].mr = 60; }, "Agent failed to seduce Victim and a battle ensued."},
        {"too big to be carried: no dice", [](Agents &t) { monster[t.vtype].size = 4; },
         "Agent failed to seduce Victim and a battle ensued."},
        {"unwilling", [](Agents &t) { monster[t.vtype].mflags |= MF_FEMALE; },
         "Agent failed to seduce Victim and a battle ensued. In fact Victim wasn't even remotely interested in the "
         "beauty of the "},
        {"too steadfast", [](Agents &t) { monster[t.vtype].mor = 20; },
         "Agent failed to seduce Victim and a battle ensued. In fact Victim wasn't even remotely interested in the "
         "beauty of the "},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        dbgreset();
        order(57, UFX_SEDUCTION, 1);
        c.change(*this);
        // The same draws are sought for each row, even where no dice are rolled. The second test
        // is set to go the victim's way.
        std::vector<draws::want> w = victim(true);
        low(w);
        high(w);
        ASSERT_TRUE(draws::seek(w));
        host_assassin();
        std::string want = c.text;
        // A text that ends in a space is unfinished: the name of the agent's type is known only at
        // run time and is added here.
        if (want.back() == ' ') want += std::string(monster[atype].name) + ".";
        ASSERT_EQ(told(1).size(), 1u) << c.name;
        EXPECT_EQ(told(1)[0], want) << c.name;
        EXPECT_EQ(told(2)[0], "Victim managed to resist an hostile seduction attempt and a battle ensued.") << c.name;
        EXPECT_EQ(kindof(1), MSG_BATTLE);
        EXPECT_EQ(kindof(2), MSG_BATTLE);
        EXPECT_TRUE(logs("  Agent failed seduction of Victim in land Land3\n")) << c.name;
        EXPECT_TRUE(logs("host_battle att 1 def 2\n")) << c.name;
        EXPECT_TRUE(province0empty()) << c.name;
        EXPECT_EQ(unit[body(v)].owner, 2);
        // The fight is played out and either may die, so place and retreat order are checked only
        // for a victim who lives.
        if (unit[body(v)].hp > 0) {
            EXPECT_EQ(unit[body(v)].lnr, 3) << c.name;
            EXPECT_EQ(com[v].cord, 7) << c.name << ": his retreat order is given back";
        }
        ordersdone();
    }
}

TEST_F(Agents, Corruption)
{
    order(58, UFX_CORRUPTION, 50);
    std::vector<draws::want> w = victim();
    // One test is enough for a corruption, where a seduction takes two.
    low(w);
    ASSERT_TRUE(draws::seek(w));
    host_assassin();
    // Land5 is the capital of nation 1, and the agent and his victim both end up there.
    EXPECT_EQ(unit[body(v)].lnr, 5);
    EXPECT_EQ(unit[body(a)].lnr, 5);
    EXPECT_EQ(unit[body(v)].owner, 1);
    EXPECT_EQ(told(1)[0], "Agent successfully corrupted an enemy commander called Victim. He has been transported to "
                          "your home with help of the demon lord.");
    EXPECT_EQ(told(2)[0], "Victim disappeared one night and was never seen again.");
    EXPECT_TRUE(logs("  Agent succeeded corruption of Victim in land Land3\n"));
    ordersdone();

    // Without the castle of his capital, or for a victim of size 6, no dice: a fight.
    for (int why : {0, 1}) {
        TearDown();
        SetUp();
        dbgreset();
        order(58, UFX_CORRUPTION, 50);
        if (why == 0) land[5].castle = 3;
        else monster[vtype].size = 6;
        // Only the victim's draw is sought, since no test follows it and the fight may go either
        // way.
        ASSERT_TRUE(draws::seek(victim()));
        host_assassin();
        EXPECT_EQ(unit[body(v)].owner, 2) << why;
        EXPECT_EQ(told(1)[0], "Agent failed to corrupt Victim and a battle ensued.") << why;
        EXPECT_EQ(told(2)[0], "Victim managed to resist an hostile corruption attempt and a battle ensued.") << why;
        EXPECT_TRUE(logs("  Agent failed corruption of Victim in land Land3\n"));
        EXPECT_TRUE(logs("host_battle att 1 def 2\n"));
        EXPECT_TRUE(province0empty());
        ordersdone();
    }
}

TEST_F(Agents, TheLure)
{
    // A victim who cannot swim drowns.
    order(61, UFX_LURE, 50);
    std::vector<draws::want> w = victim();
    // The lure takes two tests, the second of them against morale, and both go the agent's way
    // here.
    low(w);
    low(w);
    ASSERT_TRUE(draws::seek(w));
    host_assassin();
    EXPECT_LE(unit[body(v)].hp, 0);
    EXPECT_EQ(told(1)[0], "Agent successfully lured an enemy commander called Victim into the sea where he drowned.");
    EXPECT_EQ(kindof(1), MSG_COM);
    EXPECT_EQ(told(2)[0], "Victim disappeared one night and was never seen again. This night some people heard the "
                          "most beautiful song.");
    EXPECT_EQ(kindof(2), MSG_LAND);
    EXPECT_TRUE(logs("  Agent succeeded luring Victim in land Land3\n"));
    // The guard stays behind but loses his squad, as with a seduced commander, though here his
    // commander is dead.
    EXPECT_EQ(unit[guard].snr, -1);
    ordersdone();
}

TEST_F(Agents, ALuredSwimmerFightsAtSeaAlone)
{
    // He swims; at sea he takes his sea shape, which the fight shows.
    int seatype = troop(2, 500);
    typefx(vtype, UFX_SWIMMING, 1);
    // Swimming saves him from drowning, and the sea shape leaves a trace: his type is changed only
    // if the fight counted as one at sea.
    typefx(vtype, UFX_SEASHAPE, seatype);
    order(61, UFX_LURE, 50);
    std::vector<draws::want> w = victim();
    low(w);
    low(w);
    ASSERT_TRUE(draws::seek(w));
    host_assassin();
    EXPECT_EQ(told(1)[0], "Agent successfully lured an enemy commander called Victim into the sea. Unfortunatelly he "
                          "didn't drown and a battle ensued.");
    EXPECT_EQ(told(2)[0],
              "Victim disappeared one night and entered the sea. This night some people heard the most beautiful "
              "song. Victim was disappointed to find a fish being instead of the beatiful female he had envisioned. "
              "He attacked her in rage and disappointment.");
    EXPECT_EQ(kindof(1), MSG_BATTLE);
    EXPECT_EQ(kindof(2), MSG_BATTLE);
    // The fight is staged in province 0, but the reports must name Land3, where it began.
    for (int m = 0; m <= highestmsg; m++)
        if (mess[m].kind == MSG_BATTLE) EXPECT_EQ(mess[m].value[1], 3);
    EXPECT_EQ(unit[body(v)].type, seatype) << "the fight was at sea";
    EXPECT_EQ(unit[guard].lnr, 3) << "his bodyguards stayed behind";
    // Unlike in an assassination, where the same count is 1, even the guard does not come along.
    EXPECT_EQ(combatants[2][1], 0) << "he fought without regular units";
    EXPECT_TRUE(province0empty());
    ordersdone();
}

TEST_F(Agents, ALureThatFails)
{
    struct Case {
        const char *name;
        std::function<void(Agents &)> change;
        bool low2;  // the morale test's dice
        const char *text;
    } cases[] = {
        {"he resists", [](Agents &t) { monster[t.vtype].mr = 60; }, true,
         "Agent failed to lure an enemy called Victim into the sea."},
        {"his morale holds", [](Agents &) {}, false, "Agent failed to lure an enemy called Victim into the sea."},
        {"unwilling", [](Agents &t) { typefx(t.vtype, UFX_SEDUCEMOD, 1); }, true,
         "Agent failed to lure an enemy called Victim into the water. In fact Victim wasn't attracted at all to this "
         "most beatiful song."},
        {"a steadfast one", [](Agents &t) { monster[t.vtype].mor = 25; }, false,
         "Agent failed to lure an enemy called Victim into the water. In fact Victim wasn't attracted at all to this "
         "most beatiful song."},
    };
    for (const Case &c : cases) {
        TearDown();
        SetUp();
        dbgreset();
        // An ability of value 0 gives the agent no help beyond the dice.
        order(61, UFX_LURE, 0);
        c.change(*this);
        std::vector<draws::want> w = victim();
        low(w);
        if (c.low2) low(w);
        else high(w);
        ASSERT_TRUE(draws::seek(w));
        host_assassin();
        EXPECT_GT(unit[body(v)].hp, 0) << c.name;
        EXPECT_EQ(told(2)[0], "Victim managed to resist a magically alluring song that was heard from the water.")
            << c.name;
        // The victim's report has the battle kind although no fight takes place; the agent's is an
        // ordinary commander message.
        EXPECT_EQ(kindof(2), MSG_BATTLE);
        EXPECT_EQ(told(1)[0], c.text) << c.name;
        EXPECT_EQ(kindof(1), MSG_COM);
        EXPECT_TRUE(logs("  Agent failed luring Victim in land Land3\n"));
        EXPECT_FALSE(logs("host_battle")) << c.name << ": no fight";
        ordersdone();
    }
}

TEST_F(Agents, AnAssassination)
{
    order(48);
    // An assassination has no tests of its own: once the victim is drawn it goes straight to the
    // fight, whose outcome is left open.
    ASSERT_TRUE(draws::seek(victim()));
    host_assassin();
    EXPECT_TRUE(logs("  Agent trying to assinate Victim in land Land3\n"));
    EXPECT_EQ(told(2)[0], "Victim was the victim of an assassination attempt.");
    EXPECT_EQ(told(1)[0], "Agent tried to assassinate Victim the " + std::string(monster[vtype].name) + ".");
    // Hidden messages are passed over; whatever else reaches the two nations must be a battle
    // report that names Land3, not province 0.
    for (int m = 0; m <= highestmsg; m++)
        if (mess[m].kind != MSG_HIDDEN && (mess[m].recipient == 1 || mess[m].recipient == 2)) {
            EXPECT_EQ(mess[m].kind, MSG_BATTLE);
            EXPECT_EQ(mess[m].value[1], 3);
        }
    EXPECT_TRUE(logs("  moving Victim to land 0\n"));
    EXPECT_TRUE(logs("host_battle att 1 def 2\n"));
    // One regular unit on the victim's side: the guard from squad 0 came, and the soldier from
    // squad 1 did not.
    EXPECT_EQ(combatants[2][1], 1) << "his bodyguard came";
    EXPECT_TRUE(province0empty());
    if (unit[body(v)].hp > 0) EXPECT_EQ(com[v].cord, 7);
    if (unit[body(a)].hp > 0) EXPECT_EQ(unit[body(a)].lnr, 3);
    ordersdone();
}

}  // namespace
