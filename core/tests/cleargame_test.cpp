/*
 * Checks that cleargame() brings the global game tables back to their starting values whatever
 * they held before, and that unit and commander slots are freed, cleared and range-checked
 * properly. The tables are globals shared by the tests, so each test first puts the state it
 * depends on in place. The reset tests fill the tables with a junk pattern, call cleargame(), then
 * walk a list of rows that pair a getter with the value expected at each index. They run once with
 * argument 0 and once with 1, which differ here only in what must happen to the message stores.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/state/btlstate.h"
#include "core/content/landnamelists.h"
#include "core/state/cleargame.h"
#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/popstate.h"
#include "core/state/units.h"
#include "core/state/messages.h"
#include "core/content/landnames.h"

namespace {

// The pattern must differ from the values the reset writes, or a field it skipped would pass
// unnoticed. Its top bit is clear, so it reads as a positive number in signed and unsigned fields
// alike.
constexpr unsigned char JUNK = 0x5A;  // a short of it reads 23130, a byte 90

// Fills every table the reset touches (and a few it must leave alone) with a
// byte pattern, as a previous game would have left them.
void dirty()
{
// Pass the table itself: sizeof has to see the whole array, as a pointer would get only its own
// few bytes filled.
#define DIRTY(x) memset(&(x), JUNK, sizeof(x))
    DIRTY(unit); DIRTY(com); DIRTY(land); DIRTY(geo); DIRTY(kingdom);
    DIRTY(sovrant); DIRTY(spellstuff); DIRTY(nationpass); DIRTY(relations);
    DIRTY(ench); DIRTY(gameinfo); DIRTY(masterpass); DIRTY(score);
    DIRTY(endstats); DIRTY(mercslot); DIRTY(mercbandused); DIRTY(usedheroes);
    DIRTY(itemsinplay); DIRTY(popcur); DIRTY(btlstate); DIRTY(btlchecks);
    DIRTY(mess); DIRTY(pmess); DIRTY(hghlandname);
#undef DIRTY
    // Plain counters get 77 instead of the byte pattern. It cannot be mistaken for the -1 expected
    // after a reset, and the message test looks for 77 again to prove that highestmsg was left
    // alone.
    highestunit = 77; highestcom = 77; highestench = 77; nbrlands = 77;
    hghusedheroes = 77; highestmsg = 77; bview.spritepool = 77;
}

// One row: a field over n records, the value each record must hold.
struct resetcase {
    // Printed with the failing index, so it should tell the reader which field went wrong.
    const char *what;
    // Number of values to check, not always of records: a field that is itself an array multiplies
    // its length in.
    int n;
    // Reads the globals when called, not when the row is built, and widens to long so that fields
    // of different sizes compare alike.
    std::function<long(int)> get;
    // Takes the index too, because some expectations depend on the record, such as a kingdom's own
    // number.
    std::function<long(int)> want;
};

// Makes an expectation that ignores the index. The value is captured by copy, since the function
// outlives this call.
std::function<long(int)> is(long v) { return [v](int) { return v; }; }
// Expected where the reset must leave a byte field untouched, as with the Sovrant titles: 90, the
// junk itself.
const long KEPT8 = (int8_t)JUNK;
// The same for a short: 0x5A << 8 | 0x5A is 0x5A5A, or 23130. The geometry row uses it to show
// that the map layout survives a reset.
const long KEPT16 = (int16_t)(JUNK << 8 | JUNK);

// Kingdom slots that start out differently: these three expect controller 3 and 10 in the short
// after the capital, while slot 22, for example, expects 0 and -1.
bool special(int k) { return k == 23 || k == 24 || k == 25; }

// Builds the rows for ResetsEveryTable. To cover a new field, add a row here and make sure dirty()
// fills its table, otherwise the row may pass on a value that was already right.
std::vector<resetcase> resetcases()
{
    // Inner arrays are flattened into one index: the quotient picks the record and the remainder
    // the element. With five squads to a commander, index 13 is commander 2, squad 3. The divisor
    // and the factor in the count must therefore match the array length. The row of multiples
    // steps through three fields from goldmult on, so those must stay adjacent and of one type.
    std::vector<resetcase> c = {
        {"highestunit", 1, [](int) { return highestunit; }, is(-1)},
        {"highestcom", 1, [](int) { return highestcom; }, is(-1)},
        {"highestench", 1, [](int) { return highestench; }, is(-1)},
        {"highest province", 1, [](int) { return nbrlands; }, is(-1)},
        {"used heroes", 1, [](int) { return hghusedheroes; }, is(-1)},
        {"current commander", 1, [](int) { return popcur.cnr; }, is(-1)},
        {"sprite pool", 1, [](int) { return bview.spritepool; }, is(-1)},
        {"end condition", 1, [](int) { return btlstate.endcondition; }, is(0)},
        {"history turns", 1, [](int) { return endstats.lastturn; }, is(-1)},
        {"ench id", MAXENCH, [](int i) { return ench[i].id; }, is(0)},

        {"unit aff", MAXUNITS, [](int i) { return unit[i].aff; }, is(0)},
        {"unit ben", MAXUNITS, [](int i) { return unit[i].ben; }, is(0)},
        {"unit ben2", MAXUNITS, [](int i) { return unit[i].ben2; }, is(0)},
        {"unit type", MAXUNITS, [](int i) { return unit[i].type; }, is(0)},
        {"unit hp", MAXUNITS, [](int i) { return unit[i].hp; }, is(0)},
        {"unit lnr", MAXUNITS, [](int i) { return unit[i].lnr; }, is(-1)},
        {"unit snr", MAXUNITS, [](int i) { return unit[i].snr; }, is(-1)},
        {"unit home", MAXUNITS, [](int i) { return unit[i].home; }, is(-1)},
        {"unit xp", MAXUNITS, [](int i) { return unit[i].xp; }, is(0)},
        {"unit owner", MAXUNITS, [](int i) { return unit[i].owner; }, is(-1)},
        {"unit order", MAXUNITS, [](int i) { return unit[i].order; }, is(0)},
        {"unit cnr", MAXUNITS, [](int i) { return unit[i].cnr; }, is(-1)},
        {"unit battle fields", MAXUNITS, [](int i) {
             // OR-ing the fields gives 0 only if every one is 0; a single leftover 90 makes the
             // result non-zero. This works only for fields expected to be 0, so those expected to
             // be -1 have rows of their own. A failure shows the combined value, not which field
             // caused it.
             const unitrec &u = unit[i];
             return (long)(u.a1 | u.tmp | u.morbns | u.mc | u.atk | u.facing | u.a2 | u.a3 | u.ap |
                           u.x | u.y | u.fatigue | u.am0 | u.am1 | u.am2 | u.am3 | u.psn |
                           u.acted | u.path | u.animkind | u.animtime);
         }, is(0)},
        {"unit attributes", MAXUNITS * 4, [](int i) { return unit[i / 4].fxid[i % 4] | unit[i / 4].fxval[i % 4]; }, is(0)},

        {"com own unit", MAXCOMS, [](int i) { return com[i].unr; }, is(-1)},
        {"com name", MAXCOMS, [](int i) { return com[i].name[0]; }, is(0)},
        {"com spellpos", MAXCOMS, [](int i) { return com[i].spellpos; }, is(0)},
        {"com squads", MAXCOMS * 5, [](int i) { return com[i / 5].sqd[i % 5]; }, is(-1)},
        {"com squad bytes", MAXCOMS * 5, [](int i) {
             const comrec &c = com[i / 5];
             int s = i % 5;
             return (long)(c.sqdxpos[s] | c.sqdypos[s] | c.sqdord[s] | c.sqdtarg[s]);
         }, is(0)},

        {"controller", MAXKINGDOMS, [](int k) { return kingdom[k].controller; },
         [](int k) { return special(k) ? 3L : 0L; }},
        {"gold", MAXKINGDOMS, [](int k) { return kingdom[k].gold; }, is(0)},
        {"god", MAXKINGDOMS, [](int k) { return kingdom[k].king_cnr; }, is(-1)},
        {"prophet", MAXKINGDOMS, [](int k) { return kingdom[k].prophet; }, is(-1)},
        {"capital", MAXKINGDOMS, [](int k) { return kingdom[k].capital; }, is(-1)},
        {"short after capital", MAXKINGDOMS, [](int k) { return kingdom[k].spare0; },
         [](int k) { return special(k) ? 10L : -1L; }},
        {"dead-god counter", MAXKINGDOMS, [](int k) { return kingdom[k].deadgod; }, is(0)},
        {"may win", MAXKINGDOMS, [](int k) { return kingdom[k].maywin; }, is(1)},
        {"own index", MAXKINGDOMS, [](int k) { return kingdom[k].selfnr; }, [](int k) { return (long)k; }},
        {"run-time short", MAXKINGDOMS, [](int k) { return kingdom[k].runtime; }, is(0)},
        {"map filter", MAXKINGDOMS, [](int k) { return kingdom[k].mapfilter; }, is(861)},
        {"password", MAXNATIONS, [](int k) { return nationpass[k][0]; }, is(0)},
        {"god name", MAXKINGDOMS, [](int k) { return (long)strcmp(kingdom[k].godname, "unknown"); }, is(0)},
        {"spell book", MAXKINGDOMS * 1000, [](int i) { return spellstuff[i / 1000].spellbook[i % 1000]; }, is(-1)},
        {"treasury", MAXKINGDOMS * 9, [](int i) { return kingdom[i / 9].treasury[i % 9]; }, is(0)},
        {"shorts after treasury", MAXKINGDOMS * 12, [](int i) { return kingdom[i / 12].scores[i % 12]; }, is(0)},
        {"item store", MAXKINGDOMS * 50, [](int i) { return kingdom[i / 50].store[i % 50]; }, is(-1)},
        {"research", MAXKINGDOMS * 8, [](int i) {
             const researchrec &r = spellstuff[i / 8].research;
             return (long)(r.level[i % 8] | r.points[i % 8] | r.pct[i % 8]);
         }, is(0)},
        {"bids", MAXKINGDOMS * 5, [](int i) { return kingdom[i / 5].bid[i % 5]; }, is(0)},
        {"bid companions", MAXKINGDOMS * 5, [](int i) { return kingdom[i / 5].bidlnr[i % 5]; }, is(-1)},
        {"army set-up kind", MAXKINGDOMS * 10, [](int i) { return kingdom[i / 10].armymem[i % 10].kind; }, is(0)},
        {"stored victory points", MAXKINGDOMS, [](int k) { return kingdom[k].vp; }, is(0)},

        {"land names", MAXLANDS, [](int i) { return land[i].name[0]; }, is(0)},
        {"Sovrant scales", MAXNATIONS * 6, [](int i) { return sovrant[i / 6].scale[i % 6]; }, is(0)},
        {"Sovrant integers", MAXNATIONS, [](int i) { return (long)(sovrant[i].awake | sovrant[i].extra); }, is(0)},
        {"Sovrant titles", MAXNATIONS, [](int i) { return sovrant[i].title[0]; }, is(KEPT8)},
        {"merc commander", MAXMERCSLOTS, [](int i) { return mercslot[i].cnr; }, is(-1)},
        {"merc name", MAXMERCSLOTS, [](int i) { return mercslot[i].name[0]; }, is(0)},
        {"bands appeared", MAXMERCBANDS, [](int i) { return mercbandused[i]; }, is(0)},

        {"land owner", MAXLANDS, [](int i) { return land[i].owner; }, is(25)},
        {"castle holder", MAXLANDS, [](int i) { return land[i].castle; }, is(25)},
        {"tax", MAXLANDS, [](int i) { return land[i].tax; }, is(100)},
        {"population", MAXLANDS, [](int i) { return land[i].pop; }, is(-1)},
        {"corpses", MAXLANDS * 2, [](int i) { return land[i / 2].corpses[i % 2]; }, is(-1)},
        {"population type", MAXLANDS, [](int i) { return land[i].poptype; }, is(-1)},
        {"Sovrant nation", MAXLANDS, [](int i) { return land[i].sovnation; }, is(-1)},
        {"land zero fields", MAXLANDS, [](int i) {
             const landrec &l = land[i];
             long v = l.siege | l.fort | l.fortbuild | l.temple | l.lab | l.defence | l.unrest |
                      l.sovstr | l.ncque | l.nuque | l.flags | l.bres;
             // The arrays are folded into the same value, so one non-zero element anywhere in the
             // record fails the land.
             for (int k = 0; k < 6; k++) v |= l.scale[k];
             for (int k = 0; k < 4; k++) v |= l.site[k] | l.sitefound[k] | l.abil[k];
             for (auto &row : l.searched)
                 for (int8_t s : row) v |= s;
             return v;
         }, is(0)},
        {"geometry", MAXLANDS, [](int i) { return geo[i].x; }, is(KEPT16)},

        {"game type", 1, [](int) { return gameinfo.gametype; }, is(2)},
        {"second byte", 1, [](int) { return gameinfo.wraparound; }, is(1)},
        {"autohost", 1, [](int) { return gameinfo.autohost; }, is(0)},
        {"independents strength", 1, [](int) { return gameinfo.indepstr; }, is(5)},
        {"site frequency", 1, [](int) { return gameinfo.sitefreq; }, is(40)},
        {"event rarity", 1, [](int) { return gameinfo.eventrarity; }, is(1)},
        {"research difficulty", 1, [](int) { return gameinfo.researchdiff; }, is(1)},
        {"battle flag", 1, [](int) { return gameinfo.battleflag; }, is(0)},
        {"winner", 1, [](int) { return gameinfo.winner; }, is(-1)},
        {"starting provinces", 1, [](int) { return gameinfo.startprovs; }, is(1)},
        {"extra list", 1, [](int) { return gameinfo.hghextra; }, is(-1)},
        {"victory condition", 1, [](int) { return gameinfo.victorycond; }, is(0)},
        {"multiples", 3, [](int i) { return (&gameinfo.goldmult)[i]; }, is(100)},
        {"era", 1, [](int) { return gameinfo.era; }, is(0)},
        {"options", 1, [](int) { return (long)gameinfo.options; }, is(0)},
        {"extra integer", 1, [](int) { return gameinfo.extraint; }, is(0)},
        {"game mods", 1, [](int) { return gameinfo.hghmod; }, is(-1)},
        {"Hall of Fame", HOFLEN, [](int i) { return score[i]; }, is(-1)},
        {"items in play", MAXITEMS, [](int i) { return itemsinplay[i]; }, is(0)},
        {"relations", MAXNATIONS * MAXNATIONS, [](int i) { return relations[i / 80][i % 80]; }, is(0)},
    };
    // One row per list, added in a loop because their number is a constant of the content. The
    // index k is captured by copy, as the getter runs after the loop has ended.
    for (int k = 0; k < NLANDNAMELISTS; k++) {
        // The counted index is the last name before "end".
        c.push_back({"land name list", 1, [k](int) {
                         int h = hghlandname[k];
                         // For a list "A", "B", "end" the index must be 1: entry 1 is a name and
                         // entry 2 is the marker. The test for h >= 0 comes first so that -1 is
                         // never used as an index; a list without names therefore fails.
                         return (long)(h >= 0 && strcmp(landnames[k][h], "end") != 0 &&
                                       strcmp(landnames[k][h + 1], "end") == 0);
                     }, is(1)});
    }
    return c;
}

// The parameter is the argument handed to cleargame().
class ClearGame : public ::testing::TestWithParam<int> {
protected:
    // The reset counts the province-name lists of the built-in content.
    static void SetUpTestSuite() { loadlandnames(); }
};

TEST_P(ClearGame, ResetsEveryTable)
{
    // Must come before the reset, since an earlier test may have left the tables already clean.
    dirty();
    cleargame(GetParam());
    for (const resetcase &c : resetcases()) {
        for (int i = 0; i < c.n; i++) {
            long got = c.get(i), want = c.want(i);
            if (got != want) {
                ADD_FAILURE() << c.what << " [" << i << "] is " << got << ", want " << want;
                // One report per row is enough, as a skipped table would otherwise print a line
                // for every record. The failure is not fatal, so the remaining rows are still
                // checked.
                break;
            }
        }
    }
}

TEST_P(ClearGame, EmptiesTheMessageStoresOnlyWhenFull)
{
    dirty();
    cleargame(GetParam());
    // Any non-zero argument counts as a full reset.
    bool full = GetParam() != 0;
    EXPECT_EQ(highestmsg, full ? -1 : 77);
    // Counts the records in both stores that still carry the junk byte: none after a full reset,
    // every one of them otherwise.
    int kept = 0;
    for (const messrec &m : mess) kept += m.kind == (int8_t)JUNK;
    for (const auto &nation : pmess)
        for (const pmessrec &p : nation) kept += p.target == (int8_t)JUNK;
    EXPECT_EQ(kept, full ? 0 : MAXMSG + 80 * NPMESS);
    // Losing the junk does not prove a record empty, so each must also hold -1, the mark of an
    // unused message. ASSERT leaves the test at the first bad record.
    if (full) {
        for (const messrec &m : mess) ASSERT_EQ(m.kind, -1);
        for (const auto &nation : pmess)
            for (const pmessrec &p : nation) ASSERT_EQ(p.target, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Full, ClearGame, ::testing::Values(0, 1));

TEST(UnitSlots, HitPointsAloneDecideWhetherASlotIsFree)
{
    cleargame(0);
    // The -5 case shows that a slot is free at zero or below, not just at exactly zero; 1 is the
    // lowest value that keeps it taken.
    struct { int hp; bool free; } cases[] = {{0, true}, {-5, true}, {1, false}, {300, false}};
    for (auto c : cases) {
        unitrec &u = unit[10];
        // The other fields are filled as for a unit in use, so a slot reported free with hp 0
        // shows that they have no say.
        u.type = 12;
        u.owner = 3;
        u.lnr = 40;
        u.snr = 3 * 5000 + 7;
        u.cnr = 2;
        u.hp = c.hp;
        EXPECT_EQ(unitfree(10), c.free) << "hp " << c.hp;
    }
}

TEST(UnitSlots, ClearingLeavesNothingOfTheOldRecord)
{
    // The junk also makes the hit points positive, so the slot counts as taken until clearunit()
    // has run.
    memset(&unit[5], JUNK, sizeof unit[5]);
    memset(&com[5], JUNK, sizeof com[5]);
    clearunit(5);
    clearcom(5);
    EXPECT_TRUE(unitfree(5));
    EXPECT_TRUE(comfree(5));
    // Age and items have no row in the reset list, so they are checked here.
    EXPECT_EQ(unit[5].age, 0);
    EXPECT_EQ(com[5].items[0], 0);
}

TEST(UnitSlotsDeathTest, BadNumbersAreFatal)
{
    // MAXUNITS is the first number past the end of the table. EXPECT_EXIT runs the call in a child
    // process and wants exit code 1 with this text on stderr, so a crash by signal or a quiet
    // return fails the test.
    EXPECT_EXIT(clearunit(MAXUNITS), ::testing::ExitedWithCode(1), "clearunit: bad unr");
    EXPECT_EXIT(clearunit(-1), ::testing::ExitedWithCode(1), "clearunit: bad unr");
    EXPECT_EXIT(clearcom(MAXCOMS), ::testing::ExitedWithCode(1), "clearcom: bad cnr");
}

}  // namespace
