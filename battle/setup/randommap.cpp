// The random battleground of the battleground editor: fractal ground whose
// battle area needs little levelling.
#include "battle/setup/battlemap.h"

#include <cstring>

#include "battle/setup/grid.h"
#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/state/lands.h"
#include "core/state/mapobjects.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/terrain/hfdraw.h"
#include "gfx/terrain/heightfield.h"
#include "world/randmap/randboard.h"

// Builds the ground in randboard, then moves it to hfield. The result is a block of the heights as
// they were before levelling, the same pointer as *out; it is not freed here. RestoreRandomHeights
// can put these heights back.
float *RandomBattleMap(int lnr, int tag, float r, float **out)
{
    ResetMassBoxes();
    hghmassobj = -1;
    if (r < 0) {
        uint32_t spec = lnr >= 0 ? geo[lnr].spec : 0;
        // A negative r asks for the terrain's own roughness; without a land it is 0.08.
        r = spec & GEO_MOUNTAIN ? 0.25f : spec & GEO_SWAMP ? 0.04f : 0.08f;
    }
    dbgprint1("Random battle map %d %d  %dx%d\n", lnr, tag, RANDOMMAPSIZE, RANDOMMAPSIZE);
    FreeAllPatchLists();
    for (int x = 0; x < HFMAX; x++) memset(hfield.height[x], 0, sizeof hfield.height[x]);
    hfield.width = hfield.depth = RANDOMMAPSIZE;
    placebg();
    auto *copy = static_cast<float *>(mymalloc(RANDOMMAPCOPY));
    if (out) *out = copy;

    const int n = RANDOMMAPSIZE * RANDOMMAPSIZE;
    // Rough ground takes more levelling to fight on; each try allows a
    // little more, so the search ends.
    for (int k = 0;; k++) {
        InitRandboard(RANDOMMAPSIZE, RANDOMMAPSIZE, 50, 0.2f * r);
        RandomBumps(r);
        // Has to come before LevelArea, which changes the board.
        memcpy(copy, randboard.h, size_t(n) * sizeof(float));
        int c = 0;
        LevelArea(int(bgoriginx - 1), int(bgoriginz - 1), bgsize.w / 2 + 3, bgsize.h / 2 + 3, 0.1f, 0.35f, &c);
        // The limit on changes for a 60 x 40 field with r 0.08 is 240 + 16 = 256 at the first try
        // and 10 more at each later one.
        bool ok = float(bgsize.w) * float(bgsize.h) * 0.25f * 0.4f + 200 * r + 10.0f * float(k) >= float(c);
        dbgprint1("Changes = %d, ok %d\n", c, int(ok));
        if (ok) break;
    }
    // The levelled heights must be taken over before the board is freed.
    for (int x = 0; x < RANDOMMAPSIZE; x++)
        for (int z = 0; z < RANDOMMAPSIZE; z++) hfield.height[x][z] = GetLevel(x, z);
    FreeRandboard();
    AllocHfM();
    memset(hfield.col, 128, size_t(n) * 4);
    hfield.shadowvalid = 0;
    UpdateArrays();
    float mn, mx;
    HfMinMax(&mn, &mx);
    frame.groundlow = mn;
    frame.groundhigh = mx + 10;
    return copy;
}

void RestoreRandomHeights(const float *copy)
{
    // The copy has a fixed size, so a field of other dimensions is left alone. Only the heights
    // change here; the arrays and the ground limits are not worked out again.
    if (!copy || hfield.width != RANDOMMAPSIZE || hfield.depth != RANDOMMAPSIZE) return;
    for (int x = 0; x < RANDOMMAPSIZE; x++)
        for (int z = 0; z < RANDOMMAPSIZE; z++) hfield.height[x][z] = copy[x + z * RANDOMMAPSIZE];
}
