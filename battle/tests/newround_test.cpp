// The start of a side's round: auras, the per-round effects, escapes, the
// holy avenger and the battle-wide enchantments.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/round/btlench.h"
#include "battle/damage/btlfx.h"
#include "battle/round/missiles.h"
#include "battle/round/newround.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/terrain.h"

namespace {

class RoundStart : public BattleWorld {
public:
    static constexpr int ATT = 1, DEF = 2;
    void SetUp() override
    {
        BattleWorld::SetUp();
        prepare(FIELD, DEF, ATT);
        dbglevel = 2;
    }
    // A unit of a plain new type that nothing about it harms or helps.
    int plain(int owner, int x, int y, int hp = 50)
    {
        int t = troop(2, hp);
        monsterrow &m = monster[t];
        m.str = m.att = m.def = m.prec = m.mor = m.mr = 10;
        int u = onfield(t, owner, x, y, hp);
        unit[u].home = 0;
        return u;
    }
    void again() { BattleWorld::again(DEF, ATT); }
    // The blasts the log shows the unit setting off.
    static std::vector<std::string> blasts(int u)
    {
        std::vector<std::string> out;
        std::string log = logtext(), key = "blastsqr: unr" + std::to_string(u) + " ";
        for (size_t p = log.find(key); p != std::string::npos; p = log.find(key, p + 1)) {
            size_t a = log.find(" aoe", p), e = log.find('\n', p);
            out.push_back(log.substr(a + 1, e - a - 1));
        }
        return out;
    }
};

// Each aura: its source, the weather and heat that change it, and the
// blast it sets off about its bearer (aoe, damage, effect, spec, power,
// path). None in the aftermath.
TEST_F(RoundStart, Auras)
{
    enum { NONE, RAIN, STORM, WATER };
    struct Case {
        int id;        // attribute, or -(bit + 1) of the second benefit or affliction word
        int value;
        int heat, weather;
        const char *blast;  // nullptr: none
    } cases[] = {
        {UFX_HEATAURA, 5, 0, NONE, "aoe5 dmg4 eff1003 spc160 as1 al-1"},
        {UFX_HEATAURA, 10, 1, NONE, "aoe9 dmg4 eff2003 spc160 as1 al-1"},
        {UFX_HEATAURA, 10, 1, RAIN, "aoe6 dmg4 eff1003 spc160 as1 al-1"},
        {UFX_HEATAURA, 5, 0, WATER, nullptr},
        {UFX_CHILL, 5, 1, STORM, "aoe8 dmg5 eff2003 spc640 as1 al-1"},
        {UFX_CHILL, 5, -1, NONE, "aoe4 dmg5 eff1003 spc640 as1 al-1"},
        {UFX_POISONCLOUD, 3, 0, NONE, "aoe3 dmg2 eff2007 spc8320 as1 al-1"},
        {UFX_STUNAURA, 4, 0, NONE, "aoe4 dmg2 eff3 spc4224 as1 al6"},
        {UFX_DISBELIEF, 2, 0, NONE, "aoe2 dmg999 eff105 spc4224 as1 al4"},
        {UFX_STANDARD, 25, 0, NONE, "aoe25 dmg2 eff17 spc4194304 as1 al-1"},
        {UFX_STANDARD, 5, 0, NONE, "aoe5 dmg1 eff17 spc4194304 as1 al-1"},
        {-12, 1, 0, NONE, "aoe8 dmg1 eff103 spc536875136 as1 al5"},
        {UFX_FEAR, 4, 0, NONE, nullptr},
        {UFX_FEAR, 10, 0, NONE, "aoe16 dmg5 eff4 spc262272 as1 al-1"},
        {UFX_DISEASECLOUD, 3, 0, NONE, "aoe3 dmg1 eff11 spc4096 as1 al5"},
        {-104, 1, 0, NONE, "aoe2 dmg8 eff11 spc536875008 as1 al-1"},
    };
    for (const Case &c : cases) {
        for (int aftermath : {0, 1}) {
            land[FIELD].scale[2] = (int8_t)c.heat;
            if (c.weather == RAIN) btlstate.rain = 1;
            if (c.weather == STORM) btlstate.storm = 1;
            if (c.weather == WATER) btlstate.underwater = 1;
            int u = plain(ATT, 10, 10, 5000);
            if (c.id > 0) typefx(unit[u].type, c.id, c.value);
            else if (c.id > -100) unit[u].ben2 |= 1u << (-c.id - 1);
            else unit[u].aff |= 1u << (-c.id - 101);
            newround(ATT, 0, aftermath);
            std::vector<std::string> got = blasts(u);
            std::string what = std::to_string(c.id) + " = " + std::to_string(c.value);
            if (!c.blast || aftermath) {
                EXPECT_TRUE(got.empty()) << what << " aftermath " << aftermath << ": " << (got.empty() ? "" : got[0]);
            } else {
                ASSERT_EQ(got.size(), 1u) << what;
                EXPECT_EQ(got[0], c.blast) << what;
            }
            again();
        }
    }
}

// A unit the horrors come for calls one a fifth of its rounds, a greater
// one a twentieth of those times, for side 24 on its square.
TEST_F(RoundStart, TheLureOfTheHorrors)
{
    struct Case {
        bool calls, greater;
        int type;
    } cases[] = {{false, false, -1}, {true, false, 307}, {true, true, 308}};
    for (const Case &c : cases) {
        int u = plain(ATT, 10, 10);
        unit[u].ben2 |= 1u << 17;
        int top = highestunit;
        seedrnd(seedwhere([&] { return (rnd(100) < 20) == c.calls && (!c.calls || (rnd(100) < 5) == c.greater); }));
        newround(ATT, 0, 0);
        if (c.type < 0) {
            EXPECT_EQ(highestunit, top);
        } else {
            ASSERT_EQ(highestunit, top + 1);
            EXPECT_EQ(unit[top + 1].type, c.type);
            EXPECT_EQ(unit[top + 1].owner, 24);
            EXPECT_EQ(unit[top + 1].tmp, 1);
            EXPECT_LE(abs(unit[top + 1].x - 10) + abs(unit[top + 1].y - 10), 2);
        }
        again();
    }
}

// Poison, regeneration, the counters of paralysis and cursed luck, and the
// plague's last toll in the aftermath.
TEST_F(RoundStart, TheEffectsOfARound)
{
    struct Case {
        const char *what;
        int psn, regen, aff, aftermath, hp;
        int wanthp, wantpsn;
    } cases[] = {
        {"poison", 25, 0, 0, 0, 50, 47, 22},
        {"poison after the battle", 25, 0, 0, 1, 50, 46, 21},
        {"little poison", 2, 0, 0, 0, 50, 49, 1},
        {"little poison after", 2, 0, 0, 1, 50, 48, 0},
        {"regeneration", 0, 10, 0, 0, 20, 25, 0},
        {"regeneration to the top", 0, 10, 0, 0, 48, 50, 0},
        {"regeneration while poisoned", 25, 10, 0, 0, 20, 22, 22},
        {"plague's toll in the aftermath", 0, 0, 1u << 3, 1, 50, 37, 0},
    };
    for (const Case &c : cases) {
        int u = plain(ATT, 10, 10, 50);
        unit[u].hp = (int16_t)c.hp;
        unit[u].psn = (int8_t)c.psn;
        unit[u].aff = uint32_t(c.aff);
        if (c.regen) typefx(unit[u].type, UFX_REGENERATION, c.regen);
        roundfx(u, c.aftermath);
        // The plague's round takes its rnd(2) before the toll.
        if (c.aff) EXPECT_TRUE(unit[u].hp == c.wanthp || unit[u].hp == c.wanthp - 1) << c.what << " " << unit[u].hp;
        else EXPECT_EQ(unit[u].hp, c.wanthp) << c.what;
        EXPECT_EQ(unit[u].psn, c.wantpsn) << c.what;
        again();
    }
    int u = plain(ATT, 10, 10);
    addunitfx(u, UFX_PARALYZED, 2, 1);
    addunitfx(u, UFX_CURSEDLUCK, 1, 1);
    roundfx(u, 0);
    EXPECT_EQ(unitfx(u, UFX_PARALYZED), 1);
    EXPECT_EQ(unitfx(u, UFX_CURSEDLUCK), 0);
    roundfx(u, 0);
    EXPECT_EQ(unitfx(u, UFX_PARALYZED), 0);
    // The undead and demons take no plague.
    int t = troop(2, 50);
    monster[t].mflags |= MF_UNDEAD;
    int ghoul = onfield(t, ATT, 12, 12, 50);
    unit[ghoul].aff |= 1u << 3;
    rngstaterec from = rngstate;
    roundfx(ghoul, 1);
    EXPECT_EQ(unit[ghoul].hp, 50);
    EXPECT_EQ(drawsfrom(from), 0);
}

// Fire goes out more readily in the wet and never stays on a unit that
// cannot burn; freezing tires, and leaves at once a unit that cannot
// freeze.
TEST_F(RoundStart, BurningAndFreezing)
{
    int burnt = 0, out = 0;
    for (int seed = 0; seed < 200; seed += 3) {
        int u = plain(ATT, 10, 10, 50);
        unit[u].aff |= 1u << 9;
        seedrnd(seed);
        roundfx(u, 0);
        EXPECT_GE(unit[u].hp, 48);
        EXPECT_LE(unit[u].hp, 49);
        if (unit[u].aff & (1u << 9)) burnt++;
        else out++;
        again();
    }
    EXPECT_GT(burnt, 0);
    EXPECT_GT(out, 0);
    for (int seed = 0; seed < 40; seed += 3) {
        btlstate.rain = 1;
        int u = plain(ATT, 10, 10, 50);
        unit[u].aff |= 1u << 9;
        seedrnd(seed);
        roundfx(u, 0);
        EXPECT_FALSE(unit[u].aff & (1u << 9)) << "rain puts it out";
        again();
    }
    btlstate.rain = 0;
    int t = troop(2, 50);
    monster[t].mflags |= MF_COLDIMMUNE;
    int cold = onfield(t, ATT, 14, 10, 50);
    unit[cold].aff |= 1u << 28;
    roundfx(cold, 0);
    EXPECT_GE(unit[cold].fatigue, 2);
    EXPECT_LE(unit[cold].fatigue, 12);
    if (!canfreeze(cold)) EXPECT_FALSE(unit[cold].aff & (1u << 28));
}

// Escapes: a bound, webbed or held unit breaks free on strength, a
// terrified one on morale (at a cost), a charmed or dazed one on magic
// resistance. With the dice pinned at 7 the thresholds show; the ground
// of a waste or a forest changes the first.
TEST_F(RoundStart, Escapes)
{
    struct Case {
        int bit;
        uint32_t terrain;
        int growth;  // the land's fourth scale
        int str, mor, mr;
        bool freed;
    } cases[] = {
        {6, 0, 0, 12, 10, 10, true},           {6, 0, 0, 11, 10, 10, false},
        {6, GEO_FOREST, 0, 12, 10, 10, false},  {6, GEO_WASTE, 0, 11, 10, 10, true},
        {6, 0, 2, 10, 10, 10, true},            {6, 0, -2, 13, 10, 10, false},
        {29, 0, 0, 14, 10, 10, true},           {29, 0, 0, 13, 10, 10, false},
        {14, 0, 0, 16, 10, 10, true},           {14, 0, 0, 15, 10, 10, false},
        {16, 0, 0, 10, 14, 10, true},           {16, 0, 0, 10, 13, 10, false},
        {17, 0, 0, 10, 10, 14, true},           {17, 0, 0, 10, 10, 13, false},
        {27, 0, 0, 10, 10, 15, true},           {27, 0, 0, 10, 10, 14, false},
    };
    int seven = seedwhere([] { return openrolls(6, 2) == 7; });
    for (const Case &c : cases) {
        geo[FIELD].spec = c.terrain;
        land[FIELD].scale[3] = (int8_t)c.growth;
        int u = plain(ATT, 10, 10);
        monsterrow &m = monster[unit[u].type];
        m.str = (int16_t)c.str;
        m.mor = (int16_t)c.mor;
        m.mr = (int16_t)c.mr;
        unit[u].aff = 1u << c.bit;
        seedrnd(seven);
        newround(ATT, 0, 0);
        EXPECT_EQ((unit[u].aff & (1u << c.bit)) == 0, c.freed)
            << "bit " << c.bit << " str " << c.str << " mor " << c.mor << " mr " << c.mr;
        char hit[40];
        snprintf(hit, sizeof hit, "hitunit -1 %d ", u);
        EXPECT_EQ(count(logtext(), hit), c.bit == 16 && c.freed ? 1 : 0) << "the terror's parting blow";
        // Held units do not act this round, freed or not; a dazed one acts.
        EXPECT_EQ(unit[u].ap > 0, c.bit == 27) << "bit " << c.bit;
        again();
    }
    // Entangling vines hurt each round and loosen by the strength roll, at
    // least one step.
    for (int str : {-100, 100}) {
        int u = plain(ATT, 10, 10, 500);
        monster[unit[u].type].str = (int16_t)str;
        addunitfx(u, UFX_ENTANGLED, 5, 1);
        newround(ATT, 0, 0);
        EXPECT_EQ(unitfx(u, UFX_ENTANGLED), str < 0 ? 4 : 0) << str;
        char hit[40];
        snprintf(hit, sizeof hit, "hitunit -1 %d dmg", u);
        EXPECT_EQ(count(logtext(), hit), 1);
        again();
    }
}

// The holy avenger strikes a random enemy once a round while strikes are
// due to the side.
TEST_F(RoundStart, TheHolyAvenger)
{
    int a = plain(ATT, 10, 10), d = plain(DEF, 40, 10, 500);
    btlstate.avenger[0] = 2;  // due to the attacker
    for (int round = 0; round < 3; round++) {
        remove("log.txt");
        newround(ATT, 0, 0);
        int strikes = count(logtext(), "blastsqr: unr-1 x40 y10 aoe0 dmg20 eff2 spc20608 as1 al8");
        EXPECT_EQ(strikes, round < 2 ? 1 : 0) << round;
        remove("log.txt");
        newround(DEF, 0, 0);
        EXPECT_EQ(count(logtext(), "blastsqr: unr-1"), 0) << "nothing is due to the defender";
    }
    EXPECT_EQ(btlstate.avenger[0], 0);
    (void)a;
    (void)d;
}

// The enchantments on the battle land and the world act at side 24's
// round; those elsewhere do not.
TEST_F(RoundStart, BattleEnchantments)
{
    struct Case {
        int id, id2;   // a second enchantment in the land, 0 none
        int heat;
        bool storm;
        const char *blast;  // the first blast aimed at (1, 1)
    } cases[] = {
        {6, 0, 1, false, "aoe663 dmg4 eff3 spc160 as1 al0"},
        {6, 0, 1, true, "aoe663 dmg1 eff3 spc160 as1 al0"},
        {6, 9, 1, false, nullptr},
        {9, 0, -1, false, "aoe663 dmg3 eff3 spc640 as1 al2"},
        {9, 0, -1, true, "aoe663 dmg5 eff3 spc640 as1 al2"},
        {3, 0, 0, false, "aoe663 dmg1 eff2 spc135296 as3 al4"},
        {4, 0, 0, false, "aoe663 dmg10 eff3 spc524416 as1 al5"},
        {5, 0, 0, false, "aoe663 dmg2 eff103 spc536875136 as2 al4"},
        {11, 0, 0, false, "aoe663 dmg4 eff2 spc64 as1 al-1"},
        {12, 0, 0, false, "aoe666 dmg1 eff4 spc262272 as1 al5"},
        {21, 0, 0, false, "aoe663 dmg5 eff2 spc16777288 as3 al4"},
        {25, 0, 0, false, "aoe663 dmg6 eff2 spc96 as1 al0"},
        {34, 0, 0, false, "aoe662 dmg15 eff2 spc2176 as1 al1"},
        {45, 0, 0, false, "aoe664 dmg5 eff7 spc8320 as1 al6"},
        {58, 0, 0, false, "aoe663 dmg2 eff56 spc4224 as1 al0"},
        {84, 0, 0, false, "aoe666 dmg1 eff8 spc4194432 as1 al6"},
    };
    for (const Case &c : cases) {
        int caster = plain(ATT, 5, 5, 5000);
        plain(DEF, 40, 10, 5000);
        land[FIELD].scale[2] = (int8_t)c.heat;
        btlstate.storm = c.storm ? 1 : 0;
        addench(c.id, FIELD, caster, 3);
        if (c.id2) addench(c.id2, FIELD, caster, 3);
        addench(c.id, FIELD + 1, caster, 3);  // elsewhere: nothing
        newround(24, 0, 0);
        std::vector<std::string> got = blasts(caster);
        if (!c.blast) {
            EXPECT_TRUE(got.empty()) << c.id << " with " << c.id2;
        } else {
            ASSERT_FALSE(got.empty()) << c.id;
            EXPECT_EQ(got[0], c.blast) << c.id;
            EXPECT_EQ(got.size(), c.id == 11 || c.id == 21 ? 2u : 1u) << c.id;
        }
        again();
    }
}

// The Sovrant's own land smites the enemies of its nation; the battle's
// fury, disease and spawning act on units one by one.
TEST_F(RoundStart, EnchantmentsOnTheUnits)
{
    // 15 strikes only where the enchantment's nation holds the Sovrant.
    for (int sov : {ATT, DEF}) {
        int caster = plain(ATT, 5, 5);
        land[FIELD].sovnation = (int8_t)sov;
        land[FIELD].sovstr = 1;
        addench(15, FIELD, caster, 3);
        newround(24, 0, 0);
        EXPECT_EQ(blasts(caster).size(), sov == ATT ? 1u : 0u) << sov;
        again();
    }
    // 10: the wounded who are not undead fall sick, on land only.
    for (int water : {0, 1}) {
        int caster = plain(ATT, 5, 5);
        int hurt = plain(DEF, 40, 10), whole = plain(DEF, 40, 12), dead = plain(DEF, 40, 14);
        monster[unit[dead].type].mflags |= MF_UNDEAD;
        unit[hurt].hp = unit[dead].hp = 20;
        btlstate.underwater = water;
        addench(10, FIELD, caster, 3);
        newround(24, 0, 0);
        EXPECT_EQ((unit[hurt].aff & 1u) != 0, !water);
        EXPECT_FALSE(unit[whole].aff & 1u);
        EXPECT_FALSE(unit[dead].aff & 1u);
        again();
    }
    // 13: the nation's berserkers, the wounded and one in twenty rage, the
    // mindless never; each draws unless its own fury settles it.
    {
        int caster = plain(ATT, 5, 5);
        int wild = plain(ATT, 6, 6), hurt = plain(ATT, 7, 7), calm = plain(ATT, 8, 8), mindless = plain(ATT, 9, 9);
        int foe = plain(DEF, 40, 10);
        typefx(unit[wild].type, UFX_BERSERK, 1);
        unit[hurt].hp = 10;
        monster[unit[mindless].type].mor = 50;
        unit[mindless].hp = 10;
        addench(13, FIELD, caster, 3);
        ench[highestench].nation = ATT;
        seedrnd(seedwhere([] {
            for (int i = 0; i < 5; i++)
                if (rnd(100) < 5) return false;
            return true;
        }));
        rngstaterec from = rngstate;
        newround(24, 0, 0);
        EXPECT_EQ(drawsfrom(from), 4) << "the caster, the hurt, the calm and the mindless draw";
        EXPECT_TRUE(unit[wild].ben & (1u << 8));
        EXPECT_TRUE(unit[hurt].ben & (1u << 8));
        EXPECT_FALSE(unit[calm].ben & (1u << 8));
        EXPECT_FALSE(unit[mindless].ben & (1u << 8));
        EXPECT_FALSE(unit[foe].ben & (1u << 8));
        again();
    }
    // 71: a strike per Air level of its caster, each summoning where it
    // falls for the caster's side.
    {
        int c = newcom(troop(2, 20), ATT, FIELD);
        int caster = body(c);
        btlunitadd(caster);
        deploy(caster, 5, 5);
        com[c].paths[1] = 3;
        addench(71, FIELD, caster, 3);
        int top = highestunit;
        newround(24, 0, 0);
        EXPECT_EQ(blasts(caster).size(), 3u);
        int made = 0;
        for (int u = top + 1; u <= highestunit; u++) {
            int t = unit[u].type;
            EXPECT_TRUE(t == 297 || t == 298 || t == 695 || t == 696) << t;
            EXPECT_EQ(unit[u].owner, ATT);
            made++;
        }
        EXPECT_EQ(made, 3);
        again();
    }
    // 78: the wounded living spawn for the caster's side, less often each
    // round: none once the counter reaches 10.
    {
        int caster = plain(ATT, 5, 5);
        int hurt = plain(DEF, 40, 10);
        unit[hurt].hp = 10;
        addench(78, FIELD, caster, 3);
        btlstate.spawncount = 0;
        int spawn = seedwhere([] { return rnd(100) < 20; });
        seedrnd(spawn);
        int top = highestunit;
        newround(24, 0, 0);
        EXPECT_EQ(btlstate.spawncount, 1);
        ASSERT_EQ(highestunit, top + 1);
        EXPECT_EQ(unit[top + 1].type, 816);
        EXPECT_EQ(unit[top + 1].owner, ATT);
        btlstate.spawncount = 10;
        for (int s = 0; s < 30; s++) {
            top = highestunit;
            seedrnd(s);
            newround(24, 0, 0);
            EXPECT_EQ(highestunit, top);
        }
        EXPECT_EQ(btlstate.spawncount, 40);
        again();
    }
}

TEST_F(RoundStart, TheStormOfSummons)
{
    int seen[4] = {};
    for (int seed = 0; seed < 2000; seed += 7) {
        seedrnd(seed);
        int a = rnd(2), rare = rnd(100) < 10;
        int b = rare ? rnd(2) : -1;
        seedrnd(seed);
        int t = randsummontype();
        EXPECT_EQ(t, rare ? 695 + b : 297 + a) << seed;
        seen[t < 695 ? t - 297 : t - 693]++;
    }
    for (int k : seen) EXPECT_GT(k, 0);
}

}  // namespace
