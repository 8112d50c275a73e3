// What the tests of the GL objects' release and reload look at: the
// objects alive, and two shots of one view compared block by block.
#pragma once

#include <SDL_opengl.h>

#include <cmath>
#include <string>

#include "gfx/tests/support/screentest.h"

// The mean colours of a 4 x 4 grid of blocks agree within tol.
inline std::string sameview(const Shot &a, const Shot &b, double tol)
{
    if (!a.ok() || !b.ok()) return "no shot";
    std::string why;
    for (int by = 0; by < 4; by++)
        for (int bx = 0; bx < 4; bx++) {
            Rgb p = MeanColour(a, bx * 200.0f, by * 150.0f, 200, 150), q = MeanColour(b, bx * 200.0f, by * 150.0f, 200, 150);
            if (std::fabs(p.r - q.r) > tol || std::fabs(p.g - q.g) > tol || std::fabs(p.b - q.b) > tol)
                why += "block " + std::to_string(bx) + "," + std::to_string(by) + ": " + std::to_string(int(p.r)) + " " +
                       std::to_string(int(p.g)) + " " + std::to_string(int(p.b)) + " against " +
                       std::to_string(int(q.r)) + " " + std::to_string(int(q.g)) + " " + std::to_string(int(q.b)) + "; ";
        }
    return why;
}

// The GL textures and display lists alive now, by name.
inline std::string liveglobjects()
{
    std::string s;
    int lists = 0;
    for (GLuint t = 1; t < 20000; t++)
        if (glIsTexture(t)) s += "texture " + std::to_string(t) + " ";
    for (GLuint l = 1; l < 60000; l++)
        if (glIsList(l)) lists++;
    if (lists) s += std::to_string(lists) + " display lists";
    return s;
}

