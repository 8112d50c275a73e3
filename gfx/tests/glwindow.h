// A small GL window for the tests of GL objects (textures, sprites, the
// font): opened with the fixed GL state, closed again after each test.
// Tests that need one skip without a display (make test gives Xvfb).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdlib>

#include "core/base/notice.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/glsetup.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/gl/texture.h"
#include "gfx/window/window.h"

struct GLWindow : testing::Test {
    texswitchrec keepsw = texsw;
    noticeformsrec keepforms = noticeforms;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        // A fatal end in a death test has nobody to close its box, and the
        // renderer's threads make a forked child unsafe.
        noticeforms.windowshown = nullptr;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(OpenWindow("Sovrants 3", 64, 64, -1, 1, 1, 0), 1);
        InitGLState();
        // A new context: nothing bound, nothing made.
        bindtex = {0, -1, 0, 0};
        clearspritetex();
    }
    void TearDown() override
    {
        if (!getenv("DISPLAY")) return;
        glrelease();  // every GL object goes with the window
        texsw = keepsw;
        noticeforms = keepforms;
        SDL_Quit();
    }
};

// The level-0 size and pixels of a texture, read back from GL.
struct TexImage {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // rows from the bottom
    const uint8_t *at(int x, int y) const { return rgba.data() + (size_t(y) * w + x) * 4; }
};
inline TexImage ReadTexture(unsigned tex)
{
    TexImage t;
    GLint was = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &was);
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.h);
    t.rgba.resize(size_t(t.w) * t.h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(was));
    return t;
}
