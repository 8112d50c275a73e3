/*
 * Draws the sky as a textured box centred near the eye and keeps one picture loaded at a time.
 * DrawSkybox compares the name with the loaded one and reloads on a difference; FreeSkyTex empties
 * that name, which forces a reload after the GL objects are released. The file hooks itself into
 * the frame function and the owner table during static initialisation.
 */
#include "gfx/gl/sky.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstring>

#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/gl/overlays.h"
#include "gfx/gl/views.h"

static char skydir[PATHLEN];
static char skyname[100];
static unsigned skytex = 0;

// Takes effect at the next load; a picture already loaded stays.
void SetSkyDir(const char *dir) { strcpyn(skydir, dir, sizeof skydir); }

void FreeSkyTex()
{
    DeleteTex(&skytex);
    skyname[0] = 0;
}

void DrawSkybox(const char *name, float horizon)
{
    fatalif(!name, "DrawSkybox, bad pic");
    if (strcmp(name, skyname) != 0) {
        DeleteTex(&skytex);
        char path[PATHLEN + 120];
        snprintf(path, sizeof path, "%s/%s", skydir, name);
        skytex = LoadTexture(path, 0, 100, 0);
        strcpyn(skyname, name, sizeof skyname);
    }
    // The picture is a units high and v is where its visible part starts. With d 450, horizon 0.5
    // and eye 20: a = 540, b = 250, y0 = -20, y1 = 270, v = 0.463. The wall is 290 high and shows
    // 0.537 of 540, also 290, so the picture is cut off, not squeezed.
    float d = viewdistance, s = 2 * d, a = 1.2f * d;
    float eye = camera.y + camera.eyeheight;
    float b = a * horizon - eye, y0 = b - a / 2, y1 = a / 2, v = b / a;
    float e = s / 2;

    glDisable(GL_CULL_FACE);
    glPushMatrix();
    // Cancels the translation in CameraTransform apart from the two spare offsets, so walking
    // never brings the walls closer.
    glTranslatef(camera.x + camera.spare1, eye, camera.z + camera.spare2);
    BindTex(skytex, BLEND_NONE);
    // From v = 1 on, the walls would have no height left.
    if (v < 1) {
        // Ahead and to both sides; behind the first view there is no wall.
        static const float turn[3] = {0, -90, 90};
        for (int k = 0; k < 3; k++) {
            // The side walls are mirrored, so both sides of each front corner show the same
            // picture column.
            float u0 = k == 0 ? 0 : 1, u1 = 1 - u0;
            glPushMatrix();
            glRotatef(turn[k], 0, 1, 0);
            glBegin(GL_QUADS);
            glTexCoord2f(u0, v);
            // The extra 0.2 makes the walls overlap at the corners and rise past the roof, closing
            // the seams.
            glVertex3f(-e - 0.2f, y0, -e);
            glTexCoord2f(u1, v);
            glVertex3f(e + 0.2f, y0, -e);
            glTexCoord2f(u1, 1);
            glVertex3f(e + 0.2f, y1 + 0.2f, -e);
            glTexCoord2f(u0, 1);
            glVertex3f(-e - 0.2f, y1 + 0.2f, -e);
            glEnd();
            glPopMatrix();
        }
    }
    glRotatef(180, 0, 1, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(1, 0);
    glVertex3f(-e, y1, -e);
    glTexCoord2f(1, 1);
    glVertex3f(e, y1, -e);
    glTexCoord2f(0, 1);
    glVertex3f(e, y1, e);
    glTexCoord2f(0, 0);
    glVertex3f(-e, y1, e);
    glEnd();
    UnbindTex();
    glPopMatrix();
    glEnable(GL_CULL_FACE);
}

// The frame function draws the scene's sky and the deferred billboards
// after it; the sky directory is the data directory from start-up on.
static void skydirtodata() { SetSkyDir(datapath); }
static void drawsky(float horizon) { DrawSkybox(skyfog.sky, horizon); }
// The comma expression runs its assignments before main, and the constant exists only to carry
// them.
static const int registered = (scenehooks.skybox = drawsky, scenehooks.overlays = DrawOverlays,
                               SetGLOwner(GLO_SKY, skydirtodata, FreeSkyTex, skydirtodata), 0);
