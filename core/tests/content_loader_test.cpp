// The content loader on small texts: what a row line and its fields put
// into the tables, and that every fault names its file and line.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/content/armor.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/namelist.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/weapon.h"

namespace {

// One content file held in memory, as the name that error messages quote and the whole text. It
// owns both strings, because load() passes on only pointers into them.
struct srcfile {
    std::string file, text;
};

// Feeds in-memory texts to the loader in the order given. The contentsource entries borrow c_str()
// pointers from files, so files has to stay alive and unchanged until loadcontentfrom() returns.
void load(const std::vector<srcfile> &files)
{
    std::vector<contentsource> src;
    for (const auto &f : files) src.push_back({f.file.c_str(), f.text.c_str()});
    loadcontentfrom(src.data(), int(src.size()));
}

// Rows 5 and 6 share the name Bite on purpose: row 5 sets flags=mundane, while row 6 keeps the
// default flags, which include WF_STR. That lets the tests see which of the two a name picks. The
// indented last line continues row 8.
const char *weapons =
    "# a comment line\n"
    "0 \"Nothing\" dmg=0 len=0\n"
    "1 \"Spear\" dmg=3 len=4 sound=12 rcost=1 polearm=1\n"
    "5 \"Bite\" dmg=4 len=0 flags=mundane   # no strength bonus\n"
    "6 \"Bite\" dmg=6 len=0\n"
    "7 \"Venom\" dmg=10 dt=poison flags=mundane\n"
    "8 \"Sting\" dmg=2\n"
    "    secondaryalways=\"Venom\" flyspr=-1\n";

const char *armors =
    "0 \"Nothing\"\n"
    "2 \"Shield\" shield=15 def=3 enc=1 type=shield rcost=2 shieldwall=1\n"
    "5 \"Leather Cuirass\" body=8 arms=4 legs=4\n";

// References are written both ways here, "Spear" by name and 5 by number, and "bite" differs in
// case from the weapon rows. The Wolf has no sprite field, so its default can be checked.
const char *monsters =
    "0 \"no one\"\n"
    "1 \"Warrior\" sprite=78 enc=3 weapons=\"Spear\",5 armors=\"Shield\"\n"
    "2 \"Wolf\" hp=12 size=2 weapons=\"bite\" flags=animal,forestsurvival fear=5\n"
    "3 \"Ghoul\" flags=undead flags2=goodundeadleader shapechange=\"Wolf\"\n"
    "4 \"Priestess\" flags=holy,female restrictedgod=0\n";

// The second startsite repeats the first, which is legal for a nation although a unit row may not
// repeat an attribute such as fear. "Old Well" is defined in site.txt, which the fixture lists
// after nation.txt, so references have to resolve across files whatever their order.
const char *nations =
    "0 \"Testland\" epithet=\"Era of Tests\" short=\"Tst\" era=early color=0.5,0.25,1\n"
    "    units=\"Warrior\",\"Wolf\" coms=3 startcom=\"Ghoul\" startunitnbrs1=10\n"
    "    startsite=\"Old Well\" startsite=\"Old Well\"\n"
    "23 \"Special Monsters\"\n";

const char *sites =
    "0 \"No Site\"\n"
    "6 \"Old Well\" path=water level=1 rarity=2 homecom=\"Priestess\" homecom=\"Ghoul\" watergems=2\n";

const char *items =
    "0 \"No Item\"\n"
    "1 \"Spear of Tests\" constlevel=2 mainpath=earth mainlevel=2 secondarypath=fire secondarylevel=1\n"
    "    type=twohand weapon=\"Spear\" spell=\"Bolt\" fireres=5 ben=0x10\n";

const char *spells =
    "100 \"Bolt\" school=evocation path=fire pathlevel=1 effect=2 restricted=5\n";

// Builds a new set of texts on each call, so a caller can swap one out without touching the
// others. The names have stray spaces around commas, and two description keys stand directly above
// one text, to exercise trimming and sharing.
std::vector<srcfile> fixture()
{
    return {{"weapon.txt", weapons}, {"armor.txt", armors}, {"monster.txt", monsters},
            {"nation.txt", nations}, {"site.txt", sites},   {"item.txt", items},
            {"spell.txt", spells},   {"fort.txt", "1 \"Palisade\" def=100 buildtime=3\n"},
            {"names.txt", "list 0\nAnna, Bo ,Cai\nDag\nlist 40\nEro\n"},
            {"descr.txt", ":fortadmin\n:fortsupply\nShared\ntext.\n\nNext paragraph.\n:mon2\nA wolf.\n"}};
}

// Loads the fixture again before each test. The tables are globals, and some tests clear rows or
// move end rows, so a test must not depend on what an earlier one left behind.
class ContentLoader : public ::testing::Test {
protected:
    void SetUp() override { load(fixture()); }
};

TEST_F(ContentLoader, RowsTakeTheirDefaultsAndTheFieldsGiven)
{
    const monsterrow &w = monster[1];
    EXPECT_STREQ(w.name, "Warrior");
    EXPECT_EQ(w.sprite, 78);
    EXPECT_EQ(w.enc, 3);
    // From here to rcost the Warrior's text is silent, so these are the row defaults: ap 12, hp
    // 10, size 2, gcost 10 and rcost 1.
    EXPECT_EQ(w.ap, 12);
    EXPECT_EQ(w.hp, 10);
    EXPECT_EQ(w.size, 2);
    EXPECT_EQ(w.gcost, 10);
    EXPECT_EQ(w.rcost, 1);
    EXPECT_EQ(w.weapons[0], 1);
    // A number is stored as written. Row 5 stays 5, whereas the name "bite" would have led to row
    // 6. Unfilled slots hold 0, the number of the "Nothing" row.
    EXPECT_EQ(w.weapons[1], 5);
    EXPECT_EQ(w.weapons[2], 0);
    EXPECT_EQ(w.armors[0], 2);
    EXPECT_EQ(w.mflags, 0u);
    // A row without a sprite of its own gets a pair of its own.
    EXPECT_EQ(monster[2].sprite, 100 + 2 * 2);

    const weaponrow &s = weapon[1];
    EXPECT_EQ(s.dmg, 3);
    EXPECT_EQ(s.dt, DT_NORMAL);
    EXPECT_EQ(s.len, 4);
    EXPECT_EQ(s.nratt, 1);
    // The Spear's text has no flags field, so both default bits stay. A written flags field
    // replaces them instead of adding to them, which is how row 5 loses its strength bonus.
    EXPECT_EQ(s.wflags, WF_STR | WF_MUNDANE);
    EXPECT_EQ(s.sound, 12);
    EXPECT_EQ(s.flyspr, -1);
    // Attributes fill fxid and fxval side by side from slot 0, and an fxid of 0 marks the end of
    // the list.
    EXPECT_EQ(s.fxid[0], UFX_POLEARM);
    EXPECT_EQ(s.fxval[0], 1);
    EXPECT_EQ(s.fxid[1], 0);
    EXPECT_EQ(weapon[7].dt, DT_POISON);
    // secondaryalways stores the weapon number negated: "Venom" is row 7, so the field holds -7.
    EXPECT_EQ(weapon[8].secondaryeffect, -7);

    const armorrow &c = armor[5];
    // Protection values are packed from slot 0 as pairs of location and value: body 8, arms 4,
    // legs 4. The slot after them has location 0.
    EXPECT_EQ(c.prot[0].loc, LOC_BODY);
    EXPECT_EQ(c.prot[0].val, 8);
    EXPECT_EQ(c.prot[1].loc, LOC_ARMS);
    EXPECT_EQ(c.prot[2].loc, LOC_LEGS);
    EXPECT_EQ(c.prot[2].val, 4);
    EXPECT_EQ(c.prot[3].loc, 0);
    // The cuirass has no type field, so body armour is the default type.
    EXPECT_EQ(c.type, ARMTYPE_BODY);
    EXPECT_EQ(armor[2].fxid[0], UFX_SHIELDWALL);
}

TEST_F(ContentLoader, FlagsAttributesAndReferences)
{
    const monsterrow &wolf = monster[2];
    EXPECT_EQ(wolf.mflags, MF_ANIMAL | MF_FORESTSURVIVAL);
    EXPECT_EQ(wolf.weapons[0], 6);  // the strength weapon of the two called Bite
    EXPECT_EQ(wolf.fxid[0], UFX_FEAR);
    EXPECT_EQ(wolf.fxval[0], 5);

    const monsterrow &ghoul = monster[3];
    EXPECT_EQ(ghoul.mflags, MF_UNDEAD);
    // The ghoul's text asks only for goodundeadleader in flags2. The loader sets the unholy bit by
    // itself.
    EXPECT_EQ(ghoul.mflags2, MF2_GOODUNDEADLEADER | MF2_UNHOLY);
    EXPECT_EQ(ghoul.fxid[0], UFX_SHAPECHANGE);
    EXPECT_EQ(ghoul.fxval[0], 2);

    // A value that names a nation is stored as the nation + 100.
    EXPECT_EQ(monster[4].fxid[0], UFX_RESTRICTEDGOD);
    // Nation 0 becomes 0 + 100 = 100. The offset keeps it apart from a plain 0, which the loader
    // refuses as an attribute value.
    EXPECT_EQ(monster[4].fxval[0], 100);
    EXPECT_EQ(spell[100].fxid[0], SFX_RESTRICTED);
    // restricted=5 gives 5 + 100 = 105. The fixture has no row for nation 5, so a nation given by
    // number need not have one.
    EXPECT_EQ(spell[100].fxval[0], 105);

    const itemrow &it = item[1];
    EXPECT_STREQ(it.name, "Spear of Tests");
    EXPECT_EQ(it.constlevel, 2);
    EXPECT_EQ(it.mainpath, PATH_EARTH);
    EXPECT_EQ(it.secondarypath, PATH_FIRE);
    EXPECT_EQ(it.type, ICLASS_TWOHAND);
    // The weapon reference is turned into row number 1, but the spell reference below stays a
    // name. The name is still checked at load time, as the "Nova" case among the bad texts shows.
    EXPECT_EQ(it.wpn, 1);
    EXPECT_STREQ(it.spell1, "Bolt");
    EXPECT_STREQ(it.spell2, "");
    EXPECT_EQ(it.fxid[0], UFX_FIRERES);
    EXPECT_EQ(it.ab[0], 0x10u);
}

TEST_F(ContentLoader, NationRowsLayOutTheirListsAndRepeatKeys)
{
    const nationrow &n = nation[0];
    EXPECT_STREQ(n.name, "Testland");
    EXPECT_STREQ(n.epithet, "Era of Tests");
    EXPECT_STREQ(n.shortname, "Tst");
    EXPECT_EQ(n.era, ERA_EARLY);
    EXPECT_EQ(n.inuse, 0);
    EXPECT_FLOAT_EQ(n.color[2], 1.0f);
    // Units and commanders share one array: the unit numbers 1 and 2, the REC_COMS marker,
    // commander 3, then REC_END. Code walking the list has to watch for both markers.
    const int32_t rec[] = {1, 2, REC_COMS, 3, REC_END};
    for (int i = 0; i < 5; i++) EXPECT_EQ(n.rec[i], rec[i]) << i;
    EXPECT_EQ(n.fxid[0], LFX_STARTCOM);
    EXPECT_EQ(n.fxval[0], 3);
    // Attributes keep the order of the text. startcom took slot 0 and startunitnbrs1 comes before
    // the sites, so the two equal startsite entries land in slots 2 and 3, each holding site
    // number 6.
    EXPECT_EQ(n.fxid[2], LFX_STARTSITE);
    EXPECT_EQ(n.fxid[3], LFX_STARTSITE);
    EXPECT_EQ(n.fxval[3], 6);
    EXPECT_EQ(n.fxid[4], 0);

    // Rows the content leaves out are empty, with stems of their own.
    EXPECT_EQ(nation[70].inuse, NATIONUNUSED);
    EXPECT_STREQ(nation[70].filestem, "nation_70");
    // A nation without units or commanders still gets both markers, so a walk over its list ends
    // at once. Row 70 is also past 68, the highest number nation.txt accepts.
    EXPECT_EQ(nation[70].rec[0], REC_COMS);
    EXPECT_EQ(nation[70].rec[1], REC_END);
    EXPECT_EQ(nation[23].era, 0);

    const siterow &s = site[6];
    EXPECT_EQ(s.path, PATH_WATER);
    EXPECT_EQ(s.loc, SITELOC_DEFAULT);
    // The repeated homecom makes two entries in the order written, Priestess (4) before Ghoul (3),
    // and the closing 0 shows that nothing follows watergems.
    const int16_t kinds[] = {LFX_HOMECOM, LFX_HOMECOM, LFX_WATERGEMS, 0};
    const int32_t vals[] = {4, 3, 2, 0};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(s.fxid[i], kinds[i]) << i;
        EXPECT_EQ(s.fxval[i], vals[i]) << i;
    }
}

TEST_F(ContentLoader, EndRowsAndUnusedRows)
{
    // Each table marks its end row in its own way: a name, a sprite of -1, or a special value in
    // an ordinary field. A loop that stops on one of these breaks if the loader fills the row
    // differently.
    EXPECT_STREQ(monster[MONSTEREND].name, "end");
    EXPECT_EQ(monster[MONSTEREND].sprite, -1);
    EXPECT_EQ(weapon[WEAPONEND].dmg, ENDDMG);
    EXPECT_EQ(armor[ARMOREND].def, ENDDEF);
    EXPECT_EQ(item[ITEMEND].constlevel, ITEMENDLEVEL);
    EXPECT_EQ(item[0].constlevel, ITEMNONE);
    EXPECT_EQ(site[SITEEND].path, ENDPATH);
    EXPECT_STREQ(spell[SPELLEND].name, "end");
    EXPECT_EQ(spell[SPELLEND].researchlevel, -1);
    EXPECT_EQ(spell[SPELLEND].effect, EFF_END);
    EXPECT_EQ(fort[FORTS].pic, -1);
    // Unlike the monster and spell end rows, the fort end row has an empty name, so its pic of -1
    // is what tells it apart.
    EXPECT_STREQ(fort[FORTS].name, "");

    // Behind the end rows everything is zero.
    EXPECT_EQ(monster[MONSTEREND + 1].hp, 0);
    // A blank row before the end would have the default WF_STR and WF_MUNDANE bits here. Zero
    // shows that the defaults stop at the end row.
    EXPECT_EQ(weapon[WEAPONEND + 1].wflags, 0u);

    // Unused rows inside the table are blank and inert.
    EXPECT_STREQ(monster[500].name, "");
    // Blank means an empty name over ordinary defaults, not zeroed memory: hp is 10 here but 0
    // behind the end row.
    EXPECT_EQ(monster[500].hp, 10);
    EXPECT_EQ(site[300].rarity, -1);
    EXPECT_EQ(item[50].constlevel, ITEMUNUSED);
    EXPECT_EQ(spell[50].path[0], -1);
    EXPECT_EQ(spell[50].school, SCH_NONE);
    EXPECT_EQ(fort[1].unread, 999);
    EXPECT_STREQ(fort[1].mapfile, "hillfort.d3m");
}

TEST_F(ContentLoader, NameListsEndWithEnd)
{
    EXPECT_STREQ(namelist[0][0], "Anna");
    EXPECT_STREQ(namelist[0][1], "Bo");
    // A list runs on over line breaks: the first line gives entries 0 to 2, Dag is entry 3, and
    // "end" follows at 4.
    EXPECT_STREQ(namelist[0][3], "Dag");
    EXPECT_STREQ(namelist[0][4], "end");
    EXPECT_STREQ(namelist[40][1], "end");
    // List 27 is not in the text, yet it is closed at entry 0, so a reader stops at once.
    EXPECT_STREQ(namelist[27][0], "end");
}

TEST_F(ContentLoader, DescriptionKeysShareTheTextBehindThem)
{
    EXPECT_STREQ(descr[0], "no description available");
    EXPECT_STREQ(descr[1], ":fortadmin");
    EXPECT_STREQ(descr[2], ":fortsupply");
    // Keys and texts lie in one flat array, and a run of keys belongs to the next text. Within a
    // text a single line break becomes a space, and a blank line becomes a paragraph break.
    EXPECT_STREQ(descr[3], "Shared text.\n\nNext paragraph.");
    EXPECT_STREQ(descr[4], ":mon2");
    EXPECT_STREQ(descr[5], "A wolf.");
    EXPECT_STREQ(descr[6], ":end");
    // The fixture supplies no spell descriptions, so this table holds just its fallback text and
    // the end key.
    EXPECT_STREQ(spelldescr[0], "no description available");
    EXPECT_STREQ(spelldescr[1], ":end");
}

TEST_F(ContentLoader, NameLookups)
{
    EXPECT_EQ(name2mon("warrior"), 1);
    EXPECT_EQ(name2mon("WOLF"), 2);
    EXPECT_EQ(name2mon("Dragon"), -1);
    EXPECT_EQ(name2mon(""), -1);  // blank rows never match
    // Row 5 comes first in the table, but it lacks WF_STR, so the lookup passes it over for row 6.
    EXPECT_EQ(name2wpn("bite"), 6);
    EXPECT_EQ(name2wpn("venom"), 7);  // no strength row of that name: any row
    EXPECT_EQ(name2wpn("Sabre"), -1);
    EXPECT_EQ(name2wpn("BITE"), 6);  // the first letter in another case, either way
    EXPECT_EQ(name2wpn("spear"), 1);
    EXPECT_EQ(name2wpn("Venom"), 7);
    EXPECT_EQ(name2armor("leather cuirass"), 5);
    EXPECT_EQ(name2armor("Leather Cuirass"), 5);
    // The whole name has to match; the beginning of "Leather Cuirass" is not enough.
    EXPECT_EQ(name2armor("leather"), -1);
    EXPECT_EQ(name2armor("shield"), 2);
    EXPECT_EQ(name2armor("Plate"), -1);
    EXPECT_EQ(name2item("spear of tests"), 1);
    EXPECT_EQ(name2item("No Item"), 0);  // items are looked up from row 1
    // A missing item gives 0, where the other lookups give -1. Callers have to test item results
    // against 0.
    EXPECT_EQ(name2item("Crown"), 0);
    EXPECT_EQ(sitename2nr("old well"), 6);
    EXPECT_EQ(sitename2nr("New Well"), -1);
}

TEST_F(ContentLoader, RetermintionMovesTheEndToTheLastRow)
{
    // Moves the terminator from WEAPONEND to the last index, which opens the rows between them for
    // use. Lookups must then search up to the new end, and still stop there on a miss.
    retermweapons();
    EXPECT_EQ(weaponend(), MAXWEAPON - 1);
    EXPECT_STREQ(weapon[MAXWEAPON - 1].name, "end");
    EXPECT_EQ(weapon[WEAPONEND].dmg, 2);  // the old end row is a blank row now
    EXPECT_EQ(weapon[WEAPONEND].wflags, WF_STR | WF_MUNDANE);
    EXPECT_EQ(name2wpn("Nonesuch"), -1);
    EXPECT_EQ(name2wpn("spear"), 1);

    // A row a mod makes at the last index takes the end row's place.
    clearweapon(MAXWEAPON - 1);
    strcpy(weapon[MAXWEAPON - 1].name, "Last Blade");
    // The result changes from MAXWEAPON - 1 to MAXWEAPON without another retermweapons() call, so
    // it depends on what the last row holds. Code that loops up to weaponend() must therefore not
    // expect an end row to be there.
    EXPECT_EQ(weaponend(), MAXWEAPON);
    EXPECT_EQ(name2wpn("last blade"), MAXWEAPON - 1);

    retermarmors();
    EXPECT_EQ(armorend(), MAXARMOR - 1);
    EXPECT_EQ(armor[ARMOREND].type, ARMTYPE_BODY);

    retermmonsters();
    EXPECT_EQ(monsterend(), MAXMONSTER - 1);
    // The old end row had sprite -1. Left in place, that mark would still look like the end of the
    // table.
    EXPECT_EQ(monster[MONSTEREND].sprite, 0);
    EXPECT_EQ(monster[MONSTEREND].hp, 10);
    EXPECT_EQ(name2mon("wolf"), 2);

    retermsites();
    EXPECT_EQ(siteend(), MAXSITE - 1);
    EXPECT_EQ(site[MAXSITE - 1].level, ENDPATH);
    EXPECT_EQ(site[MAXSITE - 1].rarity, ENDPATH);
    // The old end row now has the rarity of an unused site, -1, in place of its end mark.
    EXPECT_EQ(site[SITEEND].rarity, -1);
    EXPECT_EQ(sitename2nr("Old Well"), 6);
}

TEST_F(ContentLoader, RowDefaultsKeepWhatTheyMust)
{
    // Both values differ from what the text loaded or left, so finding them after clearweapon()
    // proves they were kept and not set again. The text's len=4 and sound=12 do fall back, to 1
    // and 7.
    weapon[1].rcost = 7;
    weapon[1].spare1 = 3;
    clearweapon(1);
    EXPECT_STREQ(weapon[1].name, "");
    EXPECT_EQ(weapon[1].rcost, 7);
    EXPECT_EQ(weapon[1].spare1, 3);
    EXPECT_EQ(weapon[1].len, 1);
    EXPECT_EQ(weapon[1].sound, 7);

    monsterrow &m = monster[2];
    // The two modes split the work: MONDEF_STATS resets stats, flags and attributes but leaves
    // name and weapons, and MONDEF_EQUIP clears the weapons.
    clearmonster(2, MONDEF_STATS);
    EXPECT_STREQ(m.name, "Wolf");
    EXPECT_EQ(m.weapons[0], 6);
    EXPECT_EQ(m.hp, 10);
    EXPECT_EQ(m.mflags, 0u);
    EXPECT_EQ(m.fxid[0], 0);
    clearmonster(2, MONDEF_EQUIP);
    EXPECT_EQ(m.weapons[0], 0);

    // The name and flightframes outlive clearspell(), while the restricted attribute is dropped
    // and the second path goes back to -1, meaning none.
    spell[100].flightframes = 4;
    clearspell(100);
    EXPECT_STREQ(spell[100].name, "Bolt");
    EXPECT_EQ(spell[100].flightframes, 4);
    EXPECT_EQ(spell[100].range, 5025);
    EXPECT_EQ(spell[100].path[1], -1);
    EXPECT_EQ(spell[100].fxid[0], 0);
}

TEST(ContentLoaderDeath, SpellRowsOutsideTheTableAreFatal)
{
    // MAXSPELL is the first index past the table, and -1 the last one before it. EXPECT_EXIT runs
    // the call in a child process, so the exit does not end the test program.
    EXPECT_EXIT(clearspell(MAXSPELL), ::testing::ExitedWithCode(1), "clearspell");
    EXPECT_EXIT(clearspell(-1), ::testing::ExitedWithCode(1), "clearspell");
}

// Every fault names the file and the line; the rest of the fixture is sound.
struct badcase {
    const char *file;
    const char *text;
    // A regular expression searched for in the error output, not an exact text; the case of the
    // overlong name relies on this with its ".*".
    const char *message;
};

const badcase badcases[] = {
    {"monster.txt", "0 \"no one\"\n1 \"X\" hpp=3\n", "monster.txt:2: unknown field 'hpp'"},
    {"monster.txt", "1768 \"X\"\n", "monster.txt:1: row number: 1768 is outside 0..1767"},
    {"monster.txt", "1 \"X\"\n\n1 \"Y\"\n", "monster.txt:3: row 1 given twice"},
    {"monster.txt", "1 \"Abcdefghijklmnopqrstuvwxyzabcdefghij\"\n", "monster.txt:1: name .* longer than 35"},
    {"monster.txt", "1 \"X\"\n  hp=4\n  weapons=\"Sabre\"\n", "monster.txt:3: no weapon called \"Sabre\""},
    {"monster.txt", "1 \"X\" fear=0\n", "monster.txt:1: attribute fear: a value of 0 is no attribute"},
    {"monster.txt", "1 \"X\" fear=2 fear=3\n", "monster.txt:1: attribute fear given twice"},
    {"monster.txt", "1 \"X\" flags=undead,winged\n", "monster.txt:1: flags: unknown flag 'winged'"},
    {"monster.txt", "1 \"X\" size=7\n", "monster.txt:1: size: 7 is outside 1..6"},
    {"monster.txt", "1 \"X\" hp=0\n", "monster.txt:1: hp: 0 is outside 1..9999"},
    {"monster.txt", "1 \"X\" hp=ten\n", "monster.txt:1: hp: 'ten' is not a number"},
    {"monster.txt", "1 \"X\" hp=3 hp=4\n", "monster.txt:1: hp given twice"},
    {"monster.txt", "1 \"X\" hp 3\n", "monster.txt:1: expected key=value, found 'hp'"},
    {"monster.txt", "1 \"X\nhp=3\n", "monster.txt:1: unterminated quote"},
    {"monster.txt", "  hp=3\n1 \"X\"\n", "monster.txt:1: a field before the first row"},
    {"monster.txt", "1 hp=3\n", "monster.txt:1: expected a quoted name after the row number"},
    {"monster.txt", "x \"X\"\n", "monster.txt:1: a row starts with its number"},
    {"monster.txt", "1 \"X\" hp=\"Wolf\"\n", "monster.txt:1: hp takes a number, not a name"},
    {"monster.txt", "1 \"X\" flags2=goodleader,poorleader\n", "monster.txt:1: more than one leadership"},
    {"monster.txt", "1 \"X\"\n  shapechange=\"Nobody\"\n", "monster.txt:2: no unit type called \"Nobody\""},
    {"monster.txt",
     "1 \"X\" fireres=1 coldres=1 shockres=1 poisonres=1 fear=1 awe=1 standard=1 berserk=1 eyes=1 blind=1\n"
     "  spy=1 assassin=1 healer=1 castledef=1 douse=1\n",
     "monster.txt:2: more than 14 attributes"},
    {"nation.txt", "0 \"N\" era=4\n", "nation.txt:1: era: 4 is outside 0..3"},
    {"nation.txt", "0 \"N\" short=\"Toolong8\"\n", "nation.txt:1: short: \"Toolong8\" is longer than 7"},
    {"nation.txt", "0 \"N\"\n  units=\"Wolf\"\n  coms=\"Lord\"\n", "nation.txt:3: no unit type called \"Lord\""},
    {"nation.txt", "0 \"N\" color=1,2,0\n", "nation.txt:1: color: 2 is outside 0..1"},
    {"nation.txt", "69 \"N\"\n", "nation.txt:1: row number: 69 is outside 0..68"},
    {"item.txt", "3 \"Orb\" spell=\"Nova\"\n", "item.txt:1: no spell called \"Nova\""},
    {"item.txt", "3 \"Orb\" secondarylevel=2\n", "item.txt:1: a secondary level without a secondary path"},
    {"spell.txt", "5 \"S\" restricted=\"Atlantis\"\n", "spell.txt:1: no nation called \"Atlantis\""},
    {"site.txt", "7 \"S\" homecom=5,6\n", "site.txt:1: attribute homecom takes one value"},
    {"armor.txt", "3 \"A\" body=1 body=2 body=3 head=1 head=2 arms=1 legs=1\n",
     "armor.txt:1: more than 6 protection values"},
    {"names.txt", "Anna\n", "names.txt:1: names before the first \"list\" line"},
    {"names.txt", "list 3\nAnna, end\n", "names.txt:2: \"end\" cannot be a name"},
    {"names.txt", "list 3\nAnna,,Bo\n", "names.txt:2: empty name"},
    {"names.txt", "list 50\n", "names.txt:1: list: 50 is outside 0..49"},
    {"descr.txt", "Text first\n", "descr.txt:1: a text before the first key"},
    {"descr.txt", ":mon1\nText\n:mon2\n", "descr.txt:3: a key without a text"},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of badcase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const badcase &c, std::ostream *os) { *os << c.file << ": " << c.message; }

class BadContent : public ::testing::TestWithParam<badcase> {};

TEST_P(BadContent, EndsTheProgramWithFileAndLine)
{
    const badcase &c = GetParam();
    std::vector<srcfile> files = fixture();
    bool replaced = false;
    for (auto &f : files)
        if (f.file == c.file) {
            // Replacing a text also removes rows that other files name, such as the Warrior in
            // nation.txt. The case passes only if its own fault is still the one reported.
            f.text = c.text;
            replaced = true;
        }
    if (!replaced) files.push_back({c.file, c.text});
    // load() runs in the child process, so the broken content never reaches the tables of the test
    // program.
    EXPECT_EXIT(load(files), ::testing::ExitedWithCode(1), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(badcases),
                         [](const ::testing::TestParamInfo<badcase> &info) {
                             // googletest wants unique names of letters, digits and underscores.
                             // The part before the dot plus the index gives that: the first case,
                             // in monster.txt, becomes "monster0".
                             std::string f = info.param.file;
                             return f.substr(0, f.find('.')) + std::to_string(info.index);
                         });

// Needs no loaded content, as it only queries the vocabularies. The field words are copied by
// hand, so a field added to the loader has to be added here too. The unit list mixes words of
// monsters, weapons, armour and items because they share one vocabulary.
TEST(ContentVocabulary, NoFieldNameHidesAnAttribute)
{
    // The loader tries fields before attributes; a clash would make an
    // attribute impossible to write. These are the field words per table.
    const struct {
        fxvocab vocab;
        std::vector<const char *> fields;
    } tables[] = {
        {FXVOCAB_UNIT,
         {"sprite", "ap", "mapmove", "size", "hp", "prot", "str", "enc", "prec", "att", "def", "mr", "mor",
          "weapons", "armors", "gcost", "rcost", "flags", "flags2", "dmg", "dt", "len", "range", "nratt", "ammo",
          "secondary", "secondaryalways", "flyspr", "flyframes", "explspr", "explframes", "sound", "head", "body",
          "arms", "legs", "shield", "all", "type", "constlevel", "mainpath", "mainlevel", "secondarypath",
          "secondarylevel", "pic", "weapon", "armor", "spell", "battlespell", "ben", "ben2", "aff"}},
        {FXVOCAB_LAND,
         {"path", "level", "rarity", "loc", "epithet", "short", "stem", "era", "color", "units", "coms"}},
        {FXVOCAB_SPELL,
         {"school", "researchlevel", "path", "pathlevel", "fatiguecost", "aoe", "effect", "range", "precision",
          "damage", "nreff", "flightspr", "flightframes", "explspr", "explframes", "spec", "nextspell", "sound"}},
    };
    for (const auto &t : tables)
        for (const char *f : t.fields) EXPECT_EQ(findfxname(t.vocab, f), nullptr) << f;

    // Every vocabulary names each id once and each word once.
    for (fxvocab v : {FXVOCAB_UNIT, FXVOCAB_LAND, FXVOCAB_SPELL}) {
        int n;
        const fxname *w = fxnames(v, &n);
        for (int i = 0; i < n; i++) {
            // Comparing addresses catches duplicates: if two entries shared a word, the lookup
            // could return only one of them, and the check would fail for the other.
            EXPECT_EQ(findfxname(v, w[i].name), &w[i]) << w[i].name;
            EXPECT_EQ(findfxid(v, w[i].id), &w[i]) << w[i].id;
            // An id of 0 would read as the end of a row's attribute list.
            EXPECT_GT(w[i].id, 0);
            EXPECT_LE(w[i].id, 500);
        }
    }
    // The same number means different things in different vocabularies.
    EXPECT_STREQ(findfxid(FXVOCAB_UNIT, 13)->name, "earthboost");
    EXPECT_STREQ(findfxid(FXVOCAB_LAND, 13)->name, "gold");
}

}  // namespace
