// A battle with spells: test rows of the spell table, and casters with
// their paths, gems and places on the field.
#pragma once

#include <cstring>

#include "battle/tests/battleworld.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"

class SpellWorld : public BattleWorld {
public:
    static constexpr int ATT = 1, DEF = 2;
    static constexpr int FIRSTSPELL = 1100, NSPELLS = 40;
    spellrow keptrows[NSPELLS];
    int nspells = 0;

    void SetUp() override
    {
        BattleWorld::SetUp();
        memcpy(keptrows, &spell[FIRSTSPELL], sizeof keptrows);
        prepare(FIELD, DEF, ATT);
    }
    void TearDown() override
    {
        memcpy(&spell[FIRSTSPELL], keptrows, sizeof keptrows);
        BattleWorld::TearDown();
    }

    // A battle spell of the path and level: a damage of effect 2 on one
    // square, lands at once (no flight sprite).
    int newspell(const char *name, int path = PATH_FIRE, int level = 1)
    {
        int s = FIRSTSPELL + nspells++;
        spellrow &r = spell[s];
        r = spellrow{};
        snprintf(r.name, sizeof r.name, "%s", name);
        r.school = SCH_EVOCATION;
        r.path[0] = (int8_t)path;
        r.path[1] = -1;
        r.pathlevel[0] = (int8_t)level;
        r.pathlevel[1] = 0;
        r.fatiguecost = 10;
        r.effect = 2;
        r.range = 20;
        r.damage = 5;
        r.nreff = 1;
        r.aoe = 1;
        r.precision = 50;
        r.flightspr = -1;
        r.explspr = -1;
        return s;
    }
    // A commander of the owner with the level in the path, at (x, y) with
    // a full round ahead of him.
    int mage(int owner, int x, int y, int path = PATH_FIRE, int level = 1)
    {
        int t = troop(2, 30);
        monster[t].prec = 10;
        monster[t].str = monster[t].att = monster[t].def = monster[t].mor = monster[t].mr = 10;
        int c = newcom(t, owner, FIELD);
        int b = body(c);
        unit[b].hp = 30;
        unit[b].home = 0;
        btlunitadd(b);
        EXPECT_EQ(deploy(b, x, y), 1);
        com[c].paths[path] = (int8_t)level;
        unit[b].ap = (int16_t)getmaxap(b, 1);
        snprintf(com[c].name, sizeof com[c].name, "Mage%d", c);
        return c;
    }
    // A plain unit of the owner at (x, y).
    int soldier(int owner, int x, int y, int hp = 20)
    {
        int t = troop(2, hp);
        monster[t].str = monster[t].att = monster[t].def = monster[t].mor = monster[t].mr = 10;
        int u = onfield(t, owner, x, y, hp);
        unit[u].home = 0;
        return u;
    }
    // The blasts the log shows, as "x.. y.. aoe.. dmg.." and the rest.
    static std::vector<std::string> blastlines()
    {
        std::vector<std::string> out;
        std::string log = logtext(), key = "blastsqr: ";
        for (size_t p = log.find(key); p != std::string::npos; p = log.find(key, p + 1)) {
            size_t e = log.find('\n', p);
            out.push_back(log.substr(p + key.size(), e - p - key.size()));
        }
        return out;
    }
};
