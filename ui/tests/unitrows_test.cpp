// What the unit information box shows, read without a window: the ability
// strip against its table, the lines as wide and as many as the box allows,
// the rows of items, gems, magic, weapons and armour, and the leadership
// rule the box enforces after an item leaves.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/content/armor.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/fxids.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/rules/leadership.h"
#include "core/rules/research.h"
#include "core/rules/wpnarm.h"
#include "core/tests/armyworld.h"
#include "ui/info/unitbox.h"
#include "ui/info/unitrows.h"

namespace {

// Builds a small game world in the global tables, asks the functions behind the unit box for their
// contents as plain data, and compares text, icon numbers and sizes with fixed values or with the
// rule getters. The fixture gives each test a fresh unit type and a unit of it, and tests change
// those table entries directly before asking. The strip test is driven by a table of cases that
// run against the fixture and rebuilds the world between them. The last tests change squads
// through enfll and check that bad numbers end the program; those run as gtest exit tests, in a
// child process, so the world here survives them.
constexpr uint32_t B(int n) { return 1u << n; }

// Tests share t, the number of a new type, and u, a unit of that type owned by nation 1 with home
// province 2. Both are plain indices into monster and unit, so they must be set again whenever the
// world is reset.
class UnitRows : public ArmyWorld {
public:
    static void SetUpTestSuite()
    {
        // Content is loaded once and kept in globals; a filled descr[0] means an earlier suite in
        // the same process has done it already.
        if (!descr[0]) loadcontent();
    }
    int t = 0, u = 0;
    // Copy of type slot 400, which the skin shifter case overwrites. Loaded content outlives a
    // test, so the slot has to be put back.
    monsterrow keep400{};
    void SetUp() override
    {
        ArmyWorld::SetUp();
        keep400 = monster[400];
        t = newtype();
        u = newunit(t, 1, 2);
    }
    void TearDown() override
    {
        // Restored before the base class tears down, so that later tests find the slot as SetUp
        // found it.
        monster[400] = keep400;
        ArmyWorld::TearDown();
    }
    // One of the unit's own attribute slots.
    static void fx(int unr, int id, int value)
    {
        // Takes the first slot whose id is 0, so repeated calls add attributes side by side and
        // never merge them; the case with both seductions relies on this. The unit must still have
        // a free slot.
        int i = 0;
        while (unit[unr].fxid[i] != 0) i++;
        unit[unr].fxid[i] = int16_t(id);
        unit[unr].fxval[i] = int16_t(value);
    }
    // Flattens each icon to its number, a space and its tooltip, such as "42 Cursed", so that one
    // vector comparison checks icons, texts, order and the absence of extras.
    static std::vector<std::string> strip(int unr)
    {
        std::vector<std::string> v;
        for (const stripicon &i : abilitystrip(unr)) v.push_back(std::to_string(i.icon) + " " + i.tip);
        return v;
    }
};

using Setup = std::function<void(UnitRows &)>;
// A condition and the complete strip it must produce. The setup takes the fixture by reference and
// may change u itself, because the strip is read only after it has run.
struct StripCase {
    const char *what;
    Setup setup;
    std::vector<std::string> icons;  // "icon tooltip", in strip order
};

// One case for every face of every row of the table: a plain unit given
// only that condition shows exactly these icons.
std::vector<StripCase> stripcases()
{
    // These helpers return a setup to be run later. The bit or value is captured by copy, since
    // the helper's parameter is gone by then, while f.u and f.t are looked up at run time, because
    // every case gets a new type and unit after this table is built.
    auto aff = [](int b) { return [b](UnitRows &f) { unit[f.u].aff |= B(b); }; };
    auto ben = [](int b) { return [b](UnitRows &f) { unit[f.u].ben |= B(b); }; };
    auto ben2 = [](int b) { return [b](UnitRows &f) { unit[f.u].ben2 |= B(b); }; };
    // Flags belong to the type, so this changes every unit of it; the helpers above change only
    // the unit.
    auto flag = [](uint32_t m) { return [m](UnitRows &f) { monster[f.t].mflags |= m; }; };
    auto attr = [](int id, int v) { return [id, v](UnitRows &f) { UnitRows::fx(f.u, id, v); }; };
    // Thresholds are tested from both sides: fear 4 and 5, experience 14 and 15, a god's path at 8
    // and 9. A negative resistance shows a different icon with the sign dropped, so -5 reads
    // "(5)". The chill of 8 is the unit's 5 plus the type's 3. Old age sets the limit plus 5, and
    // the text "55 (50)" also fixes the plain unit's limit at 50.
    return {
        {"cursed", aff(1), {"42 Cursed"}},
        {"blessed", ben(0), {"12 Blessed"}},
        {"sacred", flag(MF_HOLY), {"17 Sacred"}},
        {"blessed and sacred", [](UnitRows &f) { unit[f.u].ben |= 1, monster[f.t].mflags |= MF_HOLY; }, {"12 Blessed"}},
        {"regenerates", attr(UFX_REGENERATION, 10), {"8 Regenerates"}},
        {"amphibian", flag(MF_AMPHIBIAN), {"15 Amphibian"}},
        {"poor amphibian", flag(MF_POORAMPHIBIAN), {"16 Poor Amphibian"}},
        {"aquatic", flag(MF_AQUATIC), {"14 Aquatic"}},
        {"fear 5", attr(UFX_FEAR, 5), {"6 Fear"}},
        {"fear 4 is no fear", attr(UFX_FEAR, 4), {}},
        // Awe counts its largest source, not their sum.
        {"awe", [](UnitRows &f) { UnitRows::fx(f.u, UFX_AWE, 3), ArmyWorld::typefx(f.t, UFX_AWE, 2); },
         {"40 Awe (+2)"}},
        {"standard", attr(UFX_STANDARD, 5), {"41 Standard"}},
        {"shock resistant", attr(UFX_SHOCKRES, 5), {"4 Shock Resistant (5)"}},
        {"shock susceptible", attr(UFX_SHOCKRES, -5), {"110 Susceptible to Shock (5)"}},
        {"fire resistant", attr(UFX_FIRERES, 5), {"1 Fire Resistant (5)"}},
        {"fire susceptible", attr(UFX_FIRERES, -5), {"75 Susceptible to Fire (5)"}},
        {"cold resistant", attr(UFX_COLDRES, 7), {"2 Cold Resistant (7)"}},
        {"cold susceptible", attr(UFX_COLDRES, -7), {"76 Susceptible to Cold (7)"}},
        {"poison resistant", attr(UFX_POISONRES, 3), {"3 Poison Resistant (3)"}},
        {"poison susceptible", attr(UFX_POISONRES, -3), {"109 Susceptible to Poison (3)"}},
        {"undead", flag(MF_UNDEAD), {"5 Undead"}},
        {"magic being", [](UnitRows &f) { monster[f.t].mflags2 |= MF2_MAGICBEING; }, {"36 Magic Being"}},
        {"lifeless", flag(MF_INANIMATE), {"38 Lifeless"}},
        {"need not eat", flag(MF_NEEDNOTEAT), {"43 Need not Eat"}},
        {"immortal", flag(MF_IMMORTAL), {"9 Immortal"}},
        // Chill and heat show the larger of the unit's value and its type's.
        {"chill of the unit", [](UnitRows &f) { UnitRows::fx(f.u, UFX_CHILL, 5), ArmyWorld::typefx(f.t, UFX_CHILL, 3); },
         {"10 Chill (8)"}},
        {"heat", attr(UFX_HEATAURA, 4), {"11 Heat (4)"}},
        {"cold blooded", flag(MF_COLDBLOOD), {"19 Cold Blooded"}},
        {"ethereal", flag(MF_ETHEREAL), {"21 Ethereal"}},
        {"ethereal by a spell", ben(27), {"21 Ethereal"}},
        {"truly ethereal", [](UnitRows &f) { monster[f.t].mflags |= MF_ETHEREAL, UnitRows::fx(f.u, UFX_TRULYETHEREAL, 1); },
         {"92 Truly Ethereal"}},
        {"pretender god", ben2(10), {"23 Pretender God"}},
        // A prophet carries the god's blessing.
        {"prophet", ben(25), {"12 Blessed", "24 Prophet"}},
        {"trample", flag(MF_TRAMPLE), {"25 Trample"}},
        {"trample by a spell", ben2(6), {"25 Trample"}},
        {"skin shifter", [](UnitRows &f) { monster[400] = monster[f.t], unit[f.u].type = 400; }, {"26 Skin Shifter"}},
        {"mindless", [](UnitRows &f) { monster[f.t].mor = 50; }, {"27 Mindless"}},
        {"flying", flag(MF_FLYING), {"28 Flying"}},
        {"flying by a spell", ben(17), {"28 Flying"}},
        {"stealthy", flag(MF_STEALTHY), {"30 Stealthy"}},
        {"horror marked", attr(UFX_HORRORMARKED, 1), {"29 Horror Marked"}},
        {"sharpness", ben(19), {"46 Weapon of Sharpness"}},
        {"astral weapon", ben(20), {"47 Astral Weapon"}},
        {"rusty armour", aff(11), {"48 Rusty Armor"}},
        {"broken armour", aff(10), {"49 Broken Armor"}},
        {"fire missiles", ben(23), {"50 Fire Missiles"}},
        {"glamour", flag(MF_ILLUSION), {"51 Glamour"}},
        {"lucky", ben(1), {"52 Lucky"}},
        {"mistform", ben2(16), {"53 Mistform"}},
        {"paralyzed", attr(UFX_PARALYZED, 3), {"54 Paralyzed (3)"}},
        {"demon", flag(MF_DEMON), {"57 Demon"}},
        {"charge body", ben2(14), {"58 Charge Body"}},
        {"fire shield", attr(UFX_FIRESHIELD, 5), {"59 Fire Shield"}},
        {"astral shield", ben2(28), {"60 Astral Shield"}},
        {"never heals", flag(MF_NOHEAL), {"61 Never Heals"}},
        {"berserker", attr(UFX_BERSERK, 3), {"62 Berserker"}},
        {"gone berserk", ben(8), {"63 Gone Berserk"}},
        {"blood vengeance", attr(UFX_BLOODVENGEANCE, 1), {"68 Blood Vengeance"}},
        {"summoning skill", attr(UFX_SUMMONINGSKILL, 1), {"69 Summoning Skill"}},
        {"air shield", attr(UFX_AIRSHIELD, 50), {"70 Air Shield"}},
        {"wasteland", flag(MF_WASTESURVIVAL), {"71 Wasteland Survival"}},
        {"mountains", flag(MF_MOUNTAINSURVIVAL), {"72 Mountain Survival"}},
        {"forest", flag(MF_FORESTSURVIVAL), {"73 Forest Survival"}},
        {"swamp", flag(MF_SWAMPSURVIVAL), {"74 Swamp Survival"}},
        {"twist fate", ben2(0), {"77 Twist Fate"}},
        {"curse of stones", aff(5), {"78 Curse of Stones"}},
        {"banefire shield", attr(UFX_BANEFIRESHIELD, 5), {"79 Banefire Shield"}},
        {"fire weapons", [](UnitRows &f) { unit[f.u].ben |= 1, kingdom[1].godpaths[0] = 9; },
         {"12 Blessed", "80 Fire Weapons"}},
        {"a fire bless of 8 arms nobody", [](UnitRows &f) { unit[f.u].ben |= 1, kingdom[1].godpaths[0] = 8; },
         {"12 Blessed"}},
        {"siege bonus", attr(UFX_SIEGEBONUS, 5), {"81 Siege Bonus"}},
        {"pillage bonus", attr(UFX_PILLAGEBONUS, 5), {"82 Pillage Bonus"}},
        {"recuperation", flag(MF_HEAL), {"83 Recuperation"}},
        {"inquisitor", attr(UFX_INQUISITOR, 1), {"84 Inquisitor"}},
        {"sailing", attr(UFX_SAILING, 10), {"85 Sailing"}},
        {"animal", flag(MF_ANIMAL), {"86 Animal"}},
        {"gluttony", attr(UFX_SUPPLYBONUS, -3), {"111 Gluttony (-3)"}},
        {"supply bonus", attr(UFX_SUPPLYBONUS, 3), {"87 Supply Bonus (3)"}},
        {"castle defence", attr(UFX_CASTLEDEF, 5), {"88 Castle Defence Bonus"}},
        {"forge bonus", attr(UFX_FORGEBONUS, 5), {"89 Forge Bonus"}},
        {"patrol bonus", attr(UFX_PATROLBONUS, 5), {"90 Patrol Bonus"}},
        {"cursed luck", attr(UFX_CURSEDLUCK, 1), {"91 Cursed Luck"}},
        {"insane", attr(UFX_INSANE, 20), {"94 Insane (20)"}},
        {"seduction", attr(UFX_SEDUCTION, 1), {"95 Seduction"}},
        {"seduction that flies home", attr(UFX_SEDUCECAPITAL, 1), {"95 Seduction"}},
        {"both seductions", [](UnitRows &f) { UnitRows::fx(f.u, UFX_SEDUCTION, 1), UnitRows::fx(f.u, UFX_SEDUCECAPITAL, 1); },
         {"95 Seduction", "95 Seduction"}},
        {"darkvision", attr(UFX_DARKVISION, 50), {"96 Darkvision (50)"}},
        {"blind", attr(UFX_BLIND, 1), {"97 Blind"}},
        {"decaying", aff(8), {"98 Decaying"}},
        {"old age", [](UnitRows &f) { unit[f.u].age = int16_t(getmaxage(f.u) + 5); },
         {"99 Old Age, 55 (50)"}},
        {"lost in the void", [](UnitRows &f) { unit[f.u].lnr = -11; }, {"100 Lost in Time and Space"}},
        {"poison cloud", attr(UFX_POISONCLOUD, 5), {"101 Poison Cloud"}},
        {"petrification", attr(UFX_PETRIFY, 1), {"102 Petrification"}},
        {"spring", attr(UFX_SPRINGPOWER, 1), {"103 Strength of the Spring"}},
        {"summer", attr(UFX_SUMMERPOWER, 1), {"104 Strength of the Summer"}},
        {"autumn", attr(UFX_AUTUMNPOWER, 1), {"105 Strength of the Autumn"}},
        {"winter", attr(UFX_WINTERPOWER, 1), {"106 Strength of the Winter"}},
        {"mossbody", ben2(3), {"107 Mossbody"}},
        {"death weapons", [](UnitRows &f) { unit[f.u].ben |= 1, kingdom[1].godpaths[5] = 9; },
         {"12 Blessed", "108 Death Weapons"}},
        {"returning", ben2(23), {"34 Ritual of Returning"}},
        {"inner sun", ben2(26), {"35 Inner Sun"}},
        {"twiceborn", ben2(22), {"33 Twiceborn"}},
        {"dragon master", attr(UFX_DRAGONMASTER, 1), {"93 Dragon Master"}},
        {"a global enchantment",
         [](UnitRows &f) {
             // The enchantment is tied to the unit by its unr. highestench is the last index in
             // use, not a count, so 0 covers this one entry.
             ench[0].id = 1, ench[0].lnr = -1, ench[0].unr = f.u;
             highestench = 0;
         },
         {"67 Global Enchantment"}},
        {"starving", aff(2), {"20 Starving"}},
        {"an affliction", aff(0), {"0 Affliction"}},
        {"two afflictions", [](UnitRows &f) { unit[f.u].aff |= B(19) | B(12); }, {"0 Affliction", "0 Affliction"}},
        {"experience 14", [](UnitRows &f) { unit[f.u].xp = 14; }, {}},
        {"experience 15", [](UnitRows &f) { unit[f.u].xp = 15; }, {"18 Experience"}},
        {"experience 400",
         [](UnitRows &f) { unit[f.u].xp = 400; },
         {"18 Experience", "18 Experience", "18 Experience", "18 Experience", "18 Experience"}},
        {"a hero ability",
         [](UnitRows &f) {
             // Heroic abilities are stored on the commander, not on the unit, so a commander is
             // made for this case.
             int c = ArmyWorld::newcom(f.t, 1, 2);
             com[c].heroab = 3;
             com[c].hlvl = 10;
             // Points the fixture at the commander's body; otherwise the strip would be read from
             // the plain unit, which has no hero ability.
             f.u = com[c].unr;
         },
         {"22 Heroic Ability"}},
        // Table order is screen order.
        {"regenerating undead",
         [](UnitRows &f) { monster[f.t].mflags |= MF_UNDEAD, ArmyWorld::typefx(f.t, UFX_REGENERATION, 10); },
         {"8 Regenerates", "5 Undead"}},
    };
}

// Works in two directions: each case must give exactly its icons, and afterwards each row of the
// table must have been named by some case. A new row in the strip table therefore fails here until
// a case is added for it.
TEST_F(UnitRows, EveryStripRowShowsItsIconAndTooltipAlone)
{
    EXPECT_EQ(strip(u), std::vector<std::string>{}) << "a plain unit has no icon";
    std::set<int> covered;
    for (const StripCase &c : stripcases()) {
        SCOPED_TRACE(c.what);
        // A condition left over from the former case would add icons to this one, so the world is
        // emptied and the type and unit are made anew before the setup runs.
        ArmyWorld::reset();
        nbrlands = 10;
        ntypes = 0;
        t = newtype();
        u = newunit(t, 1, 2);
        c.setup(*this);
        EXPECT_EQ(strip(u), c.icons);
        // stoi reads the leading digits and stops at the space, so "99 Old Age, 55 (50)" counts as
        // icon 99.
        for (const std::string &s : c.icons) covered.insert(std::stoi(s));
        // Done after every case, since TearDown runs only once for the whole loop.
        monster[400] = keep400;
    }
    for (const striprow &r : striptable()) {
        EXPECT_TRUE(covered.count(r.icon)) << "no case shows icon " << r.icon << " " << r.tip;
        // A row can have a second face, such as resistant and susceptible; a negative icon2 means
        // it has only one.
        if (r.icon2 >= 0) {
            EXPECT_TRUE(covered.count(r.icon2)) << "no case shows icon " << r.icon2 << " " << r.tip2;
        }
    }
}

TEST_F(UnitRows, LayoutLimits)
{
    // The width stays at 450 up to 401, is 550 at 600 and stops at 700, which 1000 and 1200 share.
    // The values are whole numbers that a float holds exactly, so plain equality is enough.
    struct {
        int desc;
        float width;
    } widths[] = {{0, 450}, {400, 450}, {401, 450}, {600, 550}, {1000, 700}, {1200, 700}};
    for (auto w : widths) EXPECT_EQ(unitboxwidth(w.desc), w.width) << w.desc;
    // The steps fit a strip 420 wide divided by the icons in whole numbers and capped at 30: 14
    // icons give 30, 15 give 28, 20 give 21, and 40 give 10 from 10.5.
    struct {
        int icons, step;
    } steps[] = {{1, 30}, {14, 30}, {15, 28}, {20, 21}, {40, 10}};
    for (auto s : steps) EXPECT_EQ(stripspacing(s.icons), s.step) << s.icons;

    // Fifteen conditions on one unit: the strip of 15 steps 28 apart.
    for (int b : {1, 2, 5, 8, 10, 11}) unit[u].aff |= B(b);
    // Each chosen bit shows exactly one icon, which gives 6 + 6 + 3 = 15. The prophet's bit 25
    // would not do, as it brings the blessing's icon as well.
    for (int b : {1, 8, 17, 19, 20, 23}) unit[u].ben |= B(b);
    for (int b : {0, 3, 14}) unit[u].ben2 |= B(b);
    ASSERT_EQ(abilitystrip(u).size(), 15u);
    EXPECT_EQ(stripspacing(int(abilitystrip(u).size())), 28);
}

TEST_F(UnitRows, TitleHeadAndGodSentence)
{
    // The commander is placed in province 3, while the plain unit u has its home in province 2,
    // the one named below.
    int c = newcom(t, 1, 3);
    int body = com[c].unr;
    snprintf(com[c].name, sizeof com[c].name, "%s", "Aldo %s");  // a name is text, never a format
    snprintf(sovrant[1].title, sizeof sovrant[1].title, "%s", "the Risen One");
    land[2].name[0] = 0;
    snprintf(land[2].name, sizeof land[2].name, "%s", "Elmwood");
    monster[t].gcost = 30;

    EXPECT_EQ(unittitle(u), monster[t].name);
    // The prophet bit replaces the type's name in the title.
    unit[body].ben |= B(25);
    EXPECT_EQ(unittitle(body), "Prophet");

    // The second argument is the view: 0 gives name and garrison, 1 gold and resources, 2 the
    // single cost line. Fields that do not belong to a view come back as empty strings.
    EXPECT_EQ(unithead(u, 0).garrison, "home garrison Elmwood");
    EXPECT_EQ(unithead(u, 0).name, "");
    EXPECT_EQ(unithead(body, 0).name, "Aldo %s");
    EXPECT_EQ(unithead(body, 0).garrison, "") << "a commander has no garrison line";
    EXPECT_EQ(unithead(body, 1).name, "") << "the name only in the normal view";
    EXPECT_EQ(unithead(u, 1).gold, "Gold 30");
    // Resources are taken from monrescost because they follow from the type's data, whereas the
    // gold of 30 was set above.
    EXPECT_EQ(unithead(u, 1).resources, "Resources " + std::to_string(monrescost(t)));
    EXPECT_EQ(unithead(u, 2).cost, "Cost 30");
    // Home 0 stands for no home province, so the garrison line disappears.
    unit[u].home = 0;
    EXPECT_EQ(unithead(u, 0).garrison, "");

    EXPECT_EQ(godsentence(body), "");
    // The same bit that gives the Pretender God icon in the strip; without it the sentence is
    // empty.
    unit[body].ben2 |= B(10);
    EXPECT_EQ(godsentence(body),
              "Aldo %s, the Risen One is a Pretender God trying to banish all other Pretenders and become a true God.");
    // The wording follows the sex of the body's type, not anything stored on the commander.
    monster[t].mflags |= MF_FEMALE;
    EXPECT_EQ(godsentence(body), "Aldo %s, the Risen One is a Pretender Goddess trying to banish all other Pretenders "
                                 "and become a true God.");
    unit[body].owner = 80;
    EXPECT_EQ(godsentence(body), "") << "only the god of a nation";
}

// Each number comes from its getter, in the getter's mode the box names:
// defence with the weapons' parry (mode 2), encumbrance and action points
// as in battle. A shield, a mount and a hero's quickness make the modes
// differ.
TEST_F(UnitRows, StatisticsAreTheGettersValues)
{
    int c = newcom(t, 1, 2);
    int body = com[c].unr;
    monster[t].mflags |= MF_MOUNTED;
    monster[t].enc = 2;
    monster[t].ap = 14;
    monster[t].def = 10;
    // Weapons and armour are looked up by name, so the test does not depend on their numbers in
    // the content.
    monster[t].weapons[0] = int16_t(name2wpn("Spear"));
    monster[t].armors[0] = int16_t(name2armor("Kite Shield"));
    monster[t].armors[1] = int16_t(name2armor("Full Plate"));
    com[c].heroab = 8;
    com[c].hlvl = 100;
    unit[body].fatigue = 17;
    unit[body].hp = 7;
    // Guards for the test itself: if two modes gave the same number, a line built with the wrong
    // mode would still pass. They stop the test when the setup no longer tells the modes apart.
    ASSERT_NE(getdef(body, 2), getdef(body, 0));
    ASSERT_NE(getenc(body, 1), getenc(body, 0));
    ASSERT_NE(getmaxap(body, 1), getmaxap(body, 0));
    // Built only after the whole setup, since the getters read the live tables. Hit points and
    // fatigue are written out because they are shown as stored.
    std::vector<std::string> want = {
        "Hit points 7",
        "Strength " + std::to_string(getstr(body)),
        "Protection " + std::to_string(getprot(body)),
        "Attack skill " + std::to_string(getatt(body)),
        "Morale " + std::to_string(getmaxmorale(body)),
        "Defence skill " + std::to_string(getdef(body, 2)),
        "Magic resistance " + std::to_string(getmr(body)),
        "Precision " + std::to_string(getprec(body)),
        "Encumbrance " + std::to_string(getenc(body, 1)),
        "Move " + std::to_string(getmapmove(body)) + " / " + std::to_string(getmaxap(body, 1)),
        "Fatigue 17",
        "Leadership " + std::to_string(maxcomunits(c, nullptr, nullptr)),
    };
    // The ids go with the lines in screen order, which is not numeric order; each of 10 to 21
    // occurs once.
    std::vector<int> ids = {10, 12, 15, 13, 20, 19, 14, 18, 16, 11, 17, 21};
    std::vector<ubcell> lines = statlines(body);
    // Must stop on a mismatch, because the loop below uses the index of a line to read want and
    // ids.
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_EQ(lines[i].text, want[i]);
        EXPECT_EQ(lines[i].id, ids[i]) << want[i];
    }
    EXPECT_EQ(statlines(u).size(), 11u) << "no leadership line for a unit";
}

TEST_F(UnitRows, ItemSlotsGemsAndMagic)
{
    int c = newcom(t, 1, 2);  // default body: 2 hands, head, body, feet, 2 misc
    int body = com[c].unr;
    int ring = newitem(ICLASS_MISC);
    // The percent sign checks that an item's name is shown as text: the tooltip must contain "%n"
    // unchanged.
    item[ring].name = "Ring of %n";
    item[ring].pic = 44;
    // Index 5 is the first misc slot, after hands 0 and 1, head 2, body 3 and feet 4.
    com[c].items[5] = int16_t(ring);

    std::vector<ubcell> slots = itemslots(body);
    std::vector<std::string> got;
    // Written as id, file:picture and tooltip. Empty slots have ids of 170 plus the slot, while
    // the ring in slot 5 has 155 and shows its own picture, 44.
    for (const ubcell &s : slots) got.push_back(std::to_string(s.id) + " " + std::to_string(s.file) + ":" +
                                                std::to_string(s.nr) + " " + s.tip);
    std::vector<std::string> want = {"170 24:123 Hand, no magic item", "171 24:123 Hand, no magic item",
                                     "172 24:124 Head, no magic item", "173 24:125 Body, no magic item",
                                     "174 24:126 Feet, no magic item", "155 2:44 Misc, Ring of %n",
                                     "176 24:127 Misc, no magic item"};
    EXPECT_EQ(got, want);
    // Seven slots become six.
    unit[body].aff |= B(30);  // a lost arm takes the first hand slot
    EXPECT_EQ(itemslots(body).size(), 6u);
    EXPECT_TRUE(itemslots(u).empty()) << "a unit that is no commander has no slots";

    // Cleared first so that only the gems set here are counted.
    for (int p = 0; p < 9; p++) com[c].gems[p] = 0;
    com[c].gems[2] = 3;
    com[c].gems[7] = 1;
    // One sprite for each gem, in ascending path order: three of path 2, then one of path 7.
    EXPECT_EQ(gemsprites(c), (std::vector<int>{2, 2, 2, 7}));
    com[c].gems[0] = 20;
    com[c].gems[4] = 20;
    // There are now 20 + 3 + 20 + 1 = 44 gems. The cut at 30 keeps 20 of path 0, 3 of path 2 and 7
    // of path 4, so the last sprite is a 4 and path 7 is lost.
    std::vector<int> many = gemsprites(c);
    EXPECT_EQ(many.size(), size_t(MAXGEMSPRITES));
    EXPECT_EQ(many.front(), 0);
    EXPECT_EQ(many.back(), 4) << "path by path, cut at 30";

    EXPECT_TRUE(magicline(c, 0).empty()) << "no path, no random magic, no research: no line";
    com[c].paths[0] = 2;
    com[c].paths[8] = 1;
    std::vector<std::string> line;
    // A cell is either a sprite, with a file of 0 or more, or text. Sprites are written in
    // brackets and texts with a bar, so the expected line shows which is which. The random magic
    // passed as 250 appears as 2.
    for (const ubcell &m : magicline(c, 250))
        line.push_back(m.file >= 0 ? "[" + std::to_string(m.nr) + "]" + m.tip : m.text + "|" + m.tip);
    // Read after the paths are set, so that the number is taken from the same commander state as
    // the line.
    int rs = getresearch(c, 2);
    std::vector<std::string> wantline = {"[114]Fire level 2", "2|Fire level 2", "[122]Priest level 1",
                                         "1|Priest level 1", "[128]random magic skill", "2|random magic skill",
                                         "[151]Research ability: " + std::to_string(rs),
                                         std::to_string(rs) + "|Research ability: " + std::to_string(rs)};
    EXPECT_EQ(line, wantline);
    // Two paths take two cells each, a sprite and a number, so index 4 is the sprite of the random
    // magic.
    EXPECT_EQ(magicline(c, 250)[4].id, UB_RANDMAGIC);
}

// A full bar is 30 long. With 15 of 20 hit points lost the damage is 450 / 20 = 22 in whole
// numbers. Fatigue 50 gives 15, which fits 100 as a full bar, and poison 7 gives 10, which fits 7
// * 30 / 20 cut down.
TEST_F(UnitRows, SelectionBars)
{
    monster[t].hp = 20;
    unit[u].hp = 5;
    unit[u].fatigue = 50;
    unit[u].psn = 7;
    selbars b = selectionbars(u);
    EXPECT_EQ(b.damage, (20 - 5) * 30 / 20);
    EXPECT_EQ(b.fatigue, 15);
    EXPECT_EQ(b.poison, 10);
    // A plain share would give 9 * 30 / 100 = 2 here, so the expected 0 comes from the threshold
    // and not from rounding.
    unit[u].fatigue = 9;
    unit[u].psn = 100;
    unit[u].hp = 20;
    b = selectionbars(u);
    EXPECT_EQ(b.damage, 0);
    EXPECT_EQ(b.fatigue, 0) << "fatigue of 9 and below shows no bar";
    EXPECT_EQ(b.poison, 30) << "poison is capped";
}

// enfll over the three limits: in unit-number order, each class fills its
// own limit; the rest leave the squads, other commanders' men stay.
TEST_F(UnitRows, LeadershipIsEnforcedByClass)
{
    int undead = newtype(10, MF_UNDEAD, MF2_UNHOLY);
    int demon = newtype(10, MF_DEMON, MF2_UNHOLY);
    int magic = newtype(10, 0, MF2_MAGICBEING);
    int c = newcom(t, 1, 2);
    int other = newcom(t, 1, 2);
    // Two squads of the same commander receive mixed classes, because the limits hold for all his
    // men together and not squad by squad.
    int sq = givesquad(c, 0), sq2 = givesquad(c, 3), osq = givesquad(other, 0);
    int capu = 0, capm = 0;
    // The ordinary limit is returned; those for undead and for magic beings are written through
    // the pointers.
    int capn = maxcomunits(c, &capu, &capm);
    // Counts are set against the limits read above: two ordinary men too many and one magic being
    // too many. Three undead and two demons share one limit, though they stand in different
    // squads.
    struct Row {
        int type, count, sqd, cap;
    } rows[] = {{t, capn + 2, sq, capn}, {undead, 3, sq2, capu}, {demon, 2, sq, capu}, {magic, capm + 1, sq2, capm}};
    std::vector<std::pair<int, int>> troops;  // unit, the class's row
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < rows[r].count; k++) troops.push_back({newtroop(rows[r].type, 1, 2, rows[r].sqd), r});
    int theirs = newtroop(t, 1, 2, osq);
    // The last argument makes him with 0 hit points; he is in the commander's squad but must
    // neither use up a place nor be moved.
    int dead = newtroop(t, 1, 2, sq, 0);
    enfll(c);
    // Each class, in unit-number order: the first as many as its limit
    // stay in their squads, the rest are out.
    std::vector<int> classes[3];  // normal, undead and demons, magic beings
    // Rows 1 and 2, undead and demons, fall into class 1, row 0 into class 0 and row 3 into class
    // 2. Units were created row by row, so each list is in creation order.
    for (auto [x, r] : troops) classes[r == 0 ? 0 : r == 3 ? 2 : 1].push_back(x);
    int caps[3] = {capn, capu, capm};
    for (int k = 0; k < 3; k++)
        for (size_t i = 0; i < classes[k].size(); i++) {
            int x = classes[k][i];
            // For a unit over the limit the expected squad is -1. For one within it the
            // expectation is its present squad, so the check that it was kept is the one against
            // -1 below.
            int want = int(i) < caps[k] ? unit[x].snr : -1;
            EXPECT_EQ(unit[x].snr, want) << "class " << k << " unit " << i;
            if (int(i) < caps[k]) {
                EXPECT_NE(unit[x].snr, -1) << "class " << k << " unit " << i;
            }
        }
    EXPECT_EQ(unit[theirs].snr, osq);
    EXPECT_EQ(unit[dead].snr, sq) << "the dead are not counted";

    // Numbers that name no commander do nothing.
    int before = unit[theirs].snr;
    // Three ways to name no commander: below the table, past the highest in use, and an entry
    // whose unr is -1.
    enfll(-1);
    enfll(highestcom + 1);
    com[other].unr = -1;
    enfll(other);
    EXPECT_EQ(unit[theirs].snr, before);

    // Comes last because the world is unsound from here on. A type of -1 on one of the commander's
    // men must end the program with a message instead of being used as an index.
    unit[troops[0].first].type = -1;
    EXPECT_EXIT(enfll(c), testing::ExitedWithCode(1), "enfll: bad m");
}

TEST_F(UnitRows, BadUnitsAndSelectionsAreFatal)
{
    // MAXUNITS is the first number past the table and -1 the last before it, so both ends of the
    // range are tried.
    EXPECT_EXIT(ustatbox(MAXUNITS, nullptr, 0, 0), testing::ExitedWithCode(1), "ustatbox: bad unr");
    EXPECT_EXIT(ustatbox(-1, nullptr, 0, 0), testing::ExitedWithCode(1), "ustatbox: bad unr");
    // The list ends at -1, so the bad number has to stand before it to be reached; the shown unit
    // itself is valid, which leaves only the selection to blame.
    int sel[] = {u, MAXUNITS, -1};
    EXPECT_EXIT(ustatbox(u, sel, 0, 0), testing::ExitedWithCode(1), "ustatbox: bad selection");
    int fine[] = {u, -1};
    // Called directly and not as an exit test: if this sound call ended the program, the whole
    // test run would end with it.
    ustatbox(u, fine, 0, 0);  // no window: nothing shown, nothing ends
}

}  // namespace
