// The scene update of a watched battle: the clock, every unit as a sprite
// billboard on its square, the units' animations run down and the floating
// texts moved on.
#include <cmath>

#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "battle/view/btlview.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/landquery.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/gl/overlays.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/terrain/heightfield.h"
#include "ui/battle/effects.h"
#include "ui/battle/floattext.h"
#include "ui/battle/viewer.h"

constexpr int ARMYFILE = 11;  // unit sprites by the army numbering
constexpr int PLAINVARIANT = 4, TINTVARIANT = 14;
constexpr int ATTACKPOSE = 4;  // the animation kind's bit of the attack pose

// Effect attributes and bits the look of a unit reads.
constexpr int FX_STONE = 186, FX_FADING = 260;
constexpr uint32_t AFF_FIERY = 0x10000000, AFF_GREEN = 0x100;
constexpr uint32_t BEN_ETHEREAL = 0x8000000, BEN_RED = 0x100, BEN_GREEN = 2, BEN_BLUE = 8;
constexpr uint32_t BEN2_GHOST = 0x10000, BEN2_GREEN = 8, BEN2_IMAGES = 0x1000000;

void battleclock()
{
    viewerrec &v = viewer;
    v.now = viewtime.now();
    v.phase = int(v.now / 256 % 4);
    float b = float(v.now % 1024) / 1024;
    v.blink = (v.now / 1024) % 2 ? 1 - b : b;
}

int unitsprite(int unr, float *w, float *h)
{
    const unitrec &u = unit[unr];
    int s = monster[u.type].sprite + ((u.animkind & ATTACKPOSE) ? 1 : 0);
    fetchspr(ARMYFILE, s, PLAINVARIANT);
    *w = float(spritewidth(ARMYFILE, s)) / 64;
    *h = float(spriteheight(ARMYFILE, s)) / 64;
    // The sprites face left; the attacker's side faces right.
    if (u.facing == 0) *w = -*w;
    return s;
}

// The variant a unit is drawn in and the colour of a tinted one; the first
// match wins.
static int look(int unr, float col[4])
{
    const unitrec &u = unit[unr];
    const float k = viewer.blink;
    auto tint = [col](float r, float g, float b, float a) {
        col[0] = r, col[1] = g, col[2] = b, col[3] = a;
        return TINTVARIANT;
    };
    if (unitfx(unr, FX_STONE) >= 1) return 5;
    if (u.animkind & 1) return 6;
    if (u.aff & AFF_FIERY) return 7;
    if (u.ben2 & BEN2_GHOST) return tint(1, 1, 1, 0.4f);
    if ((monster[u.type].mflags & MF_ETHEREAL) || (u.ben & BEN_ETHEREAL)) {
        int f = unitfx(unr, FX_FADING);
        if (f <= 0) return tint(1, 1, 1, k * 0.6f + 0.4f);
        if (f <= 50) return tint(1, 1, 1, 0.4f * k + 0.1f);
        return tint(1, 1, 1, 0.2f * k + 0.05f);
    }
    if (u.ben2 & BEN2_GREEN) return tint(0.25f, 1, 0.25f, 1);
    if (u.aff & AFF_GREEN) {
        float v = (k + 1) / 2;
        return tint(v, 0.5f, v, 1);
    }
    if (u.ben & BEN_RED) {
        float v = 0.6f * k + 0.4f;
        return tint(1, v, v, 1);
    }
    if (u.ben & BEN_GREEN) {
        float v = (k + 1) / 2;
        return tint(v, 1, v, 1);
    }
    if (u.ben & BEN_BLUE) return tint(0.5f + 0.25f * k, (k + 1) / 2, 1, 1);
    return PLAINVARIANT;
}

// The copies of a unit under mirror images: twice its leader's Air level.
static int images(int unr)
{
    // The path level asks the leader's items, which note the item they
    // found for the engine's own next look: the view leaves that note be.
    int keep = fxitemslot;
    int c = unit2leader(unr);
    int m = 2 * (c >= 0 ? getpathlvl(c, PATH_AIR) : 0);
    fxitemslot = keep;
    return m > 0 ? m : 1;
}

void drawunitsinsq(int x, int y, int step)
{
    const int32_t *sq = bg[x][y];
    int n = 0;
    while (n < BGSLOTS && sq[n] >= 0) n++;
    for (int slot = 0; slot < n; slot++) {
        int unr = sq[slot];
        fatalif(unr < 0 || unr >= MAXUNITS, "drawunitsinsq. bad unr");
        const unitrec &u = unit[unr];
        if (u.type < 0 || u.type >= MAXMONSTER) continue;
        int ox, oy;
        slotpos(n, slot, &ox, &oy);
        float wx = bgoriginx + 0.5f * (float(x) + float(ox - 16) / 32);
        float wz = bgoriginz + 0.5f * (float(y) + float(oy - 16) / 32);
        float w, h;
        int spr = unitsprite(unr, &w, &h);
        float ground = HfHeight(wx, wz);
        seabubble(unr, step, wx, ground, wz);
        float col[4] = {1, 1, 1, 1};
        int variant = look(unr, col);
        if (variant == TINTVARIANT) SetOverlayColor(col[0], col[1], col[2], col[3]);
        if (u.ben2 & BEN2_IMAGES) {
            int m = images(unr);
            if (variant == PLAINVARIANT) {
                variant = TINTVARIANT;
                SetOverlayColor(1, 1, 1, 0.5f);
            }
            for (int k = -((m + 1) / 2); k <= (m + 2) / 2 - 1; k++) {
                if (dvrnd(100) >= 98) continue;
                float z = wz + 0.2f * float(k);
                AddOverlay(ARMYFILE, spr, variant, wx, HfHeight(wx, z), z, w, h);
            }
        } else {
            AddOverlay(ARMYFILE, spr, variant, wx, ground, wz, w, h);
        }
        if (variant == TINTVARIANT) SetOverlayColor(1, 1, 1, 1);
        statusdecor(unr, wx, ground, wz);
    }
}

void drawbattlescene()
{
    viewerrec &v = viewer;
    v.scenes++;
    int e = v.scenetime == 0 ? 0 : int(v.now - v.scenetime);
    if (e > 250) e = 250;
    if (e < 0) e = 0;
    e /= 5;
    v.scenetime = v.now;
    v.tickcount -= e;
    v.tick = v.tickcount <= 0;
    if (v.tick) v.tickcount = 20;
    bool deep = batland >= 0 && (geo[batland].spec & GEO_DEEPSEA);
    v.bubble = deep ? (v.bubble + 1) % 16 : 0;

    for (int y = 0; y < bgsize.h; y++)
        for (int x = 0; x < bgsize.w; x++)
            if (bg[x][y][0] >= 0) drawunitsinsq(x, y, v.bubble);

    // The animations are the view's own: no rule and no file reads them.
    for (int u : battleunits()) {
        unitrec &r = unit[u];
        if (r.animtime <= 0 && r.animkind == 0) continue;
        r.animtime = int16_t(r.animtime - e);
        if (r.animtime <= 0) {
            r.animtime = 0;
            r.animkind = 0;
        }
    }
    drawbattlespr(e);
    battleweather(e);
    movefloattexts(float(e) * 0.001f);
}
