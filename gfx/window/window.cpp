/*
 * Opens the GL window and moves it between windowed, fullscreen and iconified. Each mode change
 * goes through setmode, which takes the stored size for the kind of display asked for. A change
 * can cost the GL objects, so ReleaseGL runs before it and reloadgl after it, with glflushed
 * telling that they are gone. OpenWindow has to come first, since it fills in the stored sizes and
 * pixel format that the later switches use.
 */
#include "gfx/window/window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <cstring>

#include "core/base/clock.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/notice.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "gfx/gl/glsetup.h"
#include "gfx/window/input.h"
#include "gfx/sound/sound.h"
#include "gfx/window/seam.h"

int displaystate = DISP_WINDOWED;
int screenw = 0, screenh = 0;
int storedfsw = 0, storedfsh = 0;
int storedwinw = 0, storedwinh = 0;
int videobpp = 32, videozbits = 16, videodoublebuf = 1;
int maxfsw = 640, maxfsh = 400;
int windowactive = 1;
// 1 from ReleaseGL until reloadgl, so a second release in between does nothing.
int glflushed = 0;
int glreloaded = 0;

static char iconpath[PATHLEN];
static char caption[PATHLEN];
static SDL_Surface *icon = nullptr;  // kept: SDL may hold on to it

// Releasing and reloading every GL object is the preferences layer's work,
// which sets these; without it the fixed GL state is all there is to restore.
static void releasenothing() {}
void (*glrelease)() = releasenothing;
void (*glreload)() = InitGLState;

void SetIconPath(const char *path) { strcpyn(iconpath, path, sizeof iconpath); }

static int initvideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) return 1;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) < 0 ? 0 : 1;
}

int TestVideoMode(int width, int height, int depth)
{
    if (!initvideo()) return 0;
    if (depth <= 0) depth = 32;
    return SDL_VideoModeOK(width, height, depth, SDL_OPENGL | SDL_FULLSCREEN) > 0 ? 1 : 0;
}

static int sdlaccepts(int width, int height) { return SDL_VideoModeOK(width, height, 32, SDL_OPENGL | SDL_FULLSCREEN) > 0; }

void ProbeModes(int (*accepts)(int width, int height))
{
    // How each accepted mode changes the largest one: 0 sets both sides,
    // 1 sets the width and only ever raises the height.
    static const struct { int w, h, widthonly; } modes[] = {
        {640, 480, 0},   {800, 600, 0},   {1024, 768, 0},  {1152, 864, 1},  {1280, 800, 1},
        {1280, 854, 1},  {1280, 960, 1},  {1280, 1024, 1}, {1440, 900, 1},  {1600, 1200, 1},
        {1600, 1280, 1}, {1680, 1050, 1}, {1920, 1440, 0}, {2048, 1536, 0}, {2304, 1728, 0},
        {2400, 1800, 0},
    };
    maxfsw = 640;
    maxfsh = 400;
    // The order of the table matters, as the width is that of the last mode accepted. If the last
    // two accepted are 1280 x 1024 and 1440 x 900, the result is 1440 x 1024, which need not be a
    // mode itself.
    for (const auto &m : modes) {
        if (!accepts(m.w, m.h)) continue;
        maxfsw = m.w;
        if (!m.widthonly || m.h > maxfsh) maxfsh = m.h;
    }
}

// SDL reads these when it creates the GL window, so they must be set before setmode.
static void setglattributes()
{
    int r = 8, g = 8, b = 8;
    if (videobpp == 15) r = g = b = 5;
    if (videobpp == 16) r = 5, g = 6, b = 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, g);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, b);
    if (videozbits > 0) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, videozbits);
    if (videodoublebuf) SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

static void seticon()
{
    if (!iconpath[0]) return;
    if (!fileexists("%s", iconpath)) {
        printf("Cannot find icon: %s\n", iconpath);
        return;
    }
    // Loaded once and used again after a video restart. SDL wants the icon set before the first
    // SDL_SetVideoMode, so callers do this ahead of setmode.
    if (!icon) icon = SDL_LoadBMP(iconpath);
    if (icon) SDL_WM_SetIcon(icon, nullptr);
}

// What a freshly initialised video subsystem needs before and after its mode.
static void windowdecor()
{
    SDL_WM_SetCaption(caption, caption);
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
}

// May refuse a mode before SDL is asked; null refuses nothing.
int (*videomodeok)(int width, int height, int fullscreen) = nullptr;

// Sets the video mode of the display state at its stored size.
static int setmode(int fullscreen)
{
    int w = fullscreen ? storedfsw : storedwinw;
    int h = fullscreen ? storedfsh : storedwinh;
    if (videomodeok && !videomodeok(w, h, fullscreen)) {
        // Stored as SDL's error, so callers that print SDL_GetError report this refusal too.
        SDL_SetError("the display refused %dx%d", w, h);
        return 0;
    }
    Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
    if (!SDL_SetVideoMode(w, h, videobpp, flags)) return 0;
    // Changed only on success; after a failure they still hold the former values.
    screenw = w;
    screenh = h;
    return 1;
}

int OpenWindow(const char *cap, int width, int height, int depth, int zbits, int dbuf, int fullscreen)
{
    if (!initvideo()) {
        printf("Could not init SDL: %s\n", SDL_GetError());
        return 0;
    }
    screenw = width;
    screenh = height;
    memset(keydown, 0, sizeof keydown);
    seticon();
    SDL_EnableKeyRepeat(500, 30);
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    if (!info) {
        printf("SDL_GetVideoInfo failed: %s\n", SDL_GetError());
        return 0;
    }
    ProbeModes(sdlaccepts);

    // -1 takes the desktop's depth, which SDL reports only until a mode is set, so this comes
    // before setmode.
    videobpp = depth == -1 ? info->vfmt->BitsPerPixel : depth;
    videozbits = zbits == 1 ? 16 : zbits;
    videodoublebuf = dbuf;
    setglattributes();

    displaystate = fullscreen ? DISP_FULLSCREEN : DISP_WINDOWED;
    // Both sizes start out equal, so the first switch keeps the size unless SetFullscreenSize or
    // SetWindowSize changed it.
    storedfsw = storedwinw = width;
    storedfsh = storedwinh = height;
    if (!setmode(fullscreen)) {
        printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
        return 0;
    }
    strcpyn(caption, cap, sizeof caption);
    windowdecor();
    SetKeyNames();
    // Comes last, so a script is read only once the window is really up.
    SeamOpen();
    return 1;
}

void SetFullscreenSize(int width, int height)
{
    storedfsw = width;
    storedfsh = height;
}

void SetWindowSize(int width, int height)
{
    storedwinw = width;
    storedwinh = height;
}

// DISP_AWAY counts as fullscreen too, since only DISP_WINDOWED is left out.
int IsFullscreen() { return displaystate != DISP_WINDOWED; }

int HaveGLWindow()
{
    if (settings.textonly || !SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    SDL_Surface *s = SDL_GetVideoSurface();
    return s && (s->flags & SDL_OPENGL);
}

// What fatal shuts down on its way out, after its message (core/base/notice.h).
static void shutdowngfx()
{
    // Must come before SDL_Quit, which destroys the context the objects live in.
    glrelease();
    SDL_Quit();
    sound_quit();
}
// The constant exists for its initialiser, which registers the shutdown before main starts.
[[maybe_unused]] static const int shutdownadded = atexitadd(EXIT_SHUTDOWN, shutdowngfx);

void ReleaseGL()
{
    if (glflushed) return;
    glrelease();
    glflushed = 1;
}

static void reloadgl()
{
    // Needed even when nothing was released, because the size may have changed.
    glViewport(0, 0, screenw, screenh);
    if (!glflushed) return;
    glreload();
    glreloaded = 1;
    glflushed = 0;
}

int SwitchDisplay(int fullscreen, int fatalonfail)
{
    ReleaseGL();
    // Saved only when leaving the window, so switching between two fullscreen modes does not
    // overwrite the size to return to.
    if (fullscreen && displaystate == DISP_WINDOWED) {
        storedwinw = screenw;
        storedwinh = screenh;
    }
    if (!setmode(fullscreen)) {
        char msg[600];
        snprintf(msg, sizeof msg, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
        printf("%s", msg);
        if (fatalonfail) fatal(msg);
        // The old surface may still be there; without a reload it would be
        // drawn with its textures gone.
        if (SDL_GetVideoSurface()) reloadgl();
        return 0;
    }
    displaystate = fullscreen ? DISP_FULLSCREEN : DISP_WINDOWED;
    reloadgl();
    return 1;
}

void PutAway()
{
    ReleaseGL();
    // Goes back to a window before iconifying. The GL objects stay released until a later switch
    // reloads them.
    if (!setmode(0)) {
        char msg[600];
        snprintf(msg, sizeof msg, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
        printf("%s", msg);
        fatal(msg);
        return;
    }
    SDL_WM_IconifyWindow();
    displaystate = DISP_AWAY;
}

int TryResolution(int width, int height, int depth, int fullscreen)
{
    ReleaseGL();
    if (displaystate == DISP_WINDOWED) {
        storedwinw = screenw;
        storedwinh = screenh;
    }
    // -1 keeps the present depth.
    if (depth != -1) videobpp = depth;
    // A mode chosen here is the one later switches return to.
    if (fullscreen && width != -1) {
        storedfsw = width;
        storedfsh = height;
    }
    // Closing the subsystem destroys the window and its context, so the GL objects must already be
    // released here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The new subsystem starts from nothing: the window's attributes go again.
    setglattributes();
    seticon();
    if (!setmode(fullscreen)) {
        printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
        return 0;
    }
    windowdecor();
    reloadgl();
    displaystate = fullscreen ? DISP_FULLSCREEN : DISP_WINDOWED;
    sleepms(200);
    mouse.held = 0;
    // The restarted video layer dropped every pending key-up.
    memset(keydown, 0, sizeof keydown);
    mouse.pressed = 0;
    return 1;
}

int ChangeResolution(int width, int height, int depth, int unused1, int unused2, int fullscreen)
{
    if (!TryResolution(width, height, depth, fullscreen)) fatal("Resolution change failed");
    return 1;
}

int SetGamma(float gamma)
{
    if (SDL_SetGamma(gamma, gamma, gamma) < 0) {
        printf("SDL_SetGamma failed: %s\n", SDL_GetError());
        return 0;
    }
    return 1;
}
