#include "ui/prefs/glreload.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/base/settings.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/texture.h"
#include "gfx/window/window.h"

// Without a GL window (text-only runs, or before the window opened) there
// is nothing to release.
static bool haveGL() { return HaveGLWindow(); }

void flushopengl()
{
    if (!haveGL()) return;
    dbgprint1("flushopengl\n");
    mymemcheckall();
    dbgprint2("  mem ok\n");
    UnbindTex();
    // Models, GUI textures, font, particles, sky, sprites, terrain tile and
    // patches, world map, background picture: the owners' order.
    for (int o = GLO_MODELS; o <= GLO_PICTURE; o++) GLOwnerRelease(o);
    glFlush();
}

void reloadopengl()
{
    if (!haveGL()) return;
    dbgprint1("reloadopengl\n");
    glFlush();
    InitGLState();
    texsw.economy = 0;
    GLOwnerReload(GLO_PARTICLES);
    texsw.economy = settings.texqual <= 3;
    GLOwnerReload(GLO_SKY);
    GLOwnerReload(GLO_FONT);
    GLOwnerReload(GLO_TILE);
    // Sprites, models, GUI textures and the map reload on their next use;
    // an owner that reloads at once all the same is called last.
    for (int o : {GLO_MODELS, GLO_GUI, GLO_SPRITES, GLO_PATCHES, GLO_WORLDMAP, GLO_PICTURE}) GLOwnerReload(o);
    dbgprint1("  opengl reloaded\n");
}

// The window layer switches modes through these.
static const int registered = (glrelease = flushopengl, glreload = reloadopengl, 0);
