/*
 * Skips GL calls by comparing each request with the bindtex record, which must therefore match the
 * real GL state. BindTex and UnbindTex change both together, RestoreBinding puts the recorded
 * texture back after a bind made elsewhere, and DeleteTex clears the record when the bound texture
 * goes away.
 */
#include "gfx/gl/bindtex.h"

#include <SDL_opengl.h>

bindtexrec bindtex = {0, -1, 0, 0};

int BindTex(unsigned tex, int mode)
{
    int was = bindtex.mode;
    if (tex != bindtex.bound) {
        if (tex) {
            // Going from 0 to a texture needs the enable; from texture 5 to texture 7 only the
            // bind changes.
            if (!bindtex.bound) glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, tex);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        bindtex.bound = tex;
        bindtex.binds++;
    }
    if (mode != bindtex.mode) {
        static const struct {
            bool blend, alphatest;
            GLint env;
        } modes[] = {
            {false, false, GL_REPLACE}, {true, true, GL_REPLACE},   {true, false, GL_REPLACE},
            {false, false, GL_MODULATE}, {true, true, GL_MODULATE}, {true, false, GL_MODULATE},
        };
        if (mode >= 0 && mode < int(sizeof modes / sizeof modes[0])) {
            const auto &m = modes[mode];
            if (m.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            if (m.alphatest) glEnable(GL_ALPHA_TEST);
            else glDisable(GL_ALPHA_TEST);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m.env);
            bindtex.modes++;
        }
        bindtex.mode = mode;
    }
    return was;
}

void UnbindTex()
{
    // Mode 0 already means blending and alpha test off and replace, so the calls are needed only
    // for other modes, -1 included.
    if (bindtex.mode != 0) {
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        bindtex.modes++;
    }
    bindtex.mode = -1;
    glDisable(GL_TEXTURE_2D);
    if (bindtex.bound) bindtex.binds++;
    bindtex.bound = 0;
}

void RestoreBinding() { glBindTexture(GL_TEXTURE_2D, bindtex.bound); }

void DeleteTex(unsigned *tex)
{
    if (!*tex) return;
    GLuint id = *tex;
    if (id == bindtex.bound) {
        glDisable(GL_TEXTURE_2D);
        bindtex.bound = 0;
        bindtex.binds++;
    }
    glDeleteTextures(1, &id);
    *tex = 0;
}
