/*
 * Turns shapes given as distance functions into blended pixels, and a finished canvas into stored
 * bytes. The drawing calls hand a distance and a bounding box to flat, which goes through shape to
 * over, where coverage becomes alpha in px. The ground shadow is kept apart in its own mask and
 * meets the figure only in sprite, so it may be marked before or after drawing. rim goes by the
 * alpha already there, so it has to follow the shapes it surrounds.
 */
#include "tools/gendata/paint.h"

// Hashes a lattice point to a value from 0 to 1, both included. Negative coordinates wrap in
// unsigned arithmetic, and the 24 bits kept fit a float exactly.
static float lattice(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}

float noise(float x, float y, float cell, uint32_t seed, int period)
{
    float fx = x / cell, fy = y / cell;
    // floor rather than a plain cast: with cell 1, x = -0.5 lies in cell -1 with tx 0.5, where
    // truncation would give cell 0 and a negative fraction.
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int a, int b) {
        if (period > 0) {
            // The second modulo brings negatives back into range: with period 4, point -1 becomes
            // 3 and point 4 becomes 0, so opposite edges share their values.
            a = ((a % period) + period) % period;
            b = ((b % period) + period) % period;
        }
        return lattice(a, b, seed);
    };
    float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

float fractal(float x, float y, float cell, int octaves, uint32_t seed, int period)
{
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < octaves && cell >= 0.5f; o++) {
        sum += amp * noise(x, y, cell, seed + uint32_t(o) * 977u, period);
        weight += amp;
        amp *= 0.5f;
        cell *= 0.5f;
        // The cells halve, so twice as many make up the same repeat distance; otherwise the finer
        // octaves would break the tiling.
        if (period) period *= 2;
    }
    // Dividing by the weights keeps the sum in 0..1: three octaves weigh 1 + 0.5 + 0.25 = 1.75. If
    // no octave ran, the middle value is returned.
    return weight > 0 ? sum / weight : 0.5f;
}

float sdcircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float sdellipse(float x, float y, float cx, float cy, float rx, float ry)
{
    // Scaled distance, corrected by the gradient: close enough at these sizes.
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    float g = std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry));
    // At the centre g is 0 and cannot divide. Elsewhere, for a circle of radius r, k is dist / r
    // and k / g is r, so the result is exactly dist - r.
    if (g < 1e-6f) return -std::min(rx, ry);
    return (k - 1) * k / g;
}

float sdbox(float x, float y, float x0, float y0, float x1, float y1, float round)
{
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The box shrinks by the corner radius here and grows back by it at the end, which rounds the
    // corners. For 0..10 both ways with round 2, the point (12, 5) gives qx = 7 - 3 = 4, and 4 - 2
    // = 2 is its distance.
    float hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - round;
}

float sdsegment(float x, float y, float ax, float ay, float bx, float by, float r)
{
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len = dx * dx + dy * dy;
    // Clamping t to the ends gives round caps; a stroke of no length becomes a dot of radius r.
    float t = len > 0 ? clamp01((px * dx + py * dy) / len) : 0;
    return std::hypot(px - dx * t, py - dy * t) - r;
}

float sdpolygon(float x, float y, const std::vector<std::pair<float, float>> &pts)
{
    // The largest distance to an edge line, with the edges' normals turned
    // outwards whatever the order of the corners.
    float area = 0;
    size_t n = pts.size();
    for (size_t i = 0; i < n; i++) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % n];
        area += ax * by - bx * ay;
    }
    float sign = area >= 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (size_t i = 0; i < n; i++) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % n];
        float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
        if (len <= 0) continue;
        float nx = ey / len * sign, ny = -ex / len * sign;
        d = std::max(d, (x - ax) * nx + (y - ay) * ny);
    }
    return d;
}

void Canvas::over(int x, int y, Col c, float cover)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Col &d = at(x, y);
    // Colours are stored unmultiplied, so the blend is divided by the new alpha: an opaque colour
    // at cover 0.5 on an empty pixel gives alpha 0.5 and the full colour.
    float a = clamp01(c.a * cover);
    float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::circle(float cx, float cy, float r, Col c, float light)
{
    flat(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdcircle(x, y, cx, cy, r); }, c, light);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Col c, float light)
{
    flat(cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y) { return sdellipse(x, y, cx, cy, rx, ry); }, c,
         light);
}

void Canvas::box(float x0, float y0, float x1, float y1, Col c, float round, float light)
{
    flat(x0, y0, x1, y1, [&](float x, float y) { return sdbox(x, y, x0, y0, x1, y1, round); }, c, light);
}

void Canvas::stroke(float ax, float ay, float bx, float by, float r, Col c)
{
    flat(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
         [&](float x, float y) { return sdsegment(x, y, ax, ay, bx, by, r); }, c);
}

void Canvas::polygon(const std::vector<std::pair<float, float>> &pts, Col c, float light)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto [x, y] : pts) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    flat(x0, y0, x1, y1, [&](float x, float y) { return sdpolygon(x, y, pts); }, c, light);
}

void Canvas::rim(Col c)
{
    // Neighbours are judged on a copy; read from px, a fresh opaque rim pixel would count as drawn
    // and the rim would spread across the canvas.
    std::vector<Col> src = px;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (src[size_t(y) * w + x].a >= 0.5f) continue;
            bool near = false;
            const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto [dx, dy] : step) {
                int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && src[size_t(ny) * w + nx].a >= 0.5f) near = true;
            }
            if (near) at(x, y) = c;
        }
}

void Canvas::groundshadow(float cx, float cy, float rx, float ry)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (sdellipse(x + 0.5f, y + 0.5f, cx, cy, rx, ry) <= 0) shadow[size_t(y) * w + x] = 1;
}

void Canvas::mirror()
{
    // Half the width is enough, as going on would swap the pairs back; an odd width leaves its
    // middle column in place.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w / 2; x++) {
            std::swap(at(x, y), at(w - 1 - x, y));
            std::swap(shadow[size_t(y) * w + x], shadow[size_t(y) * w + (w - 1 - x)]);
        }
}

static uint8_t byte(float v) { return uint8_t(std::lround(clamp01(v) * 255)); }

TrsSprite Canvas::sprite(bool rle) const
{
    TrsSprite s(w, h);
    s.rle = rle;
    const Col edge = {0.08f, 0.06f, 0.05f, 1};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const Col &c = at(x, y);
            uint8_t *p = s.at(x, y);
            if (c.a >= 0.5f) {
                // A half-covered pixel keeps its share of the dark edge.
                Col o = mix(edge, c, c.a);
                p[0] = byte(o.r), p[1] = byte(o.g), p[2] = byte(o.b), p[3] = 255;
            } else if (shadow[size_t(y) * w + x]) {
                p[0] = p[1] = p[2] = 0;
                p[3] = 128;
            }
        }
    return s;
}

TrsSprite Canvas::sprite() const
{
    TrsSprite raw = sprite(false), rle = sprite(true);
    // Both archives have a header and index of the same size, so the pixel data decides; a tie
    // stays raw.
    return trsarchive({rle}).size() < trsarchive({raw}).size() ? rle : raw;
}

std::vector<uint8_t> Canvas::bottomup() const
{
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const Col &c = at(x, h - 1 - y);
            uint8_t *p = out.data() + (size_t(y) * w + x) * 4;
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
    return out;
}
