// One effect on one unit: the filters that stop it, what raises or lowers
// its strength, and each family of effects.
#include <gtest/gtest.h>

#include <functional>

#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"

namespace {

// Drives hitunit, which applies one effect to one unit, and checks the hit points, bonuses, bits,
// owner and place it leaves behind, along with addkill and bloodvengeance. SetUp makes one plain
// troop type, t, and victim makes fresh units of it for side 2. lost reseeds the generator before
// its blow, so two calls meet the same draws and their results can be subtracted. All units of a
// test share monster[t], so a change to it counts for the victims already made as well as the
// later ones.
class HitUnit : public BattleWorld {
public:
    int t = 0;
    void SetUp() override
    {
        BattleWorld::SetUp();
        t = troop(2, 200);
        monster[t].mr = 10;
    }
    // A negative type stands for t, because a default argument cannot name a member of the object.
    int victim(int owner = 2, int type = -1)
    {
        int u = newunit(type < 0 ? t : type, owner, FIELD, 200);
        return u;
    }
    // Hit points a blow takes from a fresh victim of the type, from a seed.
    int lost(int type, int dmg, int effect, int spec, int a = -1, int seed = 99)
    {
        int v = victim(2, type);
        unit[v].hp = 200;
        // Seeded only after the victim is made, so that a draw taken in making it could not shift
        // those of the blow.
        seedrnd(seed);
        hitunit(a, v, dmg, effect, spec, 1, -1, 2);
        return 200 - unit[v].hp;
    }
};

// Every strength change of a blow against the same draws: the difference
// is exactly the change.
TEST_F(HitUnit, WhatMakesABlowStronger)
{
    // All four types have 200 hit points, so no blow here runs out of life to take, which would
    // cut the difference short. They differ from t only in the one flag or size under test.
    int undead = troop(2, 200), demon = troop(2, 200), magic = troop(2, 200), big = troop(4, 200);
    monster[undead].mflags = MF_UNDEAD;
    monster[demon].mflags = MF_DEMON;
    monster[magic].mflags2 = MF2_MAGICBEING;
    int small = newunit(troop(1, 10), 1, FIELD), large = newunit(troop(6, 10), 1, FIELD);
    struct Case {
        const char *what;
        int type, effect, attacker;
        int times;  // the base damage this many times
    } cases[] = {
        {"holy fire on undead", undead, 24, -1, 3},    {"holy fire on demons", demon, 24, -1, 3},
        {"holy fire on the living", t, 24, -1, 1},     {"against demons", demon, 107, -1, 2},
        {"against magic beings", magic, 73, -1, 2},    {"a larger victim", big, 32, small, 3},
        {"a smaller victim", t, 33, large, 2},         {"a larger attacker", t, 32, large, 1},
    };
    for (const Case &c : cases) {
        // The plain blow of 20 with effect 2 on t is the yardstick. A case that strikes three
        // times as hard must take 20 * (3 - 1) = 40 more than it, whatever the protection rolls
        // took off, since both blows roll alike.
        int one = lost(t, 20, 2, 0, -1);
        EXPECT_EQ(lost(c.type, 20, c.effect, 0, c.attacker) - one, 20 * (c.times - 1)) << c.what;
    }
    addench(83, FIELD, -1, 3);
    // The demon takes 20 doubled by effect 107 and doubled again by the enchantment, 80 in all,
    // against 20 for the plain blow: a difference of 60.
    EXPECT_EQ(lost(demon, 20, 107, 0) - lost(t, 20, 2, 0), 60) << "a holy wrath doubles again";
    // Resistances take their share.
    int fire = troop(2, 200);
    typefx(fire, UFX_FIRERES, 50);
    // Bit 0x20 in spec makes the blow one of fire, so a resistance of 50 halves 40 to 20 before
    // protection counts. Bit 0x800 makes it shock, which the fire resistance leaves alone.
    EXPECT_EQ(lost(fire, 40, 2, 0x20) - lost(t, 40, 2, 0), -20);
    EXPECT_EQ(lost(fire, 40, 2, 0x800) - lost(t, 40, 2, 0), 0) << "not a shock resistance";
    typefx(fire, UFX_SHOCKRES, 100);
    EXPECT_EQ(lost(fire, 40, 2, 0x800), 0);
    int strong = newunit(troop(2, 10), 1, FIELD);
    // With bit 0x1 the attacker's strength is added in full to the damage; the same blow without
    // an attacker shows the rest.
    EXPECT_EQ(lost(t, 20, 2, 0x1, strong) - lost(t, 20, 2, 0), getstr(strong));
}

// The bits and kinds that keep an effect off a victim. An effect that
// always passes (an attribute raised) shows whether it got through.
TEST_F(HitUnit, TheFilters)
{
    int undead = troop(2, 50), demon = troop(2, 50), dead = troop(2, 50), magic = troop(2, 50), holy = troop(2, 50);
    monster[undead].mflags = MF_UNDEAD;
    monster[demon].mflags = MF_DEMON;
    monster[dead].mflags = MF_INANIMATE;
    monster[magic].mflags2 = MF2_MAGICBEING;
    monster[holy].mflags = MF_HOLY;
    int mindless = troop(2, 50);
    monster[mindless].mor = 50;
    int attacker = newunit(t, 1, FIELD);
    struct Case {
        int spec, type, owner;
        bool hits;
    } cases[] = {
        {0x80000, undead, 2, false},   {0x80000, t, 2, true},      {0x4000000, t, 2, false},
        {0x4000000, undead, 2, true},  {0x8, t, 2, false},         {0x8, demon, 2, true},
        {0x8, undead, 2, true},        {0x20000000, dead, 2, false}, {0x10, t, 2, false},
        {0x10, magic, 2, true},        {0x40000, t, 1, false},     {0x40000, t, 2, true},
        {0x400000, t, 2, false},       {0x400000, t, 1, true},     {0x8000, t, 2, false},
        {0x8000, holy, 2, true},       {0x20000, mindless, 2, false}, {0x20000, t, 2, true},
    };
    // A new victim for each row, so a bonus raised by an earlier row cannot pass for this one's.
    // Effect 502 raises the attribute to 3, so the bonus reads 3 if the effect got through and 0
    // if a filter stopped it. The attacker is of side 1, so the owner column tells friend from foe
    // for 0x40000 and 0x400000.
    for (const Case &c : cases) {
        int v = newunit(c.type, c.owner, FIELD, 50);
        int r = hitunit(attacker, v, UFX_STRBONUS, 500 + 2, c.spec, 1, -1, 0);
        EXPECT_EQ(r, c.hits ? 1 : 0) << std::hex << c.spec << std::dec << " type " << c.type;
        EXPECT_EQ(unitfx(v, UFX_STRBONUS), c.hits ? 3 : 0);
    }
    // A swimmer is beyond the reach of 0x10000.
    int swimmer = troop(2, 50);
    monster[swimmer].mflags = MF_AQUATIC;
    EXPECT_EQ(hitunit(attacker, newunit(swimmer, 2, FIELD, 50), UFX_STRBONUS, 502, 0x10000, 1, -1, 0), 0);
    // Effects that work only on some kinds.
    EXPECT_EQ(lost(t, 30, 96, 0), 0) << "96 only on the inanimate";
    // The same effect must hurt a lifeless victim, which shows that the zero above comes from the
    // filter and not from a blow too weak to count.
    EXPECT_GT(lost(dead, 30, 96, 0), 0);
    EXPECT_EQ(lost(t, 30, 106, 0), 0) << "106 only on demons";
    EXPECT_EQ(lost(t, 30, 105, 0), 0) << "105 only on phantasms";
    int nosoul = troop(2, 200);
    typefx(nosoul, UFX_NOSOUL, 1);
    EXPECT_EQ(lost(nosoul, 30, 99, 0), 0) << "99 not on the soulless";
    EXPECT_GT(lost(t, 30, 99, 0), 0);
}

TEST_F(HitUnit, MagicResistance)
{
    int c = newcom(t, 2, FIELD);
    int v = body(c);
    unit[v].hp = 200;
    com[c].paths[4] = 6;  // three off the penetration for astral blows
    // Sixty seeds, two kinds of resistance and two paths: the penetration is 14 or 10 without a
    // path, and 11 or 7 on path 4 if the victim's level there is 6, because half that level is
    // taken off.
    for (int seed = 0; seed < 60; seed++) {
        for (int spec : {0x1000, 0x1000000}) {
            for (int path : {-1, 4}) {
                seedrnd(seed);
                int pen = 3 + (spec == 0x1000 ? 11 : 7) - (path == 4 ? getpathlvl(c, 4) / 2 : 0);
                // The rolls stand in separate statements because their order counts: hitunit draws
                // the attacker's roll first and the victim's second. On a tie the effect gets
                // through, since resisting asks for a strictly larger sum.
                int mine = openrolls(6, 2);
                int theirs = openrolls(6, 2);
                bool resists = pen + mine < getmr(v) + theirs;
                // Back to the same seed, so that hitunit meets the two rolls just worked out.
                seedrnd(seed);
                // Takes off what the last round raised, so the hit starts from no bonus. It stands
                // between the seeding and the hit, so it must draw nothing itself or the
                // prediction would fail.
                addunitfx(v, UFX_STRBONUS, -unitfx(v, UFX_STRBONUS), 1);
                int r = hitunit(-1, v, UFX_STRBONUS, 500, spec, 3, path, 2);
                EXPECT_EQ(r, resists ? 0 : 1) << seed << " " << spec << " " << path;
            }
        }
    }
}

TEST_F(HitUnit, AttributesBitsAndAfflictions)
{
    int v = victim();
    // Raising sets a floor and does not add up: three hits with 504 leave 5, not 15, yet each of
    // them still reports a hit. Three hits with 601 do add up, 2 + 2 + 2 = 6.
    for (int i = 0; i < 3; i++) EXPECT_EQ(hitunit(-1, v, UFX_ATTBONUS, 500 + 4, 0, 1, -1, 0), 1);
    EXPECT_EQ(unitfx(v, UFX_ATTBONUS), 5) << "500 + k raises to k + 1";
    for (int i = 0; i < 3; i++) hitunit(-1, v, UFX_PRECBONUS, 600 + 1, 0, 1, -1, 0);
    EXPECT_EQ(unitfx(v, UFX_PRECBONUS), 6) << "600 + k adds k + 1";

    // For effect 10 the damage is the set of bits to give. The bits 0x10, 0x10000 and 0x10000000
    // form a ladder: a higher one replaces the lower ones, and a lower one is dropped when a
    // higher is there. The undead do not take bit 0x1 unless they are also holy, so 0x3 leaves
    // them with 0x2.
    struct Ben {
        uint32_t had, given, want;
        uint32_t flags;
    } bens[] = {
        {0, 0x10, 0x10, 0},
        {0x10000, 0x10, 0x10000, 0},
        {0x10, 0x10000000, 0x10000000, 0},
        {0x10010, 0x10000000, 0x10000000, 0},
        {0, 0x3, 0x2, MF_UNDEAD},
        {0, 0x1, 0x1, MF_UNDEAD | MF_HOLY},
    };
    for (const Ben &b : bens) {
        int ty = troop(2, 200);
        monster[ty].mflags = b.flags;
        int u = victim(2, ty);
        unit[u].ben = b.had;
        hitunit(-1, u, int(b.given), 10, 0, 1, -1, 0);
        EXPECT_EQ(unit[u].ben, b.want) << std::hex << b.had << " " << b.given;
    }

    int eye = victim();
    hitunit(-1, eye, 0x80000, 11, 0, 1, -1, 0);
    EXPECT_EQ(unit[eye].aff, 0x80000u);
    // The same affliction a second time is not lost: it adds bit 0x1000 to the 0x80000 already
    // there.
    hitunit(-1, eye, 0x80000, 11, 0, 1, -1, 0);
    EXPECT_EQ(unit[eye].aff, 0x81000u) << "the second eye: blind";
    int armless = troop(2, 200);
    // An item slot set of bit 10 alone leaves the type without arms, so the same affliction that
    // marks b must leave a untouched.
    typefx(armless, UFX_ITEMSLOTS, 1 << 10);
    int a = victim(2, armless), b = victim();
    hitunit(-1, a, 0x40000000, 11, 0, 1, -1, 0);
    hitunit(-1, b, 0x40000000, 11, 0, 1, -1, 0);
    EXPECT_EQ(unit[a].aff, 0u) << "no arm to lose";
    EXPECT_EQ(unit[b].aff, 0x40000000u);
}

TEST_F(HitUnit, ChangingSides)
{
    // The enslaver belongs to side 1, and the victims who change hands must end up there.
    int enslaver = newunit(t, 1, FIELD);
    // Bit 10 of ben2 stops both effects. Bit 25 of ben stops only 29, so the same mark lets 28
    // through.
    struct Case {
        int effect;
        uint32_t ben, ben2;
        bool commander;
        bool works;
    } cases[] = {
        {28, 0, 0, true, true},        {28, 0, 1u << 10, true, false}, {28, 1u << 25, 0, false, true},
        {29, 0, 0, true, true},        {29, 0, 1u << 10, false, false}, {29, 1u << 25, 0, false, false},
    };
    for (const Case &c : cases) {
        int cm = c.commander ? newcom(t, 2, FIELD) : -1;
        int v = cm >= 0 ? body(cm) : victim();
        unit[v].hp = 200;
        unit[v].ben = c.ben;
        unit[v].ben2 = c.ben2;
        // Its strength must pass the protection roll like a blow.
        EXPECT_EQ(hitunit(enslaver, v, 100, c.effect, 0, 1, -1, 0), c.works ? 1 : 0) << c.effect;
        EXPECT_EQ(unit[v].owner, c.works ? 1 : 2);
        // The checks below are about a command kept or lost, so they need a commander who did
        // change sides.
        if (!c.works || cm < 0) continue;
        // The enslaved leaves his command behind; the charmed keeps it.
        EXPECT_EQ(com[cm].unr == v, c.effect == 29);
        EXPECT_EQ(unit[v].cnr == cm, c.effect == 29);
        // Squad numbers run in blocks of 5000 to a side, so dividing gives the owner: 5000 to 9999
        // belong to side 1.
        EXPECT_EQ(unit[v].snr / 5000, 1) << "a squad of the new side";
        EXPECT_EQ(unit[v].order, 0);
    }
    // The statement of a death test runs in a child process, so the victim made inside it never
    // appears in this one.
    EXPECT_EXIT(hitunit(-1, victim(), 100, 28, 0, 1, -1, 0), testing::ExitedWithCode(1), "eff_enslave: no enslaver");
    EXPECT_EXIT(hitunit(-1, victim(), 100, 29, 0, 1, -1, 0), testing::ExitedWithCode(1), "eff_charm: no enslaver");
}

TEST_F(HitUnit, ShapesParalysisAndPlagues)
{
    int other = troop(3, 40);
    int v = victim();
    // For effect 54 the damage is the number of the new type. The unit takes that type's 40 hit
    // points in place of its own 200, and a second change to the same type reports 0.
    EXPECT_EQ(hitunit(-1, v, other, 54, 0, 1, -1, 0), 1);
    EXPECT_EQ(unit[v].type, other);
    EXPECT_EQ(unit[v].hp, 40);
    EXPECT_EQ(hitunit(-1, v, other, 54, 0, 1, -1, 0), 0) << "already that";

    // Paralysis: the larger of old and new, a long one also hurts.
    int p = victim();
    monster[t].prot = 0;
    seedrnd(5);
    EXPECT_EQ(hitunit(-1, p, 30, 66, 0x80, 1, -1, 2), 1);
    int first = unitfx(p, UFX_PARALYZED);
    EXPECT_GT(first, 0);
    EXPECT_EQ(unit[p].hp, 200) << "nothing to add to yet";
    // The same seed again gives a second paralysis as long as the first. The larger of two equal
    // lengths is that length, so the effect stays put, and only the hit points tell that a second
    // blow landed.
    seedrnd(5);
    hitunit(-1, p, 30, 66, 0x80, 1, -1, 2);
    EXPECT_EQ(unitfx(p, UFX_PARALYZED), first);
    // The loss is half the length, at most 5: a length of 7 would cost 3, one of 30 would cost 5.
    EXPECT_EQ(unit[p].hp, 200 - std::min(first / 2, 5));

    // Effect 72: death by the draw, or healing and the mark.
    for (int seed = 0; seed < 20; seed++) {
        int u = victim();
        // Started below the type's 200 so that healing has room to show. A survivor above 150 was
        // healed, and a unit left between 1 and 150 would mean neither outcome happened.
        unit[u].hp = 150;
        seedrnd(seed);
        // The result is 0 whether the victim dies or heals, so a caller cannot read the outcome
        // from it.
        EXPECT_EQ(hitunit(-1, u, 40, 72, 0x80, 1, -1, 2), 0);
        EXPECT_TRUE(unit[u].hp <= 0 || unit[u].hp > 150) << seed;
        if (unit[u].hp > 0) {
            EXPECT_EQ(unit[u].ben & 0x180, 0x180u);
        }
    }

    // 67 lowers strength.
    int s = victim();
    hitunit(-1, s, 3, 67, 0x80, 1, -1, 0);
    EXPECT_EQ(unitfx(s, UFX_STRBONUS), -3);
}

TEST_F(HitUnit, DrainsAndRaisedDead)
{
    // The drainer starts at 100 of its type's 200 hit points and with fatigue 50, so there is room
    // both to heal and to rest.
    int a = newunit(t, 1, FIELD, 100);
    int dead = troop(2, 200);
    monster[dead].mflags = MF_INANIMATE;
    int golem = victim(2, dead);
    unit[a].fatigue = 50;
    // A blow of 40 drains a tenth of it, a quarter of what it does.
    int d = hitunit(a, golem, 40, 103, 0x80, 1, -1, 2);
    EXPECT_GE(d, 1) << "at least one";
    EXPECT_LT(d, 20);
    EXPECT_EQ(unit[a].hp, 100) << "the drainer gains nothing from the lifeless";
    EXPECT_EQ(unit[a].fatigue, 50);
    int living = victim();
    d = hitunit(a, living, 30, 103, 0x80, 1, -1, 2);
    EXPECT_GT(d, 0);
    // Half of what was drained comes back as life, and twice that amount comes off the fatigue,
    // which stops at 0. A drain of 20 would leave 110 hit points and fatigue 10; a drain of 30
    // would leave 115 and 0.
    EXPECT_EQ(unit[a].hp, 100 + d / 2);
    EXPECT_EQ(unit[a].fatigue, std::max(50 - 2 * d, 0));
    EXPECT_EQ(hitunit(a, a, 30, 103, 0x80, 1, -1, 2), 0) << "no drinking from oneself";
    int w = hitunit(a, victim(), 30, 104, 0x80, 1, -1, 2);
    EXPECT_EQ(w, 5) << "a weapon drains five at most";
    EXPECT_LE(hitunit(a, victim(2, dead), 30, 104, 0x80, 1, -1, 2), 2);
    EXPECT_EXIT(hitunit(-1, victim(), 30, 103, 0x80, 1, -1, 2), testing::ExitedWithCode(1), "drain without drainer");
    EXPECT_EXIT(hitunit(-1, victim(), 30, 104, 0x80, 1, -1, 2), testing::ExitedWithCode(1),
                "weapondrain without drainer");

    // Killed and raised for the killer.
    int frail = troop(2, 5);
    monster[frail].rcost = 1;
    int f = newunit(frail, 2, FIELD, 5);
    prepare(FIELD, 1, 2);
    // The victim has to stand on a square, because the raised unit is looked for within two
    // squares of where it fell.
    ASSERT_EQ(deploy(f, 10, 10), 1);
    // Taken after the victim is made, so a rise of exactly 1 means that the blow raised one unit
    // and no more.
    int before = highestunit;
    hitunit(a, f, 50, 74, 0x80, 1, -1, 2);
    EXPECT_LE(unit[f].hp, 0);
    ASSERT_EQ(highestunit, before + 1);
    EXPECT_EQ(unit[highestunit].type, 197);
    EXPECT_EQ(unit[highestunit].owner, 1);
    EXPECT_LE(std::abs(unit[highestunit].x - 10), 2);
}

TEST_F(HitUnit, EnchantmentsAndBanishment)
{
    // The complaint about a needless enchantment is looked for in the log, so the debug level is
    // raised first.
    dbglevel = 1;
    int a = newunit(t, 1, FIELD);
    EXPECT_EQ(hitunit(a, victim(), 40, 81, 0, 1, -1, 0), 1);
    EXPECT_GE(findench(40, FIELD, 1), 0);
    // For effect 81 the damage is the enchantment's number. One that side 1 already has in this
    // land is not laid again, and the hit reports 0.
    EXPECT_EQ(hitunit(a, victim(), 40, 81, 0, 1, -1, 0), 0);
    EXPECT_NE(logtext().find("unessecary enchantment"), std::string::npos);
    // The numbers 1 and 78 act on the battle state at once. With both kinds of weather off and
    // scale 2 of the land at 2, number 1 brings a storm; number 78 sets the spawn count back to 0.
    btlstate.storm = btlstate.rain = 0;
    land[FIELD].scale[2] = 2;
    hitunit(a, victim(), 1, 81, 0, 1, -1, 0);
    EXPECT_EQ(btlstate.storm, 1);
    btlstate.spawncount = 9;
    hitunit(a, victim(), 78, 81, 0, 1, -1, 0);
    EXPECT_EQ(btlstate.spawncount, 0);

    int v = victim();
    // For effect 108 the damage is the land the victim is sent to, here -12, and he leaves his
    // squad. Effect 15 sends him to -6 whatever the damage says.
    EXPECT_EQ(hitunit(a, v, -12, 108, 0, 1, -1, 0), 1);
    EXPECT_EQ(unit[v].lnr, -12);
    EXPECT_EQ(unit[v].snr, -1);
    int r = victim();
    EXPECT_EQ(hitunit(a, r, 0, 15, 0, 1, -1, 0), 1);
    EXPECT_EQ(unit[r].lnr, -6);
    for (int bad : {-51, 1505})
        EXPECT_EXIT(hitunit(a, victim(), bad, 108, 0, 1, -1, 0), testing::ExitedWithCode(1), "bad worldbanish");
}

TEST_F(HitUnit, TheBadNumbers)
{
    int v = victim();
    // MAXUNITS is the first index past the unit table, so it ends the program, while a victim of
    // -1 further down is taken as nobody and gives 0.
    EXPECT_EXIT(hitunit(-1, MAXUNITS, 5, 2, 0, 1, -1, 0), testing::ExitedWithCode(1), "hitunit: bad vic");
    EXPECT_EXIT(hitunit(MAXUNITS, v, 5, 2, 0, 1, -1, 0), testing::ExitedWithCode(1), "hitunit: bad unr");
    // This spoils v for good, so the checks after it use fresh victims.
    unit[v].type = -3;
    EXPECT_EXIT(hitunit(-1, v, 5, 2, 0, 1, -1, 0), testing::ExitedWithCode(1), "hitunit: bad m");
    EXPECT_EXIT(hitunit(-1, victim(), 5, 27, 0, 1, -1, 0), testing::ExitedWithCode(1), "duel without dueler");
    // Nothing for nobody, the dead, no effect and a victim off the map.
    int d = victim();
    unit[d].hp = 0;
    EXPECT_EQ(hitunit(-1, d, 5, 2, 0, 1, -1, 0), 0);
    EXPECT_EQ(hitunit(-1, -1, 5, 2, 0, 1, -1, 0), 0);
    EXPECT_EQ(hitunit(-1, victim(), 5, 0, 0, 1, -1, 0), 0);
    // Land -6 is where effect 15 puts a banished unit: alive, but out of reach of later blows.
    int gone = victim();
    unit[gone].lnr = -6;
    EXPECT_EQ(hitunit(-1, gone, 5, 2, 0, 1, -1, 0), 0);
}

TEST_F(HitUnit, KillsAndVengeance)
{
    int c = newcom(t, 1, FIELD);
    int a = body(c);
    int v = victim();
    addkill(a, v);
    EXPECT_EQ(com[c].kills, 0) << "not dead";
    unit[v].hp = 0;
    // Only the first of these three calls may count. The second has no killer and the third has
    // one who leads no command, so the commander stays at 1.
    addkill(a, v);
    addkill(-1, v);
    addkill(victim(), v);
    EXPECT_EQ(com[c].kills, 1);
    // A killer of weak will is cursed by the dead one's god.
    monster[t].mr = 0;
    for (int seed = 0; seed < 30; seed++) {
        // A new killer for each seed, because the curse bit would stay on an old one and hide a
        // later escape.
        int k = victim();
        seedrnd(seed);
        // Here the killer's own roll is drawn first and the vengeance's second, the reverse of the
        // order in MagicResistance. An equal sum is enough to resist.
        int resist = getmr(k) + openrolls(6, 2);
        bool cursed = resist < openrolls(6, 2) + 14;
        seedrnd(seed);
        bloodvengeance(k, v, 1);
        EXPECT_EQ((unit[k].aff & 0x2) != 0, cursed) << seed;
        bloodvengeance(k, v, 0);
    }
}

}  // namespace
