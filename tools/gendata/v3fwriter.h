// Writing model files (".v3f"): the model generator hands it models and
// textures, and the tests write their own files with it. The layout is the
// one the program's reader takes, little-endian throughout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct V3fTri {
    float pos[9] = {};   // x, y, z of each corner
    float nrm[9] = {};   // a normal at each corner
    int32_t tex = -1;    // the file's own texture number, -1 none
    float uv[6] = {};    // u, v of each corner
};

struct V3fModel {
    std::string name;      // at most 27 characters are read back
    int32_t flags = 0;     // 0x2 two-sided, 0x8 faces the camera, 0x10 billboard from the first triangle
    int32_t viewclass = 1;
    std::vector<V3fTri> tris;
    int32_t bbkind = 0;    // 0 no billboard, 1 turns with the model, 2 faces the camera
    int32_t bbtex = -1;    // an absolute texture row, as the reader keeps it
    float bbrect[4] = {};  // left x, right x, bottom y, top y
};

struct V3fTexture {
    int32_t w = 0, h = 0;  // w 0 writes an empty record
    float mat[13] = {0.5f, 0.5f, 0.5f, 1, 0.8f, 0.8f, 0.8f, 1, 0.1f, 0.1f, 0.1f, 1, 0};
    uint8_t alpha = 0;
    std::vector<uint8_t> rgba;  // w x h, row 0 the bottom row
};

constexpr int V3FWRITTEN = 1040;

// The file's bytes. An older version leaves out what that version's
// readers do not read: names before 1030, view classes before 1011,
// billboards before 1040.
std::string v3ffile(const std::vector<V3fModel> &models, const std::vector<V3fTexture> &textures,
                    int version = V3FWRITTEN);
// Writes it; false when the file cannot be written.
bool writev3f(const char *path, const std::vector<V3fModel> &models, const std::vector<V3fTexture> &textures);
