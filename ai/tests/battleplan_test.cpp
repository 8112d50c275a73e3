// A computer player's standing battle orders and deployment.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>

#include "ai/battleplan.h"
#include "ai/tests/aiworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/spell.h"
#include "core/content/weapon.h"

namespace {

// Checks the two halves of a computer player's battle plan apart from each other. scpo writes a
// commander's script, his order and target and the orders of his squads, judged by his type and
// magic. ai_formation draws a place for each of the five squads and then sets the commander behind
// one of them. The fields are often filled with marker values beforehand, which shows what a call
// overwrites and what it leaves. For the formation the number of draws is part of the contract, so
// the generator's state is compared as well.
constexpr int N = 3;

class Plan : public AiWorld {
public:
    // The default values are low enough that such a commander stays behind, so a row of the table
    // can raise one of them and show its effect alone.
    int plain(int hp = 10, int ap = 12, int prot = 10)
    {
        int t = newtype(hp);
        monster[t].att = monster[t].def = 10;
        monster[t].prot = int16_t(prot);
        monster[t].ap = int16_t(ap);
        return t;
    }
};

struct ScriptCase {
    const char *name;
    std::function<int(Plan &w)> type;
    int path;  // a magic path of the commander, -1 none
    std::function<void(int cnr)> more;
    std::array<int, 5> script;
    int cord, ctarg;
};

// A type that could match several rules shows their order: an immobile mage or priest gets order 5
// whatever else he is, and a flyer of 45 hit points gets order 3 even with magic. Magic on a
// commander of 45 adds a second 0 to his script, flying or not.
const ScriptCase scripts[] = {
    {"ImmobileMageCasts", [](Plan &w) {
         int t = w.plain();
         monster[t].mflags |= MF_IMMOBILE;
         return t;
     }, PATH_FIRE, nullptr, {-1, -1, -1, -1, -1}, 5, 7},
    {"ImmobilePriestCastsToo", [](Plan &w) {
         int t = w.plain();
         monster[t].mflags |= MF_IMMOBILE;
         return t;
     }, PATH_HOLY, nullptr, {-1, -1, -1, -1, -1}, 5, 7},
    {"Shapechanger226", [](Plan &) { return 226; }, -1, nullptr, {0, -2, -1, -1, -1}, 3, 9},
    {"Shapechanger267", [](Plan &) { return 267; }, -1, nullptr, {0, -2, -1, -1, -1}, 3, 9},
    {"Shapechanger268", [](Plan &) { return 268; }, -1, nullptr, {0, -2, -1, -1, -1}, 3, 9},
    {"Virtue", [](Plan &) { return 215; }, -1, nullptr, {0, 0, 0, -1, -1}, 3, 9},
    {"BigFlyer", [](Plan &w) {
         int t = w.plain(45);
         monster[t].mflags |= MF_FLYING;
         return t;
     }, -1, nullptr, {0, -1, -1, -1, -1}, 3, 9},
    {"BigFlyingMage", [](Plan &w) {
         int t = w.plain(45);
         monster[t].mflags |= MF_FLYING;
         return t;
     }, PATH_AIR, nullptr, {0, 0, -1, -1, -1}, 3, 9},
    {"BigMageOnFoot", [](Plan &w) { return w.plain(45); }, PATH_EARTH, nullptr, {0, 0, -1, -1, -1}, 1, 0},
    {"SmallFlyerIsNoFlyAttacker", [](Plan &w) {
         // One hit point below the flying attackers above. Flying alone is not enough for order 3
         // with target 9, and he attacks with order 1 and target 0 like a warrior on foot.
         int t = w.plain(44);
         monster[t].mflags |= MF_FLYING;
         return t;
     }, -1, nullptr, {0, -1, -1, -1, -1}, 1, 0},
    {"ArcherFires", [](Plan &w) {
         int t = w.plain(30);
         int wp = EconWorld::FIRSTWEAPON;
         weapon[wp] = weaponrow{};
         // A range of 15 is enough for a commander to fire, although splitsquads leaves ordinary
         // units of that range with the foot.
         weapon[wp].range = 15, weapon[wp].dmg = 5, weapon[wp].nratt = 1;
         monster[t].weapons[0] = int16_t(wp);
         return t;
     }, -1, nullptr, {-1, -1, -1, -1, -1}, 2, 5},
    {"BigWarriorAttacks", [](Plan &w) { return w.plain(45); }, -1, nullptr, {0, -1, -1, -1, -1}, 1, 0},
    {"FastWarriorAttacks", [](Plan &w) { return w.plain(10, 20); }, -1, nullptr, {0, -1, -1, -1, -1}, 1, 0},
    {"ArmouredWarriorAttacks", [](Plan &w) { return w.plain(10, 12, 15); }, -1, nullptr, {0, -1, -1, -1, -1}, 1, 0},
    {"SmallSlowThinStaysBehind", [](Plan &w) { return w.plain(19, 19, 14); }, -1, nullptr, {-1, -1, -1, -1, -1}, 10, 0},
    {"AssassinStaysBehind", [](Plan &w) {
         int t = w.plain(30);
         AiWorld::typefx(t, UFX_ASSASSIN, 1);
         return t;
     }, -1, nullptr, {-1, -1, -1, -1, -1}, 10, 0},
    {"SmallMageStaysBehind", [](Plan &w) { return w.plain(30); }, PATH_DEATH, nullptr, {-1, -1, -1, -1, -1}, 10, 0},
    {"SmallPriestStaysBehind", [](Plan &w) { return w.plain(30); }, PATH_HOLY, nullptr, {-1, -1, -1, -1, -1}, 10, 0},
};

class Scripts : public Plan, public testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, ByTypeAndMagic)
{
    const ScriptCase &k = GetParam();
    line(2);
    int c = newcom(k.type(*this), N, 1);
    if (k.path >= 0) com[c].paths[k.path] = 1;
    // No row expects 33, so an entry that scpo failed to write would show, including those
    // expected to be -1.
    for (int16_t &s : com[c].script) s = 33;
    // The immobile cases expect this 7 again, which shows that their target is left as it was; the
    // other rows expect it replaced.
    com[c].ctarg = 7;
    // The same marker idea for the squads: 0, 1 and 3 must still have order 4 afterwards.
    for (int q = 0; q < 5; q++) com[c].sqdord[q] = com[c].sqdtarg[q] = 4;
    if (k.more) k.more(c);
    scpo(c);
    for (int i = 0; i < 5; i++) EXPECT_EQ(com[c].script[i], k.script[i]) << "entry " << i;
    EXPECT_EQ(com[c].cord, k.cord);
    EXPECT_EQ(com[c].ctarg, k.ctarg);
    // Flyers hold and attack the rearmost, fast troops attack it; the rest
    // keep their orders.
    EXPECT_EQ(com[c].sqdord[2], 6);
    EXPECT_EQ(com[c].sqdtarg[2], 9);
    EXPECT_EQ(com[c].sqdord[4], 1);
    EXPECT_EQ(com[c].sqdtarg[4], 9);
    for (int q : {0, 1, 3}) EXPECT_EQ(com[c].sqdord[q], 4) << q;
}

INSTANTIATE_TEST_SUITE_P(Cases, Scripts, testing::ValuesIn(scripts),
                         [](const testing::TestParamInfo<ScriptCase> &i) { return std::string(i.param.name); });

// Each squad's place is drawn, led or not, in squad order: 0, 1, 2, 3 (a
// second draw for poison clouds), 4 (a side, then a distance), and kept on
// the field (small squads stand within -8..9).
TEST_F(Plan, FormationPlacesEverySquadInItsBand)
{
    for (int cloud = 0; cloud < 2; cloud++) {
        std::set<int> ys[5];
        // The sets of places are compared for equality, so there must be enough seeds for every
        // row of a band to turn up at least once, not just none outside it.
        for (int seed = 0; seed < 300; seed++) {
            fresh();
            line(2);
            int c = newcom(plain(), N, 1);
            int s3 = givesquad(c, 3);
            int t = plain();
            if (cloud) typefx(t, UFX_POISONCLOUD, 1);
            // Squad 3 needs a living member, since its type decides between column 1 and, with a
            // poison cloud, column 8.
            newtroop(t, N, 1, s3);
            seedrnd(seed);
            rngstaterec want = rngstate;
            // Squads 0 to 3 draw once each and squad 4 twice, which makes 6; the second draw for
            // poison clouds makes 7.
            rndadvance(&want, cloud ? 7 : 6);
            ai_formation(c);
            ASSERT_EQ(memcmp(&want, &rngstate, sizeof want), 0) << "seed " << seed;
            const comrec &r = com[c];
            const int xs[5] = {1, -4, -8, cloud ? 8 : 1, 3};
            for (int k = 0; k < 5; k++) {
                EXPECT_EQ(r.sqdxpos[k], xs[k]) << k;
                ys[k].insert(r.sqdypos[k]);
            }
            // Without foot, archers or a squad 0 he stands behind squad 3.
            EXPECT_EQ(r.cxpos, r.sqdxpos[3] - 1);
            EXPECT_EQ(r.cypos, r.sqdypos[3]);
        }
        auto band = [](int lo, int hi) {
            std::set<int> b;
            for (int y = lo; y <= hi; y++) b.insert(y);
            return b;
        };
        EXPECT_EQ(ys[0], band(-8, 8));
        EXPECT_EQ(ys[1], band(-7, 6));
        EXPECT_EQ(ys[2], band(-8, 9));
        EXPECT_EQ(ys[3], cloud ? band(-8, 9) : band(-8, 8));
        EXPECT_EQ(ys[4], (std::set<int>{-8, 8, 9}));  // -10 and -9 come back to -8, 10 to 9
    }
}

// The commander stands one column behind his foot, else his squad 3, else
// his archers; a mage behind his archers when he has them.
TEST_F(Plan, TheCommanderStandsBehindASquad)
{
    struct Case {
        const char *name;
        bool mage;
        // For example 0b11010 gives him squads 1, 3 and 4, and since there is no foot he stands
        // behind squad 3.
        int squads;  // bit k: squad k led
        int behind;  // -1 where he stood
    } cases[] = {
        {"FootFirst", false, 0b11011, 0},
        {"ThenSquad3", false, 0b11010, 3},
        {"ThenArchers", false, 0b10010, 1},
        {"NoneOfThem", false, 0b10100, -1},
        {"AMageBehindHisArchers", true, 0b11011, 1},
        {"AMageWithoutArchersLikeTheOthers", true, 0b11001, 0},
    };
    for (const Case &k : cases) {
        fresh();
        line(2);
        int c = newcom(plain(), N, 1);
        if (k.mage) com[c].paths[PATH_NATURE] = 2;
        for (int q = 0; q < 5; q++)
            if (k.squads & (1 << q)) newtroop(plain(), N, 1, givesquad(c, q));
        // A place set beforehand, so the case with just squads 2 and 4 can show that he is not
        // moved.
        com[c].cxpos = 5, com[c].cypos = -5;
        seedrnd(3);
        ai_formation(c);
        const comrec &r = com[c];
        if (k.behind < 0) {
            EXPECT_EQ(r.cxpos, 5) << k.name;
            EXPECT_EQ(r.cypos, -5) << k.name;
        } else {
            // One column less is one step to the rear: behind foot in column 1 he stands in column
            // 0, behind archers in column -4 he stands in column -5.
            EXPECT_EQ(r.cxpos, r.sqdxpos[k.behind] - 1) << k.name;
            EXPECT_EQ(r.cypos, r.sqdypos[k.behind]) << k.name;
        }
    }
}

// A large squad is pulled onto the field by the half-width of its square.
TEST_F(Plan, ALargeSquadIsPulledOntoTheField)
{
    line(2);
    int big = newcom(plain(), N, 1);
    int s2 = givesquad(big, 2);
    int troop = plain();
    for (int i = 0; i < 200; i++) newtroop(troop, N, 1, s2);
    ai_formation(big);
    // A small squad 2 stands in column -8. For 200 units the limits draw in by 3 on both sides,
    // from -8..9 to -5..6, so the column is caught at -5. The row is drawn and is therefore
    // checked as a range.
    EXPECT_EQ(com[big].sqdxpos[2], -5) << "half-width 4";
    EXPECT_GE(com[big].sqdypos[2], -5);
    EXPECT_LE(com[big].sqdypos[2], 6);
}

}  // namespace
