/*
 * Finds the ground under a screen point by scoring samples instead of solving for the crossing.
 * PickGround makes a ray from the current OpenGL matrices, so the scene's view must still be set
 * when it is called. PickGroundRay walks the blocks around the ray, and rayat tells it where the
 * ray reaches each sample's height.
 */
#include "gfx/terrain/hfpick.h"

#include <SDL_opengl.h>
#include <GL/glu.h>
#include <cmath>

#include "gfx/terrain/heightfield.h"
#include "gfx/window/window.h"

// Where the ray is at height h: 0 when it meets h outside the segment
// between the two points (before the near point, beyond the far one) or
// never does.
static bool rayat(const double n[3], const double f[3], double h, double *rx, double *rz)
{
    double dy = f[1] - n[1];
    if (dy == 0) return false;
    double t = (h - n[1]) / dy;
    // Negated so that a NaN is refused too.
    if (!(t >= 0 && t <= 1)) return false;
    *rx = n[0] + t * (f[0] - n[0]);
    *rz = n[2] + t * (f[2] - n[2]);
    return true;
}

static int limit(double v, int hi) { return !(v >= 0) ? 0 : v > hi ? hi : int(v); }


int PickGroundRay(const double n[3], const double f[3], float camx, float camz, float step, float *x, float *z)
{
    *x = *z = -1.0f;
    if (hfield.width < 2 || hfield.depth < 2 || !(step > 0)) return 0;
    int x0 = limit(std::fmin(n[0], f[0]) - 0.4, hfield.width - 1);
    int x1 = limit(std::fmax(n[0], f[0]) + 1.4, hfield.width - 1);
    int z0 = limit(std::fmin(n[2], f[2]) - 0.4, hfield.depth - 1);
    int z1 = limit(std::fmax(n[2], f[2]) + 1.4, hfield.depth - 1);
    float best = -1, bx = -1, bz = -1;
    for (int bkz = z0; bkz <= z1; bkz += 8)
        for (int bkx = x0; bkx <= x1; bkx += 8) {
            float cx = float(bkx + 4), cz = float(bkz + 4);
            bool near = std::fabs(camx - cx) + std::fabs(camz - cz) <= 50;
            double rx, rz;
            // A far block is first judged by the height at its first corner alone, which spares
            // its samples when the ray passes more than 40 from the centre on either axis.
            if (!near) {
                if (!rayat(n, f, hfield.height[bkx][bkz], &rx, &rz)) continue;
                if (!(std::fabs(rx - cx) <= 40 && std::fabs(rz - cz) <= 40)) continue;
            }
            for (float sz = float(bkz); sz < float(bkz + 8); sz += step)
                for (float sx = float(bkx); sx < float(bkx + 8); sx += step) {
                    if (!rayat(n, f, HfHeight(sx, sz), &rx, &rz)) continue;
                    float score = 90 - float(std::fabs(rz - sz)) - float(std::fabs(rx - sx));
                    if (!(score > best)) continue;
                    // Distance from the camera costs a tenth, so of two equally good crossings the
                    // nearer wins: an exact hit 100 away scores 80, a miss by 1 at 20 away scores
                    // 87. The cost only lowers a score, so the test above can drop a sample early.
                    score -= 0.1f * (std::fabs(camx - sx) + std::fabs(camz - sz));
                    if (score > best) {
                        best = score;
                        bx = sx;
                        bz = sz;
                    }
                }
        }
    if (best < 0) return 0;
    *x = bx;
    *z = bz;
    return 1;
}

int PickGround(float camx, float camz, float mx, float my, float step, float *x, float *z)
{
    GLdouble model[16], proj[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, vp);
    // In a window 1024 wide, mx = 400 becomes 512.
    double wx = double(screenw) * mx / 800.0, wy = std::floor(double(screenh) * my / 600.0);
    double n[3], f[3];
    if (!gluUnProject(wx, wy, 0.0, model, proj, vp, &n[0], &n[1], &n[2]) ||
        !gluUnProject(wx, wy, 1.0, model, proj, vp, &f[0], &f[1], &f[2])) {
        *x = *z = -1.0f;
        return 0;
    }
    return PickGroundRay(n, f, camx, camz, step, x, z);
}
