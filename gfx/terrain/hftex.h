// Loading and binding the ground's and the particles' textures.
#pragma once

// A texture from a picture file: alpha kind as the image reader takes it
// (0 opaque), repeating, mipmapped when asked, halved while above maxsize
// (when above 0). 0 when the file cannot be read.
unsigned LoadTerrainTex(const char *path, int mipmaps, int maxsize, int alphakind = 0);
// Texturing on with t bound, blended and modulated by the colour; off.
void BindTerrainTex(unsigned t);
void UnbindTerrainTex();
// A texture of one sprite of an archive, with its alpha; 0 when the archive
// holds no such sprite.
unsigned SpriteTerrainTex(int file, int sprite);
// Texturing on with t bound, blended and alpha-tested, not modulated.
void BindSpriteTex(unsigned t);
