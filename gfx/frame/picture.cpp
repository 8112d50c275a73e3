// The background picture of scene mode 10: "background1.tga", drifting
// slowly and flashing now and then, at the brightness the frame gives.
#include <SDL_opengl.h>
#include <cstdio>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/window/window.h"

static unsigned picture = 0;

static void drawpicture(float brightness, float s)
{
    if (!picture) {
        char path[PATHLEN + 40];
        snprintf(path, sizeof path, "%s/%s", datapath, "background1.tga");
        picture = CreateTexture(path, 0, 100, 0, settings.maxtexsize);
    }
    BindTex(picture, BLEND_TINT);
    glColor4f(brightness, brightness, brightness, 1);
    float u0 = (s + 1) * 0.05f, v0 = (s + 1) * 0.03f, u1 = 0.9f - s * 0.1f, v1 = 0.94f - s * 0.06f;
    float w = float(screenw), h = float(screenh);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(0, 0);
    glTexCoord2f(u1, v0);
    glVertex2f(w, 0);
    glTexCoord2f(u1, v1);
    glVertex2f(w, h);
    glTexCoord2f(u0, v1);
    glVertex2f(0, h);
    glEnd();
}

// Loaded again on the next frame of mode 10 after a video-mode change.
static void releasepicture() { DeleteTex(&picture); }

static const int registered =
    (scenehooks.picture = drawpicture, SetGLOwner(GLO_PICTURE, nullptr, releasepicture, nullptr), 0);
