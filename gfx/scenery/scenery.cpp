#include "gfx/scenery/scenery.h"

#include <cstring>

#include "core/base/fatal.h"
#include "gfx/terrain/heightfield.h"

statobjrec statobj[MAXSTATOBJS];
int hghstatobj = -1;
int16_t statbucket[STATCELLS][STATCELLS][STATBUCKET];

// The cells so2b has written to since the buckets were last emptied; every
// other cell is still empty. A battle's field fills a few hundred of the
// 4,096 cells, and the buckets are emptied several times at each battle.
// Until the first emptying the table is zeros, not empty; after it a cell
// is empty exactly when its first entry is -1, so2b filling the first free
// entry.
static bool bucketsknown = false;
static int16_t touched[STATCELLS * STATCELLS];
static int ntouched = 0;

static void emptybuckets()
{
    if (!bucketsknown) {
        memset(statbucket, 0xff, sizeof statbucket);
        ntouched = 0;
        bucketsknown = true;
        return;
    }
    for (int i = 0; i < ntouched; i++) {
        int cx = touched[i] / STATCELLS, cz = touched[i] % STATCELLS;
        memset(statbucket[cx][cz], 0xff, sizeof statbucket[cx][cz]);
    }
    ntouched = 0;
}

void clearstatobjs()
{
    hghstatobj = -1;
    emptybuckets();
}

// The bucket index of a coordinate, kept to the cells of the field.
static int cellof(float v, int size)
{
    int top = size / 16 - 1;
    if (top > STATCELLS - 1) top = STATCELLS - 1;
    int c = v > 0 ? (v < 16.0f * STATCELLS ? int(v) / 16 : top) : 0;
    if (c > top) c = top;
    return c < 0 ? 0 : c;
}

int newstatobj()
{
    int n = 0;
    while (n <= hghstatobj && statobj[n].kind != -1) n++;
    if (n >= MAXSTATOBJS) return -1;
    if (n > hghstatobj) hghstatobj = n;
    statobj[n].fade = 0;
    statobj[n].phase = 0;
    return n;
}

int addstatobj(int file, int kind, float x, float y, float z, float rot, float scale, float bright)
{
    if (kind < 0) return -1;
    int n = newstatobj();
    if (n < 0) return -1;
    statobjrec &o = statobj[n];
    o.x = x, o.y = y, o.z = z;
    o.rot = rot;
    o.scale = scale;
    o.bright = bright;
    o.file = int16_t(file);
    o.kind = int16_t(kind);
    so2b(n);
    return n;
}

void so2b(int n)
{
    fatalif(n < 0, "so2b: bad sonr");
    const statobjrec &o = statobj[n];
    if (o.kind < 0) return;
    int cx = cellof(o.x, hfield.width), cz = cellof(o.z, hfield.depth);
    int16_t *b = statbucket[cx][cz];
    if (bucketsknown && b[0] < 0) touched[ntouched++] = int16_t(cx * STATCELLS + cz);
    int i = 0;
    while (i < STATBUCKET && b[i] >= 0) i++;
    if (i == STATBUCKET) return;
    b[i] = int16_t(n);
    if (i + 1 < STATBUCKET) b[i + 1] = -1;
}

void rebuildso2b()
{
    emptybuckets();
    for (int n = 0; n <= hghstatobj && n < MAXSTATOBJS; n++) so2b(n);
}

int neareststat(float x, float z)
{
    int best = -1;
    float bestd = 0;
    for (int n = 0; n <= hghstatobj; n++) {
        const statobjrec &o = statobj[n];
        if (o.kind < 0) continue;
        float d = (o.x - x) * (o.x - x) + (o.z - z) * (o.z - z);
        if (best < 0 || d < bestd) best = n, bestd = d;
    }
    return best;
}

void markstatobjs(float x0, float z0, float w, float d)
{
    for (int n = 0; n <= hghstatobj; n++) {
        statobjrec &o = statobj[n];
        if (o.kind >= 0 && o.x >= x0 && o.x < x0 + w && o.z >= z0 && o.z < z0 + d) o.phase = 1;
    }
}
