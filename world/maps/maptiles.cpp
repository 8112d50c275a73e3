// Cutting the province picture into the tile textures of the world map.
#include "world/maps/maptiles.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/base/settings.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/glsetup.h"
#include "gfx/image/image.h"
#include "gfx/gl/texture.h"
#include "world/maps/bigmap.h"

constexpr int TILE = 512;
// From 512 down to 2 pixels square.
constexpr int LEVELS = 9;
// Pixels repeated past the edge of a partly filled tile, so that blending at the picture's edge
// meets the edge's own colour.
constexpr int EDGECOPIES = 8;

maptilesrec maptiles;

static unsigned maketex(int w, int h, uint8_t *px, int alpha) { return RGBA2Tex(w, h, px, alpha, 0); }
static void droptex(unsigned t) { DeleteTex(&t); }
maptileiorec maptileio = {maketex, droptex};

void FreeMapTextures()
{
    // Either a stored width or a single texture is enough, so a set that was only partly made is
    // freed as well.
    bool any = maptiles.w > 0;
    for (auto &col : maptiles.tex)
        for (auto &row : col)
            for (unsigned t : row)
                if (t) any = true;
    if (any) {
        dbgprint("freeing old texobjs\n");
        for (auto &col : maptiles.tex)
            for (auto &row : col)
                for (unsigned &t : row) {
                    if (t) maptileio.drop(t);
                    t = 0;
                }
        // The empty name and zero width make the next CreateMapTextures build the tiles anew.
        maptiles.pic[0] = 0;
        maptiles.w = maptiles.h = 0;
    }
    // Handled apart from the tiles, as it can exist without them.
    if (maptiles.background) {
        maptileio.drop(maptiles.background);
        maptiles.background = 0;
    }
}

// The tile's pixels into the buffer, each row continued by copies of its
// last pixel and the top row by copies of itself.
static void filltile(uint8_t *buf, int c, int r, int w, int h)
{
    // w and h must be 1 to TILE, since the copies are taken from column w - 1 and row h - 1.
    for (int y = 0; y < h; y++) {
        // Four bytes per pixel: in a picture 1000 wide, row 3 of tile (1, 1) starts at (515 * 1000
        // + 512) * 4 = 2062048.
        const uint8_t *src = bigmap.px + ((size_t(r) * TILE + y) * bigmap.w + size_t(c) * TILE) * 4;
        uint8_t *dst = buf + size_t(y) * TILE * 4;
        memcpy(dst, src, size_t(w) * 4);
        // With w 488, columns 488 to 495 repeat column 487; those from 496 on keep what the buffer
        // held.
        for (int x = w; x < w + EDGECOPIES && x < TILE; x++) memcpy(dst + x * 4, dst + (w - 1) * 4, 4);
    }
    // Runs after the rows have been widened, so the corner is filled too.
    for (int y = h; y < h + EDGECOPIES && y < TILE; y++)
        memcpy(buf + size_t(y) * TILE * 4, buf + size_t(h - 1) * TILE * 4, TILE * 4);
}

// Centre markers take the colour of the last pixel before them that is not
// white, carried on from tile to tile.
static void hidecentres(uint8_t *buf, uint8_t last[3])
{
    // Covers the copies as well as the picture's pixels, so it must run after filltile. Three
    // bytes are copied and alpha stays.
    for (int i = 0; i < TILE * TILE; i++) {
        uint8_t *p = buf + i * 4;
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) memcpy(p, last, 3);
        else memcpy(last, p, 3);
    }
}

// The smallest alpha of the picture's own pixels in the buffer; the fill
// around a tile at the picture's edge is never drawn.
static int tilealpha(const uint8_t *buf, int w, int h)
{
    int m = 255;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (buf[(size_t(y) * TILE + x) * 4 + 3] < m) m = buf[(size_t(y) * TILE + x) * 4 + 3];
    return m;
}

void CreateMapTextures(const char *gname, const char *pic)
{
    // Only the picture's name is compared, so building the same name again takes a FreeMapTextures
    // first.
    if (maptiles.w > 0 && strcmp(maptiles.pic, pic) == 0) return;
    dbgprint("CreateMapTextures\n");
    dbgprint2("  gamename '%s'\n", gname ? gname : "");
    // The switches are global, so both ways out put them back. Mipmaps are off because the smaller
    // levels are made below.
    texswitchrec kept = texsw;
    texsw.mipmaps = 0;
    texsw.economy = texecon.worldmap;
    FreeMapTextures();
    char game[PATHLEN];
    // A copy, because the fallback name lies in bigmap, the very record LoadBigMap works on.
    strcpyn(game, gname && gname[0] ? gname : bigmap.gname, PATHLEN);
    LoadBigMap(game, pic);
    if (!bigmap.px) {
        dbgprint("CreateMapTextures: no picture\n");
        texsw = kept;
        return;
    }

    uint8_t *buf = static_cast<uint8_t *>(mymalloc(TILE * TILE * 4));
    memset(buf, 128, TILE * TILE * 4);
    // Black until the first pixel that is not white, so white pixels ahead of it turn black.
    uint8_t last[3] = {0, 0, 0};
    int tw = 0, th = 0;
    for (int r = 0; r * TILE < bigmap.h; r++)
        for (int c = 0; c * TILE < bigmap.w; c++) {
            // The tile table is 32 by 32, which allows a picture of up to 16384 pixels each way.
            fatalif(r > 31, "cmt: map too high");
            fatalif(c > 31, "cmt: map too wide");
            // A picture 1000 wide gives tiles of 512 and 488.
            tw = bigmap.w - c * TILE < TILE ? bigmap.w - c * TILE : TILE;
            th = bigmap.h - r * TILE < TILE ? bigmap.h - r * TILE : TILE;
            dbgprint2("Map Texture %d %d (%dx%d)\n", c, r, tw, th);
            filltile(buf, c, r, tw, th);
            hidecentres(buf, last);
            int alpha = 0;
            if (!settings.fastgrx) {
                // Measured before the halving below overwrites the buffer. A smallest alpha of 244
                // makes the tile transparent, 245 does not; bigmap.transparent stays set for the
                // whole picture, while alpha is chosen per tile.
                int m = tilealpha(buf, tw, th);
                if (m < 245) {
                    dbgprint("Bigmap is transparent (minalpha %d)\n", m);
                    bigmap.transparent = 1;
                    alpha = 1;
                }
            }
            for (int k = 0; k < LEVELS; k++) {
                int s = TILE >> k;
                unsigned t = maptileio.make(s, s, buf, alpha);
                fatalif(t == 0, "cmt: failed to chop up txtr");
                maptiles.tex[c][r][k] = t;
                // Halved in place after the level has become a texture, so the next round finds
                // its own size: 64 pixels at k = 3. filltile writes the picture's pixels afresh
                // for the next tile.
                if (k < LEVELS - 1) halveimg32(buf, s, s);
            }
        }
    // The loops end on the right-most column of the top row, so tw and th hold that tile's size.
    maptiles.lastw = tw;
    maptiles.lasth = th;
    maptiles.w = bigmap.w;
    maptiles.h = bigmap.h;
    strcpyn(maptiles.pic, pic, PATHLEN);
    myfree(buf);
    texsw = kept;
    dbgprint("CMT: done\n");
}
