/*
 * Applies short mod texts about unit types and compares the resulting rows, logs and output with
 * what the commands should give. A typical test opens type 2000 with #newmonster, passes the text
 * to apply and reads the row back, with small helpers that turn attributes, slots and magic rows
 * into plain values. Each application starts from the built-in tables again, so a text has to
 * define whatever it uses. Fatal commands are run in child processes, and the last test edits a
 * row directly through setmonattr and removeres.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/content/armor.h"
#include "core/content/descrlookup.h"
#include "core/content/fxids.h"
#include "core/mods/modtables.h"
#include "core/mods/monedit.h"
#include "core/content/monster.h"
#include "core/tests/modfixture.h"
#include "core/content/weapon.h"
#include "core/mods/sprites.h"

using ModUnits = ModTables;

// The value of attribute id of a unit type, 0 when absent.
static int attr(int mnr, int id)
{
    const monsterrow &m = monster[mnr];
    // The list ends at the first id of 0. An entry that holds 0 and a missing entry both give 0,
    // so a test that expects 0 cannot tell them apart.
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++)
        if (m.fxid[i] == id) return m.fxval[i];
    return 0;
}

// Gives n slots as text, empty ones included, so that one comparison covers the order, the values
// and the free slots, as in "601,0".
static std::string list(const int16_t *v, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

// Gives the rows of one unit type in table order, up to the row whose mnr is -1. Repeated rows
// show up as often as they are stored, which lets a test tell replacing from adding.
static std::string magicrows(int mnr)
{
    std::string s;
    for (int i = 0; i < MAXMONMAGIC && monmagictab[i].mnr != -1; i++)
        if (monmagictab[i].mnr == mnr)
            s += "(" + std::to_string(monmagictab[i].path) + "," + std::to_string(monmagictab[i].level) + ")";
    return s;
}

TEST_F(ModUnits, NewTypesStartFromTheDefaultsWithSpritesOfTheirOwn)
{
    int high = 0;
    for (int i = 0; i < monsterend(); i++) high = std::max(high, int(monster[i].sprite));
    apply("#newmonster 2000\n#name \"Marsh Walker\"\n#end\n#newmonster 2001\n#end\n");
    const monsterrow &m = monster[2000];
    EXPECT_STREQ(m.name, "Marsh Walker");
    EXPECT_EQ(m.ap, 12);
    EXPECT_EQ(m.mapmove, 2);
    EXPECT_EQ(m.size, 2);
    EXPECT_EQ(m.hp, 10);
    EXPECT_EQ(m.prot, 0);
    EXPECT_EQ(m.str, 10);
    EXPECT_EQ(m.mor, 10);
    EXPECT_EQ(m.gcost, 10);
    EXPECT_EQ(m.rcost, 1);
    EXPECT_EQ(m.mflags, 0u);
    EXPECT_EQ(m.mflags2, 0u);
    EXPECT_EQ(m.weapons[0], 0);
    EXPECT_EQ(m.fxid[0], 0);
    // A type owns two sprite numbers in a row, its own and the next. If the highest built-in
    // sprite were 500, the first new type would get 502 and the second 504, with 501 left as the
    // second sprite of the built-in type.
    EXPECT_EQ(m.sprite, high + 2);
    EXPECT_EQ(monster[2001].sprite, high + 4);
    EXPECT_EQ(name2mon("marsh walker"), 2000);
    EXPECT_EQ(monsterend(), MAXMONSTER - 1);
    std::string l = log();
    EXPECT_NE(l.find(" Parsing Units "), std::string::npos);
    EXPECT_NE(l.find("New monster 2001\n  New sprite " + std::to_string(high + 4) + "\n"), std::string::npos) << l;
    EXPECT_NE(l.find("  #name monster 2000 'Marsh Walker'\n"), std::string::npos) << l;

    // Applied again, the numbering starts again from the built-in sprites.
    apply("#newmonster 2002\n#end\n");
    EXPECT_EQ(monster[2002].sprite, high + 2);
    // Type 2000 came from the earlier mod, and its row is empty again.
    EXPECT_EQ(monster[2000].name[0], 0);
}

// A number out of range can leave the default, as "#hp 0" leaves 10, or be brought to the limit,
// as "#mapmove 150" gives 100. #mcost writes the same field as #gcost but with a lower limit: it
// refuses 5000, while #gcost takes 9999.
TEST_F(ModUnits, StatisticsTakeOnlyValuesInTheirRange)
{
    static const struct {
        const char *cmds;
        int16_t monsterrow::*field;
        int want;
    } cases[] = {
        {"#ap 2", &monsterrow::ap, 2},          {"#ap 1", &monsterrow::ap, 12},
        {"#ap 100", &monsterrow::ap, 12},       {"#gcost 9999", &monsterrow::gcost, 9999},
        {"#gcost -1", &monsterrow::gcost, 10},  {"#rcost 40", &monsterrow::rcost, 40},
        {"#mapmove 0", &monsterrow::mapmove, 0}, {"#mapmove 150", &monsterrow::mapmove, 100},
        {"#mapmove 99", &monsterrow::mapmove, 99}, {"#mapmove -1", &monsterrow::mapmove, 2},
        {"#size 6", &monsterrow::size, 6},      {"#size 7", &monsterrow::size, 2},
        {"#size 0", &monsterrow::size, 2},      {"#hp 9999", &monsterrow::hp, 9999},
        {"#hp 0", &monsterrow::hp, 10},         {"#prot 99", &monsterrow::prot, 99},
        {"#prot 100", &monsterrow::prot, 0},    {"#str 0", &monsterrow::str, 10},
        {"#str 1", &monsterrow::str, 1},        {"#enc 0", &monsterrow::enc, 0},
        {"#prec 30", &monsterrow::prec, 30},    {"#att 99", &monsterrow::att, 99},
        {"#def 5", &monsterrow::def, 5},        {"#mr 0", &monsterrow::mr, 10},
        {"#mr 18", &monsterrow::mr, 18},        {"#mor 0", &monsterrow::mor, 0},
        {"#mor 50", &monsterrow::mor, 50},      {"#mcost 300", &monsterrow::gcost, 300},
        {"#mcost 5000", &monsterrow::gcost, 10}, {"#hp many", &monsterrow::hp, 10},
    };
    for (auto &c : cases) {
        apply(std::string("#newmonster 2000\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(monster[2000].*c.field, c.want) << c.cmds;
    }
}

// Both flag words are compared whole, so a keyword that sets one bit too many fails. #undead and
// #demon also set MF2_UNHOLY in the second word, and the short #needn shows that five letters are
// enough for #neednoteat.
TEST_F(ModUnits, FlagKeywordsSetTheirBits)
{
    static const struct {
        const char *kw;
        uint32_t f1, f2;
    } cases[] = {
        {"coldblood", MF_COLDBLOOD, 0},
        {"mounted", MF_MOUNTED, 0},
        {"amphibian", MF_AMPHIBIAN, 0},
        {"aquatic", MF_AQUATIC, 0},
        {"pooramphibian", MF_POORAMPHIBIAN, 0},
        {"forestsurvival", MF_FORESTSURVIVAL, 0},
        {"swampsurvival", MF_SWAMPSURVIVAL, 0},
        {"wastesurvival", MF_WASTESURVIVAL, 0},
        {"mountainsurvival", MF_MOUNTAINSURVIVAL, 0},
        {"flying", MF_FLYING, 0},
        {"female", MF_FEMALE, 0},
        {"neednoteat", MF_NEEDNOTEAT, 0},
        {"needn", MF_NEEDNOTEAT, 0},
        {"heat", MF_HEAT, 0},
        {"cold", MF_COLD, 0},
        {"trample", MF_TRAMPLE, 0},
        {"immobile", MF_IMMOBILE, 0},
        {"immortal", MF_IMMORTAL, 0},
        {"holy", MF_HOLY, 0},
        {"illusion", MF_ILLUSION, 0},
        {"ethereal", MF_ETHEREAL, 0},
        {"inanimate", MF_INANIMATE, 0},
        {"magicbeing", 0, MF2_MAGICBEING},
        {"undead", MF_UNDEAD, MF2_UNHOLY},
        {"demon", MF_DEMON, MF2_UNHOLY},
        {"noheal", MF_NOHEAL, 0},
        {"animal", MF_ANIMAL, 0},
        {"heal", MF_HEAL, 0},
        {"stealthy", MF_STEALTHY, 0},
        {"noitem", MF_NOITEM, 0},
    };
    // One new type for each keyword, all in one mod.
    std::string text;
    int n = 0;
    // The case at index n gets type 2000 + n. The loop below counts the same way, so both must run
    // over the table in the same order.
    for (auto &c : cases) text += "#newmonster " + std::to_string(2000 + n++) + "\n#" + c.kw + "\n#end\n";
    apply(text);
    n = 0;
    for (auto &c : cases) {
        EXPECT_EQ(monster[2000 + n].mflags, c.f1) << c.kw;
        EXPECT_EQ(monster[2000 + n].mflags2, c.f2) << c.kw;
        n++;
    }
}

// A command replaces the bit of its own group: #goodleader then #expertleader leaves just the
// expert bit. The level without a bit is "ok" for plain leaders but "no" for magic and undead
// leaders, so #okleader and #nomagicleader both bring their group back to 0.
TEST_F(ModUnits, LeadershipGroupsHoldOneBitEach)
{
    static const struct {
        const char *cmds;
        uint32_t want;
    } cases[] = {
        {"#goodleader", MF2_GOODLEADER},
        {"#goodleader\n#expertleader", MF2_EXPERTLEADER},
        {"#superiorleader\n#okleader", 0},
        {"#noleader", MF2_NOLEADER},
        {"#poorleader", MF2_POORLEADER},
        {"#expertleadership", MF2_EXPERTLEADER},  // ten letters decide
        {"#superiorleaders", MF2_SUPERIORLEADER},
        {"#poormagicleader\n#goodmagicleader", MF2_GOODMAGICLEADER},
        {"#okmagicleader", MF2_OKMAGICLEADER},
        {"#expertmagicleader\n#nomagicleader", 0},
        {"#superiormagicleader", MF2_SUPERIORMAGICLEADER},
        {"#poorundeadleader", MF2_POORUNDEADLEADER},
        {"#okundeadleade", MF2_OKUNDEADLEADER},
        {"#goodundeadleade", MF2_GOODUNDEADLEADER},
        {"#expertundeadleader\n#superiorundeadleader", MF2_SUPERIORUNDEADLEADER},
        {"#superiorundeadleader\n#noundeadleader", 0},
        // The three groups are independent.
        {"#goodleader\n#poormagicleader\n#expertundeadleader",
         MF2_GOODLEADER | MF2_POORMAGICLEADER | MF2_EXPERTUNDEADLEADER},
        {"#magicbeing\n#goodleader\n#noleader", MF2_MAGICBEING | MF2_NOLEADER},
    };
    for (auto &c : cases) {
        apply(std::string("#newmonster 2000\n") + c.cmds + "\n#end\n");
        // Comparing the whole word shows bits left over from an earlier command as well as bits
        // lost from outside the group, such as MF2_MAGICBEING.
        EXPECT_EQ(monster[2000].mflags2, c.want) << c.cmds;
    }
}

// Some commands cut a large number to a limit (#fear 30 gives 20), others refuse it
// (#restrictedgod 80 gives nothing). A few shift it: #eyes stores the number less 2, so 3 gives 1,
// and 5000, cut to 1000, gives 998. #restrictedgod adds 100, so 5 gives 105.
TEST_F(ModUnits, AttributeCommandsAndTheirLimits)
{
    static const struct {
        const char *cmds;
        // For #gemprod and #magicboost the first number picks the attribute and the second is its
        // value, so id differs between cases of one command: "#gemprod 3" goes to UFX_EARTHGEMS
        // and "#gemprod 7" to UFX_BLOODSLAVES.
        int id, want;
    } cases[] = {
        {"#iceprot", UFX_ICEPROT, 2},
        {"#regeneration 150", UFX_REGENERATION, 100},
        {"#regeneration 0", UFX_REGENERATION, 0},
        {"#regeneration", UFX_REGENERATION, 0},  // a missing number is ignored
        {"#fear -5", UFX_FEAR, 0},
        {"#fear 0", UFX_FEAR, 5},
        {"#fear 30", UFX_FEAR, 20},
        {"#fear 2147483647", UFX_FEAR, 20},
        {"#berserk 20", UFX_BERSERK, 10},
        {"#stealthy 30", UFX_STEALTH, 30},
        {"#stealthy", UFX_STEALTH, 0},
        {"#stealthy 30\n#stealthy 2000", UFX_STEALTH, 0},
        {"#spy", UFX_SPY, 1},
        {"#assassin", UFX_ASSASSIN, 1},
        {"#itemslots 12\n#noitem", UFX_ITEMSLOTS, 0},
        {"#itemslots 12", UFX_ITEMSLOTS, 12},
        {"#itemslots -1", UFX_ITEMSLOTS, 0},
        {"#poisonarmor", UFX_POISONARMOR, 5},
        {"#blind", UFX_BLIND, 1},
        {"#eyeloss", UFX_EYELOSS, 1},
        {"#horrormark", UFX_HORRORMARK, 5},
        {"#entangle", UFX_ENTANGLE, 1},
        {"#sailing", UFX_SAILING, 999},
        {"#eyes 2", UFX_EYES, 0},
        {"#eyes 3", UFX_EYES, 1},
        {"#eyes -2", UFX_EYES, -4},
        {"#eyes -3", UFX_EYES, 0},
        {"#eyes 5000", UFX_EYES, 998},
        {"#fireshield 150", UFX_FIRESHIELD, 100},
        {"#poisoncloud 0", UFX_POISONCLOUD, 0},
        {"#poisoncloud 1", UFX_POISONCLOUD, 1},
        {"#diseasecloud 7", UFX_DISEASECLOUD, 7},
        {"#awe 11", UFX_AWE, 10},
        {"#animalawe 3", UFX_ANIMALAWE, 3},
        {"#animalawe 3", UFX_AWE, 0},
        {"#douse 12", UFX_DOUSE, 10},
        {"#ambidextrous 30", UFX_AMBIDEXTROUS, 25},
        {"#supplybonus -20000", UFX_SUPPLYBONUS, -10000},
        {"#supplybonus 40", UFX_SUPPLYBONUS, 40},
        {"#pillagebonus -5", UFX_PILLAGEBONUS, 0},
        {"#pillagebonus 20000", UFX_PILLAGEBONUS, 10000},
        {"#researchbonus 30", UFX_RESEARCHBONUS, 25},
        {"#researchbonus -30", UFX_RESEARCHBONUS, -25},
        {"#forgebonus -600", UFX_FORGEBONUS, -500},
        {"#forgebonus 150", UFX_FORGEBONUS, 100},
        {"#healer 200", UFX_HEALER, 100},
        {"#standard 5", UFX_STANDARD, 5},
        {"#standard 500", UFX_STANDARD, 100},
        {"#gemprod 3 20", UFX_EARTHGEMS, 10},
        {"#gemprod 7 2", UFX_BLOODSLAVES, 2},
        {"#gemprod 8 2", UFX_HOLYBOOST, 0},
        {"#pathcost 9", UFX_PATHCOST, 0},
        {"#pathcost 10", UFX_PATHCOST, 10},
        {"#pathcost 5000", UFX_PATHCOST, 1000},
        {"#startsov 20", UFX_STARTSOV, 10},
        {"#startsov 0", UFX_STARTSOV, 0},
        {"#restrictedgod 5", UFX_RESTRICTEDGOD, 105},
        {"#restrictedgod 0", UFX_RESTRICTEDGOD, 100},
        {"#restrictedgod 80", UFX_RESTRICTEDGOD, 0},
        {"#nametype 120", UFX_NAMETYPE, 120},
        {"#nametype 99", UFX_NAMETYPE, 0},
        {"#nametype 150", UFX_NAMETYPE, 0},
        {"#magicboost 2 7", UFX_WATERBOOST, 5},
        {"#magicboost 8 -2", UFX_HOLYBOOST, -2},
        {"#magicboost 9 1", UFX_PATH9BOOST, 1},
        {"#magicboost 12 -9", UFX_MAGICBOOST, -5},
        {"#magicboost -1 3", UFX_MAGICBOOST, 0},
        {"#castledef 2000", UFX_CASTLEDEF, 1000},
        {"#maxage 0", UFX_MAXAGE, 1},
        {"#maxage 40000", UFX_MAXAGE, 30000},
        {"#startage -5", UFX_STARTAGE, -1},
        {"#startage 40000", UFX_STARTAGE, 30000},
        {"#startage 30", UFX_STARTAGE, 30},
        {"#older -40000", UFX_OLDER, -30000},
        {"#ressize 0", UFX_RESSIZE, 1},
        {"#ressize 200", UFX_RESSIZE, 100},
        // A value that comes to 0 removes the attribute.
        {"#supplybonus 40\n#supplybonus 0", UFX_SUPPLYBONUS, 0},
        {"#older 3\n#older x", UFX_OLDER, 3},
    };
    for (auto &c : cases) {
        apply(std::string("#newmonster 2000\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(attr(2000, c.id), c.want) << c.cmds;
    }
}

TEST_F(ModUnits, ResistancesOfAHundredAreImmunities)
{
    // A resistance of 100 sets the flag and does not write the attribute, which is why the 40 of
    // the earlier command is still there.
    apply("#newmonster 2000\n#fireres 40\n#fireres 100\n#end\n");
    EXPECT_TRUE(monster[2000].mflags & MF_FIREIMMUNE);
    EXPECT_EQ(attr(2000, UFX_FIRERES), 40);  // left in place
    apply("#newmonster 2000\n#fireres 100\n#fireres 50\n#end\n");
    // In the other order the lower number takes the immunity away and is stored itself, so here
    // the type does not hold both.
    EXPECT_FALSE(monster[2000].mflags & MF_FIREIMMUNE);
    EXPECT_EQ(attr(2000, UFX_FIRERES), 50);
    apply("#newmonster 2000\n#fireres -5000\n#end\n");
    EXPECT_EQ(attr(2000, UFX_FIRERES), -1000);

    static const struct {
        const char *kw;
        int id;
        uint32_t bit;
    } kinds[] = {
        {"coldres", UFX_COLDRES, MF_COLDIMMUNE},
        {"poisonres", UFX_POISONRES, MF_POISONIMMUNE},
        {"shockres", UFX_SHOCKRES, MF_SHOCKIMMUNE},
    };
    for (auto &k : kinds) {
        apply(std::string("#newmonster 2000\n#") + k.kw + " 250\n#end\n");
        EXPECT_EQ(monster[2000].mflags, k.bit) << k.kw;
        EXPECT_EQ(attr(2000, k.id), 0) << k.kw;
        apply(std::string("#newmonster 2000\n#") + k.kw + " 250\n#" + k.kw + " -15\n#end\n");
        // The weakness of -15 replaces the immunity: the flag goes and the number is kept.
        EXPECT_EQ(monster[2000].mflags, 0u) << k.kw;
        EXPECT_EQ(attr(2000, k.id), -15) << k.kw;
    }
}

TEST_F(ModUnits, WeaponsAndArmoursFillTheirSlots)
{
    // Put in front of each mod below, because every application starts from the built-in tables,
    // without the weapons and the armour defined here.
    const std::string arms = "#newweapon 600\n#name \"Modaxe\"\n#end\n#newweapon 601\n#name \"Club\"\n#end\n"
                             "#newarmor 200\n#name \"Cap\"\n#type 6\n#end\n";
    apply(arms + "#newmonster 2000\n#weapon \"modaxe\"\n#weapon 601\n#weapon \"Spear\"\n#weapon 21\n#weapon 1\n#end\n");
    // Five commands fill four slots: Spear is weapon 1, so the last command names a weapon the
    // type already has and is passed over. The order is that of the commands, not of the numbers.
    EXPECT_EQ(list(monster[2000].weapons, MONWPN), "600,601,1,21,0,0,0,0");
    EXPECT_NE(log().find("  Adding weapon modaxe = nr 600\n"), std::string::npos) << log();

    // 0 empties the list and starts the slots again; the later ones stay.
    apply(arms + "#newmonster 2000\n#weapon 600\n#weapon 601\n#weapon 1\n#end\n"
                 "#selectmonster 2000\n#weapon 0\n#weapon 21\n#end\n");
    // Weapon 21 takes the first slot from 600, while 601 and 1 keep theirs.
    EXPECT_EQ(list(monster[2000].weapons, 4), "21,601,1,0");

    // Names that no weapon has and numbers outside the table are passed over.
    apply(arms + "#newmonster 2000\n#weapon \"Nothing at all\"\n#weapon 1000\n#weapon sharp\n#weapon 601\n#end\n");
    // The word sharp without quotes is neither a name nor a number and is passed over like the
    // others, so 601 lands in the first slot.
    EXPECT_EQ(list(monster[2000].weapons, 2), "601,0");

    apply(arms + "#newmonster 2000\n#armor \"Cap\"\n#armor \"shield\"\n#armor \"Leather Cuirass\"\n"
                 "#armor \"Cap\"\n#end\n");
    EXPECT_EQ(list(monster[2000].armors, MONARM),
              "200," + std::to_string(name2armor("Shield")) + "," + std::to_string(name2armor("Leather Cuirass")));
    apply(arms + "#newmonster 2000\n#armor \"Cap\"\n#armor \"Shield\"\n#armor \"Nothing\"\n#armor \"Cap\"\n"
                 "#armor \"Nobody's\"\n#end\n");
    // An unknown name is logged as number 0 and leaves no entry, so the third slot is still 0
    // after five commands.
    EXPECT_EQ(list(monster[2000].armors, MONARM), "200," + std::to_string(name2armor("Shield")) + ",0");
    EXPECT_NE(log().find("  Adding armor Nothing = nr 0\n"), std::string::npos) << log();
}

TEST_F(ModUnits, CopiesOfOtherTypes)
{
    const int legion = name2mon("Legionnaire");
    ASSERT_GT(legion, 0);
    const monsterrow &from = monster[legion];
    apply("#newmonster 2000\n#copystats " + std::to_string(legion) + "\n#end\n");
    // m stays bound to the row, so after the next application it shows the values of that one
    // without being fetched again.
    const monsterrow &m = monster[2000];
    EXPECT_STREQ(m.name, from.name);
    EXPECT_EQ(m.enc, from.enc);
    EXPECT_EQ(list(m.weapons, MONWPN), list(from.weapons, MONWPN));
    EXPECT_NE(m.sprite, from.sprite);  // the sprite stays the new type's own
    // #name stands behind #copystats because the copy brings the name along.
    apply("#newmonster 2000\n#copystats " + std::to_string(legion) + "\n#name \"Copy\"\n#copyspr " +
          std::to_string(legion) + "\n#end\n");
    EXPECT_STREQ(m.name, "Copy");
    EXPECT_EQ(m.sprite, from.sprite);
    EXPECT_EQ(name2mon("Legionnaire"), legion);

    // Magic, flags, attributes and the description come along; a type
    // copied onto itself stays as it is.
    apply("#newmonster 2000\n#name \"Seer\"\n#magicskill 2 3\n#custommagic 384 50\n#flying\n#awe 2\n"
          "#descr \"Sees far.\"\n#copystats 2000\n#end\n"
          "#newmonster 2001\n#magicskill 0 1\n#copystats 2000\n#end\n");
    // Copying a type onto itself would lose the magic if the target's rows were cleared before the
    // source was read.
    EXPECT_EQ(magicrows(2000), "(2,3)(384,50)");
    // The (0,1) that 2001 had before the copy is gone: magic is replaced, not added to.
    EXPECT_EQ(magicrows(2001), "(2,3)(384,50)");
    EXPECT_STREQ(monster[2001].name, "Seer");
    EXPECT_EQ(monster[2001].mflags, MF_FLYING);
    EXPECT_EQ(attr(2001, UFX_AWE), 2);
    EXPECT_STREQ(descr[getmondscr(2001)], "Sees far.");

    // The end row's marker is no sprite to take.
    apply("#newmonster 2000\n#copyspr 2999\n#end\n");
    // 2999 is the end row, so the new type keeps the sprite it was given.
    EXPECT_GT(monster[2000].sprite, 0);
    EXPECT_EQ(monsterend(), MAXMONSTER - 1);
}

TEST_F(ModUnits, InnateMagic)
{
    apply("#newmonster 2000\n#magicskill 2 3\n#magicskill 2 20\n#magicskill 50 1\n#magicskill 50 0\n"
          "#magicskill 9 1\n#magicskill 53 1\n#custommagic 384 250\n#custommagic 100 50\n#custommagic 384 0\n#end\n");
    // The second skill in path 2 replaces the first and is cut from 20 to 10. Path 50 gets one row
    // per command, and its level 0 is raised to 1. Paths 9 and 53 and the mask 100 give no row.
    // For mask 384 the 250 is cut to 100, and the later 0 changes nothing.
    EXPECT_EQ(magicrows(2000), "(2,10)(50,1)(50,1)(384,100)");

    // A mask without any path bit could never give a level: refused.
    std::string out = applyout("#newmonster 2000\n#custommagic 32768 50\n#custommagic 33024 40\n#end\n");
    // 33024 is 32768 + 256, so a single path bit besides the high one is enough for the mask to be
    // taken.
    EXPECT_EQ(magicrows(2000), "(33024,40)");
    EXPECT_NE(out.find("#custommagic 32768 for unit type 2000 names no magic path"), std::string::npos) << out;

    apply("#newmonster 2000\n#magicskill 1 2\n#clearmagic\n#magicskill 3 1\n#end\n");
    EXPECT_EQ(magicrows(2000), "(3,1)");

    // clear keeps the name and the sprite.
    apply("#newmonster 2000\n#name \"Blank\"\n#hp 40\n#weapon 1\n#flying\n#awe 3\n#goodleader\n#magicskill 1 2\n"
          "#clear\n#end\n");
    const monsterrow &m = monster[2000];
    EXPECT_STREQ(m.name, "Blank");
    EXPECT_GT(m.sprite, 0);
    EXPECT_EQ(m.hp, 10);
    EXPECT_EQ(m.weapons[0], 0);
    EXPECT_EQ(m.mflags, 0u);
    EXPECT_EQ(m.mflags2, 0u);
    EXPECT_EQ(m.fxid[0], 0);
    EXPECT_EQ(magicrows(2000), "");

    // clearspec keeps the statistics and the magic.
    apply("#newmonster 2000\n#hp 40\n#flying\n#awe 3\n#magicskill 1 2\n#clearspec\n#end\n");
    EXPECT_EQ(m.hp, 40);
    EXPECT_EQ(m.mflags, 0u);
    EXPECT_EQ(m.fxid[0], 0);
    EXPECT_EQ(magicrows(2000), "(1,2)");
}

TEST_F(ModUnits, ShapesPointAtEachOther)
{
    const int legion = name2mon("Legionnaire");
    // Both new types are made first, so that 2001 exists when #shapechange writes the way back
    // into it.
    apply("#newmonster 2000\n#end\n#newmonster 2001\n#end\n"
          "#selectmonster 2000\n#shapechange 2001\n#secondshape \"legionnaire\"\n#firstshape 2001\n"
          "#secondtmpshape 0\n#end\n");
    EXPECT_EQ(attr(2000, UFX_SHAPECHANGE), 2001);
    EXPECT_EQ(attr(2001, UFX_SHAPECHANGE), 2000);
    EXPECT_EQ(attr(2000, UFX_SECONDSHAPE), legion);
    EXPECT_EQ(attr(legion, UFX_FIRSTSHAPE), 0);  // only shapechange goes both ways
    EXPECT_EQ(attr(2000, UFX_FIRSTSHAPE), 2001);
    // A shape of 0 is accepted and leaves no attribute, while a word or -1 given to a shape
    // command is fatal.
    EXPECT_EQ(attr(2000, UFX_SECONDTMPSHAPE), 0);
}

TEST_F(ModUnits, NamesAndDescriptions)
{
    apply("#newmonster 2000\n#name \"Reed Cat\"\n#nametype 120\n#descr \"Hunts in reeds.\"\n#end\n");
    // #nametype begins like #name and comes after it here, so a match on the shorter keyword would
    // disturb the name.
    EXPECT_STREQ(monster[2000].name, "Reed Cat");
    EXPECT_EQ(attr(2000, UFX_NAMETYPE), 120);
    EXPECT_STREQ(descr[getmondscr(2000)], "Hunts in reeds.");
    // Mod text is text, never a format.
    apply("#newmonster 2000\n#name \"%s%n%d\"\n#descr \"%s%n\"\n#end\n");
    EXPECT_STREQ(monster[2000].name, "%s%n%d");
    EXPECT_STREQ(descr[getmondscr(2000)], "%s%n");
    EXPECT_NE(log().find("'%s%n%d'"), std::string::npos);
}

TEST_F(ModUnits, SpriteImagesFromTheModDirectory)
{
    apply("#newmonster 2000\n#spr1 \"walker.tga\"\n#end\n#newmonster 2001\n#spr1 \"a.tga\"\n#spr2 \"b.tga\"\n#end\n");
    const int s0 = monster[2000].sprite, s1 = monster[2001].sprite;
    ASSERT_NE(replacementsprite(11, s0), nullptr);
    EXPECT_EQ(std::string(replacementsprite(11, s0)), moddir + "/walker.tga");
    // With #spr1 alone the one image serves both sprites of the type; #spr2 gives the second its
    // own.
    EXPECT_EQ(std::string(replacementsprite(11, s0 + 1)), moddir + "/walker.tga");
    EXPECT_EQ(std::string(replacementsprite(11, s1)), moddir + "/a.tga");
    EXPECT_EQ(std::string(replacementsprite(11, s1 + 1)), moddir + "/b.tga");
    std::string l = log();
    EXPECT_NE(l.find("#spr1 walker.tga for 2000 (" + std::to_string(s0) + ")\n"), std::string::npos) << l;
    EXPECT_NE(l.find("Replacing sprite 11 " + std::to_string(s0) + "\n"), std::string::npos) << l;

    // Names that could reach outside the mod directory are refused.
    std::string out = applyout("#newmonster 2000\n#spr1 \"../../etc/passwd\"\n#end\n"
                               "#newmonster 2001\n#spr2 \"/tmp/x.tga\"\n#end\n"
                               "#newmonster 2002\n#spr1 \"sub/ok.tga\"\n#end\n");
    EXPECT_EQ(replacementsprite(11, monster[2000].sprite), nullptr);
    // #spr2 belongs to the second sprite of the type, hence the + 1.
    EXPECT_EQ(replacementsprite(11, monster[2001].sprite + 1), nullptr);
    EXPECT_NE(replacementsprite(11, monster[2002].sprite), nullptr);
    EXPECT_NE(out.find("#spr1 ../../etc/passwd for unit type 2000"), std::string::npos) << out;
    EXPECT_NE(out.find("#spr2 /tmp/x.tga for unit type 2001"), std::string::npos) << out;

    // Restoring the tables removes the images.
    clearenabledmods();
    updatemods();
    EXPECT_EQ(replacementsprite(11, s0), nullptr);
}

TEST_F(ModUnits, BadCommandsEndTheProgram)
{
    static const struct {
        const char *text, *message;
    } cases[] = {
        {"#newmonster 1999", "Bad #newmonster command"},
        {"#newmonster 3000", "Bad #newmonster command"},
        {"#newmonster", "Bad #newmonster command"},
        {"#selectmonster 3000", "Bad #selectmonster command"},
        {"#selectmonster \"Nobody at all\"", "Bad #selectmonster command"},
        {"#newmonster 2000\n#name \"\"", "#name, empty name"},
        {"#newmonster 2000\n#spr1", "#spr1, no filename"},
        {"#newmonster 2000\n#spr2 walker.tga", "#spr2, no filename"},
        {"#newmonster 2000\n#copystats", "bad copystats"},
        {"#newmonster 2000\n#copyspr", "bad copyspr"},
        {"#newmonster 2000\n#hp", "bad hp for new monster"},
        {"#newmonster 2000\n#ap", "bad ap for new monster"},
        {"#newmonster 2000\n#mapmove", "bad mapmove for new monster"},
        {"#newmonster 2000\n#mcost", "bad mcost for new monster"},
        {"#newmonster 2000\n#mor", "bad mor for new monster"},
        {"#newmonster 2000\n#weapon", "bad weapon for new monster"},
        {"#newmonster 2000\n#armor 2", "bad armor for new monster"},
        {"#newmonster 2000\n#descr \"\"", "bad descr for new monster"},
        {"#newmonster 2000\n#shapechange 3000", "Bad #shapechange command"},
        {"#newmonster 2000\n#shapechange", "Bad #shapechange command"},
        {"#newmonster 2000\n#secondshape \"Nobody at all\"", "Bad #secondshape command"},
        {"#newmonster 2000\n#firstshape -1", "Bad #firstshape command"},
        {"#newmonster 2000\n#secondtmpshape x", "Bad #secondtmpshape command"},
    };
    // The child process ends at the faulty command, so the texts need no closing #end, and the
    // tables in this process stay as they were.
    for (auto &c : cases) EXPECT_EXIT(apply(c.text), testing::ExitedWithCode(1), c.message) << c.text;
    EXPECT_EXIT(removeres(3000, MF_FIREIMMUNE), testing::ExitedWithCode(1), "removeres: bad mnr");
    // This line was written by a child process, so it can be found here only because the log
    // outlives that process.
    EXPECT_NE(log().find("Nonexisting unit type: Nobody at all\n"), std::string::npos) << log();
}

TEST_F(ModUnits, AttributeListEdits)
{
    // No mod is applied here, so the test opens the table itself before it writes to rows
    // directly.
    openmodtable(MT_MONSTER);
    const int t = 2500;
    // Starts from an empty list, so that the slots below count from 0.
    clearmonster(t, MONDEF_ALL);
    // setmonattr returns the slot it used, or -1 when it did nothing.
    EXPECT_EQ(setmonattr(t, 105, 1), 0);
    EXPECT_EQ(setmonattr(t, 106, 2), 1);
    EXPECT_EQ(setmonattr(t, 107, 3), 2);
    EXPECT_EQ(setmonattr(t, 108, 4), 3);
    EXPECT_EQ(setmonattr(t, 106, 9), 1);  // an existing entry takes the value
    // Removing the second keeps the order of the other three.
    EXPECT_EQ(setmonattr(t, 106, 0), 1);
    const monsterrow &m = monster[t];
    EXPECT_EQ(list(m.fxid, 4), "105,107,108,0");
    // The three values are packed into one number: 1, 3 and 4 give 134. This shows that the values
    // moved up together with their ids.
    EXPECT_EQ(m.fxval[0] * 100 + m.fxval[1] * 10 + m.fxval[2], 100 + 30 + 4);
    EXPECT_EQ(setmonattr(t, 150, 0), -1);  // nothing to remove
    // An id of 0 marks the end of the list and so cannot be stored as an entry.
    EXPECT_EQ(setmonattr(t, 0, 5), -1);
    EXPECT_EQ(setmonattr(t, -4, 5), -1);
    EXPECT_EQ(setmonattr(3000, 105, 5), -1);
    EXPECT_EQ(setmonattr(-1, 105, 5), -1);
    // Three slots are taken, so ids 200 to 210 fill slots 3 to 13: 200 - 197 = 3 and 210 - 197 =
    // 13.
    for (int id = 200; id < 211; id++) EXPECT_EQ(setmonattr(t, id, 1), id - 197);
    EXPECT_EQ(setmonattr(t, 300, 1), -1);  // all fourteen taken

    // An entry that holds 0 counts as free.
    monster[t].fxval[5] = 0;
    // Slot 5 held id 202. It goes to 300 even though each of the fourteen slots still has an id.
    EXPECT_EQ(setmonattr(t, 300, 7), 5);

    monster[t].mflags = MF_FIREIMMUNE | MF_FLYING | MF_COLDIMMUNE;
    removeres(t, MF_FIREIMMUNE | MF_COLDIMMUNE);
    EXPECT_EQ(monster[t].mflags, MF_FLYING);
}
