// The battle's effects as they are drawn. The missiles and the lingering
// effects belong to the battle (battle/round, battle/damage); here only
// their look is made, in the steps the engine draws.
#include "ui/battle/effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "battle/damage/battlespr.h"
#include "battle/round/missiles.h"
#include "battle/setup/battlemap.h"
#include "battle/setup/grid.h"
#include "battle/view/btlview.h"
#include "core/base/clock.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/visfx.h"
#include "core/rules/landquery.h"
#include "core/rules/unitfx.h"
#include "core/state/btlstate.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/gl/overlays.h"
#include "gfx/particles/grums.h"
#include "gfx/particles/particles.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/window/window.h"
#include "host/magic/ritualtarget.h"
#include "ui/battle/viewer.h"
#include "ui/toolkit/gui.h"

float orbx = -9999, orbz = -9999;
double lightseconds = 0;

constexpr int MISCFILE = 24;
constexpr int PLAIN = 4, TINTED = 14;

namespace {

// A spread of +- s.
float spread(float s) { return (dvfrnd() - 0.5f) * 2 * s; }

// A negative slot stands for a particle that was not made and is passed over, so the result of
// addpartrnd can be handed in unchecked.
void setalpha(int slot, float a)
{
    if (slot >= 0) part[slot].alpha = a;
}

}  // namespace

// Takes the row's kind whole, while drawvisfx reads the low byte of the same value as the emission
// pattern.
int visfxflags(unsigned kind)
{
    int f = 0;
    if (kind & VFX_ALPHA) f |= PF_ALPHA;
    if (kind & VFX_BLINK) f |= PF_BLINK;
    if (kind & VFX_DAMPED) f |= PF_DAMPED;
    if (kind & VFX_NOLIGHT) f |= PF_NOLIGHT;
    if (kind & VFX_WEAKLIGHT) f |= PF_WEAKLIGHT;
    return f;
}

// Each step goes half the remaining way to t, with a jitter of up to s/4 an axis, and hands the
// piece just covered to a recursive call that breaks it up further. The spread halves with every
// step, so the bolt grows finer toward its end. A call with n = 0 places one particle at its own
// p. With n = 3 the inner calls get 2, 1 and 0 steps, making 4 + 2 + 1 particles, and the call's
// own last one brings them to 8.
void visfxpart(const float p0[3], const float t[3], float s, int n, float f, int row, const float c[3], int flags)
{
    const visfxrow &r = visfx[row];
    float p[3] = {p0[0], p0[1], p0[2]};
    for (int step = 0; step < n; step++) {
        float q[3];
        for (int k = 0; k < 3; k++) {
            float j = (dvfrnd() - 0.5f) * s;
            q[k] = p[k] + (t[k] - p[k] + j) / 2;
        }
        visfxpart(p, q, s / 2, n - step - 1, f, row, c, flags);
        memcpy(p, q, sizeof p);
        s /= 2;
    }
    int slot = addpartrnd(p[0], p[1], p[2], 0.01f, 0, r.size, r.growth, flags, c[0], c[1], c[2]);
    // Above f the alpha falls in a straight line over two units: the row's full alpha at f, half
    // of it at f + 1, nothing at f + 2.
    setalpha(slot, p[1] > f ? (f + 2 - p[1]) * r.alpha / 2 : r.alpha);
}

void drawvisfx(int row, float x, float y, float z)
{
    // Tested ahead of the watching test, so a bad row is fatal in an unwatched battle too.
    fatalif(row < 0 || row >= MAXVISFX, "drawvisfx: bad vf");
    if (!btlstate.watching) return;
    const visfxrow &r = visfx[row];
    int kind = int(r.kind & 0xff), flags = visfxflags(r.kind);
    for (int i = 0; float(i) < r.count; i++) {
        float c[3];
        // A negative colour entry asks for a random share: -0.5 gives a value between 0 and 0.5,
        // drawn anew for each particle and each component.
        for (int k = 0; k < 3; k++) c[k] = r.colour[k] < 0 ? dvfrnd() * -r.colour[k] : r.colour[k];
        // The row's common emission, returning the particle's slot. The patterns below choose the
        // point and then adjust the slot; those that do not call setalpha keep the alpha
        // addpartrnd gave.
        auto standard = [&](float px, float py, float pz) {
            return addpartrnd(px, py, pz, r.speed, r.gravity, r.size, r.growth, flags, c[0], c[1], c[2]);
        };
        float dx, dy, dz;
        int slot = -1;
        switch (kind) {
        case 1: setalpha(standard(x, y, z), r.alpha); break;
        case 2:
            dx = spread(0.2f), dy = spread(0.25f), dz = spread(0.2f);
            setalpha(standard(x + dx, y + dy, z + dz), r.alpha);
            break;
        case 3:
        case 4:
            dx = spread(0.2f), dz = spread(0.2f);
            setalpha(standard(x + dx, y + (kind == 3 ? -0.175f : 0.3f), z + dz), r.alpha);
            break;
        case 5: standard(x, y + 0.3f, z); break;
        case 6:
            dx = spread(0.2f), dy = 0.5f * dvfrnd(), dz = spread(0.2f);
            slot = standard(x + dx, y + 0.2f + dy, z + dz);
            // Replaces the random vertical speed, so the particle starts downward at the same rate
            // whatever the row's speed is.
            if (slot >= 0) part[slot].vy = -0.5f;
            break;
        case 7:
            dy = spread(0.2f);
            standard(x, y + dy, z);
            break;
        case 8: {
            // Starts the particle up a slanted path that leads back down to the effect's height.
            // With speed 4 and h = 2 it begins 0.5 along x and 2 up, and its velocity of (-1, -4)
            // brings it to y after half a time unit, gravity aside. The 0.25 in the offset and in
            // vx must stay equal for that.
            float h = dvfrnd() * r.speed;
            dx = spread(0.2f), dz = spread(0.2f);
            slot = addpart(x + 0.25f * h + dx, y + h, z + dz, r.size, flags, c[0], c[1], c[2], 1);
            if (slot >= 0) {
                particle &q = part[slot];
                q.gravity = r.gravity, q.growth = r.growth;
                q.vx = -0.25f * r.speed, q.vy = -r.speed, q.vz = 0;
            }
            break;
        }
        case 9:
        case 10: {
            float sp = kind == 9 ? 0.2f : 0.025f;
            dx = spread(sp), dz = spread(sp);
            slot = standard(x + dx, y + (kind == 9 ? -0.175f : -0.35f), z + dz);
            setalpha(slot, r.alpha);
            // The rise is set to the row's speed exactly and the drift along x cut to a tenth; vz
            // keeps its random value.
            if (slot >= 0) part[slot].vx *= 0.1f, part[slot].vy = r.speed;
            break;
        }
        case 11:
        case 15: {
            float p[3] = {x, y, z}, t[3] = {x, y + 10, z};
            // Eight steps make 256 particles for each count of the row. Kind 11 wanders widely,
            // kind 15 stays close to the vertical, and both fade out from y + 8 to the target
            // height y + 10.
            visfxpart(p, t, kind == 11 ? 3 : 0.3f, 8, y + 8, row, c, flags);
            break;
        }
        case 12: {
            // The angle is taken as radians over 0..360.
            float a = 360 * dvfrnd();
            // 360 radians are some 57 turns, so the points still spread nearly evenly round the
            // circle of radius 0.2.
            setalpha(standard(x + 0.2f * std::sin(a), y - 0.175f, z + 0.2f * std::cos(a)), r.alpha);
            break;
        }
        case 13:
            // The row's speed sets the size of the cloud as well: a speed of 16 scatters the
            // particles by 0.2 each way.
            dx = spread(0.0125f * r.speed), dy = spread(0.0125f * r.speed), dz = spread(0.0125f * r.speed);
            setalpha(standard(x + dx, y + dy, z + dz), r.alpha);
            break;
        case 14: {
            // A column from y to y + 2.5, brightest in the middle: u = 0 gives alpha 1, the ends
            // at 1.25 give 0.625. The row's own alpha is not used.
            float u = (dvfrnd() - 0.5f) * 2.5f;
            setalpha(standard(x, y + 1.25f + u, z), 1 - 0.3f * std::fabs(u));
            break;
        }
        case 16: {
            float p[3] = {x, y, z}, t[3] = {x, y + 10, z};
            visfxpart(p, t, 0.1f, 7, y + 8, row, c, flags);
            break;
        }
        case 17: {
            // The orb point is kept while emissions come from within 2 units of it on both axes,
            // so bolts from neighbouring points meet at one place. An emission farther off moves
            // it there, and the starting -9999 makes the first one do so.
            if (std::fabs(orbx - x) > 2 || std::fabs(orbz - z) > 2) orbx = x, orbz = z;
            float g = HfHeight(orbx, orbz);
            float p[3] = {x, y, z}, t[3] = {orbx, g + 4, orbz};
            // The target is one unit above the height where fading begins, so a particle level
            // with it still has half the row's alpha.
            visfxpart(p, t, 3, 7, g + 3, row, c, flags);
            break;
        }
        case 18: {
            // The target is shifted by up to 4 on x and z, which slants the bolt, while the small
            // spread keeps it nearly straight.
            dx = spread(4), dz = spread(4);
            float p[3] = {x, y, z}, t[3] = {x + dx, y + 10, z + dz};
            visfxpart(p, t, 0.1f, 8, y + 8, row, c, flags);
            break;
        }
        // A kind without a pattern ends the whole emission, since further rounds would meet the
        // same kind.
        default: return;
        }
    }
}

void visfxunit(int unr, int row)
{
    float x, z;
    unitpos(unr, &x, &z);
    if (x == -1 && z == -1) return;
    drawvisfx(row, x, HfHeight(x, z), z);
}

// ---- Missiles

namespace {

float squarex(int x, int jx) { return bgoriginx + 0.5f * (float(x) + float(jx) / 32); }
float squarez(int y, int jy) { return bgoriginz + 0.5f * (float(y) + float(jy) / 32); }

// The flight takes 32 states for each square of distance, counted along x plus along y. From (0,
// 0) to (3, 1) that is d = 4, so state 64 of 128 is halfway. The height runs straight between the
// ground heights of the two ends, and an arc adds at most 0.075 a square, here 0.3 at the middle.
void flight(int slot, missilerec &m)
{
    int d = std::abs(m.tx - m.sx) + std::abs(m.ty - m.sy);
    // With start and target on one square there is no path, and the division below would be by
    // zero.
    if (d <= 0) return;
    float p = float(m.state) / float(32 * d);
    float x0 = squarex(m.sx, 0), z0 = squarez(m.sy, 0), x1 = squarex(m.tx, 0), z1 = squarez(m.ty, 0);
    float x = x0 + p * (x1 - x0), z = z0 + p * (z1 - z0);
    float h0 = HfHeight(x0, z0) + 0.16f, h1 = HfHeight(x1, z1) + 0.16f;
    float y = h0 + p * (h1 - h0);
    if (m.arc) y += std::sin(p * 3.1415f) * float(d) * 0.075f;
    if (m.sprite >= 0 && m.sprite < 10000) {
        int s = m.sprite + m.counter / 32;
        fetchspr(BLASTFILE, s, PLAIN);
        // 64 sprite pixels make one world unit.
        float w = float(spritewidth(BLASTFILE, s)) / 64, h = float(spriteheight(BLASTFILE, s)) / 64;
        // Shifts neighbouring slots apart so that missiles on one path do not cover each other:
        // slot 0 by -0.065, slot 3 by 0.31.
        float off = float(slot % 8) * 0.125f - 0.065f;
        AddOverlay(BLASTFILE, s, PLAIN, x + off, y - h / 2, z + off, m.mirrored ? -w : w, h);
    } else if (m.sprite >= 10000 && m.sprite - 10000 < MAXVISFX && m.timer <= 0) {
        drawvisfx(m.sprite - 10000, x, y, z);
        // Adding the interval, not assigning it, carries the overshoot into the next wait: a timer
        // at -2 with interval 10 becomes 8.
        m.timer += visfx[m.sprite - 10000].interval;
    }
}

// The impact number chooses the look: below 1000 a billboard played frame by frame, from 1000 a
// tall tinted one that fades, from 10000 an effect row emitted at intervals. A negative number
// draws nothing.
void impact(missilerec &m)
{
    float x = squarex(m.tx, m.jx), z = squarez(m.ty, m.jy), g = HfHeight(x, z);
    // Zero in the first state after MS_LANDED; the billboards below advance one frame for every 20
    // of it.
    int age = m.state - (MS_LANDED + 1);
    if (m.impact >= 10000) {
        if (m.impact - 10000 < MAXVISFX && m.timer <= 0) {
            drawvisfx(m.impact - 10000, x, g + 0.16f, z);
            m.timer += visfx[m.impact - 10000].interval;
        }
    } else if (m.impact >= 0 && m.impact < 1000) {
        int s = m.impact + age / 20;
        fetchspr(BLASTFILE, s, PLAIN);
        AddOverlay(BLASTFILE, s, PLAIN, x, g, z + 0.02f, float(spritewidth(BLASTFILE, s)) / 64,
                   float(spriteheight(BLASTFILE, s)) / 64);
    } else if (m.impact >= 1000) {
        // The duration counts frames of 20 states: with duration 5 and age 50 this is 50 percent,
        // for an alpha of about 0.55. A missing duration counts as fully aged, which also avoids
        // dividing by zero. At 100 percent an alpha of 0.09 is left.
        int pct = m.duration > 0 ? age * 100 / (m.duration * 20) : 100;
        // The thousands only select this look: 1203 starts at sprite 203.
        int s = m.impact % 1000 + age / 20;
        fetchspr(BLASTFILE, s, PLAIN);
        SetOverlayColor(1, 1, 1, 1 - float(pct) / 110);
        AddOverlay(BLASTFILE, s, TINTED, x, g, z, float(spritewidth(BLASTFILE, s)) / 64, 50);
        // The colour is the list's until set again: the next items are
        // drawn as they would be without the fading one.
        SetOverlayColor(1, 1, 1, 1);
    }
}

}  // namespace

void drawmissile(int slot)
{
    if (!btlstate.watching || !HaveGLWindow() || slot < 0 || slot >= MAXMISSILES) return;
    missilerec &m = missile[slot];
    // A negative state and MS_LANDED itself draw nothing.
    if (m.state >= 0 && m.state < MS_LANDED) flight(slot, m);
    else if (m.state > MS_LANDED) impact(m);
}

// ---- Lingering effects

int drawbattlespr(int e)
{
    bool any = false;
    for (int i = 0; i <= bview.spritepool && i < MAXBATTLESPR; i++) {
        battlesprrec &s = battlespr[i];
        if (s.kind == -1) continue;
        // Set before the ended test, so an entry that has run out still counts as remaining until
        // the battle frees it.
        any = true;
        if (s.ended) continue;
        s.countdown = int16_t(s.countdown - e);
        bool emit = false;
        if (s.countdown <= 0) {
            if (s.kind < 10000) {
                // The period starts afresh without the overshoot, so one call advances at most one
                // frame however large e is.
                s.countdown = s.period;
                s.frame++;
            } else {
                // A random wait of 40 to 59 units, 200 to 295 ms, keeps neighbouring effects from
                // emitting in step.
                s.countdown = int16_t(40 + dvrnd(20));
                emit = true;
            }
        }
        if (s.frame >= s.frames) {
            if (s.looping) {
                s.frame = 0;
            } else {
                // Only the battle frees its entries: a slot freed here would
                // be taken by the next lasting effect, which unwatched goes
                // to another slot and repeats its blast in another order.
                s.ended = 1;
                continue;
            }
        }
        if (!btlstate.watching) continue;
        float x = squarex(s.x, 0), z = squarez(s.y, 0), g = HfHeight(x, z);
        if (s.kind < 10000) {
            if (HaveGLWindow()) {
                fetchspr(BLASTFILE, s.kind + s.frame, PLAIN);
                AddOverlay(BLASTFILE, s.kind + s.frame, PLAIN, x, g, z, 1, 1);
            }
        } else if (emit && s.kind - 10000 < MAXVISFX) {
            drawvisfx(s.kind - 10000, x, g + 0.35f, z);
        }
    }
    return any ? 1 : 0;
}

// Records the colour and timing that lightningfx then plays through the scene's fog. An unlisted
// kind returns before the clock is touched and so leaves a running flash alone.
void viewflash(int kind)
{
    auto &f = viewer.flash;
    switch (kind) {
    case -3: f.r = f.g = f.b = 1; break;
    case -4:
    case -6:
    case -7: f.r = f.g = f.b = 0, f.active = 1; break;
    case -5: f.r = 1, f.g = f.b = 0, f.active = 1; break;
    case -8: f.r = f.g = 0, f.b = 1, f.active = 1; break;
    default: return;
    }
    // A new flash may replace one still running: lightningfx goes on holding the fog it saved
    // first, so the old flash's colour is not mistaken for the scene's.
    f.elapsed = 0;
    f.duration = 0.5f;
}

// ---- Status particles

namespace {

// Half the monster's size, rounded up: 3 and 4 both give 2. A type past the table counts as 1, and
// the caller's text is the fatal message for a negative one.
int halfsize(int mnr, const char *what)
{
    fatalif(mnr < 0, what);
    return mnr < MAXMONSTER ? (monster[mnr].size + 1) / 2 : 1;
}

float sign() { return dvrnd(2) ? 1.0f : -1.0f; }

// Larger monsters get a wider and denser ring: s = 3 gives five particles at radius 0.2.
void ring(float x, float y, float z, int s, float r, float g, float b)
{
    float rad = 0.025f * float(s) + 0.125f;
    for (int i = 0; i < s + 2; i++) {
        float a = 360 * dvfrnd();  // as radians
        addpartrnd(x + rad * std::sin(a), y, z + rad * std::cos(a), 0.005f, -2, 0.175f, 1.15f, 0, r, g, b);
    }
}

}  // namespace

// The patch widens and rises with the monster while the growth shrinks: s = 2 gives two particles
// within 0.075 of x, up to 0.15 above the base, with growth 1.15.
void bu1(float x, float y, float z, int mnr)
{
    int s = halfsize(mnr, "bu: bad mnr");
    for (int i = 0; i < s; i++) {
        float dx = spread(0.0375f * float(s)), dy = 0.075f * float(s) * dvfrnd();
        addpartrnd(x + dx, y + 0.125f + dy, z + 0.05f, 0.005f, -2, 0.175f, 1.35f - 0.1f * float(s), 0, 1, 0.5f,
                   0.25f);
    }
}

// The particles lie on the four slanting edges of a pyramid: t = 0 is the tip at height h, t = 1 a
// corner at h/2 on both axes, and the two signs pick the edge. For s = 2 that is nine particles on
// a pyramid 0.35 high.
void bu2(float x, float y, float z, int mnr, float r, float g, float b)
{
    int s = halfsize(mnr, "bu: bad mnr");
    float h = 0.1f * float(s) + 0.15f;
    for (int i = 0; i < 2 * s + 5; i++) {
        float t = dvfrnd();
        float sx = sign(), sz = sign();
        addpartrnd(x + sx * 0.5f * h * t, y + h * (1 - t), z + sz * 0.5f * h * t, 0.005f, 0, 0.05f, 1, PF_WEAKLIGHT, r,
                   g, b);
    }
}

void bu3(float x, float y, float z, int mnr)
{
    int s = halfsize(mnr, "bu: bad mnr");
    for (int i = 0; i < s + 3; i++) {
        float dx = spread(0.1f * float(s)), dy = spread(0.1f * float(s)), dz = spread(0.1f * float(s));
        bool dark = dvrnd(100) < 60;
        // Both sorts carry PF_NOLIGHT, so lightrect passes them over.
        int flags = dark ? PF_ALPHA | PF_NOLIGHT : PF_NOLIGHT;
        float c[3] = {0.9f, 0.9f, 0.4f};
        if (dark) c[0] = 0.2f, c[1] = 0.7f, c[2] = 0.2f;
        addpartrnd(x + dx, y + dy + 0.05f * float(s) + 0.07f, z + dz, 0.1f, 0.02f, 0.1f, 1, flags, c[0], c[1], c[2]);
    }
}

void fsu1(float x, float y, float z, int mnr) { ring(x, y, z, halfsize(mnr, "fsu: bad mnr"), 1, 0.5f, 0.25f); }
void fsu2(float x, float y, float z, int mnr) { ring(x, y, z, halfsize(mnr, "fsu: bad mnr"), 1, 1, 1); }

constexpr uint32_t BEN2_FIRERING = 0x8000, BEN2_WHITERING = 0x10000000;
constexpr uint32_t AFF_BURNING = 0x200, AFF_POISONED = 0x8000000, AFF_WEBBED = 0x20000000, AFF_STUNNED = 0x40,
                   AFF_HELD = 0x4000, AFF_FROZEN = 0x20000, AFF_HEATED = 0x10000;  // held: escaped by strength

void statusdecor(int unr, float x, float y, float z)
{
    const unitrec &u = unit[unr];
    int mnr = u.type;
    if (u.ben2 & BEN2_FIRERING) fsu1(x, y, z, mnr);
    if (u.ben2 & BEN2_WHITERING) fsu2(x, y, z, mnr);
    const int phase = viewer.phase;
    // Without a window just the icons are left out; the particle effects are still added.
    bool gl = HaveGLWindow();
    auto icon = [gl](int s, float px, float py, float pz, float size) {
        if (!gl) return;
        fetchspr(BLASTFILE, s, PLAIN);
        AddOverlay(BLASTFILE, s, PLAIN, px, py, pz, size, size);
    };
    if (u.aff) {
        if ((u.aff & AFF_BURNING) && viewer.tick) bu1(x, y, z, mnr);
        if (u.aff & AFF_POISONED) bu3(x, y, z, mnr);
        if (u.aff & AFF_WEBBED) icon(415, x, y, z + 0.1f, 0.5f);
        if (u.aff & AFF_STUNNED) icon(125 + phase, x, y + 0.5f, z, 0.25f);
        if (u.aff & AFF_HELD) icon(270 + phase, x, y + 0.5f, z, 0.25f);
        if (u.aff & AFF_FROZEN) bu2(x, y, z, mnr, 0.15f, 0.25f, 0.8f);
        if (u.aff & AFF_HEATED) bu2(x, y, z, mnr, 0.95f, 0.4f, 0.3f);
    }
    // Read through unitfx and not from the aff bits, so it stands outside their test. The icon
    // changes with every 5 points up to a limit: 4 shows 431, 12 shows 433, and 15 or more 434.
    int a = unitfx(unr, UFX_ENTANGLED);
    if (a > 0) icon(431 + std::min(a / 5, 3), x, y, z + 0.1f, 0.5f);
}

void seabubble(int unr, int step, float x, float y, float z)
{
    if (batland < 0 || !(geo[batland].spec & GEO_SEA)) return;
    const unitrec &u = unit[unr];
    // Gives each unit its own step, so units do not all bubble together: unit 35 has its chance at
    // step 3. The type is checked before it indexes the monster table.
    if (step != unr % 16 || u.type < 0 || u.type >= MAXMONSTER) return;
    if (monster[u.type].mflags & (MF_UNDEAD | MF_INANIMATE)) return;  // they do not breathe
    if (dvrnd(100) < 5) addpartrnd(x, y + 0.1f, z, 0.05f, -0.5f, 0.05f, 0.15f, PF_ALPHA, 0.5f, 0.5f, 0.5f);
}

// ---- Weather and the void

static int voidcount = 0;

void battleweather(int e)
{
    if (batland < 0) return;
    float x0 = bgoriginx, z0 = bgoriginz;
    int n = 0;
    // The first match wins: the enchantment hides a storm, and a storm hides rain.
    if (findench(68, batland, -1) >= 0) {
        setgrums(MISCFILE, 75, -18, -30, 0.5f, 0.45f);
        // At least five flakes are added even when no time has passed; 3 units give 15, against 3
        // in a storm.
        n = std::max(5, 5 * e);
    } else if (isstorm(batland)) {
        setgrums(MISCFILE, 73, 0.1f, -3, 0, 4.5f);
        n = std::max(1, e);
    } else if (israin(batland)) {
        setgrums(MISCFILE, 74, -18, -30, 0.5f, 0.45f);
        n = std::max(5, 5 * e);
    }
    // Two squares make a world unit, hence the halves. The flakes start beyond the field's edges,
    // and their height is taken from the ground at one point near its corner.
    if (n > 0)
        addgrums(n, x0 - 10, HfHeight(x0 + 5, z0 + 5) + 6, z0 - 10, float(bgsize.w) / 2 + 20, 5,
                 float(bgsize.h) / 2 + 30);
    // Runs without new flakes too, so those already in the air keep moving after the weather ends.
    if (!(geo[batland].spec & GEO_SEA)) movegrums(float(e) * 0.001f);

    // The name is needed as well as the number, since land 0 can also be the arena that lightfield
    // tests for.
    if (batland == 0 && !strcmp(land[0].name, "The Void")) {
        // One burst for every 20 units, with the remainder kept for the next call: a count of 5
        // and e = 50 give bursts at -45, -25 and -5 and leave 15.
        for (voidcount -= e; voidcount <= 0; voidcount += 20) {
            float x = x0 + spread(35), z = z0 + spread(35);
            int count = 1 + dvrnd(50);
            float r = dvfrnd(), g = dvfrnd() / 2, b = dvfrnd();
            float speed = 0.25f * dvfrnd(), grav = spread(0.05f), growth = 0.01f + 0.1f * dvfrnd();
            partring(x, HfHeight(x, z), z, r, g, b, 0.5f, 1, count, speed, grav, growth, PF_NOLIGHT);
        }
    }
}

// ---- Enchantment icons

void drawbattleench()
{
    float x = 750;
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const enchrec &n = ench[e];
        if (n.id <= 0 || n.lnr != batland || batland < 0) continue;
        int s = n.xid > 0 ? n.xid : bfxspell(n.id);
        // Skipping here leaves x unmoved, so a passed-over enchantment makes no gap in the row.
        if (s <= 0 || s >= MAXSPELL) continue;
        // A negative path would reach below the first icon, so it shares the icon of path 0.
        int path = std::max<int>(spell[s].path[0], 0);
        AddColourSpriteArea(10000 + s, MISCFILE, 208 + path, PLAIN, x, 530, 35, 35, 1, 1, 1, 0.75f);
        AddAreaTooltip("%s", spell[s].name);
        x -= 30;
    }
}

// ---- Ground light

void lightrect(int x0, int z0, int w, int d)
{
    if (!settings.lights || hghpart < 0 || !hfield.col) return;
    int xa = std::max(x0, 0), za = std::max(z0, 0);
    int xb = std::min(x0 + w, int(hfield.width)), zb = std::min(z0 + d, int(hfield.depth));
    if (xa >= xb || za >= zb) return;
    uint32_t t0 = getticks();
    int W = xb - xa, D = zb - za;
    std::vector<float> sum(size_t(W) * size_t(D) * 3, 0.0f);
    // Marks the vertices some particle reached; the rest are not written and keep their restored
    // colour.
    std::vector<char> lit(size_t(W) * size_t(D), 0);
    // At low detail every second particle is visited, and from the 1000th on the stride grows by
    // one. The light of each visited particle is multiplied by h to stand in for those skipped.
    int h = settings.battledetail < 12 ? 2 : 1;
    for (int i = 0; i <= hghpart; i += h) {
        if (i == 1000 || i == 1500 || i == 2000) h++;
        const particle &p = part[i];
        if (p.size <= 0 || (p.flags & (PF_ALPHA | PF_NOLIGHT))) continue;
        // A limit on the squared distance: size 0.1 at alpha 1 and h = 1 gives 10, a radius of
        // about 3.2.
        float reach = p.size * p.alpha * float(h) * 100;
        float f = (p.flags & PF_WEAKLIGHT) ? 0.005f : 0.03f;
        float k = p.size * p.alpha * float(h) * f;
        // Only vertices within the horizontal reach (squared distance 50).
        int vx0 = std::max(xa, int(std::floor(p.x - 7.1f))), vx1 = std::min(xb - 1, int(std::ceil(p.x + 7.1f)));
        int vz0 = std::max(za, int(std::floor(p.z - 7.1f))), vz1 = std::min(zb - 1, int(std::ceil(p.z + 7.1f)));
        for (int vz = vz0; vz <= vz1; vz++)
            for (int vx = vx0; vx <= vx1; vx++) {
                float dx = p.x - float(vx), dz = p.z - float(vz);
                float hd = dx * dx + dz * dz;
                if (hd >= 50) continue;
                float dy = p.y - hfield.height[vx][vz];
                float dd = hd + dy * dy;
                if (dd >= reach) continue;
                // The light falls with the squared distance. The floor of 0.2 keeps a particle
                // lying on a vertex from dividing by zero or glaring.
                float q = k / std::max(dd, 0.2f);
                size_t at = size_t(vz - za) * size_t(W) + size_t(vx - xa);
                sum[at * 3] += q * p.red, sum[at * 3 + 1] += q * p.green, sum[at * 3 + 2] += q * p.blue;
                lit[at] = 1;
            }
    }
    for (int vz = za; vz < zb; vz++)
        for (int vx = xa; vx < xb; vx++) {
            size_t at = size_t(vz - za) * size_t(W) + size_t(vx - xa);
            if (!lit[at]) continue;
            // The colour bytes lie row after row along z, four to a vertex, unlike the heights,
            // which are indexed x first.
            const uint8_t *c = hfield.col + 4 * (size_t(vx) + size_t(vz) * size_t(hfield.width));
            LightVertex(vx, vz, float(c[0]) / 255 + sum[at * 3], float(c[1]) / 255 + sum[at * 3 + 1],
                        float(c[2]) / 255 + sum[at * 3 + 2]);
        }
    lightseconds += double(getticks() - t0) / 1000;
}

void lightfield()
{
    // Must come before lightrect, which writes just the vertices lit now: light from the previous
    // frame would otherwise stay on the ground. It also clears the glow once the light setting is
    // off.
    RestoreLitVerts();
    int x0 = int(std::floor(bgoriginx)), z0 = int(std::floor(bgoriginz));
    if (batland == 0 && !strcmp(land[0].name, "The Arena"))
        lightrect(x0 - 10, z0 - 5, bgsize.w / 2 + 20, bgsize.h / 2 + 10);
    else
        lightrect(x0 - 3, z0 - 3, bgsize.w / 2 + 6, bgsize.h / 2 + 6);
}
