// Random choices among a province's neighbours, and the event table: which
// rows are drawn and which provinces meet an event's requirements.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/state/terrain.h"
#include "core/rules/landquery.h"
#include "host/events/events.h"
#include "host/tests/draws.h"
#include "host/tests/eventworld.h"
#include "host/tests/hostworld.h"

namespace {

using Neighbours = HostWorld;

// Checks both the spread and the exact mapping of the neighbour draw. A random sample shows that
// each candidate can come up, and then a steered draw shows which one a given value picks.
TEST_F(Neighbours, RandomNeighbour)
{
    // A row with gaps: only the entries above 0 are candidates, all of them.
    int16_t row[20] = {0, 3, -1, 7, 0, 0, 9};
    // Copies the whole row of 20, so the zeros after the 9 replace whatever neighbours the
    // province had. The candidates are then 3, 7 and 9.
    memcpy(geo[2].nbor, row, sizeof row);
    std::map<int, int> seen;
    for (int i = 0; i < 300; i++) {
        int n = -2;
        // The count is taken around the call, so the result has to leave the lambda through n. The
        // starting value -2 is no valid answer and would show up as a fourth key in seen.
        EXPECT_EQ(draws::count([&] { n = randnbr(2); }), 1);
        seen[n]++;
    }
    EXPECT_EQ(seen.size(), 3u);
    // Three candidates share 300 calls, about 100 each. The bound of 60 leaves room for chance but
    // still fails if one candidate is strongly disfavoured.
    for (int n : {3, 7, 9}) EXPECT_GT(seen[n], 60) << n;
    // The draw picks by its place among the candidates.
    ASSERT_TRUE(draws::seek({draws::eq(3, 2)}));
    // Draw 2 of 3 means the third candidate, counted without the gaps: 3, 7, 9 gives 9. Used as an
    // index into the raw row it would have hit -1.
    EXPECT_EQ(randnbr(2), 9);
    // A full row: the twentieth entry is a candidate too.
    for (int i = 0; i < 20; i++) geo[4].nbor[i] = int16_t(100 + i);
    ASSERT_TRUE(draws::seek({draws::eq(20, 19)}));
    EXPECT_EQ(randnbr(4), 119);
    // No neighbours, province 0, no province: -1 and no draw.
    for (int lnr : {5, 0, -3, MAXLANDS}) EXPECT_EQ(draws::count([&] { EXPECT_EQ(randnbr(lnr), -1); }), 0) << lnr;
}

using Events = EventWorld;

// Rows are chosen evenly among those of the wanted kind, with one draw however many there are. Row
// 5 is written straight into the table beyond the end row, so a search that ran on would count a
// third good event.
TEST_F(Events, RowsAreDrawnByKindUpToTheEndRow)
{
    row(0, EVK_GOOD, {}, {});
    row(1, EVK_BAD, {}, {});
    row(2, EVK_GOOD, {}, {});
    row(3, EVK_RAREGOOD, {}, {});
    // Rows past the end row are never counted nor drawn.
    event[5] = eventrow{"beyond", EVK_GOOD, {}, {}, {}, {}};
    std::map<int, int> seen;
    for (int i = 0; i < 400; i++) {
        int e = -9;
        EXPECT_EQ(draws::count([&] { e = randomevent(EVK_GOOD); }), 1);
        seen[e]++;
    }
    EXPECT_EQ(seen.size(), 2u);
    // Two good rows share 400 calls, about 200 each, so 120 is a wide margin.
    EXPECT_GT(seen[0], 120);
    EXPECT_GT(seen[2], 120);
    ASSERT_TRUE(draws::seek({draws::eq(2, 1)}));
    // The draw counts only rows of the kind: value 1 of 2 is the second good row, which is row 2,
    // because row 1 is of the bad kind.
    EXPECT_EQ(randomevent(EVK_GOOD), 2);
    EXPECT_NE(logtext().find("  random event 2\n"), std::string::npos);
    EXPECT_EQ(randomevent(EVK_RAREGOOD), 3);
    // No row of the kind: -1 and nothing drawn; the end row's kind 0 is no kind.
    for (int kind : {EVK_RAREBAD, EVK_END})
        EXPECT_EQ(draws::count([&] { EXPECT_EQ(randomevent(kind), -1); }), 0) << kind;
}

// The lookup goes through the rows from the first and through each row's effects up to a code of
// 0. Number 3 is in rows 1 and 2, and row 1 wins although gold stands before it. Number 4 stands
// behind a 0 and is not found.
TEST_F(Events, TheRitualsOwnEvents)
{
    row(0, EVK_BAD, {}, {{EVE_RITUAL, 7}});
    row(1, EVK_BAD, {}, {{EVE_GOLD, 5}, {EVE_RITUAL, 3}});
    row(2, EVK_BAD, {}, {{EVE_RITUAL, 3}});
    row(3, EVK_BAD, {}, {{0, 0}, {EVE_RITUAL, 4}});
    EXPECT_EQ(eventforspell(7), 0);
    EXPECT_EQ(eventforspell(3), 1) << "the first row, anywhere in its list";
    EXPECT_EQ(eventforspell(4), -1) << "an effect after the list's end";
    EXPECT_EQ(eventforspell(9), -1);
}

// The map has 10 provinces, shared out as 4 + 3 + 3. Provinces 0 and 11 lie just outside it on
// either side, so giving both to nation 1 must not raise its count.
TEST_F(Events, ProvincesOfANation)
{
    EXPECT_EQ(nofprovs(1), 4);
    EXPECT_EQ(nofprovs(2), 3);
    EXPECT_EQ(nofprovs(25), 3);
    land[0].owner = 1;  // the scratch province is no province of the map
    land[11].owner = 1;
    EXPECT_EQ(nofprovs(1), 4);
    EXPECT_EQ(nofprovs(3), 0);
}

// A requirement code with its value: one change of the province that meets
// it and one that fails it.
struct Req {
    const char *name;
    int code, v;
    std::function<void()> pass, fail;
};

// Runs each requirement twice, once in a world that meets it and once in one that just fails it.
// Where a number is compared, the two worlds mostly differ by 1, which pins down whether the limit
// itself still passes.
TEST_F(Events, EachRequirementPassesAndFails)
{
    constexpr int P = 2;  // nation 1's, neighbours 1 and 3
    int type = newtype();
    int other = newtype();
    auto none = [] {};
    auto sovrant = [](int n, int s) { land[P].sovnation = int8_t(n), land[P].sovstr = int16_t(s); };
    // Adds a terrain bit and keeps the others, so a row can combine it with other changes. The
    // bits vanish again only because the world is rebuilt for each run.
    auto bit = [](uint32_t b) { geo[P].spec |= b; };
    const Req reqs[] = {
        {"laboratory", EVQ_LAB, 1, [&] { land[P].lab = 1; }, none},
        {"no laboratory", EVQ_LAB, 0, none, [&] { land[P].lab = 1; }},
        {"population", EVQ_POPULATION, 1200, [&] { land[P].pop = 1200; }, [&] { land[P].pop = 1199; }},
        {"coastal", EVQ_COAST, 1, [&] { geo[3].spec = GEO_SEA; }, none},
        {"not coastal", EVQ_COAST, 0, none, [&] { geo[1].spec = GEO_SEA; }},
        {"a sea province is not coastal", EVQ_COAST, 0, [&] { geo[P].spec = GEO_SEA, geo[3].spec = GEO_SEA; }, [&] {
             // Only the neighbour is sea here, which makes the province coastal and fails the
             // demand for 0. In the passing world the province is sea as well, and a sea province
             // does not count as coastal whatever lies next to it.
             geo[3].spec = GEO_SEA;
         }},
        {"unrest at least", EVQ_MINUNREST, 10, [&] { land[P].unrest = 10; }, [&] { land[P].unrest = 9; }},
        {"temple", EVQ_TEMPLE, 1, [&] { land[P].temple = 1; }, none},
        {"land", EVQ_LAND, 1, none, [&] { bit(GEO_SEA); }},
        {"sea", EVQ_LAND, 0, [&] { bit(GEO_SEA); }, none},
        {"any other value is land", EVQ_LAND, 2, none, [&] { bit(GEO_SEA); }},
        {"unrest at most", EVQ_MAXUNREST, 10, [&] { land[P].unrest = 10; }, [&] { land[P].unrest = 11; }},
        {"units at most: the owner's living ones", EVQ_MAXUNITS, 1,
         [&] {
             // Three units stand here but only one counts: the second belongs to nation 2 and the
             // third has no hit points. A limit of 1 is therefore still met.
             newunit(type, 1, P);
             newunit(type, 2, P);
             newunit(type, 1, P, 0);
         },
         [&] {
             newunit(type, 1, P);
             newunit(type, 1, P);
         }},
        {"a gem of the path", EVQ_GEM, 3, [&] { kingdom[1].treasury[3] = 1; }, [&] { kingdom[1].treasury[2] = 5; }},
        {"a gem: an owner outside the nations has none", EVQ_GEM, 3, [&] { kingdom[1].treasury[3] = 1; }, [&] {
             kingdom[1].treasury[3] = 1;
             // The gem is there in both worlds, so only the owner makes the difference. An owner
             // of -1 must be caught before it is used as an index into kingdom.
             land[P].owner = -1;
         }},
        {"a commander of the owner", EVQ_COMMANDER, 1, [&] { newcom(type, 1, P); }, [&] { newcom(type, 2, P); }},
        {"no commander of the owner", EVQ_COMMANDER, 0, [&] { newcom(type, 1, 3); }, [&] { newcom(type, 1, P); }},
        {"own Sovrant of strength", EVQ_SOVRANT, 2, [&] { sovrant(1, 2); }, [&] { sovrant(2, 5); }},
        {"own Sovrant too weak", EVQ_SOVRANT, 2, [&] { sovrant(1, 3); }, [&] { sovrant(1, 1); }},
        {"mountain", EVQ_MOUNTAIN, 1, [&] { bit(GEO_MOUNTAIN); }, none},
        {"no mountain", EVQ_MOUNTAIN, 0, none, [&] { bit(GEO_MOUNTAIN); }},
        {"forest", EVQ_FOREST, 3, [&] { bit(GEO_FOREST); }, none},
        {"a fort, also one being built", EVQ_FORT, 1, [&] { land[P].fort = -2; }, none},
        {"no fort", EVQ_FORT, 0, none, [&] { land[P].fort = 4; }},
        {"Sovrant at most", EVQ_SOVRANTATMOST, 2, [&] { sovrant(2, 5); }, [&] { sovrant(1, 3); }},
        {"Sovrant at most: its strength", EVQ_SOVRANTATMOST, 2, [&] { sovrant(1, 2); }, [&] { sovrant(1, 3); }},
        {"a land people on land", EVQ_NATIVEOWNER, 0, none, [&] { nationkey(1, LFX_UWNATION, 1); }},
        {"an underwater people at sea", EVQ_NATIVEOWNER, 0, [&] { bit(GEO_SEA), nationkey(1, LFX_UWNATION, 1); },
         [&] { bit(GEO_SEA); }},
        {"a nation in the game", EVQ_NATION, 5, [&] { kingdom[5].controller = 2; }, [&] { kingdom[5].controller = -1; }},
        {"own Sovrant present", EVQ_HASSOVRANT, 1, [&] { sovrant(1, 1); }, [&] { sovrant(2, 4); }},
        {"own Sovrant absent", EVQ_HASSOVRANT, 0, [&] { sovrant(1, 0); }, [&] { sovrant(1, 1); }},
        {"turn", EVQ_TURN, 5, [&] { curturn = 5; }, [&] { curturn = 4; }},
        {"the nation holds all", EVQ_FULLOWNER, 1, [&] { sovrant(1, 1); }, [&] {
             sovrant(1, 1);
             // The owner alone is not enough: the castle and the Sovrant must belong to the named
             // nation too. This row changes just the castle, and the next one just the Sovrant.
             land[P].castle = 2;
         }},
        {"the nation holds all: its Sovrant too", EVQ_FULLOWNER, 1, [&] { sovrant(1, 1); }, [&] { sovrant(2, 1); }},
        {"none alive of the type", EVQ_NONEALIVE, type,
         [&] {
             // The search covers the whole map, so these units stand far from the tested province.
             // A dead unit of the type and a living one of another type both leave the requirement
             // met.
             newunit(type, 2, 7, 0);
             newunit(other, 2, 7);
         },
         [&] { newunit(type, 2, 9); }},
        {"swamp", EVQ_SWAMP, 1, [&] { bit(GEO_SWAMP); }, [&] { bit(GEO_WASTE); }},
        {"waste", EVQ_WASTE, 1, [&] { bit(GEO_WASTE); }, [&] { bit(GEO_SWAMP); }},
        {"a living unit of the type here", EVQ_PRESENT, type, [&] { newunit(type, 2, P); }, [&] {
             // A living unit in another province and a dead one in this province each match only
             // in part, and together they must still not count as present.
             newunit(type, 2, 3);
             newunit(type, 1, P, 0);
         }},
        {"season", EVQ_SEASON, 2, [&] { curturn = 7; }, [&] { curturn = 9; }},
        {"not the season", EVQ_NOTSEASON, 2, [&] { curturn = 9; }, [&] { curturn = 6; }},
        {"free site slots", EVQ_FREESITES, 2, [&] { land[P].site[0] = 5, land[P].site[3] = 9, land[P].site[1] = -1; },
         [&] { land[P].site[0] = 5, land[P].site[1] = 6, land[P].site[2] = 7; }},
        {"fresh water", EVQ_FRESHWATER, 1, [&] { bit(GEO_FRESHWATER); }, none},
        {"era", EVQ_ERA, 2, [&] { gameinfo.era = 2; }, [&] { gameinfo.era = 3; }},
        {"another era", EVQ_NOTERA, 2, [&] { gameinfo.era = 1; }, [&] { gameinfo.era = 2; }},
        {"death at least", EVQ_SCALEMIN + SC_GROWTH, 2, [&] { land[P].scale[SC_GROWTH] = 2; }, [&] {
             land[P].scale[SC_GROWTH] = 1;
         }},
        {"turmoil at least", EVQ_SCALEMIN + SC_ORDER, -1, [&] { land[P].scale[SC_ORDER] = -1; }, [&] {
             // The comparison is signed: a scale of -1 meets a limit of -1, while -2 is below it
             // and fails.
             land[P].scale[SC_ORDER] = -2;
         }},
        {"luck at least", EVQ_SCALEMAX + SC_LUCK, 2, [&] { land[P].scale[SC_LUCK] = -3; }, [&] {
             // The limit is negated before it is compared: a value of 2 asks for a scale of -2 or
             // lower. So -3 passes and -1 fails.
             land[P].scale[SC_LUCK] = -1;
         }},
    };
    for (const Req &r : reqs) {
        for (int passing : {1, 0}) {
            fresh();
            world();
            // The table was filled with the type numbers from the first world. The rebuilt world
            // must hand out the same numbers again, in the same order, or the rows about types
            // would test the wrong ones.
            ASSERT_EQ(newtype(), type);
            ASSERT_EQ(newtype(), other);
            // Turn and era get their starting values before the row's own change, so that rows
            // about turn, season or era can override them.
            curturn = 6;  // summer
            gameinfo.era = 1;
            row(0, EVK_GOOD, {{r.code, r.v}}, {});
            (passing ? r.pass : r.fail)();
            // The loop value is also the expected answer, so validevent has to return exactly 1 or
            // 0.
            EXPECT_EQ(validevent(P, 0), passing) << r.name;
        }
    }
}

TEST_F(Events, WhatEndsOrSkipsTheRequirements)
{
    // The population is stored in tens, so 9 stands for 90 people. This limit applies even to a
    // row without requirements, and 10 is the lowest value that lets an event through.
    land[2].pop = 9;
    row(0, EVK_GOOD, {}, {});
    EXPECT_EQ(validevent(2, 0), 0) << "90 people never see an event";
    land[2].pop = 10;
    EXPECT_EQ(validevent(2, 0), 1);
    EXPECT_NE(logtext().find("  checking if event 0 is valid\n"), std::string::npos);
    // The first code of 0 or below accepts; codes without a rule require
    // nothing; the scales' codes stop at 44 and 54.
    row(1, EVK_GOOD, {{EVQ_LAB, 0}, {-1, 0}, {EVQ_LAB, 1}}, {});
    row(2, EVK_GOOD, {{23, 1}, {33, 1}, {45, 3}, {55, 3}}, {});
    // Row 1 asks for no laboratory, then ends at -1, and only after that asks for a laboratory.
    // Both cannot be true at once, so the row passes only if reading stops at the -1.
    EXPECT_EQ(validevent(2, 1), 1);
    EXPECT_EQ(validevent(2, 2), 1);
    // A commander test draws among the owner's commanders, a units test draws nothing.
    int t = newtype();
    // Two commanders are made so that the commander test has a real choice to draw from. Their
    // bodies also serve as the living units of type t that row 4 needs.
    newcom(t, 1, 2);
    newcom(t, 1, 2);
    row(3, EVK_GOOD, {{EVQ_COMMANDER, 1}}, {});
    row(4, EVK_GOOD, {{EVQ_MAXUNITS, 5}, {EVQ_PRESENT, t}, {EVQ_NONEALIVE, t + 1}}, {});
    EXPECT_EQ(draws::count([] { EXPECT_EQ(validevent(2, 3), 1); }), 1);
    // Row 4 passes all three of its tests: two living units are within the limit of 5, type t is
    // present, and no unit has type t + 1. No test ends the row early, so the count of 0 covers
    // all three.
    EXPECT_EQ(draws::count([] { EXPECT_EQ(validevent(2, 4), 1); }), 0);
}

// Each bad number must stop the program with exit code 1 and a message naming the value at fault.
// The checks run in child processes, so one exit does not keep the next from being tested.
// Provinces 0 and 11 are the nearest numbers outside the map's 1 to 10.
TEST_F(Events, BadNumbersEndTheProgram)
{
    row(0, EVK_GOOD, {{EVQ_NATION, 85}}, {});
    row(1, EVK_GOOD, {{EVQ_FULLOWNER, -1}}, {});
    EXPECT_EXIT(validevent(0, 0), testing::ExitedWithCode(1), "validevent: bad lnr");
    EXPECT_EXIT(validevent(11, 0), testing::ExitedWithCode(1), "validevent: bad lnr");
    EXPECT_EXIT(validevent(1, -1), testing::ExitedWithCode(1), "validevent: bad evtnr");
    EXPECT_EXIT(validevent(1, 0), testing::ExitedWithCode(1), "bad req_nation");
    EXPECT_EXIT(validevent(1, 1), testing::ExitedWithCode(1), "bad req_fullowner");
    EXPECT_EXIT(processevent(0, 1), testing::ExitedWithCode(1), "processevent: bad lnr");
    EXPECT_EXIT(processevent(1, -2), testing::ExitedWithCode(1), "processevent: bad evtnr");
    // migrate is given MAXLANDS, the first index past the end of the land array, so its check must
    // come before any access.
    EXPECT_EXIT(migrate(MAXLANDS, 10), testing::ExitedWithCode(1), "migrate: bad lnr");
}

}  // namespace
