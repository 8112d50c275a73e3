// The text of every order code on the screen tests' game: the fixed texts,
// defence or siege, hiding or sneaking, rituals with and without a
// province (named only where the nation may see its name), the fortress
// under way, the heretic's stages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/content/fxids.h"
#include "core/content/fort.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/rules/building.h"
#include "core/rules/visibility.h"
#include "ui/orders/ordertext.h"
#include "ui/tests/orderfixture.h"

namespace {

// Checks the order text by putting a commander under one order at a time and comparing the whole
// string that hostordertext returns. The class adds to the shared order game a call that gives the
// text as a string, and searches for a province or spell with the needed property, so the cases
// don't depend on fixed table numbers. The test walks one table: each row writes the order fields,
// lets its function reshape the game and name the expected text, then compares. The cases share
// one loaded game, so what a row changes in the saved records is put back before the next row
// runs.
class OrderText : public OrderGame {
public:
    std::string text(int cnr)
    {
        // The buffer lives only for this call. The result is turned into a std::string before
        // returning, so no pointer into the buffer outlives it.
        char buffer[ORDERTEXT];
        return hostordertext(cnr, buffer);
    }
    // A province whose name the human may not see, and one he may.
    int hidden() const
    {
        // Provinces count from 1. The infolevel bits are tested for SEE_NAME alone, so a province
        // the human knows other things about still qualifies.
        for (int l = 1; l <= nbrlands; l++)
            if (!(infolevel(l, FIXHUMAN, 1) & SEE_NAME)) return l;
        // A failure here doesn't stop the test: it is recorded, and province 1 goes back so that
        // the caller still has a valid index.
        ADD_FAILURE() << "every province is named";
        return 1;
    }
    // A ritual aimed at a province.
    static int landritual()
    {
        // Takes the first match from spell 1 up, so repeated calls in one case give the same
        // ritual.
        for (int s = 1; s < countspells(); s++) {
            int e = spell[s].effect;
            // Of the effects above 10000, these three are left out because their rituals keep
            // something other than a province in hosta3: 10039 a unit, 10030 an enchantment slot,
            // 10025 a wish. With one of them the cases expecting " at " and a province would fail.
            if (e > 10000 && e != 10039 && e != 10030 && e != 10025 && spell[s].path[0] >= 0) return s;
        }
        ADD_FAILURE() << "no province ritual";
        return 1;
    }
    // The first spell with exactly this effect; used for the rituals that landritual passes over.
    static int byeffect(int effect)
    {
        for (int s = 1; s < countspells(); s++)
            if (spell[s].effect == effect) return s;
        ADD_FAILURE() << "no spell of effect " << effect;
        return 1;
    }
};

// One row of the table. The plain values are written to the commander first, then expect runs and
// may overwrite them, so a row can start from a placeholder and fill in a province or spell found
// at run time.
struct textcase {
    const char *what;
    // The starting values of hostord, hosta1 and hosta3, in that order.
    int code, a1, a3;
    // Shapes the game for the case; returns the expected text.
    std::function<std::string(OrderText &, int cnr)> expect;
};

TEST_F(OrderText, EveryCode)
{
    // Makes an expect function for rows with a fixed text: it ignores the game and changes
    // nothing.
    auto is = [](const char *t) { return [t](OrderText &, int) { return std::string(t); }; };
    const int FORT = 2;  // "Fort", four months to build
    const textcase cases[] = {
        {"defend at home", 0, 0, 0, is("Defend")},
        {"besieging one's own province",
         0, 0, 0,
         [](OrderText &g, int) {
             // The province stays the human's but its castle now belongs to nation 25. That
             // difference turns order 0 from "Defend" into "Siege".
             land[g.home].castle = 25;
             return std::string("Siege");
         }},
        {"defend abroad", 0, 0, 0,
         [](OrderText &g, int c) {
             // Being away from home isn't enough for a siege: order 0 still reads "Defend" here.
             moveto(c, g.enemyland());
             return std::string("Defend");
         }},
        {"move", 1, 5, 0, is("Move")},
        {"hide in place", 2, 0, 0, is("Hide")},
        {"hide: destination the own province", 2, -1, 0,
         [](OrderText &g, int c) {
             // Replaces the row's -1. Order 2 reads "Hide" when the destination is 0 or the
             // province the commander stands in, and "Sneak" for another one.
             com[c].hosta1 = g.home;
             return std::string("Hide");
         }},
        {"sneak elsewhere", 2, -1, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.enemyland();
             return std::string("Sneak");
         }},
        {"patrol", 3, 0, 0, is("Patrol")},
        {"research", 4, 0, 0, is("Research")},
        {"empowerment", 5, 2, 0, is("Empowerment")},
        {"preach", 6, 0, 0, is("Preach")},
        {"preach abroad", 43, 0, 0, is("Preach")},
        {"search", 7, 0, 0, is("Search")},
        {"blood hunt", 8, 0, 0, is("Blood hunt")},
        {"prophet", 10, 0, 0, is("Prophet")},
        {"recruit", 12, 0, 0, is("Recruit")},
        {"no such code", 13, 0, 0, is("Unknown order")},
        {"call god", 14, 0, 0, is("Call God")},
        {"dispelling", 15, 0, 0, is("Dispelling")},
        {"heal", 16, 0, 0, is("Heal")},
        {"allies", 17, 0, 0, is("Summon Allies")},
        {"lab", 18, 0, 0, is("Build lab")},
        {"temple", 19, 0, 0, is("Build temple")},
        {"reanimate ghouls", 21, 0, 0, is("Reanimate")},
        {"manikins", 27, 0, 0, is("Reanimate")},
        {"between reanimation and pillage", 28, 0, 0, is("Unknown order")},
        {"pillage", 30, 0, 0, is("Pillage")},
        {"storm", 31, 0, 0, is("Storm castle")},
        {"break siege", 32, 0, 0, is("Break siege")},
        {"sacrifice", 33, 0, 0, is("Sacrifice")},
        {"uprising", 34, 0, 0, is("Instill uprising")},
        {"demolish fort", 44, 0, 0, is("Demolish Fort")},
        {"demolish lab", 45, 0, 0, is("Demolish Lab")},
        {"move patrol", 46, 5, 0, is("Move Patrol")},
        {"attack", 47, 5, 0, is("Attack")},
        {"assassinate", 48, 0, 0, is("Assassinate")},
        {"death match", 49, 0, 0, is("Death match")},
        {"enter site", 50, 0, 0, is("Enter site")},
        {"capture slaves", 51, 0, 0, is("Capture slaves")},
        {"spirits", 54, 0, 0, is("Call Spirits")},
        {"shadows", 55, 0, 0, is("Call Shadows")},
        {"apparitions", 56, 0, 0, is("Call Apparitions")},
        {"seduce", 57, 0, 0, is("Seduce")},
        {"corrupt", 58, 0, 0, is("Corrupt")},
        {"lure", 61, 0, 0, is("Lure")},
        {"a negative code", -3, 0, 0, is("Unknown order")},
        {"forge", 11, 0, 0,
         [](OrderText &, int c) {
             // Walks past items without a name, so that the expected text has a real name after
             // "Forge".
             int it = 1;
             while (it < itemend() && !item[it].name[0]) it++;
             com[c].hosta1 = it;
             return "Forge " + std::string(item[it].name);
         }},

        // Rituals: a province target named only where its name may be seen.
        {"ritual without a target", 9, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.landritual();
             return "Cast " + std::string(spell[com[c].hosta1].name);
         }},
        {"ritual at a named province", 9, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.landritual();
             com[c].hosta3 = g.home;
             return "Cast " + std::string(spell[com[c].hosta1].name) + " at " + land[g.home].name;
         }},
        {"ritual at an unseen province", 9, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.landritual();
             // A province whose name is hidden is shown by its number instead, so the text doesn't
             // give the name away.
             com[c].hosta3 = g.hidden();
             return "Cast " + std::string(spell[com[c].hosta1].name) + " at " + std::to_string(g.hidden());
         }},
        {"ritual at a number past the provinces", 9, 0, 1505,
         [](OrderText &g, int c) {
             // Only the spell is set here. The row's 1505 stays in hosta3, and as no province has
             // that number the text ends after the spell's name.
             com[c].hosta1 = g.landritual();
             return "Cast " + std::string(spell[com[c].hosta1].name);
         }},
        {"monthly without a target", 60, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.landritual();
             return "Cast " + std::string(spell[com[c].hosta1].name) + " (monthly)";
         }},
        {"monthly at a named province", 60, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.landritual();
             com[c].hosta3 = g.home;
             return "Cast " + std::string(spell[com[c].hosta1].name) + " at " + land[g.home].name + " (monthly)";
         }},
        {"monthly at an unseen province", 60, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.landritual();
             com[c].hosta3 = g.hidden();
             return "Cast " + std::string(spell[com[c].hosta1].name) + " at " + std::to_string(g.hidden()) +
                    " (monthly)";
         }},
        // The unit, enchantment slot and wish these rituals keep in the
        // target's place are no provinces, whatever their number.
        {"gift of reason aimed at a unit", 9, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.byeffect(10039);
             // Home is a real province with a visible name, so only the spell's effect can keep "
             // at " and that name out of the text.
             com[c].hosta3 = g.home;
             return "Cast " + std::string(spell[com[c].hosta1].name);
         }},
        {"dispel of an enchantment slot", 9, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.byeffect(10030);
             com[c].hosta3 = g.home;
             return "Cast " + std::string(spell[com[c].hosta1].name);
         }},
        {"monthly dispel of an enchantment slot", 60, 0, 0,
         [](OrderText &g, int c) {
             com[c].hosta1 = g.byeffect(10030);
             com[c].hosta3 = g.home;
             // The monthly suffix stays even though the target is dropped.
             return "Cast " + std::string(spell[com[c].hosta1].name) + " (monthly)";
         }},
        {"a wish", 9, 0, 10003,
         [](OrderText &g, int c) {
             // The row's 10003 is left in hosta3 as the wish and must not show up in the text.
             com[c].hosta1 = g.byeffect(10025);
             return "Cast " + std::string(spell[com[c].hosta1].name);
         }},

        // The fortress: the recorded type's months left, else the type
        // the nation builds here at its full time.
        {"fort with one month left", 20, FORT, 0,
         [](OrderText &g, int) {
             land[g.home].fortbuild = FORT;
             // A negative fort value counts the months already built: 4 - 3 leaves 1, and the word
             // is then singular.
             land[g.home].fort = -3;
             return std::string("Build Fort, 1 month remaining");
         }},
        {"fort with three months left", 20, FORT, 0,
         [](OrderText &g, int) {
             land[g.home].fortbuild = FORT;
             // One month done of four: 4 - 1 leaves 3.
             land[g.home].fort = -1;
             return std::string("Build Fort, 3 months remaining");
         }},
        {"fort not yet begun", 20, FORT, 0,
         [](OrderText &g, int) {
             land[g.home].fortbuild = FORT;
             // With no month done, the full four remain.
             land[g.home].fort = 0;
             return std::string("Build Fort, 4 months remaining");
         }},
        {"no recorded type", 20, 0, 0,
         [](OrderText &g, int) {
             // Without a recorded type the name and time come from forttype, so the expected text
             // is built from the same call.
             land[g.home].fortbuild = 0;
             land[g.home].fort = 0;
             return "Build " + std::string(fort[forttype(FIXHUMAN, g.home)].name) + ", " +
                    std::to_string(fort[forttype(FIXHUMAN, g.home)].buildtime) + " months remaining";
         }},
        {"no recorded type with one month to build", 20, 0, 0,
         [](OrderText &g, int) {
             land[g.home].fortbuild = 0;
             land[g.home].fort = 0;
             g.nationattr(FIXHUMAN, LFX_FORESTFORT, 1);  // the palisade: two months
             g.nationattr(FIXHUMAN, LFX_DEFAULTFORT, 1);
             // This changes the shared fort table itself, which is why row 1 is saved before the
             // loop and restored after each case.
             fort[1].buildtime = 1;
             return std::string("Build Palisade, 1 months remaining");
         }},
        {"negative recorded type", 20, 0, 0,
         [](OrderText &g, int) {
             // A negative type can't index the fort table, so the text has neither name nor
             // months, whatever the fort value says.
             land[g.home].fortbuild = -2;
             land[g.home].fort = -1;
             return std::string("Build fort ???");
         }},

        // The heretic's stages, and past them the god of the deep.
        {"stage 0", 62, 0, 0, is("Heretic preachings")},
        {"stage 1", 62, 1, 0, is("The stars are right")},
        {"stage 2", 62, 2, 0, is("Hear the void")},
        {"stage 3", 62, 3, 0, is("Hear my dreams of R'lyeh")},
        {"stage 4", 62, 4, 0, is("See the signs of R'lyeh")},
        {"stage 5", 62, 5, 0, is("That is not a star")},
        {"stage 6", 62, 6, 0, is("R'lyeh is rising")},
        {"stage 7", 62, 7, 0, is("See the signs in the sky")},
        {"past the stages, nobody's god in play", 62, 8, 0, is("Fhtagn")},
        {"past the stages, the god of the deep in play", 62, 9, 0,
         [](OrderText &g, int) {
             // Three things together give the name: nation 47 in play, the scout as its king, and
             // the void being effect on the scout. The text is then that commander's own name.
             kingdom[47].controller = 2;
             kingdom[47].king_cnr = int16_t(g.scout);
             g.givefx(g.scout, UFX_VOIDBEING);
             return std::string(com[g.scout].name);
         }},
        {"the first nation in play decides", 62, 9, 0,
         [](OrderText &g, int) {
             // Nation 47 alone would give the scout's name, as in the case above. Nation 67 is
             // looked at first, and its king is given no such effect, so the answer is "Fhtagn"
             // and 47 isn't tried.
             kingdom[67].controller = 2;
             kingdom[67].king_cnr = int16_t(g.lead);
             kingdom[47].controller = 2;
             kingdom[47].king_cnr = int16_t(g.scout);
             g.givefx(g.scout, UFX_VOIDBEING);
             return std::string("Fhtagn");
         }},
    };
    // Copies of the records that the cases change, taken before the first one runs. A new case
    // that touches any other record must have it saved here and restored in the loop too.
    const landrec keptland = land[home];
    const kingdomrec kept47 = kingdom[47], kept67 = kingdom[67];
    const unitrec keptunit = unit[body(scout)];
    const fortrow keptfort = fort[1];
    for (const textcase &t : cases) {
        int c = scout;
        com[c].hostord = int8_t(t.code);
        com[c].hosta1 = t.a1;
        com[c].hosta3 = t.a3;
        // Must come before the call to text: expect also sets up the game that the text is read
        // from.
        std::string want = t.expect(*this, c);
        // EXPECT and not ASSERT, so after a mismatch the restoring below still happens and the
        // remaining cases still run.
        EXPECT_EQ(text(c), want) << t.what;
        land[home] = keptland;
        kingdom[47] = kept47, kingdom[67] = kept67;
        unit[body(scout)] = keptunit;
        fort[1] = keptfort;
        // Undoes the nationattr calls, using a copy that isn't taken in this test but comes with
        // the fixture. The commander's order fields need no restoring, as each row writes all
        // three.
        nation[FIXHUMAN] = keptnation;
    }
}

}  // namespace
