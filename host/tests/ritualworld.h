// A world to cast rituals in: the war world with the built-in spells and
// the four ritual items back, empty spellbooks, nation 1's mages with
// their paths and a treasury of gems, and the whole spell table put back
// after each test.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/state/kingdoms.h"
#include "core/state/terrain.h"
#include "host/tests/warworld.h"

class RitualWorld : public WarWorld {
public:
    static constexpr int N = 1, FOE = 2;
    static constexpr int LAMP = 90, GATESTONE = 96, IVYCROWN = 148, HORN = 155;
    struct KeptMagic {
        spellrow spells[MAXSPELL];
        spellstuffrec books[MAXKINGDOMS];
    };
    std::unique_ptr<KeptMagic> magic = std::make_unique<KeptMagic>();

    void SetUp() override
    {
        WarWorld::SetUp();
        memcpy(magic->spells, spell, sizeof spell);
        memcpy(magic->books, spellstuff, sizeof spellstuff);
        for (int it : {LAMP, GATESTONE, IVYCROWN, HORN}) item[it] = kept->items[it];
        world();
    }
    void TearDown() override
    {
        memcpy(spell, magic->spells, sizeof spell);
        memcpy(spellstuff, magic->books, sizeof spellstuff);
        WarWorld::TearDown();
    }
    // The world of a fresh case: no units, no reports, no enchantments, no
    // log, books empty, 100 gems of each path for nation 1.
    void world()
    {
        reset();
        nbrlands = 12;
        for (int l = 0; l <= 12; l++) {
            snprintf(land[l].name, sizeof land[l].name, "Land%d", l);
            land[l].owner = land[l].castle = 25;
            geo[l].spec = 0;
        }
        for (spellstuffrec &s : spellstuff) s.spellbook[0] = -1;
        for (kingdomrec &k : kingdom) memset(k.treasury, 0, sizeof k.treasury);
        for (int16_t &t : kingdom[N].treasury) t = 100;
        for (int16_t &s : score) s = -1;
        spellbattlecaster = -1;
        remove("log.txt");
    }
    // A mage of the owner in the province with the path levels given.
    int mage(int owner, int lnr, std::initializer_list<std::pair<int, int>> paths = {}, int hp = 10)
    {
        int t = newtype(hp);
        int c = newcom(t, owner, lnr);
        unit[body(c)].hp = int16_t(hp);
        snprintf(com[c].name, sizeof com[c].name, "Mage%d", c);
        for (auto [p, l] : paths) com[c].paths[p] = int8_t(l);
        return c;
    }
    static void order(int c, int code, int s, int gems, int target = 0)
    {
        com[c].hostord = int8_t(code);
        com[c].hosta1 = s;
        com[c].hosta2 = gems;
        com[c].hosta3 = target;
    }
    static int sp(const char *name) { return name2spell(name); }
    static void learn(int nation, int s) { addtospellbook(s, nation); }
    // Living units of the type (-1 any) in the province (-1 any) of the owner.
    static int alive(int type, int lnr, int owner)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && (type < 0 || unit[u].type == type) && (lnr < 0 || unit[u].lnr == lnr) &&
                unit[u].owner == owner)
                n++;
        return n;
    }
    // The texts of the nation's reports, each followed by "|".
    static std::string told(int n)
    {
        std::string s;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == n) s += std::string(mess[m].text) + "|";
        return s;
    }
};
