// The renderer's start-up: fixed-function OpenGL state every drawer assumes,
// and the extensions looked up at run time.
#pragma once

#include <SDL_opengl.h>

// Extension flags, as found at start-up.
extern int supported_ARB_vertex_buffer_object;
extern int supported_ARB_multitexture;
extern int supported_EXT_texture_env_combine;
extern int supported_SGIS_generate_mipmap;
extern int supported_ARB_texture_compression;
extern int supported_GLX_SGI_swap_control;  // always 0
extern int clamptoedge;                     // GL_CLAMP_TO_EDGE may be used

// Texture economy switches from the texture quality: what each saves is up
// to its user.
struct texeconrec {
    int general;   // general textures
    int models;    // model textures
    int models2;   // model textures, second switch
    int sprites;   // sprite textures
    int worldmap;  // world-map textures
};
extern texeconrec texecon;

// The largest model texture and how many times model textures are halved,
// from the maximum texture size and the tree quality (SetTexShrink).
extern int modeltexmax;
extern int vantle_texshrink;

// Entry points of the extensions (null unless the extension is present).
extern PFNGLACTIVETEXTUREARBPROC pglActiveTextureARB;
extern PFNGLMULTITEXCOORD2FARBPROC pglMultiTexCoord2fARB;
extern PFNGLBINDBUFFERARBPROC pglBindBufferARB;
extern PFNGLDELETEBUFFERSARBPROC pglDeleteBuffersARB;
extern PFNGLGENBUFFERSARBPROC pglGenBuffersARB;
extern PFNGLISBUFFERARBPROC pglIsBufferARB;
extern PFNGLBUFFERDATAARBPROC pglBufferDataARB;
extern PFNGLBUFFERSUBDATAARBPROC pglBufferSubDataARB;
extern PFNGLGETBUFFERSUBDATAARBPROC pglGetBufferSubDataARB;
extern PFNGLMAPBUFFERARBPROC pglMapBufferARB;
extern PFNGLUNMAPBUFFERARBPROC pglUnmapBufferARB;
extern PFNGLGETBUFFERPARAMETERIVARBPROC pglGetBufferParameterivARB;
extern PFNGLGETBUFFERPOINTERVARBPROC pglGetBufferPointervARB;

// The renderer's start-up once the window is open: the fixed state, the
// extensions, the texture size, then every GL owner's start-up in turn.
int InitGLStuff();
void SetTexShrink();
// One frame of "Please Wait" on black while the rest loads, drawn by the
// GUI's form (its box is the GUI's); nothing until the GUI sets it.
void PleaseWait();
extern void (*pleasewaitform)();
void InitGLState();
void InitGLExtensions();
void GLInfo();
int HasExtension(const char *name);
// Whether name is one whole token of the space-separated list.
int ExtensionInList(const char *list, const char *name);
// Whether a renderer string names a driver whose GL_CLAMP_TO_EDGE is broken.
int BadClampRenderer(const char *renderer);
void GLError();
