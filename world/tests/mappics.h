// Province pictures drawn by the tests: provinces as the cells of a
// jittered grid grown into Voronoi regions, each its own green-brown colour,
// red borders where two regions meet and one pure white pixel at each
// centre.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "gfx/tests/picfiles.h"

constexpr uint32_t BORDERRED = 0xc81e1eff;
constexpr uint32_t CENTREWHITE = 0xffffffff;

struct ProvincePic {
    TestPic pic;
    // Centres in the order the picture numbers them: bottom row first, left
    // to right; province i + 1 is centres[i].
    std::vector<std::pair<int, int>> centres;
    // Pairs (a < b, province numbers) whose regions touch along a border.
    std::set<std::pair<int, int>> touching;
};

inline uint32_t provincecolour(int i)
{
    return uint32_t(60 + i % 80) << 24 | uint32_t(110 + i % 97) << 16 | uint32_t(40 + i % 53) << 8 | 0xff;
}

// count, when given, keeps that many of the cols x rows cells (chosen by
// the seed); the others' area goes to their neighbours.
inline ProvincePic provincepic(int w, int h, int cols, int rows, uint32_t seed, int count = -1)
{
    ProvincePic pp;
    pp.pic = TestPic(w, h);
    double cw = double(w) / cols, ch = double(h) / rows;
    std::vector<std::pair<int, int>> cell(size_t(cols) * rows);
    uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1 << 24);
    };
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            double jx = next(), jy = next();
            cell[size_t(r) * cols + c] = {int((c + 0.25 + 0.5 * jx) * cw), int((r + 0.25 + 0.5 * jy) * ch)};
        }
    std::vector<char> kept(cell.size(), 1);
    if (count >= 0 && count < int(cell.size())) {
        std::vector<int> idx(cell.size());
        for (size_t i = 0; i < idx.size(); i++) idx[i] = int(i);
        for (size_t i = idx.size() - 1; i > 0; i--) std::swap(idx[i], idx[size_t(next() * double(i + 1))]);
        for (size_t i = size_t(count); i < idx.size(); i++) kept[idx[i]] = 0;
    }
    std::vector<int> owner(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int gc = std::min(int(x / cw), cols - 1), gr = std::min(int(y / ch), rows - 1);
            long best = -1;
            int bi = 0;
            for (int r = std::max(0, gr - 3); r <= std::min(rows - 1, gr + 3); r++)
                for (int c = std::max(0, gc - 3); c <= std::min(cols - 1, gc + 3); c++) {
                    if (!kept[size_t(r) * cols + c]) continue;
                    auto [cx, cy] = cell[size_t(r) * cols + c];
                    long d = long(cx - x) * (cx - x) + long(cy - y) * (cy - y);
                    if (best < 0 || d < best) {
                        best = d;
                        bi = r * cols + c;
                    }
                }
            owner[size_t(y) * w + x] = bi;
        }
    // Cell index to province number: centres sorted bottom row first.
    std::vector<int> order;
    for (size_t i = 0; i < cell.size(); i++)
        if (kept[i]) order.push_back(int(i));
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return cell[a].second != cell[b].second ? cell[a].second < cell[b].second : cell[a].first < cell[b].first;
    });
    std::vector<int> number(cell.size(), 0);
    for (size_t k = 0; k < order.size(); k++) {
        number[order[k]] = int(k) + 1;
        pp.centres.push_back(cell[order[k]]);
    }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int o = owner[size_t(y) * w + x];
            int right = x + 1 < w ? owner[size_t(y) * w + x + 1] : o;
            int up = y + 1 < h ? owner[size_t(y + 1) * w + x] : o;
            int left = x > 0 ? owner[size_t(y) * w + x - 1] : o;
            int down = y > 0 ? owner[size_t(y - 1) * w + x] : o;
            // Two pixels thick, so that no line slips through diagonally.
            bool border = right != o || up != o || left != o || down != o;
            pp.pic.set(x, y, border ? BORDERRED : provincecolour(o));
            for (int other : {right, up})
                if (other != o) {
                    int a = number[o], b = number[other];
                    pp.touching.insert({std::min(a, b), std::max(a, b)});
                }
        }
    for (auto [x, y] : pp.centres) pp.pic.set(x, y, CENTREWHITE);
    return pp;
}
