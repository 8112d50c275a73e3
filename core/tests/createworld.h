// The army test world with everything unit creation reads put into a known
// state: no monster magic, no item of the levels random gear draws from, an
// empty Hall of Fame, no current commander, and the tables the tests change
// (nations, kingdoms, items, local recruitment lists, the first names of
// every name list) put back afterwards.
#pragma once

#include <cstring>
#include <memory>

#include "core/state/btlstate.h"
#include "battle/damage/deathitems.h"
#include "core/rules/create.h"
#include "core/base/dbg.h"
#include "core/state/gamelists.h"
#include "core/content/monmagic.h"
#include "core/content/namelist.h"
#include "core/content/nation.h"
#include "core/state/popstate.h"
#include "core/rules/population.h"
#include "core/rules/recruit.h"
#include "core/base/rng.h"
#include "core/tests/armyworld.h"
#include "core/rules/transfer.h"

class CreateWorld : public ArmyWorld {
public:
    // A nation row that the built-in content leaves empty.
    static constexpr int TESTNATION = 70;

    struct Kept {
        monmagicrow magic[MAXMONMAGIC];
        itemrow items[MAXITEM];
        nationrow nations[MAXNATION];
        kingdomrec kingdoms[MAXKINGDOMS];
        popkindrow local[POPKINDS];
        int16_t hof[HOFLEN];
        const char *names[NAMELISTS][2];
    };
    std::unique_ptr<Kept> kept = std::make_unique<Kept>();

    void SetUp() override
    {
        ArmyWorld::SetUp();
        memcpy(kept->magic, monmagictab, sizeof monmagictab);
        memcpy(kept->items, item, sizeof item);
        memcpy(kept->nations, nation, sizeof nation);
        memcpy(kept->kingdoms, kingdom, sizeof kingdom);
        memcpy(kept->local, popkind, sizeof popkind);
        memcpy(kept->hof, score, sizeof score);
        for (int l = 0; l < NAMELISTS; l++) {
            memcpy(kept->names[l], namelist[l], sizeof kept->names[l]);
            namelist[l][0] = "Testname";
            namelist[l][1] = "end";
        }
        for (monmagicrow &r : monmagictab) r = {-1, 0, -1};
        // Items of a level no rule draws from, up to an end row at the last
        // place, so that random gear finds only the items a test makes.
        for (int i = 1; i < MAXITEM; i++) item[i] = itemrow{};
        for (int i = 1; i < MAXITEM - 1; i++) item[i].constlevel = ITEMUNUSED;
        item[MAXITEM - 1].constlevel = ITEMENDLEVEL;
        for (int16_t &s : score) s = -1;
        popcur = {-1, -1, -1, -1, 0};
        samplemode = 0;
        hghslist = -1;
        hghgarrison = -1;
        hghloot = -1;
        tusource = {0, 0, 0, 0};
        btlstate.watching = 0;
        dbglevel = 0;
        seedrnd(12345);
    }
    void TearDown() override
    {
        memcpy(monmagictab, kept->magic, sizeof monmagictab);
        memcpy(item, kept->items, sizeof item);
        memcpy(nation, kept->nations, sizeof nation);
        memcpy(kingdom, kept->kingdoms, sizeof kingdom);
        memcpy(popkind, kept->local, sizeof popkind);
        memcpy(score, kept->hof, sizeof score);
        for (int l = 0; l < NAMELISTS; l++) memcpy(namelist[l], kept->names[l], sizeof kept->names[l]);
        popcur = {-1, -1, -1, -1, -1};
        samplemode = 0;
        hghgarrison = -1;
        hghloot = -1;
        dbglevel = 0;
        ArmyWorld::TearDown();
    }

    // An item of the slot class and construction level in a free test row.
    int levelitem(int cls, int level)
    {
        int it = newitem(cls);
        item[it].constlevel = (int8_t)level;
        return it;
    }
    // Rows of the monster magic table, in order.
    static void magic(std::initializer_list<monmagicrow> rows)
    {
        int i = 0;
        for (const monmagicrow &r : rows) monmagictab[i++] = r;
        monmagictab[i] = {-1, 0, -1};
    }
    // Makes the two provinces neighbours.
    static void link(int a, int b)
    {
        auto add = [](int p, int q) {
            int i = 0;
            while (geo[p].nbor[i] > 0) i++;
            geo[p].nbor[i] = (int16_t)q;
        };
        add(a, b);
        add(b, a);
    }
    static std::string logtext() { return slurp("log.txt"); }
};
