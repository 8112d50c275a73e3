// Wishes: the words a wish is read from, the asking, what each wish
// grants, and the recall of unique items.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/rules/unitfx.h"
#include "host/magic/globalench.h"
#include "host/events/horrors.h"
#include "host/magic/labspell.h"
#include "host/tests/draws.h"
#include "host/tests/ritualworld.h"
#include "host/magic/wishes.h"
#include "ui/wishbox.h"

namespace {

// Follows a wish from its words to its effect. The parsing tests check the code and value left in
// the wisher's hosta3 and hosta4; the granting tests put such a pair there directly, run the wish
// and compare provinces, units, stores and messages with worked-out results. Cases that share a
// loop start from a rebuilt world, so numbers such as the wisher being commander 1 hold in each
// round. Where chance decides, a test either looks for a generator state that gives the wanted
// draws, or replays the draws from a saved state and rewinds before the real call.
constexpr int TRIDENT = 1, SWORD = 5, WINE = 52, BROTH = 53, STAFF = 82, SHARPNESS = 83;

// A body hard enough to outlive every blow, or one of a single hit point.
void monstert(int cnr, bool tough)
{
    // Protection and resistance belong to the type record, which units of that type share, while
    // current hit points belong to the unit. Both must be set, since a unit that already exists
    // keeps its own hit points when the type changes.
    int t = unit[com[cnr].unr].type;
    monster[t].prot = tough ? 200 : 0;
    monster[t].mr = tough ? 99 : 0;
    monster[t].hp = tough ? 3000 : 1;
    unit[com[cnr].unr].hp = int16_t(tough ? 3000 : 1);
}


// Fixture with two commanders of nation N: its god in province 1 and the wisher in province 2.
// Tests reach the wisher by number, because the number stays good after prepare() has built the
// world again.
class Wishes : public RitualWorld {
public:
    int wisher = -1, god = -1;
    void SetUp() override
    {
        RitualWorld::SetUp();
        // Copies the kept item table over whatever the base SetUp left, so the names and numbers
        // looked up here are the kept ones. It also undoes a rename made by an earlier test.
        memcpy(item, kept->items, sizeof item);
        prepare();
    }
    // Called once by SetUp and again by tests that run several cases, so that gold, stores,
    // messages and commander numbers left by one case do not reach the next.
    void prepare()
    {
        world();
        arenarequest = 0;
        // The later sums start from these values: a population of 1000 loses a fifth and becomes
        // 800, or gains 900 and becomes 1900. A sovnation of -1 means that no nation holds sway in
        // the province.
        for (int l = 1; l <= 12; l++) land[l].pop = 1000, land[l].sovnation = -1, land[l].sovstr = 0;
        // The god must be made before the wisher. He takes commander 0 and the wisher takes 1,
        // which is why expected texts say Mage1 and "commander 1", and why a mage added afterwards
        // is called Mage2.
        god = mage(N, 1, {}, 30);
        snprintf(com[god].name, sizeof com[god].name, "Zeus");
        kingdom[N].king_cnr = int16_t(god);
        holds(1, N);
        holds(2, N);
        wisher = mage(N, 2, {{4, 9}}, 30);
    }
    // Skips the reading of words, so a test can also set pairs that no words produce, such as code
    // 10040 or a gold wish of 1000000.
    void wish(int code, int value)
    {
        com[wisher].hosta3 = code;
        com[wisher].hosta4 = value;
    }
    std::string report(int m) const { return m >= 0 ? mess[m].text : ""; }
};

TEST_F(Wishes, WordsAreReadRuleByRule)
{
    const int troll = name2mon("Troll");
    struct Case {
        const char *text;
        int code, value;  // code -1: no wish
    } cases[] = {
        {"I want nothing", WISH_NOTHING, 0},
        {"cancel that", WISH_NOTHING, 0},
        {"death", WISH_DEATH, 1},
        {"A Swift Death", WISH_DEATH, 1},
        {"enchanted sword", WISH_ITEM, SWORD},
        {"an arena match", WISH_DEATHMATCH, 1},
        {"divine power", WISH_SOVRANT, 20},
        {"power", WISH_STRENGTH, 0},
        {"more hit points", WISH_STRENGTH, 0},
        {"magic skill", WISH_MAGIC, 0},
        {"the end of the world", WISH_WORLDSEND, 0},
        {"genocide", WISH_WORLDSEND, 0},
        {"blood", WISH_SLAVES, 250},
        {"blood slaves", WISH_SLAVES, 250},
        {"a hunter of heroes", WISH_HORROR, 0},
        {"troll", WISH_MONSTER, troll},
        {"many gems", WISH_GEMS, 25},
        {"army", WISH_TROOPS, 300},
        {"more lands", WISH_PROVINCES, 20},
        {"a huge nation", WISH_PROVINCES, 20},
        {"wine", WISH_FOOD, 1},
        {"stop the starving", WISH_FOOD, 1},
        {"peasants", WISH_PEOPLE, 1},
        {"fame", WISH_FAME, 500},
        {"sword", WISH_ITEM, SWORD},
        {"a staff", WISH_ITEM, STAFF},
        {"a weapon", WISH_ITEM, SHARPNESS},
        {"a lot of gold", WISH_GOLD, 3000},
        {"silver", WISH_GOLD, 1500},
        {"xyzzy", -1, 0},
        {"kill the god", -1, 0},
    };
    // Several rows fix which rule wins when words overlap: "divine power" gives WISH_SOVRANT with
    // 20, although "power" alone gives WISH_STRENGTH. Reordering the rules in parsewish can break
    // such rows while the plain ones still pass.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        // The sevens are markers. Words that fit no rule must return -1 and leave both fields
        // alone, so after "xyzzy" they still read 7 and 7.
        wish(7, 7);
        EXPECT_EQ(parsewish(wisher, k.text), k.code < 0 ? -1 : 1);
        EXPECT_EQ(com[wisher].hosta3, k.code < 0 ? 7 : k.code);
        EXPECT_EQ(com[wisher].hosta4, k.code < 0 ? 7 : k.value);
    }
    // A god's death needs a nation named; otherwise the words go on to the
    // later rules.
    std::string kill = std::string("kill the god of ") + nation[FOE].name;
    EXPECT_EQ(parsewish(wisher, kill.c_str()), 1);
    EXPECT_EQ(com[wisher].hosta3, WISH_GODSDEATH);
    EXPECT_EQ(com[wisher].hosta4, FOE);
    // "Gold" names no nation, so the god rule lets the words pass and the gold rule takes them.
    // The bare "kill the god" in the table finds no later rule either and ends as -1.
    EXPECT_EQ(parsewish(wisher, "kill the god of gold"), 1);
    EXPECT_EQ(com[wisher].hosta3, WISH_GOLD);
    EXPECT_NE(logtext().find("wish: kill the god of gold\n"), std::string::npos);

    // The match ignores case and looks for the second text inside the first, not the other way
    // round: "gol" is only part of "gold" and so fails.
    EXPECT_EQ(wishmatch("A Lot Of GOLD", "gold"), 1);
    EXPECT_EQ(wishmatch("gol", "gold"), 0);
}

TEST_F(Wishes, SomethingIsLeftToChance)
{
    struct Case {
        std::vector<draws::want> rolls;
        int code;
    } cases[] = {{{draws::lt(100, 33)}, WISH_ITEM},
                 {{draws::ge(100, 33), draws::lt(100, 50)}, WISH_GOLD},
                 {{draws::ge(100, 33), draws::ge(100, 50)}, WISH_DEATH}};
    // A first draw below 33 gives an item. Otherwise a second draw splits the rest evenly between
    // gold and death, so the shares are 33, 33.5 and 33.5 percent. The item row takes one draw
    // here and the other two rows take two.
    for (const Case &k : cases) {
        ASSERT_TRUE(draws::seek(k.rolls));
        EXPECT_EQ(parsewish(wisher, "something"), 1);
        EXPECT_EQ(com[wisher].hosta3, k.code);
        // Gold by chance is worth 3500, unlike the 3000 and 1500 that worded wishes give. For an
        // item just the code is checked, not which item came up.
        if (k.code == WISH_GOLD) EXPECT_EQ(com[wisher].hosta4, 3500);
    }
}

TEST_F(Wishes, AnswersAreCutAndTriedWithAndWithoutThe)
{
    int orb = TRIDENT;
    // Gives an item a name that begins with "The", so the row "Orb" passes only if the answer is
    // also matched with the article supplied. "the Troll" tests the opposite, an article that the
    // type's name lacks.
    item[orb].name = "The Orb";
    struct Case {
        const char *text;
        int result, code, value;
    } cases[] = {
        {"a many gems", 1, WISH_GEMS, 25},
        {"a lot of gold", 1, WISH_GOLD, 3000},
        {"lots of troops", 1, WISH_TROOPS, 300},
        {"an arena game", 1, WISH_DEATHMATCH, 1},
        {"the Troll", 1, WISH_MONSTER, name2mon("Troll")},
        {"Orb", 1, WISH_ITEM, orb},
        {"", -1, 0, 0},
        {"nothing", -1, 0, 0},
        {"NIL", -1, 0, 0},
        {"exit", -1, 0, 0},
        {"A lot of gold", 1, WISH_GOLD, 3000},
        {"xyzzy", 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.text);
        wish(0, 0);
        // There are three outcomes: 1 for a wish understood, 0 for words that fit nothing, and -1
        // for an answer that gives up, such as an empty one, "NIL" or "exit". The last two
        // outcomes leave the cleared fields at zero.
        EXPECT_EQ(wishtext(wisher, k.text), k.result);
        EXPECT_EQ(com[wisher].hosta3, k.code);
        EXPECT_EQ(com[wisher].hosta4, k.value);
    }
}

// The console asks: a wish no rule knows is refused and asked again; the
// end of the input wishes for nothing.
TEST_F(Wishes, TheConsoleAsksUntilAWishFits)
{
    struct Case {
        const char *input;
        int result, code, refusals;
    } cases[] = {{"xyzzy\ngold\n", 1, WISH_GOLD, 1}, {"", -1, 0, 0}, {"xyzzy\n", -1, 0, 1}, {"nothing\n", -1, 0, 0}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.input);
        wish(0, 0);
        std::string path = dir.path("answers.txt");
        FILE *f = fopen(path.c_str(), "w");
        fputs(k.input, f);
        fclose(f);
        // Keeps a duplicate of descriptor 0, because freopen closes the one stdin was using.
        // Without it the real input could not be put back for later cases and tests.
        int keep = dup(0);
        ASSERT_NE(freopen(path.c_str(), "r", stdin), nullptr);
        testing::internal::CaptureStdout();
        int r = askwish(wisher);
        std::string shown = testing::internal::GetCapturedStdout();
        dup2(keep, 0);
        close(keep);
        // dup2 restores the descriptor but not the stream's flags. An end-of-file mark left from
        // reading the answers would otherwise stay set on stdin.
        clearerr(stdin);
        EXPECT_EQ(r, k.result);
        EXPECT_EQ(com[wisher].hosta3, k.code);
        EXPECT_EQ(count(shown, "I cannot give you that"), k.refusals) << shown;
        // The four rows expect 2, 0, 1 and 1 prompts. "xyzzy" then "gold" gives one for the
        // refusal and one for the success; running out of input adds none to the count.
        EXPECT_EQ(count(shown, "what do you wish for: "), k.refusals + (k.input[0] && k.result != -1 ? 1 : 0) +
                                                              (std::string(k.input) == "nothing\n" ? 1 : 0));
    }
}

TEST_F(Wishes, ItemsAreTakenFromWhereverTheyAre)
{
    struct Case {
        const char *what;
        std::function<void(int holder)> set;
        int result;
        const char *told;  // what the old holder's nation hears
    } cases[] = {
        {"worn by a commander abroad", [](int h) { com[h].items[3] = SWORD; }, 0,
         "Suddenly Mage0's Enchanted Sword disappered in a puff of smoke.|"},
        {"worn by a dead commander", [](int h) {
             com[h].items[3] = SWORD;
             unit[body(h)].hp = 0;
         }, 0, ""},
        {"in a store", [](int) { kingdom[FOE].store[7] = SWORD; }, -2,
         "Suddenly Enchanted Sword was not found in the laboratory any more.|"},
        {"worn and in a store", [](int h) {
             com[h].items[1] = SWORD;
             kingdom[FOE].store[0] = SWORD;
         }, -2,
         "Suddenly Mage0's Enchanted Sword disappered in a puff of smoke.|Suddenly Enchanted Sword was not found in the "
         "laboratory any more.|"},
        {"nowhere", [](int) {}, -1, ""},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        int h = mage(FOE, 6);
        k.set(h);
        // The result is 0 in the two worn cases, -2 once a store held the item, even if a
        // commander wore it too, and -1 when it was nowhere. The search does not stop at the first
        // find: worn and stored copies both go. A dead wearer loses the item without a notice to
        // his nation.
        EXPECT_EQ(labevent(SWORD, 1), k.result);
        for (int16_t s : com[h].items) EXPECT_NE(s, SWORD);
        for (int16_t s : kingdom[FOE].store) EXPECT_NE(s, SWORD);
        std::string heard = told(FOE);
        // The two notices may come in either order of creation.
        EXPECT_EQ(heard.size(), std::string(k.told).size()) << heard;
        // A second call, this time with 0 as its other argument, must find nothing, which shows
        // that the first one left no copy behind.
        EXPECT_EQ(labevent(SWORD, 0), -1);
    }
    world();
    int h = mage(FOE, 6);
    com[h].items[2] = SWORD;
    // removeitem goes by name, ignoring case. It returns 1 and sets the slot to 0 when this
    // commander has the item, and returns 0 for another item or on a second try.
    EXPECT_EQ(removeitem(h, "Staff of Storms"), 0);
    EXPECT_EQ(removeitem(h, "enchanted sword"), 1);
    EXPECT_EQ(com[h].items[2], 0);
    EXPECT_EQ(removeitem(h, "Enchanted Sword"), 0);
}

TEST_F(Wishes, EachWishIsGranted)
{
    const int troll = name2mon("Troll");
    struct Case {
        const char *what;
        int code, value;
        std::function<void(Wishes &)> set;
        std::function<void(Wishes &, const std::string &report)> check;
    } cases[] = {
        {"an item another nation holds", WISH_ITEM, SWORD,
         [](Wishes &w) { com[w.mage(FOE, 6)].items[0] = SWORD; },
         [](Wishes &w, const std::string &) {
             EXPECT_NE(std::find(com[w.wisher].items, com[w.wisher].items + 8, SWORD), com[w.wisher].items + 8);
             EXPECT_EQ(told(FOE), "Suddenly Mage2's Enchanted Sword disappered in a puff of smoke.|");
         }},
        {"an item he cannot wear", WISH_ITEM, SWORD,
         [](Wishes &w) { monster[unit[body(w.wisher)].type].mflags |= MF_NOITEM; },
         [](Wishes &, const std::string &) {
             // An item the wisher cannot carry is not lost: it lands in one of the 50 store slots
             // of his nation.
             EXPECT_NE(std::find(kingdom[N].store, kingdom[N].store + 50, SWORD), kingdom[N].store + 50);
         }},
        {"a monster", WISH_MONSTER, troll, [](Wishes &) {},
         [troll](Wishes &, const std::string &r) {
             EXPECT_EQ(alive(troll, 2, N), 1);
             EXPECT_EQ(r, "Suddenly a Troll appeared in the laboratory.");
         }},
        {"blood slaves", WISH_SLAVES, 250, [](Wishes &) {},
         [](Wishes &, const std::string &r) {
             EXPECT_EQ(kingdom[N].treasury[7], 350);
             EXPECT_EQ(r, "Suddenly a huge amount of girls appeared in the laboratory.");
         }},
        {"gold", WISH_GOLD, 1500, [](Wishes &) { kingdom[N].gold = 10; },
         [](Wishes &, const std::string &) { EXPECT_EQ(kingdom[N].gold, 1510); }},
        {"gems", WISH_GEMS, 25, [](Wishes &) {},
         [](Wishes &, const std::string &r) {
             // The first seven stocks rise by the wish's 25, from 100 to 125. The eighth stays at
             // 100; it is the one that the wish for slaves raises to 350.
             for (int p = 0; p < 8; p++) EXPECT_EQ(kingdom[N].treasury[p], p < 7 ? 125 : 100);
             EXPECT_EQ(r, "Suddenly huge amounts of magic gems appeared in the laboratory.");
         }},
        {"magic", WISH_MAGIC, 0, [](Wishes &) {},
         [](Wishes &w, const std::string &) {
             // One level is added per path: path 4 goes from the 9 given in prepare() to 10, and
             // path 0 from nothing to 1.
             EXPECT_EQ(com[w.wisher].paths[4], 10);
             EXPECT_EQ(com[w.wisher].paths[0], 1);
             EXPECT_EQ(com[w.wisher].paths[8], 0) << "holy magic is no path a wish raises";
         }},
        {"strength", WISH_STRENGTH, 0, [](Wishes &) {},
         [](Wishes &w, const std::string &) { EXPECT_EQ(unitfx(body(w.wisher), UFX_GIANTSTRENGTH), 10); }},
        {"more strength", WISH_STRENGTH, 0, [](Wishes &w) { addunitfx(body(w.wisher), UFX_GIANTSTRENGTH, 10, 1); },
         [](Wishes &w, const std::string &) { EXPECT_EQ(unitfx(body(w.wisher), UFX_GIANTSTRENGTH), 15); }},
        {"troops", WISH_TROOPS, 300, [](Wishes &) {},
         [](Wishes &, const std::string &r) {
             EXPECT_EQ(alive(MILITIA, 2, N), 300);
             EXPECT_EQ(r, "Suddenly an army of 300 militias appeared in the laboratory.");
         }},
        {"food", WISH_FOOD, 1, [](Wishes &) {},
         [](Wishes &, const std::string &r) {
             EXPECT_EQ(std::count(kingdom[N].store, kingdom[N].store + 50, BROTH), 2);
             EXPECT_EQ(std::count(kingdom[N].store, kingdom[N].store + 50, WINE), 5);
             EXPECT_EQ(r, "Suddenly the laboratory was filled with large cauldrons and wine bags.");
         }},
        {"a death match", WISH_DEATHMATCH, 1, [](Wishes &) {},
         [](Wishes &, const std::string &) { EXPECT_EQ(arenarequest, 1); }},
        {"fame", WISH_FAME, 500, [](Wishes &) {},
         [](Wishes &w, const std::string &) { EXPECT_EQ(unit[body(w.wisher)].xp, 500); }},
        {"nothing", WISH_NOTHING, 0, [](Wishes &) {},
         [](Wishes &, const std::string &r) { EXPECT_EQ(r, "Mage1 has cast Wish.\n\n"); }},
        {"gold no one could type", WISH_GOLD, 1000000, [](Wishes &) { kingdom[N].gold = 10; },
         [](Wishes &, const std::string &) {
             // A refused pair changes nothing and is logged with its code, its value and the
             // commander's number, so the warning alone shows which order was at fault.
             EXPECT_EQ(kingdom[N].gold, 10);
             EXPECT_NE(logtext().find("***** Warning: wish 10004 (1000000) of commander 1 grants nothing\n"),
                       std::string::npos);
         }},
        {"a code no one could type", 10040, 0, [](Wishes &) {},
         [](Wishes &, const std::string &) {
             EXPECT_NE(logtext().find("***** Warning: wish 10040 (0) of commander 1 grants nothing\n"),
                       std::string::npos);
         }},
        {"an item past the table", WISH_ITEM, 400, [](Wishes &) {},
         [](Wishes &, const std::string &) { EXPECT_NE(logtext().find("***** Warning: wish 10001"), std::string::npos); }},
        {"a type past the table", WISH_MONSTER, 3000, [](Wishes &) {},
         [](Wishes &, const std::string &) { EXPECT_NE(logtext().find("***** Warning: wish 10002"), std::string::npos); }},
        {"a god of no nation", WISH_GODSDEATH, 80, [](Wishes &) {},
         [](Wishes &, const std::string &) { EXPECT_NE(logtext().find("***** Warning: wish 10014"), std::string::npos); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        prepare();
        // Runs after prepare() and before the wish, so it can set the starting point. With a
        // strength effect of 10 already on the body the same wish ends at 15, where a fresh body
        // ends at 10.
        k.set(*this);
        wish(k.code, k.value);
        // Casts the whole ritual instead of calling fulfilwish, so the spell's own message and log
        // line are tested along with the grant.
        castlabspell(wisher, sp("Wish"), 0);
        std::string r;
        // Later matches overwrite earlier ones, so the wisher's newest message of this kind is the
        // one checked. If the wish had changed its kind, r would stay empty and the assertion on
        // the opening would stop the test.
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].recipient == N && mess[m].value[0] == wisher && mess[m].kind == MSG_COM) r = mess[m].text;
        EXPECT_NE(logtext().find("Fulfilling wish for Mage1\n"), std::string::npos);
        const std::string opening = "Mage1 has cast Wish.\n\n";
        ASSERT_EQ(r.find(opening), 0u) << r;
        k.check(*this, k.code == WISH_NOTHING ? r : r.substr(opening.size()));
    }
    // highestcom + 1 is the first number past the commanders in use. The call ends the process, so
    // it runs in a child process, which is checked for exit code 1 and the message.
    EXPECT_EXIT(fulfilwish(highestcom + 1, -1), testing::ExitedWithCode(1), "fulfilwish: bad cnr");
}

TEST_F(Wishes, WishesThatShakeTheWorld)
{
    // The end of the world: a fifth of the people, and a fifth of the
    // armies struck, one draw per living unit in nation then unit order.
    prepare();
    int a = newunit(MILITIA, FOE, 5, 1), b = newunit(MILITIA, N, 5, 1), off = newunit(MILITIA, N, -1, 1);
    wish(WISH_WORLDSEND, 0);
    // The draws go to the god, the wisher, unit b and then unit a. Although a was made first, its
    // nation comes later, so the fourth draw, the only one below 20, strikes it. The unit off the
    // map takes no draw.
    ASSERT_TRUE(draws::seek({draws::ge(100, 20), draws::ge(100, 20), draws::ge(100, 20), draws::lt(100, 20)}));
    fulfilwish(wisher, -1);
    EXPECT_EQ(land[7].pop, 800);
    EXPECT_LE(unit[a].hp, 0) << "the fourth draw: nation 2's unit";
    EXPECT_GT(unit[b].hp, 0);
    EXPECT_GT(unit[off].hp, 0) << "off the map: not struck";
    for (int n : {0, N, FOE})
        EXPECT_NE(told(n).find(std::string("The entire earth trembled in the most powerful earthquake every seen. After "
                                           "the earthquake meteors fell from the skies, surely hundreds of thousands of "
                                           "people must have died. ") +
                               (n == FOE ? "1" : "0") + " of our military units died.|"),
                  std::string::npos)
            << n;

    // The Sovrant: one draw per province, in order.
    prepare();
    // Odd provinces belong to N and even ones to FOE; every third has strength 10 and the others
    // 1. This covers both limits: province 3 cannot rise above 10, and province 2 drops from 1 to
    // 0 if touched.
    for (int l = 1; l <= 12; l++) land[l].sovnation = int8_t(l % 2 ? N : FOE), land[l].sovstr = int16_t(l % 3 ? 1 : 10);
    wish(WISH_SOVRANT, 20);
    seedrnd(99);
    // Saves the state, works out which provinces will be touched, then rewinds so that fulfilwish
    // meets the same draws. The prediction holds only while it draws once per province in rising
    // order, which the count of 12 also guards.
    rngstaterec from = rngstate;
    bool touched[13] = {};
    for (int l = 1; l <= 12; l++) touched[l] = rnd(100) < 20;
    rngstate = from;
    fulfilwish(wisher, -1);
    EXPECT_EQ(draws::since(from), 12);
    for (int l = 1; l <= 12; l++) {
        SCOPED_TRACE(l);
        int was = l % 3 ? 1 : 10;
        bool own = l % 2;
        int now = !touched[l] ? was : own ? std::min(was + 1, 10) : was - 1;
        EXPECT_EQ(land[l].sovstr, now);
        // A foreign sway reduced to nothing also loses its holder, so province 2 would end with
        // nation -1. Province 6 would fall from 10 to 9 and stay with FOE.
        EXPECT_EQ(land[l].sovnation, now == 0 ? -1 : own ? N : FOE);
    }
    EXPECT_NE(told(0).find("The has been a major disturbance in the divine sovrants of the world. Zeus's sovrant has "
                           "grown stronger at the cost of all other pretender gods."),
              std::string::npos);

    // Provinces: those of others, weakly defended and empty, by chance.
    prepare();
    land[6].defence = 10;
    newunit(MILITIA, FOE, 7, 10);
    wish(WISH_PROVINCES, 20);
    seedrnd(5);
    from = rngstate;
    bool taken[13] = {};
    // Provinces 6, with its defence, and 7, with a unit in it, must be skipped without a draw, or
    // later predictions would shift by one. Of the twelve, two are the wisher's own and two are
    // guarded, which leaves eight draws.
    for (int l = 3; l <= 12; l++)
        if (l != 6 && l != 7) taken[l] = rnd(100) < 20;
    rngstate = from;
    fulfilwish(wisher, -1);
    EXPECT_EQ(draws::since(from), 8) << "one draw per province that may change hands";
    for (int l = 3; l <= 12; l++) {
        SCOPED_TRACE(l);
        EXPECT_EQ(land[l].owner, taken[l] ? N : 25);
        EXPECT_EQ(land[l].castle, taken[l] ? N : 25);
    }
    EXPECT_NE(told(FOE).find("The has been a major disturbance in ownership of the world's provinces. Zeus suddenly "
                             "owns provinces that had other rulers just a few minutes ago."),
              std::string::npos);
}

TEST_F(Wishes, PeopleAreMovedOnlyBetweenTwoGoodProvinces)
{
    struct Case {
        const char *what;
        std::function<void()> set;
        bool moved;
    } cases[] = {
        {"a foreign province to an own one", [] {}, true},
        {"no foreign province full enough", [] {
             for (int l = 3; l <= 12; l++) land[l].pop = 20;
         }, false},
        {"no province of his own", [] {
             holds(1, 25);
             holds(2, 25);
         }, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        prepare();
        nbrlands = 4;  // draws of 1..3
        land[3].pop = 900;
        land[3].unrest = 40;
        land[3].defence = 20;
        // Must come after the values for province 3, because the case of too few people overwrites
        // its 900 with 20. Of the provinces that can be drawn, 1 and 2 are his own and 3 is the
        // one foreign source.
        k.set();
        int u = newunit(MILITIA, 25, 3, 10);
        wish(WISH_PEOPLE, 1);
        int m = newmsg(-1, N, MSG_COM, wisher);
        fulfilwish(wisher, m);
        if (!k.moved) {
            // With no fitting source or no target the wish does nothing at all: the unit stays
            // where it was and the report stays empty.
            EXPECT_EQ(unit[u].lnr, 3);
            EXPECT_EQ(report(m), "");
            continue;
        }
        int to = unit[u].lnr;
        ASSERT_TRUE(to == 1 || to == 2) << to;
        EXPECT_EQ(land[3].pop, 0);
        EXPECT_EQ(land[3].unrest, 0);
        EXPECT_EQ(land[3].defence, 0);
        EXPECT_EQ(land[to].pop, 1900);
        EXPECT_GE(land[to].unrest, 2);
        EXPECT_EQ(report(m), std::string("Suddenly a whole bunch of people appeared in Land") + std::to_string(to) + ".");
        // The report now concerns a place, so the message changes from the commander's kind to the
        // province's, and its first value becomes the province number.
        EXPECT_EQ(mess[m].kind, MSG_LAND);
        EXPECT_EQ(mess[m].value[0], to);
        EXPECT_EQ(told(25), "Suddenly everyone in Land3 was teleported away.|");
    }
}

TEST_F(Wishes, AHorrorComesOrWaits)
{
    for (bool attacks : {true, false}) {
        SCOPED_TRACE(attacks ? "it attacks" : "it waits");
        prepare();
        wish(WISH_HORROR, 0);
        int m = newmsg(-1, N, MSG_COM, wisher);
        // The great horror is chosen first (its draws), then the half-chance.
        bool found = false;
        // Tries seeds until the draws of greathorror() followed by a roll of 100 fall on the
        // wanted side of 50, then seeds again so that fulfilwish repeats them. If the wish drew in
        // another order, the seed found here would no longer mean what it should.
        for (int seed = 0; seed < 500 && !found; seed++) {
            seedrnd(seed);
            greathorror();
            found = (rnd(100) < 50) == attacks;
            if (found) seedrnd(seed);
        }
        ASSERT_TRUE(found);
        int coms = highestcom;
        fulfilwish(wisher, m);
        if (attacks) {
            EXPECT_EQ(report(m).find("A horror appeared and attacked without hesitation."), 0u) << report(m);
        } else {
            EXPECT_EQ(report(m), "Suddenly a horror appeared in the laboratory.");
            // A horror that waits is a new commander for the wisher's nation in his province, so
            // the highest commander number grows by exactly one.
            ASSERT_EQ(highestcom, coms + 1);
            EXPECT_EQ(unit[body(highestcom)].lnr, 2);
            EXPECT_EQ(unit[body(highestcom)].owner, N);
        }
    }
}

TEST_F(Wishes, AUniqueCommanderIsBroughtOrMadeAnew)
{
    int t = newtype(20);
    snprintf(monster[t].name, sizeof monster[t].name, "Oracle");
    typefx(t, UFX_UNIQUE, 1);
    int oracle = mage(FOE, 9);
    // Turns a foreign mage's body into the unique type. While he lives, the wish must fetch him
    // from province 9 and tell his old nation, not create a second one.
    unit[body(oracle)].type = int16_t(t);
    snprintf(com[oracle].name, sizeof com[oracle].name, "Pythia");
    wish(WISH_MONSTER, t);
    int m = newmsg(-1, N, MSG_COM, wisher);
    fulfilwish(wisher, m);
    EXPECT_EQ(unit[body(oracle)].lnr, 2);
    EXPECT_EQ(report(m), "Suddenly Pythia the Oracle appeared outside.");
    EXPECT_EQ(told(FOE), "Suddenly Pythia the Oracle was teleported to Land2 (2).|");

    unit[body(oracle)].hp = 0;  // dead: one is made anew
    int before = alive(t, 2, N);
    fulfilwish(wisher, m);
    EXPECT_EQ(alive(t, 2, N), before + 1);
}

TEST_F(Wishes, DeathForTheWisherOrAGod)
{
    struct Case {
        const char *what;
        int code;
        bool tough;
        const char *said;
    } cases[] = {
        {"the wisher dies", WISH_DEATH, false,
         "Suddenly Mage1 was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell."},
        {"the wisher survives", WISH_DEATH, true,
         "Suddenly Mage1 was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.\n\nBut "
         "what the...  Mage1 survived...."},
        {"another god dies", WISH_GODSDEATH, false, nullptr},
        {"another god survives", WISH_GODSDEATH, true, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        prepare();
        int foegod = mage(FOE, 7, {}, 30);
        snprintf(com[foegod].name, sizeof com[foegod].name, "Hades");
        kingdom[FOE].king_cnr = int16_t(foegod);
        int target = k.code == WISH_DEATH ? wisher : foegod;
        // Must follow the creation of both commanders, because it works on the target's existing
        // body.
        monstert(target, k.tough);
        wish(k.code, k.code == WISH_DEATH ? 1 : FOE);
        int m = newmsg(-1, N, MSG_COM, wisher);
        fulfilwish(wisher, m);
        // Death may show in two ways: a body without hit points, or a commander who no longer has
        // a body. In the second case body() gives no usable index, so unit 0 is read in its place
        // and the second test decides.
        bool dead = unit[body(target) >= 0 ? body(target) : 0].hp <= 0 || com[target].unr < 0;
        EXPECT_EQ(dead, !k.tough);
        if (k.code == WISH_DEATH) {
            EXPECT_EQ(report(m), k.said);
            // If the wisher dies, the message points to province 2, where he stood; if he
            // survives, it remains one about a commander.
            EXPECT_EQ(mess[m].kind, dead ? MSG_LAND : MSG_COM);
            if (dead) EXPECT_EQ(mess[m].value[0], 2);
        } else {
            std::string said = std::string("Hades the god of ") + nation[FOE].name +
                               " was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.";
            std::string heard = "Suddenly Hades was hit by a giant thunder bolt followed by a hundred spears and a soul "
                                "slay from hell.";
            if (k.tough) {
                said += "\n\nBut what the...  Hades survived....";
                heard += "\n\nBut what the...  Hades survived....";
            }
            EXPECT_EQ(report(m), said);
            EXPECT_EQ(told(FOE), heard + "|");
            int f = -1;
            for (int i = 0; i <= highestmsg; i++)
                if (mess[i].recipient == FOE) f = i;
            // The victim's nation gets the same treatment: its notice names province 7 once the
            // god is dead, but the god himself while he lives.
            EXPECT_EQ(mess[f].kind, k.tough ? MSG_COM : MSG_LAND);
            EXPECT_EQ(mess[f].value[0], k.tough ? foegod : 7);
        }
    }
}

}  // namespace
