// Interim: what the toolkit calls of the font, the textures and the sprite
// textures, declared as they are being built elsewhere; weak stand-ins in
// interim.cpp keep the program linking until they arrive. Goes once they do.
#pragma once

#include <cstdint>

struct textrowrec {
    const char *start;
    int len;
    float width;
};
constexpr int MAXTEXTROWS = 200;
extern textrowrec textrow[MAXTEXTROWS];
float TextWidth(const char *text);
int SplitText(const char *text, float width);
const char *CutText(const char *text, float width);
float PrintN(const char *text, int n);

int BindTex(unsigned tex, int mode);
void UnbindTex();
unsigned LoadTexture(const char *path, int alphakind, int brightness, int wrap);
void DeleteTex(unsigned *tex);

int fetchspr(int file, int sprite, int variant);
int spritewidth(int file, int sprite);
int spriteheight(int file, int sprite);
void drawspr(int file, int sprite, int variant, float x, float y, float w, float h);
void drawsprrot(int file, int sprite, int variant, float x, float y, float w, float h, float angle, float x0, float x1,
                float y0, float y1, float s0, float s1, float t0, float t1);
