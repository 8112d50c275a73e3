// How a computer player keeps its armies: free units put under commanders,
// squads by role, gems for the march, the regrouping step, and the
// strength of a province and of a unit type.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/aiphase.h"
#include "ai/armies.h"
#include "ai/battleplan.h"
#include "ai/choosers.h"
#include "ai/specimen.h"
#include "ai/strength.h"
#include "ai/tests/aiworld.h"
#include "core/state/btlstate.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/spell.h"
#include "core/content/weapon.h"
#include "core/rules/create.h"
#include "core/state/unitindex.h"

namespace {

// Builds a small map with hand-made types, units and commanders, calls one routine of the computer
// player's army keeping, and reads the result back from the global tables. Squad membership ties
// the two sides together: a unit's snr is -1 while it is free and otherwise matches an entry of
// its commander's sqd. Several loops call fresh() at the top of a round, because a filled
// commander or a sorted squad would spoil the next one. Where an aiphasescope is opened, its kept
// lists and values must give the same answers as the plain tables. Where draws matter, the
// generator is seeded and its whole state compared.
constexpr int N = 3;

class Armies : public AiWorld {
public:
    // Units of strength 10 (hit points 10, skills 10, protection 10).
    int plain(int ap = 12)
    {
        // With 10 in each of these fields a unit adds exactly 10 to the strength of a province, so
        // the expected sums below can be counted in units.
        int t = newtype(10);
        monster[t].att = monster[t].def = monster[t].prot = 10;
        monster[t].ap = int16_t(ap);
        return t;
    }
    // A leader of ten ordinary units and no others.
    int poorleader()
    {
        int t = plain();
        monster[t].mflags2 |= MF2_POORLEADER;
        return t;
    }
    // A type with a missile weapon of the range.
    int archer(int range, int ap = 12)
    {
        int t = plain(ap);
        // Each call takes a fresh weapon row, so two archer types in one test can have different
        // ranges. The row is cleared first, as nothing else resets the fields not set here.
        int w = FIRSTWEAPON + nweapons++;
        weapon[w] = weaponrow{};
        weapon[w].range = int16_t(range);
        weapon[w].dmg = 5;
        weapon[w].nratt = 1;
        monster[t].weapons[0] = int16_t(w);
        return t;
    }
    static std::vector<int> squadof(int sqd)
    {
        // Reads the unit table directly in rising unit number, so the result can serve as the
        // reference for the squad lists. The test for -1 is needed because free units carry snr -1
        // as well and would otherwise come back as if they formed a squad.
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].snr == sqd && sqd != -1) v.push_back(u);
        return v;
    }
};

// ---------------------------------------------------------------------------
// Province strength.

TEST_F(Armies, AProvinceIsItsRecordedDefenceAndItsOwnersUnits)
{
    line(3);
    prov(2, N, 100);
    land[2].fortdef = 3;
    land[2].defence = 9;  // bought since the last hosting: not counted
    int t = plain(), fixed = plain();
    monster[fixed].mflags |= MF_IMMOBILE;
    newunit(t, N, 2);
    newunit(t, N, 2);
    newunit(fixed, N, 2);
    newunit(t, N, 2, 0);   // dead
    newunit(t, 4, 2);      // another nation's
    newunit(t, N, 3);      // elsewhere
    int c = newcom(t, N, 2);  // a commander's own unit counts too
    (void)c;
    // The first round runs without the phase and the second inside it; the optional keeps the
    // scope alive to the end of the round. The sums must not depend on which way the units are
    // found.
    for (int inphase = 0; inphase < 2; inphase++) {
        std::optional<aiphasescope> phase;
        if (inphase) phase.emplace();
        // Fortdef 3 counts for 30, and the two ordinary units, the immobile one and the
        // commander's body add 10 each, which makes 70. The fixed strength leaves out the three
        // that could march away and keeps 30 + 10 = 40.
        EXPECT_EQ(landstr(2), 30 + 4 * 10) << inphase;
        EXPECT_EQ(fixedlandstr(2), 30 + 10) << inphase;
        EXPECT_EQ(landstr(0), 0);
        EXPECT_EQ(landstr(-1), 0);
        EXPECT_EQ(landstr(4), 0) << "beyond the map";
        EXPECT_EQ(fixedlandstr(4), 0);
    }
    // Monsters and independents never march away.
    for (int owner : {23, 24, INDEPS}) {
        prov(2, owner, 100);
        // The four living units are handed to the new owner in the table and given back to N at
        // the end of the round, so the next owner starts with the same 70. For these owners the
        // three mobile units count as fixed too.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == N) unit[u].owner = int8_t(owner);
        EXPECT_EQ(fixedlandstr(2), landstr(2)) << owner;
        EXPECT_EQ(landstr(2), 30 + 4 * 10) << owner;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == owner) unit[u].owner = N;
    }
}

// ---------------------------------------------------------------------------
// The strength of a type, from a specimen that leaves no trace.

struct Trace {
    // Whole copies of both tables, since a stray write could land in any row. The buffers must
    // have the same number of rows as the globals, because take() copies sizeof unit and sizeof
    // com bytes into them.
    std::unique_ptr<unitrec[]> units{new unitrec[MAXUNITS]};
    std::unique_ptr<comrec[]> coms{new comrec[MAXCOMS]};
    int hu = 0, hc = 0, peek = 0, refused = 0;
    rngstaterec rng{};
    unitindexmark index{};
    bool lands = false, squads = false;
    // Has to run after the last deliberate change and right before the call under test; otherwise
    // same() would blame that call for what the test itself did.
    void take()
    {
        memcpy(units.get(), unit, sizeof unit);
        memcpy(coms.get(), com, sizeof com);
        hu = highestunit, hc = highestcom;
        refused = unitsrefused;
        rng = rngstate;
        peek = peekrnd(1000000);
        index = unitindexnow();
        lands = unitindexed(), squads = squadsindexed();
    }
    void same(const char *what) const
    {
        EXPECT_EQ(memcmp(units.get(), unit, sizeof unit), 0) << what << ": the unit table changed";
        EXPECT_EQ(memcmp(coms.get(), com, sizeof com), 0) << what << ": the commanders changed";
        EXPECT_EQ(highestunit, hu) << what;
        EXPECT_EQ(highestcom, hc) << what;
        EXPECT_EQ(unitsrefused, refused) << what << ": a unit counted as refused";
        EXPECT_EQ(memcmp(&rng, &rngstate, sizeof rng), 0) << what << ": the generator moved";
        EXPECT_EQ(peekrnd(1000000), peek) << what;
        // A table can be restored byte for byte and still leave a higher change count behind, so
        // the count is compared separately from the contents.
        EXPECT_EQ(unitchanges(), index.changes) << what;
        EXPECT_EQ(unitindexed(), lands) << what;
        EXPECT_EQ(squadsindexed(), squads) << what;
    }
};

TEST_F(Armies, ATypesStrengthIsAFreshUnitsAndLeavesNoTrace)
{
    line(3);
    int t = plain();
    typefx(t, UFX_AGEDIE, 6);  // the specimen's age is drawn
    // The high protection lifts the result to 70, well clear of the 10 that typestr returns when
    // it can make no specimen, so the fallback cannot pass for a real answer.
    monster[t].prot = 25;      // (10 + 20 + 20 - 40 + 25 - 10 + 10) * 2
    int c = newcom(t, N, 1);
    for (int i = 0; i < 5; i++) newtroop(t, N, 1, givesquad(c, 0));
    unit[2].hp = 0;  // a dead slot
    auto trace = std::make_unique<Trace>();

    seedrnd(77);
    trace->take();
    EXPECT_EQ(typestr(t), 70);
    trace->same("outside the phase");

    {
        aiphasescope phase;
        // A different seed from the first round, set before the snapshot. Both calls inside the
        // scope come before the comparison, so making the specimen and reading the kept value are
        // covered together.
        seedrnd(78);
        trace->take();
        EXPECT_EQ(typestr(t), 70);
        EXPECT_EQ(typestr(t), 70) << "kept for the phase";
        trace->same("in the phase");
    }

    // The next slot named by a record: a dead one no record names is taken.
    com[c].unr = highestunit + 1;
    trace->take();
    EXPECT_EQ(typestr(t), 70);
    trace->same("the next slot named");
    // His body is unit 0, so this gives the commander his own unit back before the remaining
    // cases.
    com[c].unr = 0;

    // Nothing to make: a type outside the table, no slot, a battle on.
    trace->take();
    EXPECT_EQ(typestr(-1), 10);
    EXPECT_EQ(typestr(MAXMONSTER), 10);
    trace->same("a bad type");
    // batland is a shared global that is -1 when no battle is on. It is set for this single call
    // and put back before the comparison.
    batland = 1;
    EXPECT_EQ(typestr(t), 10);
    batland = -1;
    trace->same("a battle being fought");
}

TEST_F(Armies, ASpecimensValueDependsOnItsTypeAlone)
{
    line(3);
    int t = plain();
    typefx(t, UFX_AGEDIE, 20);
    std::vector<int> seen;
    for (int seed = 0; seed < 5; seed++) {
        seedrnd(seed * 97);
        // Nothing is cleared between rounds, so 0, 3, 9, 18 and then 30 units stand in the table
        // when the specimen is made. Slot, counters and generator all differ while the type stays
        // the same.
        for (int i = 0; i < seed * 3; i++) newunit(t, N, 1);  // other slots, other counters
        specimen one(t);
        // An assertion that ends the test, because unr is used as an index in the lines that
        // follow.
        ASSERT_GE(one.unr, 0);
        EXPECT_EQ(unit[one.unr].owner, INDEPS);
        // A specimen stands in no province and belongs to the independents, so it cannot add to
        // the strength of a real province while it lives.
        EXPECT_EQ(unit[one.unr].lnr, -1);
        seen.push_back(unit[one.unr].age);
    }
    for (int a : seen) EXPECT_EQ(a, seen[0]) << "the age comes from a fixed seed";
}

TEST_F(Armies, AFullTableMakesNoSpecimen)
{
    int t = plain();
    for (int u = 0; u < MAXUNITS; u++) newunit(t, N, 1);
    auto trace = std::make_unique<Trace>();
    trace->take();
    EXPECT_EQ(typestr(t), 10);
    trace->same("a full table");
    // A dead slot that a commander names is not taken either.
    unit[500].hp = 0;
    clearcom(0);
    com[0].unr = 500;
    // Row 0 has to lie within highestcom, or a walk over the commanders would miss the record that
    // names slot 500 and the slot would look free to take.
    highestcom = 0;
    trace->take();
    EXPECT_EQ(typestr(t), 10);
    trace->same("the only dead slot named");
}

// ---------------------------------------------------------------------------
// Filling commanders.

struct FreeCase {
    const char *name;
    std::function<int(Armies &w, int t)> unit;  // makes the candidate
    // The two fillers agree in seven of the ten cases. They part on a unit with UFX_HOMEREGEN,
    // which fc leaves and cfc takes, and on amphibian or aquatic units under a commander who is
    // neither, which fc takes and cfc leaves.
    bool byfc, bycfc;                           // taken by each
};

const FreeCase freecases[] = {
    {"AFreeUnitOfTheOwner", [](Armies &w, int t) { return w.newunit(t, N, 2); }, true, true},
    {"AnotherNations", [](Armies &w, int t) { return w.newunit(t, 4, 2); }, false, false},
    {"InAnotherProvince", [](Armies &w, int t) { return w.newunit(t, N, 3); }, false, false},
    {"Dead", [](Armies &w, int t) { return w.newunit(t, N, 2, 0); }, false, false},
    {"InASquadAlready", [](Armies &w, int t) { return w.newtroop(t, N, 2, N * 5000 + 4000); }, false, false},
    {"ReturningHome", [](Armies &w, int t) {
         int u = w.newunit(t, N, 2);
         unit[u].fxid[0] = UFX_HOMEREGEN, unit[u].fxval[0] = 1;
         return u;
     }, false, true},
    {"AnotherCommander", [](Armies &w, int t) { return w.body(w.newcom(t, N, 2)); }, false, false},
    {"Immobile", [](Armies &w, int) {
         int s = w.plain();
         monster[s].mflags |= MF_IMMOBILE;
         return w.newunit(s, N, 2);
     }, false, false},
    {"ASwimmerForALandlubber", [](Armies &w, int) {
         int s = w.plain();
         monster[s].mflags |= MF_AMPHIBIAN;
         return w.newunit(s, N, 2);
     }, true, false},
    {"AnAquaticThatCannotLeaveTheSea", [](Armies &w, int) {
         int s = w.plain();
         monster[s].mflags |= MF_AQUATIC;
         return w.newunit(s, N, 2);
     }, true, false},
};

class FreeUnits : public Armies, public testing::WithParamInterface<FreeCase> {};

TEST_P(FreeUnits, WhoIsTaken)
{
    const FreeCase &fc_ = GetParam();
    for (int withcfc = 0; withcfc < 2; withcfc++) {
        // The second filler needs a new world, since the first may already have put the candidate
        // into a squad.
        fresh();
        line(3);
        int t = plain();
        int c = newcom(poorleader(), N, 2);
        int u = fc_.unit(*this, t);
        // A candidate may start in a squad, so a squad number alone does not show that it was
        // taken. The unit of squad 19000 still has 19000 afterwards and counts as not taken.
        int before = unit[u].snr;
        if (withcfc) cfc(c);
        else fc(c);
        bool taken = unit[u].snr != before && unit[u].snr != -1;
        EXPECT_EQ(taken, withcfc ? fc_.bycfc : fc_.byfc) << (withcfc ? "cfc" : "fc");
        if (taken) EXPECT_EQ(unit[u].snr, com[c].sqd[0]) << "foot soldiers go to squad 0";
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FreeUnits, testing::ValuesIn(freecases),
                         [](const testing::TestParamInfo<FreeCase> &i) { return std::string(i.param.name); });

TEST_F(Armies, FillingStopsAtTheLeadershipAndOtherTypesStillFit)
{
    for (int withcfc = 0; withcfc < 2; withcfc++) {
        fresh();
        line(3);
        int foot = plain(), beast = plain();
        monster[beast].mflags2 |= MF2_MAGICBEING;
        // The two flags set separate limits. Ten foot soldiers and three magic beings end under
        // the same commander, thirteen in all, and neither kind uses up the room of the other.
        int lead = poorleader();
        monster[lead].mflags2 |= MF2_POORMAGICLEADER;  // ten magic beings as well
        int c = newcom(lead, N, 2);
        std::vector<int> feet, beasts;
        // The order matters. Foot soldiers 11 and 12 are refused before the beasts come up, so a
        // filler that gave up at the first refusal would leave the beasts free. The last two of
        // the 14 check that the limit still holds afterwards.
        for (int i = 0; i < 12; i++) feet.push_back(newunit(foot, N, 2));
        for (int i = 0; i < 3; i++) beasts.push_back(newunit(beast, N, 2));
        for (int i = 0; i < 2; i++) feet.push_back(newunit(foot, N, 2));
        if (withcfc) cfc(c);
        else fc(c);
        int led = 0;
        for (int u : feet) led += unit[u].snr != -1;
        EXPECT_EQ(led, 10) << "ten foot soldiers, " << (withcfc ? "cfc" : "fc");
        for (int u : beasts) EXPECT_NE(unit[u].snr, -1) << "a type that fits after one that failed";
    }
}

TEST_F(Armies, MercenariesAndImmobileCommandersAreNotFilled)
{
    line(3);
    int t = plain();
    int merc = newcom(poorleader(), N, 2);
    // A home of -2 marks the commander's unit as a mercenary. Apart from that he is the same poor
    // leader who is filled in the other tests.
    unit[body(merc)].home = -2;
    int rock = plain();
    monster[rock].mflags |= MF_IMMOBILE;
    int statue = newcom(rock, N, 2);
    int u = newunit(t, N, 2);
    for (int c : {merc, statue}) {
        fc(c);
        cfc(c);
    }
    EXPECT_EQ(unit[u].snr, -1);
}

TEST_F(Armies, BadCommandersAreFatal)
{
    line(2);
    int c = newcom(plain(), N, 1);
    // MAXUNITS is the first index past the table, and -1 below tests the other end. EXPECT_EXIT
    // runs its statement in a child process, so the exit with code 1 does not end this test and
    // the bad record stays in place for the next line.
    com[c].unr = MAXUNITS;
    EXPECT_EXIT(fc(c), testing::ExitedWithCode(1), "fc: bad unr");
    EXPECT_EXIT(cfc(c), testing::ExitedWithCode(1), "cfc: bad unr");
    EXPECT_EXIT(scpo(c), testing::ExitedWithCode(1), "scpo: bad unr");
    com[c].unr = -1;
    EXPECT_EXIT(splitsquads(c), testing::ExitedWithCode(1), "splitsquads: bad cnr");
    EXPECT_EXIT(fc(-1), testing::ExitedWithCode(1), "fc: bad unr");
}

// ---------------------------------------------------------------------------
// Squads by role.

struct RoleCase {
    const char *name;
    std::function<int(Armies &w)> type;
    int squad;  // where the unit ends
};

// The rows also fix which trait wins when a type has two: range goes before flying, and low morale
// before speed. Several come in pairs around a limit, such as morale 50 and 51 or action points 16
// and 17.
const RoleCase roles[] = {
    {"Foot", [](Armies &w) { return w.plain(12); }, 0},
    {"ArcherOfRange20", [](Armies &w) { return w.archer(20); }, 1},
    {"ShortBowOfRange15StaysWithTheFoot", [](Armies &w) { return w.archer(15); }, 0},
    {"ThrowerByStrengthIsNoArcher", [](Armies &w) { return w.archer(-1); }, 0},
    {"Flyer", [](Armies &w) {
         int t = w.plain(12);
         monster[t].mflags |= MF_FLYING;
         return t;
     }, 2},
    {"FlyingArcherShoots", [](Armies &w) {
         int t = w.archer(25);
         monster[t].mflags |= MF_FLYING;
         return t;
     }, 1},
    {"Morale50", [](Armies &w) {
         // With 20 action points speed alone would send this type to squad 4, so landing in squad
         // 3 shows that morale is looked at first.
         int t = w.plain(20);
         monster[t].mor = 50;
         return t;
     }, 3},
    {"Morale51IsFast", [](Armies &w) {
         int t = w.plain(20);
         monster[t].mor = 51;
         return t;
     }, 4},
    {"ActionPoints16", [](Armies &w) { return w.plain(16); }, 0},
    {"ActionPoints17", [](Armies &w) { return w.plain(17); }, 4},
};

class Roles : public Armies, public testing::WithParamInterface<RoleCase> {};

TEST_P(Roles, EachUnitToItsSquad)
{
    const RoleCase &r = GetParam();
    line(2);
    int c = newcom(plain(), N, 1);
    int s0 = givesquad(c, 0);
    int u = newtroop(r.type(*this), N, 1, s0);
    // Sorting goes by squad membership and not by place: this unit stands in province 2 while its
    // commander is in province 1, and it must still move to the same squad as the other.
    int far = newtroop(r.type(*this), N, 2, s0);  // elsewhere, in his squad too
    splitsquads(c);
    // Without this check a squad that was not made would have the number -1 and would match a unit
    // that had merely been set free.
    ASSERT_NE(com[c].sqd[r.squad], -1);
    EXPECT_EQ(unit[u].snr, com[c].sqd[r.squad]);
    EXPECT_EQ(unit[far].snr, com[c].sqd[r.squad]);
    // A squad number is kept only while some unit stands in that squad. When both units leave
    // squad 0, its entry goes back to -1 as well.
    for (int k = 0; k < 5; k++)
        if (k != r.squad) EXPECT_EQ(com[c].sqd[k], -1) << "squad " << k << " left empty";
    if (r.squad == 0) EXPECT_EQ(com[c].sqd[0], s0) << "squad 0 is kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, Roles, testing::ValuesIn(roles),
                         [](const testing::TestParamInfo<RoleCase> &i) { return std::string(i.param.name); });

TEST_F(Armies, PoisonCloudsFormSquad3OnlyFromTheOldSquads)
{
    for (int withsteady = 0; withsteady < 2; withsteady++) {
        fresh();
        line(2);
        int foot = plain(12), fast = plain(20), flyer = plain(12), steady = plain(12);
        monster[flyer].mflags |= MF_FLYING;
        monster[steady].mor = 50;
        for (int t : {foot, fast, flyer}) typefx(t, UFX_POISONCLOUD, 1);
        int c = newcom(plain(), N, 1);
        // Squads 0 and 4 exist before the split while squad 2 has to be made during it. That is
        // the difference between the cloud units that move on to squad 3 and the flyer that stays.
        int s0 = givesquad(c, 0), s4 = givesquad(c, 4);
        int a = newtroop(foot, N, 1, s0);    // stays in the old squad 0: taken
        int b = newtroop(fast, N, 1, s0);    // to the old squad 4: taken
        int d = newtroop(flyer, N, 1, s0);   // to squad 2, made just now: stays
        int e = newtroop(plain(12), N, 1, s4);  // no cloud: stays in squad 0
        // A unit of morale 50 goes to squad 3 by its role. Its number is -1 in the round without
        // it and is read only in the other round.
        int m = withsteady ? newtroop(steady, N, 1, s0) : -1;
        splitsquads(c);
        int s3 = com[c].sqd[3];
        ASSERT_NE(s3, -1);
        EXPECT_EQ(unit[d].snr, com[c].sqd[2]) << withsteady;
        EXPECT_EQ(unit[e].snr, s0) << withsteady;
        // Once squad 3 has been formed by role, the poison cloud units are not gathered there: the
        // slow one stays in squad 0 and the fast one in squad 4.
        if (withsteady) {
            EXPECT_EQ(unit[m].snr, s3);
            EXPECT_EQ(unit[a].snr, s0);
            EXPECT_EQ(unit[b].snr, s4);
        } else {
            EXPECT_EQ(unit[a].snr, s3);
            EXPECT_EQ(unit[b].snr, s3);
            EXPECT_EQ(com[c].sqd[4], -1) << "its only unit left it";
        }
    }
}

TEST_F(Armies, ALoneSquad0OfNoneStaysNone)
{
    line(2);
    int c = newcom(plain(), N, 1);
    int s2 = givesquad(c, 2);
    int footman = newtroop(plain(12), N, 1, s2);
    int archerman = newtroop(archer(20), N, 1, s2);
    splitsquads(c);
    // Squad 0 is not made on demand as squad 1 is. The foot soldier is given squad 0's number,
    // which is -1 here, and so becomes free.
    EXPECT_EQ(com[c].sqd[0], -1);
    EXPECT_EQ(unit[footman].snr, -1) << "no squad 0 to go to";
    EXPECT_EQ(unit[archerman].snr, com[c].sqd[1]);
    EXPECT_EQ(com[c].sqd[2], -1);

    // No squads at all: nothing happens, nothing is drawn.
    int none = newcom(plain(), N, 1);
    rngstaterec before = rngstate;
    splitsquads(none);
    for (int k = 0; k < 5; k++) EXPECT_EQ(com[none].sqd[k], -1);
    EXPECT_EQ(memcmp(&before, &rngstate, sizeof before), 0);
}

// Squads sorted in the players' phase are found by the squad lists at once.
TEST_F(Armies, SortedSquadsAreSeenByTheLists)
{
    line(2);
    int c = newcom(plain(), N, 1);
    int s0 = givesquad(c, 0);
    // Even numbers are fast and go to squad 4, odd ones are archers and go to squad 1, so all six
    // units leave squad 0 and the lists change for three squads at once.
    for (int i = 0; i < 6; i++) newtroop(i % 2 ? archer(20) : plain(20), N, 1, s0);
    aiphasescope phase;
    // Read inside the phase before the sorting. Moving units between squads of one commander must
    // leave his total strength unchanged.
    int before = comstr(c);
    splitsquads(c);
    // If the lists were not in use, the comparison below would prove nothing about them.
    ASSERT_TRUE(squadsindexed());
    for (int k = 0; k < 5; k++) {
        std::vector<int> listed;
        forsquad(com[c].sqd[k], [&](int u) { listed.push_back(u); });
        // The vectors must agree in order too, by rising unit number. For a squad number of -1
        // both must be empty.
        EXPECT_EQ(listed, squadof(com[c].sqd[k])) << k;
    }
    EXPECT_EQ(comstr(c), before);
}

// ---------------------------------------------------------------------------
// Gems for the march.

struct GemCase {
    const char *name;
    // The amount aimed at is factor x level, doubled from a treasury of 50 and quadrupled from
    // 120. Level 2 with factor 1 gives 2 gems at 40, 4 at 50 and 8 at 130.
    int factor, level, treasury, carried;
    bool lab, alive;
    int wanttreasury, wantcarried;
};

// The limit of 20 is on what one call hands out, not on what he carries: with 120 carried and 180
// aimed at, 7 more still pass, up to the int8_t limit of 127. Gems going back have no such limit,
// as 22 return in one case. Too little in the treasury means none at all, not a part.
const GemCase gemcases[] = {
    {"Rich", 1, 2, 130, 0, true, true, 122, 8},
    {"RichLessWhatHeCarries", 1, 2, 130, 3, true, true, 125, 8},
    {"Poor", 1, 2, 40, 0, true, true, 38, 2},
    {"At50Doubled", 1, 2, 50, 0, true, true, 46, 4},
    {"At120Quadrupled", 1, 2, 120, 0, true, true, 112, 8},
    {"AtMost20", 2, 5, 200, 0, true, true, 180, 20},
    {"MoreThanHeNeedsGoesBack", 1, 2, 130, 30, true, true, 152, 8},
    {"NotEnoughInTheTreasury", 1, 2, 1, 0, true, true, 1, 0},
    {"NoLaboratory", 1, 2, 130, 0, false, true, 130, 0},
    {"Dead", 1, 2, 130, 0, true, false, 130, 0},
    {"NoLevel", 1, 0, 130, 0, true, true, 130, 0},
    {"TheTreasuryHoldsNoMore", 1, 2, 32760, 30, true, true, 32767, 23},
    {"TheCarriedCountHoldsNoMore", 5, 9, 130, 120, true, true, 123, 127},
};

class Gems : public Armies, public testing::WithParamInterface<GemCase> {};

TEST_P(Gems, Handed)
{
    const GemCase &g = GetParam();
    line(2);
    int c = newcom(plain(), N, 1);
    land[1].lab = g.lab ? 1 : 0;
    com[c].paths[PATH_EARTH] = int8_t(g.level);
    com[c].gems[PATH_EARTH] = int8_t(g.carried);
    kingdom[N].treasury[PATH_EARTH] = int16_t(g.treasury);
    if (!g.alive) unit[body(c)].hp = 0;
    ai_givegems(c, g.factor);
    EXPECT_EQ(kingdom[N].treasury[PATH_EARTH], g.wanttreasury);
    EXPECT_EQ(com[c].gems[PATH_EARTH], g.wantcarried);
    // The other eight gem types must stay at 0, since he was given a level in earth alone.
    for (int p = 0; p < 9; p++)
        if (p != PATH_EARTH) EXPECT_EQ(com[c].gems[p], 0) << p;
}

INSTANTIATE_TEST_SUITE_P(Cases, Gems, testing::ValuesIn(gemcases),
                         [](const testing::TestParamInfo<GemCase> &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Free units of a province and the regrouping step.

TEST_F(Armies, FreeUnitsOfAProvince)
{
    line(3);
    prov(2, N, 100);
    int t = plain();
    newunit(t, N, 2);
    newunit(t, N, 2);
    newtroop(t, N, 2, N * 5000 + 1);
    newunit(t, 4, 2);
    newunit(t, N, 2, 0);
    newcom(t, N, 2);
    for (int inphase = 0; inphase < 2; inphase++) {
        std::optional<aiphasescope> phase;
        if (inphase) phase.emplace();
        // Six units are made in the province and two count. The one in squad 15001, the foreign
        // one, the dead one and the commander's own body are left out.
        EXPECT_EQ(landfreeunits(2), 2) << inphase;
        EXPECT_EQ(landfreeunits(3), 0);
        EXPECT_EQ(landfreeunits(-1), 0);
    }
}

TEST_F(Armies, RegroupingDrawsOncePerHeldProvince)
{
    line(6);
    for (int l : {1, 2, 3}) prov(l, N, 100);
    land[3].castle = 4;  // besieged: owned, not held
    prov(4, 4, 100);
    land[4].castle = N;  // held castle, foreign province
    for (int seed = 0; seed < 20; seed++) {
        seedrnd(seed);
        rngstaterec want = rngstate;
        // Provinces 1 and 2 are both owned and held, so two draws are expected; 3 and 4 each meet
        // one condition and draw nothing. There are no commanders here, so filling cannot add
        // draws of its own.
        rndadvance(&want, 2);
        fillcoms(N);
        EXPECT_EQ(memcmp(&want, &rngstate, sizeof want), 0) << seed;
    }
}

TEST_F(Armies, ADrawBelow20DissolvesTheArmiesOfAProvince)
{
    int dissolved = 0;
    for (int seed = 0; seed < 60; seed++) {
        fresh();
        line(3);
        prov(1, N, 100);
        int t = plain();
        int c = newcom(poorleader(), N, 1);
        com[c].hostord = 20;  // building a fortress: not filled again
        int s0 = givesquad(c, 0);
        int u = newtroop(t, N, 1, s0);
        int merc = newcom(poorleader(), N, 1);
        unit[body(merc)].home = -2;
        com[merc].hostord = 20;
        int ms = givesquad(merc, 1);
        int mu = newtroop(t, N, 1, ms);
        unit[mu].home = -2;
        // N holds a single province, so the first draw fillcoms makes is the regrouping draw, and
        // peeking at it tells beforehand which outcome this seed must have.
        seedrnd(seed);
        bool hit = peekrnd(100) < 20;
        fillcoms(N);
        EXPECT_EQ(com[c].sqd[0] == -1, hit) << seed;
        EXPECT_EQ(unit[u].snr == -1, hit) << seed;
        EXPECT_EQ(com[merc].sqd[1], ms) << "a mercenary band stays together";
        EXPECT_EQ(unit[mu].snr, ms);
        dissolved += hit;
    }
    // At one chance in five, about 12 of the 60 seeds should dissolve the army. The wide bounds
    // make sure that both outcomes really occurred.
    EXPECT_GT(dissolved, 3);
    EXPECT_LT(dissolved, 25);
}

// Candidates go first to those without magic (filled with cfc), then to
// priests, then to mages; fc then runs from the highest commander down.
TEST_F(Armies, WhoIsFilledFirst)
{
    struct Case {
        const char *name;
        bool swimmers;   // cfc refuses them, fc takes them
        int first[2];    // paths of commanders 0 and 1: -1 none, else the path
        int winner;
    } cases[] = {
        {"PlainBeforeMage", false, {PATH_FIRE, -1}, 1},
        {"PlainBeforePriest", false, {PATH_HOLY, -1}, 1},
        {"PriestBeforeMage", false, {PATH_FIRE, PATH_HOLY}, 1},
        {"TwoPlainInNumberOrder", false, {-1, -1}, 0},
        {"FcFromTheHighestDown", true, {-1, -1}, 1},
        {"FcPlainBeforeMagic", true, {-1, PATH_FIRE}, 0},
    };
    for (const Case &k : cases) {
        fresh();
        line(3);
        prov(1, N, 100);
        int lead = poorleader();
        int s = plain();
        if (k.swimmers) {
            // The poor leader is no swimmer, so cfc refuses these units and they are still free
            // when fc has its turn. That is how the order within fc becomes visible.
            s = plain();
            monster[s].mflags |= MF_AMPHIBIAN;
        }
        // c0 is made first and has the lower number, which the cases about number order rely on.
        // The winner in a case is an index into cs.
        int c0 = newcom(lead, N, 1), c1 = newcom(lead, N, 1);
        int cs[2] = {c0, c1};
        for (int i = 0; i < 2; i++)
            if (k.first[i] >= 0) com[cs[i]].paths[k.first[i]] = 1;
        std::vector<int> free;
        // Six units fit under one leader of ten, so whoever is filled first takes them all and the
        // order shows in a single result.
        for (int i = 0; i < 6; i++) free.push_back(newunit(s, N, 1));
        seedrnd(5);
        while (peekrnd(100) < 20) rnd(100);  // no regrouping
        fillcoms(N);
        int won = cs[k.winner];
        for (int u : free) {
            ASSERT_NE(unit[u].snr, -1) << k.name;
            bool his = false;
            // Which of his squads a unit joined does not matter here, so all five entries are
            // tried.
            for (int q = 0; q < 5; q++) his = his || unit[u].snr == com[won].sqd[q];
            EXPECT_TRUE(his) << k.name;
        }
    }
}

}  // namespace
