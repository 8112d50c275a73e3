// The random map generator: a province picture "<dir>/<name>.rgb" with one
// white pixel at each province centre, and the provinces in `geo`, for
// CreateMapFile to write the ".map" text that goes with it.
#pragma once

// Sizes of 25 and more (a negative one means 1600 x 1200); ruggedness, sea
// part and mountain part as fractions; rivers 100 for the usual amount.
void CreateRandomMap(const char *name, const char *dir, int w, int h, int provinces, float rugged, float seapart,
                     float mountpart, int progress, int antialias, int rivers);
// The screen fade of the window (ui sets it; null without one): a map and
// its map file made with progress shown turn it off before their first
// progress box and on again after their last.
extern void (*randmapfade)(int on);
// The ".map" text of the map just made, at path.
void CreateMapFile(const char *path, const char *name, int progress);

// The driver's steps: the sea and deep levels for the sea part (sampled),
// the mountain level for the mountain part of the land, and whether a map
// is so large that its world is divided at half size and never antialiased.
void FindSeaLevel(float seapart, int progress);
void FindMountainLevel(float seapart, float mountpart, int progress);
int largemap(int w, int h);
