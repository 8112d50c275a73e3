// Generating the vegetation of a battlefield for its province, and the
// queries the ground colouring asks of it.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/state/mapobjects.h"
#include "core/state/terrain.h"
#include "gfx/models/vantle.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/veg/veg.h"

// Numbers of the three grass boxes, set by RandomMassTerrain. AssignMassCells reads them, so it
// has to run second.
int grassbox[3] = {-1, -1, -1};

// Emptying means moving both high marks to -1; the tables keep their old contents. Box 0 is zeroed
// as well, since a cell holding 0 means nothing grows there.
void InitMassBoxes()
{
    massbox[0] = {0, 0};
    hghmassbox = -1;
    hghmassobj = -1;
}

// hghmassbox is the last box in use, not a count. RandomMassTerrain uses the result as an index
// straight away, so the table must have room for its fifteen boxes.
int NewMassBox()
{
    if (hghmassbox + 1 >= MAXMASSBOXES) return -1;
    massbox[++hghmassbox] = {0, 0};
    return hghmassbox;
}

// The next object, or -1 when the table is full.
static int newmassobj()
{
    if (hghmassobj + 1 >= MAXMASSOBJS) return -1;
    return ++hghmassobj;
}

// Each degree of heat away from 0, hot or cold, adds 0.05, and growth 1 to 3 adds its own step.
// Heat -2 with growth 2 gives 0.1 + 0.6 = 0.7; heat 3 with growth 3 would give 1.1 and is cut to
// 0.97.
float deathchance(int heat, int growth)
{
    float p = 0.05f * float(heat < 0 ? -heat : heat);
    p += growth == 1 ? 0.15f : growth == 2 ? 0.6f : growth == 3 ? 0.95f : 0;
    return p > 0.97f ? 0.97f : p;
}

static bool among(int k, std::initializer_list<int> set)
{
    for (int s : set)
        if (k == s) return true;
    return false;
}

// Picks an offset from vegbase, or -1 for no tree. The sea flag outranks swamp, and both outrank
// heat. GEO_DEEPSEA counts only together with GEO_SEA.
int PickVegKind(int heat, int growth, unsigned spec)
{
    int k;
    if (spec & GEO_SEA) k = spec & GEO_DEEPSEA ? -1 : 25 + rnd(6);
    else if (spec & GEO_SWAMP) k = heat >= 1 ? 2 + rnd(2) : 8 + rnd(2);
    else if (heat <= -2) k = 8 + rnd(2);
    else if (heat == -1) k = rnd(2) == 0 ? 8 + rnd(2) : 23 + rnd(2);
    else if (heat == 0) k = rnd(2) == 0 ? rnd(2) : 10 + rnd(2);
    else if (heat == 1) {
        // One draw is kept for both tests, which makes the three pairs equally likely; drawing
        // again in the second test would skew that and shift the stream.
        int r = rnd(3);
        k = r == 0 ? rnd(2) : r == 1 ? 10 + rnd(2) : 2 + rnd(2);
    } else if (heat == 2) {
        k = rnd(2) == 0 ? rnd(2) : 2 + rnd(2);
    } else {
        k = rnd(4) < 3 ? rnd(2) : 2 + rnd(2);
    }
    // Drawn for every tree, none included, so that the stream keeps its
    // place whatever the kind.
    if (dvfrnd() < deathchance(heat, growth)) {
        // Ten of the kinds change to a replacement pair. The others, 0, 1 and the sea kinds 25 to
        // 30, have none and give no tree.
        if (among(k, {10, 11, 23, 24})) k = 12 + rnd(2);
        else if (among(k, {8, 9})) k = 15 + rnd(2);
        else if (among(k, {2, 3})) k = 6 + rnd(2);
        else k = -1;
    }
    // -1 is tested before vegbase is added, or it would turn into the number of some other model.
    return k < 0 ? -1 : vegbase + k;
}

// Works like PickVegKind for the smaller objects, and reports one object per pick through count.
// REEDSPEC is compared whole and first, so its bits are not read as terrain flags.
int PickStatKind(int heat, int growth, unsigned spec, int *count)
{
    *count = 1;
    int k;
    if (spec == REEDSPEC) {
        k = VK_REEDS;
    } else if (spec & GEO_SEA) {
        k = rnd(100) >= 75 ? 31 + rnd(2) : 33;
    } else if (spec & GEO_SWAMP) {
        // 22 is listed twice and so comes up two times in seven.
        static const int swamp[7] = {4, 5, 16, 18, 19, 22, 22};
        k = swamp[rnd(7)];
    } else if (spec & GEO_WASTE) {
        k = rnd(2) == 0 ? 4 : 5;
    } else if (heat >= 0) {
        static const int land[4] = {21, 20, 4, 18};
        k = land[rnd(4)];
    } else {
        k = rnd(2) == 0 ? 16 : 19;
    }
    // A negative growth skips the chance and also its draw. Otherwise 5, 18, 20 and 21 become 17
    // and the rest vanish: at heat 0 and growth 1, 15 in 100 picks are affected.
    if (growth >= 0 && dvfrnd() < deathchance(heat, growth)) k = among(k, {5, 18, 20, 21}) ? 17 : -1;
    return k < 0 ? -1 : vegbase + k;
}

// Bubble passes until one swaps nothing: by kind, then by z, across kinds
// only when the tree quality is above cross.
static void sortbox(int box, int cross)
{
    massobjrec *o = massobj + massbox[box].first;
    int n = massbox[box].count;
    // The comparison is strict, so equal neighbours stay put and the loop can end.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < n; i++)
            if (o[i].kind > o[i + 1].kind) std::swap(o[i], o[i + 1]), swapped = true;
    }
    // With across set, the z passes undo the grouping by kind and leave the whole box in z order.
    // Kind 5 at z 9 before kind 7 at z 2 is swapped then, but stays put otherwise. Trees pass 3
    // and the other boxes 4, so at treequal 4 only trees are sorted across kinds.
    bool across = settings.treequal > cross;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < n; i++)
            if ((across || o[i].kind == o[i + 1].kind) && o[i].z > o[i + 1].z) std::swap(o[i], o[i + 1]), swapped = true;
    }
}

// n is the number of tries; count ends up as the number placed. The objects form one unbroken run
// in massobj, so a box must be finished before the next is begun.
void FillMassBox(int box, int n, int heat, int growth, unsigned spec)
{
    massbox[box].first = int16_t(hghmassobj + 1);
    int placed = 0;
    for (int i = 0; i < n; i++) {
        int kind = PickVegKind(heat, growth, spec);
        if (kind < 0) continue;
        float x = dvfrnd() * 16;
        float zr = dvfrnd();
        int o = newmassobj();
        // Once the table is full it stays full, so the run has no gaps and count still matches it.
        if (o < 0) continue;
        massobjrec &m = massobj[o];
        m = {};
        m.x = x;
        m.z = zr * 16;
        m.rot = dvfrnd() * 360;
        m.bright = 1;
        // For draws from 0 to 1, sea objects scale from 0.25 to 2.25 and all others from 0.75 to
        // 1.25.
        m.scale = spec & GEO_SEA ? dvfrnd() * 2 + 0.25f : (dvfrnd() - 0.5f) * 0.5f + 1;
        m.kind = int16_t(kind);
        placed++;
    }
    massbox[box].count = int16_t(placed);
    sortbox(box, 3);
}

void FillStatBox(int box, int n, int heat, int growth, unsigned spec)
{
    massbox[box].first = int16_t(hghmassobj + 1);
    int placed = 0;
    for (int counted = 0; counted < n;) {
        int count;
        int kind = PickStatKind(heat, growth, spec, &count);
        // Trims the last group so that the box never counts past n. Picks that give no kind are
        // counted too, which is what ends the loop.
        if (count > n - counted) count = n - counted;
        counted += count;
        if (kind < 0) continue;
        float cx = dvfrnd() * 16;
        float cz = dvfrnd() * 16;
        for (int j = 0; j < count; j++) {
            float dx = 0, dz = 0;
            // The first object of a group stands on its centre, later ones up to half a unit off.
            if (j > 0) {
                dx = dvfrnd() - 0.5f;
                dz = dvfrnd() - 0.5f;
            }
            int o = newmassobj();
            if (o < 0) continue;
            massobjrec &m = massobj[o];
            m = {};
            m.x = cx + dx;
            m.z = cz + dz;
            m.rot = dvfrnd() * 360;
            m.bright = 1;
            m.scale = dvfrnd() + 1;
            m.kind = int16_t(kind);
            placed++;
        }
    }
    massbox[box].count = int16_t(placed);
    sortbox(box, 4);
}

// The whole box is of one kind. Positions run over one map point, not over a 16-point cell as in
// the other boxes, because grassmap names a box for each point.
void FillBushBox(int box, int n, int heat, int growth, unsigned spec)
{
    massbox[box].first = int16_t(hghmassobj + 1);
    int placed = 0;
    int kind = vegbase + (spec & GEO_WASTE || growth > 1 ? VK_DRYGRASS : VK_GRASS);
    for (int i = 0; i < n; i++) {
        float xr = dvfrnd();
        float zr = dvfrnd();
        int o = newmassobj();
        if (o < 0) continue;
        massobjrec &m = massobj[o];
        m = {};
        m.scale = (dvfrnd() - 0.5f) * 0.5f + 1;
        m.rot = dvfrnd() * 120 - 60;
        m.x = xr;
        m.z = zr;
        m.bright = 1;
        m.kind = int16_t(kind);
        // PMP works from kind, rot and scale, so it comes after all three are set.
        PMP(o);
        placed++;
    }
    dbgprint1("bush objs %d\n", placed);
    massbox[box].count = int16_t(placed);
    sortbox(box, 4);
}

// The order of filling fixes the box numbers: 0 empty, 1 to 7 trees, 8 to 10 stat objects, 11
// reeds, 12 to 14 grass. AssignMassCells and RandomTerrain have these numbers written in, so a box
// added or moved here must be matched there.
void RandomMassTerrain(int heat, int growth, unsigned spec)
{
    hghmassbox = -1;
    hghmassobj = -1;
    int c = spec & GEO_SWAMP ? 20 : spec & GEO_FOREST ? 120 : spec & GEO_SEA ? 40 : 10;
    int u = spec & GEO_FOREST   ? 50
            : spec & GEO_SWAMP  ? 4000
            : spec & GEO_DEEPSEA ? 2000
            : spec & GEO_SEA    ? 250
                                : 100;
    NewMassBox();  // box 0 stays empty
    // Multiplying before dividing keeps small counts exact: c = 10 gives 1, 2, 3, 4, 7, 10 and 12
    // tries.
    for (int tenths : {1, 2, 3, 4, 7, 10, 12}) FillMassBox(NewMassBox(), c * tenths / 10, heat, growth, spec);
    for (int part : {6, 4, 3}) FillStatBox(NewMassBox(), u / part, heat, growth, spec);
    FillStatBox(NewMassBox(), u / 20, heat, growth, REEDSPEC);
    int k = 0;
    for (int tufts : {140, 120, 90}) {
        int b = NewMassBox();
        FillBushBox(b, tufts, heat, growth, spec);
        grassbox[k++] = b;
    }
}

void AssignMassCells(int heat, int growth, unsigned spec)
{
    int w = hfield.width, d = hfield.depth;
    // A cell covers 16 by 16 points; larger maps are cut off at the table's size.
    int cw = w / 16 < MASSCELLS ? w / 16 : MASSCELLS, cd = d / 16 < MASSCELLS ? d / 16 : MASSCELLS;
    auto inner = [&](int cx, int cz) { return cx > 0 && cz > 0 && cx + 16 < w && cz + 16 < d; };
    for (int cz = 0; cz < cd; cz++)
        for (int cx = 0; cx < cw; cx++) masscells[cx][cz] = int16_t(inner(cx, cz) ? 1 + rnd(7) : 0);
    // Draws from boxes 8 to 10 only; the reeds in 11 are left for RandomTerrain to place.
    for (int cz = 0; cz < cd; cz++)
        for (int cx = 0; cx < cw; cx++) statcells[cx][cz] = int16_t(inner(cx, cz) ? 8 + rnd(3) : 0);
    bool grass = heat < 1 && growth < 3 && !(spec & (GEO_SEA | GEO_SWAMP));
    notegrass();
    for (int z = 0; z < d; z++)
        for (int x = 0; x < w; x++) {
            int g = 0;
            // The border is ruled out before Roughness is called, and only points that pass
            // everything take a draw.
            if (grass && x > 0 && x < w - 1 && z > 0 && z < d - 1 && Roughness(x, z) <= 0.128f)
                g = rnd(100) < 50 ? grassbox[0] : grassbox[1];
            grassmap[x][z] = int16_t(g);
        }
}

// Covers the map, then clears the cells under the given rectangle and those the height field
// flags, and finally scatters single objects around the rectangle's rim. The clearing has to
// follow AssignMassCells, which writes every cell of the map.
void RandomTerrain(float x0, float z0, float aw, float ad, int heat, int growth, unsigned spec)
{
    dbgprint1("Random Terrain\n");
    RandomMassTerrain(heat, growth, spec);
    AssignMassCells(heat, growth, spec);

    // Rounds outwards to whole cells, with b and d one past the end. x0 = 20 and aw = 40 give a =
    // 1 and b = 4, the cells over 16 to 64.
    int a = int(x0 / 16), b = int((x0 + aw + 15) / 16), c = int(z0 / 16), d = int((z0 + ad + 15) / 16);
    auto cell = [](int v) { return v >= 0 && v < MASSCELLS; };
    for (int cx = a; cx < b; cx++) {
        if (!cell(cx)) continue;
        for (int cz = c; cz < d; cz++)
            if (cell(cz)) {
                masscells[cx][cz] = 0;
                statcells[cx][cz] = int16_t(spec & GEO_SWAMP ? 11 : 0);
            }
        // The row of cells just beyond the far z edge loses its trees too, but keeps its stat
        // objects.
        if (cell(d)) masscells[cx][d] = 0;
    }
    for (int x = 0; x < hfield.width; x++)
        for (int z = 0; z < hfield.depth; z++) {
            int f = hfield.flags[x][z];
            // One flagged point clears its whole cell, while grass goes only at the point itself.
            if (f & HF_NOTREES) masscells[x / 16][z / 16] = 0;
            if (f & HF_NOBUSHES) {
                statcells[x / 16][z / 16] = 0;
                grassmap[x][z] = 0;
            }
        }
    dbgprint1("Created random mass terrain\n");

    if (x0 < 0 || aw <= 0 || ad <= 0) return;
    int outside = 0;
    for (int i = 0; i < 50; i++) {
        float x = 16.0f * a + dvfrnd() * 16 * float(b - a);
        float z = 16.0f * c + dvfrnd() * 16 * float(d - c);
        // Only the margin between the rectangle and its rounded cells is kept; in the example
        // above, x from 16 to 20 and from 60 to 64.
        if (x >= x0 && x <= x0 + aw && z >= z0 && z <= z0 + ad) continue;
        outside++;
        int vx = int(x + 0.5f), vz = int(z + 0.5f);
        int f = vx >= 0 && vz >= 0 && vx < hfield.width && vz < hfield.depth ? hfield.flags[vx][vz] : 0;
        int kind = -1;
        if (rnd(100) < 50) {
            if (!(f & HF_NOTREES)) kind = PickVegKind(heat, growth, spec);
        } else if (!(f & HF_NOBUSHES)) {
            int count;
            kind = PickStatKind(heat, growth, spec, &count);
        }
        // Drawn even when no kind was picked, so these two draws do not depend on the outcome.
        float scale = dvfrnd() + 0.5f;
        float rot = dvfrnd() * 360;
        if (kind >= 0) addstatobj(-1, kind, x, HfHeight(x, z), z, rot, scale, 1);
    }
    dbgprint1("Created random stat terrain (%d objs)\n", outside);
}

// Gives the massobj index of a tree near the point, or -1. Cells share boxes, so the index alone
// does not tell which cell was hit. Stat objects and grass are not searched.
int ObjAtPoint(float x, float y, float z)
{
    int cx = int(x / 16), cz = int(z / 16);
    if (cx < 0 || cz < 0 || cx >= MASSCELLS || cz >= MASSCELLS) return -1;
    float g = HfHeight(16.0f * cx + 8, 16.0f * cz + 8);
    // A cheap test against the height at the cell's centre, before the box is walked.
    if (y < g - 3 || y > g + 10) return -1;
    int box = masscells[cx][cz];
    if (box <= 0 || box > hghmassbox) return -1;
    float lx = x - 16.0f * cx, lz = z - 16.0f * cz;
    for (int i = 0; i < massbox[box].count; i++) {
        int n = massbox[box].first + i;
        if (n < 0 || n > hghmassobj) break;
        const massobjrec &o = massobj[n];
        if (std::fabs(o.x - lx) >= 0.6f || std::fabs(o.z - lz) >= 0.6f) continue;
        float gh = HfHeight(16.0f * cx + o.x, 16.0f * cz + o.z);
        // The final test uses the ground under the tree itself, which on a slope differs from the
        // centre's.
        if (y - gh > -0.6f && y - gh < 2) return n;
    }
    return -1;
}

// Probes four points: two beside the spot just above ground, then two 1.2 higher and 1.2 further
// along z, on the side given by sunside. Each hit adds 0.25, and the search stops at 0.5.
float ObjShade(float x, float z)
{
    float y = HfHeight(x, z) + 0.1f, pz = z, shade = 0;
    for (int round = 0; round < 2; round++) {
        for (float dx : {-0.3f, 0.3f}) {
            if (ObjAtPoint(x + dx, y, pz) >= 0) shade += 0.25f;
            if (shade >= 0.5f) return 0.5f;
        }
        y += 1.2f;
        pz += sunside >= 0 ? 1.2f : -1.2f;
    }
    return shade;
}

// Turns the model's two bb extents by rot and scales them, leaving the x parts in ext[0] and
// ext[1] and the z parts in ext[2] and ext[3]. The factor turns degrees into radians. It must be
// called again if kind, rot or scale changes.
void PMP(int n)
{
    if (n < 0) return;
    massobjrec &o = massobj[n];
    fatalif(o.kind < 0, "PMP: bad obj");
    MakeSimpleBillboard(o.kind);
    const vmodrec &v = vmod[o.kind];
    float a = o.rot * 0.017444444f, c = std::cos(a) * o.scale, s = std::sin(a) * o.scale;
    o.ext[0] = v.bb[0] * c;
    o.ext[1] = v.bb[1] * c;
    o.ext[2] = v.bb[0] * s;
    o.ext[3] = v.bb[1] * s;
}

// The battle map's colouring darkens the ground under the trees.
[[maybe_unused]] static const int registered = (objshade = ObjShade, 0);
