// The ground of the 3D scenes at 1024 x 768, unpaced: mode-3 frames over
// plain0.d3m and over a 1024 x 1024 field, by each render path, held against
// plain clear-and-swap frames run beside them; and the steps of a map load
// that run only when the map is drawn (flatten, shadows, colour, optimise),
// on the largest map the build makes and on the 1024 x 1024 field.
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/ground_bench
#include <cmath>
#include <string>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "battle/setup/mapcolour.h"
#include "bench/framebench.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/state/btlstate.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/views.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/terrain/hfdraw.h"
#include "gfx/terrain/hfoptimize.h"

namespace {

std::string mappath(const char *name) { return std::string(SOV3_DATA_DIR) + "/battlemaps/" + name; }

// Smooth rolling ground over the whole field, as a large battle map has.
void bigfield(int n)
{
    hfield.width = hfield.depth = n;
    AllocHfM();
    for (int x = 0; x < n; x++)
        for (int z = 0; z < n; z++)
            hfield.height[x][z] = 6 * std::sin(x * 0.031f) * std::cos(z * 0.027f) + 2 * std::sin((x + z) * 0.11f);
    for (int i = 0; i < n * n; i++) {
        uint8_t *c = hfield.col + 4 * i;
        c[0] = 35, c[1] = 55, c[2] = 12, c[3] = 255;
    }
    UpdateArrays();
    hfield.shadowvalid = 0;
}

// The scratch land as a neutral plain: what CB colours by.
void plainland()
{
    batland = 0;
    geo[0].spec = 0;
    land[0].scale[2] = land[0].scale[3] = 0;
    btlstate.cave = 0;
}

// The field drawn as the backdrop would draw it: coloured, simplified, its
// height range stored; the camera path held still over (x, z), 10 above
// the ground, looking toward smaller z.
void scene(const char *map, float x, float z)
{
    bgsize.w = 60;
    bgsize.h = 30;
    plainland();
    if (map) {
        LoadBackdropMap(mappath(map).c_str(), 0, 1);
    } else {
        bigfield(1024);
        CB();
        OptimizeWorld();
        UpdateArrays();
        HfMinMax(&frame.groundlow, &frame.groundhigh);
        frame.groundhigh += 10;
    }
    strcpyn(skyfog.sky, "skybox1.tga", sizeof skyfog.sky);
    skyfog.fog = 1;
    skyfog.fogend = 270;
    skyfog.fogstart = 67.5f;
    skyfog.fogcol[0] = 0.55f, skyfog.fogcol[1] = 0.64f, skyfog.fogcol[2] = 0.69f, skyfog.fogcol[3] = 1;
    float y = HfHeight(x, z) + 10;
    campath.segments = 1;
    for (int k = 0; k < 2; k++) {
        float *key = campath.key[k];
        key[0] = x, key[1] = y, key[2] = z, key[3] = 12, key[4] = 5, key[5] = 0;
    }
    ResetCamPath();
    settings.battledetail = 10;
    settings.animbg = 1;
    frame.detailpct = 100;
    SetSceneMode(3);
    RunScreen(0, 3);
}

void modethree() { RunScreen(0, 3); }

// Mode-3 frames against plain frames: range(0) the render path, range(1)
// 0 for plain0.d3m, 1 for the 1024 x 1024 field.
void BM_GroundFrames(benchmark::State &state)
{
    if (!BenchWindow(state)) return;
    settings.renderpath = int(state.range(0));
    if (state.range(1) == 0) scene("plain0.d3m", 96, 180);
    else scene(nullptr, 512, 900);
    PairedFrames(state, modethree);
    // How many patches a frame draws there.
    float camh = camera.y + camera.eyeheight - HfHeight(camera.x, camera.z);
    const visiblerec &v = visibletiles;
    state.counters["patches"] =
        ChoosePatches(camera.x, camh, camera.z, v.minx, v.minz, v.maxx, v.maxz, [](int, int, int, void *) {}, nullptr);
    state.SetLabel(std::string(state.range(1) ? "1024x1024" : "plain0.d3m") +
                   (state.range(0) > 0 ? ", display lists" : ", vertex arrays"));
}
BENCHMARK(BM_GroundFrames)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0)
    ->UseRealTime();

// One drawn step of a load, range(0): 0 flatten, 1 shadows, 2 colour (with
// the shadows it computes first), 3 optimise (with the arrays rebuilt);
// range(1): 0 the largest map the build makes (city.d3m), 1 the 1024 x 1024
// field. The field is read afresh before each step, untimed.
void BM_DrawnLoad(benchmark::State &state)
{
    static const char *steps[] = {"flatten", "shadows", "colour", "optimise"};
    int step = int(state.range(0));
    bool big = state.range(1) != 0;
    bgsize.w = 60;
    bgsize.h = 30;
    plainland();
    std::string path = mappath("city.d3m");
    for (auto _ : state) {
        state.PauseTiming();
        if (big) {
            bigfield(1024);
            bgoriginx = 512 - 34;
            bgoriginz = 768;
        } else {
            FILE *f = fopen(path.c_str(), "rb");
            GHF(f);
            placebg();
            GEMD(f);
            fclose(f);
        }
        state.ResumeTiming();
        switch (step) {
        case 0: LevelBattleArea(); break;
        case 1: CalcWorldShadows(); break;
        case 2: CB(); break;
        default:
            OptimizeWorld();
            UpdateArrays();
            break;
        }
    }
    state.SetLabel(std::string(steps[step]) + (big ? ", 1024x1024" : ", city.d3m 512x512"));
}
BENCHMARK(BM_DrawnLoad)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

}  // namespace
