// The names of the nine magic paths, as every screen writes them.
#pragma once

constexpr int NPATHNAMES = 9;
// "Fire" .. "Blood" for paths 0..7, "Priest" for 8.
extern const char *const pathname[NPATHNAMES];
// The path's name; "" outside 0..8.
const char *pathnameof(int path);
