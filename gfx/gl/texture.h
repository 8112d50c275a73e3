// OpenGL textures made from RGBA bitmaps in memory.
#pragma once

#include <cstdint>

// The switches every texture is made with. `mipmaps` builds the smaller
// levels with GLU; `economy` stores compressed (or 16-bit) textures.
struct texswitchrec {
    int mipmaps = 1;
    int minlinear = 1;
    int maglinear = 1;
    int trilinear = 0;
    int economy = 0;
};
extern texswitchrec texsw;

// A texture from width x height RGBA pixels (a tracked block of at least
// that many bytes; the caller keeps it). With alpha, fully transparent
// pixels first take the mean colour of their visible neighbours so that
// filtering does not bleed the colour of what cannot be seen.
unsigned RGBA2Tex(int w, int h, uint8_t *pixels, int alpha, int wrap);

// Whether the renderer samples textures in software (Mesa's llvmpipe,
// softpipe or its older rasteriser): it then decodes a packed texel at
// every fetch.
int SoftwareSampling();
// Stores the texture's every level again as the plain texels its packed
// format decodes to: the same picture, far cheaper to sample in software.
// Nothing for a texture that is not packed. Leaves the texture bound.
void UnpackTexture(unsigned id, int alpha);
