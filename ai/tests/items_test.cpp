// Magic items moved by the computer players between their commanders and
// the laboratory store: which items suit whom, what is taken back and what
// is handed out, and who is served when.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/choosers.h"
#include "ai/items.h"
#include "ai/tests/aiworld.h"
#include "core/content/fxids.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/wpnarm.h"
#include "host/tests/draws.h"

namespace {

constexpr int N = 72;
constexpr int PATH_FIRE = 0, PATH_WATER = 2, PATH_EARTH = 3, PATH_NATURE = 6, PATH_HOLY = 8;
constexpr int MISCSLOT = 5;  // the first miscellaneous slot of a plain body

// The capital 1 of the nation has a laboratory; its commanders stand there.
class Items : public AiWorld {
public:
    void SetUp() override
    {
        AiWorld::SetUp();
        dbglevel = 1;
        line(2);
        nationat(N, 2, 1);
        land[1].lab = 1;
    }
    int bearer(uint32_t flags = 0)
    {
        int c = newcom(newtype(10, flags), N, 1);
        return c;
    }
    static int type(int c) { return unit[com[c].unr].type; }
    static void store(std::initializer_list<int> items)
    {
        int e = 0;
        for (int it : items) kingdom[N].store[e++] = int16_t(it);
    }
    static int stored(int it)
    {
        int n = 0;
        for (int16_t s : kingdom[N].store) n += s == it;
        return n;
    }
    static bool carries(int c, int it)
    {
        for (int16_t s : com[c].items)
            if (s == it) return true;
        return false;
    }
    // A weapon row of its own; range 0 melee.
    int newweapon(int range, uint32_t flags = 0)
    {
        int w = FIRSTWEAPON + nweapons++;
        weapon[w] = weaponrow{};
        snprintf(weapon[w].name, sizeof weapon[w].name, "Test Weapon");
        weapon[w].range = int16_t(range);
        weapon[w].wflags = flags;
        weapon[w].dmg = 5;
        return w;
    }
};

// One rule of suitability: the item and the commander it is tried on;
// whether he gives it back when he carries it, and whether he gets it from
// the store.
struct FitCase {
    const char *name;
    std::function<int(Items &)> makeitem;
    std::function<void(Items &, int c)> makecom;
    bool returned, given;
};

int miscfx(Items &w, int id, int value) { return w.newitem(ICLASS_MISC, id, value); }
void plaincom(Items &, int) {}
void mage(Items &, int c) { com[c].paths[PATH_FIRE] = 1; }

const FitCase fitcases[] = {
    {"ElementsBoostForAMage", [](Items &w) { return miscfx(w, UFX_ELEMENTALBOOST, 1); }, mage, false, true},
    {"ElementsBoostForANonMage", [](Items &w) { return miscfx(w, UFX_ELEMENTALBOOST, 1); }, plaincom, true, false},
    {"MagicBoostForAPriestOnly",
     [](Items &w) { return miscfx(w, UFX_MAGICBOOST, 1); },
     [](Items &, int c) { com[c].paths[PATH_HOLY] = 2; }, true, false},
    {"FireBoostWithoutFire", [](Items &w) { return miscfx(w, UFX_FIREBOOST, 1); },
     [](Items &, int c) { com[c].paths[1] = 2; }, true, false},
    {"FireBoostWithFire", [](Items &w) { return miscfx(w, UFX_FIREBOOST, 1); }, mage, false, true},
    {"HolyBoostForAPriest", [](Items &w) { return miscfx(w, UFX_HOLYBOOST, 1); },
     [](Items &, int c) { com[c].paths[PATH_HOLY] = 1; }, false, true},
    {"HolyBoostForAMage", [](Items &w) { return miscfx(w, UFX_HOLYBOOST, 1); }, mage, true, false},
    {"ResearchForANonMage", [](Items &w) { return miscfx(w, UFX_RESEARCHBONUS, 2); }, plaincom, true, false},
    {"PenetrationForANonMage", [](Items &w) { return miscfx(w, UFX_PENETRATION, 2); }, plaincom, true, false},
    {"ForgeBonusForANonMage", [](Items &w) { return miscfx(w, UFX_FORGEBONUS, 2); }, plaincom, true, false},
    {"ForgeBonusForAMage", [](Items &w) { return miscfx(w, UFX_FORGEBONUS, 2); }, mage, false, true},
    {"SwimmingForALandlubber", [](Items &w) { return miscfx(w, UFX_SWIMMING, 1); }, plaincom, false, true},
    {"SwimmingForAWaterMage", [](Items &w) { return miscfx(w, UFX_SWIMMING, 1); },
     [](Items &, int c) { com[c].paths[PATH_WATER] = 1; }, true, false},
    {"SwimmingForAnAmphibian", [](Items &w) { return miscfx(w, UFX_SWIMMING, 1); },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_AMPHIBIAN; }, true, false},
    {"SwimmingForAPoorAmphibian", [](Items &w) { return miscfx(w, UFX_SWIMMING, 1); },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_POORAMPHIBIAN; }, true, false},
    {"LeavingTheSeaForALandType", [](Items &w) { return miscfx(w, UFX_LEAVESEA, 1); }, plaincom, true, false},
    {"LeavingTheSeaForAnAquaticType", [](Items &w) { return miscfx(w, UFX_LEAVESEA, 1); },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_AQUATIC; }, false, true},
    {"WaterBreathingForTheImmobile", [](Items &w) { return miscfx(w, UFX_WATERBREATHING, 10); },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_IMMOBILE; }, true, false},
    // Leadership is only taken back from the immobile.
    {"LeadershipForTheImmobile", [](Items &w) { return miscfx(w, UFX_LEADERSHIP, 50); },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_IMMOBILE; }, true, true},
    {"ASecondWordBitForTheSmall",
     [](Items &w) {
         int it = w.newitem(ICLASS_MISC);
         item[it].ab[1] = 0x40;
         return it;
     },
     plaincom, true, false},
    {"ASecondWordBitForTheLarge",
     [](Items &w) {
         int it = w.newitem(ICLASS_MISC);
         item[it].ab[1] = 0x40;
         return it;
     },
     [](Items &, int c) { monster[Items::type(c)].size = 3; }, false, true},
    {"VinesWithoutNature", [](Items &w) { return miscfx(w, UFX_VINESUMMON, 1); }, mage, true, false},
    {"VinesWithNature", [](Items &w) { return miscfx(w, UFX_VINESUMMON, 1); },
     [](Items &, int c) { com[c].paths[PATH_NATURE] = 1; }, false, true},
    // A mage never keeps or gets a missile weapon; a melee weapon is his.
    {"AMissileWeaponForAMage",
     [](Items &w) {
         int it = w.newitem(ICLASS_ONEHAND);
         item[it].wpn = int16_t(w.newweapon(20, WF_STR));
         return it;
     },
     mage, true, false},
    {"AMissileWeaponForAWarrior",
     [](Items &w) {
         int it = w.newitem(ICLASS_ONEHAND);
         item[it].wpn = int16_t(w.newweapon(20, WF_STR));
         return it;
     },
     plaincom, false, true},
    {"AMeleeWeaponForAMage",
     [](Items &w) {
         int it = w.newitem(ICLASS_ONEHAND);
         item[it].wpn = int16_t(w.newweapon(0, WF_STR));
         return it;
     },
     mage, false, true},
    {"PoisonWardForThePoisonImmune",
     [](Items &w) {
         int it = w.newitem(ICLASS_MISC);
         item[it].ab[0] = 0x1000000;
         return it;
     },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_POISONIMMUNE; }, true, false},
    {"PoisonWardWithMoreBits",
     [](Items &w) {
         int it = w.newitem(ICLASS_MISC);
         item[it].ab[0] = 0x1000100;
         return it;
     },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_POISONIMMUNE; }, false, true},
    {"CourageForTheBrave",
     [](Items &w) {
         int it = w.newitem(ICLASS_MISC);
         item[it].ab[0] = 0x8000;
         return it;
     },
     [](Items &, int c) { monster[Items::type(c)].mor = 19; }, true, false},
    {"CourageForTheOrdinary",
     [](Items &w) {
         int it = w.newitem(ICLASS_MISC);
         item[it].ab[0] = 0x8000;
         return it;
     },
     [](Items &, int c) { monster[Items::type(c)].mor = 18; }, false, true},
    {"AFirstWordBitAgainstMages",
     [](Items &w) {
         int it = w.newitem(ICLASS_MISC);
         item[it].ab[0] = 0x100 | 0x1;
         return it;
     },
     mage, true, false},
    {"APathBoostWithoutThePath", [](Items &w) { return miscfx(w, UFX_PATHBOOST, PATH_EARTH); }, mage, true, false},
    {"APathBoostWithThePath", [](Items &w) { return miscfx(w, UFX_PATHBOOST, PATH_EARTH); },
     [](Items &, int c) { com[c].paths[PATH_EARTH] = 1; }, false, true},
    {"MoraleForTheSteady", [](Items &w) { return miscfx(w, UFX_MORALEBONUS, 0); },
     [](Items &, int c) {
         monster[Items::type(c)].mor = 18;
         ASSERT_EQ(getmaxmorale(com[c].unr), 19);
     },
     true, false},
    {"MoraleForTheShaky", [](Items &w) { return miscfx(w, UFX_MORALEBONUS, 0); },
     [](Items &, int c) {
         monster[Items::type(c)].mor = 17;
         ASSERT_EQ(getmaxmorale(com[c].unr), 18);
     },
     false, true},
    // Taken back from a body it forbids; never worn by one in the first
    // place.
    {"ForbiddenToTheBody", [](Items &w) { return miscfx(w, UFX_FORBIDFLAGS, int(MF_UNDEAD | MF_DEMON)); },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_DEMON; }, true, false},
    {"NotForbiddenToOthers", [](Items &w) { return miscfx(w, UFX_FORBIDFLAGS, int(MF_UNDEAD)); },
     [](Items &, int c) { monster[Items::type(c)].mflags |= MF_DEMON; }, false, true},
    // Only given: a strong commander wants weapons his strength adds to.
    {"AWeaponWithoutStrengthForTheStrong",
     [](Items &w) {
         int it = w.newitem(ICLASS_ONEHAND);
         item[it].wpn = int16_t(w.newweapon(0));
         return it;
     },
     [](Items &, int c) {
         monster[Items::type(c)].str = 20;
         ASSERT_EQ(getstr(com[c].unr), 20);
     },
     false, false},
    {"AWeaponWithStrengthForTheStrong",
     [](Items &w) {
         int it = w.newitem(ICLASS_ONEHAND);
         item[it].wpn = int16_t(w.newweapon(0, WF_STR));
         return it;
     },
     [](Items &, int c) { monster[Items::type(c)].str = 20; }, false, true},
    {"AWeaponWithoutStrengthForTheOrdinary",
     [](Items &w) {
         int it = w.newitem(ICLASS_ONEHAND);
         item[it].wpn = int16_t(w.newweapon(0));
         return it;
     },
     [](Items &, int c) { monster[Items::type(c)].str = 19; }, false, true},
};

class Fits : public Items, public testing::WithParamInterface<FitCase> {};

TEST_P(Fits, TakenAndGiven)
{
    const FitCase &k = GetParam();
    int it = k.makeitem(*this);
    int slot = item[it].type == ICLASS_MISC ? MISCSLOT : 0;

    int c = bearer();
    k.makecom(*this, c);
    com[c].items[slot] = int16_t(it);
    ai_takeitems(N, c);
    EXPECT_EQ(com[c].items[slot] == 0, k.returned) << "taking back";
    EXPECT_EQ(stored(it), k.returned ? 1 : 0);
    EXPECT_EQ(occurrences(logtext(), "Com " + std::to_string(c) + " returning Test Item\n"), k.returned ? 1 : 0);

    com[c].items[slot] = 0;
    for (int16_t &s : kingdom[N].store) s = -1;
    store({it});
    ai_giveitems(N, c);
    EXPECT_EQ(carries(c, it), k.given) << "giving";
    EXPECT_EQ(stored(it), k.given ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fits, testing::ValuesIn(fitcases),
                         [](const testing::TestParamInfo<FitCase> &i) { return i.param.name; });

// A body with three hands and five miscellaneous slots: 0..2 hands,
// 3..7 miscellaneous.
int roomybearer(Items &w)
{
    int c = w.bearer();
    AiWorld::typefx(Items::type(c), UFX_ITEMSLOTS, (1 << 1) | (1 << 2) | (1 << 3) | (0x1f << 12));
    return c;
}

// Two shields one after the other: the second goes back, the previous one
// being the nearest earlier slot that holds an item, empty ones passed.
TEST_F(Items, TheSecondOfTwoShieldsGoesBack)
{
    int a = newitem(ICLASS_SHIELD), b = newitem(ICLASS_SHIELD), ring = newitem(ICLASS_MISC);
    int c = roomybearer(*this);
    com[c].items[0] = int16_t(a);
    com[c].items[2] = int16_t(b);
    com[c].items[3] = int16_t(ring);
    ai_takeitems(N, c);
    EXPECT_EQ(com[c].items[0], a);
    EXPECT_EQ(com[c].items[2], 0);
    EXPECT_EQ(com[c].items[3], ring);
    EXPECT_EQ(stored(b), 1);
    // A shield after a ring after a shield stays.
    int d = roomybearer(*this);
    com[d].items[0] = int16_t(a);
    com[d].items[1] = int16_t(newitem(ICLASS_ONEHAND));
    com[d].items[2] = int16_t(b);
    ai_takeitems(N, d);
    EXPECT_EQ(com[d].items[2], b);
}

// From the store likewise: a shield after a shield that stays in the store
// (empty entries between them passed) is not handed out; one after a
// shield that was handed out is.
TEST_F(Items, NoShieldAfterAStoredShield)
{
    int kept = newitem(ICLASS_SHIELD, UFX_ELEMENTALBOOST, 1);  // not for a non-mage
    int shield = newitem(ICLASS_SHIELD);
    int c = roomybearer(*this);
    store({kept, -1, shield});
    ai_giveitems(N, c);
    EXPECT_FALSE(carries(c, shield));
    EXPECT_EQ(kingdom[N].store[2], shield);

    int other = newitem(ICLASS_SHIELD);
    for (int16_t &s : kingdom[N].store) s = -1;
    store({other, -1, shield});
    ai_giveitems(N, c);
    EXPECT_TRUE(carries(c, other));
    EXPECT_TRUE(carries(c, shield));
    EXPECT_EQ(kingdom[N].store[0], -1);
    EXPECT_EQ(kingdom[N].store[2], -1);
}

// Taking back: the same item (with an attribute) in one of the three slots
// just before; giving: the same item anywhere on him.
TEST_F(Items, Duplicates)
{
    int ring = newitem(ICLASS_MISC, UFX_SWIMMING, 1), plain = newitem(ICLASS_MISC);
    struct {
        int item, first, second;
        bool returned;
    } cases[] = {
        {ring, 3, 6, true},   // three slots before
        {ring, 3, 7, false},  // four
        {ring, 6, 7, true},
        {plain, 3, 4, false},  // no attribute: any number
    };
    for (auto k : cases) {
        int c = roomybearer(*this);
        com[c].items[k.first] = int16_t(k.item);
        com[c].items[k.second] = int16_t(k.item);
        ai_takeitems(N, c);
        EXPECT_EQ(com[c].items[k.first], k.item);
        EXPECT_EQ(com[c].items[k.second] == 0, k.returned) << k.first << " " << k.second;
    }
    for (int16_t &s : kingdom[N].store) s = -1;
    int c = roomybearer(*this);
    com[c].items[3] = int16_t(ring);
    com[c].items[4] = int16_t(plain);
    store({ring, plain});
    ai_giveitems(N, c);
    EXPECT_EQ(kingdom[N].store[0], ring);
    EXPECT_EQ(kingdom[N].store[1], -1);
    EXPECT_EQ(com[c].items[5], plain);
}

// Given only: a second weapon beside a one-handed item for a commander of
// poor attack, unless he is ambidextrous.
TEST_F(Items, ASecondWeaponNeedsAttackOrAmbidexterity)
{
    int sword = newitem(ICLASS_ONEHAND);
    item[sword].wpn = int16_t(newweapon(0, WF_STR));
    int other = newitem(ICLASS_ONEHAND);
    item[other].wpn = int16_t(newweapon(0, WF_STR));
    struct {
        int att, ambidextrous;
        bool given;
    } cases[] = {{0, 0, false}, {0, 2, true}, {13, 0, true}, {12, 0, false}};
    for (auto k : cases) {
        int c = bearer();
        monster[type(c)].att = int16_t(k.att);
        if (k.ambidextrous) typefx(type(c), UFX_AMBIDEXTROUS, k.ambidextrous);
        com[c].items[0] = int16_t(sword);
        ASSERT_EQ(gwa(com[c].unr, 0), k.att + weapon[item[sword].wpn].att);
        for (int16_t &s : kingdom[N].store) s = -1;
        store({other});
        ai_giveitems(N, c);
        EXPECT_EQ(com[c].items[1] == other, k.given) << k.att << " " << k.ambidextrous;
        // Taking back has no such rule.
        ai_takeitems(N, c);
        EXPECT_EQ(com[c].items[0], sword);
    }
}

// An item the store has no room for stays with the commander.
TEST_F(Items, AFullStoreLeavesTheItem)
{
    int keep = newitem(ICLASS_MISC);
    for (int16_t &s : kingdom[N].store) s = int16_t(keep);
    int ring = newitem(ICLASS_MISC, UFX_ELEMENTALBOOST, 1);
    int c = bearer();
    com[c].items[MISCSLOT] = int16_t(ring);
    ai_takeitems(N, c);
    EXPECT_EQ(com[c].items[MISCSLOT], ring);
    EXPECT_EQ(stored(ring), 0);
}

TEST_F(Items, Counts)
{
    int ring = newitem(ICLASS_MISC), shield = newitem(ICLASS_SHIELD);
    int c = bearer();
    com[c].items[0] = int16_t(shield);
    com[c].items[MISCSLOT] = int16_t(ring);
    EXPECT_EQ(nbritems(c), 2);
    store({ring, -1, shield, ring, 0});
    EXPECT_EQ(nbrstoreditems(N, -1), 3);
    EXPECT_EQ(nbrstoreditems(N, ICLASS_MISC), 2);
    EXPECT_EQ(nbrstoreditems(N, ICLASS_SHIELD), 1);
    EXPECT_EQ(nbrstoreditems(N, ICLASS_ARMOR), 0);
    EXPECT_EXIT(nbritems(-1), testing::ExitedWithCode(1), "nbritems: bad cnr");
    EXPECT_EXIT(nbritems(MAXCOMS), testing::ExitedWithCode(1), "nbritems: bad cnr");
}

// With 48 items or more in store nothing is taken back.
TEST_F(Items, AWellFilledStoreTakesNothingBack)
{
    int filler = newitem(ICLASS_MISC, UFX_ELEMENTALBOOST, 1);  // suits no one here
    int ring = newitem(ICLASS_MISC, UFX_ELEMENTALBOOST, 1);
    for (int stock : {47, 48}) {
        for (int16_t &s : kingdom[N].store) s = -1;
        for (int e = 0; e < stock; e++) kingdom[N].store[e] = int16_t(filler);
        int c = bearer();
        com[c].items[MISCSLOT] = int16_t(ring);
        ai_gems(N);
        EXPECT_EQ(com[c].items[MISCSLOT] == 0, stock < 48) << stock;
    }
}

// Who is served: a commander away from the laboratory never; with up to 3
// items in store only the god, the prophet and those who carry items; with
// more, everyone, the frail and unmagical by chance. Every body here has
// one miscellaneous slot.
TEST_F(Items, WhoIsServed)
{
    int god = kingdom[N].king_cnr;
    int prophet = bearer(), carrier = bearer(), plain = bearer(), frail = bearer(), away = newcom(newtype(), N, 2);
    for (int c : {god, prophet, carrier, plain, frail, away})
        typefx(type(c), UFX_ITEMSLOTS, (1 << 1) | (1 << 2) | (1 << 12));
    kingdom[N].prophet = int16_t(prophet);
    com[carrier].items[0] = int16_t(newitem(ICLASS_SHIELD));
    unit[com[plain].unr].hp = 26;
    unit[com[frail].unr].hp = 15;
    auto ring = [&] { return newitem(ICLASS_MISC); };
    auto hasring = [](int c) { return com[c].items[2] > 0; };

    store({ring(), ring(), ring()});
    EXPECT_EQ(draws::count([] { ai_gems(N); }), 0);
    EXPECT_TRUE(hasring(god));
    EXPECT_TRUE(hasring(prophet));
    EXPECT_TRUE(hasring(carrier));
    EXPECT_FALSE(hasring(plain));
    EXPECT_FALSE(hasring(frail));
    EXPECT_EQ(nbrstoreditems(N, -1), 0);

    // Four: the first three have no room left, and in the third step each
    // is passed over (10 hit points, no magic: two rolls); the plain one
    // (26 hit points, never below the first roll) is served after one roll;
    // the frail one (15) is passed over too, then served in the last walk.
    store({ring(), ring(), ring(), ring()});
    EXPECT_EQ(draws::count([] { ai_gems(N); }), 2 + 2 + 2 + 1 + 2);
    EXPECT_TRUE(hasring(plain));
    EXPECT_TRUE(hasring(frail));
    EXPECT_FALSE(hasring(away));
    EXPECT_EQ(nbrstoreditems(N, -1), 2);
}

}  // namespace
