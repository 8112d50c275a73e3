/*
 * Serialises models and then textures into one string, each list led by its count less one (-1
 * when empty) and closed by a check number; writev3f saves it in the current version. The order of
 * the writes is the file layout, so moving one shifts what follows.
 */
#include "tools/gendata/v3fwriter.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t CHECK = 123876;
constexpr unsigned char MASK = 0x5A;  // the save files' string mask

void i32(std::string &s, int32_t v)
{
    for (int k = 0; k < 4; k++) s += char(uint32_t(v) >> (8 * k));
}

void f32(std::string &s, float v)
{
    int32_t u;
    // memcpy takes the float's bits unchanged, where a cast would cut the value to an integer.
    memcpy(&u, &v, 4);
    i32(s, u);
}

}  // namespace

std::string v3ffile(const std::vector<V3fModel> &models, const std::vector<V3fTexture> &textures, int version)
{
    std::string s = "\xFA\xF9\xFAV3F";
    i32(s, version);
    i32(s, int32_t(models.size()) - 1);
    for (const V3fModel &m : models) {
        if (version >= 1030) {
            for (char c : m.name) s += char(uint8_t(c) ^ MASK);
            // The name's ending zero byte, masked: 0 ^ 0x5A is 0x5A.
            s += char(MASK);
        }
        i32(s, m.flags);
        i32(s, int32_t(m.tris.size()));
        if (version >= 1011) i32(s, m.viewclass);
        for (const V3fTri &t : m.tris) {
            for (float v : t.pos) f32(s, v);
            for (float v : t.nrm) f32(s, v);
            i32(s, t.tex);
            for (float v : t.uv) f32(s, v);
        }
        if (version >= 1040) {
            i32(s, m.bbkind);
            if (m.bbkind > 0) {
                i32(s, m.bbtex);
                for (float v : m.bbrect) f32(s, v);
            }
        }
    }
    i32(s, CHECK);
    i32(s, int32_t(textures.size()) - 1);
    for (const V3fTexture &t : textures) {
        i32(s, t.w);
        if (t.w <= 0) continue;
        i32(s, t.h);
        for (float v : t.mat) f32(s, v);
        s += char(t.alpha);
        // The pixels carry no length, so rgba must hold exactly w x h x 4 bytes or the next record
        // starts in the wrong place.
        s.append(reinterpret_cast<const char *>(t.rgba.data()), t.rgba.size());
    }
    i32(s, CHECK);
    return s;
}

bool writev3f(const char *path, const std::vector<V3fModel> &models, const std::vector<V3fTexture> &textures)
{
    std::string s = v3ffile(models, textures);
    FILE *f = fopen(path, "wb");
    if (!f) return false;
    bool ok = fwrite(s.data(), 1, s.size(), f) == s.size();
    // fclose stands first so that the file is closed even when the write fell short.
    return fclose(f) == 0 && ok;
}
