// A game table set for the map tests: the built-in content, a cleared game,
// no map read yet, and the save, local-map and map directories inside a
// scratch directory. Nations get gods on request.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/content.h"
#include "core/content/monmagic.h"
#include "core/rules/create.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/popstate.h"
#include "core/state/units.h"
#include "core/tests/scratchdir.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapfile.h"
#include "world/maps/mapinfo.h"

// Puts the global game tables into a known state before each test and frees the big map
// afterwards, so provinces read by one test do not reach the next. Tests hand map text straight to
// the parsers through readtext, or place files with writemap where the path globals point. They
// then check the globals, with nbors reading back adjacency. The static helpers work on those same
// globals, so SetUp must have run first.
class MapWorld : public testing::Test {
public:
    ScratchDir dir;

    void SetUp() override
    {
        // Content is loaded by the first test only and shared by later ones in the process.
        static bool loaded = false;
        if (!loaded) {
            loadcontent();
            loadmonmagic();
            loaded = true;
        }
        cleargame(1);
        memset(geo, 0, sizeof geo);
        nbrlands = -1;
        clearmapinfo();
        freebigmap();
        bigmap.name[0] = 0;
        dbglevel = 0;
        // A fixed seed makes a test's draws independent of the tests run before it.
        seedrnd(4711);
        for (const char *d : {"save", "local", "maps"}) std::filesystem::create_directories(dir.path(d));
        strcpyn(savepath, dir.path("save").c_str(), PATHLEN);
        strcpyn(localmappath, dir.path("local").c_str(), PATHLEN);
        strcpyn(mappath, dir.path("maps").c_str(), PATHLEN);
    }
    void TearDown() override { freebigmap(); }

    // A nation in play whose god, of the type, stands in the province.
    static int god(int nation, int type, int lnr = 1)
    {
        int c = newcom(type, nation);
        EXPECT_GE(c, 0);
        unit[com[c].unr].lnr = int16_t(lnr);
        kingdom[nation].controller = 1;
        // This holds the commander's number, not the unit's: the god's unit is com[king_cnr].unr.
        kingdom[nation].king_cnr = int16_t(c);
        return c;
    }
    static int readtext(const std::string &text, int kind, int withoutgods = 0)
    {
        switch (kind) {
        case MAPHEADER: return mapheader(text.c_str(), int(text.size()));
        case MAPALLOWED: return allowedplayers(text.c_str(), int(text.size()));
        case MAPGEOMETRY: return mapgeometry(text.c_str(), int(text.size()));
        // Any other kind is read as scenario text, the only parser that receives withoutgods.
        default: return mapscenario(text.c_str(), int(text.size()), withoutgods);
        }
    }
    void writemap(const std::string &name, const std::string &text, const char *where = "local")
    {
        spit(dir.path(where) + "/" + name, text);
    }
    static std::string logtext() { return slurp("log.txt"); }
    static std::vector<int> nbors(int l)
    {
        std::vector<int> v;
        // The list ends at the first entry not above zero: 4, 7, 0, 9 gives 4 and 7.
        for (int i = 0; i < 20 && geo[l].nbor[i] > 0; i++) v.push_back(geo[l].nbor[i]);
        return v;
    }
};
