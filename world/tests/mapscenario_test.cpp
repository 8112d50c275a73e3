/*
 * Runs scenario texts against a small prepared world and checks what they do to provinces,
 * commanders, gods and nations. The commands depend on order: #land or #setland picks the province
 * for the lines after it, and #commander or #god picks who the name, magic and unit lines apply
 * to, with popcur.cnr holding the current commander. Values out of range are cut to a limit or
 * skipped, unknown types are logged, and errors that cannot be passed over end the program. Those
 * last cases run in child processes, so the world built for the test survives them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/content/monster.h"
#include "core/content/spells.h"
#include "core/state/gameinfo.h"
#include "core/state/terrain.h"
#include "world/tests/mapworld.h"

namespace {
constexpr int LEGIONNAIRE = 1;
constexpr int QUEENOFCLOUDS = 912;

// The squads of a commander and their sizes, in link order.
std::vector<int> squadsizes(int c)
{
    // A commander has a fixed row of squad slots, where a negative number is an empty one. Sizes
    // are not read from a counter but found by going through the unit table for living members of
    // the squad.
    std::vector<int> v;
    for (int s : com[c].sqd) {
        if (s < 0) continue;
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (!unitfree(u) && unit[u].snr == s) n++;
        v.push_back(n);
    }
    return v;
}
}  // namespace

// Adds a small world to the base fixture: 20 provinces and nation 3 with a god, whose home is
// province 2. Since province 2 belongs to nation 3, a commander placed there gets that owner. The
// base SetUp has to run first, as the god is put into the tables it prepares.
class MapScenario : public MapWorld {
public:
    int godcnr = -1;
    void SetUp() override
    {
        MapWorld::SetUp();
        nbrlands = 20;
        godcnr = god(3, LEGIONNAIRE, 2);
        land[2].owner = land[2].castle = 3;
    }
    int scenario(const std::string &text, int withoutgods = 0) { return readtext(text, MAPSCENARIO, withoutgods); }
};

TEST_F(MapScenario, LandCommands)
{
    // The defence and the site are there to be removed, by #owner and #killfeatures.
    land[4].defence = 10;
    land[4].site[0] = 7;
    int r = scenario("#sov2title s\n"
                     "#landname 3 \"100% a name that is far longer than thirty-five\"\n"
                     "#landname 5 \"\"\n"
                     "#victorypoints 6 1\n#victorypoints 6 2\n#victorypoints 6 8\n"
                     "#land 4\n#owner 3\n"
                     "#fort 2\n#temple\n#lab\n#unrest 40\n#population 25019\n#poptype 30\n"
                     "#killfeatures\n#knownfeature \"Windy Peak\"\n#feature 1\n"
                     "#setland 7\n#owner 1\n#defence 10\n#owner 2\n#defense 11\n"
                     "#setland 1504\n#temple\n"
                     "#nostart 9\n#wraparound\n#nonamefilter\n");
    EXPECT_EQ(r, 1);
    // The name is cut to 35 characters, and the percent sign becomes a space, which gives two
    // spaces after 100.
    EXPECT_STREQ(land[3].name, "100  a name that is far longer than");
    EXPECT_STREQ(land[5].name, "");
    // Victory points sit in the low three bits of flags. The lines with 1 and 2 add up to 3, and
    // the 8 does not fit and changes nothing.
    EXPECT_EQ(land[6].flags & 7, 3);
    EXPECT_EQ(land[4].owner, 3);
    EXPECT_EQ(land[4].castle, 3);
    EXPECT_EQ(land[4].defence, 0);
    EXPECT_EQ(land[4].fort, 2);
    EXPECT_EQ(land[4].temple, 1);
    EXPECT_EQ(land[4].lab, 1);
    EXPECT_EQ(land[4].unrest, 40);
    // Population is kept in tens and the rest is dropped: 25019 / 10 = 2501.
    EXPECT_EQ(land[4].pop, 2501);
    EXPECT_EQ(land[4].poptype, 30);
    // #killfeatures freed slot 0, so the known feature goes there and is marked as found, and the
    // next #feature takes slot 1.
    EXPECT_EQ(land[4].site[0], 2);
    EXPECT_EQ(land[4].sitefound[0], 1);
    EXPECT_EQ(land[4].site[1], 1);
    // #owner zeroes the defence; a later #defence (or #defense) sets it again.
    EXPECT_EQ(land[7].owner, 2);
    EXPECT_EQ(land[7].defence, 11);
    // Province 1504 is out of range, so the #temple after it has nowhere to go.
    EXPECT_EQ(land[1504].temple, 0);
    EXPECT_EQ(geo[9].spec, GEO_NOSTART);
    EXPECT_EQ(gameinfo.wraparound, 1);
    EXPECT_NE(gameinfo.options & OPT_NONAMEFILTER, 0u);
}

TEST_F(MapScenario, ValuesOutsideTheirRangesAreClampedOrSkipped)
{
    land[4].defence = 10;
    scenario("#land 4\n#fort 50\n#fort 45\n#unrest 501\n#population 250001\n#poptype 24\n#owner 80\n#defence 126\n"
             "#victorypoints 4 0\n#victorypoints 1504 1\n#sovrantstr 3 11\n#scale_cold 3 4\n#victorycondition 6 1\n"
             "#allies 3 80\n#cannotwin 80\n");
    EXPECT_EQ(land[4].fort, 0);
    EXPECT_EQ(land[4].unrest, 0);
    EXPECT_EQ(land[4].pop, -1);
    EXPECT_EQ(land[4].poptype, -1);
    EXPECT_EQ(land[4].owner, 25);
    // Two lines are shown to be skipped here: an #owner that was carried out would have set the
    // defence to 0, and 126 is above what #defence takes.
    EXPECT_EQ(land[4].defence, 10);
    EXPECT_EQ(land[4].flags & 7, 0);
    EXPECT_EQ(gameinfo.victorycond, 0);
    EXPECT_NE(logtext().find("Nonexisting fort type: 45"), std::string::npos);
}

TEST_F(MapScenario, CommanderCommands)
{
    int r = scenario("#setland 2\n#commander \"Legionnaire\"\n#comname \"Marcus\"\n"
                     "#mag_fire 25\n#mag_astral 3\n#mag_priest 2\n#mag_earth -1\n#xp 2000\n#units 5000 1\n"
                     "#bodyguards 150 \"Legionnaire\"\n#randomequip 7\n");
    // The text has no #sov2title, so the pass gives 0 although its commands are carried out.
    EXPECT_EQ(r, 0);
    // popcur still holds the commander made last. It must not be the god, or the checks below
    // would look at the wrong record.
    int c = popcur.cnr;
    ASSERT_GE(c, 0);
    ASSERT_NE(c, godcnr);
    EXPECT_STREQ(com[c].name, "Marcus");
    EXPECT_EQ(unit[com[c].unr].lnr, 2);
    EXPECT_EQ(unit[com[c].unr].owner, 3);
    // Values above the limit are cut, not refused: magic 25 becomes 19, and further down 2000
    // experience becomes 900.
    EXPECT_EQ(com[c].paths[0], 19);
    EXPECT_EQ(com[c].paths[4], 3);
    EXPECT_EQ(com[c].paths[8], 2);
    EXPECT_EQ(unit[com[c].unr].xp, 900);
    // 5000 units are cut to 999 and 150 bodyguards to 100, in the order of their lines.
    EXPECT_EQ(squadsizes(c), (std::vector<int>{999, 100}));
}

TEST_F(MapScenario, UnknownTypesAreLoggedAndSkipped)
{
    // Nothing in the text may create a unit, so the highest unit number has to stay the same.
    int units = highestunit;
    scenario("#setland 2\n#commander \"Nobody Such\"\n#commander 2500\n#commander 3000\n#units 5 \"Nobody Such\"\n"
             "#units 5 2500\n#god 3 \"No God\"\n#god 3 -5\n#setland 1504\n#commander 1\n#setland 0\n#commander 1\n"
             "#setland 2\n#feature 9999\n#knownfeature 600\n#feature \"No Site Here\"\n");
    EXPECT_EQ(highestunit, units);
    // The commands with the valid type 1 fail as well, because provinces 1504 and 0 do not exist.
    // No commander is current afterwards.
    EXPECT_EQ(popcur.cnr, -1);
    EXPECT_EQ(unit[com[godcnr].unr].type, LEGIONNAIRE);
    EXPECT_EQ(land[2].site[0], 0);
    std::string log = logtext();
    for (const char *line : {"Nonexisting unit type: Nobody Such", "Nonexisting unit type: 2500",
                             "Nonexisting unit type: 3000", "Nonexisting god type: No God",
                             "Nonexisting god type: -5", "Nonexisting site type: 9999", "Nonexisting site type: 600"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(MapScenario, CommandsWithoutACommanderDoNothing)
{
    // Whatever was current before the pass is not the map's to change.
    int other = newcom(LEGIONNAIRE, 25);
    popcur.cnr = other;
    strcpy(com[other].name, "Kept");
    int units = highestunit;
    scenario("#comname \"Changed\"\n#units 10 1\n#mag_fire 5\n#xp 100\n#clearmagic\n");
    EXPECT_STREQ(com[other].name, "Kept");
    EXPECT_EQ(highestunit, units);
    // #bodyguards is stricter than the commands above: without a commander it ends the program.
    EXPECT_EXIT(scenario("#bodyguards 5 1\n"), testing::ExitedWithCode(1),
                "In the map file \\(text\\):(.|\n)*addbodyguards: bad cnr");
}

TEST_F(MapScenario, GodsAreReplacedAndTheirPathsCopied)
{
    // An old priest level, which #mag_priest 3 must replace: the result is 3, not 5.
    com[godcnr].paths[8] = 2;
    scenario("#god 3 \"Water Elemental\"\n#comname \"Thalassa%\"\n#mag_water 4\n#mag_priest 3\n"
             "#sovrantstr 3 7\n#scale_chaos 3 -3\n#scale_unmagic 3 2\n#cannotwin 3\n#allies 3 7\n"
             "#startspell 3 \"Charm\"\n#victorycondition 2 40\n");
    const unitrec &u = unit[com[godcnr].unr];
    int water = name2mon("Water Elemental");
    EXPECT_EQ(u.type, water);
    // The god keeps its commander record, but the unit takes the type and hit points of the new
    // monster.
    EXPECT_EQ(u.hp, monster[water].hp);
    EXPECT_STREQ(com[godcnr].name, "Thalassa ");
    EXPECT_STREQ(kingdom[3].godname, "Thalassa ");
    EXPECT_EQ(com[godcnr].sovstr, 7);
    EXPECT_EQ(sovrant[3].scale[0], -3);
    EXPECT_EQ(sovrant[3].scale[5], 2);
    EXPECT_EQ(kingdom[3].maywin, 0);
    // One #allies line makes the alliance in both directions.
    EXPECT_EQ(relations[3][7], -1);
    EXPECT_EQ(relations[7][3], -1);
    EXPECT_EQ(gameinfo.victorycond, 2);
    EXPECT_EQ(gameinfo.victoryvalue, 40);
    // The spell may land in any slot, so the whole spellbook is searched.
    bool charm = false;
    for (int s : spellstuff[3].spellbook) charm |= s == name2spell("Charm");
    EXPECT_TRUE(charm);
    // Water is path 2 and priest path 8. The commander and the nation's copy are both compared
    // over nine bytes, so a path left over from before would show in either.
    const int8_t want[9] = {0, 0, 4, 0, 0, 0, 0, 0, 3};
    EXPECT_EQ(memcmp(com[godcnr].paths, want, 9), 0);
    EXPECT_EQ(memcmp(kingdom[3].godpaths, want, 9), 0);

    // By number; and the map editor's pass leaves gods alone.
    scenario("#god 3 912\n");
    EXPECT_EQ(unit[com[godcnr].unr].type, QUEENOFCLOUDS);
    scenario("#god 3 1\n", 1);
    EXPECT_EQ(unit[com[godcnr].unr].type, QUEENOFCLOUDS);
}

TEST_F(MapScenario, GodsThatCannotBeReplacedEndTheProgram)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"#god 4 1\n", "#god: this nation is not in play"},
        {"#god 5 1\n", "bad god cnr"},
        {"#god 6 1\n", "bad god unr"},
        {"#startspell 3 \"No Such Spell\"\n", "name2spell: no such spell!!"},
    };
    // Three stages of a broken god: nation 4 is not in play, nation 5 has no commander number, and
    // nation 6 has a commander number that leads to no usable unit. Each should stop at its own
    // message.
    kingdom[5].controller = 2;
    kingdom[5].king_cnr = -1;
    kingdom[6].controller = 2;
    kingdom[6].king_cnr = 5900;
    for (auto &c : cases) {
        writemap("s.map", c.text);
        EXPECT_EXIT(readmapfile("", "s.map", MAPSCENARIO), testing::ExitedWithCode(1),
                    std::string("In the map file .*s.map:\n(.|\n)*") + c.message)
            << c.text;
    }
}

namespace fs = std::filesystem;

// A map whose own units overfill the unit table ends creation at the first
// unit that does not fit, naming the map and its units as the cause, after
// one look over the full table, not one for every unit asked for.
TEST_F(MapScenario, UnitsThatDoNotFitEndTheMapAtTheFirst)
{
    // The 20 provinces ask for 1000 units each, 20000 in all, against 5000 free slots.
    std::string many;
    for (int p = 1; p <= 20; p++) many += "#land " + std::to_string(p) + "\n#commander 1\n#units 999 \"Militia\"\n";
    const struct {
        const char *what;
        std::string text;
        // The bodyguard case needs 1 + 99 + 99 = 199 slots and has 120, so the second lot
        // overflows; in the last case the first commander takes the one slot left.
        int room;  // free unit slots
    } cases[] = {
        {"troops", many, 5000},
        {"bodyguards", "#land 3\n#commander 1\n#bodyguards 99 1\n#bodyguards 99 1\n", 120},
        {"a commander", "#land 3\n#commander 1\n#commander 1\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The log of the round before would spoil the count of warnings. The error code keeps a
        // file that is not there from throwing.
        fs::remove("log.txt", ec);
        writemap("full.map", "#sov2title Full\n" + c.text);
        EXPECT_EXIT(
            {
                dbglevel = 1;
                for (int u = highestunit + 1; u < MAXUNITS - c.room; u++) {
                    // Fillers belong to no squad and no commander. They are made inside the child,
                    // so the next round starts from the small table again.
                    unit[u] = unitrec{};
                    unit[u].hp = 10;
                    unit[u].owner = 25;
                    unit[u].snr = unit[u].cnr = -1;
                }
                highestunit = MAXUNITS - c.room - 1;
                readmapfile("", "full.map", MAPSCENARIO);
            },
            testing::ExitedWithCode(1),
            "In the map file .*full.map:\n(.|\n)*The unit table is full: the units this map places \\(#commander, "
            "#units, #bodyguards\\) do not fit");
        std::string log = logtext();
        size_t first = log.find("Warning: Out of units!!!!");
        EXPECT_NE(first, std::string::npos);
        // A second warning would mean that the search went on after the first unit that did not
        // fit.
        EXPECT_EQ(log.find("Warning: Out of units!!!!", first + 1), std::string::npos);
    }
}
