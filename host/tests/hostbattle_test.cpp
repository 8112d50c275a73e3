// The host battle on small province tables: who attacks and who defends,
// undefended land and forts changing hands, who is held out of the field,
// the reports, replays and their seeds, a slain god, orphaned mercenaries,
// killed immortals and the parking of the rest of the world.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <tuple>
#include <sys/stat.h>

#include "host/tests/warworld.h"
#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/files/vcr.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/armies.h"
#include "core/state/gamelists.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "host/battles/conquest.h"
#include "host/battles/hostbattle.h"
#include "host/tests/hostgame.h"
#include "core/state/messages.h"

namespace fs = std::filesystem;

namespace {

using HostBattle = WarWorld;

// Each row builds a fresh world where nation 1 holds land 2, lets its lambda change that, and runs
// h_b once. Three things are checked apart: the return value, the logged choice of sides and
// whether a battle was set up. They are needed together, because an unopposed conquest and a
// fought battle both return -1.
TEST_F(HostBattle, WhoAttacksAndWhoDefends)
{
    struct Case {
        const char *what;
        std::function<void(HostBattle &)> world;
        // Mode 0 is the fight for the open province, 1 the storming of its fort and 2 a battle
        // brought on by a spell.
        int lnr, mode;
        const char *line;  // the choice logged; null when none is
        bool battle;
        // 0 when nothing happened, -1 when land fell or a battle was fought without a replay. A
        // positive value would be a replay's seed, which no row here asks for.
        int result;
    } cases[] = {
        {"nobody else here", [](HostBattle &w) { w.force(1, 2, MILITIA, 3); }, 2, 0, "att -1 def 1", false, 0},
        {"an army in undefended land", [](HostBattle &w) { w.force(2, 2, MILITIA, 3); }, 2, 0, "att 2 def -1",
         false, -1},
        {"the owner's hidden army does not defend",
         [](HostBattle &w) {
             // Order 2 hides the army. Although nation 1 owns the land and has four bodies in it,
             // the defender is logged as -1 and the land falls without a battle.
             w.force(1, 2, w.SNEAK, 3, 2);
             w.force(2, 2, MILITIA, 3);
         },
         2, 0, "att 2 def -1", false, -1},
        {"a sneaker does not attack", [](HostBattle &w) { w.force(2, 2, w.SNEAK, 3, 2); }, 2, 0, "att -1 def -1",
         false, 0},
        {"the province defence defends",
         [](HostBattle &w) {
             // One point of defence with no army at all is enough to name nation 1 as defender and
             // force a battle.
             land[2].defence = 1;
             w.force(2, 2, MILITIA, 1);
         },
         2, 0, "att 2 def 1", true, -1},
        {"a fort: the garrison does not defend the field",
         [](HostBattle &w) {
             land[2].fort = 1;
             w.force(1, 2, MILITIA, 3);
             w.force(2, 2, MILITIA, 3);
         },
         2, 0, "att 2 def -1", false, -1},
        {"a fort: a patrol defends it",
         [](HostBattle &w) {
             // Differs from the row before in the order: 3 is the patrol, which brings the fort's
             // owner out as defender of the field.
             land[2].fort = 1;
             w.force(1, 2, KNIGHT, 6, 3);
             w.force(2, 2, MILITIA, 1);
         },
         2, 0, "att 2 def 1", true, -1},
        {"storming without a fort", [](HostBattle &w) { w.force(2, 2, MILITIA, 3, 31); }, 2, 1, nullptr, false, 0},
        {"storming needs the order",
         [](HostBattle &w) {
             // The third argument of holds gives the castle to another nation, so nation 2 owns
             // the land and besieges nation 1. The besieger has only the default order, so no
             // attacker is found even though the defender is.
             land[2].fort = 1;
             holds(2, 2, 1);
             w.force(1, 2, MILITIA, 3);
             w.force(2, 2, MILITIA, 3);
         },
         2, 1, "att -1 def 1", false, 0},
        {"a garrison without the order stays behind its walls",
         [](HostBattle &w) {
             // The same siege as in the storming row, but in mode 0 the roles turn round: the
             // besieger owns the land and defends, and the garrison would be the attacker.
             land[2].fort = 1;
             holds(2, 2, 1);
             w.force(1, 2, MILITIA, 3);
             w.force(2, 2, MILITIA, 3);
         },
         2, 0, "att -1 def 2", false, 0},
        {"a garrison breaking the siege",
         [](HostBattle &w) {
             land[2].fort = 1;
             holds(2, 2, 1);
             // Order 32 is the sally. It makes the garrison the attacker against the land's owner,
             // where the default order in the row above left the attacker at -1.
             w.force(1, 2, MILITIA, 1, 32);
             w.force(2, 2, KNIGHT, 6);
         },
         2, 0, "att 1 def 2", true, -1},
        {"a spell's battle needs no order, but not the garrison",
         [](HostBattle &w) {
             // Two nations are hostile to the land's owner here. Nation 3 is chosen with no
             // special order, and the garrison of nation 1 is passed over.
             land[2].fort = 1;
             holds(2, 2, 1);
             w.force(1, 2, MILITIA, 3);
             w.force(2, 2, KNIGHT, 6);
             w.force(3, 2, MILITIA, 1);
         },
         2, 2, "att 3 def 2", true, -1},
    };
    for (const Case &k : cases) {
        // The fixture is set up once for the whole test, so each row must rebuild it by hand or it
        // would fight among the armies of the rows before.
        TearDown();
        SetUp();
        holds(2, 1);
        k.world(*this);
        EXPECT_EQ(h_b(k.lnr, k.mode, 1, k.lnr), k.result) << k.what;
        std::string log = logtext();
        // The newline belongs to the search, so that a wanted "def 1" is not found in a longer
        // number. A null line demands that no choice was logged at all, which is how storming
        // without a fort ends.
        if (k.line)
            EXPECT_NE(log.find(std::string("host_battle ") + k.line + "\n"), std::string::npos) << k.what << "\n"
                                                                                              << log;
        else
            EXPECT_EQ(log.find("host_battle"), std::string::npos) << k.what;
        EXPECT_EQ(log.find("  setup battle\n") != std::string::npos, k.battle) << k.what;
        // The log goes before the next row, whose checks for missing lines would otherwise find
        // this row's.
        remove("log.txt");
    }
}

// Two lands fall in turn: one without a fort, which changes hands whole, and one with a fort,
// which takes a conquest of the field and then a storm. Every exact comparison of reports needs
// the messages of the step before cleared first.
TEST_F(HostBattle, UndefendedLandAndFortsFall)
{
    holds(2, 1);
    land[2].temple = 1;
    land[2].unrest = 3;
    land[2].ncque = 1;
    land[2].nuque = 2;
    int c = force(2, 2, MILITIA, 3);
    EXPECT_EQ(h_b(2, 0, 1, 2), -1);
    const landrec &l = land[2];
    EXPECT_EQ(l.owner, 2);
    // With no fort the castle's owner changes along with the land's. Land 3 below shows the two
    // coming apart.
    EXPECT_EQ(l.castle, 2);
    EXPECT_EQ(l.defence, 0);
    EXPECT_EQ(l.flags & 0x10, 0x10);
    EXPECT_EQ(l.tax, 100);
    // Only the floor is fixed: the unrest of 3 must rise by at least 4.
    EXPECT_GE(l.unrest, 7);
    EXPECT_EQ(l.temple, 0);
    EXPECT_EQ(l.ncque + l.nuque, 0);
    // reports closes each message with a bar, so an exact match also proves that the nation got
    // this one message and no other.
    EXPECT_EQ(reports(1), "Our undefended province Land2 has been conquered by the enemy.\n\n|");
    EXPECT_EQ(reports(2), "We have now taken control of the province Land2. Our forces met no resistance.\n\n"
                       "An enemy Temple was found and it was swiftly razed.\n\n|");
    EXPECT_EQ(mess[firstmsg(1)].kind, MSG_LAND);
    EXPECT_EQ(mess[firstmsg(1)].value[0], 2);
    EXPECT_EQ(h_b(2, 0, 1, 2), 0) << "the land is its own now";
    EXPECT_EQ(unit[body(c)].lnr, 2);

    // A standing fortress: the land falls and the fort is besieged; the
    // temple stays with the castle. Stormed, the empty castle falls.
    clearmsgs();
    holds(3, 1);
    land[3].fort = 1;
    land[3].temple = 1;
    int s = force(2, 3, MILITIA, 3);
    EXPECT_EQ(h_b(3, 0, 1, 3), -1);
    EXPECT_EQ(land[3].owner, 2);
    EXPECT_EQ(land[3].castle, 1);
    EXPECT_EQ(land[3].temple, 1);
    EXPECT_EQ(reports(2), "We have now taken control of the province Land3. Our forces met no resistance.\n\n|");
    EXPECT_EQ(h_b(3, 0, 1, 3), 0) << "a siege without a sally";
    EXPECT_EQ(h_b(3, 1, 1, 3), 0) << "a storm without the order";
    // The same army is given the storming order, so the order alone turns the 0 of the last call
    // into a conquest.
    com[s].hostord = 31;
    clearmsgs();
    EXPECT_EQ(h_b(3, 1, 1, 3), -1);
    EXPECT_EQ(land[3].castle, 2);
    EXPECT_EQ(land[3].temple, 0);
    EXPECT_TRUE(logs("  Undefended castle conquered\n"));
    EXPECT_EQ(reports(2), "We have now taken control of the fortress in Land3. Our forces met no resistance.\n|");
    EXPECT_EQ(reports(1), "Our undefended fortress in Land3 has been conquered by the enemy.\n|");
    // The bad number ends the process, so the call runs in a child process and the test itself
    // lives on to see the exit code and the error text.
    EXPECT_EXIT(h_b(1505, 0, 1, 1505), testing::ExitedWithCode(1), "h_b: bad lnr");
}

// Units that must not fight are taken out before the battle and put back after it. The first half
// covers a fight in the field, the second a storm. The log shows who was taken out, and the unit
// table shows that they came back alive.
TEST_F(HostBattle, WhoIsHeldOutOfTheField)
{
    // A patrol defends the fort's field; the garrison stays in; a third
    // nation and a sneaker watch. All are back afterwards.
    holds(2, 1);
    land[2].fort = 1;
    int patrol = force(1, 2, KNIGHT, 4, 3);
    int garrison = force(1, 2, MILITIA, 2);
    force(2, 2, MILITIA, 1);
    int other = force(3, 2, MILITIA, 2);
    int hidden = force(2, 2, SNEAK, 2, 2);
    h_b(2, 0, 1, 2);
    EXPECT_TRUE(logs("host_battle att 2 def 1\n"));
    std::string log = logtext();
    char line[100];
    snprintf(line, sizeof line, "  coward %s removed from combat (c=%d)\n", com[garrison].name, garrison);
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // The garrison's troops are logged under their type's name but with their commander's number,
    // so this line and the one above differ only in the name.
    snprintf(line, sizeof line, "  coward %s removed from combat (c=%d)\n", monster[MILITIA].name, garrison);
    EXPECT_NE(log.find(line), std::string::npos);
    snprintf(line, sizeof line, "  creature %s removed from combat\n", com[other].name);
    EXPECT_NE(log.find(line), std::string::npos) << log;
    snprintf(line, sizeof line, "  sneaker %s removed from combat\n", com[hidden].name);
    EXPECT_NE(log.find(line), std::string::npos);
    // The patrol is sought by number, since its troops share no name worth testing. The brackets
    // keep a commander 1 from being found in the line of a commander 12.
    EXPECT_EQ(log.find("removed from combat (c=" + std::to_string(patrol) + ")"), std::string::npos);
    for (int c : {garrison, other, hidden}) {
        EXPECT_EQ(unit[body(c)].lnr, 2) << c;
        EXPECT_GT(unit[body(c)].hp, 0) << c;
    }
    // nbrofunits takes the province first and the nation second, the reverse of force.
    EXPECT_EQ(nbrofunits(2, 3), 3) << "the third nation's captain and his two";
    // While held out, a unit stands in the pretended province -8. The bound is inclusive:
    // highestunit is itself an index in use.
    for (int u = 0; u <= highestunit; u++) EXPECT_NE(unit[u].lnr, -8) << "nobody stays held out: " << u;

    // Storming: who does not storm is held out.
    TearDown();
    SetUp();
    holds(2, 2, 1);
    land[2].fort = 1;
    force(1, 2, KNIGHT, 4);
    // Order 31 is given to the first of two commanders of the same nation. The second stays out of
    // the storm, which shows that the choice is made per commander and not per nation.
    force(2, 2, MILITIA, 1, 31);
    int idle = force(2, 2, MILITIA, 1);
    EXPECT_EQ(h_b(2, 1, 1, 2), -1);
    snprintf(line, sizeof line, "  non-sieger %s removed from combat\n", com[idle].name);
    EXPECT_TRUE(logs(line));
    EXPECT_TRUE(logs("laststand_att0 laststand_def1\n"));
}

// In province 0 the rules of the field do not apply: nation 1's stealthy army with the hiding
// order defends here, while the same order in land 2 leaves a province undefended. The log also
// gives both sides a last stand, where the storm above gave it to the defender alone.
TEST_F(HostBattle, InTheScratchProvinceEveryoneFights)
{
    holds(0, 1);
    force(1, 0, SNEAK, 4, 2);
    force(2, 0, MILITIA, 2);
    // The last argument differs from the province on purpose of the check below: the report still
    // names Land0, so the name comes from the first argument.
    EXPECT_EQ(h_b(0, 0, 1, 7), -1);
    EXPECT_TRUE(logs("host_battle att 2 def 1\n"));
    EXPECT_TRUE(logs("  2 vs 1 in lnr 0 (castlemode 0) laststand_att1 laststand_def1\n"));
    EXPECT_FALSE(logs("sneaker"));
    EXPECT_EQ(reports(2).find("There was a battle in Land0.\n"), 0u) << reports(2);
}

// Each world in turn gives one outcome and the words both sides read about it. Losses depend on
// the dice, so the texts are compared from their start up to the first number of killed, and the
// rest is looked for in pieces.
TEST_F(HostBattle, TheReports)
{
    // The defender holds: both hear of it, the province's unrest moves.
    holds(2, 1);
    land[2].unrest = 20;
    force(1, 2, KNIGHT, 8);
    force(2, 2, MILITIA, 2);
    int watcher = force(3, 3, MILITIA, 1);
    // A commander's troops follow his own body in the unit table, so body and body + 1 move the
    // watcher and his one soldier.
    unit[body(watcher)].lnr = 2;  // a third nation's eyes in the province
    unit[body(watcher) + 1].lnr = 2;
    EXPECT_EQ(h_b(2, 0, 1, 2), -1);
    EXPECT_EQ(land[2].owner, 1);
    std::string a = reports(2), d = reports(1), w = reports(3);
    // A find that returns 0 means the report begins with these words, not merely that it contains
    // them.
    EXPECT_EQ(a.find(std::string("There was a battle in Land2.\n\n\nOur forces were beaten by the defending forces of ") +
                     nation[1].name + ".\n\n\nFriendly Combatants\n\ncommanders 1, killed "),
              0u)
        << a;
    // The commander is counted on his own line, so a force of two makes 2 regular units and not 3.
    EXPECT_NE(a.find("regular units 2, killed "), std::string::npos);
    EXPECT_NE(a.find("\nEnemy Combatants\n\ncommanders 1, killed "), std::string::npos);
    EXPECT_NE(a.find("regular units 8, killed "), std::string::npos);
    EXPECT_EQ(d.find(std::string("There was a battle in Land2.\n\n\nOur forces defeated the attacking force from ") +
                     nation[2].name + ".\n"),
              0u)
        << d;
    // The bystander's report has no counts in it, so it can be compared whole.
    EXPECT_EQ(w, std::string("There was a battle in Land2.\n\n") + nation[2].name + " attacked " + nation[1].name +
                     ".|");
    int m = firstmsg(2);
    // A battle message keeps the replay's seed in value[0] and the province in value[1]. A land
    // message, as checked earlier, keeps the province in value[0].
    EXPECT_EQ(mess[m].kind, MSG_BATTLE);
    EXPECT_EQ(mess[m].value[0], -1) << "no replay";
    EXPECT_EQ(mess[m].value[1], 2);
    // The lowest roll of two dice is 2, and 2 - 5 = -3, so an unrest of 20 can fall to 17 at the
    // least.
    EXPECT_GE(land[2].unrest, 17) << "two dice less five";
    EXPECT_EQ(unit[body(watcher)].lnr, 2);

    // The independents: their own words.
    TearDown();
    SetUp();
    holds(4, INDEPS);
    force(INDEPS, 4, KNIGHT, 8);
    force(2, 4, MILITIA, 1);
    h_b(4, 0, 1, 4);
    EXPECT_EQ(reports(2).find("There was a battle in Land4.\n\n\nOur forces did not manage to capture the independent "
                           "province.\n"),
              0u)
        << reports(2);

    // Only the province defence stands: the attacker wins and takes the land.
    TearDown();
    SetUp();
    holds(5, 1);
    land[5].defence = 1;
    land[5].temple = 1;
    force(2, 5, KNIGHT, 4);
    EXPECT_EQ(h_b(5, 0, 1, 5), -1);
    EXPECT_EQ(land[5].owner, 2);
    EXPECT_EQ(land[5].temple, 0);
    EXPECT_EQ(reports(2).find(std::string("There was a battle in Land5.\n\n\nThe province previously owned by ") +
                           nation[1].name + " has been conquered by our forces. \nAn enemy Temple was found and it "
                                            "was swiftly razed.\n"),
              0u)
        << reports(2);
    EXPECT_EQ(reports(1).find(std::string("There was a battle in Land5.\n\n\nOur military force has been beaten by a "
                                       "stronger force from ") +
                           nation[2].name + ". The enemy now controls our province.\n"),
              0u)
        << reports(1);

    // The same before a fortress: the land falls, the fort holds.
    TearDown();
    SetUp();
    holds(6, 1);
    land[6].defence = 1;
    land[6].fort = 1;
    force(2, 6, KNIGHT, 4);
    h_b(6, 0, 1, 6);
    EXPECT_EQ(land[6].owner, 2);
    EXPECT_EQ(land[6].castle, 1);
    EXPECT_NE(reports(2).find("Most of the province has been conquered by our forces, but there is a strong fortress "
                           "that is still held by the enemy.\n"),
              std::string::npos);
    EXPECT_NE(reports(1).find("Our patrolling forces have been beaten by the enemy, but we still have our fortress.\n"),
              std::string::npos);

    // Without reports only the unrest tells of the battle.
    TearDown();
    SetUp();
    holds(2, 1);
    land[2].unrest = 20;
    force(1, 2, KNIGHT, 8);
    force(2, 2, MILITIA, 2);
    // The third argument is what silences the reports; the battle itself is the same as in the
    // first world.
    h_b(2, 0, 0, 2);
    EXPECT_EQ(reports(1) + reports(2), "");
    EXPECT_GE(land[2].unrest, 17);

    // A defender's win may lower the unrest, never below nothing.
    TearDown();
    SetUp();
    holds(2, 1);
    force(1, 2, KNIGHT, 8);
    force(2, 2, MILITIA, 2);
    h_b(2, 0, 0, 2);
    EXPECT_GE(land[2].unrest, 0);
}

// Both sides' combatants are counted in one walk of the table: each side's
// four counters as a walk for that side alone gives them, before and after.
TEST_F(HostBattle, BothSidesAreCountedInOneWalk)
{
    int undead = troop(1, 10), magic = troop(1, 10);
    monster[undead].mflags |= MF_UNDEAD;
    monster[magic].mflags2 |= MF2_MAGICBEING;
    force(2, 2, MILITIA, 3);
    force(2, 4, undead, 2);   // the attacker's, elsewhere too: the table counts
    force(1, 2, magic, 4);
    force(1, 2, undead, 1);
    force(3, 2, KNIGHT, 5);   // a third nation counts for neither side
    int dead = force(1, 2, MILITIA, 2);
    unit[body(dead) + 1].hp = 0;
    unit[body(dead)].hp = 0;  // a dead commander counts nowhere, one of his two troops lives
    // The attacker's counters go to slot after and the defender's to slot after + 2, so 0 and 2
    // hold the state before the battle and 1 and 3 the state after it.
    struct Case {
        int attacker, defender, after;
    } cases[] = {{2, 1, 0}, {2, 1, 1}, {1, 3, 0}, {3, 2, 1}};
    for (const Case &c : cases) {
        // The filling makes untouched slots comparable: both ways start from the same bytes, so a
        // walk that wrote into a slot not its own would show as a difference.
        memset(combatants, 0x55, sizeof combatants);
        countforces(c.attacker, 2, c.after);
        countforces(c.defender, 2, c.after + 2);
        int32_t want[4][4];
        memcpy(want, combatants, sizeof want);
        memset(combatants, 0x55, sizeof combatants);
        countsides(c.attacker, c.defender, c.after);
        for (int s = 0; s < 4; s++)
            for (int k = 0; k < 4; k++)
                EXPECT_EQ(combatants[s][k], want[s][k]) << c.attacker << " " << c.defender << " slot " << s << " " << k;
    }
    countsides(2, 1, 0);
    // The order is commanders, regular troops, magic beings, undead. Nation 2 has two captains, 3
    // militia and 2 undead in land 4. Nation 1 has two living captains, the one surviving militia,
    // 4 magic beings and 1 undead.
    int32_t att[4] = {2, 3, 0, 2}, def[4] = {2, 1, 4, 1};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(combatants[0][k], att[k]) << k;
        EXPECT_EQ(combatants[2][k], def[k]) << k;
    }
}

// The same lost battle is fought once for a computer nation and once for a human one. Only the
// computer's god brings the message to the killer and the change in relations.
TEST_F(HostBattle, ASlainGodCallsForRevenge)
{
    // A computer nation's god falls attacking a stronger army.
    int zealot = newtype(1);
    // The test needs a god who falls, and one who fled the field would live, hence the high
    // morale.
    monster[zealot].mor = 50;
    for (int human : {0, 1}) {
        TearDown();
        SetUp();
        kingdom[2].controller = int16_t(human ? 1 : 2);
        holds(2, 1);
        force(1, 2, KNIGHT, 10);
        int god = newcom(zealot, 2, 2);
        unit[body(god)].ben2 |= 1u << 10;
        kingdom[2].king_cnr = (int16_t)god;
        relations[2][1] = 3;
        h_b(2, 0, 1, 2);
        // An assertion that stops the test, because a surviving god would make the checks below
        // meaningless.
        ASSERT_LE(unit[body(god)].hp, 0) << "the god must have fallen";
        std::string words = std::string("A message from ") + nation[2].name +
                            "\n\nYou killed our God!\n\nThis war will not end until every one of your people is dead!|";
        // One comparison serves both rounds: the words must be there for the computer and must be
        // missing for the human.
        EXPECT_EQ(reports(1).find(words) != std::string::npos, !human) << reports(1);
        EXPECT_EQ(relations[2][1], human ? 3 : 75);
    }
}

// A recorded battle is followed from the seed h_b returns, through the viewer's file, to a second
// fight whose checksums must equal the first. The checksums have to be copied out before the file
// is read, because reading and fighting both write to btlchecks.
TEST_F(HostBattle, ReplaysAreRecordedForTheViewersAndFoughtAgain)
{
    gameinfo.gametype = 2;
    gameinfo.wraparound = 1;
    holds(2, 1);
    force(1, 2, KNIGHT, 4);
    force(2, 2, MILITIA, 3);
    int seed = h_b(2, 0, 1, 2);
    ASSERT_GT(seed, 0);
    ASSERT_LT(seed, 50000);
    // vcrseedpos is the place of the next seed, so the last one lies a step back. Adding VCRSEEDS
    // - 1 keeps that step from going negative: from position 0 it lands on the last slot.
    EXPECT_EQ(vcrseeds[(vcrseedpos + VCRSEEDS - 1) % VCRSEEDS], seed);
    EXPECT_EQ(mess[firstmsg(2)].value[0], seed);
    std::string tmp = temppath;
    EXPECT_TRUE(fs::exists(tmp + "/1_0.vcr"));
    EXPECT_TRUE(fs::exists(tmp + "/2_0.vcr"));
    EXPECT_FALSE(fs::exists(tmp + "/3_0.vcr")) << "nation 3 sees nothing of the province";
    EXPECT_FALSE(fs::exists(tmp + "/tmp_fl"));
    std::vector<int32_t> fought;
    // The first zero ends the list of checksums, unless the table is full.
    for (int i = 0; i < NBTLCHECKS && btlchecks[i] != 0; i++) fought.push_back(btlchecks[i]);
    ASSERT_FALSE(fought.empty());

    // The world is wiped, so the second battle can draw on nothing but what the file holds.
    cleargame(0);
    FILE *in = fopen((tmp + "/2_0.vcr").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char tag[4];
    ASSERT_EQ(fread(tag, 1, 4, in), 4u);
    int lnr, def, att, castle, vseed, lsatt, lsdef, shown;
    // The file is read in order: four bytes of tag, the battle with its units, then the checksums.
    readvcr(&lnr, &def, &att, &castle, &vseed, &lsatt, &lsdef, &shown, 1, in);
    ASSERT_EQ(readchecksums(in), int(fought.size()));
    fclose(in);
    EXPECT_EQ(vseed, seed);
    EXPECT_EQ(std::make_tuple(lnr, def, att, castle, lsatt, lsdef, shown), std::make_tuple(2, 1, 2, 0, 0, 0, 2));
    std::vector<int32_t> recorded(btlchecks, btlchecks + fought.size());
    EXPECT_EQ(recorded, fought);
    // The seed is set before the battle is prepared, so that every draw from there on follows the
    // recorded one. Mind the order of the last stands: readvcr gives the attacker's first, initbtl
    // takes the defender's first.
    seedrnd(vseed);
    initbtl(lnr, def, att, castle, lsdef, lsatt);
    dobatl(def, att, 1, 1, 1, shown);
    EXPECT_EQ(std::vector<int32_t>(btlchecks, btlchecks + fought.size()), fought) << "the same battle again";
}

// Three equal worlds are fought, and the seeds must still differ. This works because vcrseeds is
// filled outside the loop and outlives the rebuilding of the fixture, so each battle can see the
// seeds used before it.
TEST_F(HostBattle, NoSeedIsTakenTwiceAmongTheLastForty)
{
    // -1 can never equal a drawn seed, so the first battle finds no seed taken.
    for (int32_t &s : vcrseeds) s = -1;
    std::set<int> seeds;
    // Each battle starts from the same place of the generator, so each first
    // draw repeats the last battle's seed: a new one must be drawn.
    for (int i = 0; i < 3; i++) {
        TearDown();
        SetUp();
        gameinfo.gametype = 2;
        gameinfo.wraparound = 1;
        holds(2, 1);
        land[2].defence = 1;
        force(2, 2, MILITIA, 1);
        // The draw is looked at without being used up, so h_b gets the same number. A 0 is left
        // out of the check below, because a replay's seed must be positive.
        int first = peekrnd(50000);
        int seed = h_b(2, 0, 1, 2);
        if (i == 0 && first != 0) {
            EXPECT_EQ(seed, first);
        }
        // insert reports false for a number already in the set, which is how a repeated seed
        // shows.
        EXPECT_TRUE(seeds.insert(seed).second) << seed;
    }
}

TEST_F(HostBattle, TheParkedForcesLeaveNoFileAndReplaysTheirDirectory)
{
    // The parked army comes back without a file: a link someone left under
    // the old park file's name is never written through.
    std::string tmp = temppath;
    // The victim lies outside the temporary directory, so its contents change only if something
    // writes through the link.
    spit(dir.path("victim"), "keep me");
    fs::create_symlink(dir.path("victim"), tmp + "/tmp_fl");
    holds(2, 1);
    land[2].defence = 1;
    force(2, 2, MILITIA, 12);  // beats the defence, and is there for the next battles
    force(3, 5, MILITIA, 4);   // parked for the battle
    EXPECT_EQ(h_b(2, 0, 1, 2), -1);
    EXPECT_EQ(slurp(dir.path("victim")), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()), 1) << "only the link";
    // Four militia and their captain make five.
    EXPECT_EQ(nbrofunits(5, 3), 5) << "the parked army is back";

    // The temporary directory went away: a battle without replays does not
    // need it; one with replays makes it again, for us alone.
    fs::remove_all(tmp);
    // The last battle gave the land to nation 2 and used up its defence. Both are restored before
    // each further battle, so that the army still standing there has something to attack.
    holds(2, 1);
    land[2].defence = 1;
    h_b(2, 0, 1, 2);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_EQ(nbrofunits(5, 3), 5);
    // With these two settings the battle is recorded, and from here on the directory is needed.
    gameinfo.gametype = 2;
    gameinfo.wraparound = 1;
    holds(2, 1);
    land[2].defence = 1;
    EXPECT_GT(h_b(2, 0, 1, 2), 0);
    EXPECT_TRUE(logs("********** Warning: Temp directory doesn't exist, recreating it\n  createdir 1\n"));
    struct stat st;
    ASSERT_EQ(stat(tmp.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(tmp + "/2_0.vcr"));
    EXPECT_EQ(nbrofunits(5, 3), 5);
}

// All of nation 1's replay names are taken beforehand. The battle still returns its seed and
// nation 2 still gets its file, and the first of nation 1's files stays empty instead of being
// overwritten.
TEST_F(HostBattle, AFullRecordStoreSkipsTheViewer)
{
    gameinfo.gametype = 2;
    gameinfo.wraparound = 1;
    std::string tmp = temppath;
    for (int k = 0; k < MAXVCRS; k++) spit(tmp + "/1_" + std::to_string(k) + ".vcr", "");
    holds(2, 1);
    force(1, 2, KNIGHT, 2);
    force(2, 2, MILITIA, 1);
    EXPECT_GT(h_b(2, 0, 1, 2), 0);
    EXPECT_TRUE(fs::exists(tmp + "/2_0.vcr"));
    EXPECT_EQ(fs::file_size(tmp + "/1_0.vcr"), 0u);
}

// Two bands of one nation stand in the same province, and only the first loses its leader. His
// troops die, the bids on his band are paid back and its slot is freed, while the second band is
// untouched. A dead prophet is noticed in the same check.
TEST_F(HostBattle, ABandWhoseLeaderDiedDiesWithHim)
{
    int boss = force(2, 4, MILITIA, 2);
    int other = force(2, 4, MILITIA, 1);
    // The loop relies on the two forces lying one after the other in the unit table: it runs from
    // the first leader to the second band's only soldier. A home of -2 marks them as mercenaries.
    for (int u = body(boss); u <= body(other) + 1; u++) unit[u].home = -2;
    int loose = newunit(MILITIA, 2, 4, 5);  // a band's unit without a squad
    unit[loose].home = -2;
    mercslot[0].cnr = (int16_t)boss;
    mercslot[0].owner = 2;
    snprintf(mercslot[0].name, sizeof mercslot[0].name, "The Band");
    mercslot[1].cnr = (int16_t)other;
    mercslot[1].owner = 2;
    kingdom[1].gold = 100;
    kingdom[1].bid[0] = 40;
    kingdom[1].bidlnr[0] = 4;
    kingdom[3].bid[0] = 5;
    int prophet = force(1, 6, MILITIA, 0);
    kingdom[1].prophet = (int16_t)prophet;
    unit[body(prophet)].hp = 0;
    unit[body(boss)].hp = 0;
    // Any conquest ends with the check.
    holds(2, 1);
    // The conqueror is a nation with no part in the band and in another province, so the check
    // must cover the whole world and not just the land that fell.
    force(3, 2, MILITIA, 1);
    EXPECT_EQ(h_b(2, 0, 1, 2), -1);
    char line[100];
    snprintf(line, sizeof line, "  merc boss dead for The Band (cnr%d unr%d)\n", boss, body(boss));
    EXPECT_TRUE(logs(line));
    EXPECT_TRUE(logs(std::string("Merc ") + monster[MILITIA].name + " was killed due to dead boss\n"));
    for (int u : {body(boss) + 1, body(boss) + 2, loose}) EXPECT_LE(unit[u].hp, 0) << u;
    EXPECT_GT(unit[body(other) + 1].hp, 0) << "another band's leader lives";
    // The gold of 100 plus the returned bid of 40.
    EXPECT_EQ(kingdom[1].gold, 140);
    EXPECT_EQ(kingdom[1].bid[0], 0);
    EXPECT_EQ(kingdom[1].bidlnr[0], -1);
    // Nation 3's gold was never set here, so its refund is measured against the copy kept from
    // before.
    EXPECT_EQ(kingdom[3].gold - kept->kingdoms[3].gold, 5);
    EXPECT_EQ(mercslot[0].cnr, -1);
    EXPECT_EQ(mercslot[1].cnr, other);
    EXPECT_EQ(kingdom[1].prophet, -6);
    EXPECT_TRUE(logs("  Disciple for kingdom 1 has died\n"));
}

// The base world meets every condition for a return: nation 1 holds its capital 7, castle
// included, under its own Sovrant of strength 2. Each row then changes what it names and tells
// whether the immortal still comes home.
TEST_F(HostBattle, KilledImmortalsGoHomeOrStayDead)
{
    struct Case {
        const char *what;
        std::function<void(int)> world;
        bool home;
    } cases[] = {
        {"a held capital under its Sovrant", [](int) {}, true},
        {"the capital's castle lost", [](int) { land[7].castle = 3; }, false},
        {"the capital's Sovrant lost", [](int) { land[7].sovnation = 3; }, false},
        {"a Sovrant of no strength", [](int) { land[7].sovstr = 0; }, false},
        {"no capital", [](int) { kingdom[1].capital = -1; }, false},
        {"a capital under the sea", [](int) { geo[7].spec = GEO_SEA; }, false},
        {"a capital under the sea for a swimmer",
         [](int u) {
             geo[7].spec = GEO_SEA;
             monster[unit[u].type].mflags |= MF_AQUATIC;
         },
         true},
        {"a player slot beyond the nations",
         [](int u) {
             // Everything the other rows break is in order here for player 80, so the slot number
             // alone keeps him dead.
             unit[u].owner = 80;
             kingdom[80].capital = 7;
             land[7].owner = land[7].castle = land[7].sovnation = 80;
         },
         false},
    };
    for (const Case &k : cases) {
        TearDown();
        SetUp();
        kingdom[1].capital = 7;
        holds(7, 1);
        land[7].sovnation = 1;
        land[7].sovstr = 2;
        // -6 is the place where a killed immortal waits until reposimmortals sends him to his
        // capital or, with lnr -1, leaves him dead.
        int c = newcom(newtype(), 1, -6);
        com[c].hostord = 6;
        k.world(body(c));
        reposimmortals();
        // The old order is cleared in both outcomes, not just for those who return.
        EXPECT_EQ(com[c].hostord, 0) << k.what;
        EXPECT_EQ(unit[body(c)].lnr, k.home ? 7 : -1) << k.what;
        EXPECT_EQ(unit[body(c)].hp > 0, k.home) << k.what;
        EXPECT_TRUE(logs(k.home ? "Killed Immortal has been repositioned in 7\n" : "Killed Immortal stayed dead\n"))
            << k.what;
    }
}

// The units held out of a battle come back to its province in the walk
// that sends killed immortals home: the living ones alone, and only when a
// province is named.
TEST_F(HostBattle, HeldOutUnitsComeBackWithTheImmortals)
{
    kingdom[1].capital = 7;
    holds(7, 1);
    land[7].sovnation = 1;
    land[7].sovstr = 2;
    int held = force(1, 2, MILITIA, 2), dead = force(2, 2, MILITIA, 1), stays = force(3, 4, MILITIA, 1);
    int immortal = newcom(newtype(), 1, -6);
    for (int c : {held, dead})
        for (int u : {body(c), body(c) + 1}) unit[u].lnr = -8;
    // Only the soldier of this force is dead. His commander lives and must come back without him.
    unit[body(dead) + 1].hp = 0;
    unit[body(stays)].lnr = -5;  // another place off the map
    reposimmortals();
    EXPECT_EQ(unit[body(held)].lnr, -8) << "no province named: nobody comes back";
    EXPECT_EQ(unit[body(immortal)].lnr, 7);
    // The first call already sent the immortal home, so he is put back to be found by the second.
    unit[body(immortal)].lnr = -6;
    // The units came from land 2, but 3 is named, which shows that they go where the call says and
    // not where they once stood.
    reposimmortals(3);
    for (int u : {body(held), body(held) + 1, body(dead)}) EXPECT_EQ(unit[u].lnr, 3) << u;
    EXPECT_EQ(unit[body(dead) + 1].lnr, -8) << "the dead stay where they fell";
    EXPECT_EQ(unit[body(stays)].lnr, -5);
    EXPECT_EQ(unit[body(stays) + 1].lnr, 4);
    EXPECT_EQ(unit[body(immortal)].lnr, 7) << "the immortal still goes home";
}

// Hiding works only for those who can be stealthy. The open captain and his 2 make three, the
// sneaking captain and his 3 add none, and the last captain hides but his 1 soldier is seen, which
// gives 4. The five of nation 2 do not count for the owner.
TEST_F(HostBattle, DefendersAreThoseTheOwnerShows)
{
    holds(2, 1);
    force(1, 2, MILITIA, 2);
    force(1, 2, SNEAK, 3, 2);    // hidden, with his stealthy troops
    force(1, 2, MILITIA, 1, 2);  // hidden, but not his troops
    force(2, 2, MILITIA, 4);
    EXPECT_EQ(nofdefenders(2), 4);
    // While this scope lives the count is asked for again with the unit index in place, and it
    // must not differ from the plain one.
    unitindexscope index;
    EXPECT_EQ(nofdefenders(2), 4);
    EXPECT_EQ(nofdefenders(3), 0);
}

}  // namespace
