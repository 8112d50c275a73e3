// A hand-made map for the seeding tests: the built-in content and its
// garrisons, a grid of provinces with four neighbours each, and the
// settings world seeding reads.
#pragma once

#include <functional>

#include "core/content/extratables.h"
#include "core/state/gameinfo.h"
#include "core/state/terrain.h"
#include "world/newgame/settings.h"
#include "world/tests/mapworld.h"

class SeedWorld : public MapWorld {
public:
    newgamerec keptnewgame = newgame;

    void SetUp() override
    {
        MapWorld::SetUp();
        static bool extra = false;
        if (!extra) {
            loadextratables();
            extra = true;
        }
        cleargame(1);
        gameinfo.era = 1;
        gameinfo.indepstr = 5;
        gameinfo.sitefreq = 40;
        newgame.vpprovinces[0] = newgame.vpprovinces[1] = newgame.vpprovinces[2] = 0;
        vsrand(99);
    }
    void TearDown() override
    {
        newgame = keptnewgame;
        MapWorld::TearDown();
    }
    // An empty game that keeps the era and settings of the test (and the map).
    static void fresh()
    {
        gameinforec kept = gameinfo;
        int lands = nbrlands;
        cleargame(1);
        nbrlands = lands;
        gameinfo.era = kept.era;
        gameinfo.indepstr = kept.indepstr;
        gameinfo.sitefreq = kept.sitefreq;
    }
    // Provinces 1..w*h in rows of w, each linked to the ones beside, above
    // and below it; spec(l) gives the terrain of province l.
    static void grid(int w, int h, const std::function<uint32_t(int)> &spec = nullptr)
    {
        nbrlands = w * h;
        for (int l = 1; l <= nbrlands; l++) {
            georec &g = geo[l];
            g = georec{};
            g.x = int16_t(10 + 20 * ((l - 1) % w));
            g.y = int16_t(10 + 20 * ((l - 1) / w));
            g.spec = spec ? spec(l) : 0;
            int k = 0, x = (l - 1) % w, y = (l - 1) / w;
            if (x > 0) g.nbor[k++] = int16_t(l - 1);
            if (x < w - 1) g.nbor[k++] = int16_t(l + 1);
            if (y > 0) g.nbor[k++] = int16_t(l - w);
            if (y < h - 1) g.nbor[k++] = int16_t(l + w);
        }
    }
    // Units of the independents standing in the province.
    static int unitsin(int lnr)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (!unitfree(u) && unit[u].lnr == lnr) n++;
        return n;
    }
};
