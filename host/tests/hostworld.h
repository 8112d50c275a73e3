// The creation test world over the built-in content, with what the hosting phases read besides: the
// game settings and general constants at their defaults, ten named
// provinces held by the independents, and the current turn, all put back
// after each test. fresh() empties the world again inside a test.
#pragma once

#include <memory>

#include "core/content/content.h"
#include "core/mods/general.h"
#include "core/rules/getters.h"
#include "core/state/gameinfo.h"
#include "core/tests/createworld.h"

class HostWorld : public CreateWorld {
public:
    struct KeptHost {
        gameinforec info;
        generalrec general;
        int turn;
    };
    std::unique_ptr<KeptHost> keptHost = std::make_unique<KeptHost>();

    void SetUp() override
    {
        // The built-in rows (the Eater of the Dead, the spirit vessel) are
        // read once for the whole run.
        static bool loaded = false;
        if (!loaded) loadcontent();
        loaded = true;
        CreateWorld::SetUp();
        keptHost->info = gameinfo;
        keptHost->general = generalvals;
        keptHost->turn = curturn;
        fresh();
    }
    void TearDown() override
    {
        gameinfo = keptHost->info;
        generalvals = keptHost->general;
        curturn = keptHost->turn;
        CreateWorld::TearDown();
    }

    void fresh()
    {
        reset();
        ntypes = nitems = 0;
        memcpy(kingdom, kept->kingdoms, sizeof kingdom);
        defaultgeneral();
        gameinfo.goldmult = gameinfo.resmult = gameinfo.supplymult = 100;
        curturn = 1;
        nbrlands = 10;
        for (int l = 1; l <= nbrlands; l++) {
            snprintf(land[l].name, sizeof land[l].name, "Land%d", l);
            land[l].owner = land[l].castle = 25;
            land[l].pop = 1000;
            land[l].bres = 10;
            land[l].corpses[0] = land[l].corpses[1] = 0;
        }
        seedrnd(12345);
    }
    // The report texts of a nation, in order.
    static std::vector<std::string> reports(int nation)
    {
        std::vector<std::string> v;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind >= 0 && mess[m].recipient == nation) v.push_back(mess[m].text);
        return v;
    }
};
