/*
 * Colours the ground of a battle and sets the sky and fog above it. CB picks one kind of ground
 * for the land, then computes, darkens and stores the colour of each point of hfield. udb first
 * resets the fog fields of skyfog to plain values, then sets a sky by terrain, and last lets one
 * enchantment or kind of weather override part of that. The two don't call each other; they share
 * only the land tables and btlstate as input.
 */
#include "battle/setup/mapcolour.h"

#include <SDL_opengl.h>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/rules/landquery.h"
#include "core/rules/landweather.h"
#include "core/state/btlstate.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/views.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"

float btltextcol[4] = {1, 1, 1, 1};

void CB()
{
    CalcWorldShadows();
    fatalif(batland < 0, "CB: bad batland");
    uint32_t spec = geo[batland].spec;
    dbgprint1("Colorizing land %d geo %d\n", batland, int(spec));
    const landrec &l = land[batland];
    // Falls by 14 for each step of scale[2]: -3 gives 95, 0 gives 53 and 3 gives 11.
    float snowscale = 53 - 14 * float(l.scale[2]);
    // The first match wins: a cave hides the sea flag, and the sea hides waste. A scale[3] of 2 or
    // more makes waste without the terrain flag.
    int kind = btlstate.cave          ? HFK_CAVE
               : spec & GEO_SEA       ? HFK_SEABED
               : spec & GEO_WASTE || l.scale[3] > 1 ? HFK_WASTE
                                      : HFK_GRASS;
    for (int z = 0; z < hfield.depth; z++)
        for (int x = 0; x < hfield.width; x++) {
            // Only grass land turns flagged points into swamp water; the other kinds ignore the
            // flag.
            int k = kind == HFK_GRASS && (hfield.flags[x][z] & HF_COLOUR5) ? HFK_SWAMPWATER : kind;
            int r, g, b;
            float shade;
            CalcVertexColor(k, snowscale, x, z, &r, &g, &b, &shade);
            // A flagged point is at least half dark and never asks objshade.
            if (hfield.flags[x][z] & HF_SHADED) {
                if (shade < 0.5f) shade = 0.5f;
            } else if (objshade) {
                // The darker of the two shades counts, not their sum, so shadows that overlap
                // don't add up.
                float s = objshade(float(x), float(z));
                if (s > shade) shade = s;
            }
            if (shade > 0) {
                // A shade of 0.5 turns 200 into 100.
                r = int(float(r) * (1 - shade));
                g = int(float(g) * (1 - shade));
                b = int(float(b) * (1 - shade));
            }
            SetVertexColor(x, z, r, g, b);
        }
    dbgprint1("  done\n");
}

static void fogcolour(float r, float g, float b)
{
    skyfog.fogcol[0] = r;
    skyfog.fogcol[1] = g;
    skyfog.fogcol[2] = b;
}

static void fogrange(float start, float end)
{
    skyfog.fogstart = start;
    skyfog.fogend = end;
}

static void sky(const char *name) { strcpyn(skyfog.sky, name, sizeof skyfog.sky); }

// The row of the global enchantment 32 holds while the enchanting nation
// holds the land's Sovrant; its strength, or 0.
static int darkskies(int lnr)
{
    // The strength belongs to the land, not to the enchantment row, so the first matching row
    // settles the answer.
    for (int i = 0; i <= highestench; i++)
        if (ench[i].id == 32 && ench[i].lnr == -1 && ench[i].nation == land[lnr].sovnation && land[lnr].sovstr > 0)
            return land[lnr].sovstr;
    return 0;
}

// Sets every fog field before the special cases, because most of those change only a few and would
// otherwise inherit values from the previous battle.
void udb(int lnr)
{
    fatalif(lnr < 0, "udb: bad lnr");
    skyfog.fog = 1;
    skyfog.fogmode = GL_LINEAR;
    // The far end is at most 280 and the near one a quarter of it, but at least 10: a viewdistance
    // of 400 gives 55 to 220, one of 200 gives 10 to 20.
    float end = viewdistance - 180 < 280 ? viewdistance - 180 : 280;
    fogrange(end / 4 > 10 ? end / 4 : 10, end);
    skyfog.fogdensity = 0;
    skyfog.fogperiod = 1024;
    skyfog.fogamp = 0;
    skyfog.fogcol[3] = 1;
    for (float &c : btltextcol) c = 1;

    uint32_t spec = geo[lnr].spec;
    const char *name = land[lnr].name;
    bool sea = spec & GEO_SEA, dark = isdark(lnr);
    auto here = [&](int id) { return findench(id, lnr, -1) >= 0; };
    // Returns before the enchantments and the weather, so none of them changes this land.
    if (lnr == 0 && !strcmp(name, "The Void")) {
        sky("");
        fogcolour(0, 0, 0);
        return;
    }
    // The lands below the world keep their red haze whatever the weather.
    bool below = lnr == 0 && (!strcmp(name, "Inferno") || !strcmp(name, "Cocytos"));
    if (below) {
        sky("");
        fogcolour(0.25f, 0, 0);
        fogrange(2, 25);
    } else if (spec & GEO_WASTE) {
        sky("dustsky1.tga");
        fogcolour(0.74f, 0.53f, 0.37f);
    } else {
        sky("skybox1.tga");
        fogcolour(0.55f, 0.64f, 0.69f);
        // Only the three colour parts go to black; the fourth stays 1.
        for (int k = 0; k < 3; k++) btltextcol[k] = 0;
    }
    // The order of this chain is the priority, as one branch at most runs. Branches with !below
    // leave the lands below alone; the enchantments and darkness can still change them.
    if (here(58)) {
        fogcolour(1, 0.75f, 0.75f);
        fogrange(10, 50);
        skyfog.fogdensity = 2;
    } else if (here(21)) {
        fogcolour(1, 1, 0.9f);
        fogrange(10, 50);
        skyfog.fogdensity = 3;
    } else if (!below && sea && dark) {
        fogcolour(0, 0, 0.25f);
        fogrange(2, 50);
        skyfog.fogdensity = 3;
        skyfog.fogperiod = 4096;
    } else if (!below && sea && (spec & GEO_DEEPSEA)) {
        // Must come before the plain sea branch, which would match deep sea too.
        fogcolour(0.05f, 0.05f, 0.3f);
        fogrange(2, 65);
        skyfog.fogdensity = 2;
        skyfog.fogperiod = 4096;
    } else if (!below && sea) {
        fogcolour(0.37f, 0.66f, 0.67f);
        fogrange(2, 130);
        skyfog.fogdensity = 8;
        skyfog.fogperiod = 4096;
    } else if (dark) {
        sky("");
        // Colour and range stay those of the terrain chosen above.
        skyfog.fogamp = 2.0f;
    } else if (findench(10, -1, -1) >= 0) {
        sky("poisonsky1.tga");
        fogcolour(0.35f, 0.49f, 0.22f);
        fogrange(2, 50);
        skyfog.fogdensity = 0;
    } else if (!below && btlstate.cave) {
        sky("");
        skyfog.fogamp = 5.0f;
    } else if (!below && ismist(lnr)) {
        sky("");
        fogcolour(0.7f, 0.7f, 0.7f);
        fogrange(2, 50);
    } else if (here(68)) {
        fogcolour(0.6f, 0.2f, 0.2f);
        fogrange(25, 75);
    } else if (!below && isstorm(lnr)) {
        sky("");
        fogcolour(0.8f, 0.8f, 0.8f);
        fogrange(0, 80);
    } else if (!below && israin(lnr)) {
        fogrange(0, 100);
    } else if (int s = darkskies(lnr)) {
        sky("");
        // Last in the chain, so it shows only when nothing above matched. A greater strength
        // brings the start of the fog nearer: 5 gives 55, 10 gives 40.
        fogcolour(0, 0, 0);
        fogrange(float(70 - 3 * s), 75);
    }
}
