// A mod that touches spells, items, names and nations together is applied
// and taken back exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/item.h"
#include "core/base/mem.h"
#include "core/content/namelist.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/tests/modcontent.h"

namespace {

// Nation 70 is built up from names to heroes, while nation 0 only loses entries, so the undo has
// to cover removed data as well as added data.
const char *bigmod =
    "#newspell\n"
    "#name \"Ember Rain\"\n"
    "#school 2\n"
    "#researchlevel 4\n"
    "#path 0 0\n"
    "#pathlevel 0 2\n"
    "#damage 1006\n"
    "#restricted 70\n"
    "#descr \"Embers fall.\"\n"
    "#end\n"
    "#selectitem \"Spear of Tests\"\n"
    "#constlevel 9\n"
    "#secondarypath -1\n"
    "#end\n"
    "#selectnametype 100\n"
    "#addname \"Fenn\"\n"
    "#end\n"
    "#selectnametype 120\n"
    "#addname \"Gale\"\n"
    "#addname \"Hald\"\n"
    "#end\n"
    "#selectnation 70\n"
    "#name \"Emberland\"\n"
    "#epithet \"Age of Ash\"\n"
    "#color 0.9 0.3 0.1\n"
    "#descr \"A land of embers.\"\n"
    "#brief \"Embers.\"\n"
    "#addrecunit \"Warrior\"\n"
    "#addreccom \"Captain\"\n"
    "#startcom \"Captain\"\n"
    "#startunittype1 1\n"
    "#startunitnbrs1 12\n"
    "#startsite \"Old Well\"\n"
    "#hero1 4\n"
    "#end\n"
    "#selectnation 0\n"
    "#clearsites\n"
    "#hero2 -1\n"
    "#end\n";

// A copy of the whole tables, not just of the rows in use. For names and descriptions it is the
// pointers that are copied, so a later comparison asks for the same strings at the same addresses,
// not merely for equal text.
struct snapshot {
    std::vector<spellrow> spells;
    std::vector<itemrow> items;
    std::vector<const char *> names;
    std::vector<nationrow> nations;
    std::vector<const char *> descrs, spelldescrs;
    snapshot()
        : spells(spell, spell + MAXSPELL),
          items(item, item + MAXITEM),
          names(&namelist[0][0], &namelist[0][0] + NAMELISTS * NAMELISTLEN),
          nations(nation, nation + MAXNATION),
          descrs(descr, descr + MAXDESCR),
          spelldescrs(spelldescr, spelldescr + MAXSPELLDESCR)
    {
    }
};

// memcmp looks at every byte of a row, such as those behind the end of a short name, so leftovers
// that no lookup would find still fail the test.
void expectsame(const snapshot &a, const snapshot &b)
{
    EXPECT_EQ(memcmp(a.spells.data(), b.spells.data(), sizeof spell), 0);
    EXPECT_EQ(memcmp(a.items.data(), b.items.data(), sizeof item), 0);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(memcmp(a.nations.data(), b.nations.data(), sizeof nation), 0);
    EXPECT_EQ(a.descrs, b.descrs);
    EXPECT_EQ(a.spelldescrs, b.spelldescrs);
}

struct SpellModUndo : ModContent {};

TEST_F(SpellModUndo, AppliedAndTakenBackExactly)
{
    // Taken before the mod is first enabled. All three rounds are compared with this one copy, so
    // damage that builds up from round to round shows as well.
    const snapshot before;
    const std::vector<int> playable0 = modcontent::playable();
    writemod("big.sm", bigmod);
    long live = 0;
    for (int round = 0; round < 3; round++) {
        enablemod("big.sm");
        updatemods();

        EXPECT_EQ(findspellname("Ember Rain"), SPELLEND);
        EXPECT_EQ(countspells(), SPELLEND + 1);
        EXPECT_EQ(spell[SPELLEND].damage, 1006);
        // "#restricted 70" is stored as 100 + 70.
        EXPECT_EQ(spell[SPELLEND].fxval[0], 170);
        EXPECT_STREQ(spelldescr[getspldscr(SPELLEND)], "Embers fall.");
        EXPECT_EQ(item[1].constlevel, 4);
        EXPECT_EQ(item[1].secondarypath, -1);
        EXPECT_EQ(item[1].secondarylevel, 0);
        EXPECT_STREQ(namelist[0][3], "Fenn");
        EXPECT_STREQ(namelist[0][4], "end");
        EXPECT_STREQ(namelist[20][0], "Gale");
        EXPECT_STREQ(namelist[20][1], "Hald");
        EXPECT_STREQ(namelist[20][2], "end");

        const nationrow &n = nation[70];
        EXPECT_STREQ(n.name, "Emberland");
        EXPECT_STREQ(n.epithet, "Age of Ash");
        EXPECT_EQ(n.era, 2);
        EXPECT_FLOAT_EQ(n.color[0], 0.9f);
        // Units and commanders share one list: Warrior is unit type 1, REC_COMS starts the
        // commanders, Captain is type 3, and REC_END closes the list.
        EXPECT_EQ(n.rec[0], 1);
        EXPECT_EQ(n.rec[1], REC_COMS);
        EXPECT_EQ(n.rec[2], 3);
        EXPECT_EQ(n.rec[3], REC_END);
        // The entries follow the order of the commands: Captain as start commander, unit type 1,
        // 12 of them, the site Old Well and hero 4. The closing 0 has no value, so vals is one
        // shorter than keys and must not be read there.
        const int32_t keys[] = {90, 91, 92, 52, 139, 0};
        const int32_t vals[] = {3, 1, 12, 6, 4};
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(n.fxid[i], keys[i]) << i;
            if (keys[i]) {
                EXPECT_EQ(n.fxval[i], vals[i]) << i;
            }
        }
        EXPECT_STREQ(descr[getdscr("era2 Emberland")], "A land of embers.");
        EXPECT_STREQ(descr[getdscr("brief2 Emberland")], "Embers.");
        std::vector<int> withnew = playable0;
        withnew.push_back(70);
        EXPECT_EQ(modcontent::playable(), withnew);
        // Nation 0 lost its start sites and its second hero.
        for (int i = 0; i < NATFX && nation[0].fxid[i]; i++) {
            EXPECT_NE(nation[0].fxid[i], 52) << i;
            EXPECT_NE(nation[0].fxid[i], 140) << i;
        }
        // The first entry of nation 0 is still in place, so the two removals did not empty the
        // list.
        EXPECT_EQ(nation[0].fxid[0], 90);

        disablemod("big.sm");
        updatemods();
        expectsame(before, snapshot());
        EXPECT_EQ(modcontent::playable(), playable0);
        EXPECT_EQ(findspellname("Ember Rain"), -1);
        EXPECT_EQ(getdscr("era2 Emberland"), 0);

        // The table copies are taken in the first round; after that nothing
        // the mod made is left behind.
        if (round == 0) {
            live = mymemtab.livebytes;
        } else {
            EXPECT_EQ(mymemtab.livebytes, live) << round;
        }
    }
}

}  // namespace
