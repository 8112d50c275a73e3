// What a unit can do where it stands, how fast its army moves, its battle
// orders, body-part losses, status colour and gems, and the weather of a
// province.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/rules/combat.h"
#include "core/content/fxids.h"
#include "core/rules/landweather.h"
#include "core/tests/gearworld.h"

namespace {

constexpr uint32_t B(int n) { return 1u << n; }
// Terrain bits as they stand in geo[].spec. They can be combined, and 0 is land with none of these
// features.
constexpr uint32_t SEA = 0x4, MOUNTAIN = 0x10, SWAMP = 0x20, WASTE = 0x40, FOREST = 0x80;

// A troop u of a plain type in province 2, owned by nation 1.
class Cond : public GearWorld {
public:
    int t = 0, u = 0;
    // Makes a new world for each case. The map move of 2 is the base that the movement cases
    // compare with, and no squad or commander is attached to u.
    void fresh()
    {
        refresh();
        t = newtype(10);
        monster[t].mapmove = 2;
        u = newunit(t, 1, 2);
    }
    // Takes the next row after highestench. A province of -1 stands for a global enchantment, any
    // other number ties it to that province.
    void enchant(int id, int lnr, int nation)
    {
        int e = ++highestench;
        ench[e].id = (int16_t)id;
        ench[e].lnr = (int16_t)lnr;
        ench[e].nation = (int16_t)nation;
    }
    // A null setup leaves the plain troop as fresh made it. The wanted value is what the function
    // under test returns for u.
    struct Case {
        const char *what;
        std::function<void(Cond &)> setup;
        int want;
    };
    // Runs one function over a table, with a new world for each row. u is read after fresh and the
    // setup, so get sees the current unit number, and the trace names the row that failed.
    void check(std::initializer_list<Case> cases, std::function<int(int)> get)
    {
        for (const Case &k : cases) {
            SCOPED_TRACE(k.what);
            fresh();
            if (k.setup) k.setup(*this);
            EXPECT_EQ(get(u), k.want);
        }
    }
};
using S = Cond;
// These helpers return a setup rather than doing the work at once, because the unit and type don't
// exist until check calls fresh. The bit is captured by value since the parameter is gone by the
// time the setup runs. They set bits with OR, so several can be applied to one troop.
auto ben = [](int b) { return [b](S &s) { unit[s.u].ben |= B(b); }; };
auto ben2 = [](int b) { return [b](S &s) { unit[s.u].ben2 |= B(b); }; };
auto aff = [](int b) { return [b](S &s) { unit[s.u].aff |= B(b); }; };
auto flag = [](uint32_t f) { return [f](S &s) { monster[s.t].mflags |= f; }; };
// Adds one more attribute to the type on each use. Two uses with the same id leave two entries,
// which the cases on the first value depend on.
auto attr = [](int id, int v) { return [id, v](S &s) { S::typefx(s.t, id, v); }; };
// This one is a setup itself and not a maker of setups, so tables name it without an argument and
// other setups call it as sea(s). It floods province 2, where u stands.
auto sea = [](S &) { geo[2].spec |= SEA; };

// The two tables mirror each other. Bit 10 of ben stops burning but not freezing, bit 12 the
// reverse, and bits 13 and 27 stop both. A cold being does not burn and a hot one does not freeze.
// The sea puts out fire but is no shelter from cold.
TEST_F(Cond, BurningAndFreezing)
{
    check({{"anyone", nullptr, 1}, {"ben 27", ben(27), 0}, {"ben 10", ben(10), 0}, {"ben 13", ben(13), 0},
           {"ben 12 is no help", ben(12), 1}, {"ben2 16", ben2(16), 0}, {"ethereal", flag(MF_ETHEREAL), 0},
           {"cold", flag(MF_COLD), 0}, {"fire immune", flag(MF_FIREIMMUNE), 0}, {"at sea", sea, 0}},
          canburn);
    check({{"anyone", nullptr, 1}, {"ben 27", ben(27), 0}, {"ben 12", ben(12), 0}, {"ben 13", ben(13), 0},
           {"ben 10 is no help", ben(10), 1}, {"ben2 16", ben2(16), 0}, {"ben2 15", ben2(15), 0},
           {"ethereal", flag(MF_ETHEREAL), 0}, {"heat", flag(MF_HEAT), 0}, {"cold immune", flag(MF_COLDIMMUNE), 0},
           {"at sea", sea, 1}},
          canfreeze);
    // A negative unit number answers 0 here, where several other functions in these tests exit.
    EXPECT_EQ(canburn(-1), 0);
    EXPECT_EQ(canfreeze(-1), 0);
}

// Fatigue disables from 100 on, not at 99. For paralysis and entanglement the first value on the
// type and the first on the unit are added, and a sum above zero disables.
TEST_F(Cond, Disabled)
{
    check({{"fresh", nullptr, 0},
           {"fatigue 99", [](S &s) { unit[s.u].fatigue = 99; }, 0},
           {"fatigue 100", [](S &s) { unit[s.u].fatigue = 100; }, 1},
           {"aff 6", aff(6), 1}, {"aff 14", aff(14), 1}, {"aff 16", aff(16), 1}, {"aff 17", aff(17), 1},
           {"aff 29", aff(29), 1}, {"aff 5 is no matter", aff(5), 0},
           {"paralysed", attr(UFX_PARALYZED, 2), 1}, {"entangled", attr(UFX_ENTANGLED, 1), 1},
           {"paralysed by its own attribute", [](S &s) { unit[s.u].fxid[2] = UFX_PARALYZED, unit[s.u].fxval[2] = 3; }, 1},
           {"its own value against the type's",
            [](S &s) {
                attr(UFX_ENTANGLED, 2)(s);
                // Here 2 from the type and -2 from the unit make 0, so the troop is free to act.
                unit[s.u].fxid[1] = UFX_ENTANGLED, unit[s.u].fxval[1] = -2;
            },
            0},
           {"the type's first value counts", [](S &s) { attr(UFX_PARALYZED, -1)(s), attr(UFX_PARALYZED, 5)(s); }, 0},
           {"its own first value counts",
            [](S &s) {
                // The first entry has value 0 and still ends the search, so the 4 in the later
                // slot is not read.
                unit[s.u].fxid[0] = unit[s.u].fxid[3] = UFX_PARALYZED;
                unit[s.u].fxval[0] = 0, unit[s.u].fxval[3] = 4;
            },
            0}},
          isdisabled);
}

// A storm, local or perpetual, grounds a flier unless it has storm strength or storm immunity.
// Over the sea it must also be at home in water.
TEST_F(Cond, FlyingAndMapMove)
{
    check({{"walker", nullptr, 0}, {"flying", flag(MF_FLYING), 1}, {"ben 17", ben(17), 1},
           {"flight", attr(UFX_FLIGHT, 1), 1},
           {"storm grounds", [](S &s) { flag(MF_FLYING)(s); s.enchant(1, 2, 3); }, 0},
           {"the perpetual storm grounds", [](S &s) { flag(MF_FLYING)(s); s.enchant(16, -1, 3); }, 0},
           {"storm strength keeps it up", [](S &s) { flag(MF_FLYING)(s); s.enchant(1, 2, 3); attr(UFX_STORMBONUS, 1)(s); }, 1},
           {"so does storm immunity", [](S &s) { flag(MF_FLYING)(s); s.enchant(1, 2, 3); attr(UFX_STORMIMMUNE, 1)(s); }, 1},
           {"not over the sea", [](S &s) { flag(MF_FLYING)(s); sea(s); }, 0},
           {"unless at home in water", [](S &s) { flag(MF_FLYING | MF_AMPHIBIAN)(s); sea(s); }, 1},
           {"ben 17 at sea", [](S &s) { ben(17)(s); sea(s); }, 0}},
          canfly);
    // Flying lifts a map move of 2 to 3 but leaves 3 at 3. A storm takes the gain away. The
    // aquatic flier at sea and the amphibious one off the map both stay at 2, whereas a flier
    // without a water flag gets 3 off the map.
    check({{"walker", nullptr, 2}, {"flying", flag(MF_FLYING), 3},
           {"flying fast", [](S &s) { flag(MF_FLYING)(s); monster[s.t].mapmove = 3; }, 3},
           {"flying in a storm", [](S &s) { flag(MF_FLYING)(s); s.enchant(1, 2, 3); }, 2},
           {"flying at sea", [](S &s) { flag(MF_FLYING | MF_AQUATIC)(s); sea(s); }, 2},
           {"flying off the map", [](S &s) { flag(MF_FLYING)(s); unit[s.u].lnr = -1; }, 3},
           {"flying off the map, a water being", [](S &s) { flag(MF_FLYING | MF_AMPHIBIAN)(s); unit[s.u].lnr = -1; }, 2}},
          getmapmove);
    EXPECT_EXIT(getmapmove(highestunit + 1), testing::ExitedWithCode(1), "getmapmove: bad unr");
}

// The void is either province number -11 or province 0 when it bears the exact name. The name
// alone does nothing for province 2, and a being of the void is exempt even at -11.
TEST_F(Cond, TheVoid)
{
    check({{"on the map", nullptr, 0},
           {"lost in time and space", [](S &s) { unit[s.u].lnr = -11; }, 1},
           {"a being of the void", [](S &s) { unit[s.u].lnr = -11; attr(UFX_VOIDBEING, 1)(s); }, 0},
           {"the scratch province as the Void", [](S &s) { unit[s.u].lnr = 0; strcpy(land[0].name, "The Void"); }, 1},
           {"the name must match exactly", [](S &s) { unit[s.u].lnr = 0; strcpy(land[0].name, "the void"); }, 0},
           {"another province of that name", [](S &) { strcpy(land[2].name, "The Void"); }, 0}},
          invoid);
}

TEST_F(Cond, NativeTerrain)
{
    struct Case {
        uint32_t terrain, mflags;
        int lnr, want;
    } cases[] = {
        {FOREST, MF_FORESTSURVIVAL, 2, 1},
        {FOREST, MF_SWAMPSURVIVAL, 2, 0},
        {WASTE, MF_WASTESURVIVAL, 2, 1},
        {SWAMP, MF_SWAMPSURVIVAL, 2, 1},
        {MOUNTAIN, MF_MOUNTAINSURVIVAL, 2, 1},
        {0, MF_FORESTSURVIVAL | MF_WASTESURVIVAL | MF_SWAMPSURVIVAL | MF_MOUNTAINSURVIVAL, 2, 0},
        {FOREST, MF_FORESTSURVIVAL, 11, 0},  // beyond the map's provinces
        {FOREST, MF_FORESTSURVIVAL, -1, 0},
    };
    for (const Case &k : cases) {
        fresh();
        // Province -1 can't be used as an index, so for that case the terrain goes to province 2
        // while the unit itself stands at -1.
        geo[k.lnr < 0 ? 2 : k.lnr].spec = k.terrain;
        // Assignment, not OR: the type has to hold exactly the survival flags of the row.
        monster[t].mflags = k.mflags;
        unit[u].lnr = (int16_t)k.lnr;
        EXPECT_EQ(nativeter(u), k.want) << "terrain " << k.terrain << " flags " << k.mflags << " land " << k.lnr;
    }
    // The last row left the unit at province -1, which answers 0 for a valid type. The exit
    // expected now shows that the type is checked before the province.
    unit[u].type = -1;
    EXPECT_EXIT(nativeter(u), testing::ExitedWithCode(1), "nativeter: bad mnr");
}

// Stealth starts from the stealthy flag at 40. A glamour adds 25 and an attribute its own value,
// 40 + 10 = 50, but without the flag both count for nothing.
TEST_F(Cond, StealthAndSize)
{
    check({{"plain", nullptr, 0}, {"stealthy", flag(MF_STEALTHY), 40},
           {"a stealthy glamour", flag(MF_STEALTHY | MF_ILLUSION), 65},
           {"a stealth bonus", [](S &s) { flag(MF_STEALTHY)(s); attr(UFX_STEALTH, 10)(s); }, 50},
           {"a bonus alone hides no one", attr(UFX_STEALTH, 10), 0}, {"a glamour alone", flag(MF_ILLUSION), 0}},
          getstealth);
    EXPECT_EXIT(getstealth(-1), testing::ExitedWithCode(1), "gs: bad unr");
    fresh();
    EXPECT_EQ(getsize(u), 2);
    EXPECT_EQ(getsize(-1), 0);
    // MAXMONSTER is the first number beyond the valid types, so this tests the upper edge.
    unit[u].type = MAXMONSTER;
    EXPECT_EXIT(getsize(u), testing::ExitedWithCode(1), "getsize: bad m");
}

// An army moves at the lowest map move among its living members present and keeps just the flags
// they all share. With the slow troop that is 1, and flying and mounted against mounted and undead
// leaves mounted.
TEST_F(Cond, ArmiesMoveAtTheSpeedOfTheSlowest)
{
    fresh();
    monster[t].mapmove = 3;
    monster[t].mflags = MF_FLYING | MF_MOUNTED;
    int slow = newtype();
    monster[slow].mapmove = 1;
    monster[slow].mflags = MF_MOUNTED | MF_UNDEAD;
    int c = newcom(t, 1, 2);
    EXPECT_EQ(armymove(c), 3);
    EXPECT_EQ(armyflags(c), MF_FLYING | MF_MOUNTED);

    int sqd = givesquad(c, 1);
    // Each of these three would pull the move down to 1 and drop the flying flag if it were
    // counted, so the unchanged results below prove that all are left out.
    int away = newtroop(slow, 1, 3, sqd);       // in another province
    int dead = newtroop(slow, 1, 2, sqd, 0);    // no longer living
    int other = newtroop(slow, 1, 2, sqd + 1);  // a squad no one leads
    EXPECT_EQ(armymove(c), 3);
    EXPECT_EQ(armyflags(c), MF_FLYING | MF_MOUNTED);
    int led = newtroop(slow, 1, 2, sqd);
    EXPECT_EQ(armymove(c), 1);
    EXPECT_EQ(armyflags(c), MF_MOUNTED);
    (void)away, (void)dead, (void)other, (void)led;

    // A commander whose body is dead leads nothing, even though a living troop is still in the
    // squad.
    unit[body(c)].hp = 0;
    EXPECT_EQ(armymove(c), 0);
    EXPECT_EQ(armyflags(c), 0u);
    EXPECT_EQ(armymove(-1), 0);
    EXPECT_EQ(armymove(c + 1), 0);
}

// A commander's body takes its orders from cord and ctarg. A squad member takes them from its
// leader's sqdord and sqdtarg, at the slot the squad was given, here 1. Without a leader or a
// squad both answers are 0.
TEST_F(Cond, BattleOrders)
{
    fresh();
    int c = newcom(t, 1, 2);
    com[c].cord = 3;
    com[c].ctarg = 2;
    int sqd = givesquad(c, 1);
    com[c].sqdord[1] = 4;
    com[c].sqdtarg[1] = 1;
    int troop = newtroop(t, 1, 2, sqd);
    int stray = newtroop(t, 1, 2, sqd + 1);
    EXPECT_EQ(ubp(body(c)), 3);
    EXPECT_EQ(ubtarget(body(c)), 2);
    EXPECT_EQ(ubp(troop), 4);
    EXPECT_EQ(ubtarget(troop), 1);
    EXPECT_EQ(ubp(stray), 0);
    EXPECT_EQ(ubp(u), 0);  // in no squad
    EXPECT_EQ(ubtarget(u), 0);
    EXPECT_EXIT(ubp(-1), testing::ExitedWithCode(1), "ubp: bad unr");
    // ubtarget reports a bad unit under the same ubp text.
    EXPECT_EXIT(ubtarget(-1), testing::ExitedWithCode(1), "ubp: bad unr");
}

// uas returns 1 when the unit has a part to lose and fills in the text, the weapon lost, its
// replacement and whether the loss is random. Some types are known by number; others are judged by
// their natural weapons.
TEST_F(Cond, BodyPartLosses)
{
    struct Case {
        int type;
        const char *text;
        int lost, repl, randloss;
    } named[] = {
        {91, "Lost some heads", 30, 0, 0},
        {766, "Lost some heads", 30, 0, 0},
        {138, "Lost a few snakes", 38, 358, 0},
        {438, "Lost a tentacle", 85, 0, 1},
        {462, "Lost his stinger", 144, 0, 0},
        {521, "Lost some tentacles", 63, 0, 1},
        {608, "Beak chopped off", 20, 346, 0},
        {621, "Lost some good attack branches", 240, 0, 0},
        {980, "Lost some good attack branches", 240, 0, 0},
        {981, "Lost some good attack branches", 240, 0, 0},
        {652, "Lost his life draining tentacle", 271, 0, 0},
        {655, "Lost his pincers", 273, 0, 0},
        {719, "Lost a head", 30, 359, 1},
        {767, "Lost a head", 30, 359, 1},
        {973, "Lost a few tentacles", 85, 0, 1},
    };
    // One world is enough for this table, since just the type number changes from row to row.
    fresh();
    for (const Case &k : named) {
        unit[u].type = (int16_t)k.type;
        // Starting at -1 makes sure that an expected 0 was really written.
        int lost = -1, repl = -1, rnd = -1, zero = -1;
        char text[UASTEXT];
        EXPECT_EQ(uas(u, &lost, &repl, &rnd, &zero, text), 1) << k.type;
        EXPECT_STREQ(text, k.text) << k.type;
        EXPECT_EQ(lost, k.lost) << k.type;
        EXPECT_EQ(repl, k.repl) << k.type;
        EXPECT_EQ(rnd, k.randloss) << k.type;
        EXPECT_EQ(zero, 0) << k.type;
    }

    // Weapon 68 counts as a tail when it is the second or third in the list, and weapon 71 as
    // vines when it comes first with another behind it. With 71 and 68 together the tail wins. A
    // lost value of 0 stands for no loss.
    struct ByWeapons {
        std::initializer_list<int> weapons;
        const char *text;
        int lost;
    } bywpn[] = {
        {{5, 68}, "Tail chopped off", 68},
        {{5, 6, 68}, "Tail chopped off", 68},
        {{5, 6, 7, 68}, "", 0},  // a fourth weapon is no tail
        {{68}, "", 0},
        {{5, 0, 68}, "", 0},     // behind the end of the list
        {{71, 5}, "Lost some sleep vines", 71},
        {{71}, "", 0},
        {{71, 68}, "Tail chopped off", 68},
        {{}, "", 0},
    };
    for (const ByWeapons &k : bywpn) {
        fresh();
        naturalwpns(t, k.weapons);
        int lost = -1, rnd = -1;
        // The old text has to be cleared when nothing can be lost, which the rows with an empty
        // text check.
        char text[UASTEXT] = "old";
        // Null is accepted for results the caller doesn't want.
        EXPECT_EQ(uas(u, &lost, nullptr, &rnd, nullptr, text), k.lost ? 1 : 0) << k.text;
        EXPECT_STREQ(text, k.text);
        EXPECT_EQ(lost, k.lost);
        EXPECT_EQ(rnd, k.lost ? 1 : 0);
    }
    EXPECT_EQ(uas(-1, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    unit[u].type = MAXMONSTER;
    EXPECT_EXIT(uas(u, nullptr, nullptr, nullptr, nullptr, nullptr), testing::ExitedWithCode(1), "uas: bad mnr");
}

// The colour has 5 bits of red, 6 of green and 5 of blue, so the parts are capped at 31, 63 and
// 31. Red is 28 times the share of hit points lost: 28 x 5 / 10 = 14. Green is 4 per point of
// poison, 3 giving 12. Blue fits (fatigue - 10) / 4, so 50 gives 10. A type with 0 hit points must
// not lead to a division by zero and shows no red.
TEST_F(Cond, StatusColour)
{
    struct Case {
        const char *what;
        int typehp, hp, psn, fatigue;
        int red, green, blue;
    } cases[] = {
        {"unhurt", 10, 10, 0, 0, 0, 0, 0},
        {"half", 10, 5, 0, 0, 14, 0, 0},
        {"none left", 10, 0, 0, 0, 28, 0, 0},
        {"far below", 10, -100, 0, 0, 31, 0, 0},
        {"above the type's", 10, 15, 0, 0, 0, 0, 0},
        {"poisoned", 10, 10, 3, 0, 0, 12, 0},
        {"badly poisoned", 10, 10, 20, 0, 0, 63, 0},
        {"fatigue 10", 10, 10, 0, 10, 0, 0, 0},
        {"fatigue 50", 10, 10, 0, 50, 0, 0, 10},
        {"exhausted", 10, 10, 0, 200, 0, 0, 31},
        {"all at once", 10, 5, 3, 50, 14, 12, 10},
        {"a type without hit points", 0, -1, 0, 0, 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        monster[t].hp = (int16_t)k.typehp;
        unit[u].hp = (int16_t)k.hp;
        unit[u].psn = (int8_t)k.psn;
        unit[u].fatigue = (int16_t)k.fatigue;
        // Shifts bind tighter than the bars, so each part is moved into place before they are
        // joined: 14, 12 and 10 make 28672 + 384 + 10 = 29066.
        EXPECT_EQ(unitcolour(u), k.red << 11 | k.green << 5 | k.blue);
    }
    EXPECT_EXIT(unitcolour(highestunit + 1), testing::ExitedWithCode(1), "unitcolour: bad unr");
    unit[u].type = -1;
    EXPECT_EXIT(unitcolour(u), testing::ExitedWithCode(1), "unitcolour: bad m");
}

TEST_F(Cond, GemsAndTheBestMage)
{
    fresh();
    int c = newcom(t, 1, 2);
    // Gems run from 1 to 9, 45 in all; leaving out the 9 in slot 8 gives 36.
    for (int p = 0; p < 9; p++) com[c].gems[p] = (int8_t)(p + 1);
    EXPECT_EQ(nbrofgems(c), 36);  // holy gems are none
    EXPECT_EQ(nbrofgems(c + 1), 0);
    EXPECT_EQ(nbrofgems(-1), 0);

    com[c].paths[0] = 2;
    int c2 = newcom(t, 1, 2);
    com[c2].paths[0] = 3;
    // This mage and the two after it each outrank the 3 of c2, so counting one from another
    // province, another nation or the dead would show at once in the first result.
    int away = newcom(t, 1, 3);
    com[away].paths[0] = 5;
    int foreign = newcom(t, 2, 2);
    com[foreign].paths[0] = 6;
    int dead = newcom(t, 1, 2);
    com[dead].paths[0] = 7;
    unit[body(dead)].hp = 0;
    EXPECT_EQ(maxpathlvl(1, 2, 0), 3);
    EXPECT_EQ(maxpathlvl(1, 3, 0), 5);
    // With no mage in the province, or none with the path, the best level is 0.
    EXPECT_EQ(maxpathlvl(1, 4, 0), 0);
    EXPECT_EQ(maxpathlvl(1, 2, 1), 0);
}

// Enchantments pile up through the test, so the order of the checks matters: a province is found
// calm before the global enchantment that changes it is added.
TEST_F(Cond, WeatherOfProvinces)
{
    fresh();
    geo[3].spec = SEA;
    // Adding the answers checks four functions in one line; the sum is 0 when none of them reports
    // anything.
    EXPECT_EQ(stormench(2) + ismist(2) + isdark(2) + issunlit(2), 0);
    enchant(1, 2, 4);
    enchant(70, 2, 4);
    enchant(1, 3, 4);
    enchant(71, 3, 4);
    EXPECT_EQ(stormench(2), 1);
    EXPECT_EQ(ismist(2), 1);
    EXPECT_EQ(stormench(3), 0);  // no weather at sea
    EXPECT_EQ(ismist(3), 0);
    EXPECT_EQ(stormench(4), 0);
    // The global storm reaches province 4, which was calm a moment ago, but still not the sea.
    enchant(16, -1, 4);
    EXPECT_EQ(stormench(4), 1);
    EXPECT_EQ(stormench(3), 0);

    enchant(77, 5, 4);
    EXPECT_EQ(isdark(5), 1);
    EXPECT_EQ(isdark(6), 0);
    enchant(56, 7, 4);
    EXPECT_EQ(isdark(7), 0) << "the utter dark darkens only as a global enchantment";
    enchant(56, -1, 4);
    EXPECT_EQ(isdark(6), 1);
    // Province 6 stays under the global darkness of 56, yet the local enchantment 21 outweighs it
    // there.
    enchant(21, 6, 4);
    EXPECT_EQ(isdark(6), 0);  // the sun shines through
    EXPECT_EQ(issunlit(6), 1);
    EXPECT_EQ(stormench(-1) + ismist(-1) + isdark(-1) + issunlit(MAXLANDS), 0);
}

}  // namespace
