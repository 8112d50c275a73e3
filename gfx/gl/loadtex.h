// Textures from picture files and from RGB bitmaps with a colour key, and
// the filtering switches textures are made with.
#pragma once

#include <cstdint>

// The filtering level (0..3) on the switches: 0 filters nothing, 3 blends
// between mipmap levels, 1 and 2 keep the switches as they start.
void SetFilterLevel(int level);

// A texture from an RGB bitmap. Key type: 1 pure black transparent; 2 the
// grey (128, 128, 128) transparent; 3 near black fading to transparent;
// 4 the grey (64, 64, 64) transparent and its near shades fading; others
// opaque. The texture has alpha for key types above 0.
unsigned rgb2t(int w, int h, const uint8_t *rgb, int key, int wrap);

// A texture from a TGA or SGI file. The alpha kind is the picture reader's
// (gfx/image/image.h); kind 5 makes it grey, and every kind but 0 gives the
// texture alpha. The colours are scaled by brightness per cent; a picture
// larger than maxsize (when above 0) is halved until it fits. A file that
// cannot be read is fatal.
unsigned CreateTexture(const char *path, int alphakind, int brightness, int wrap, int maxsize);
unsigned LoadTexture(const char *path, int alphakind, int brightness, int wrap);
