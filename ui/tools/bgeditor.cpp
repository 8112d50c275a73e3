// The battleground editor: random battlegrounds from a seed, the per-point
// flags painted, the ground raised, levelled and smoothed, scenery objects
// and houses placed, vegetation planted, and the result saved as a battle
// map or a map loaded to edit. It stands on land 0, the scratch land, in
// the battlefield scene with the grid shown.
#include "ui/tools/bgeditor.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "battle/setup/mapcolour.h"
#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/state/btlstate.h"
#include "core/state/lands.h"
#include "core/state/mapobjects.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/models/vantle.h"
#include "gfx/particles/particles.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/detail.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/veg/veg.h"
#include "gfx/window/input.h"
#include "ui/toolkit/gui.h"
#include "ui/tools/tools.h"

namespace {

// Runs an interactive battleground editor on land 0. BattlegroundEditor makes a first field and
// then loops: showflags marks restricted points, buildbox builds the dialog and shortcuts afresh,
// RunScreen yields an id, command acts on it and mouseact applies the mouse in the current mode.
// What lasts between passes sits in one editorrec, while ground, flags and objects are changed in
// place in the globals hfield and statobj. Height edits follow one order: set the heights, update
// the rectangle, then recolour. The functions after the unnamed namespace can also be called from
// elsewhere.
enum {
    ID_SEED = 1, ID_CREATE = 2, ID_SAVE = 3, ID_PLANT = 4, ID_ROUGH = 5, ID_HIDE = 6, ID_FOREST = 7, ID_LOAD = 8,
    ID_CAMINFO = 9, ID_TERRAIN = 10, ID_SAVEVEG = 20, ID_COLD = 30, ID_HELP = 31, ID_OBJMODE = 32, ID_TYPEUP = 33,
    ID_TYPEDOWN = 34, ID_DELETE = 35, ID_TREEMODE = 36, ID_SHADEMODE = 37, ID_LEVELOBJ = 38, ID_GROUNDOBJ = 39,
    ID_GROUNDMODE = 40, ID_WATERMODE = 41, ID_PEN = 43, ID_COLOUR = 44, ID_HOUSEMODE = 45, ID_BUSHMODE = 46,
    ID_MASS = 47, ID_CAMERA = 48, ID_GRID = 49, ID_ADJUST = 50, ID_MOVEMODE = 60, ID_TOWERMODE = 61,
    ID_ALLMODE = 62, ID_SUN = 63, ID_NOGRID = 64, ID_SMOOTH = 65, ID_SAMEMODE = 66, ID_RETYPE = 67,
    ID_FORESTKEY = 70, ID_EXIT = 999,
};
// Terrain rows and adjustment digits take runs of ids, 10 to 15 and 50 to 59, which must not reach
// the next named ids, 20 and 60.
static_assert(ID_TERRAIN + 6 <= ID_SAVEVEG && ID_ADJUST + 10 <= ID_MOVEMODE);

// The order must match modetext, which is indexed by these values.
enum { M_NONE, M_OBJECT, M_TREE, M_SHADE, M_GROUND, M_WATER, M_HOUSE, M_BUSH, M_MOVE, M_TOWER, M_ALL, M_SAME };

constexpr int KEYESC = 27;
constexpr int GRIDW = 60, GRIDH = 30;
constexpr int HOUSE = 7, HOUSES = 4;
// Half the side of the square around a point in which objectnear finds an object: 0.8 away on x
// and 0.5 on z is near, 1.0 away on either axis is not.
constexpr float HOUSEROOM = 0.9f;

// The bits go into geo[0].spec as they are; rough is in hundredths, so 25 reaches RandomBattleMap
// as 0.25.
struct terrainrow {
    const char *name;
    uint32_t bits;
    int rough;
};
// A row's index added to ID_TERRAIN is its id. The count of six is written out in buildbox,
// command and the assertion above, so a new row needs all three changed.
constexpr terrainrow terrains[] = {{"Plain", 0, 8},
                                   {"Mountain", GEO_MOUNTAIN, 25},
                                   {"Swamp", GEO_SWAMP, 10},
                                   {"Underwater", GEO_SEA, 10},
                                   {"Waste", GEO_WASTE, 8},
                                   {"Mountain Waste", GEO_MOUNTAIN | GEO_WASTE, 25}};

const char *const modetext[] = {
    "",
    "Object mode (left click to put object / right click to select)",
    "Tree area mode (left click to create a tree restriction / right click to remove)",
    "Shadow area mode (left click to create a shadow / right click remove shadow)",
    "Ground edit mode (left click = put level / right click = get level / +,- raise,lower)",
    "Water area mode (left click to put water / right click to remove)",
    "House mode (left click to put house / right click to remove)",
    "Bush area mode (left click to create a bush restriction / right click to remove)",
    "Move restriction mode (lclick to create a move restriction / rclick to remove)",
    "Tower mode (left click to create a battle tower / right click to remove)",
    "All object mode (commands will affect all objects)",
    "Same object mode (commands will affect same objects)",
};

// Text for the help box alone; the bindings themselves are in addkeys, and the two have to be kept
// in step by hand.
const char *const helplines[] = {
    "o  Object mode",     "a  Same obj mode",        "A  All obj mode",        "g  Ground edit mode",
    "S  Shadow mode",     "t  Tree restriction mode", "B  Bush restriction mode", "H  Put houses",
    "m  Move restriction mode", "T  Tower mode",      "+/-  Change object type", "l  Level as previous object",
    "d  Delete object",   "w  Put water",            "C  Colorize world",      "M  Remove massboxes",
    "i  Camera info",     "G  Put grid",             "U  Sun location",        "R  Remove grid",
    "z  Smooth ground",   "#  Turn one object into another", "s  Pen size",
};

struct editorrec {
    // seed is the one the last random field was made from, nextseed the one the next create will
    // use.
    int seed = 0, nextseed = 0;
    int terrain = 0, forest = 0, saveveg = 0;
    int rough = 8;
    int mode = M_NONE;
    int objtype = 1;
    int selected = -1;
    // In degrees; given to objects as they are placed, and turned by digit 5.
    float rot = 0;
    // level is the height the ground mode paints, -1 until one has been picked. prevy is the
    // height that the level command gives to the selected object.
    float level = -1, prevy = -1;
    int pen = 1;
    int hidden = 0;
    // Set by height edits and by loading, cleared by create; save uses it to decide whether e.copy
    // may be put back. Painting flags or placing objects leaves it alone.
    int edited = 0;
    // Handed over by RandomBattleMap and owned here: it is freed before each new map and once more
    // on leaving.
    float *copy = nullptr;
    // The buttons seen on the previous pass, so that mouseact can tell a new press from a held
    // one.
    int lastheld = 0;
    int sweep = 0;  // the next row of the particle sweep
};

// Both generators and both visual states from one seed, so that a seed
// makes one field.
void seedall(int s)
{
    seedrnd(s);
    vsrand(s);
    dvsrand(s);
}

// A negative setting stands for level 10 here, since callers add to the result.
int detaillevel() { return settings.battledetail < 0 ? 10 : settings.battledetail; }

bool onfield(int x, int z) { return x >= 0 && z >= 0 && x < hfield.width && z < hfield.depth; }

// The vertex nearest the ground point under the mouse; false when the
// mouse is on no ground.
bool mousevertex(int *x, int *z)
{
    // Here x and z are left unset, so a caller must not use them after a false return.
    if (groundpick[0] < 0 || groundpick[1] < 0) return false;
    *x = int(std::floor(groundpick[0] + 0.5f));
    *z = int(std::floor(groundpick[1] + 0.5f));
    // Rounding can step off the far edge: on a field 100 wide a pick at 99.6 becomes vertex 100,
    // which is refused.
    return onfield(*x, *z);
}

void recolour(int x, int z)
{
    // Changing one vertex also changes the look of those around it, so a 4 by 4 block from -1 to
    // +2 is redone. RelightVertex drops the ones off the field.
    for (int dz = -1; dz <= 2; dz++)
        for (int dx = -1; dx <= 2; dx++) RelightVertex(x + dx, z + dz);
}

// Every vertex of the pen area around (x, z).
template <typename F> void penarea(int pen, int x, int z, F f)
{
    // Pen 1 covers one vertex, pen 2 a 3 by 3 block and pen 3 a 5 by 5 block, cut off at the
    // field's edge.
    for (int dz = -(pen - 1); dz <= pen - 1; dz++)
        for (int dx = -(pen - 1); dx <= pen - 1; dx++)
            if (onfield(x + dx, z + dz)) f(x + dx, z + dz);
}

void setflag(int x, int z, uint16_t bit, bool on)
{
    if (!onfield(x, z)) return;
    // Takes extents, one more than the index, just as WaterSplotches passes the whole width and
    // depth.
    NoteFlags(x + 1, z + 1);
    if (on) hfield.flags[x][z] |= bit;
    else hfield.flags[x][z] = uint16_t(hfield.flags[x][z] & ~bit);
}

// The 16 x 16 tile of the vegetation cell the vertex lies in.
void settile(int x, int z, uint16_t bit, bool on)
{
    // Integer division finds the tile's corner: vertex (37, 20) gives x 32 to 47 and z 16 to 31.
    // Parts beyond the field are dropped by setflag.
    int x0 = x / 16 * 16, z0 = z / 16 * 16;
    for (int tz = z0; tz < z0 + 16; tz++)
        for (int tx = x0; tx < x0 + 16; tx++) setflag(tx, tz, bit, on);
}

// Never below 1, so that typestep's clamp between 1 and this value always has room.
int modeltypes() { return highestvmod > 1 ? highestvmod : 1; }

// hghstatobj is the highest index in use, not a count, hence the <= here and in the loops. A
// removed object stays in its slot with kind -1.
bool live(int n) { return n >= 0 && n <= hghstatobj && statobj[n].kind >= 0; }

// The object lying within the house room of the point on both axes, or -1.
int objectnear(float x, float z)
{
    // Returns the lowest index that fits, not the closest object, and does not look at what kind
    // it is.
    for (int n = 0; n <= hghstatobj; n++)
        if (live(n) && std::fabs(statobj[n].x - x) < HOUSEROOM && std::fabs(statobj[n].z - z) < HOUSEROOM) return n;
    return -1;
}

// Empties the slot without moving others, so their indices stay good. The caller runs rebuildso2b
// afterwards, once for a whole batch.
void removeobject(int n)
{
    if (!live(n)) return;
    statobj[n].kind = -1;
    statobj[n].phase = 0;
    statobj[n].fade = 0;
}

void applyterrain(editorrec &e)
{
    // Replaces the whole terrain word rather than adding to it, so bits of the previous choice go.
    // The ground itself is not remade until the next create.
    geo[0].spec = terrains[e.terrain].bits | (e.forest ? GEO_FOREST : 0);
}

// The battle land's terrain bits, by the choice and the forest switch.
void chooseterrain(editorrec &e, int t)
{
    e.terrain = t;
    // Overwrites any roughness typed in by hand, so the terrain has to be chosen first.
    e.rough = terrains[t].rough;
    applyterrain(e);
}

void create(editorrec &e)
{
    seedall(e.nextseed);
    e.seed = e.nextseed;
    // Must happen before RandomBattleMap stores a new pointer, or the old heights would be lost
    // unfreed.
    if (e.copy) myfree(e.copy);
    e.copy = nullptr;
    RandomBattleMap(0, 0, float(e.rough) * 0.01f, &e.copy);
    // Keeps the middle dry with a margin of 4 on each side: a grid of 60 by 30 gives a rectangle
    // of 38 by 23. The flags must be set before CB runs, as water changes a vertex's colour.
    if (geo[0].spec & GEO_SWAMP)
        WaterSplotches(1, int(bgoriginx) - 4, int(bgoriginz) - 4, bgsize.w / 2 + 8, bgsize.h / 2 + 8);
    CB();
    // Drawn only after the map has used the seeded generator, so that pressing create again gives
    // another field without typing a seed.
    e.nextseed = rnd(99999);
    SetBattleDetail(detaillevel() + 2);
    CenterBattleCam();
    ResetMassBoxes();
    e.edited = 0;
    // The old index means nothing among the new field's objects.
    e.selected = -1;
}

void save(editorrec &e)
{
    char name[101] = "";
    if (inpstr("Save map as (e.g. mymap.d3m)", name, 100, 1) != 1 || !name[0]) return;
    if (e.edited) {
        OkMsg("Battlefield will be saved as edited. It has to be used as a castle.");
    } else {
        // The battle's loader levels the ground itself: the map keeps the
        // heights as they were made.
        RestoreRandomHeights(e.copy);
        // Changes to the whole field are followed by UpdateArrays, here and in load; edits by hand
        // update a rectangle instead.
        UpdateArrays();
    }
    if (!savebattleground(name, e.saveveg)) OkMsg("Cannot write the battle map %s", name);
}

void load(editorrec &e)
{
    char name[101] = "";
    if (inpstr("Load battle map (e.g. mymap.d3m)", name, 100, 1) != 1 || !name[0]) return;
    char path[PATHLEN + 240] = "";
    char tries[4][sizeof path];
    // The first that exists wins: "mymap" is tried as typed, then with .d3m, then both ways under
    // the data path's battlemaps. Path stays empty when none does.
    snprintf(tries[0], sizeof tries[0], "%s", name);
    snprintf(tries[1], sizeof tries[1], "%s.d3m", name);
    snprintf(tries[2], sizeof tries[2], "%s/battlemaps/%s", datapath, name);
    snprintf(tries[3], sizeof tries[3], "%s/battlemaps/%s.d3m", datapath, name);
    for (const char *t : tries)
        if (fileexists("%s", t)) {
            snprintf(path, sizeof path, "%s", t);
            break;
        }
    if (!path[0]) {
        OkMsg("No such file");
        return;
    }
    char why[200];
    // Checked before LoadBattleMap, so a refused file leaves the present field as it was.
    if (!checkmapfile(path, why, sizeof why)) {
        OkMsg("The battle map cannot be loaded: %s", why);
        return;
    }
    LoadBattleMap(path, 0, 0, 0);
    UpdateArrays();
    // The loaded heights have nothing to do with e.copy; without this a later save would put the
    // old random heights over them.
    e.edited = 1;
    e.selected = -1;
}

void help()
{
    char text[1500];
    // The message box starts a row at an empty line: one command a row.
    int n = snprintf(text, sizeof text, "Keyboard Commands");
    // n is the length so far and must stay below the buffer's size, or the room left would wrap to
    // a huge value; enlarge text if many lines are added.
    for (const char *l : helplines) n += snprintf(text + n, sizeof text - size_t(n), "\n\n%s", l);
    OkMsg("%s", text);
}

bool objectmode(int m) { return m == M_OBJECT || m == M_SAME; }

// The selected object, and in same-object mode every object of its type.
template <typename F> void selectedobjects(const editorrec &e, F f)
{
    if (!live(e.selected)) return;
    // Taken before the loop because f may change the kind: retype alters the selected object on
    // the way, and comparing with its live value would then miss the rest.
    int type = statobj[e.selected].kind;
    if (e.mode == M_SAME) {
        for (int n = 0; n <= hghstatobj; n++)
            if (live(n) && statobj[n].kind == type) f(statobj[n]);
    } else {
        f(statobj[e.selected]);
    }
}

void retype(editorrec &e, int type)
{
    selectedobjects(e, [type](statobjrec &o) { o.kind = int16_t(type); });
    // Needed after any change of kind or position, which is why each editing path ends with it.
    rebuildso2b();
}

void typestep(editorrec &e, int d)
{
    if (objectmode(e.mode) || e.mode == M_ALL) {
        int t = e.objtype + d;
        // Clamped, not wrapped: stepping past either end stays on the last type.
        if (t < 1) t = 1;
        if (t > modeltypes()) t = modeltypes();
        e.objtype = t;
        retype(e, t);
    } else if (e.mode == M_GROUND) {
        int x, z;
        if (!mousevertex(&x, &z)) return;
        // One step is 0.1 up or down, for the single vertex under the mouse whatever the pen size.
        float h = hfield.height[x][z] + 0.1f * float(d);
        SetHeight(x, z, h);
        UpdateRect(x - 1, z - 1, 3, 3);
        recolour(x, z);
        // The new height becomes the paint level, so a left click can spread it at once.
        e.level = h;
        e.edited = 1;
    }
}

void deleteobjects(editorrec &e)
{
    if (e.mode == M_ALL) {
        for (int n = 0; n <= hghstatobj; n++) removeobject(n);
    } else if (objectmode(e.mode)) {
        int x, z;
        if (!mousevertex(&x, &z)) return;
        // The object nearest the mouse is deleted, not the selected one.
        int n = neareststat(groundpick[0], groundpick[1]);
        if (!live(n)) return;
        // Kept apart from the object because removeobject sets its kind to -1, after which nothing
        // else would match.
        int type = statobj[n].kind;
        if (e.mode == M_SAME) {
            for (int k = 0; k <= hghstatobj; k++)
                if (live(k) && statobj[k].kind == type) removeobject(k);
        } else {
            removeobject(n);
        }
    } else {
        // In the other modes nothing was removed, so the selection is kept.
        return;
    }
    e.selected = -1;
    rebuildso2b();
}

// The keypad's adjustments by the step s.
void adjust(editorrec &e, int digit, float s)
{
    // Moves every live object in all-object mode, otherwise just the selected one, in same-object
    // mode too; scaling below goes through selectedobjects and does reach the whole type.
    auto moved = [&](auto f) {
        if (e.mode == M_ALL) {
            for (int n = 0; n <= hghstatobj; n++)
                if (live(n)) f(statobj[n]);
        } else if (objectmode(e.mode) && live(e.selected)) {
            f(statobj[e.selected]);
        }
        rebuildso2b();
    };
    switch (digit) {
    case 1:
    case 7: {
        // With the usual step of 0.25 the factor is 0.975 or 1.025, with Ctrl 0.995 or 1.005. One
        // down and one up do not quite cancel: 0.975 times 1.025 is 0.999375.
        float k = digit == 1 ? 1 - 0.1f * s : 1 + 0.1f * s;
        if (objectmode(e.mode)) selectedobjects(e, [k](statobjrec &o) { o.scale *= k; });
        break;
    }
    case 4: moved([s](statobjrec &o) { o.x -= s; }); break;
    case 6: moved([s](statobjrec &o) { o.x += s; }); break;
    case 3: moved([s](statobjrec &o) { o.y -= s; }); break;
    case 9: moved([s](statobjrec &o) { o.y += s; }); break;
    case 2: moved([s](statobjrec &o) { o.z += s; }); break;
    case 8: moved([s](statobjrec &o) { o.z -= s; }); break;
    case 5:
        // A quarter turn for the step of 0.25 and 18 degrees for 0.05. The angle is kept below 360
        // and applies to later placements even when nothing is selected.
        e.rot += 360 * s;
        while (e.rot >= 360) e.rot -= 360;
        if ((e.mode == M_OBJECT || e.mode == M_HOUSE) && live(e.selected)) statobj[e.selected].rot = e.rot;
        break;
    default: break;
    }
}

int toggled(int mode, int m) { return mode == m ? M_NONE : m; }

// What a key or button does; 1 to leave.
int command(editorrec &e, int id)
{
    float step = keydown[key_lctrl] || keydown[key_rctrl] ? 0.05f : 0.25f;
    int x, z;
    switch (id) {
    case ID_SEED: {
        // A result under the lower bound is taken as no answer, here and at the other number
        // prompts, and the old value stays.
        int v = inpnbr(0, 99999, "Enter new random seed (0-99999)");
        if (v >= 0) e.nextseed = v;
        break;
    }
    case ID_CREATE: create(e); break;
    case ID_PLANT:
        RandomTerrain(bgoriginx, bgoriginz, float(bgsize.w / 2), float(bgsize.h / 2), land[0].scale[SC_HEAT],
                      land[0].scale[SC_GROWTH], geo[0].spec);
        SetBattleDetail(detaillevel());
        break;
    case ID_SAVE: save(e); break;
    case ID_LOAD: load(e); break;
    case ID_ROUGH: {
        int v = inpnbr(0, 99, "Enter new roughness value (0-99)");
        if (v >= 0) e.rough = v;
        break;
    }
    case ID_COLD: {
        int v = inpnbr(-3, 3, "Enter new coldness value (-3 to 3)");
        if (v >= -3) {
            // The scale enters the vertex colours, so the field is coloured again after the
            // change.
            land[0].scale[SC_HEAT] = int8_t(v);
            CB();
        }
        break;
    }
    // The key has to flip the switch itself; the box's toggle is bound to e.forest, so for it only
    // the land's bits remain to be set.
    case ID_FORESTKEY: e.forest = !e.forest; [[fallthrough]];
    case ID_FOREST: applyterrain(e); break;
    case ID_HIDE: e.hidden = !e.hidden; break;
    case ID_HELP: help(); break;
    // Leaves all-object mode as well as object mode, so from there a second press is needed to
    // reach object mode. The same-object, tree and shadow commands do not toggle at all.
    case ID_OBJMODE: e.mode = e.mode == M_OBJECT || e.mode == M_ALL ? M_NONE : M_OBJECT; break;
    case ID_SAMEMODE: e.mode = M_SAME; break;
    case ID_ALLMODE: e.mode = toggled(e.mode, M_ALL); break;
    case ID_GROUNDMODE: e.mode = toggled(e.mode, M_GROUND); break;
    case ID_WATERMODE: e.mode = toggled(e.mode, M_WATER); break;
    case ID_HOUSEMODE: e.mode = toggled(e.mode, M_HOUSE); break;
    case ID_BUSHMODE: e.mode = toggled(e.mode, M_BUSH); break;
    case ID_MOVEMODE: e.mode = toggled(e.mode, M_MOVE); break;
    case ID_TOWERMODE: e.mode = toggled(e.mode, M_TOWER); break;
    case ID_TREEMODE: e.mode = M_TREE; break;
    case ID_SHADEMODE: e.mode = M_SHADE; break;
    case ID_TYPEUP: typestep(e, 1); break;
    case ID_TYPEDOWN: typestep(e, -1); break;
    case ID_DELETE: deleteobjects(e); break;
    case ID_LEVELOBJ:
        // Right click one object and then place another: prevy still holds the first one's height,
        // and this gives it to the second.
        if (live(e.selected)) statobj[e.selected].y = e.prevy;
        break;
    case ID_GROUNDOBJ:
        if (live(e.selected)) {
            statobjrec &o = statobj[e.selected];
            o.y = HfHeight(o.x, o.z);
        }
        break;
    case ID_RETYPE: {
        // Here -1 is a real answer: it gives a kind that live rejects, so the objects drop out.
        int v = inpnbr(-1, 1000, "enter object number");
        if (v >= -1) retype(e, v);
        break;
    }
    // Runs 1, 2, 3 and back to 1.
    case ID_PEN: e.pen = e.pen % 3 + 1; break;
    case ID_SMOOTH:
        if (!mousevertex(&x, &z)) break;
        // Heights change in place, so vertices later in the scan average in neighbours already
        // smoothed. Colouring waits for a second pass, when all heights are final.
        penarea(e.pen, x, z, [](int vx, int vz) { SmoothVertex(vx, vz); });
        // One vertex wider than the pen on each side: pen 2 changes x-1 to x+1 and updates x-2 to
        // x+2.
        UpdateRect(x - e.pen, z - e.pen, 2 * e.pen + 1, 2 * e.pen + 1);
        penarea(e.pen, x, z, [](int vx, int vz) { recolour(vx, vz); });
        e.edited = 1;
        break;
    case ID_COLOUR: CB(); break;
    case ID_SUN:
        sunside = -sunside;
        hfield.shadowvalid = 0;
        CB();
        break;
    case ID_MASS: ResetMassBoxes(); break;
    case ID_GRID:
        if (groundpick[0] >= 0 && groundpick[1] >= 0) {
            // A quarter of the size is taken off to put the pick in the middle: with width 60 a
            // pick at x 100 gives an origin of 85.
            bgoriginx = groundpick[0] - float(bgsize.w / 4);
            bgoriginz = groundpick[1] - float(bgsize.h / 4);
        }
        break;
    // Both at -1 mean that no grid is placed; CenterBattleCam tests for this pair.
    case ID_NOGRID: bgoriginx = bgoriginz = -1; break;
    case ID_CAMINFO:
        OkMsg("%.1f %.1f %.1f\n%.1f %.1f %.1f", camera.x, camera.y, camera.z, camera.pitch, camera.heading, camera.roll);
        break;
    case ID_CAMERA: OkMsg("x %f\n\ny %f\n\nz %f\n\nangy %f", camera.x, camera.y, camera.z, camera.heading); break;
    case ID_EXIT: return 1;
    default:
        if (id >= ID_TERRAIN && id < ID_TERRAIN + 6) chooseterrain(e, id - ID_TERRAIN);
        else if (id >= ID_ADJUST && id < ID_ADJUST + 10) adjust(e, id - ID_ADJUST, step);
        break;
    }
    return 0;
}

// The mouse in the current mode: painting while a button is held, object
// clicks once a press.
void mouseact(editorrec &e)
{
    int held = mouse.held & 3;
    // New only if none of the buttons now down was down on the last pass; adding a second button
    // to a held one does not count.
    bool fresh = held && !(e.lastheld & held);
    // Stored before the return below, so a press begun off the ground and dragged onto it places
    // nothing.
    e.lastheld = held;
    int x, z;
    if (!held || !mousevertex(&x, &z)) return;
    // With both buttons down the left one wins.
    bool left = held & 1;
    float px = groundpick[0], pz = groundpick[1];
    switch (e.mode) {
    case M_OBJECT:
    case M_SAME:
        if (!fresh) break;
        if (left) {
            dbgprint2("put obj %d at %f %f\n", e.objtype, px, pz);
            int n = addstatobj(-1, e.objtype, px, HfHeight(px, pz), pz, e.rot, 1, 1);
            if (n < 0) break;
            // Read before the selection moves on, as it is the previous object's height that is
            // wanted.
            if (live(e.selected)) e.prevy = statobj[e.selected].y;
            e.selected = n;
        } else {
            int n = neareststat(px, pz);
            if (!live(n)) break;
            dbgprint2("get obj at %f %f (new prevy %f)\n", px, pz, statobj[n].y);
            e.selected = n;
            // Takes over the type, so that the next left click places another of the same and the
            // type keys step from it.
            e.objtype = statobj[n].kind;
            e.prevy = statobj[n].y;
        }
        break;
    case M_HOUSE:
        if (!fresh) break;
        if (left) {
            // Any live object within the house room blocks the spot, not just another house.
            if (objectnear(px, pz) >= 0) break;
            int kind = HOUSE + rnd(HOUSES);
            float scale = 0.9f + 0.2f * vfrnd();
            int n = addstatobj(-1, kind, px, HfHeight(px, pz), pz, e.rot, scale, 1);
            if (n >= 0) e.selected = n;
        } else {
            int n = objectnear(px, pz);
            if (n >= 0) {
                removeobject(n);
                if (n == e.selected) e.selected = -1;
                rebuildso2b();
            }
        }
        break;
    // Repeated on each pass while held, which does no harm: setting or clearing a tile twice
    // changes nothing more.
    case M_TREE: settile(x, z, HF_NOTREES, left); break;
    case M_BUSH: settile(x, z, HF_NOBUSHES, left); break;
    case M_SHADE:
        // Shade and water are read by RelightVertex, so these two flags need a recolour; the
        // restriction flags do not show in the ground's colour.
        setflag(x, z, HF_SHADED, left);
        recolour(x, z);
        break;
    case M_WATER:
        setflag(x, z, HF_COLOUR5, left);
        recolour(x, z);
        break;
    case M_TOWER: setflag(x, z, HF_WALL, left); break;
    case M_MOVE: penarea(e.pen, x, z, [left](int vx, int vz) { setflag(vx, vz, HF_BLOCKED, left); }); break;
    case M_GROUND:
        if (!left) {
            e.level = hfield.height[x][z];
        } else if (e.level != -1) {
            float level = e.level;
            penarea(e.pen, x, z, [level](int vx, int vz) { SetHeight(vx, vz, level); });
            UpdateRect(x - e.pen, z - e.pen, 2 * e.pen + 1, 2 * e.pen + 1);
            penarea(e.pen, x, z, [](int vx, int vz) { recolour(vx, vz); });
            e.edited = 1;
        }
        break;
    default: break;
    }
}

// The restricted points of the mode shown a few rows a pass.
void showflags(editorrec &e)
{
    int m = e.mode;
    if (m != M_TREE && m != M_BUSH && m != M_MOVE && m != M_TOWER) return;
    // Also guards the remainders below against a division by zero.
    if (hfield.depth <= 0) return;
    bool sparse = m == M_TREE || m == M_BUSH;
    // Tree and bush flags fill whole tiles, so every other column is enough to show them. The
    // finer flags get each column and six rows a pass: a depth of 96 is swept in 16 passes.
    int rows = sparse ? 3 : 6, stride = sparse ? 2 : 1;
    for (int r = 0; r < rows; r++) {
        int z = (e.sweep + r) % hfield.depth;
        for (int x = 0; x < hfield.width; x += stride) {
            uint16_t f = hfield.flags[x][z];
            float fx = float(x), fz = float(z), y = hfield.height[x][z];
            if ((m == M_TREE && (f & HF_NOTREES)) || (m == M_BUSH && (f & HF_NOBUSHES))) {
                addpart(fx, y + 0.3f, fz, 0.2f, PF_NOLIGHT, 0.2f, 1, 0.2f, 1);
            } else if (m == M_MOVE && (f & HF_BLOCKED)) {
                // Marks the corners of the unit square around the vertex, each at the ground's
                // height there, so the marks follow a slope.
                for (float c : {0.0f, 1.0f})
                    for (float d : {0.0f, 1.0f})
                        addpart(fx + c - 0.5f, HfHeight(fx + c - 0.5f, fz + d - 0.5f) + 0.1f, fz + d - 0.5f, 0.2f,
                                PF_NOLIGHT, 1, 0.2f, 0.2f, 1);
            } else if (m == M_TOWER && (f & HF_WALL)) {
                // Random heights above the ground make a column out of the hundred particles.
                for (int k = 0; k < 100; k++)
                    addpart(fx, y + 10 * dvfrnd(), fz, 0.2f, PF_NOLIGHT, 0.8f, 0.8f, 1, 1);
            }
        }
    }
    e.sweep = (e.sweep + rows) % hfield.depth;
}

void addkeys()
{
    static const struct {
        int id, key;
    } keys[] = {{ID_CREATE, 'c'},     {ID_PLANT, 'p'},      {ID_ROUGH, 'r'},      {ID_FORESTKEY, 'f'},
                {ID_HIDE, ' '},       {ID_HELP, '?'},       {ID_OBJMODE, 'o'},    {ID_SAMEMODE, 'a'},
                {ID_ALLMODE, 'A'},    {ID_GROUNDMODE, 'g'}, {ID_WATERMODE, 'w'},  {ID_HOUSEMODE, 'H'},
                {ID_BUSHMODE, 'B'},   {ID_MOVEMODE, 'm'},   {ID_TOWERMODE, 'T'},  {ID_TREEMODE, 't'},
                {ID_SHADEMODE, 'S'},  {ID_TYPEUP, '+'},     {ID_TYPEDOWN, '-'},   {ID_DELETE, 'd'},
                {ID_LEVELOBJ, 'l'},   {ID_GROUNDOBJ, 'b'},  {ID_RETYPE, '#'},     {ID_PEN, 's'},
                {ID_SMOOTH, 'z'},     {ID_COLOUR, 'C'},     {ID_SUN, 'U'},        {ID_MASS, 'M'},
                {ID_GRID, 'G'},       {ID_NOGRID, 'R'},     {ID_CAMINFO, 'I'},    {ID_CAMERA, 'i'},
                {ID_EXIT, KEYESC}};
    for (const auto &k : keys) AddShortcut(k.id, k.key);
    // Digit 9 is bound on the keypad alone. Digit 0 reaches adjust, which ignores it.
    for (int d = 0; d <= 8; d++) AddShortcut(ID_ADJUST + d, '0' + d);
    for (int d = 0; d <= 9; d++) AddShortcut(ID_ADJUST + d, key_kp[d]);
}

void buildbox(editorrec &e)
{
    NewBox();
    addkeys();
    // Returns only after the keys are added: with the box hidden the shortcuts still work, and
    // Space can bring it back.
    if (e.hidden) return;
    SetBoxTitle("Battleground Editor");
    SetTextScale(0.75f);
    AddBoxText(0, "Current random seed: %d", e.seed);
    AddBoxText(ID_SEED, "Set next random seed (%d)", e.nextseed);
    AddGap(2);
    for (int t = 0; t < 6; t++) AddListRow(ID_TERRAIN + t, t == e.terrain, "%s", terrains[t].name);
    AddGap(2);
    // The toggles are handed pointers into e, which therefore has to outlive the box; it lives in
    // BattlegroundEditor for the whole loop.
    AddToggle(ID_FOREST, &e.forest, "Forest");
    AddToggle(ID_SAVEVEG, &e.saveveg, "Save mass forest/bush/grass");
    AddBoxText(ID_ROUGH, "Roughness: %d", e.rough);
    AddBoxText(ID_COLD, "Coldness: %d", int(land[0].scale[SC_HEAT]));
    AddGap(2);
    AddBoxText(ID_CREATE, "Create a random battleground");
    AddBoxText(ID_PLANT, "Plant trees");
    AddBoxText(ID_SAVE, "Save battleground");
    AddBoxText(ID_LOAD, "Load battleground");
    AddBoxText(ID_EXIT, "Exit");
    AddGap(2);
    AddSmallText(0, "Press Space to hide/show this box");
    AddSmallText(0, "Press ? to show keyboard commands");
    SetTextScale(1);
    if (e.mode == M_GROUND && e.pen > 1) SetIdleTooltip("%s\nGE, pensize %d", modetext[e.mode], e.pen);
    else if (e.mode == M_MOVE && e.pen > 1) SetIdleTooltip("%s\nMR, pensize %d", modetext[e.mode], e.pen);
    else if (e.mode != M_NONE) SetIdleTooltip("%s", modetext[e.mode]);
    // Comes after all items, since it lays out what has been added. The -1 leaves the top edge to
    // PlaceBox: 340 plus half the visible height, at most 568.
    PlaceBox(10, -1);
}

}  // namespace

void RelightVertex(int x, int z)
{
    if (!onfield(x, z) || batland < 0) return;
    uint32_t spec = geo[batland].spec;
    // Waste wins over deep sea when both bits are set; the water flag below overrides either.
    int kind = spec & GEO_WASTE ? HFK_WASTE : spec & GEO_DEEPSEA ? HFK_SEABED : 0;
    if (hfield.flags[x][z] & HF_COLOUR5) kind = spec & GEO_SWAMP ? HFK_SWAMPWATER : HFK_WATER;
    int r, g, b;
    float shade;
    // Cold lowers the value: scale 3 gives 11, 0 gives 53 and -3 gives 95.
    CalcVertexColor(kind, 53 - 14 * float(land[batland].scale[SC_HEAT]), x, z, &r, &g, &b, &shade);
    // Raises light shade to one half but leaves a deeper one alone. At 0.5 a red of 200 becomes
    // 100.
    if ((hfield.flags[x][z] & HF_SHADED) && shade < 0.5f) shade = 0.5f;
    if (shade > 0) {
        r = int(float(r) * (1 - shade));
        g = int(float(g) * (1 - shade));
        b = int(float(b) * (1 - shade));
    }
    SetVertexColor(x, z, r, g, b);
}

void SmoothVertex(int x, int z)
{
    if (!onfield(x, z)) return;
    // The centre counts twice, here and again in the loop. Inside the field that makes ten parts:
    // a peak of 10 among zeros drops to 2. Neighbours off the field are left out of both sum and
    // count.
    float sum = hfield.height[x][z];
    int n = 1;
    for (int dz = -1; dz <= 1; dz++)
        for (int dx = -1; dx <= 1; dx++)
            if (onfield(x + dx, z + dz)) {
                sum += hfield.height[x + dx][z + dz];
                n++;
            }
    SetHeight(x, z, sum / float(n));
}

int IsLocalMin(int x, int z)
{
    // Border vertices never qualify, which also keeps the neighbour lookups inside the field.
    if (x <= 0 || z <= 0 || x >= hfield.width - 1 || z >= hfield.depth - 1) return 0;
    float h = hfield.height[x][z];
    static const int nb[6][2] = {{-1, 0}, {-1, -1}, {1, 0}, {0, -1}, {0, 1}, {1, 1}};
    // Looks at the four straight neighbours and two on one diagonal. Equal heights do not
    // disqualify, so each inner vertex of flat ground counts as a minimum.
    for (const auto &d : nb)
        if (hfield.height[x + d[0]][z + d[1]] < h) return 0;
    return 1;
}

void WaterSplotches(float p, int x0, int z0, int w, int d)
{
    dbgprint1("WaterSplotches %d %d %d %d\n", x0, z0, w, d);
    NoteFlags(hfield.width, hfield.depth);
    for (int x = 0; x < hfield.width; x++)
        for (int z = 0; z < hfield.depth; z++) {
            // The rectangle from (x0, z0), w by d, gets no new water; its far edges are exclusive.
            if (x >= x0 && x < x0 + w && z >= z0 && z < z0 + d) continue;
            // A random number is drawn only for a local minimum, so changing the test's order
            // would alter what the same seed produces. Water already there is not cleared.
            if (IsLocalMin(x, z) && vfrnd() < p) hfield.flags[x][z] |= HF_COLOUR5;
        }
}

void CenterBattleCam()
{
    if (bgoriginx == -1 && bgoriginz == -1) {
        camera.x = float(hfield.width) / 2;
        camera.z = float(hfield.depth) / 2;
    } else {
        camera.x = bgoriginx + 0.5f * float(bgsize.w);
        camera.z = bgoriginz + float(bgsize.h);
    }
    // Last, because the height is looked up at the x and z just set.
    camera.y = HfHeight(camera.x, camera.z);
}

int savebattleground(const char *path, int withveg)
{
    // Written beside the target and renamed over it when whole: a name that
    // cannot be written leaves nothing and ends nothing.
    char tmp[PATHLEN + 250];
    // A result as long as the buffer means the name was cut short, so nothing is written under a
    // wrong one.
    if (snprintf(tmp, sizeof tmp, "%s.tmp", path) >= int(sizeof tmp)) return 0;
    // Tried first because neither SaveMap nor AEMD hands back a result here that would tell of an
    // unwritable name.
    FILE *f = fopen(tmp, "wb");
    if (!f) return 0;
    fclose(f);
    SaveMap(tmp);
    AEMD(tmp, withveg);
    if (rename(tmp, path) != 0) {
        remove(tmp);
        return 0;
    }
    return 1;
}

void BattlegroundEditor()
{
    editorrec e;
    // Drawn before the editor seeds the generators, and used to seed them on leaving, so that
    // later draws do not follow from the field's seed.
    int r0 = rnd(99999);
    int s = rnd(99999);
    seedall(s);
    e.seed = s;
    int keepland = batland, keepfree = bgd3d_freemove;
    bgsizerec keepsize = bgsize;

    // Set before the map is made and coloured, as RelightVertex takes terrain and heat from this
    // land.
    batland = 0;
    bgsize.w = GRIDW;
    bgsize.h = GRIDH;
    geo[0].spec = 0;
    udb(0);
    // 0.08 is the default roughness of 8, matching the Plain row that a new editorrec starts with.
    RandomBattleMap(0, 0, 0.08f, &e.copy);
    CB();
    CenterBattleCam();
    bgd3d_freemove = 1;
    bview.grid = 1;
    SetBattleDetail(detaillevel() + 2);
    dbgprint1("3dx %f 3dz %f y %f\n", bgoriginx, bgoriginz, camera.y);
    e.nextseed = rnd(99999);

    for (;;) {
        showflags(e);
        buildbox(e);
        int id = RunScreen(e.hidden ? 0 : 1, 1);
        // Acts before the mouse, so a mode just chosen already applies on this pass, and leaving
        // skips the mouse altogether.
        if (id > 0 && command(e, id)) break;
        mouseact(e);
    }

    seedall(r0);
    bview.grid = 0;
    bgd3d_freemove = keepfree;
    if (e.copy) myfree(e.copy);
    e.copy = nullptr;
    batland = keepland;
    bgsize = keepsize;
    // The plain setting goes back, negative or not, without the substitute and the extra 2 used
    // while editing.
    SetBattleDetail(settings.battledetail);
}
