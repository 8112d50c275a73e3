// Loading and binding the ground's and the particles' textures.
#pragma once

// A texture from a picture file: alpha kind as the image reader takes it
// (0 opaque), repeating, mipmapped when asked, halved while above maxsize
// (when above 0). 0 when the file cannot be read.
unsigned LoadTerrainTex(const char *path, int mipmaps, int maxsize, int alphakind = 0);
// Texturing on with t bound, blended and modulated by the colour; off.
void BindTerrainTex(unsigned t);
void UnbindTerrainTex();
