// Writing TGA files: uncompressed true colour (kind 2), 32 bits, rows from
// the bottom, as the window's pixels come.
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/image/image.h"

int savetga32(const uint8_t *img, int w, int h, const char *path)
{
    if (!img || w <= 0 || h <= 0 || w > 65535 || h > 65535) return -1;
    uint8_t head[18] = {};
    head[2] = 2;
    head[12] = uint8_t(w), head[13] = uint8_t(w >> 8);
    head[14] = uint8_t(h), head[15] = uint8_t(h >> 8);
    head[16] = 32;
    head[17] = 8;  // eight bits of alpha, origin at the lower left
    std::vector<uint8_t> body(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < body.size(); i += 4) {
        body[i] = img[i + 2];
        body[i + 1] = img[i + 1];
        body[i + 2] = img[i];
        body[i + 3] = img[i + 3];
    }
    // Written under a temporary name: a reader never sees half a picture.
    std::string tmp = std::string(path) + ".part";
    FILE *f = fopen(tmp.c_str(), "wb");
    if (!f) return -1;
    bool ok = fwrite(head, 1, sizeof head, f) == sizeof head && fwrite(body.data(), 1, body.size(), f) == body.size();
    if (fclose(f) != 0) ok = false;
    if (!ok || rename(tmp.c_str(), path) != 0) {
        remove(tmp.c_str());
        return -1;
    }
    return 1;
}
