// A small GL window for the tests of models, vegetation and scenery, and
// what was drawn read back through GL's feedback mode: every primitive
// that passed culling, with its corners in world units.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/base/notice.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"
#include "gfx/gl/glsetup.h"
#include "gfx/models/vantle.h"
#include "gfx/window/window.h"

// A corner as drawn: position, colour and texture coordinate.
struct Corner {
    float x, y, z;
    float rgba[4];
    float u, v;
};
// A triangle, a quad (as GL hands it back, any polygon) or a line.
struct Prim {
    bool line;
    std::vector<Corner> c;
};

struct ModelGL : testing::Test {
    ScratchDir dir;
    noticeformsrec keepforms = noticeforms;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        noticeforms.windowshown = nullptr;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(OpenWindow("Sovrants 3", 64, 64, -1, 1, 1, 0), 1);
        InitGLState();
        DeinitVantleModel();
        vmodmode = -1;
        vmodtex = 0;
    }
    void TearDown() override
    {
        if (!getenv("DISPLAY")) return;
        DeinitVantleModel();
        noticeforms = keepforms;
        SDL_Quit();
    }
    // The generated model files, as the renderer's start-up loads them.
    static void loadmodels()
    {
        std::string b = SOV3_BINARY;
        strcpyn(datapath, (b.substr(0, b.rfind('/')) + "/data").c_str(), PATHLEN);
        LoadModels();
    }
    // What draw sends to GL, in world units: the view takes in everything
    // within 2000 of the origin, as seen down the z axis.
    static std::vector<Prim> drawn(const std::function<void()> &draw)
    {
        static std::vector<GLfloat> buf(1 << 22);
        glFeedbackBuffer(GLsizei(buf.size()), GL_3D_COLOR_TEXTURE, buf.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(-2000, 2000, -2000, 2000, -2000, 2000);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        draw();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        GLint n = glRenderMode(GL_RENDER);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        std::vector<Prim> out;
        auto corner = [&](int &i) {
            Corner c;
            c.x = buf[i] / float(vp[2]) * 4000 - 2000;
            c.y = buf[i + 1] / float(vp[3]) * 4000 - 2000;
            c.z = 2000 - 4000 * buf[i + 2];
            for (int k = 0; k < 4; k++) c.rgba[k] = buf[i + 3 + k];
            c.u = buf[i + 7];
            c.v = buf[i + 8];
            i += 11;
            return c;
        };
        for (int i = 0; i < n;) {
            int token = int(buf[i++]);
            if (token == GL_POLYGON_TOKEN) {
                int k = int(buf[i++]);
                Prim p{false, {}};
                for (int j = 0; j < k; j++) p.c.push_back(corner(i));
                out.push_back(p);
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                Prim p{true, {}};
                p.c.push_back(corner(i));
                p.c.push_back(corner(i));
                out.push_back(p);
            } else if (token == GL_PASS_THROUGH_TOKEN) {
                i++;
            } else {
                corner(i);  // points, bitmaps, pixels: one corner each
            }
        }
        return out;
    }
};
