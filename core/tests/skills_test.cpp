// The fighting skills: every source of each one pinned by a case whose value
// is worked out by hand from a type of plain skills of 10.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/rules/combat.h"
#include "core/content/fxids.h"
#include "core/tests/gearworld.h"
#include "core/rules/unitfx.h"

namespace {

// Bit n as an unsigned mask for the ben, ben2 and aff words: B(3) is 8 and B(19) is 524288. n must
// stay below 32, as a wider shift is undefined.
constexpr uint32_t B(int n) { return 1u << n; }
// Masks for geo[].spec. They are different bits, so one province can carry both, and the attack
// cases use that to see which of the two wins.
constexpr uint32_t SEA = 0x4, SWAMP = 0x20;

// Precision, attack, defence, strength, morale and magic resistance 10,
// encumbrance 3, 12 action points, map move 2; a troop u standing in
// province 2 (its home is 5) and a commander c of the same type beside it.
class Skill : public GearWorld {
public:
    // c indexes com while cu indexes unit. A commander's ability, level and paths are set through
    // com[c], but the skill functions are asked about cu. Mixing the two up would change or read
    // some other row.
    int t = 0, u = 0, c = 0, cu = 0;
    // Armour rows ready to be worn. fresh() makes them but puts none on, so a case without gear of
    // its own starts from the bare type.
    int helm = 0, cuirass = 0, shield = 0;
    // Puts the world back to the plain start of a case. The indexes are assigned again each time,
    // so a setup must read s.t, s.u or s.c when it runs and not keep a value from before.
    void fresh()
    {
        // This has to come first. Setups write to shared tables such as kingdom, land, geo and
        // ench and do not undo it, so the value expected of the next case rests on the reset made
        // here.
        refresh();
        t = newtype(10);
        monsterrow &m = monster[t];
        // With a start of 10 a result can be read directly: 13 means that three were added, 5 that
        // the value was halved or lost five.
        m.prec = m.att = m.def = m.str = m.mor = m.mr = 10;
        m.enc = 3;
        m.ap = 12;
        m.mapmove = 2;
        u = newunit(t, 1, 2);
        // Home is kept away from province 2, because a unit standing at home gains a point of
        // morale. The case that moves home to 2 expects 11 instead of 10.
        unit[u].home = 5;
        c = newcom(t, 1, 2);
        cu = body(c);
        unit[cu].home = 5;
        // The number after the armour type counts as defence and the one after it as weight: the
        // cuirass has -1 and 2, the shield 3 and 2. The expected values for defence and
        // encumbrance are built from these, so a change here shifts them.
        helm = arm(ARMTYPE_HELMET, 0, 1, {{LOC_HEAD, 5}});
        cuirass = arm(ARMTYPE_BODY, -1, 2, {{LOC_BODY, 5}});
        shield = arm(ARMTYPE_SHIELD, 3, 2, {{LOC_SHIELD, 5}});
    }
    // Adds one row at the end of ench. A lnr of 2 ties it to the province where the units stand,
    // while -1 names no province. The nation matters for effects that tell their owner from
    // others, such as id 2. Arguments are cast to 16 bits and must fit.
    void enchant(int id, int lnr, int nation)
    {
        int e = ++highestench;
        ench[e].id = (int16_t)id;
        ench[e].lnr = (int16_t)lnr;
        ench[e].nation = (int16_t)nation;
    }
    // Both units, for rules that hold for troops and commanders alike.
    void both(std::function<void(unitrec &)> f)
    {
        // A shared setup such as old or blessed does not know which unit its case will ask about.
        // Changing both lets it serve a row with either value of commander.
        f(unit[u]);
        f(unit[cu]);
    }

    // One row of a table: the setup changes the fresh world, commander picks cu instead of u, and
    // want is the exact result.
    struct Case {
        const char *what;
        // The fixture comes in as an argument, so the lambdas in a table need no captures to reach
        // it. It may be null when the plain type itself is the case.
        std::function<void(Skill &)> setup;
        bool commander;
        int want;
    };
    // Runs each row in a world of its own: fresh, then setup, then the question. It fits functions
    // that take just a unit. Defence needs a mode, and encumbrance and action points have two
    // results a row, so those tests bring their own rows and loops.
    void check(const std::vector<Case> &cases, std::function<int(int)> get)
    {
        for (const Case &k : cases) {
            // The rows share a single EXPECT_EQ, so this text is what tells which one failed. The
            // loop goes on after a failure and reports the remaining rows too.
            SCOPED_TRACE(k.what);
            fresh();
            // Calling an empty std::function throws, and a row with nullptr holds one.
            if (k.setup) k.setup(*this);
            EXPECT_EQ(get(k.commander ? cu : u), k.want);
        }
    }
};

using S = Skill;
// A blessing needs both halves: bit 0 of ben on the unit and a level in the god's path of its
// nation, here 1. With the level alone, magic resistance stays at 10. The bit by itself already
// gives 2 morale. The path is an index, 0 for fire, 2 for water, 4 for astral and 7 for blood in
// these cases.
auto blessed = [](S &s, int path, int level) {
    s.both([](unitrec &r) { r.ben |= B(0); });
    kingdom[1].godpaths[path] = (int8_t)level;
};
// What age costs depends on the skill: precision drops from 10 to 8, attack and strength from 10
// to 5, action points from 12 to 9.
auto old = [](S &s) { s.both([](unitrec &r) { r.age = 100; }); };  // old age 5
// Marks the province and leaves the units as they are, so a plain type suffers the sea's
// penalties. Rows about a being at ease there add MF_AMPHIBIAN or MF_AQUATIC. The bit is added
// with |=, which keeps a swamp bit already set.
auto sea = [](S &) { geo[2].spec |= SEA; };

TEST_F(Skill, ExperienceLevels)
{
    // Pairs of experience and level, with both sides of each threshold: 14 is still level 0 and 15
    // is level 1, and so on at 50, 100, 200 and 400. The value 30000 shows that level 5 is the
    // highest, and -5 that negative experience counts as none. Later tables use these steps, as
    // where 50 experience adds 2 to precision.
    int cases[][2] = {{0, 0}, {14, 0}, {15, 1}, {49, 1}, {50, 2}, {99, 2}, {100, 3},
                      {199, 3}, {200, 4}, {399, 4}, {400, 5}, {30000, 5}, {-5, 0}};
    for (auto &k : cases) EXPECT_EQ(xplevel(k[0]), k[1]) << "xp " << k[0];
}

// UFX_EYES is counted from a pair of eyes: -1 leaves one and -2 none. Losing an eye, aff bit 19,
// costs 3 precision with two eyes but everything with one. A type with UFX_BLIND does not depend
// on sight, so it keeps its 10 through a lost eye, blinding and darkness.
TEST_F(Skill, Precision)
{
    // Darkness takes 8 of the 10, and darkvision gives back its percentage of that loss: 50
    // returns 4 and leaves 6, 100 leaves 10. Storm and mist halve in turn and round down, 10 to 5
    // to 2. Experience is added after darkness, so level 2 gives 2 + 2 = 4; added first, 12 cut to
    // a fifth would give 2. Giant strength counts for half, rounded down: 10 + 3 + 1 = 14.
    check({
              {"the type's", nullptr, false, 10},
              {"hero 9", [](S &s) { com[s.c].heroab = 9; com[s.c].hlvl = 100; }, true, 12},
              {"hero 104", [](S &s) { com[s.c].heroab = 104; com[s.c].hlvl = 150; }, true, 12},
              {"bonus and giant strength", [](S &s) { S::typefx(s.t, UFX_PRECBONUS, 3); S::typefx(s.t, UFX_GIANTSTRENGTH, 3); }, false, 14},
              {"prophet", [](S &s) { unit[s.u].ben |= B(25); }, false, 12},
              {"old", old, false, 8},
              {"an eye lost", [](S &s) { unit[s.u].aff |= B(19); }, false, 7},
              {"an eye lost by a blind being", [](S &s) { unit[s.u].aff |= B(19); S::typefx(s.t, UFX_BLIND, 1); }, false, 10},
              {"ben 2", [](S &s) { unit[s.u].ben |= B(2); }, false, 15},
              {"aff 25", [](S &s) { unit[s.u].aff |= B(25); }, false, 9},
              {"ben2 17", [](S &s) { unit[s.u].ben2 |= B(17); }, false, 14},
              {"the void", [](S &s) { unit[s.u].lnr = -11; }, false, 5},
              {"darkness", [](S &s) { s.enchant(77, 2, 3); }, false, 2},
              {"darkness with darkvision 50", [](S &s) { s.enchant(77, 2, 3); S::typefx(s.t, UFX_DARKVISION, 50); }, false, 6},
              {"darkness with darkvision 100", [](S &s) { s.enchant(77, 2, 3); S::typefx(s.t, UFX_DARKVISION, 100); }, false, 10},
              {"the undead see in the dark", [](S &s) { s.enchant(77, 2, 3); monster[s.t].mflags |= MF_UNDEAD; }, false, 10},
              {"so do demons", [](S &s) { s.enchant(77, 2, 3); monster[s.t].mflags |= MF_DEMON; }, false, 10},
              {"and the blind", [](S &s) { s.enchant(77, 2, 3); S::typefx(s.t, UFX_BLIND, 1); }, false, 10},
              {"the sun drives out darkness", [](S &s) { s.enchant(77, 2, 3); s.enchant(21, 2, 4); }, false, 10},
              {"the utterdark", [](S &s) { s.enchant(56, -1, 3); }, false, 2},
              {"darkness, then experience", [](S &s) { s.enchant(77, 2, 3); unit[s.u].xp = 50; }, false, 4},
              {"a storm", [](S &s) { s.enchant(1, 2, 3); }, false, 5},
              {"a storm, used to it", [](S &s) { s.enchant(1, 2, 3); S::typefx(s.t, UFX_STORMIMMUNE, 1); }, false, 10},
              {"a storm, strengthened by it", [](S &s) { s.enchant(1, 2, 3); S::typefx(s.t, UFX_STORMBONUS, 1); }, false, 10},
              {"no storm at sea", [](S &s) { s.enchant(16, -1, 3); geo[2].spec |= SEA; }, false, 10},
              {"mist", [](S &s) { s.enchant(70, 2, 3); }, false, 5},
              {"mists of deception", [](S &s) { s.enchant(71, 2, 3); }, false, 5},
              {"storm and mist", [](S &s) { s.enchant(70, 2, 3); s.enchant(1, 2, 3); }, false, 2},
              {"air magic", [](S &s) { com[s.c].paths[1] = 2; }, true, 12},
              {"experience", [](S &s) { unit[s.u].xp = 50; }, false, 12},
              {"one eye, lost", [](S &s) { S::typefx(s.t, UFX_EYES, -1); unit[s.u].aff |= B(19); }, false, 0},
              {"one eye, kept", [](S &s) { S::typefx(s.t, UFX_EYES, -1); }, false, 10},
              {"no eyes", [](S &s) { S::typefx(s.t, UFX_EYES, -2); }, false, 0},
              {"blinded", [](S &s) { unit[s.u].aff |= B(12); }, false, 0},
              {"blinded, blind by nature", [](S &s) { unit[s.u].aff |= B(12); S::typefx(s.t, UFX_BLIND, 1); }, false, 10},
              {"never below 0", [](S &s) { monster[s.t].prec = 1; old(s); }, false, 0},
          },
          getprec);
    // A unit index of -1 is answered with 0 and does not end the program.
    EXPECT_EQ(getprec(-1), 0);
    unit[u].type = -1;
    // A bad type does end it. EXPECT_EXIT makes the call in a child process, so the exit code and
    // the message on stderr can be checked while the test itself goes on. The text is matched as a
    // pattern anywhere in that output.
    EXPECT_EXIT(getprec(u), testing::ExitedWithCode(1), "getprec: bad m");
}

TEST_F(Skill, MagicResistance)
{
    // Makes a setup that gives the type a magic resistance of v. v is captured by value because
    // the returned lambda outlives this call. A row applies it as mr(17)(s) inside its own setup,
    // and so has to capture mr.
    auto mr = [](int v) { return [v](S &s) { monster[s.t].mr = (int16_t)v; }; };
    // The astral blessing gives 2 at level 6 and 3 at level 9, but does not lift the value past
    // 18: 17 + 2 ends at 18. The limit holds back the gain only, so a type that starts at 20 keeps
    // its 20. For the god and the prophet half the Sovrant's strength counts, rounded down: 5 at
    // home adds 2, and 3 under another's takes 1.
    check({
              {"the type's", nullptr, false, 10},
              {"drain", [](S &) { land[2].scale[5] = 3; }, false, 11},
              {"magic", [](S &) { land[2].scale[5] = -3; }, false, 9},
              {"hero 4", [](S &s) { com[s.c].heroab = 4; com[s.c].hlvl = 100; }, true, 12},
              {"hero 104", [](S &s) { com[s.c].heroab = 104; com[s.c].hlvl = 100; }, true, 11},
              {"hero 105", [](S &s) { com[s.c].heroab = 105; com[s.c].hlvl = 100; }, true, 12},
              {"bonus", [](S &s) { S::typefx(s.t, UFX_MRBONUS, 3); }, false, 13},
              {"ben 26", [](S &s) { unit[s.u].ben |= B(26); }, false, 14},
              {"ben2 17", [](S &s) { unit[s.u].ben2 |= B(17); }, false, 12},
              {"astral bless 6 on 17 stops at 18", [mr](S &s) { mr(17)(s); blessed(s, 4, 6); }, false, 18},
              {"astral bless 6 on 15", [mr](S &s) { mr(15)(s); blessed(s, 4, 6); }, false, 17},
              {"astral bless 9", [](S &s) { blessed(s, 4, 9); }, false, 13},
              {"astral bless 3", [](S &s) { blessed(s, 4, 3); }, false, 10},
              {"astral bless without the blessing", [](S &) { kingdom[1].godpaths[4] = 6; }, false, 10},
              {"astral bless on 18", [mr](S &s) { mr(18)(s); blessed(s, 4, 9); }, false, 18},
              {"astral bless on 20", [mr](S &s) { mr(20)(s); blessed(s, 4, 9); }, false, 20},
              {"the god in its Sovrant", [](S &s) { unit[s.u].ben2 |= B(10); land[2].sovnation = 1; land[2].sovstr = 5; }, false, 12},
              {"a prophet under another's", [](S &s) { unit[s.u].ben |= B(25); land[2].sovnation = 4; land[2].sovstr = 3; }, false, 9},
              {"aff 25", [](S &s) { unit[s.u].aff |= B(25); }, false, 5},
              {"the void", [mr](S &s) { mr(11)(s); unit[s.u].lnr = -11; }, false, 5},
              {"the void, a being of it", [](S &s) { unit[s.u].lnr = -11; S::typefx(s.t, UFX_VOIDBEING, 1); }, false, 10},
          },
          getmr);
    EXPECT_EQ(getmr(-1), 0);
    // Both limits are exclusive: the unit index MAXUNITS and the type MAXMONSTER are already
    // refused.
    EXPECT_EXIT(getmr(MAXUNITS), testing::ExitedWithCode(1), "getmr: bad unr");
    unit[u].type = MAXMONSTER;
    EXPECT_EXIT(getmr(u), testing::ExitedWithCode(1), "getmr: bad m");
}

// Darkness halves attack where it took most of the precision. The undead are spared in both, but
// demons only in precision: here they fall to 5 like anyone else. A berserk value replaces the
// usual 1 point for rage and is not added to it, so 3 gives 13 and not 14.
TEST_F(Skill, Attack)
{
    // Cold and heat strength are multiplied by the scale: 2 at a scale of 2 adds 4, and the
    // opposite scale takes 4. Some penalties do not add up: aff bit 24 costs 4 and bit 18 costs 1,
    // but both together still cost 4. A swamp at sea costs the sea's 3 alone. Halving comes before
    // the sea: 10 / 2 - 3 = 2, while the other order would give 3.
    check({
              {"the type's", nullptr, false, 10},
              {"fire magic", [](S &s) { com[s.c].paths[0] = 2; }, true, 12},
              {"hero 2", [](S &s) { com[s.c].heroab = 2; com[s.c].hlvl = 100; }, true, 12},
              {"hero 12", [](S &s) { com[s.c].heroab = 12; com[s.c].hlvl = 200; }, true, 12},
              {"hero 105", [](S &s) { com[s.c].heroab = 105; com[s.c].hlvl = 100; }, true, 11},
              {"experience", [](S &s) { unit[s.u].xp = 100; }, false, 13},
              {"storm strength in a storm", [](S &s) { S::typefx(s.t, UFX_STORMBONUS, 3); s.enchant(1, 2, 3); }, false, 13},
              {"storm strength without one", [](S &s) { S::typefx(s.t, UFX_STORMBONUS, 3); }, false, 10},
              {"cold strength in the cold", [](S &s) { S::typefx(s.t, UFX_COLDPOWER, 2); land[2].scale[2] = 2; }, false, 14},
              {"cold strength in the heat", [](S &s) { S::typefx(s.t, UFX_COLDPOWER, 2); land[2].scale[2] = -2; }, false, 6},
              {"heat strength in the heat", [](S &s) { S::typefx(s.t, UFX_HEATPOWER, 2); land[2].scale[2] = -2; }, false, 14},
              {"cold strength off the map", [](S &s) { S::typefx(s.t, UFX_COLDPOWER, 2); land[2].scale[2] = 2; unit[s.u].lnr = -1; }, false, 10},
              {"dark strength in darkness", [](S &s) {
                   // Full darkvision takes away the halving that darkness brings, so that the
                   // bonus stands alone: 10 + 3 = 13.
                   S::typefx(s.t, UFX_DARKPOWER, 3); S::typefx(s.t, UFX_DARKVISION, 100); s.enchant(77, 2, 3);
               }, false, 13},
              {"dark strength in the sun", [](S &s) { S::typefx(s.t, UFX_DARKPOWER, 3); s.enchant(21, 2, 3); }, false, 7},
              {"attack bonus", [](S &s) { S::typefx(s.t, UFX_ATTBONUS, 2); }, false, 12},
              {"prophet", [](S &s) { unit[s.u].ben |= B(25); }, false, 12},
              {"raging", [](S &s) { unit[s.u].ben |= B(8); }, false, 11},
              {"raging berserker", [](S &s) { unit[s.u].ben |= B(8); S::typefx(s.t, UFX_BERSERK, 3); }, false, 13},
              {"ben2 17", [](S &s) { unit[s.u].ben2 |= B(17); }, false, 14},
              {"giant strength", [](S &s) { S::typefx(s.t, UFX_GIANTSTRENGTH, 4); }, false, 12},
              {"ben2 25", [](S &s) { unit[s.u].ben2 |= B(25); }, false, 14},
              {"ben 18", [](S &s) { unit[s.u].ben |= B(18); }, false, 13},
              {"aff 28", [](S &s) { unit[s.u].aff |= B(28); }, false, 7},
              {"swamp", [](S &) { geo[2].spec |= SWAMP; }, false, 9},
              {"swamp, at home in it", [](S &s) { geo[2].spec |= SWAMP; monster[s.t].mflags |= MF_SWAMPSURVIVAL; }, false, 10},
              {"quagmire", [](S &s) { s.enchant(85, 2, 3); }, false, 9},
              {"swamp at sea counts as sea", [](S &) { geo[2].spec |= SWAMP | SEA; }, false, 7},
              {"sea, amphibian", [](S &s) { sea(s); monster[s.t].mflags |= MF_AMPHIBIAN; }, false, 10},
              {"sea, aquatic, swamp bit", [](S &s) { geo[2].spec |= SWAMP | SEA; monster[s.t].mflags |= MF_AQUATIC; }, false, 10},
              {"fire bless 5", [](S &s) { blessed(s, 0, 5); }, false, 12},
              {"fire bless 3", [](S &s) { blessed(s, 0, 3); }, false, 10},
              {"old", old, false, 5},
              {"an eye lost", [](S &s) { unit[s.u].aff |= B(19); }, false, 8},
              {"an eye lost, blind by nature", [](S &s) { unit[s.u].aff |= B(19); S::typefx(s.t, UFX_BLIND, 1); }, false, 10},
              {"aff 25", [](S &s) { unit[s.u].aff |= B(25); }, false, 9},
              {"aff 24", [](S &s) { unit[s.u].aff |= B(24); }, false, 6},
              {"aff 18", [](S &s) { unit[s.u].aff |= B(18); }, false, 9},
              {"aff 24 and 18", [](S &s) { unit[s.u].aff |= B(24) | B(18); }, false, 6},
              {"aff 27", [](S &s) { unit[s.u].aff |= B(27); }, false, 5},
              {"the void", [](S &s) { unit[s.u].lnr = -11; }, false, 5},
              {"halved, then the sea", [](S &s) { unit[s.u].aff |= B(27); sea(s); }, false, 2},
              {"darkness", [](S &s) { s.enchant(77, 2, 3); }, false, 5},
              {"darkness, undead", [](S &s) { s.enchant(77, 2, 3); monster[s.t].mflags |= MF_UNDEAD; }, false, 10},
              {"darkness, demons are not spared", [](S &s) { s.enchant(77, 2, 3); monster[s.t].mflags |= MF_DEMON; }, false, 5},
              {"darkness, blind", [](S &s) { s.enchant(77, 2, 3); S::typefx(s.t, UFX_BLIND, 1); }, false, 10},
              {"paralysed", [](S &s) { S::typefx(s.t, UFX_PARALYZED, 1); }, false, 0},
              {"no eyes", [](S &s) { S::typefx(s.t, UFX_EYES, -2); }, false, 0},
              {"never below 0", [](S &s) { monster[s.t].att = 2; unit[s.u].aff |= B(28); }, false, 0},
          },
          getatt);
    EXPECT_EQ(getatt(-1), 0);
    // u is the unit left by the last row, valid but for the type given to it here.
    unit[u].type = -1;
    EXPECT_EXIT(getatt(u), testing::ExitedWithCode(1), "getatt: bad m");
}

TEST_F(Skill, Defence)
{
    // Rows of a separate type, which hides the fixture's Case inside this test, because getdef
    // also takes a mode.
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        bool commander;
        // The mode tells how gear counts, shown with the cuirass and shield. Mode 1 adds their
        // defence, 10 - 1 + 3 = 12. Mode 0 charges the shield's weight in place of its defence, 10
        // - 1 - 2 = 7. Mode 3 leaves armour out and stays at 10. Mode 2 adds the weapons to the
        // result of mode 1.
        int mode, want;
    } cases[] = {
        {"the type's", nullptr, false, 1, 10},
        {"mounted", [](S &s) { monster[s.t].mflags |= MF_MOUNTED; }, false, 1, 13},
        {"water magic", [](S &s) { com[s.c].paths[2] = 2; }, true, 1, 12},
        {"armour and shield", [](S &s) { S::naturalarms(s.t, {s.cuirass, s.shield}); }, false, 1, 12},
        {"the shield as weight", [](S &s) { S::naturalarms(s.t, {s.cuirass, s.shield}); }, false, 0, 7},
        {"without armour", [](S &s) { S::naturalarms(s.t, {s.cuirass, s.shield}); }, false, 3, 10},
        {"with the weapons' defence", [](S &s) {
             // The last argument of wpn counts as the weapon's defence here, so 1 and 2 come on
             // top of 12 and make 15.
             S::naturalarms(s.t, {s.cuirass, s.shield}); S::naturalwpns(s.t, {s.wpn(1, 0, 1), s.wpn(2, 0, 2)});
         }, false, 2, 15},
        {"hero 3", [](S &s) { com[s.c].heroab = 3; com[s.c].hlvl = 100; }, true, 1, 12},
        {"hero 12", [](S &s) { com[s.c].heroab = 12; com[s.c].hlvl = 100; }, true, 1, 11},
        {"experience", [](S &s) { unit[s.u].xp = 15; }, false, 1, 11},
        {"prophet", [](S &s) { unit[s.u].ben |= B(25); }, false, 1, 12},
        {"ben 18", [](S &s) { unit[s.u].ben |= B(18); }, false, 1, 13},
        {"aff 28", [](S &s) { unit[s.u].aff |= B(28); }, false, 1, 7},
        {"ben2 17", [](S &s) { unit[s.u].ben2 |= B(17); }, false, 1, 14},
        {"ben2 5 at sea", [](S &s) { unit[s.u].ben2 |= B(5); sea(s); monster[s.t].mflags |= MF_AMPHIBIAN; }, false, 1, 15},
        {"ben2 5 on land", [](S &s) { unit[s.u].ben2 |= B(5); }, false, 1, 10},
        {"giant strength", [](S &s) { S::typefx(s.t, UFX_GIANTSTRENGTH, 3); }, false, 1, 11},
        {"cold strength", [](S &s) { S::typefx(s.t, UFX_COLDPOWER, 1); land[2].scale[2] = 3; }, false, 1, 13},
        {"raging", [](S &s) { unit[s.u].ben |= B(8); }, false, 1, 9},
        {"order 5", [](S &s) { unit[s.u].order = 5; }, false, 1, 6},
        {"order 3", [](S &s) { unit[s.u].order = 3; }, false, 1, 6},
        {"order 4", [](S &s) { unit[s.u].order = 4; }, false, 1, 10},
        {"order 5, raging", [](S &s) { unit[s.u].order = 5; unit[s.u].ben |= B(8); }, false, 1, 9},
        {"order 5, immobile", [](S &s) { unit[s.u].order = 5; monster[s.t].mflags |= MF_IMMOBILE; }, false, 1, 10},
        {"swamp", [](S &) { geo[2].spec |= SWAMP; }, false, 1, 9},
        {"water bless 6", [](S &s) { blessed(s, 2, 6); }, false, 1, 13},
        {"water bless 6, not blessed", [](S &) { kingdom[1].godpaths[2] = 6; }, false, 1, 10},
        {"old", old, false, 1, 5},
        {"an eye lost", [](S &s) { unit[s.u].aff |= B(19); }, false, 1, 8},
        {"aff 25", [](S &s) { unit[s.u].aff |= B(25); }, false, 1, 9},
        {"aff 24", [](S &s) { unit[s.u].aff |= B(24); }, false, 1, 6},
        {"aff 18", [](S &s) { unit[s.u].aff |= B(18); }, false, 1, 9},
        {"aff 27", [](S &s) { unit[s.u].aff |= B(27); }, false, 1, 5},
        {"the void", [](S &s) { unit[s.u].lnr = -11; }, false, 1, 5},
        {"sea", sea, false, 1, 7},
        {"aff 29", [](S &s) { unit[s.u].aff |= B(29); }, false, 1, 2},
        {"aff 16", [](S &s) { unit[s.u].aff |= B(16); }, false, 1, 2},
        {"aff 17", [](S &s) { unit[s.u].aff |= B(17); }, false, 1, 2},
        {"aff 6 and 14", [](S &s) { unit[s.u].aff |= B(6) | B(14); }, false, 1, 0},
        {"darkness", [](S &s) { s.enchant(77, 2, 3); }, false, 1, 5},
        {"entangled", [](S &s) { S::typefx(s.t, UFX_ENTANGLED, 1); }, false, 1, 0},
        {"paralysed", [](S &s) { S::typefx(s.t, UFX_PARALYZED, 1); }, false, 1, 0},
        {"no eyes", [](S &s) { S::typefx(s.t, UFX_EYES, -2); }, false, 1, 0},
    };
    // Orders 3 and 5 cost 4, but a raging unit with order 5 loses only the 1 point for its rage
    // and an immobile one loses nothing. Bit 5 of ben2 gives its 5 points at sea only; that row
    // makes the type amphibian to keep the sea's own penalty of 3 out of the result.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        if (k.setup) k.setup(*this);
        EXPECT_EQ(getdef(k.commander ? cu : u, k.mode), k.want);
    }
    // The limit is the highest unit in use and not the size of the table, so the very next index
    // is refused. So is -1, which getprec, getmr and getatt answer with 0.
    EXPECT_EXIT(getdef(highestunit + 1, 1), testing::ExitedWithCode(1), "getdef: bad unr");
    EXPECT_EXIT(getdef(-1, 1), testing::ExitedWithCode(1), "getdef: bad unr");
    unit[u].type = -1;
    // The pattern has to follow the message as it is written, which begins with gd for a bad type
    // and with getdef for a bad unit.
    EXPECT_EXIT(getdef(u, 1), testing::ExitedWithCode(1), "gd: bad m");
}

// A cold-blooded unit pays 1 more at a cold scale of 0 and 7 more at 2, but nothing extra in the
// heat or off the map. The extreme scales add 2, which resistance first halves and then removes.
// The edges differ: cold still costs 1 at a resistance of 25 and nothing at 26, while for heat 25
// is already enough.
TEST_F(Skill, Encumbrance)
{
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        // bare leaves off the helm and cuirass that the loop otherwise puts on the type.
        bool commander, bare;
        // Armour counts once outside battle and twice in it: 3 + 3 = 6 against 3 + 2 * 3 = 9. A
        // mount carries it outside battle, leaving 3, but not in battle. A type with no
        // encumbrance stays at 0 outside whatever it wears or however cold it is, yet still gets
        // the doubled armour in battle, 0 + 6.
        int outside, inbattle;
    } cases[] = {
        // A helm of 1 and a cuirass of 2 on a type of 3.
        {"armour", nullptr, false, false, 6, 9},
        {"without armour", nullptr, false, true, 3, 3},
        {"mounted", [](S &s) { monster[s.t].mflags |= MF_MOUNTED; }, false, false, 3, 9},
        {"a mounted commander's item armour", [](S &s) {
             // The cuirass is worn as an item here, since a bare row has no armour from the type.
             // The mount carries it outside battle, and in battle it counts twice: 3 + 2 * 2 = 7.
             monster[s.t].mflags |= MF_MOUNTED; s.equip(s.c, 3, ICLASS_ARMOR, 0, s.cuirass);
         }, true, true, 3, 7},
        {"a type without encumbrance", [](S &s) { monster[s.t].enc = 0; }, false, false, 0, 6},
        {"cold-blooded at 0", [](S &s) { monster[s.t].mflags |= MF_COLDBLOOD; }, false, false, 7, 10},
        {"cold-blooded at 2", [](S &s) { monster[s.t].mflags |= MF_COLDBLOOD; land[2].scale[2] = 2; }, false, false, 13, 16},
        {"cold-blooded in the heat", [](S &s) { monster[s.t].mflags |= MF_COLDBLOOD; land[2].scale[2] = -1; }, false, false, 6, 9},
        {"cold-blooded off the map", [](S &s) { monster[s.t].mflags |= MF_COLDBLOOD; unit[s.u].lnr = -1; }, false, false, 6, 9},
        {"hero 11", [](S &s) { com[s.c].heroab = 11; }, true, false, 9, 12},
        {"old", old, false, false, 11, 14},
        {"aff 23", [](S &s) { unit[s.u].aff |= B(23); }, false, false, 11, 14},
        {"veteran", [](S &s) { unit[s.u].xp = 200; }, false, false, 5, 8},
        {"never below 0", [](S &s) { monster[s.t].enc = 0; unit[s.u].xp = 200; }, false, true, 0, 0},
        {"never below 0 off the map", [](S &s) { monster[s.t].enc = 0; unit[s.u].xp = 200; unit[s.u].lnr = -1; }, false, true, 0, 0},
        {"bitter cold", [](S &) { land[2].scale[2] = 3; }, false, false, 8, 11},
        {"bitter cold, resisting 25", [](S &s) { land[2].scale[2] = 3; S::typefx(s.t, UFX_COLDRES, 25); }, false, false, 7, 10},
        {"bitter cold, resisting 26", [](S &s) { land[2].scale[2] = 3; S::typefx(s.t, UFX_COLDRES, 26); }, false, false, 6, 9},
        {"bitter cold, no encumbrance", [](S &s) { land[2].scale[2] = 3; monster[s.t].enc = 0; }, false, false, 0, 6},
        {"scorching heat", [](S &) { land[2].scale[2] = -3; }, false, false, 8, 11},
        {"scorching heat, resisting 24", [](S &s) { land[2].scale[2] = -3; S::typefx(s.t, UFX_FIRERES, 24); }, false, false, 7, 10},
        {"scorching heat, resisting 25", [](S &s) { land[2].scale[2] = -3; S::typefx(s.t, UFX_FIRERES, 25); }, false, false, 6, 9},
        {"swamp", [](S &) { geo[2].spec |= SWAMP; }, false, false, 8, 11},
        {"swamp, at home in it", [](S &s) { geo[2].spec |= SWAMP; monster[s.t].mflags |= MF_SWAMPSURVIVAL; }, false, false, 6, 9},
        {"quagmire", [](S &s) { s.enchant(85, 2, 3); }, false, false, 8, 11},
        {"sea", sea, false, false, 9, 12},
        {"sea, aquatic", [](S &s) { sea(s); monster[s.t].mflags |= MF_AQUATIC; }, false, false, 7, 10},
        {"sea, the owner's currents", [](S &s) { sea(s); s.enchant(2, -1, 1); }, false, false, 5, 8},
        {"sea, another's currents", [](S &s) { sea(s); s.enchant(2, -1, 3); }, false, false, 9, 12},
        {"sea, the owner's currents in another province", [](S &s) { sea(s); s.enchant(2, 2, 1); }, false, false, 9, 12},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        // The armour goes on the type, so u and cu both wear it whichever one the row asks about.
        if (!k.bare) naturalarms(t, {helm, cuirass});
        if (k.setup) k.setup(*this);
        int who = k.commander ? cu : u;
        // Both questions are put to the same world, and only the second argument tells battle from
        // the rest.
        EXPECT_EQ(getenc(who, 0), k.outside);
        EXPECT_EQ(getenc(who, 1), k.inbattle);
    }
    EXPECT_EXIT(getenc(highestunit + 1, 0), testing::ExitedWithCode(1), "getenc: bad unr");
    unit[u].type = -1;
    // Here the message for a bad type begins with get and not with the function's full name.
    EXPECT_EXIT(getenc(u, 0), testing::ExitedWithCode(1), "get: bad m");
}

// A strength of 0 means that the type has none, so a bonus of 3 does not raise it. This is checked
// apart from the other rows, because elsewhere the same bonus gives 13.
TEST_F(Skill, Strength)
{
    // Shared sources weigh differently here than in the other skills. Giant strength counts
    // double, so 2 gives 14, where attack took half of it. Experience gives half its level,
    // rounded down: level 3 adds 1 and level 5 adds 2. The Sovrant's strength counts in full for
    // the god and the prophet, 3 giving 13 and another's 2 giving 8, where magic resistance took
    // half.
    check({
              {"the type's", nullptr, false, 10},
              {"a type without strength stays so", [](S &s) { monster[s.t].str = 0; S::typefx(s.t, UFX_STRBONUS, 3); }, false, 0},
              {"hero 1", [](S &s) { com[s.c].heroab = 1; com[s.c].hlvl = 100; }, true, 15},
              {"hero 11", [](S &s) { com[s.c].heroab = 11; com[s.c].hlvl = 100; }, true, 12},
              {"cold strength", [](S &s) { S::typefx(s.t, UFX_COLDPOWER, 1); land[2].scale[2] = 3; }, false, 13},
              {"bonus", [](S &s) { S::typefx(s.t, UFX_STRBONUS, 3); }, false, 13},
              {"ben 7", [](S &s) { unit[s.u].ben |= B(7); }, false, 14},
              {"raging", [](S &s) { unit[s.u].ben |= B(8); }, false, 11},
              {"ben2 17", [](S &s) { unit[s.u].ben2 |= B(17); }, false, 14},
              {"giant strength", [](S &s) { S::typefx(s.t, UFX_GIANTSTRENGTH, 2); }, false, 14},
              {"blood bless 6", [](S &s) { blessed(s, 7, 6); }, false, 13},
              {"blood bless 3", [](S &s) { blessed(s, 7, 3); }, false, 10},
              {"the god in its Sovrant", [](S &s) { unit[s.u].ben2 |= B(10); land[2].sovnation = 1; land[2].sovstr = 3; }, false, 13},
              {"a prophet under another's", [](S &s) { unit[s.u].ben |= B(25); land[2].sovnation = 4; land[2].sovstr = 2; }, false, 8},
              {"experience 100", [](S &s) { unit[s.u].xp = 100; }, false, 11},
              {"experience 400", [](S &s) { unit[s.u].xp = 400; }, false, 12},
              {"old", old, false, 5},
              {"aff 20", [](S &s) { unit[s.u].aff |= B(20); }, false, 6},
              {"aff 23", [](S &s) { unit[s.u].aff |= B(23); }, false, 9},
              {"aff 30", [](S &s) { unit[s.u].aff |= B(30); }, false, 9},
          },
          getstr);
    // As in getdef, the first index past the units in use is refused.
    EXPECT_EXIT(getstr(highestunit + 1), testing::ExitedWithCode(1), "getstr: bad unr");
}

TEST_F(Skill, MoraleAndItsBlessings)
{
    // The same kind of setup maker as mr above, for morale. Rows use it to start close to 30,
    // where the rules change.
    auto mor = [](int v) { return [v](S &s) { monster[s.t].mor = (int16_t)v; }; };
    // A type with 30 or more keeps its own value, and not even rage changes it. Below that, rage
    // gives 99 and outranks the 30 of a prophet, which in turn ignores the battle bonus and the
    // afflictions. Another's Sovrant costs 1 point if it has any strength, and the owner's gives
    // 1. A home of 0 stands for no home, so a unit in province 0 gains nothing by it.
    check({
              {"the type's", nullptr, false, 10},
              {"30 is beyond every modifier", [mor](S &s) { mor(30)(s); unit[s.u].aff |= B(2); }, false, 30},
              {"and beyond rage", [mor](S &s) { mor(50)(s); unit[s.u].ben |= B(8); }, false, 50},
              {"hero 5", [](S &s) { com[s.c].heroab = 5; com[s.c].hlvl = 50; }, true, 12},
              {"hero 105", [](S &s) { com[s.c].heroab = 105; com[s.c].hlvl = 75; }, true, 13},
              {"experience", [](S &s) { unit[s.u].xp = 400; }, false, 15},
              {"at home", [](S &s) { unit[s.u].home = 2; }, false, 11},
              {"home 0 does not count", [](S &s) { unit[s.u].home = 0; unit[s.u].lnr = 0; }, false, 10},
              {"ben2 17", [](S &s) { unit[s.u].ben2 |= B(17); }, false, 14},
              {"the owner's Sovrant", [](S &) { land[2].sovnation = 1; land[2].sovstr = 2; }, false, 11},
              {"another's Sovrant", [](S &) { land[2].sovnation = 4; land[2].sovstr = 2; }, false, 9},
              {"a Sovrant of no strength", [](S &) { land[2].sovnation = 4; land[2].sovstr = 0; }, false, 10},
              {"blessed", [](S &s) { unit[s.u].ben |= B(0); }, false, 12},
              {"ben 15", [](S &s) { unit[s.u].ben |= B(15); }, false, 12},
              {"morale bonus", [](S &s) { S::typefx(s.t, UFX_MORALEBONUS, 5); }, false, 15},
              {"morale bonus stops at 30", [mor](S &s) { mor(28)(s); S::typefx(s.t, UFX_MORALEBONUS, 5); }, false, 30},
              {"blessed, then the bonus stops at 30", [mor](S &s) {
                   // The blessing brings 28 to 30 first; the bonus would then make 35 and is held
                   // at 30.
                   mor(28)(s); unit[s.u].ben |= B(0); S::typefx(s.t, UFX_MORALEBONUS, 5);
               }, false, 30},
              {"above 30 the bonus is not given", [mor](S &s) {
                   // Bit 17 adds 4 before the bonus is looked at. At 33 the value is past 30, so
                   // the bonus of 3 is skipped, and the 33 is not cut back to 30 either.
                   mor(29)(s); unit[s.u].ben2 |= B(17); S::typefx(s.t, UFX_MORALEBONUS, 3);
               }, false, 33},
              {"a negative bonus", [](S &s) { S::typefx(s.t, UFX_MORALEBONUS, -3); }, false, 7},
              {"at 30 the bonus still counts", [mor](S &s) {
                   // 28 + 2 is exactly 30, which is not yet above the limit, so the bonus applies
                   // and takes 3 away.
                   mor(28)(s); unit[s.u].ben |= B(0); S::typefx(s.t, UFX_MORALEBONUS, -3);
               }, false, 27},
              {"aff 2", [](S &s) { unit[s.u].aff |= B(2); }, false, 6},
              {"aff 21", [](S &s) { unit[s.u].aff |= B(21); }, false, 5},
              {"dark skies of the Sovrant's nation", [](S &s) {
                   // The enchantment belongs to nation 4, which also holds the Sovrant, so its
                   // strength of 3 is taken off on top of the 1 point for standing under
                   // another's.
                   land[2].sovnation = 4; land[2].sovstr = 3; s.enchant(32, -1, 4);
               }, false, 10 - 1 - 3},
              {"dark skies over its own", [](S &s) {
                   // The unit now belongs to nation 4 itself. It gains 1 from its own Sovrant, and
                   // the dark skies do not touch it.
                   unit[s.u].owner = 4; land[2].sovnation = 4; land[2].sovstr = 3; s.enchant(32, -1, 4);
               }, false, 11},
              {"dark skies of a third nation", [](S &s) {
                   // Nation 5 casts it but nation 4 holds the Sovrant, so the extra 3 is not taken
                   // and only the 1 point is lost.
                   land[2].sovnation = 4; land[2].sovstr = 3; s.enchant(32, -1, 5);
               }, false, 9},
              {"blood rain", [](S &s) { s.enchant(68, 2, 3); }, false, 6},
              {"battle bonus", [](S &s) { unit[s.u].morbns = 3; }, false, 13},
              {"a prophet has 30", [](S &s) { unit[s.u].ben |= B(25); unit[s.u].morbns = 3; }, false, 30},
              {"so does the god", [](S &s) { unit[s.u].ben2 |= B(10); unit[s.u].aff |= B(21); }, false, 30},
              {"raging", [](S &s) { unit[s.u].ben |= B(8); }, false, 99},
              {"a raging prophet", [](S &s) { unit[s.u].ben |= B(8) | B(25); }, false, 99},
          },
          getmaxmorale);
    EXPECT_EXIT(getmaxmorale(highestunit + 1), testing::ExitedWithCode(1), "getmaxmorale: bad unr");
}

// Results below 3 are lifted or rounded to 2, so no unit is left without movement: 5 halved gives
// 2, and 0 becomes 2 as well. A value of exactly 3 is kept.
TEST_F(Skill, ActionPoints)
{
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        bool commander;
        // Some sources work in battle only. There hero 8 and water bless 9 add half, 12 to 18, ben
        // bit 18 doubles to 24 and aff bit 28 halves to 6, while the value outside stays 12.
        // Doubling and the water blessing do not multiply: together they still give 24 and not 36.
        int outside, inbattle;
    } cases[] = {
        {"the type's", nullptr, false, 12, 12},
        {"armour weighs", [](S &s) { S::naturalarms(s.t, {s.helm, s.cuirass}); }, false, 9, 9},
        {"not on a mount", [](S &s) { S::naturalarms(s.t, {s.helm, s.cuirass}); monster[s.t].mflags |= MF_MOUNTED; }, false, 12, 12},
        {"old", old, false, 9, 9},
        {"ben2 25", [](S &s) { unit[s.u].ben2 |= B(25); }, false, 16, 16},
        {"aff 27", [](S &s) { unit[s.u].aff |= B(27); }, false, 6, 6},
        {"aff 18", [](S &s) { unit[s.u].aff |= B(18); }, false, 6, 6},
        {"blinded", [](S &s) { unit[s.u].aff |= B(12); }, false, 6, 6},
        {"blinded, blind by nature", [](S &s) { unit[s.u].aff |= B(12); S::typefx(s.t, UFX_BLIND, 1); }, false, 12, 12},
        {"storm strength", [](S &s) { S::typefx(s.t, UFX_STORMBONUS, 2); s.enchant(1, 2, 3); }, false, 14, 14},
        {"hero 8", [](S &s) { com[s.c].heroab = 8; com[s.c].hlvl = 100; }, true, 12, 18},
        {"ben 18", [](S &s) { unit[s.u].ben |= B(18); }, false, 12, 24},
        {"water bless 9", [](S &s) { blessed(s, 2, 9); }, false, 12, 18},
        {"ben 18 and water bless 9", [](S &s) { unit[s.u].ben |= B(18); blessed(s, 2, 9); }, false, 12, 24},
        {"aff 28", [](S &s) { unit[s.u].aff |= B(28); }, false, 12, 6},
        {"sea", sea, false, 6, 6},
        {"sea, aquatic", [](S &s) { sea(s); monster[s.t].mflags |= MF_AQUATIC; }, false, 12, 12},
        {"the owner's currents", [](S &s) { sea(s); monster[s.t].mflags |= MF_AQUATIC; s.enchant(2, 2, 1); }, false, 16, 16},
        {"another's currents", [](S &s) { sea(s); monster[s.t].mflags |= MF_AQUATIC; s.enchant(2, 2, 3); }, false, 8, 8},
        {"currents on land", [](S &s) { s.enchant(2, 2, 3); }, false, 12, 12},
        {"aff 24", [](S &s) { unit[s.u].aff |= B(24); }, false, 2, 2},
        {"3 stays", [](S &s) { monster[s.t].ap = 3; }, false, 3, 3},
        {"below 3 becomes 2", [](S &s) { monster[s.t].ap = 5; unit[s.u].aff |= B(27); }, false, 2, 2},
        {"none becomes 2", [](S &s) { monster[s.t].ap = 0; }, false, 2, 2},
    };
    // Armour takes its weight off once, 12 - 1 - 2 = 9, in battle and outside alike, and a mount
    // cancels it in both. Currents matter at sea only: the owner's raise 12 to 16 and another's
    // lower it to 8. Those rows use an aquatic type, which does not lose half its points to the
    // sea.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        if (k.setup) k.setup(*this);
        int who = k.commander ? cu : u;
        EXPECT_EQ(getmaxap(who, 0), k.outside);
        EXPECT_EQ(getmaxap(who, 1), k.inbattle);
    }
    // As with getprec, -1 is answered with 0, below even the 2 that the weakest unit gets.
    EXPECT_EQ(getmaxap(-1, 0), 0);
    EXPECT_EXIT(getmaxap(MAXUNITS, 0), testing::ExitedWithCode(1), "getmaxap: bad unr");
    unit[u].type = -1;
    EXPECT_EXIT(getmaxap(u, 0), testing::ExitedWithCode(1), "getmaxap: bad m");
}

}  // namespace
