// What the scenery and the vegetation cost a mode-3 frame at 1024 x 768,
// unpaced: frames with them held against frames of the same scene with the
// ground alone, block by block in the same run, on the menus' town from its
// camera path and on plain0.d3m planted for a forest province; and the
// planting itself for provinces of each kind.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/scenery_bench
#include <chrono>
#include <string>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "bench/framebench.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/state/btlstate.h"
#include "core/state/lands.h"
#include "core/state/mapobjects.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/camera.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/veg/veg.h"

namespace {

std::string mappath(const char *name) { return std::string(SOV3_DATA_DIR) + "/battlemaps/" + name; }

// The scratch land as a province of these terrain bits.
void province(unsigned spec)
{
    batland = 0;
    geo[0].spec = spec;
    land[0].scale[2] = land[0].scale[3] = 0;
    btlstate.cave = 0;
}

void fog(const char *sky, float r, float g, float b)
{
    strcpyn(skyfog.sky, sky, sizeof skyfog.sky);
    skyfog.fog = 1;
    skyfog.fogmode = 0x2601;  // GL_LINEAR
    skyfog.fogend = 270;
    skyfog.fogstart = 67.5f;
    skyfog.fogdensity = 1;
    skyfog.fogamp = 0;
    skyfog.fogcol[0] = r, skyfog.fogcol[1] = g, skyfog.fogcol[2] = b, skyfog.fogcol[3] = 1;
}

// range 0: the town along the menus' camera path, everything faded in as it
// is a few seconds after the menu opens; 1: plain0.d3m planted for a forest,
// the camera behind the battle area's near edge looking over it.
void scene(int which)
{
    bgsize.w = 60;
    bgsize.h = 30;
    settings.battledetail = 10;
    settings.animbg = 1;
    settings.grass = 1;
    settings.treequal = 3;
    frame.detailpct = 100;
    if (which == 0) {
        province(0);
        LoadBackdropMap(mappath("city.d3m").c_str(), 0, 0);
        markstatobjs(0, 0, 512, 512);
        fog("dustsky1.tga", 0.74f, 0.53f, 0.37f);
        SetCamPath(3);
    } else {
        province(GEO_FOREST);
        seedrnd(5);
        LoadBackdropMap(mappath("plain0.d3m").c_str(), 1, 1);
        fog("skybox1.tga", 0.55f, 0.64f, 0.69f);
        float x = bgoriginx + 15, z = bgoriginz + 40;
        campath.segments = 1;
        for (int k = 0; k < 2; k++) {
            float *key = campath.key[k];
            key[0] = x, key[1] = HfHeight(x, z) + 4, key[2] = z, key[3] = 10, key[4] = 0, key[5] = 0;
        }
    }
    ResetCamPath();
    SetSceneMode(3);
    RunScreen(0, 3);
}

void (*keepscenery)() = nullptr;
void (*keepgrass)() = nullptr;

// Blocks of frames with the ground alone, then with the scenery pass (its
// objects and the vegetation boxes), then with the grass too: frames per
// second of each, and the shares of a full frame the scenery pass and the
// grass take ("scenery", "grass"; "share" both).
void BM_SceneryShare(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    keepscenery = scenehooks.scenery;
    keepgrass = scenehooks.grass;
    scene(int(state.range(0)));
    using clock = std::chrono::steady_clock;
    const int block = 20;
    double t[3] = {0, 0, 0};
    long frames = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; k++) {
            scenehooks.scenery = k >= 1 ? keepscenery : nullptr;
            scenehooks.grass = k >= 2 ? keepgrass : nullptr;
            auto t0 = clock::now();
            for (int i = 0; i < block; i++) RunScreen(0, 3);
            t[k] += std::chrono::duration<double>(clock::now() - t0).count();
        }
        frames += block;
    }
    scenehooks.scenery = keepscenery;
    scenehooks.grass = keepgrass;
    if (frames == 0 || t[0] <= 0 || t[2] <= 0) return;
    state.counters["ground_fps"] = double(frames) / t[0];
    state.counters["fps"] = double(frames) / t[2];
    state.counters["share"] = (t[2] - t[0]) / t[2];
    state.counters["scenery"] = (t[1] - t[0]) / t[2];
    state.counters["grass"] = (t[2] - t[1]) / t[2];
    int shown = 0;
    for (int i = 0; i <= hghstatobj; i++) shown += statobj[i].kind >= 0;
    state.counters["objects"] = shown;
    state.counters["vegobjs"] = hghmassobj + 1;
    state.SetLabel(state.range(0) ? "plain0.d3m planted for a forest" : "city.d3m from its camera path");
}
BENCHMARK(BM_SceneryShare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(6.0)->UseRealTime();

// The planting of a drawn battle map for a province: every box, the cells,
// the grass map and the ring, on plain0.d3m's 192 x 192 field.
void BM_Planting(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    static const struct {
        const char *name;
        unsigned spec;
    } kinds[] = {{"plain", 0}, {"forest", GEO_FOREST}, {"swamp", GEO_SWAMP}, {"deep sea", GEO_SEA | GEO_DEEPSEA}};
    const auto &k = kinds[state.range(0)];
    province(k.spec);
    bgsize.w = 60;
    bgsize.h = 30;
    LoadBackdropMap(mappath("plain0.d3m").c_str(), 0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        clearstatobjs();
        state.ResumeTiming();
        RandomTerrain(bgoriginx, bgoriginz, 30, 15, 0, 0, k.spec);
    }
    state.counters["objects"] = hghmassobj + 1;
    state.SetLabel(k.name);
}
BENCHMARK(BM_Planting)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
