// Writing sprite archives (".trs" files, format "TCS", version 2): the
// generators of the program's sprite archives hand it RGBA pictures and it
// stores them as big-endian RGB565, raw or run-length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sprite as drawn: RGBA, row 0 the top row, at most 256 pixels each way.
// Alpha 0 is transparent; black with alpha 128 is the archive's shadow
// colour; every other pixel is opaque.
struct TrsSprite {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    int flags = 0;      // bit 0: drawn at half size
    bool rle = false;   // stored run-length rather than raw
    TrsSprite() = default;
    TrsSprite(int w_, int h_) : w(w_), h(h_), rgba(size_t(w_) * h_ * 4, 0) {}
    uint8_t *at(int x, int y) { return rgba.data() + (size_t(y) * w + x) * 4; }
};

// The 16-bit value a pixel is stored as: 0x0000 transparent, 0xF81F shadow,
// otherwise RGB565 kept clear of those two.
uint16_t trspixel(const uint8_t *rgba);

// The whole archive's bytes.
std::string trsarchive(const std::vector<TrsSprite> &sprites);
// Writes it; false when the file cannot be written.
bool writetrs(const char *path, const std::vector<TrsSprite> &sprites);
