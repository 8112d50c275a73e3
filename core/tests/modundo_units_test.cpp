/*
 * Applies one mod that changes a weapon and a unit type and adds an armour, a site and a unit
 * type, then disables it and compares the tables with copies taken beforehand. The checks in
 * between show that the mod did take effect, so a mod that did nothing cannot pass. Name lookups,
 * the sprite image, the description and the magic level are checked apart from the tables.
 * updatemods has to follow both enablemod and disablemod, as it carries the change into the
 * tables.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/content/armor.h"
#include "core/content/descrlookup.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/tests/modfixture.h"
#include "core/content/weapon.h"
#include "core/mods/sprites.h"

using UnitModUndo = ModTables;

// Every table a mod changed is as it was once the mod is disabled again.
TEST_F(UnitModUndo, AModIsAppliedAndUndone)
{
    const int spear = name2wpn("Spear");
    ASSERT_GT(spear, 0);
    const int wend = weaponend(), aend = armorend(), mend = monsterend(), send = siteend();
    std::vector<weaponrow> weapon0(weapon, weapon + wend);
    std::vector<armorrow> armor0(armor, armor + aend);
    std::vector<monsterrow> monster0(monster, monster + mend);
    std::vector<siterow> site0(site, site + send);
    std::vector<monmagicrow> magic0(monmagictab, monmagictab + MAXMONMAGIC);

    // The new unit type uses the changed weapon and the new armour by name, so references between
    // the tables are tested too.
    writemod("big.sm", "#selectweapon \"Spear\"\n#dmg 14\n#fire\n#end\n"
                       "#newarmor 210\n#name \"Test Bark Mail\"\n#prot 9\n#end\n"
                       "#newsite 800\n#name \"Test Old Grove\"\n#path 6\n#gold 30\n#homemon 2100\n#end\n"
                       "#newmonster 2100\n#name \"Test Grovewright\"\n#weapon \"Spear\"\n#armor \"Test Bark Mail\"\n"
                       "#magicskill 6 2\n#spr1 \"keeper.tga\"\n#descr \"Keeps the grove.\"\n#goodleader\n#end\n"
                       "#selectmonster 1\n#hp 30\n#end\n");
    enablemod("big.sm");
    updatemods();
    EXPECT_EQ(weapon[spear].dmg, 14);
    EXPECT_EQ(name2armor("Test Bark Mail"), 210);
    EXPECT_EQ(sitename2nr("Test Old Grove"), 800);
    const int keeper = name2mon("Test Grovewright");
    ASSERT_EQ(keeper, 2100);
    EXPECT_EQ(monster[keeper].weapons[0], spear);
    EXPECT_EQ(monster[keeper].armors[0], 210);
    EXPECT_EQ(monmagic(keeper, 6), 2);
    // Kept in a variable because the row's own sprite number is 0 once the mod is gone, while the
    // image must still be looked up by the old number.
    const int sprite = monster[keeper].sprite;
    EXPECT_NE(replacementsprite(11, sprite), nullptr);
    EXPECT_STREQ(descr[getmondscr(keeper)], "Keeps the grove.");
    EXPECT_EQ(monster[1].hp, 30);

    disablemod("big.sm");
    updatemods();
    EXPECT_EQ(memcmp(weapon, weapon0.data(), sizeof(weaponrow) * size_t(wend)), 0);
    EXPECT_EQ(memcmp(armor, armor0.data(), sizeof(armorrow) * size_t(aend)), 0);
    EXPECT_EQ(memcmp(monster, monster0.data(), sizeof(monsterrow) * size_t(mend)), 0);
    EXPECT_EQ(memcmp(site, site0.data(), sizeof(siterow) * size_t(send)), 0);
    EXPECT_EQ(memcmp(monmagictab, magic0.data(), sizeof monmagictab), 0);
    EXPECT_EQ(name2armor("Test Bark Mail"), -1);
    EXPECT_EQ(name2mon("Test Grovewright"), -1);
    EXPECT_EQ(site[800].name[0], 0);
    EXPECT_EQ(monster[2100].sprite, 0);
    EXPECT_EQ(replacementsprite(11, sprite), nullptr);
    EXPECT_EQ(getdscr("mon2100"), 0);
    EXPECT_EQ(monmagic(2100, 6), 0);
}
