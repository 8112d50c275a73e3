// The strength of a unit and of a commander's army.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ai/aiphase.h"
#include "ai/strength.h"
#include "ai/troopmemo.h"
#include "ai/tests/aiworld.h"
#include "core/state/unitindex.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/content/weapon.h"

namespace {

class Strength : public AiWorld {};

struct UnitCase {
    const char *name;
    int hp, att, def, prot;
    std::function<void(int type, int unr)> more;
    int want;
};

const UnitCase unitcases[] = {
    // 10 + 2 * 10 + 2 * 10 - 40, then + 10 - 10.
    {"Plain", 10, 10, 10, 10, nullptr, 10},
    {"BelowFiveCountsAsFive", 10, 10, 10, 3, nullptr, 5},
    {"WoundsCount", 10, 10, 10, 10, [](int, int u) { unit[u].hp = 4; }, 5},
    {"ProtectionAbove17AddsHitPoints", 10, 10, 10, 18, nullptr, 18 + 10},
    {"Protection17DoesNot", 10, 10, 10, 17, nullptr, 17},
    {"ProtectionAbove24Doubles", 10, 10, 10, 25, nullptr, (10 + 25 - 10 + 10) * 2},
    {"Protection24DoesNot", 10, 10, 10, 24, nullptr, 10 + 24 - 10 + 10},
    {"EtherealDoublesTheSkills", 10, 10, 10, 10, [](int t, int) { monster[t].mflags |= MF_ETHEREAL; }, 20},
    {"EtherealBeforeProtection", 10, 10, 10, 25, [](int t, int) { monster[t].mflags |= MF_ETHEREAL; },
     (20 + 25 - 10 + 10) * 2},
    {"RegenerationAddsHitPoints", 10, 10, 10, 10, [](int t, int) { AiWorld::typefx(t, UFX_REGENERATION, 5); }, 20},
    {"FearAddsItsSum", 10, 10, 10, 10, [](int t, int u) {
         AiWorld::typefx(t, UFX_FEAR, 5);
         unit[u].fxid[0] = UFX_FEAR, unit[u].fxval[0] = 2;
     }, 17},
    {"MeleeWeaponsDefend", 10, 10, 10, 10, [](int t, int) {
         weapon[EconWorld::FIRSTWEAPON] = weaponrow{};
         weapon[EconWorld::FIRSTWEAPON].def = 3;
         weapon[EconWorld::FIRSTWEAPON].dmg = 5;
         weapon[EconWorld::FIRSTWEAPON].nratt = 1;
         monster[t].weapons[0] = EconWorld::FIRSTWEAPON;
     }, 16},
};

class UnitStrength : public Strength, public testing::WithParamInterface<UnitCase> {};

TEST_P(UnitStrength, Formula)
{
    const UnitCase &c = GetParam();
    line(1);
    int t = newtype(c.hp);
    monster[t].att = int16_t(c.att);
    monster[t].def = int16_t(c.def);
    monster[t].prot = int16_t(c.prot);
    int u = newunit(t, 3, 1, c.hp);
    if (c.more) c.more(t, u);
    EXPECT_EQ(unitstr(u), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitStrength, testing::ValuesIn(unitcases),
                         [](const testing::TestParamInfo<UnitCase> &i) { return std::string(i.param.name); });

// Plain units of strength 10 each (see above).
int plaintype(AiWorld &w)
{
    int t = w.newtype(10);
    monster[t].att = monster[t].def = monster[t].prot = 10;
    return t;
}

TEST_F(Strength, AnArmyIsItsLeaderAndTheLivingUnitsOfHisSquadsBesideHim)
{
    line(3);
    int t = plaintype(*this);
    int c = newcom(t, 3, 2);
    int s0 = givesquad(c, 0), s2 = givesquad(c, 2);
    for (int i = 0; i < 3; i++) newtroop(t, 3, 2, s0);
    newtroop(t, 3, 2, s2);
    newtroop(t, 3, 1, s0);             // elsewhere
    newtroop(t, 3, 2, s0, 0);          // dead
    newtroop(t, 3, 2, s0 + 1);         // another squad
    newtroop(t, 3, 2, -1);             // none
    unit[body(c)].snr = s0;            // the leader in his own squad counts once
    for (int inphase = 0; inphase < 2; inphase++) {
        std::optional<aiphasescope> phase;
        if (inphase) phase.emplace();
        EXPECT_EQ(comstr(c), 10 * 5) << "phase " << inphase;
        com[c].sqd[4] = s2;            // a squad listed twice counts twice
        EXPECT_EQ(comstr(c), 10 * 6) << "phase " << inphase;
        com[c].sqd[4] = -1;
    }
}

TEST_F(Strength, ACommanderWithoutAUnitIsFatal)
{
    line(1);
    int c = newcom(plaintype(*this), 3, 1);
    com[c].unr = -1;
    EXPECT_EXIT(comstr(c), testing::ExitedWithCode(1), "comstr: bad unr");
}

// The army as its definition reads, walking every unit for every squad
// entry.
int literalcomstr(int c)
{
    int own = com[c].unr, s = unitstr(own);
    for (int k = 0; k < 5; k++) {
        if (com[c].sqd[k] == -1) continue;
        for (int u = 0; u <= highestunit; u++)
            if (u != own && unit[u].hp > 0 && unit[u].lnr == unit[own].lnr && unit[u].snr == com[c].sqd[k])
                s += unitstr(u);
    }
    return s;
}

// The unit lists of the players' phase give the sums of the literal walk,
// on random armies; units that die, move or leave a squad are seen at once,
// units that join one once the lists are made again.
TEST_F(Strength, TheSquadListGivesTheSumsOfTheLiteralWalk)
{
    seedrnd(4242);
    for (int world = 0; world < 20; world++) {
        fresh();
        memset(relations, 0, sizeof relations);
        line(6);
        int types[3];
        for (int &t : types) {
            t = newtype(5 + rnd(30));
            monster[t].att = int16_t(rnd(15));
            monster[t].def = int16_t(rnd(15));
            monster[t].prot = int16_t(rnd(28));
        }
        int ncoms = 5 + rnd(40);
        for (int i = 0; i < ncoms; i++) {
            int n = rnd(4);
            int c = newcom(types[rnd(3)], n, 1 + rnd(6));
            for (int k = 0; k < 5; k++)
                if (rnd(3)) com[c].sqd[k] = n * 5000 + rnd(30);  // squads shared and repeated
        }
        int nunits = rnd(3000);
        for (int i = 0; i < nunits; i++) {
            int n = rnd(4);
            int u = newtroop(types[rnd(3)], n, 1 + rnd(6), rnd(5) ? n * 5000 + rnd(30) : -1, rnd(8) ? 1 + rnd(40) : 0);
            if (rnd(50) == 0) unit[u].snr = 24 * 5000 + rnd(3);  // another nation's squad number
        }
        auto check = [&](const char *when) {
            for (int c = 0; c <= highestcom; c++) ASSERT_EQ(comstr(c), literalcomstr(c)) << when << " world " << world;
        };
        check("outside");
        aiphasescope phase;
        check("listed");
        for (int i = 0; i < 50; i++) {
            int u = rnd(highestunit + 1);
            switch (rnd(3)) {
            case 0: unit[u].hp = 0; break;
            case 1: unit[u].lnr = int16_t(1 + rnd(6)); break;
            case 2: unit[u].snr = -1; break;
            }
        }
        check("after deaths, moves and leaving");
        int joiner = rnd(highestunit + 1);
        unit[joiner].hp = 20;
        unit[joiner].lnr = unit[body(0)].lnr;
        unit[joiner].snr = com[0].sqd[0] = 1 * 5000 + 4999;
        reindexunits();
        check("after a join");
    }
}

// Within the phase each unit's strength is kept and given again while what
// it was measured from is as it was: every change below, made between two
// askings, is seen at the next one, and the item slot the measure leaves is
// left again. Troops alike but for their years or a few points of
// experience share an answer, which must still part where the years make
// them old or the points reach the next level.
TEST_F(Strength, TheKeptStrengthsOfThePhaseAreThoseMeasuredAfresh)
{
    line(2);
    int t = plaintype(*this);
    int feared = newitem(1, UFX_FEAR, 3), dreaded = newitem(1, UFX_FEAR, 4);
    struct Change {
        const char *what;
        std::function<void(int troop, int other, int c)> make;
    };
    const Change changes[] = {
        {"nothing", [](int, int, int) {}},
        {"a troop wounded", [](int u, int, int) { unit[u].hp = 6; }},
        {"a troop's benefit", [](int u, int, int) { unit[u].ben |= 1u << 18; }},
        {"a troop grown old", [](int u, int, int) { unit[u].age = 70; }},
        {"a troop's years below old age", [](int u, int, int) { unit[u].age = 31; }},
        {"a troop to the next level", [](int u, int, int) { unit[u].xp = 15; }},
        {"a troop's points within its level", [](int u, int, int) { unit[u].xp = 13; }},
        {"a troop's own attribute", [](int u, int, int) { unit[u].fxid[0] = UFX_FEAR, unit[u].fxval[0] = 4; }},
        {"a troop to another squad", [](int u, int, int) { unit[u].snr += 1; }},
        {"a troop's battle order", [](int u, int, int) { unit[u].order = 5; }},
        {"a troop's slot taken by another type", [this](int u, int, int) { unit[u].type = int16_t(newtype(30)); }},
        {"the commander wounded", [](int, int, int c) { unit[com[c].unr].hp = 7; }},
        {"the commander's path", [](int, int, int c) { com[c].paths[PATH_FIRE] = 3; }},
        {"the commander's hero ability", [](int, int, int c) { com[c].heroab = 2; }},
        {"the commander's orders and gems", [](int, int, int c) {
             com[c].hostord = 1, com[c].hosta1 = 2, com[c].gems[0] = 3;
         }},
        {"the commander's item", [dreaded](int, int, int c) { com[c].items[7] = int16_t(dreaded); }},
        {"the commander's item taken", [](int, int, int c) { com[c].items[7] = 0; }},
        {"the troop made the commander's body", [](int u, int, int c) {
             unit[com[c].unr].cnr = -1;
             com[c].unr = u;
             unit[u].cnr = c;
         }},
    };
    int c = newcom(t, 3, 1);
    com[c].items[6] = int16_t(feared);
    com[c].hlvl = 200;  // no hero ability yet
    int s0 = givesquad(c, 0);
    int troop = newtroop(t, 3, 1, s0), other = newtroop(t, 3, 1, s0);
    unit[troop].age = 20, unit[other].age = 30;
    unit[troop].xp = 0, unit[other].xp = 10;
    for (int u = 0; u <= highestunit; u++) unit[u].hp = int16_t(u == troop ? 10 : 12);

    // Each unit's strength and the item slot after it, from a slot set
    // beforehand.
    auto ask = [](bool kept) {
        troopmemos = kept;
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++) {
            fxitemslot = 5;
            v.push_back(unitstr(u));
            v.push_back(fxitemslot);
        }
        troopmemos = 1;
        return v;
    };
    aiphasescope phase;
    for (const Change &ch : changes) {
        ask(true);
        ch.make(troop, other, c);
        std::vector<int> plain = ask(false);
        EXPECT_EQ(ask(true), plain) << ch.what;
        EXPECT_EQ(ask(true), plain) << ch.what << ", asked again";
    }
}

}  // namespace
