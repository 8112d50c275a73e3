/*
 * Keeps the weather flakes in a fixed array and draws them as small textured quads. The frame code
 * reaches the main functions through scenehooks: flakes are put in free slots, moved until their
 * life runs out, and drawn if they lie near enough to the camera. A life of 0 or less marks a free
 * slot, while hghgrum bounds the loops and grumnext the search. One parameter set serves flakes
 * already falling too, so setgrums changes their speed and picture at once.
 */
#include "gfx/particles/grums.h"

#include <SDL_opengl.h>
#include <cmath>

#include "core/base/rng.h"
#include "core/mods/sprites.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/gl/bindtex.h"
#include "gfx/sprites/sprcache.h"

// At -3 units a second over 4.5 seconds a default flake falls 13.5 units.
grumparamrec grumparam = {24, 73, 0.1f, -3.0f, 0.0f, 4.5f};
grumrec grum[MAXGRUMS];
int hghgrum = -1;
int grumnext = 0;

void setgrums(int file, int sprite, float xspeed, float yspeed, float spare, float life)
{
    grumparam = {file, sprite, xspeed, yspeed, spare, life};
}

int addgrum(float x, float y, float z)
{
    if (grumnext > MAXGRUMS - 1) return -1;
    int i = grumnext;
    while (i <= hghgrum && grum[i].life > 0)
        if (++i >= MAXGRUMS) return -1;
    float a1 = 360 * dvfrnd();
    float a2 = 360 * dvfrnd();
    grum[i] = {x, y, z, a1, a2, grumparam.life};
    if (i > hghgrum) hghgrum = i;
    grumnext = i + 1;
    return i;
}

void addgrums(int n, float x, float y, float z, float dx, float dy, float dz)
{
    for (int i = 0; i < n; i++) {
        // Drawn in separate statements because function arguments have no fixed order of
        // evaluation, and the random numbers should go to x, y and z in turn.
        float px = x + dx * dvfrnd();
        float py = y + dy * dvfrnd();
        float pz = z + dz * dvfrnd();
        addgrum(px, py, pz);
    }
}

int cullgrums()
{
    int n = 0;
    for (int i = 0; i <= hghgrum; i++) {
        grumrec &g = grum[i];
        if (g.life <= 0 || !(g.y < HfHeight(g.x, g.z))) continue;
        // The slot is free at once, but grumnext and hghgrum are lowered only by the next
        // movegrums.
        g.life = 0;
        g.y = 99999;
        n++;
    }
    return n;
}

void movegrums(float t)
{
    bool tumble = grumparam.sprite == 73;
    for (int i = 0; i <= hghgrum; i++) {
        grumrec &g = grum[i];
        if (g.life > 0) {
            g.x += t * grumparam.xspeed;
            g.y += t * grumparam.yspeed;
            if (tumble) {
                g.a1 += 100 * t;
                g.a2 += 250 * t;
            }
            g.life -= t;
        }
        // i rises, so only the lowest free slot can pass this test and later ones leave grumnext
        // alone.
        if (g.life <= 0 && i < grumnext) grumnext = i;
    }
    while (hghgrum >= 0 && grum[hghgrum].life <= 0) hghgrum--;
}

void cleargrums()
{
    hghgrum = -1;
    grumnext = 0;
}

void drawgrums(float camz, float fogdist)
{
    if (hghgrum < 0) return;
    int file = grumparam.file, sprite = grumparam.sprite;
    int slot = fetchspr(file, sprite, 4);
    ConvArmyNbr(&file, &sprite);
    BindTex(spritetex[file][sprite][slot].tex, BLEND_ALPHATEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    // Asks the parameter set, as ConvArmyNbr may have changed the local sprite number.
    bool turned = grumparam.sprite != 74 && grumparam.sprite != 75;
    // A camz of 100 and a fogdist of 60 draw the flakes with z from 70 to 100.
    float nearz = camz - fogdist / 2;
    static const float quad[4][2] = {{-0.05f, -0.05f}, {0.05f, -0.05f}, {0.05f, 0.05f}, {-0.05f, 0.05f}};
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int i = 0; i <= hghgrum; i++) {
        const grumrec &g = grum[i];
        if (g.life <= 0 || g.z < nearz || g.z > camz) continue;
        // Turned about the vertical axis after the x axis, as a rotation of
        // the vertical axis then the x axis on the matrix stack turns it.
        float c1 = 1, s1 = 0, c2 = 1, s2 = 0;
        if (turned) {
            c1 = std::cos(g.a1 * 0.0174533f), s1 = std::sin(g.a1 * 0.0174533f);
            c2 = std::cos(g.a2 * 0.0174533f), s2 = std::sin(g.a2 * 0.0174533f);
        }
        for (int k = 0; k < 4; k++) {
            float qx = quad[k][0], qy = quad[k][1];
            float y = qy * c2, zx = qy * s2;  // about x: (qx, qy, 0) -> (qx, qy c2, qy s2)
            float x = qx * c1 + zx * s1, z = -qx * s1 + zx * c1;
            glTexCoord2f(uv[k][0], uv[k][1]);
            glVertex3f(g.x + x, g.y + y, g.z + z);
        }
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glColor4f(1, 1, 1, 1);
    UnbindTex();
}

static void drawinview() { drawgrums(camera.z, skyfog.fogend); }

[[maybe_unused]] static const int registered =
    (scenehooks.grums = drawinview, scenehooks.movegrums = movegrums, scenehooks.cleargrums = cleargrums,
     scenehooks.addgrums = addgrums, 0);
