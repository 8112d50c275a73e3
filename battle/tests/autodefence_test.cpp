// The province's own defence raised as a battle is prepared, and the spells
// cast for commanders before the battle and at every round's start.
#include <gtest/gtest.h>

#include <map>

#include "battle/setup/autodefence.h"
#include "battle/tests/spellworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/content/spells.h"
#include "core/rules/create.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "gfx/battlemsg/battlemsg.h"
#include "core/rules/visibility.h"

namespace {

class Defence : public SpellWorld {
public:
    static void setting(int id, int value)
    {
        int i = 0;
        while (i < NATFX - 1 && nation[DEF].fxid[i] != 0) i++;
        nation[DEF].fxid[i] = id;
        nation[DEF].fxval[i] = value;
        nation[DEF].fxid[i + 1] = 0;
    }
    static void noSettings() { nation[DEF].fxid[0] = 0; }
    // A battle prepared in the defender's province of the defence level.
    void defend(int level, uint32_t terrain = GEO_FARM)
    {
        clearmissiles();
        reset();
        nbrlands = 12;
        for (int l = 0; l <= 12; l++) land[l].owner = land[l].castle = 25;
        land[FIELD].owner = land[FIELD].castle = DEF;
        land[FIELD].defence = (int8_t)level;
        geo[FIELD].spec = terrain;
        dbglevel = 1;
        remove("log.txt");
        prepare(FIELD, DEF, ATT);
    }
    // The temporary defenders raised, by type: commanders and troops.
    struct raised {
        std::map<int, int> coms, troops;
    };
    static raised census()
    {
        raised r;
        for (int u = 0; u <= highestunit; u++) {
            const unitrec &x = unit[u];
            if (x.hp <= 0 || x.lnr != FIELD || x.owner != DEF || !x.tmp) continue;
            bool leader = x.cnr >= 0 && com[x.cnr].unr == u;
            (leader ? r.coms : r.troops)[x.type]++;
        }
        return r;
    }
};

using Counts = std::map<int, int>;

// The defaults and the nation's settings, on land and at sea.
TEST_F(Defence, WhatTheLevelRaises)
{
    struct Case {
        const char *what;
        int level;
        uint32_t terrain;
        std::vector<std::pair<int, int>> settings;
        Counts coms, troops;
        const char *line;  // a log line it must show, or null
    } cases[] = {
        {"defence 10: a captain and 20 militia", 10, GEO_FARM, {}, {{34, 1}}, {{30, 20}}, nullptr},
        {"19: no elite yet", 19, GEO_FARM, {}, {{34, 1}}, {{30, 38}}, nullptr},
        {"25: 50 militia and 12 guards under the one captain", 25, GEO_FARM, {}, {{34, 1}}, {{30, 50}, {31, 12}},
         nullptr},
        {"nothing bought", 0, GEO_FARM, {}, {}, {}, "Creating auto defence for lnr3 p2 def0\n"},
        {"the nation's own", 10, GEO_FARM, {{LFX_DEFCOM1, 151}, {LFX_DEFUNIT1, 1}, {LFX_DEFMULT1, 30}, {LFX_DEFUNIT1B, 68}},
         {{151, 1}}, {{1, 30}, {68, 20}}, "Special defence, defcom1 151\n"},
        {"an elite commander of its own", 30, GEO_FARM, {{LFX_DEFCOM2, 151}, {LFX_DEFUNIT2, 75}, {LFX_DEFMULT2, 10}},
         {{34, 1}, {151, 1}}, {{30, 60}, {75, 11}}, nullptr},
        {"no defence at sea for a land nation", 10, GEO_SEA, {}, {}, {}, "  def not ok\n"},
        {"sea defenders", 10, GEO_SEA, {{LFX_SEADEFCOM1, 564}, {LFX_SEADEFUNIT1, 816}, {LFX_SEADEFMULT1, 5}},
         {{564, 1}}, {{816, 5}}, "Special uw defence, uwdefcom1 564\n"},
        {"sea defenders without a ratio", 10, GEO_SEA, {{LFX_SEADEFCOM1, 564}, {LFX_SEADEFUNIT1, 816}},
         {{564, 1}}, {{816, 20}}, nullptr},
    };
    for (const Case &c : cases) {
        noSettings();
        for (auto [id, v] : c.settings) setting(id, v);
        defend(c.level, c.terrain);
        raised r = census();
        EXPECT_EQ(r.coms, c.coms) << c.what;
        EXPECT_EQ(r.troops, c.troops) << c.what;
        char head[80];
        snprintf(head, sizeof head, "Creating auto defence for lnr%d p%d def%d\n", FIELD, DEF, c.level);
        EXPECT_EQ(count(logtext(), head), 1) << c.what;
        if (c.line) EXPECT_EQ(count(logtext(), c.line), 1) << c.what;
    }
}

// A type that takes another shape on land is raised in it; at sea not.
TEST_F(Defence, LandShapes)
{
    monsterrow militia = monster[30], captainrow = monster[34];
    int shape = troop(1, 12), captain = troop(1, 12);
    typefx(30, UFX_LANDSHAPE, shape);
    typefx(34, UFX_LANDSHAPE, captain);
    noSettings();
    defend(10);
    EXPECT_EQ(census().coms, (Counts{{captain, 1}}));
    EXPECT_EQ(census().troops, (Counts{{shape, 20}}));
    setting(LFX_UWNATION, 1);
    defend(10, GEO_SEA);
    EXPECT_EQ(census().coms, (Counts{{34, 1}}));
    EXPECT_EQ(census().troops, (Counts{{30, 20}}));
    monster[30] = militia;
    monster[34] = captainrow;
}

// Defence is bought and raised only where it may stand.
TEST_F(Defence, WhereDefenceMayStand)
{
    noSettings();
    EXPECT_EQ(defok(DEF, FIELD), geo[FIELD].spec & GEO_SEA ? 0 : 1);
    geo[FIELD].spec = GEO_SEA | GEO_DEEPSEA;
    EXPECT_EQ(defok(DEF, FIELD), 0);
    setting(LFX_SEADEFCOM1, 564);
    EXPECT_EQ(defok(DEF, FIELD), 1);
    noSettings();
    setting(LFX_UWNATION, 1);
    EXPECT_EQ(defok(DEF, FIELD), 1);
    geo[FIELD].spec = GEO_FARM;
    noSettings();
    EXPECT_EQ(defok(DEF, FIELD), 1);
}

// The owner's enchantments add their guardians beside the defence (none
// without one); the fata's warriors and the sea guards' kinds come by
// their dice.
TEST_F(Defence, GuardiansOfEnchantments)
{
    auto enchant = [](int id, int level) {
        int e = addench(id, -1, -1, 1000);
        ench[e].nation = DEF;
        land[FIELD].defence = (int8_t)level;
        autodefence(FIELD);
    };
    noSettings();
    defend(0);
    enchant(51, 0);
    EXPECT_TRUE(census().coms.empty()) << "no guardians without a defence";
    defend(0);
    enchant(51, 1);
    EXPECT_EQ(census().coms, (Counts{{34, 1}, {532, 1}}));
    EXPECT_EQ(census().troops, (Counts{{30, 2}, {532, 10}}));

    int with = 0;
    for (int seed = 0; seed < 24; seed++) {
        defend(0);
        seedrnd(seed);
        enchant(53, 1);
        Counts troops = census().troops;
        EXPECT_EQ(troops[297], 30);
        EXPECT_LE(troops[298], 3);
        with += troops[298] > 0;
        EXPECT_EQ(count(logtext(), "fata com "), 1);
    }
    EXPECT_GT(with, 0);
    EXPECT_LT(with, 24);

    setting(LFX_UWNATION, 1);
    for (uint32_t deep : {0u, GEO_DEEPSEA}) {
        std::map<int, int> most;
        for (int seed = 0; seed < 24; seed++) {
            defend(0, GEO_SEA | deep);
            seedrnd(seed);
            enchant(52, 1);
            EXPECT_EQ(census().coms[564], 1);
            for (auto [t, n] : census().troops) most[t] = std::max(most[t], n);
        }
        Counts dice = {{565, 3}, {642, 5}, {816, 5}, {564, 5}, {30, 2}};
        if (deep) dice.insert({{438, 7}, {1664, 1}});
        else dice.insert({{1062, 5}, {1063, 5}, {1064, 5}, {1234, 1}});
        for (auto [t, n] : most) {
            ASSERT_TRUE(dice.count(t)) << t << (deep ? " in the deep" : " in shallow water");
            EXPECT_LE(n, dice[t]) << t;
        }
        EXPECT_EQ(most.size(), dice.size()) << "every kind comes in some battle";
    }
    // Not at sea.
    defend(0);
    enchant(52, 1);
    EXPECT_EQ(census().coms.count(564), 0u);
}

// On full tables a defender that cannot be made is left out.
TEST_F(Defence, FullTables)
{
    noSettings();
    defend(0);
    int t = troop();
    for (int c = highestcom + 1; c < MAXCOMS; c++) newcom(t, 5, 9);
    land[FIELD].defence = 25;
    autodefence(FIELD);
    EXPECT_TRUE(census().troops.empty());

    defend(0);
    while (highestunit < MAXUNITS - 1) newunit(t, 5, 0);
    // One slot free: the captain, and none of his men.
    unit[MAXUNITS - 1].hp = 0;
    unit[MAXUNITS - 1].lnr = -1;
    land[FIELD].defence = 25;
    autodefence(FIELD);
    EXPECT_EQ(census().coms, (Counts{{34, 1}}));
    EXPECT_TRUE(census().troops.empty());
}

class Autospells : public SpellWorld {
public:
    int mageitem(const char *spellname, int repeat = 0)
    {
        int it = repeat ? newitem(ICLASS_MISC, UFX_AUTOSPELLREPEAT, repeat) : newitem(ICLASS_MISC);
        item[it].spell2 = spellname;
        item[it].name = spellname;
        return it;
    }
    static int casts(const char *spellname)
    {
        return count(logtext(), std::string("Autospell is ") + spellname + "\n");
    }
};

// Items with a repeat cast only as rounds start, as often as they say;
// others once, before the battle.
TEST_F(Autospells, OnceOrEveryRound)
{
    int m = mage(ATT, 5, 10);
    soldier(DEF, 12, 10);
    com[m].items[0] = (int16_t)mageitem("Fire Darts", 3);
    com[m].items[2] = (int16_t)mageitem("Barkskin");
    dbglevel = 1;
    remove("log.txt");
    prebtlspells(ATT, 0);
    EXPECT_EQ(casts("Fire Darts"), 0);
    EXPECT_EQ(casts("Barkskin"), 1);
    EXPECT_EQ(count(logtext(), "item Barkskin casting autospell Barkskin (cr0)\n"), 1);
    EXPECT_EQ(unit[body(m)].ben & 0x10, 0x10u) << "the bark is on";
    EXPECT_EQ(unit[body(m)].fatigue, 0) << "no fatigue before the battle";
    remove("log.txt");
    for (int round = 0; round < 2; round++) prebtlspells(ATT, 1);
    EXPECT_EQ(casts("Fire Darts"), 6);
    EXPECT_EQ(casts("Barkskin"), 0);
    EXPECT_EQ(count(logtext(), "item Fire Darts casting autospell Fire Darts (cr1)\n"), 6);
    ASSERT_GE(btlmsgs.count, 0);
    EXPECT_STREQ(btlmsgs.line[btlmsgs.count], "Fire Darts casts Fire Darts");
    remove("log.txt");
    prebtlspells(DEF, 1);
    EXPECT_EQ(casts("Fire Darts"), 0) << "another side's round";
}

// The storm some beings bring, the commander's own autospell, the spells
// water forbids or needs.
TEST_F(Autospells, StormsOwnSpellsAndWater)
{
    int storm = name2spell("Storm");
    int m = mage(ATT, 5, 10);
    unit[body(m)].type = 446;
    int o = mage(ATT, 5, 14);
    typefx(unit[body(o)].type, UFX_AUTOSPELL, name2spell("Barkskin"));
    int dry = mage(ATT, 5, 16);
    com[dry].items[0] = (int16_t)mageitem("Friendly Currents");  // only under water
    dbglevel = 1;
    remove("log.txt");
    prebtlspells(ATT, 0);
    EXPECT_EQ(casts("Storm"), 1);
    EXPECT_GE(findench(spell[storm].damage, FIELD, -1), 0) << "the storm is up";
    EXPECT_EQ(casts("Barkskin"), 1);
    EXPECT_EQ(unit[body(o)].ben & 0x10, 0x10u);
    EXPECT_EQ(casts("Friendly Currents"), 1);
    EXPECT_EQ(count(logtext(), "  no water for autospell\n"), 1);
    remove("log.txt");
    prebtlspells(ATT, 1);
    EXPECT_EQ(casts("Storm"), 0) << "once, before the battle";

    // Under the sea a spell that needs air is not cast.
    again(DEF, ATT);
    geo[FIELD].spec = GEO_SEA;
    int w = mage(ATT, 5, 10);
    com[w].items[0] = (int16_t)mageitem("Barkskin");
    remove("log.txt");
    prebtlspells(ATT, 0);
    EXPECT_EQ(count(logtext(), "  too much water for autospell\n"), 1);
    EXPECT_EQ(unit[body(w)].ben & 0x10, 0u);
    geo[FIELD].spec = GEO_FARM;
}

// The helmet of whispers casts a spell of its list, a new draw for each
// spell it might be.
TEST_F(Autospells, TheWhisperingHelmet)
{
    struct Case {
        std::vector<int> draws;  // below which the next rnd(100) must fall, or -x: not below x
        const char *spell;
    } cases[] = {
        {{10}, "Enslave Mind"},
        {{-10, 20}, "Horror Mark"},
        {{-10, -20, 5}, "Blink"},
        {{-10, -20, -5, -15, -20, -20}, "Mind Burn"},
    };
    for (const Case &c : cases) {
        int m = mage(ATT, 5, 10);
        soldier(DEF, 7, 10);
        com[m].items[3] = (int16_t)mageitem("Nethgul");
        dbglevel = 1;
        remove("log.txt");
        seedrnd(seedwhere([&c] {
            for (int d : c.draws)
                if ((rnd(100) < std::abs(d)) != (d > 0)) return false;
            return true;
        }));
        prebtlspells(ATT, 0);
        EXPECT_EQ(casts(c.spell), 1) << c.spell;
        EXPECT_EQ(count(logtext(), "item Nethgul casting autospell Nethgul (cr0)\n"), 1);
        again(DEF, ATT);
    }
}

}  // namespace
