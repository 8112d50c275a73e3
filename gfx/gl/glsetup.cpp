/*
 * Brings a fresh GL context to the state the drawers rely on and starts the owners of GL objects
 * in a fixed order. InitGLStuff drives it: fixed state first, then extension flags and entry
 * points, filtering and the texture size limit, and last the owners' callbacks. The flags and
 * limits are globals, and texsw is shared with the texture maker, so each must hold its value
 * before the owner that loads textures with it runs. A GL context must be current throughout.
 */
#include "gfx/gl/glsetup.h"

#include <SDL.h>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/settings.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/gl/texture.h"
#include "gfx/window/window.h"

int supported_ARB_vertex_buffer_object = 0;
int supported_ARB_multitexture = 0;
int supported_EXT_texture_env_combine = 0;
int supported_SGIS_generate_mipmap = 0;
int supported_ARB_texture_compression = 0;
int supported_GLX_SGI_swap_control = 0;
// Taken as working until GLInfo recognises the bad renderer or the badgl setting clears it.
int clamptoedge = 1;

texeconrec texecon;
int modeltexmax = 0;
int vantle_texshrink = 0;

PFNGLACTIVETEXTUREARBPROC pglActiveTextureARB;
PFNGLMULTITEXCOORD2FARBPROC pglMultiTexCoord2fARB;
PFNGLBINDBUFFERARBPROC pglBindBufferARB;
PFNGLDELETEBUFFERSARBPROC pglDeleteBuffersARB;
PFNGLGENBUFFERSARBPROC pglGenBuffersARB;
PFNGLISBUFFERARBPROC pglIsBufferARB;
PFNGLBUFFERDATAARBPROC pglBufferDataARB;
PFNGLBUFFERSUBDATAARBPROC pglBufferSubDataARB;
PFNGLGETBUFFERSUBDATAARBPROC pglGetBufferSubDataARB;
PFNGLMAPBUFFERARBPROC pglMapBufferARB;
PFNGLUNMAPBUFFERARBPROC pglUnmapBufferARB;
PFNGLGETBUFFERPARAMETERIVARBPROC pglGetBufferParameterivARB;
PFNGLGETBUFFERPOINTERVARBPROC pglGetBufferPointervARB;

void InitGLState()
{
    static const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1}, diffuse[] = {0.35f, 0.35f, 0.35f, 1};
    static const GLfloat specular[] = {0.15f, 0.15f, 0.15f, 1}, white[] = {1, 1, 1, 1};
    // The fourth component 0 makes this a direction, not a place, so the light falls at the same
    // angle everywhere.
    static const GLfloat lightpos[] = {0.1f, 1.0f, -1.0f, 0.0f};

    glClearColor(0, 0, 0, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.35f);
    glShadeModel(GL_SMOOTH);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
    // Set before GL_COLOR_MATERIAL is enabled: by default the current colour drives ambient as
    // well as diffuse, and enabling first would overwrite the ambient material set above.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glLightfv(GL_LIGHT0, GL_POSITION, lightpos);
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // Normals are brought back to unit length after the modelview transform, so scaled models keep
    // their lighting.
    glEnable(GL_NORMALIZE);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_DONT_CARE);

    // Quality 4 and up saves nothing, 3 saves on general and both model switches but spares
    // sprites and the world map, and 2 or below saves on all five.
    int q = settings.texqual;
    if (q >= 4) texecon = {0, 0, 0, 0, 0};
    else if (q == 3) texecon = {1, 1, 1, 0, 0};
    else texecon = {1, 1, 1, 1, 1};
}

// A bare strstr would accept a prefix: GL_EXT_texture is found in "GL_EXT_texture3D", but the
// character after it is 3, so the search goes on. Skipping the whole match is enough, since a name
// without spaces cannot have another token starting inside it. An empty name gives 0, which also
// keeps the loop from standing still.
int ExtensionInList(const char *list, const char *name)
{
    size_t n = strlen(name);
    if (n == 0) return 0;
    for (const char *p = list; (p = strstr(p, name)) != nullptr; p += n) {
        bool start = p == list || p[-1] == ' ';
        bool end = p[n] == 0 || p[n] == ' ';
        if (start && end) return 1;
    }
    return 0;
}

int HasExtension(const char *name)
{
    const char *list = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    // glGetString gives null when it fails, for instance without a current context; the extension
    // then counts as absent.
    if (!list) {
        dbgprint1("glGetString failed\n");
        return 0;
    }
    return ExtensionInList(list, name);
}

int BadClampRenderer(const char *renderer) { return renderer && !strcmp(renderer, "Mesa DRI Rage128 20010405 AGP 1x"); }

// Null becomes an empty string, because the results go to %s and strcmp.
static const char *glstr(GLenum what)
{
    const char *s = reinterpret_cast<const char *>(glGetString(what));
    return s ? s : "";
}

void GLInfo()
{
    dbgprint1("Renderer (%s)\n", glstr(GL_RENDERER));
    dbgprint1("Vendor (%s)\n", glstr(GL_VENDOR));
    dbgprint1("Version (%s)\n", glstr(GL_VERSION));
    if (BadClampRenderer(glstr(GL_RENDERER))) {
        dbgprint1("  Incorrect CLAMP_TO_EDGE\n");
        clamptoedge = 0;
    }
}

// F is deduced from the variable, so the untyped address is cast to exactly that entry point's
// type.
template <class F> static void lookup(F &fn, const char *name)
{
    fn = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Each pointer is looked up only under its flag, so callers must test the flag before calling
// through it. An extension that is announced but lacks its buffer bind or either multitexture
// entry point stops the program here instead of at the first draw.
void InitGLExtensions()
{
    dbgprint1("Init OpenGL extensions\n");
    GLInfo();

    supported_ARB_vertex_buffer_object = HasExtension("GL_ARB_vertex_buffer_object");
    dbgprint1("supported_ARB_vertex_buffer_object = %d\n", supported_ARB_vertex_buffer_object);
    if (supported_ARB_vertex_buffer_object) {
        lookup(pglBindBufferARB, "glBindBufferARB");
        lookup(pglDeleteBuffersARB, "glDeleteBuffersARB");
        lookup(pglGenBuffersARB, "glGenBuffersARB");
        lookup(pglIsBufferARB, "glIsBufferARB");
        lookup(pglBufferDataARB, "glBufferDataARB");
        lookup(pglBufferSubDataARB, "glBufferSubDataARB");
        lookup(pglGetBufferSubDataARB, "glGetBufferSubDataARB");
        lookup(pglMapBufferARB, "glMapBufferARB");
        lookup(pglUnmapBufferARB, "glUnmapBufferARB");
        lookup(pglGetBufferParameterivARB, "glGetBufferParameterivARB");
        lookup(pglGetBufferPointervARB, "glGetBufferPointervARB");
        if (!pglBindBufferARB) fatal("Bad Address, glBindBufferARB\n");
    }

    supported_ARB_multitexture = HasExtension("GL_ARB_multitexture");
    dbgprint1("supported_ARB_multitexture = %d\n", supported_ARB_multitexture);
    if (supported_ARB_multitexture) {
        lookup(pglActiveTextureARB, "glActiveTextureARB");
        lookup(pglMultiTexCoord2fARB, "glMultiTexCoord2fARB");
        if (!pglActiveTextureARB) fatal("No glActiveTextureARB");
        if (!pglMultiTexCoord2fARB) fatal("No glMultiTexCoord2fARB");
    }

    supported_EXT_texture_env_combine = HasExtension("GL_EXT_texture_env_combine");
    dbgprint1("supported_EXT_texture_env_combine = %d\n", supported_EXT_texture_env_combine);
    supported_SGIS_generate_mipmap = HasExtension("GL_SGIS_generate_mipmap");
    dbgprint1("supported_SGIS_generate_mipmap = %d\n", supported_SGIS_generate_mipmap);
    supported_ARB_texture_compression = HasExtension("GL_ARB_texture_compression");
    dbgprint1("supported_ARB_texture_compression = %d\n", supported_ARB_texture_compression);
    supported_GLX_SGI_swap_control = 0;
    dbgprint1("supported_GLX_SGI_swap_control = %d\n", supported_GLX_SGI_swap_control);
}

int InitGLStuff()
{
    dbgprint1("-- InitGLStuff --\n");
    InitGLState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();

    // With noglext the flags stay 0 and the pointers null, and GLInfo's renderer check does not
    // run either.
    if (!settings.noglext) InitGLExtensions();
    if (settings.badgl) clamptoedge = 0;
    // Must come before the first owner: a texture takes its filters from the switches when it is
    // made.
    SetFilterLevel(settings.filtering);

    // A positive setting wins over the driver's limit. An answer of 63 or less is ignored and the
    // setting stays as it was.
    if (settings.maxtexsize <= 0) {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        if (size > 63) {
            dbgprint1("Max texture size = %d\n", int(size));
            settings.maxtexsize = size;
        }
    }

    // What follows is each owner's; the economy switch tells their textures
    // how much to save.
    texsw.economy = 0;
    GLOwnerInit(GLO_GUI);
    if (settings.gamma > 0) SetGamma(settings.gamma);
    // The font is economised at quality 2 or below, while the GUI before it and the particles
    // after it are made at full depth.
    texsw.economy = settings.texqual <= 2;
    GLOwnerInit(GLO_FONT);
    // The form belongs to the GUI, so this waits until both the GUI and the font have started.
    PleaseWait();
    texsw.economy = 0;
    // Needs the final maxtexsize from above and must precede the models' start-up, which uses the
    // shrink.
    SetTexShrink();
    GLOwnerInit(GLO_PARTICLES);
    // This value is not reset below, so it holds for the remaining owners and stays in force after
    // the return.
    texsw.economy = settings.texqual <= 3;
    dbgprint1("vantle_texshrink %d\n", vantle_texshrink);
    GLOwnerInit(GLO_MODELS);
    GLOwnerInit(GLO_SCENERY);
    GLOwnerInit(GLO_TILE);
    GLOwnerInit(GLO_SKY);
    GLOwnerInit(GLO_VEGETATION);
    return 1;
}

void (*pleasewaitform)() = nullptr;

void PleaseWait()
{
    if (pleasewaitform) pleasewaitform();
}

void SetTexShrink()
{
    modeltexmax = settings.maxtexsize;
    // Tree quality 1 or below halves twice, so a side of 256 becomes 64; 2 halves once, giving
    // 128; 3 and above keep 256.
    vantle_texshrink = settings.treequal <= 1 ? 2 : settings.treequal == 2 ? 1 : 0;
}

// glGetError returns one recorded error and clears it, so each call logs at most one. With
// debugging off the error is not fetched and stays recorded.
void GLError()
{
    if (dbglevel <= 0) return;
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) dbgprint1("**** OpenGL Error: %s\n", reinterpret_cast<const char *>(gluErrorString(e)));
}
