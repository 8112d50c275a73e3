// Loading the province picture and numbering its provinces.
#include "world/maps/bigmap.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/state/lands.h"
#include "gfx/image/image.h"
#include "world/maps/mapview.h"
#include "world/maps/mapdirs.h"
#include "world/maps/mapinfo.h"

bigmaprec bigmap;

// The name is left in place so that LoadBigMap can tell when the same picture is read again. The
// new gen makes the border mask, built from the old pixels, be built anew.
void freebigmap()
{
    if (bigmap.px) myfree(bigmap.px);
    bigmap.px = nullptr;
    bigmap.w = bigmap.h = 0;
    bigmap.gen++;
}

int LoadBigMap(const char *gname, const char *pic)
{
    dbgprint("LoadBigMap (%s) %s (%s)\n", gname ? gname : "", pic, bigmap.name);
    if (bigmap.px && strcmp(bigmap.name, pic) == 0) return 0;

    char path[PATHLEN];
    if (!findmapfile(path, sizeof path, gname, pic)) {
        char msg[PATHLEN + 40];
        snprintf(msg, sizeof msg, "Can't find map image: %s", pic);
        fatal(msg);
        return 0;
    }

    // The old picture is let go only once the new file has been found; if reading that file then
    // fails, no picture is left.
    if (bigmap.px) {
        dbgprint("  freeing map %s\n", bigmap.name);
        freebigmap();
    }
    bigmap.transparent = 0;
    // The same picture read again (the tiles are cut anew after the GL
    // objects were let go) keeps the view where the player had it.
    bool again = strcmp(bigmap.name, pic) == 0 && strcmp(bigmap.gname, gname ? gname : "") == 0;
    if (!again) mapview.zoom = mapinfo.defzoom;
    strcpyn(bigmap.name, pic, PATHLEN);
    strcpyn(bigmap.gname, gname ? gname : "", PATHLEN);

    dbgprint("  loading map %s\n", path);
    int w = 0, h = 0;
    uint8_t *px = loadimg32(path, &w, &h, ALPHA_OPAQUE);
    // Tiles and the 16-bit centres reach 16384 pixels.
    if (px && (w > MAXBIGMAP || h > MAXBIGMAP)) {
        dbgprint("Map image %s is %d x %d, more than %d pixels\n", path, w, h, MAXBIGMAP);
        myfree(px);
        px = nullptr;
    }
    // The names are already those of the new picture, but with px null the next call doesn't take
    // it for loaded and tries again.
    if (!px) {
        dbgprint("Failed to load map image\n");
        return 0;
    }
    bigmap.px = px;
    bigmap.w = w;
    bigmap.h = h;
    mapview.w = w;
    mapview.h = h;
    bigmap.gen++;
    dbgprint("  w%d h%d\n", w, h);
    return 1;
}

void FindCapitals(const char *gname, const char *pic)
{
    dbgprint("FindCapitals\n");
    LoadBigMap(gname, pic);
    nbrlands = 0;
    // Provinces count from 1; entry 0 is put at -500, -500, outside any picture.
    geo[0] = georec{};
    geo[0].x = geo[0].y = -500;
    // The result of LoadBigMap can't serve as the test, since it is also 0 for a picture loaded
    // earlier.
    if (!bigmap.px) {
        dbgprint("0 capitals found\n");
        return;
    }
    // Both loops check the count, so the scan stops in mid-row at MAXCAPITALS. White pixels at x
    // 7, y 0 and at x 2, y 3 become provinces 1 and 2.
    for (int y = 0; y < bigmap.h && nbrlands < MAXCAPITALS; y++)
        for (int x = 0; x < bigmap.w && nbrlands < MAXCAPITALS; x++) {
            const uint8_t *p = bigmap.px + (size_t(y) * bigmap.w + x) * 4;
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) continue;
            int n = ++nbrlands;
            geo[n] = georec{};
            geo[n].x = int16_t(x);
            geo[n].y = int16_t(y);
            if (y == 0) dbgprint("cap %d %d\n", x, y);
        }
    dbgprint("%d capitals found\n", nbrlands);
}
