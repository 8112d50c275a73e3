/*
 * Simulates and draws particles, and runs emitters (founts) that throw out particles at intervals.
 * A particle of size 0 or a fount of key 0 is a free slot, and hghpart, partnext and hghfount must
 * stay in step with these marks. Particles enter through put and leave singly through killpart,
 * which both keep the bounds. moveall runs the emitters, then the particles, and drawparts draws
 * what is left; the hooks at the end connect them to the frame code.
 */
#include "gfx/particles/particles.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdio>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/image/image.h"

particle part[MAXPARTS];
int hghpart = -1;
int partnext = 0;
int maxparts = 20000;
fount founts[MAXFOUNTS];
int hghfount = -1;
static unsigned parttex = 0;

// The search starts at partnext, since the slots below it are taken, but never beyond hghpart + 1,
// so the used range gets no unset slot inside it.
static int freeslot()
{
    int i = partnext < hghpart + 1 ? partnext : hghpart + 1;
    if (i >= maxparts) return -1;
    while (i <= hghpart && part[i].size != 0)
        if (++i >= maxparts) return -1;
    return i;
}

static int put(const particle &p)
{
    int i = freeslot();
    if (i < 0) return -1;
    part[i] = p;
    if (i > hghpart) hghpart = i;
    partnext = i + 1;
    return i;
}

int addpart(float x, float y, float z, float size, int flags, float red, float green, float blue, float alpha)
{
    return put({int16_t(flags), x, y, z, 0, 0, 0, 0, size, 0, red, green, blue, alpha});
}

int addpartrnd(float x, float y, float z, float speed, float gravity, float size, float growth, int flags,
               float red, float green, float blue)
{
    // Tested before drawing, so a full pool uses up no random numbers.
    if (freeslot() < 0) return -1;
    float vx = speed * (dvfrnd() - 0.5f);
    float vy = speed * (dvfrnd() - 0.5f);
    float vz = speed * (dvfrnd() - 0.5f);
    return put({int16_t(flags), x, y, z, vx, vy, vz, gravity, size, growth, red, green, blue, 1});
}

void partring(float x, float y, float z, float red, float green, float blue, float vy, float size, int count,
              float speed, float gravity, float growth, int flags)
{
    for (int i = 0; i < count; i++) {
        int k = addpartrnd(x, y, z, speed, gravity, size, growth, flags, red, green, blue);
        // The fixed vy replaces the random one, so the particles spread sideways but rise or fall
        // together.
        if (k >= 0) part[k].vy = vy;
    }
}

void partburst(float x, float y, float z, float radius, float red, float green, float blue, int count, float size)
{
    for (int i = 0; i < count; i++) {
        float a = 6.283f * dvfrnd();
        float m = dvfrnd();
        if (m < 0.2f && dvfrnd() < 0.8f) continue;
        float pz = z + (dvfrnd() - 0.5f) * radius / 2;
        // Alpha 0.011 lies just above the 0.01 below which moveparts kills, so a new particle
        // starts almost invisible; driftparts can then bring it up.
        addpart(x + std::cos(a) * m * radius, y + std::sin(a) * m * radius, pz, size, 0, red, green, blue, 0.011f);
    }
}

void killpart(int slot)
{
    if (slot < 0 || slot > hghpart) return;
    part[slot].size = 0;
    while (hghpart >= 0 && part[hghpart].size == 0) hghpart--;
    if (partnext > slot) partnext = slot;
}

static void towards(float *v, float target, float by)
{
    if (*v > target) *v = *v - by < target ? target : *v - by;
    else if (*v < target) *v = *v + by > target ? target : *v + by;
}

void moveparts(float t)
{
    for (int i = 0; i <= hghpart; i++) {
        particle &p = part[i];
        if (p.size == 0) continue;
        p.y += t * p.vy;
        p.alpha -= t * p.growth;
        if (p.y <= 0 || p.alpha < 0.01f) {
            // killpart may lower hghpart here; the loop tests it afresh each round.
            killpart(i);
            continue;
        }
        p.vy -= t * p.gravity;
        p.x += t * p.vx;
        p.z += t * p.vz;
        // Sideways speed shrinks by 1 unit a second each second. Rising slows towards 0, and a
        // fall faster than 1 is braked towards 1.
        if (p.flags & PF_DAMPED) {
            towards(&p.vx, 0, t);
            towards(&p.vz, 0, t);
            if (p.vy > 0) towards(&p.vy, 0, t);
            else if (p.vy < -1) towards(&p.vy, -1, t);
        }
        // Growth both swells and fades: at 0.5, a step of 0.1 seconds multiplies size by 1.05 and
        // takes 0.05 off alpha.
        p.size *= 1 + t * p.growth;
    }
}

void driftparts(float camz)
{
    for (int i = 0; i <= hghpart; i++) {
        particle &p = part[i];
        if (p.size == 0) continue;
        if (p.z >= camz - 2.5f) {
            killpart(i);
        } else if (p.z <= camz - 3.5f) {
            p.alpha = p.alpha + 0.001f > 0.18f ? 0.18f : p.alpha + 0.001f;
        } else {
            // Fades over the last unit before the kill distance: z 3 below camz gives 0.5 * 0.18 =
            // 0.09, and 3.5 below gives the full 0.18.
            float a = (camz - 2.5f - p.z) * 0.18f;
            p.alpha = a > 0 ? a : 0;
        }
    }
}

void clearparts()
{
    // Old sizes stay in the array, but slots above hghpart count as free and put overwrites them.
    hghpart = -1;
    partnext = 0;
}

void setmaxparts(int n) { maxparts = n < 0 ? 0 : n > MAXPARTS ? MAXPARTS : n; }

void drawparts()
{
    if (hghpart < 0) return;
    BindTex(parttex, BLEND_TINTALPHA);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    uint32_t clock = getticks();
    int last = -1;
    for (int i = 0; i <= hghpart; i++) {
        const particle &p = part[i];
        if (p.size == 0) continue;
        // Bit 256 of the clock flips every 256 ticks; the 23 per slot shifts neighbours so that
        // they do not blink together.
        if ((p.flags & PF_BLINK) && ((clock + 23u * unsigned(i)) & 256) == 0) continue;
        if (p.flags != last) {
            // The blend function cannot change between glBegin and glEnd.
            if (last != -1) glEnd();
            glBlendFunc(GL_SRC_ALPHA, p.flags & PF_ALPHA ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            glBegin(GL_QUADS);
            last = p.flags;
        }
        float h = p.size / 2;
        glColor4f(p.red, p.green, p.blue, p.alpha);
        glTexCoord2f(0, 0);
        glVertex3f(p.x - h, p.y - h, p.z);
        glTexCoord2f(1, 0);
        glVertex3f(p.x + h, p.y - h, p.z);
        glTexCoord2f(1, 1);
        glVertex3f(p.x + h, p.y + h, p.z);
        glTexCoord2f(0, 1);
        glVertex3f(p.x - h, p.y + h, p.z);
    }
    if (last != -1) glEnd();
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    UnbindTex();
}

void loadparttex(const char *datadir)
{
    char path[1200];
    snprintf(path, sizeof path, "%s/expl_white.tga", datadir);
    // Goes first because the load overwrites parttex and the old name would be lost.
    freeparttex();
    // Without the picture (no data directory known yet) particles are drawn
    // in their colours alone.
    if (fileexists("%s", path)) parttex = LoadTexture(path, ALPHA_BRIGHT, 100, 0);
}

void freeparttex() { DeleteTex(&parttex); }

// The key must not be 0, the mark of a free slot. Several founts may share a key; delfount then
// removes them together.
int addfount(uint32_t key, float interval, float first, float x, float y, float z, float red, float green,
             float blue, int count, float speed, float gravity, float growth)
{
    int i = 0;
    while (i <= hghfount && founts[i].key != 0) i++;
    if (i >= MAXFOUNTS) {
        dbgprint1("out of founts\n");
        return -1;
    }
    founts[i] = {key, count, 0, interval, first, x, y, z, speed, gravity, growth, red, green, blue, 1};
    if (i > hghfount) hghfount = i;
    return i;
}

void delfount(uint32_t key)
{
    for (int i = 0; i <= hghfount; i++)
        if (founts[i].key == key) founts[i].key = 0;
    while (hghfount >= 0 && founts[hghfount].key == 0) hghfount--;
}

void movefounts(float t)
{
    for (int i = 0; i <= hghfount; i++) {
        fount &f = founts[i];
        if (f.key == 0) continue;
        f.countdown -= t;
        if (f.countdown > 0) continue;
        f.countdown += f.interval;
        // One batch a call at most: interval 0.1 and countdown 0.05 with a step of 0.25 leave
        // -0.1, raised to 0, so the backlog is dropped and the next call emits again.
        if (!(f.countdown > 0)) f.countdown = 0;
        for (int k = 0; k < f.count; k++) {
            int p = addpartrnd(f.x, f.y, f.z, f.speed, f.gravity, 0.5f, f.growth, f.flags, f.red, f.green, f.blue);
            if (p >= 0) part[p].alpha = f.alpha;
        }
    }
}

// The frame function moves emitters and particles together.
static void moveall(float dt)
{
    // Emitters go first, so new particles take their first step in the same call.
    movefounts(dt);
    moveparts(dt);
}

static void partsinit()
{
    loadparttex(datapath);
    // A setting of -1 picks the standard 20000; 3, for example, allows 15000.
    setmaxparts(settings.particles == -1 ? 20000 : 5000 * settings.particles);
}


static void partsreload() { loadparttex(datapath); }

[[maybe_unused]] static const int registered =
    (scenehooks.particles = drawparts, scenehooks.moveparticles = moveall, scenehooks.clearparticles = clearparts,
     scenehooks.burst = partburst, scenehooks.driftparticles = driftparts,
     SetGLOwner(GLO_PARTICLES, partsinit, freeparttex, partsreload), 0);
