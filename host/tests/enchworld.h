// A world for the enchantments phase: the war world with populated land
// provinces free of Sovrant, no enchantments, an empty ritual pool, the
// prize item back, the human players' gods off the map and bouts fought
// for real unless a test fakes them.
#pragma once

#include <string>

#include "core/content/item.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/guards.h"
#include "host/magic/arena.h"
#include "host/magic/globalench.h"
#include "host/driver/host.h"
#include "host/tests/warworld.h"

class EnchWorld : public WarWorld {
public:
    static constexpr int TRIDENT = 1;
    void SetUp() override
    {
        WarWorld::SetUp();
        item[TRIDENT] = kept->items[TRIDENT];
        for (int l = 0; l <= nbrlands; l++) {
            land[l].pop = 1000;
            land[l].corpses[0] = land[l].corpses[1] = 0;
            land[l].sovnation = -1;
            land[l].sovstr = 0;
        }
        // The consistency check wants its guards and a god for every
        // player; the gods wait off the map, out of every step's reach.
        for (int32_t *g : guardwords) *g = GUARDVALUE;
        for (int n : {1, 2, 3}) kingdom[n].king_cnr = int16_t(newcom(newtype(), n, -1));
        ritualpower = 0;
        arenarequest = 0;
        arenafight = arenabout;
        remove("log.txt");
    }
    void TearDown() override
    {
        arenafight = arenabout;
        arenarequest = 0;
        WarWorld::TearDown();
    }
    // A global enchantment cast by the unit (-1 none) from the spell.
    static int lay(int id, int caster, int turns = 1000, int spellnr = 214)
    {
        int e = addench(id, -1, caster, turns);
        ench[e].xid = int16_t(spellnr);
        return e;
    }
    // A named commander of the nation in the province, of a fresh type.
    int lord(int nation, int lnr, int hp = 10)
    {
        int c = newcom(newtype(hp), nation, lnr);
        snprintf(com[c].name, sizeof com[c].name, "Lord%d", c);
        return c;
    }
    static void sovrant(int lnr, int nation, int strength)
    {
        land[lnr].sovnation = int8_t(nation);
        land[lnr].sovstr = int16_t(strength);
    }
    // The texts of the nation's reports, each followed by "|".
    static std::string told(int n)
    {
        std::string s;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == n) s += std::string(mess[m].text) + "|";
        return s;
    }
    static int alive(int owner, int lnr = -1)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == owner && (lnr < 0 || unit[u].lnr == lnr)) n++;
        return n;
    }
};
