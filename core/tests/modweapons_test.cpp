/*
 * Runs short mod scripts through the mod parser and checks what ends up in the weapon and armor
 * tables. Fixture helpers apply a script as text, or write named mod files and load them in a
 * given order. The tests then read weapon[] and armor[] directly, look rows up by name, and search
 * the log or captured output for messages. Commands that must end the program run in a child
 * process, so the remaining cases can go on. Both suite names are aliases of one fixture and share
 * its setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/content/armor.h"
#include "core/tests/modfixture.h"
#include "core/content/weapon.h"

using ModWeapons = ModTables;

// Only a name is given, so the other values checked must come from #newweapon itself. Refused
// commands in the next test fall back to the same values, such as damage 2 and sound 7, so a new
// default has to be changed in both places.
TEST_F(ModWeapons, ANewWeaponStartsFromTheDefaults)
{
    apply("#newweapon 600\n#name \"Hook\"\n#end\n");
    const weaponrow &w = weapon[600];
    EXPECT_STREQ(w.name, "Hook");
    EXPECT_EQ(w.dmg, 2);
    EXPECT_EQ(w.att, 0);
    EXPECT_EQ(w.dt, DT_NORMAL);
    EXPECT_EQ(w.len, 1);
    EXPECT_EQ(w.range, 0);
    EXPECT_EQ(w.nratt, 1);
    EXPECT_EQ(w.ammo, 0);
    EXPECT_EQ(w.wflags, WF_STR | WF_MUNDANE);
    EXPECT_EQ(w.flyspr, -1);
    EXPECT_EQ(w.explspr, -1);
    EXPECT_EQ(w.sound, 7);
    EXPECT_EQ(w.secondaryeffect, 0);
    EXPECT_EQ(name2wpn("hook"), 600);
    EXPECT_NE(log().find("  #name weapon 600\n"), std::string::npos);
    // The first block re-terminated the table at its capacity.
    EXPECT_EQ(weaponend(), MAXWEAPON - 1);
}

// The block opens with #newweapon 600 for each case, so expected values count from the defaults
// and not from the case before: "#range 0" expects length 1 although "#range 5" gave 0. Numbers
// beyond a limit are mostly pulled to it, as "#att 30" becomes 25, while a word in place of a
// number, as in "#dmg many", leaves the default.
TEST_F(ModWeapons, CommandsAndTheirLimits)
{
    using get = std::function<int(const weaponrow &)>;
    // Getter functions rather than member pointers, because some cases check two fields packed
    // into one number, or the length of the name.
    const get dmg = [](const weaponrow &w) { return w.dmg; };
    const get att = [](const weaponrow &w) { return int(w.att); };
    const get def = [](const weaponrow &w) { return int(w.def); };
    const get nratt = [](const weaponrow &w) { return int(w.nratt); };
    const get len = [](const weaponrow &w) { return int(w.len); };
    // #range also changes other fields. A range of 5 sets the length to 0 and supplies 12 ammo,
    // but an #ammo 3 given earlier in the block is kept. With range 0, or -2 which becomes 0, the
    // length stays 1.
    const get range = [](const weaponrow &w) { return int(w.range); };
    const get ammo = [](const weaponrow &w) { return int(w.ammo); };
    const get flags = [](const weaponrow &w) { return int(w.wflags); };
    const get dt = [](const weaponrow &w) { return int(w.dt); };
    // Packs sprite and frame count so that one number checks both: sprite 10100 with 5 frames
    // gives 1010005, and sprite -1 gives -95. A sprite of 5 is raised to 10000 and 20000 is
    // lowered to 10257, while -1 passes unchanged.
    const get expl = [](const weaponrow &w) { return w.explspr * 100 + w.explframes; };
    // The limits apply before the refusal: -5 becomes 0 and is kept, but 200 becomes 88 and is
    // then refused, which leaves the default 7. Sounds 55 and 60 are refused too, although 54 and
    // 77 on either side of them pass.
    const get sound = [](const weaponrow &w) { return int(w.sound); };
    // Packed like the explosion, but with a factor of 1000, so "#flyspr 100 3" gives 100003. A
    // refused command leaves sprite -1 with 0 frames, which packs to -1000. A missing or negative
    // frame count refuses the whole command, not just the count.
    const get fly = [](const weaponrow &w) { return w.flyspr * 1000 + w.flyframes; };
    const get rcost = [](const weaponrow &w) { return int(w.rcost); };
    // The sign tells the two commands apart: #secondaryeffectalways 21 is stored as -21. Code that
    // follows the link must therefore take the absolute value, as chainsend does. A refused number
    // leaves 0, which means no further effect.
    const get second = [](const weaponrow &w) { return int(w.secondaryeffect); };
    const get namelen = [](const weaponrow &w) { return int(strlen(w.name)); };
    // The flags of a new weapon. Most flag commands add to them, but #nostr and #magic each take
    // one away: after #magic only WF_STR is left.
    const int def0 = int(WF_STR | WF_MUNDANE);
    static const struct {
        const char *cmds;
        const get *field;
        int want;
    } cases[] = {
        {"#dmg 12", &dmg, 12},
        {"#dmg 5000", &dmg, 999},
        // The end row's marker is the one damage a weapon cannot have.
        {"#dmg -999", &dmg, -998},
        {"#dmg -5000", &dmg, -998},
        {"#dmg many", &dmg, 2},
        {"#att 30", &att, 25},
        {"#att -30", &att, -25},
        {"#def -4", &def, -4},
        {"#def 26", &def, 25},
        {"#nratt -5", &nratt, -3},
        {"#nratt 200", &nratt, 100},
        {"#len 9", &len, 7},
        {"#len -1", &len, 0},
        {"#range 5", &range, 5},
        {"#range 5", &len, 0},
        {"#range 5", &ammo, 12},
        {"#ammo 3\n#range 5", &ammo, 3},
        {"#range 0", &len, 1},
        {"#range 0", &ammo, 0},
        {"#range -2", &range, 0},
        {"#range -2", &len, 1},
        {"#range 500", &range, 100},
        {"#ammo 50", &ammo, 40},
        {"#ammo -1", &ammo, 0},
        {"#nostr", &flags, int(WF_MUNDANE)},
        {"#magic", &flags, int(WF_STR)},
        {"#armorpiercing", &flags, def0 | int(WF_ARMORPIERCING)},
        {"#armornegating", &flags, def0 | int(WF_ARMORNEGATING)},
        {"#flail", &flags, def0 | int(WF_FLAIL)},
        {"#cold", &flags, def0 | int(WF_COLD)},
        {"#fire", &flags, def0 | int(WF_FIRE)},
        {"#shock", &flags, def0 | int(WF_SHOCK)},
        {"#poison", &flags, def0 | int(WF_POISON)},
        {"#bonus", &flags, def0 | int(WF_BONUS)},
        {"#dt_cap", &dt, DT_CAPPED},
        {"#dt_demon", &dt, DT_DEMON},
        {"#dt_holy", &dt, DT_HOLY},
        {"#dt_stun\n#dt_normal", &dt, DT_NORMAL},
        {"#dt_paralyze", &dt, DT_PARALYSE},
        {"#dt_poison", &dt, DT_POISON},
        {"#dt_stun", &dt, DT_STUN},
        {"#explspr -1", &expl, -100 + 5},
        {"#explspr 5", &expl, 1000000 + 5},
        {"#explspr 10100", &expl, 1010000 + 5},
        {"#explspr 20000", &expl, 1025700 + 5},
        {"#sound 30", &sound, 30},
        {"#sound 54", &sound, 54},
        {"#sound 55", &sound, 7},
        {"#sound 60", &sound, 7},
        {"#sound 77", &sound, 77},
        {"#sound 87", &sound, 87},
        {"#sound 200", &sound, 7},  // becomes 88, which is refused
        {"#sound -5", &sound, 0},
        {"#flyspr 100 3", &fly, 100003},
        {"#flyspr 428 2", &fly, 428002},
        {"#flyspr 429 2", &fly, -1000},
        {"#flyspr 430 0", &fly, -1000},
        {"#flyspr 5 -1", &fly, -1000},
        {"#flyspr 5", &fly, -1000},
        {"#rcost 2000", &rcost, 1000},
        {"#rcost -3", &rcost, 0},
        {"#secondaryeffect 21", &second, 21},
        {"#secondaryeffectalways 21", &second, -21},
        {"#secondaryeffect 600", &second, 0},  // its own number
        {"#secondaryeffect 1000", &second, 0},
        {"#secondaryeffect -4", &second, 0},
        {"#name \"A weapon name that runs on for fifty characters\"", &namelen, 35},
        // A longer word that begins with a keyword is that keyword.
        {"#magical", &flags, int(WF_STR)},
        {"#dmg 7 and more words", &dmg, 7},
    };
    for (auto &c : cases) {
        apply(std::string("#newweapon 600\n") + c.cmds + "\n#end\n");
        EXPECT_EQ((*c.field)(weapon[600]), c.want) << c.cmds;
    }
}

TEST_F(ModWeapons, BlocksOpenAndCloseByTheirKeywordsOnly)
{
    // The row is looked up by name, so the test does not depend on its number. A failed lookup
    // gives -1, and the assertion stops the test before that is used as an index.
    const int spear = name2wpn("Spear");
    ASSERT_GT(spear, 0);
    // A copy, not a reference, since the blocks below change the row itself.
    const weaponrow before = weapon[spear];

    // Outside a block a command changes nothing.
    apply("#dmg 40\n#name \"Stray\"\n");
    EXPECT_EQ(weapon[spear].dmg, before.dmg);
    EXPECT_EQ(name2wpn("Stray"), -1);

    // By name without regard to case, or by number.
    apply("#selectweapon \"SPEAR\"\n#dmg 9\n#end\n#selectweapon " + std::to_string(spear) + "\n#att 2\n#end\n");
    // Both blocks hit the same row, and selecting it does not reset it: the damage from the first
    // block survives the second, and the length is still the original one.
    EXPECT_EQ(weapon[spear].dmg, 9);
    EXPECT_EQ(weapon[spear].att, 2);
    EXPECT_EQ(weapon[spear].len, before.len);

    // Inside a block the openers are not recognised: the second name lands
    // on the first row.
    apply("#newweapon 600\n#name \"First\"\n#newweapon 601\n#name \"Second\"\n#end\n");
    EXPECT_STREQ(weapon[600].name, "Second");
    EXPECT_STREQ(weapon[601].name, "");

    // A block still open ends with its file.
    writemod("a.sm", "#newweapon 610\n#dmg 9\n");
    // This command stands outside any block of its own file. If the block left open in a.sm
    // carried over, row 610 would end with damage 11 instead of 9.
    writemod("b.sm", "#dmg 11\n");
    applymods({"a.sm", "b.sm"});
    EXPECT_EQ(weapon[610].dmg, 9);

    // The later mod wins row by row.
    writemod("b.sm", "#selectweapon 610\n#dmg 11\n#end\n");
    applymods({"a.sm", "b.sm"});
    EXPECT_EQ(weapon[610].dmg, 11);
    // With the order reversed, #newweapon in a.sm comes last and its damage 9 replaces the 11 set
    // by b.sm.
    applymods({"b.sm", "a.sm"});
    EXPECT_EQ(weapon[610].dmg, 9);
}

TEST_F(ModWeapons, ABlankRowNeverMatchesAName)
{
    apply("#newweapon 999\n#name \"Last\"\n#end\n");
    // The mod row took the end row's place: lookups run to the capacity.
    EXPECT_EQ(weaponend(), MAXWEAPON);
    EXPECT_EQ(name2wpn("Last"), 999);
    // With no end row left to stop at, a failed lookup still has to finish at the capacity and
    // return -1, rather than settle on an unused row.
    EXPECT_EQ(name2wpn(""), -1);
    EXPECT_EQ(name2wpn("Nothing like it"), -1);
}

// Follows the secondary effects from every weapon; false when some chain
// is longer than the table.
static bool chainsend()
{
    for (int w = 0; w < MAXWEAPON; w++) {
        // Row 0 ends a chain. There are fewer than MAXWEAPON other rows, so a walk that is still
        // going after more than MAXWEAPON steps must have visited some row twice. The step count
        // is what stops the walk on a loop such as 600, 601, 602, 600.
        int at = w, steps = 0;
        while (at != 0 && steps++ <= MAXWEAPON) at = abs(weapon[at].secondaryeffect);
        if (at != 0) return false;
    }
    return true;
}

// Only the link that closes the loop is removed. Here 600 leads to 601, 601 to 602, and 602 back
// to 600, so 602 loses its effect. Row 603 merely leads into the loop and keeps its link.
TEST_F(ModWeapons, SecondaryEffectsThatLoopAreCut)
{
    std::string out = applyout("#newweapon 600\n#secondaryeffect 601\n#end\n"
                               "#newweapon 601\n#secondaryeffect 602\n#end\n"
                               "#newweapon 602\n#secondaryeffectalways 600\n#end\n"
                               "#newweapon 603\n#secondaryeffect 601\n#end\n");
    EXPECT_TRUE(chainsend());
    EXPECT_EQ(weapon[600].secondaryeffect, 601);
    EXPECT_EQ(weapon[601].secondaryeffect, 602);
    EXPECT_EQ(weapon[602].secondaryeffect, 0);
    EXPECT_EQ(weapon[603].secondaryeffect, 601);
    EXPECT_NE(out.find("weapon 602 loses its secondary effect"), std::string::npos) << out;

    // A chain without a loop is left alone, however long.
    std::string chain;
    // One hundred links, from 600 up to 700. Most of them name a row that is defined only later in
    // the text, so a forward link must be accepted, and empty output shows that nothing was cut.
    for (int w = 600; w < 700; w++)
        chain += "#newweapon " + std::to_string(w) + "\n#secondaryeffect " + std::to_string(w + 1) + "\n#end\n";
    out = applyout(chain);
    EXPECT_EQ(out, "");
    EXPECT_EQ(weapon[699].secondaryeffect, 700);

    // A loop made by two mods together is cut as well.
    writemod("a.sm", "#newweapon 600\n#secondaryeffect 601\n#end\n#newweapon 601\n#end\n");
    // Neither file holds a loop by itself; it appears only once b.sm points 601 back at 600. The
    // check therefore has to work on the combined table, and it must see through the negative sign
    // of the stored link.
    writemod("b.sm", "#selectweapon 601\n#secondaryeffectalways 600\n#end\n");
    testing::internal::CaptureStdout();
    applymods({"a.sm", "b.sm"});
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(chainsend());
    EXPECT_EQ(weapon[600].secondaryeffect, 601);
    EXPECT_EQ(weapon[601].secondaryeffect, 0);
    EXPECT_NE(out.find("weapon 601 loses its secondary effect"), std::string::npos) << out;
}

// A missing argument is fatal, unlike a value that is merely out of range. The cases also fix the
// row numbers: new weapons run from 600 to 999 and new armors from 200 to 399, while the select
// commands accept existing lower rows as well.
TEST_F(ModWeapons, BadCommandsEndTheProgram)
{
    static const struct {
        const char *text, *message;
    } cases[] = {
        {"#newweapon 599", "Bad #newweapon command"},
        {"#newweapon 1000", "Bad #newweapon command"},
        {"#newweapon", "Bad #newweapon command"},
        {"#selectweapon 1000", "Bad #selectweapon command"},
        {"#selectweapon -1", "Bad #selectweapon command"},
        {"#selectweapon \"No such weapon\"", "Bad #selectweapon command"},
        {"#newweapon 600\n#name \"\"", "#name, empty name"},
        {"#newweapon 600\n#name\n", "#name, empty name"},
        {"#newweapon 600\n#dmg\n", "bad dmg for new weapon"},
        {"#newweapon 600\n#att", "bad att for new weapon"},
        {"#newweapon 600\n#def  \n", "bad def for new weapon"},
        {"#newweapon 600\n#nratt", "bad nratt for new weapon"},
        {"#newweapon 600\n#len", "bad len for new weapon"},
        {"#newweapon 600\n#range", "bad range for new weapon"},
        {"#newweapon 600\n#ammo", "bad ammo for new weapon"},
        {"#newweapon 600\n#explspr", "bad explspr for weapon"},
        {"#newweapon 600\n#sound", "bad sound for weapon"},
        {"#newweapon 600\n#flyspr", "bad flyspr"},
        {"#newweapon 600\n#rcost", "bad rcost for new weapon"},
        {"#newweapon 600\n#secondaryeffectalways", "bad secondaryeffectalways for new weapon"},
        {"#newweapon 600\n#secondaryeffect", "bad secondaryeffect for new weapon"},
        {"#newarmor 199", "Bad #newarmor command"},
        {"#newarmor 400", "Bad #newarmor command"},
        {"#selectarmor 400", "Bad #selectarmor command"},
        {"#selectarmor \"No such armour\"", "Bad #selectarmor command"},
        {"#newarmor 200\n#name \"\"", "#name, empty name"},
        {"#newarmor 200\n#type", "bad type for new armor"},
        {"#newarmor 200\n#prot", "bad prot for new armor"},
        {"#newarmor 200\n#def", "bad def for new armor"},
        {"#newarmor 200\n#enc", "bad enc for new armor"},
        {"#newarmor 200\n#rcost", "bad rcost for new armor"},
    };
    // EXPECT_EXIT runs the script in a child process and matches the message as a regular
    // expression against its standard error. Table changes made there do not reach this process.
    for (auto &c : cases) EXPECT_EXIT(apply(c.text), testing::ExitedWithCode(1), c.message) << c.text;
    // The names that were looked up in vain are in the log.
    std::string l = log();
    // These lines were written by child processes, so the log has to outlive them, and later runs
    // must not clear it.
    EXPECT_NE(l.find("Nonexisting weapon type: No such weapon\n"), std::string::npos) << l;
    EXPECT_NE(l.find("Nonexisting armor type: No such armour\n"), std::string::npos) << l;
}

using ModArmors = ModTables;

// #prot picks its locations from the type in force when it is read: type 5, the default, covers 2,
// 3 and 4, type 4 covers 5, and type 6 covers 1. A later #type does not move protection already
// set.
TEST_F(ModArmors, ProtectionFollowsTheTypeGivenBefore)
{
    apply("#newarmor 200\n#name \"Pot\"\n#end\n");
    EXPECT_EQ(armor[200].type, ARMTYPE_BODY);
    EXPECT_EQ(armor[200].prot[0].loc, 0);
    EXPECT_EQ(armor[200].def, 0);
    EXPECT_EQ(name2armor("POT"), 200);
    EXPECT_NE(log().find(" Parsing Armors "), std::string::npos);
    EXPECT_NE(log().find("  #name armor 200\n"), std::string::npos);

    // Writes the protection list as text, such as "(5,15)", stopping at location 0, which marks
    // the end. Comparing the whole list also catches entries left over from an earlier #prot:
    // "#prot 20", "#type 6", "#prot 3" must give only "(1,3)".
    auto prot = [](int nr) {
        std::string s;
        for (const armorprot &p : armor[nr].prot) {
            if (p.loc == 0) break;
            s += "(" + std::to_string(p.loc) + "," + std::to_string(p.val) + ")";
        }
        return s;
    };
    static const struct {
        const char *cmds, *want;
    } cases[] = {
        {"#prot 7", "(2,7)(3,7)(4,7)"},
        {"#type 4\n#prot 15", "(5,15)"},
        {"#type 6\n#prot 20", "(1,20)"},
        {"#type 6\n#prot 20\n#type 5\n#prot 20", "(2,20)(3,20)(4,20)"},
        {"#prot 20\n#type 6\n#prot 3", "(1,3)"},
        {"#type 6\n#prot 20\n#type 9\n#prot 4", "(1,4)"},  // type 9 is ignored
        {"#prot 80", "(2,50)(3,50)(4,50)"},
        {"#type 4\n#prot -80", "(5,-50)"},
        {"#prot 5\n#type 4", "(2,5)(3,5)(4,5)"},  // type after prot changes nothing
    };
    for (auto &c : cases) {
        apply(std::string("#newarmor 200\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(prot(200), c.want) << c.cmds;
    }
}

// An unknown type is ignored, not limited: 3 and 7 both leave the default 5. The other numbers are
// pulled to their limits, so "#def 30" gives 20 and "#enc -70" gives -50.
TEST_F(ModArmors, CommandsAndTheirLimits)
{
    static const struct {
        const char *cmds;
        int16_t armorrow::*field;
        int want;
    } cases[] = {
        {"#type 4", &armorrow::type, 4},
        {"#type 6", &armorrow::type, 6},
        {"#type 3", &armorrow::type, 5},
        {"#type 7", &armorrow::type, 5},
        {"#def 30", &armorrow::def, 20},
        {"#def -30", &armorrow::def, -20},
        {"#def 4", &armorrow::def, 4},
        {"#enc -70", &armorrow::enc, -50},
        {"#enc 60", &armorrow::enc, 50},
        {"#rcost 5000", &armorrow::rcost, 1000},
        {"#rcost 12", &armorrow::rcost, 12},
    };
    for (auto &c : cases) {
        apply(std::string("#newarmor 201\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(armor[201].*c.field, c.want) << c.cmds;
    }

    const int shield = name2armor("Shield");
    ASSERT_GT(shield, 0);
    // Selecting ignores case and changes only what the block names, so the type must still be that
    // of a shield afterwards.
    apply("#selectarmor \"shield\"\n#enc 4\n#end\n");
    EXPECT_EQ(armor[shield].enc, 4);
    EXPECT_EQ(armor[shield].type, ARMTYPE_SHIELD);
    EXPECT_EQ(armorend(), MAXARMOR - 1);
}
