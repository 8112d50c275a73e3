// A small random map in the making for the generator's tests: its height
// field, levels and capitals made the way the driver makes them, with the
// settings and the generator's state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/state/lands.h"
#include "core/tests/scratchdir.h"
#include "gfx/sprites/trs.h"
#include "world/randmap/provinces.h"
#include "world/randmap/randboard.h"
#include "world/randmap/randmap.h"
#include "world/randmap/rmalloc.h"
#include "world/randmap/rmapstate.h"

class RandWorld : public testing::Test {
public:
    ScratchDir dir;
    settingsrec keptsettings;

    void SetUp() override
    {
        keptsettings = settings;
        freermap();
        FreeRandboard();
        memset(geo, 0, sizeof geo);
        nbrlands = 0;
        rmap.impassable = 1;
        rmap.nnocon = 0;
        dbglevel = 0;
        seedrnd(777);
        vsrand(99);
        // The decoration's sprites come from the data the build made.
        initspr((std::filesystem::path(SOV3_BINARY).parent_path() / "data").c_str());
    }
    void TearDown() override
    {
        freermap();
        FreeRandboard();
        settings = keptsettings;
    }

    // Heights, levels and placed capitals of a w x h map.
    void prepare(int w, int h, int provinces, float seapart = 0.3f, float mountpart = 0.2f)
    {
        rmap.w = w;
        rmap.h = h;
        rmap.mindist = 0;
        InitRandboard(w, h, 150, 0.3f * 0.2f);
        RandomBumps(0.3f);
        rmap.heights = randboard.h;
        randboard.h = nullptr;
        SamplePartBelow();
        FindSeaLevel(seapart, 0);
        FindMountainLevel(seapart, mountpart, 0);
        FreePartBelow();
        PlaceCapitals(0, provinces, 0);
        SortProvinces();
    }
    // Every pixel of the raster its province.
    void divide()
    {
        DivideWorld(0, 1);
        CenterCapitals(0);
        DivideWorld(0, 0);
        PrettifyBorders(3, 0);
    }
    static std::vector<int16_t> raster()
    {
        return std::vector<int16_t>(rmap.raster, rmap.raster + size_t(rmap.w) * rmap.h);
    }
    static void setraster(const std::vector<int16_t> &r) { memcpy(rmap.raster, r.data(), r.size() * 2); }
    static bool samerng(const rngstaterec &a, const rngstaterec &b)
    {
        return a.index == b.index && a.shift == b.shift && a.xorw == b.xorw;
    }
    static std::string logtext() { return slurp("log.txt"); }
};
