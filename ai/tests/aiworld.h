// A hand-made world for the computer players' tests: the economy fixture's
// kept and restored tables (built-in content loaded once), the relations
// between nations kept as well, provinces laid out and linked by the test,
// playing nations with gods, and the debug log read back.
#pragma once

#include <cstring>
#include <string>

#include "core/base/dbg.h"
#include "core/content/content.h"
#include "core/state/kingdoms.h"
#include "core/state/terrain.h"
#include "core/tests/econworld.h"
#include "core/tests/scratchdir.h"

class AiWorld : public EconWorld {
public:
    int8_t keptrel[MAXNATIONS][MAXNATIONS];
    int keptlevel = 0;

    static void SetUpTestSuite()
    {
        static bool loaded = false;
        if (!loaded) loadcontent();
        loaded = true;
    }
    void SetUp() override
    {
        EconWorld::SetUp();
        memcpy(keptrel, relations, sizeof relations);
        memset(relations, 0, sizeof relations);
        keptlevel = dbglevel;
        nbrlands = 0;
        for (kingdomrec &k : kingdom) {
            k.capital = -1;
            k.ailevel = k.aggression = k.aibonus = 0;
            k.aifront = k.aitarget = k.aitargetturns = 0;
        }
    }
    void TearDown() override
    {
        dbglevel = keptlevel;
        memcpy(relations, keptrel, sizeof relations);
        EconWorld::TearDown();
    }

    // Provinces 1..n, held by the independents, each linked to the next.
    static void line(int n)
    {
        nbrlands = n;
        for (int l = 1; l <= n; l++) prov(l, INDEPS, 100);
        for (int l = 1; l < n; l++) link(l, l + 1);
    }
    // A w x h grid of provinces 1..w*h, row by row, each linked to its
    // neighbours left, right, above and below (in that order of listing).
    static void grid(int w, int h)
    {
        nbrlands = w * h;
        for (int l = 1; l <= w * h; l++) prov(l, INDEPS, 100);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int l = 1 + y * w + x;
                if (x + 1 < w) link(l, l + 1);
                if (y + 1 < h) link(l, l + w);
            }
    }
    static void sea(int l) { geo[l].spec |= GEO_SEA; }

    // A playing nation (1 human, 2 computer) with its capital and a god
    // standing there; the god's commander.
    int nationat(int n, int controller, int capital, int godtype = -1)
    {
        kingdom[n].controller = int16_t(controller);
        kingdom[n].capital = int16_t(capital);
        kingdom[n].ailevel = 2;
        kingdom[n].aggression = 1;
        prov(capital, n, 100);
        int c = newcom(godtype >= 0 ? godtype : newtype(30), n, capital);
        unit[body(c)].ben2 |= 1u << 10;
        kingdom[n].king_cnr = int16_t(c);
        return c;
    }

    static std::string logtext() { return slurp("log.txt"); }
    static int occurrences(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    }
};
