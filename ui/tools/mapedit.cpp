/*
 * Changes the world's provinces in geo for the map editor and judges the file names typed there. A
 * panel element's id leads through terrainboxof to a row of the box table, which setterrain
 * applies to a province; drysea then strips what a sea may not keep. Neighbour lists are changed
 * in pairs by linkpair and unlinkpair, or moved together with the terrain words when provinces are
 * renumbered. Province numbers start at 1. The name checks touch no world state.
 */
#include "ui/tools/mapedit.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/str.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "world/maps/nbors.h"

// A neighbour list ends at 20 entries or at the first one that is not above 0, so its entries must
// stay packed from the front.
constexpr int NBORS = 20;

// Mountain before Many sites: both answer to m, and the first binding wins.
const terrainbox terrainboxes[TERRAINBOXES] = {
    {1, "Sea", 'u', "(u) Underwater province.", GEO_SEA},
    {14, "Deep sea", 'd', "(d) The sea is a deep sea.", GEO_DEEPSEA},
    {2, "Fresh water", 'r', "(r) Province contains a lake or a river.", GEO_FRESHWATER},
    {3, "Small prov.", '1', "(1) Province is small and has fewer inhabitants", GEO_SMALL},
    {4, "Large prov.", '2', "(2) Province is large and has more inhabitants", GEO_LARGE},
    {5, "Mountain", 'm', "(m) Province contains numerous mountains", GEO_MOUNTAIN},
    {15, "Border Mount.", 'b', "(b) Province contains numerous mountains, but incur no move penalty", GEO_BORDERMOUNT},
    {16, "Cave", 'c', "(c) Province is inside a mountain", GEO_CAVE},
    {6, "Swamp", 's', "(s) Province contsists of mostly swamp", GEO_SWAMP},
    {7, "Waste", 'w', "(w) Province consists of mostly waste land", GEO_WASTE},
    {8, "Forest", 'f', "(f) Province contains huge forests", GEO_FOREST},
    {9, "Farm", 'a', "(a) Province contains excellent farm land", GEO_FARM},
    {12, "No start", 'n', "(n) No player can have this province as home province", GEO_NOSTART},
    {13, "Many sites", 'm', "(m) Magic sites are more common in this province.", GEO_MANYSITES},
};

const terrainbox *terrainboxof(int id)
{
    for (const terrainbox &b : terrainboxes)
        if (b.id == id) return &b;
    return nullptr;
}

// The test against MAXLANDS keeps the index inside geo even if nbrlands were larger.
static bool inworld(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

void setterrain(int lnr, const terrainbox &b, bool on)
{
    if (!inworld(lnr)) return;
    uint32_t &s = geo[lnr].spec;
    if (on) s |= b.bit;
    else s &= ~b.bit;
    // The couplings work in one direction: Large on clears Small, but Large off does not bring
    // Small back.
    if (b.bit == GEO_SEA && !on) s &= ~GEO_DEEPSEA;
    if (b.bit == GEO_DEEPSEA && on) s |= GEO_SEA;
    if (b.bit == GEO_SMALL && on) s &= ~GEO_LARGE;
    if (b.bit == GEO_LARGE && on) s &= ~GEO_SMALL;
}

void drysea()
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (geo[l].spec & GEO_SEA) geo[l].spec &= ~(GEO_FOREST | GEO_MOUNTAIN | GEO_SWAMP | GEO_FRESHWATER);
}

// Only these two fields move; the rest, such as the name, stays with the province number.
static void copyplace(int to, int from)
{
    memcpy(geo[to].nbor, geo[from].nbor, sizeof geo[to].nbor);
    geo[to].spec = geo[from].spec;
}

void provinceinserted(int s)
{
    if (s < 1 || s >= nbrlands || nbrlands >= MAXLANDS) return;
    // Runs from the top so that each source is read before it is overwritten. With s = 3 and 5
    // provinces, 5 takes from 4 and 4 from 3; province 3 keeps its own values as well.
    for (int l = nbrlands; l > s; l--) copyplace(l, l - 1);
}

void provinceremoved(int s)
{
    if (s < 1 || s >= nbrlands || nbrlands >= MAXLANDS) return;
    // Runs upwards for the same reason: with s = 3 and 5 provinces, 3 takes from 4 and 4 from 5,
    // while 5 stays unchanged.
    for (int l = s; l < nbrlands; l++) copyplace(l, l + 1);
}

static bool listed(int a, int b)
{
    for (int i = 0; i < NBORS && geo[a].nbor[i] > 0; i++)
        if (geo[a].nbor[i] == b) return true;
    return false;
}

static bool roomfor(int a, int b)
{
    // An existing link needs no new slot, so a full list is no obstacle to it.
    if (listed(a, b)) return true;
    int n = 0;
    while (n < NBORS && geo[a].nbor[n] > 0) n++;
    return n < NBORS;
}

int linkpair(int a, int b)
{
    if (a == b || !inworld(a) || !inworld(b)) return 0;
    // A link that only one side holds does not stop here, so its missing half can still be added.
    if (listed(a, b) && listed(b, a)) return 1;
    // Both lists are tested before either is changed.
    if (!roomfor(a, b) || !roomfor(b, a)) {
        dbgprint("***** Warning: province %d or %d has %d neighbours already; they are not linked\n", a, b, NBORS);
        return 0;
    }
    addnbor(a, b);
    addnbor(b, a);
    return 1;
}

void unlinkpair(int a, int b)
{
    if (a == b || !inworld(a) || !inworld(b)) return;
    removenbor(a, b);
    removenbor(b, a);
}

int barefilename(const char *name)
{
    if (!name || !name[0]) return 0;
    if (strpbrk(name, "/\\~") || strstr(name, "..")) return 0;
    for (const char *p = name; *p; p++)
        if ((unsigned char)*p < 32) return 0;
    return 1;
}

int mapsavename(const char *typed, char *out, int size)
{
    out[0] = 0;
    if (!barefilename(typed)) return 0;
    size_t n = strlen(typed);
    char name[PATHLEN];
    // "world" becomes "world.map", while "pic.tga" stays as typed and is refused below for its
    // ending.
    if (n >= 4 && typed[n - 4] == '.') snprintf(name, sizeof name, "%s", typed);
    else snprintf(name, sizeof name, "%s.map", typed);
    size_t len = strlen(name);
    // A bare ".map" is refused by its length, and ".MAP" passes as an ending since case is
    // ignored.
    if (len > 99 || int(len) >= size || len <= 4 || nocasecmp(name + len - 4, ".map") != 0) return 0;
    strcpyn(out, name, size);
    return 1;
}
