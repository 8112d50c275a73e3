// The random map generator's driver: the height field, the sea and mountain
// levels, the stages in their order and the written picture.
#include "world/randmap/randmap.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/state/lands.h"
#include "gfx/image/image.h"
#include "core/base/progressbox.h"
#include "world/randmap/decor.h"
#include "world/randmap/picture.h"
#include "world/randmap/provinces.h"
#include "world/randmap/randboard.h"
#include "world/randmap/rmalloc.h"
#include "world/randmap/rmapstate.h"

// Multiplied in 64 bits; 5000 x 5000 is large, 4999 x 5000 is not.
int largemap(int w, int h) { return int64_t(w) * h > 24999999; }

// Raises the level in steps of 2.5 until the part below it reaches seapart, which the field must
// be able to do for the loop to end. The deep level is the last step with less than 40% of that
// part. The sea level lies one step above the level that sufficed: if 120 is the first to reach
// it, the sea stands at 122.5.
void FindSeaLevel(float seapart, int progress)
{
    rmstatus(" Filling up with water\n");
    rmap.sealevel = rmap.deeplevel = rmap.deeppart = 0;
    if (seapart > 0) {
        float L = 0;
        for (;;) {
            if (progress) progressbox("Random Map Generation", int(L), "Filling up with water");
            float p = PartBelow(L);
            if (p < 0.4f * seapart) {
                rmap.deeplevel = L;
                rmap.deeppart = p;
            }
            L += 2.5f;
            if (p >= seapart) break;
        }
        rmap.sealevel = L;
    }
    rmap.realsea = PartBelow(rmap.sealevel);
    dbgprint("   Sea level %f (part %f, real %f) deep %f (part %f, real %f)\n", double(rmap.sealevel),
             double(seapart), double(rmap.realsea), double(rmap.deeplevel), double(rmap.deeppart),
             double(PartBelow(rmap.deeplevel)));
}

void FindMountainLevel(float seapart, float mountpart, int progress)
{
    rmstatus(" Putting down some mountains\n");
    // Mountains take their share of the land, not of the map: seapart 0.5 and mountpart 0.2 ask
    // for 0.1 of all cells. A share of 0 stops at once and leaves the level at 450.
    float target = (1 - seapart) * mountpart;
    float L = 450;
    while (1 - PartBelow(L) < target) {
        L -= 2.5f;
        if (progress) progressbox("Random Map Generation", int((450 - L) * 0.5f), "Putting down some mountains");
    }
    rmap.mountlevel = L;
    rmap.realmount = 1 - PartBelow(L);
    dbgprint("   Mount level %f (part %f, realpart %f)\n", double(L), double(mountpart), double(rmap.realmount));
}

// After the centres are drawn each province has the one pure white pixel
// the map file's numbering stands on, and nothing else is pure white.
static void checkcentres(const char *name)
{
    int64_t n = int64_t(rmap.w) * rmap.h, white = 0;
    for (int64_t i = 0; i < n; i++) {
        const uint8_t *p = rmap.pic + i * 4;
        white += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    bool ok = white == nbrlands;
    for (int l = 1; l <= nbrlands && ok; l++) {
        ok = geo[l].x >= 0 && geo[l].y >= 0 && geo[l].x < rmap.w && geo[l].y < rmap.h;
        // Strictly rising by row, then column, which also rules out two provinces sharing one
        // centre. Together with the matching count, every white pixel is then a centre.
        if (l > 1 && ok) ok = geo[l].y > geo[l - 1].y || (geo[l].y == geo[l - 1].y && geo[l].x > geo[l - 1].x);
    }
    if (!ok) {
        char msg[700];
        snprintf(msg, sizeof msg, "Random map %s: the picture does not hold one white centre per province", name);
        fatal(msg);
    }
}

static void writepicture(const char *dir, const char *name)
{
    if (!direxists("%s", dir)) mkdirs(dir);
    char path[2600], tmp[2700];
    snprintf(path, sizeof path, "%s/%s.rgb", dir, name);
    // The temporary file sits beside the target, so the rename stays within one directory.
    snprintf(tmp, sizeof tmp, "%s.tmp", path);
    // Written aside and renamed: a failed write never leaves a picture that
    // a map file could name.
    if (savesgi32(rmap.pic, rmap.w, rmap.h, tmp, 1) != 1 || rename(tmp, path) != 0) {
        remove(tmp);
        char msg[2700];
        snprintf(msg, sizeof msg, "Failed to create %s\n", path);
        fatal(msg);
    }
}

// Optional hook, null unless set: called with 0 before the progress boxes and 1 after the last,
// and only when progress is shown.
void (*randmapfade)(int on) = nullptr;

// Runs the stages in a fixed order on the shared rmap and geo, each using what earlier ones left
// there. With antialias the map is doubled at the start and halved near the end; a large map goes
// without and is halved only while the world is divided.
void CreateRandomMap(const char *name, const char *dir, int w, int h, int provinces, float rugged, float seapart,
                     float mountpart, int progress, int antialias, int rivers)
{
    dbgprint("CreateRandomMap\n");
    if (!name || !name[0]) fatal("CRM: bad name");
    if (w < 0 || h < 0) {
        w = 1600;
        h = 1200;
    }
    if (w < 25 || h < 25) fatal("maparea too small");
    bool large = largemap(w, h);
    if (large) antialias = 0;
    // The progress boxes follow one another without fading in.
    if (progress && randmapfade) randmapfade(0);
    if (progress) progressbox("Random Map Generation", 0, "Generating height data");

    rmap.nbmount = int(float(provinces) * mountpart * 0.5f);
    freermap();
    rmap.w = w;
    rmap.h = h;
    rmap.mindist = 0;
    nbrlands = 0;
    if (antialias) DoubleMap();

    // The height field is made in place of the generator's heights: what
    // CRH would copy into them.
    InitRandboard(rmap.w, rmap.h, 150.0f, rugged * 0.2f);
    RandomBumps(rugged);
    rmap.heights = randboard.h;
    // The heights now belong to rmap; left here, the next InitRandboard would free them.
    randboard.h = nullptr;

    // PartBelow serves both level searches, so its samples are taken once the heights are final
    // and freed after the second search.
    SamplePartBelow();
    FindSeaLevel(seapart, progress);
    FindMountainLevel(seapart, mountpart, progress);
    FreePartBelow();

    rmstatus(" Placing capitals\n");
    PlaceCapitals(progress, provinces, 0);
    SortProvinces();

    float *kept = nullptr;
    // The territories are worked out on a halved map to save work. The full heights are kept aside
    // and put back after doubling, so their detail survives.
    if (antialias || large) {
        int64_t n = int64_t(rmap.w) * rmap.h;
        kept = static_cast<float *>(rmalloc(n * 4, "a copy of the heights"));
        memcpy(kept, rmap.heights, size_t(n) * 4);
        HalveMap();
    }
    rmstatus(" Dividing the world\n");
    DivideWorld(progress, 1);
    rmstatus(" Center capitals\n");
    CenterCapitals(progress);
    rmstatus(" Dividing the world again\n");
    // The centres have moved since the first division, so the territories are worked out again
    // from the new ones.
    DivideWorld(progress, 0);
    if (kept) {
        DoubleMap();
        myfree(rmap.heights);
        rmap.heights = kept;
    }
    rmstatus(" Prettifying borders\n");
    PrettifyBorders(3, progress);

    if (progress) progressbox("Random Map Generation", 0, "Putting in some color");
    rmap.pic = static_cast<uint8_t *>(rmalloc(int64_t(rmap.w) * rmap.h * 4, "the picture"));
    ColorMap();
    GroundNoise();

    rmstatus(" Finding neighbors\n");
    FindAllNbors(progress);
    rmstatus(" Planting trees and grass\n");
    PlantTrees(progress);
    rmstatus(" Drawing borders\n");
    DrawBorders(progress);
    if (rivers > 0) {
        rmstatus(" Creating rivers\n");
        MakeRivers(rivers, progress);
    }
    rmstatus(" Drawing stuff\n");
    SortStuff();
    // DrawStuff paints on the picture turned upside down. It is turned back before CentrePixels,
    // which finds its pixels by unflipped geo rows.
    vflip32(rmap.pic, rmap.w, rmap.h);
    DrawStuff(progress);
    if (antialias) {
        HalveMap();
        // Halving can bring two centres onto one row in the other order.
        RenumberProvinces();
    }
    vflip32(rmap.pic, rmap.w, rmap.h);
    // Nothing may paint after this: a blend over a centre would turn its white to 254 and
    // checkcentres would fail.
    CentrePixels();
    checkcentres(name);

    if (progress) progressbox("Random Map Generation", 100, "Please wait");
    myfree(rmap.heights);
    // Cleared along with the free, as with the picture below, so rmap keeps no pointer to released
    // memory.
    rmap.heights = nullptr;
    writepicture(dir, name);
    myfree(rmap.pic);
    rmap.pic = nullptr;
    if (progress && randmapfade) randmapfade(1);
}
