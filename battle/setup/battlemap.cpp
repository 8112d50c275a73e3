/*
 * Loads the ground of a battle and ties the battle's squares to it. A map file holds a heightfield
 * and may hold a tagged tail with the field's position, scenery, ground flags and vegetation; AEMD
 * appends that tail and GEMD reads it back in the same order, so the two must change together.
 * LoadBattleMap runs the load: default placement, then the tail, then the steps that matter only
 * to a drawn map. The shared origin, bgoriginx and bgoriginz, turns squares into heightfield
 * points, which is how the blocked mask and the wall batteries are found, so fortwalls needs a
 * loaded map.
 */
#include "battle/setup/battlemap.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/state/btlstate.h"
#include "battle/setup/grid.h"
#include "core/state/mapobjects.h"
#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/files/records.h"
#include "core/rules/economy.h"
#include "core/content/fxids.h"
#include "battle/setup/mapcolour.h"
#include "gfx/frame/frame.h"
#include "gfx/particles/particles.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/terrain/hfoptimize.h"
#include "gfx/window/window.h"
#include "world/randmap/randboard.h"
#include "gfx/scenery/scenery.h"
#include "gfx/veg/veg.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"

walldefrec walldef[MAXWALLDEF];
// The highest row in use, not a count: -1 means no batteries.
int hghwalldef = -1;
float bgoriginx = 0, bgoriginz = 0;
int bgorient = 1;
char battlemapname[100];

constexpr int WALLWEAPON = 23;  // the plain wall battery
constexpr int BIGFORT = 333;

// Gives the placement used when a map has no tail, and clears the scenery and flags of the map
// before. It needs the heightfield's size, so it runs after GHF. For a 200 by 200 heightfield and
// a field 60 squares wide, the origin is 100 - 30 - 4 = 66 and 200 - 50 = 150.
void placebg()
{
    bgoriginx = float(hfield.width / 2 - bgsize.w / 2 - 4);
    bgoriginz = float(hfield.depth - hfield.depth / 4);
    bgorient = 1;
    sunside = 1;
    clearstatobjs();
    ClearFlags();
}

// A square is half a heightfield unit wide, so with a whole-number origin each point covers two by
// two squares. From origin 66, 150 the square 5, 7 reads point 68, 153. Rounding with floor sends
// -0.5 to -1, which the range test rejects, where a plain cast would give 0.
int squareflags(int x, int y)
{
    int px = int(std::floor(bgoriginx + 0.5f * x));
    int pz = int(std::floor(bgoriginz + 0.5f * y));
    // Points off the heightfield block nothing and hold no walls.
    if (px < 0 || pz < 0 || px >= hfield.width || pz >= hfield.depth) return 0;
    return hfield.flags[px][pz];
}

// A count read from a map that its table cannot hold ends the load with a
// message instead of writing past the table.
static int count(int n, int cap, const char *what)
{
    // The number is a highest index, so -1 is a valid empty table and cap - 1 the largest allowed.
    if (n < -1 || n >= cap) {
        char msg[120];
        snprintf(msg, sizeof msg, "GEMD: bad %s count %d", what, n);
        fatal(msg);
        return -1;
    }
    return n;
}

static void getvegetation(FILE *f)
{
    hghmassobj = count(readint(f), MAXMASSOBJS, "massobj");
    dbgprint1("Loading massobjs (%d)\n", hghmassobj);
    for (int i = 0; i <= hghmassobj; i++) get_mo(i, f);
    hghmassbox = count(readint(f), MAXMASSBOXES, "massbox");
    dbgprint1("(%d)\n", hghmassbox);
    for (int i = 0; i <= hghmassbox; i++) get_mb(i, f);
    // The cells cover 16 by 16 heightfield units each. They are stored row by row with z
    // outermost, as AEMD writes them.
    int tw = hfield.width / 16, td = hfield.depth / 16;
    dbgprint1("%dx%d\n", tw, td);
    for (int z = 0; z < td; z++)
        for (int x = 0; x < tw; x++) {
            masscells[x][z] = (int16_t)readint(f);
            statcells[x][z] = (int16_t)readint(f);
        }
    notegrass();
    for (int z = 0; z < hfield.depth; z++)
        for (int x = 0; x < hfield.width; x++) grassmap[x][z] = (int16_t)readint(f);
}

// Reads the optional tail. Without the tag the defaults of placebg stand. The check number after
// each section stops the load when reading has slipped out of step with the file.
void GEMD(FILE *f)
{
    fatalif(!f, "GEMD: bad file");
    int tag = readint(f);
    dbgprint1("Extra map data perhaps? %d (%d)\n", tag, EXTRATAG);
    if (tag != EXTRATAG) return;
    int version = readint(f);
    int x = readint(f), z = readint(f), sign = readint(f);
    // The file gives a middle, not a corner, so fields of different sizes share one centre. A
    // stored x of 96 means centre 81; a field 60 squares wide is 30 units across and starts at 81
    // - 15 = 66, one of 40 squares at 71.
    bgoriginx = float((x - 15) - bgsize.w / 4);
    bgoriginz = float((z - 7) - bgsize.h / 4);
    dbgprint1("Extra map data: ver %d x %d z %d l %d\n", version, x - 15, z - 7, sign);
    bgorient = sign < 0 ? -1 : 1;
    // The map's sign is also the side the sun shines from.
    sunside = float(bgorient);

    hghstatobj = count(readint(f), MAXSTATOBJS, "object");
    for (int i = 0; i <= hghstatobj; i++) {
        statobjrec &o = statobj[i];
        o.x = readfixed(f);
        o.y = readfixed(f);
        o.z = readfixed(f);
        o.rot = readfixed(f);
        o.bright = readfixed(f);
        o.scale = readfixed(f);
        o.kind = (int16_t)readushort(f);
        // Not stored in the file. The -1 also lets mapemitters consider the object, as it skips
        // those with a file of 0 or more.
        o.file = -1;
        o.fade = 0;
        o.phase = 0;
    }
    rebuildso2b();
    fatalif(readint(f) != EXTRACHECK, "GEMD: bad check 1\n");
    NoteFlags(hfield.width, hfield.depth);
    for (int px = 0; px < hfield.width; px++) getmany(hfield.flags[px], 2, hfield.depth, f);
    fatalif(readint(f) != EXTRACHECK, "GEMD: bad check 2\n");

    // Only sets squares and clears none, so whatever the mask held before remains. Rows are BGH
    // apart whatever the field's own height is.
    for (int gx = 0; gx < bgsize.w; gx++)
        for (int gy = 0; gy < bgsize.h; gy++)
            if (squareflags(gx, gy) & HF_BLOCKED) bgmask[gx * BGH + gy] = 1;

    // Older tails end here, after the mask is made, and carry no vegetation.
    if (version < EXTRAVERSION) return;
    if (readint(f) == 1) getvegetation(f);
    fatalif(readint(f) != EXTRACHECK, "GEMD: bad check 3\n");
}

// Appends the tail to a file that must already hold its heightfield. Appending again does not
// replace the first tail: GEMD reads the one directly after the heightfield.
void AEMD(const char *path, int withveg)
{
    FILE *f = fopen(path, "ab");
    if (!f) {
        fatal("AEMD: can't open file");
        return;
    }
    writeint(EXTRATAG, f);
    writeint(EXTRAVERSION, f);
    writeint(int(bgsize.w / 2 + bgoriginx), f);
    writeint(int(bgsize.h / 2 + bgoriginz), f);
    writeint(bgorient < 0 ? -1 : 1, f);
    // The highest index is written, not the number of objects, because that is what count expects
    // on reading.
    writeint(hghstatobj, f);
    for (int i = 0; i <= hghstatobj; i++) {
        const statobjrec &o = statobj[i];
        for (float v : {o.x, o.y, o.z, o.rot, o.bright, o.scale}) writefixed(v, f);
        writeshort(uint16_t(o.kind), f);
    }
    writeint(EXTRACHECK, f);
    for (int px = 0; px < hfield.width; px++) putmany(hfield.flags[px], 2, hfield.depth, f);
    writeint(EXTRACHECK, f);
    if (withveg) {
        dbgprint1("Saving massobjs\n");
        writeint(1, f);
        writeint(hghmassobj, f);
        for (int i = 0; i <= hghmassobj; i++) put_mo(i, f);
        writeint(hghmassbox, f);
        for (int i = 0; i <= hghmassbox; i++) put_mb(i, f);
        for (int z = 0; z < hfield.depth / 16; z++)
            for (int x = 0; x < hfield.width / 16; x++) {
                writeint(masscells[x][z], f);
                writeint(statcells[x][z], f);
            }
        for (int z = 0; z < hfield.depth; z++)
            for (int x = 0; x < hfield.width; x++) writeint(grassmap[x][z], f);
    } else {
        writeint(0, f);
    }
    writeint(EXTRACHECK, f);
    // Flushing first brings out write errors still waiting in the buffer, so that a full disk is
    // reported rather than missed.
    if (fflush(f) != 0 || ferror(f)) {
        fclose(f);
        fatal("AEMD: write error");
        return;
    }
    fclose(f);
}

// Returns the new row's index, or -1 when the table is full. Negative coordinates are moved to 0.
int addwalldef(int x, int y, int weapon, int shots)
{
    if (hghwalldef + 1 >= MAXWALLDEF) return -1;
    int i = ++hghwalldef;
    walldef[i] = {int16_t(x < 0 ? 0 : x), int16_t(y < 0 ? 0 : y), int16_t(weapon), int16_t(shots)};
    return i;
}

// The nation's first battery decides: without shots for it, the second is not looked at and the
// plain battery is placed, with 8 shots for size 2 and 12 for size 3. When both are placed, the
// index returned is the first one's.
int nationwalldef(int x, int y, int nation, int size)
{
    if (nationfx(nation, LFX_BATTERYSHOTS1) > 0) {
        int i = addwalldef(x, y, nationfx(nation, LFX_BATTERY1), nationfx(nation, LFX_BATTERYSHOTS1));
        if (nationfx(nation, LFX_BATTERYSHOTS2) > 0)
            addwalldef(x, y, nationfx(nation, LFX_BATTERY2), nationfx(nation, LFX_BATTERYSHOTS2));
        return i;
    }
    return addwalldef(x, y, WALLWEAPON, 4 * size);
}

void fortwalls(int defender)
{
    int size = btlstate.fortkind == BIGFORT ? 3 : 2;
    // Steps of two visit each heightfield point once, since two by two squares share it; single
    // steps would put four posts on the same piece of wall.
    for (int y = 0; y < bgsize.h; y += 2)
        for (int x = 0; x < bgsize.w; x += 2) {
            if (hghwalldef + 1 >= MAXWALLDEF) return;
            if (squareflags(x, y) & HF_WALL) nationwalldef(x, y, defender, size);
        }
}

// Set while a map is loaded only to be looked at.
static int backdropload = 0;

int drawnmap() { return HaveGLWindow() && (btlstate.watching || backdropload); }

// Levels through the random map's board: heights are copied in, smoothed there and copied back.
// The area reaches a little past the field, starting one unit before its origin; 60 squares give
// 30 + 3 = 33 units.
void LevelBattleArea()
{
    int w = hfield.width, d = hfield.depth;
    if (w < 1 || d < 1) return;
    InitRandboard(w, d, -1.0f, 0);
    for (int x = 0; x < w; x++)
        for (int z = 0; z < d; z++) PutLevel(x, z, hfield.height[x][z]);
    int big = 0;
    LevelArea(int(bgoriginx - 1), int(bgoriginz - 1), bgsize.w / 2 + 3, bgsize.h / 2 + 3, 0.1f, 0.35f, &big);
    for (int x = 0; x < w; x++)
        for (int z = 0; z < d; z++) hfield.height[x][z] = GetLevel(x, z);
    FreeRandboard();
}

// The scenery types a drawn map turns into emitters: a brazier burns, a
// torch's flame becomes a fire (and goes), a chimney smokes.
constexpr int BRAZIER = 13, CHIMNEY = 26, TORCHFLAME = 37;

static void mapemitters()
{
    // A map's emitters are its own: those of a map drawn before go.
    delfount(MAPFOUNT);
    bool removed = false;
    for (int n = 0; n <= hghstatobj; n++) {
        statobjrec &o = statobj[n];
        if (o.file >= 0) continue;
        float s = o.scale;
        switch (o.kind) {
        case BRAZIER:
        case TORCHFLAME: {
            // The height above the base grows with the object's scale: a brazier of scale 2 burns
            // 1.0 above its foot.
            float top = o.kind == BRAZIER ? 0.5f : 0.15f, gap = o.kind == BRAZIER ? 0.06f : 0.08f;
            addfount(MAPFOUNT, gap, dvfrnd() * gap, o.x, o.y + top * s, o.z, 1.0f, 0.45f, 0.1f, 1, 0.35f, -1.5f, 1.8f);
            // The kind is only marked here; the scenery index is rebuilt once after the loop.
            if (o.kind == TORCHFLAME) o.kind = -1, removed = true;
            break;
        }
        case CHIMNEY: {
            int k = addfount(MAPFOUNT, 0.35f, dvfrnd() * 0.35f, o.x, o.y + 2.45f * s, o.z, 0.2f, 0.19f, 0.18f, 1, 0.3f,
                             -0.35f, 0.3f);
            // Smoke is thin: the particles add their colour, and the fog's.
            if (k >= 0) founts[k].alpha = 0.3f;
            break;
        }
        default: break;
        }
    }
    if (removed) rebuildso2b();
}

// LoadBattleMap draws from the game's generator and reseeds it, so the state is put back
// afterwards and showing a backdrop leaves later random results unchanged.
void LoadBackdropMap(const char *path, int plant, int colour)
{
    rngstaterec keep = rngstate;
    backdropload = 1;
    LoadBattleMap(path, 0, plant, colour);
    backdropload = 0;
    rngstate = keep;
}

void LoadBattleMap(const char *path, int flatten, int plant, int colour)
{
    // Drawn before anything else and used for the reseed at the end, so the generator ends in the
    // same state whether or not the map is drawn. Draws of 5 and 2 give the seed 5 + 8192 = 8197.
    int r1 = rnd(4096), r2 = rnd(4096);
    ResetMassBoxes();
    // A map without vegetation leaves this at -1, so nothing of the previous map's carries over.
    hghmassobj = -1;
    const char *slash = strrchr(path, '/');
    strcpyn(battlemapname, slash ? slash + 1 : path, sizeof battlemapname);
    dbgprint1("Loading battle map %s (%s)\n", battlemapname, path);
    if (dbglevel >= 1) mymemcheckall();

    FILE *f = fopen(path, "rb");
    if (!f) {
        fatal("LoadBattleMap: can't open file");
        return;
    }
    GHF(f);
    placebg();
    GEMD(f);
    fclose(f);

    // Levelling, planting, colouring and simplifying change only what is
    // drawn: the grid, its mask and the batteries come from the file alone,
    // and what planting draws from the game's generator the reseed below
    // takes back. Without a picture to show they are skipped, so that
    // hosting keeps its speed.
    fatalif(plant && batland < 0, "LBM: plant, bad batland");
    fatalif(colour && batland < 0, "LBM: colorize, bad batland");
    // Levelling comes before planting, so that plants are set on the final heights.
    if (drawnmap()) {
        if (flatten) LevelBattleArea();
        // Before the colours: the ground takes the trees' shade.
        if (plant)
            RandomTerrain(bgoriginx, bgoriginz, float(bgsize.w / 2), float(bgsize.h / 2), land[batland].scale[SC_HEAT],
                          land[batland].scale[SC_GROWTH], geo[batland].spec);
        if (colour) CB();
        OptimizeWorld();
        UpdateArrays();
        // What stands in and around the battle area is there from the first
        // frame; what stands farther off fades in.
        markstatobjs(bgoriginx - 25, bgoriginz - 25, float(bgsize.w / 2 + 50), float(bgsize.h / 2 + 50));
        mapemitters();
    }
    float mn, mx;
    // Levelling is the only step above that changes a height.
    if (drawnmap()) HfMinMax(&mn, &mx);
    else HfReadMinMax(&mn, &mx);
    // Leaves ten units of room above the highest ground in the range given to the frame.
    mx += 10;
    dbgprint1("  w%d d%d minh%f maxh%f\n", hfield.width, hfield.depth, mn, mx);
    frame.groundlow = mn;
    frame.groundhigh = mx;
    seedrnd(r1 + 4096 * r2);
}
