// Writing pictures as Truevision TGA files, the form the program's picture
// reader takes: 24-bit or 32-bit, rows from the bottom, run-length where
// that makes the file smaller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes for an RGBA picture of w x h, row 0 the bottom row; with
// alpha false the alpha bytes are left out (24 bits).
std::string tgafile(int w, int h, const std::vector<uint8_t> &rgba, bool alpha);
// Writes it; false when the file cannot be written.
bool writetga(const char *path, int w, int h, const std::vector<uint8_t> &rgba, bool alpha);
