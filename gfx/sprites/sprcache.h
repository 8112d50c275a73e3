// Sprites as OpenGL textures: made from their archive (or a mod's
// replacement picture) on first use, up to three colour variants a sprite,
// and drawn as 2D quads in virtual units (800 x 600, y up, scaled to the
// window) or as billboards in the world.
#pragma once

constexpr int SPRITESPERFILE = 500;
constexpr int SPRVARIANTS = 3;

// One variant slot of a sprite.
struct spritetexrec {
    unsigned tex;  // 0 none
    int w, h;      // drawing units (pixels / div), -1 unfetched
    int div;       // 2 for sprites drawn at half size, else 1
    int key;       // the variant the texture was made for
};
extern spritetexrec spritetex[][SPRITESPERFILE][SPRVARIANTS];

// Variants: the alpha type the texture is made with (shade types of cst);
// 6 bright (alpha type 4 at 200 %), 7 a warm tone (alpha type 4); 10 and
// above draw the texture of variant - 10 with their own blend mode, 14 the
// current colour modulating the texture.

// The slot (0..2) whose texture shows the sprite in that variant, made now
// when needed. Unit sprites take the army numbering of archive 11.
int fsa(int file, int sprite, int variant, int wrap);
int fetchspr(int file, int sprite, int variant);
// Size in drawing units of a fetched sprite (its first slot).
int spritewidth(int file, int sprite);
int spriteheight(int file, int sprite);

// A quad with corners (x, y) and (x + w, y + h) in virtual units, texture
// coordinates (0, 0) to (s, t).
void drawspr(int file, int sprite, int variant, float x, float y, float w, float h);
void drawsprq(int file, int sprite, int variant, float x, float y, float w, float h, float s, float t);
// A quad about (x, y) turned by -angle degrees: corners ((x0 - 0.5) w,
// (y0 - 0.5) h) to ((x1 - 0.5) w, (y1 - 0.5) h), texture (s0, t0) to (s1, t1).
// w or h 0 takes the sprite's size.
void drawsprrot(int file, int sprite, int variant, float x, float y, float w, float h, float angle, float x0, float x1,
                float y0, float y1, float s0, float s1, float t0, float t1);
// A quad in the plane at depth z from (x - w/2, y) to (x + w/2, y + h), in
// world units under the caller's matrix.
void drawsprbb(int file, int sprite, int variant, float x, float y, float z, float w, float h);

// Deletes every sprite texture; sprites are made again on their next use.
void freespritetex();
// Forgets the textures without deleting them (no GL needed): start-up.
void clearspritetex();
