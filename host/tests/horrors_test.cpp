// Horrors: which one comes, how often they hunt the marked, the hunters of
// heroes and gods, the rituals that draw them, and the attack itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/terrain.h"
#include "host/events/horrors.h"
#include "host/driver/host.h"
#include "host/events/stage.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"
#include "host/tests/warworld.h"

namespace {

// The owner number of the independents, which the battle log also shows for the attacking horrors.
constexpr int INDEPS = 25;

// Most tests here read the debug log to see whether an attack was staged, since between
// independents no battle or report follows.
class Horrors : public HostWorld {
public:
    int type = 0;
    void SetUp() override
    {
        HostWorld::SetUp();
        type = newtype();
    }
    // An empty world again, and an empty log.
    void again()
    {
        fresh();
        // attacks counts over the whole log, so lines left from an earlier case would be counted
        // again.
        dbgreset();
        type = newtype();
    }
    // An independent commander: his attackers are independents too, so
    // the attack is staged and logged but no battle is fought.
    int marked(int mark, int lnr = 2)
    {
        int c = newcom(type, INDEPS, lnr);
        // A mark of 0 adds no effect at all, so the commander is truly unmarked.
        if (mark) addunitfx(body(c), UFX_HORRORMARKED, mark, 1);
        return c;
    }
    // Counts the staged attacks in the log, on one commander or, by default, on anyone. The space
    // after the number keeps commander 1 from matching commander 12.
    static int attacks(int cnr = -1)
    {
        std::string log = logtext(), what = cnr < 0 ? "Monsterassassination cnr " : "Monsterassassination cnr " + std::to_string(cnr) + " ";
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
        return n;
    }
    // Sets the horrors loose. The enchantment is part of the world, so it has to be added after
    // again, not before.
    static void loose() { addench(57, -1, -1, 1000); }
    // Province 0 serves as the stage of an attack. Anyone still alive there afterwards was not
    // cleared away or brought home; dead units do not matter.
    static bool province0empty()
    {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == 0) return false;
        return true;
    }
};

// The codes -1, -2 and -3 ask for a lesser, full or greater choice. The pairs of cases sit on
// either side of a limit: a mark of 30 still gives a great horror on 50 but not on 51. The greater
// choice succeeds even on 99, the highest roll, yet the roll is made and must be counted.
TEST_F(Horrors, TheHorrorThatComes)
{
    struct Case {
        const char *name;
        int code, mark;
        bool ench;
        std::vector<draws::want> steer;
        int type;
    } cases[] = {
        {"lesser choice, not great: a lesser horror", -1, 5, false, {draws::eq(100, 11)}, 307},
        {"lesser choice, great: a horror", -1, 5, false, {draws::eq(100, 10), draws::eq(100, 5)}, 308},
        {"lesser choice, great twice: a greater horror", -1, 5, false,
         {draws::eq(100, 10), draws::eq(100, 4), draws::eq(3, 0)}, 651},
        {"full choice, unmarked: great below 1", -2, 0, false, {draws::eq(100, 0), draws::eq(3, 2)}, 1151},
        {"full choice, unmarked, not great", -2, 0, false, {draws::eq(100, 1)}, 308},
        {"full choice: the mark counts at most 50", -2, 30, false, {draws::eq(100, 50), draws::eq(3, 1)}, 1148},
        {"full choice: ... and no more", -2, 30, false, {draws::eq(100, 51)}, 308},
        {"horrors loose: great below 26", -2, 0, true, {draws::eq(100, 25), draws::eq(3, 1)}, 1148},
        {"horrors loose: not at 26", -2, 0, true, {draws::eq(100, 26)}, 308},
        {"greater choice", -3, 0, false, {draws::eq(100, 99), draws::eq(3, 0)}, 651},
    };
    for (const Case &c : cases) {
        again();
        if (c.ench) loose();
        int u = body(marked(c.mark));
        ASSERT_TRUE(draws::seek(c.steer));
        // Saved after the steering, so that since counts the rolls of choosehorror alone.
        rngstaterec at = rngstate;
        EXPECT_EQ(choosehorror(u, c.code), c.type) << c.name;
        EXPECT_EQ(draws::since(at), int(c.steer.size())) << c.name;
    }
    // A type is no code.
    EXPECT_EQ(draws::count([] { EXPECT_EQ(choosehorror(0, 5), 5); }), 0);
}

// Faces 0 and 1 are refused because their horrors are abroad, and the third roll finds one that is
// free. Face 1 stands for type 1148 in the table above, yet a living 1149 blocks it too.
TEST_F(Horrors, AGreaterHorrorOfWhichNoneIsAbroad)
{
    newunit(651, INDEPS, 3);
    newunit(1149, INDEPS, 4);
    newunit(1151, INDEPS, 5, 0);  // dead: it may come again
    ASSERT_TRUE(draws::seek({draws::eq(3, 0), draws::eq(3, 1), draws::eq(3, 2)}));
    EXPECT_EQ(draws::count([] { EXPECT_EQ(greathorror(), 1151); }), 3);
    // Unit 2 is the dead 1151, the third unit made in this world. Once it lives all three are
    // taken, and after 50 rolls the search gives up and returns a plain horror, 308.
    unit[2].hp = 10;
    EXPECT_EQ(draws::count([] { EXPECT_EQ(greathorror(), 308); }), 50);
}

// The value is five for each mark, plus one for the seed, plus the luck scale, less the magic
// scale: 50 + 2 + 1 = 53, or 50 - 2 - 3 = 45. It is cut to 500 before horrors loose multiply it by
// ten, so 40 * 5 * 10 = 2000 stands. Without a mark the other parts count for nothing.
TEST_F(Horrors, HowOftenTheMarkedAreHunted)
{
    struct Case {
        const char *name;
        int mark, luck, magic;
        bool seed, ench;
        int value;
    } cases[] = {
        {"unmarked", 0, 3, -3, true, false, 0},
        {"a negative mark", -4, 3, -3, false, false, 0},
        {"five for each mark", 10, 0, 0, false, false, 50},
        {"a horror seed", 10, 0, 0, true, false, 51},
        {"misfortune and magic", 10, 2, -1, false, false, 53},
        {"luck and drain", 10, -2, 3, false, false, 45},
        {"a mark above 100 counts 100, the value at most 500", 150, 3, 0, true, false, 500},
        {"horrors loose: ten times", 10, 0, 0, false, true, 500},
        {"horrors loose: beyond 500", 40, 0, 0, false, true, 2000},
    };
    for (const Case &c : cases) {
        for (int below : {1, 0}) {
            // No roll lies below 0, so a value of 0 has just the pass that must miss.
            if (c.value == 0 && below) continue;
            again();
            if (c.ench) loose();
            land[2].scale[SC_LUCK] = int8_t(c.luck);
            land[2].scale[SC_MAGIC] = int8_t(c.magic);
            int k = marked(c.mark);
            if (c.seed) unit[body(k)].aff |= 0x8000;
            // The die of 1000 ends at 999, so a larger value cannot be rolled exactly.
            int draw = below ? c.value - 1 : std::min(c.value, 999);
            // Above 1000 the attack is certain and needs no steering; both passes then expect it.
            if (c.value <= 1000) ASSERT_TRUE(draws::seek({draws::eq(1000, draw)}));
            host_horrors();
            EXPECT_EQ(attacks(k), c.value > 1000 || (below && c.value > 0) ? 1 : 0) << c.name << " " << draw;
            EXPECT_TRUE(province0empty()) << c.name;
        }
    }
}

// The unmarked commander on the map uses up a roll as well, while the one in the void, the dead
// one and the one in province 0 use none. Skipping the unmarked would shift the rolls of everyone
// after him. The mark of 3 gives 3 * 5 = 15, so a roll of 15 or more misses.
TEST_F(Horrors, OneDrawForEveryCommanderOnTheMap)
{
    marked(0);
    marked(3, 5);
    int lost = marked(50, LOSTINVOID), dead = marked(50), scratch = marked(50, 0);
    unit[body(dead)].hp = 0;
    ASSERT_TRUE(draws::seek({draws::any(1000), draws::ge(1000, 15)}));
    EXPECT_EQ(draws::count(host_horrors), 2);
    EXPECT_EQ(attacks(), 0);
    (void)lost, (void)scratch;
}

// Commanders are taken in order of number, each with a first roll to be considered and a second
// against his chance out of 50. The roll of 1 misses the hero, whose chance is 1, and hits the
// champion, whose chance is 2.
TEST_F(Horrors, TheHunterOfHeroes)
{
    gameinfo.hofsize = 5;
    int plain = marked(9), hero = marked(9), champion = marked(12), second = marked(12);
    // score lists commander numbers, and the entry used must lie within hofsize.
    score[3] = int16_t(hero);
    com[champion].heroab = 2;
    com[second].heroab = 1;
    // The plain commander draws nothing; the hero 1 in 50 for a mark 1..9
    // (25 first), the champion 2 for a mark of 10 or more (10 first).
    ASSERT_TRUE(draws::seek({draws::lt(100, 25), draws::eq(50, 1), draws::lt(100, 10), draws::eq(50, 1)}));
    host_spechorrors1();
    EXPECT_EQ(attacks(champion), 1);
    // The second champion has the same mark, but his turn is not reached once an attack is made.
    EXPECT_EQ(attacks(), 1) << "one attack ends the phase";
    EXPECT_NE(logtext().find("mnr 1407 nbr 1"), std::string::npos);
    // A hero whose first chance fails may still be taken as a champion.
    again();
    hero = marked(0);
    score[0] = int16_t(hero);
    com[hero].heroab = 1;
    // 0 is the lowest roll there is, so that it still misses shows a chance of 0.
    ASSERT_TRUE(draws::seek({draws::ge(100, 25), draws::lt(100, 10), draws::eq(50, 0)}));
    EXPECT_EQ(draws::count(host_spechorrors1), 3) << "an unmarked hero is never attacked";
    // Horrors loose: mark + 1, at most 10.
    loose();
    ASSERT_TRUE(draws::seek({draws::lt(100, 25), draws::eq(50, 0)}));
    host_spechorrors1();
    EXPECT_EQ(attacks(hero), 1);
    // While a Hunter of Heroes lives, none comes.
    newunit(1407, INDEPS, 7);
    // No draw at all: the phase looks for a living hunter before it considers anyone.
    EXPECT_EQ(draws::count(host_spechorrors1), 0);
    (void)plain, (void)second;
}

// Nation 2 has no god and nation 4 is out of play, so neither may roll; otherwise the steered
// rolls meant for nation 3 would fall to them.
TEST_F(Horrors, TheEaterOfGods)
{
    // Takes every nation out of play first, so that the three set below are the only ones that can
    // roll.
    for (kingdomrec &k : kingdom) k.controller = 0, k.king_cnr = -1;
    for (int n : {1, 2, 3}) kingdom[n].controller = 1;
    int god1 = marked(20), god3 = marked(20), god4 = marked(20);
    kingdom[1].king_cnr = int16_t(god1);
    kingdom[2].king_cnr = -1;
    kingdom[3].king_cnr = int16_t(god3);
    kingdom[4].king_cnr = int16_t(god4);
    // Nation 1's god: half the time, then 2 in 100; nation 3's likewise.
    ASSERT_TRUE(draws::seek({draws::lt(100, 50), draws::eq(100, 2), draws::lt(100, 50), draws::eq(100, 1)}));
    host_spechorrors2();
    EXPECT_EQ(attacks(god1), 0);
    EXPECT_EQ(attacks(god3), 1);
    EXPECT_NE(logtext().find("mnr 1148 nbr 1"), std::string::npos);
    // A god off the map is passed by after the first draw.
    unit[body(god1)].lnr = LOSTINVOID;
    // Two draws in all: the first of nation 1, whose lost god ends its turn there, and the failed
    // first of nation 3.
    ASSERT_TRUE(draws::seek({draws::lt(100, 50), draws::ge(100, 50)}));
    EXPECT_EQ(draws::count(host_spechorrors2), 2);
    // While an Eater of Gods lives, none comes.
    newunit(1150, INDEPS, 9);
    EXPECT_EQ(draws::count(host_spechorrors2), 0);
    // A god's commander without a body ends the program.
    unit[highestunit].hp = 0;
    // The body is looked up after the first roll, so that roll has to succeed for the check to be
    // reached.
    com[god1].unr = -1;
    ASSERT_TRUE(draws::seek({draws::lt(100, 50)}));
    EXPECT_EXIT(host_spechorrors2(), testing::ExitedWithCode(1), "eog: bad u");
}

// hgu both feeds the ritual power and, with horrors loose, may bring an attack. The roll of 35 is
// held against the gems plus twenty for each mark: 10 gems miss on 10 and hit on 9. Two more rolls
// against the same sum choose the attacker, first great out of 250, then a horror out of 100, else
// a lesser one. With a mark of 2 the sum is 40, so 40 misses the great horror.
TEST_F(Horrors, RitualGemsAndTheHorrorsTheyDraw)
{
    int k = marked(0);
    struct Case {
        const char *name;
        int path, gems, mark;
        bool ench;
        std::vector<draws::want> steer;
        // The log shows the attacker as it was asked for, so a great horror appears as its code -3
        // and not as a type.
        int power, attacker;  // ritual power gained; the attacker's type, 0 none
    } cases[] = {
        {"fire gems feed the power", 0, 12, 0, false, {}, 12, 0},
        {"astral gems do not", 4, 12, 0, false, {}, 0, 0},
        {"blood gems neither, nor draw horrors", 7, 12, 5, true, {}, 0, 0},
        // An open die of n below a draws rnd(n) < a: its roll is a at most.
        {"loose horrors: too few gems", 0, 10, 0, true, {draws::eq(35, 10)}, 10, 0},
        {"loose horrors: a great horror", 0, 10, 0, true, {draws::eq(35, 9), draws::lt(250, 10)}, 10, -3},
        {"loose horrors: a lesser horror", 4, 10, 0, true, {draws::lt(35, 10), draws::ge(250, 10), draws::ge(100, 10)},
         0, 307},
        {"loose horrors: a horror", 0, 10, 0, true, {draws::lt(35, 10), draws::ge(250, 10), draws::eq(100, 9)}, 10,
         308},
        {"the mark counts twenty", 0, 0, 2, true, {draws::lt(35, 34), draws::eq(250, 40), draws::lt(100, 40)}, 0, 308},
    };
    for (const Case &c : cases) {
        again();
        k = marked(c.mark);
        if (c.ench) loose();
        // Starts above 0 to show that the gems are added to the power and do not replace it.
        ritualpower = 5;
        if (!c.steer.empty()) ASSERT_TRUE(draws::seek(c.steer));
        rngstaterec at = rngstate;
        hgu(k, c.path, c.gems);
        EXPECT_EQ(ritualpower, 5 + c.power) << c.name;
        // An attack makes rolls of its own, so the draws are counted just in the cases without
        // one.
        if (c.attacker) {
            EXPECT_NE(logtext().find("Monsterassassination cnr " + std::to_string(k) + " mnr " + std::to_string(c.attacker) +
                                     " nbr 1"),
                      std::string::npos)
                << c.name;
        } else {
            EXPECT_EQ(attacks(), 0) << c.name;
            EXPECT_EQ(draws::since(at), int(c.steer.size())) << c.name;
        }
    }
    // 32760 + 100 would pass 32767, the highest value of a 16-bit signed number, so the sum stops
    // there. The last case left horrors loose and a marked caster, so an attack may come as well;
    // these lines look at the power alone.
    ritualpower = 32760;
    hgu(k, 0, 100);
    EXPECT_EQ(ritualpower, 32767);
    unit[body(k)].hp = 0;
    hgu(k, 0, 100);
    EXPECT_EQ(ritualpower, 32767) << "a dead caster adds nothing";
    EXPECT_EXIT(hgu(-1, 0, 1), testing::ExitedWithCode(1), "hgu: bad cnr");
}

// Each of these commander numbers is refused before any roll or log line. Numbers outside the
// table are simply ignored here, whereas hgu ends the program on -1.
TEST_F(Horrors, NoAttackOffTheMap)
{
    int lost = marked(0, LOSTINVOID), scratch = marked(0, 0), dead = marked(0);
    unit[body(dead)].hp = 0;
    for (int c : {lost, scratch, dead, -1, highestcom + 1})
        EXPECT_EQ(draws::count([c] { horrorattack(c, -1, 1); }), 0) << c;
    EXPECT_EQ(attacks(), 0);
}

// The commander belongs to a nation, so a battle could be reported. The attack is logged, but the
// imps cannot take part, so no message follows and he stands in his own province again.
TEST_F(Horrors, NoAttackByLandCreaturesAtSea)
{
    geo[2].spec = GEO_SEA;
    int k = newcom(type, 1, 2);
    horrorattack(k, 303, 2);  // imps cannot swim
    EXPECT_EQ(attacks(k), 1);
    EXPECT_EQ(highestmsg, -1);
    EXPECT_TRUE(province0empty());
    EXPECT_EQ(unit[body(k)].lnr, 2);
}

class HorrorBattle : public WarWorld {};

// Fights the battle for real, with a commander built to win, and checks the wording for one, a
// unique and several attackers as well as what is put back afterwards.
TEST_F(HorrorBattle, TheAttackIsFoughtAndReported)
{
    struct Case {
        const char *name;
        int count;
        bool unique;
        const char *text;
    } cases[] = {
        {"one", 1, false, "Captain0 was suddenly attacked by a Lesser Horror."},
        {"a unique one", 1, true, "Captain0 was suddenly attacked by the Lesser Horror."},
        {"several", 3, false, "Captain0 was suddenly attacked by 3 Lesser Horrors."},
    };
    for (const Case &c : cases) {
        // The framework has already called SetUp once, so each case ends that world and opens its
        // own; the framework's last TearDown closes the final one.
        TearDown();
        SetUp();
        holds(3, 1);
        // A commander the horrors cannot kill, with two men.
        int tough = troop(2, 5000);
        monster[tough].prot = 100;
        // Armed and steady: he wins before anyone breaks, for one who
        // flees the field of a staged fight dies with it.
        monster[tough].mor = 30;
        monster[tough].att = monster[tough].str = 30;
        memcpy(monster[tough].weapons, monster[KNIGHT].weapons, sizeof monster[tough].weapons);
        int k = newcom(tough, 1, 3);
        unit[body(k)].hp = 5000;
        // The expected texts say Captain0, so he must be the first commander of the new world.
        snprintf(com[k].name, sizeof com[k].name, "Captain%d", k);
        int s = givesquad(k, 0);
        for (int i = 0; i < 2; i++) newtroop(MILITIA, 1, 3, s, monster[MILITIA].hp);
        // An arbitrary order, different enough to show whether the fight leaves its own order
        // behind.
        com[k].cord = 7;
        // The horror's row is weakened to one hit point for a quick win, and put back before the
        // first ASSERT, which would leave the test at once on failure.
        monsterrow keep = monster[307];
        monster[307].hp = 1;
        if (c.unique) typefx(307, UFX_UNIQUE, 1);
        horrorattack(k, 307, c.count);
        monster[307] = keep;
        int m = firstmsg(1);
        ASSERT_GE(m, 0) << c.name;
        EXPECT_STREQ(mess[m].text, c.text) << c.name;
        EXPECT_EQ(mess[m].kind, MSG_BATTLE) << c.name;
        EXPECT_EQ(mess[m].value[1], 3) << c.name;
        // Has to stop the test: the checks below read the body of a commander who must still be
        // alive.
        ASSERT_GT(unit[body(k)].hp, 0) << c.name;
        EXPECT_EQ(com[k].cord, 7) << c.name << ": the retreat order is given back";
        EXPECT_EQ(unit[body(k)].lnr, 3) << c.name;
        // Covers the two men and the horrors as well as the commander: nobody may be left living
        // on the stage.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0) EXPECT_NE(unit[u].lnr, 0) << c.name << " unit " << u;
        EXPECT_TRUE(logs("host_battle att 25 def 1\n")) << c.name;
    }
}

}  // namespace
