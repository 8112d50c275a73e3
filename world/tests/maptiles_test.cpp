#include <gtest/gtest.h>

#include <cstring>

#include "core/base/settings.h"
#include "world/maps/maptiles.h"
#include "world/tests/mappics.h"
#include "world/tests/mapworld.h"

namespace {
struct Made {
    int w, h, alpha;
    std::vector<uint8_t> px;
};
std::vector<Made> made;
std::vector<unsigned> dropped;
unsigned record(int w, int h, uint8_t *px, int alpha)
{
    // The pixels are copied, so the checks do not depend on the caller's buffer after the call.
    made.push_back({w, h, alpha, std::vector<uint8_t>(px, px + size_t(w) * h * 4)});
    // Numbers start at 1, which keeps 0 free to mean no texture.
    return unsigned(made.size());
}
void drop(unsigned t) { dropped.push_back(t); }
}  // namespace

class MapTiles : public MapWorld {
public:
    maptileiorec kept;
    TestPic pic;
    void SetUp() override
    {
        MapWorld::SetUp();
        kept = maptileio;
        maptileio = {record, drop};
        made.clear();
        dropped.clear();
        maptiles = maptilesrec{};
        settings.fastgrx = 0;
        // 600 x 400: every pixel its own colour, so that each copy shows
        // where it came from; one white centre per tile.
        pic = TestPic(600, 400);
        // The column takes bits 20 to 29 and the row bits 8 to 16. They never overlap, so no two
        // pixels share a colour.
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 600; x++) pic.set(x, y, uint32_t(x) << 20 | uint32_t(y) << 8 | 0xff);
        pic.set(100, 50, CENTREWHITE);
        pic.set(512, 0, CENTREWHITE);
    }
    void TearDown() override
    {
        // Freed while drop is still in place: the numbers from record mean nothing to the real
        // functions.
        FreeMapTextures();
        maptileio = kept;
        MapWorld::TearDown();
    }
    void put(const char *name) { spit(dir.path("local") + "/" + name, tgafile(pic, 32, true, false)); }
    static const uint8_t *tpx(const Made &m, int x, int y) { return m.px.data() + (size_t(y) * m.w + x) * 4; }
};

TEST_F(MapTiles, APictureIsCutIntoTilesWithCopiedEdges)
{
    put("t.tga");
    CreateMapTextures(nullptr, "t.tga");
    // A width of 600 needs two tiles and a height of 400 one. Each has nine levels, from 512 down
    // to 2 pixels, which makes 18.
    ASSERT_EQ(made.size(), 18u);
    for (int t = 0; t < 2; t++)
        for (int k = 0; k < 9; k++) {
            EXPECT_EQ(made[t * 9 + k].w, 512 >> k);
            EXPECT_EQ(made[t * 9 + k].h, 512 >> k);
            EXPECT_EQ(made[t * 9 + k].alpha, 0);
            EXPECT_EQ(maptiles.tex[t][0][k], unsigned(t * 9 + k + 1));
        }
    EXPECT_EQ(maptiles.tex[0][1][0], 0u);
    // The second tile holds the remaining 600 - 512 = 88 columns.
    EXPECT_EQ(maptiles.lastw, 88);
    EXPECT_EQ(maptiles.lasth, 400);
    EXPECT_EQ(maptiles.w, 600);
    EXPECT_EQ(maptiles.h, 400);
    EXPECT_EQ(bigmap.transparent, 0);

    const Made &left = made[0], &right = made[9];
    EXPECT_EQ(memcmp(tpx(left, 7, 9), pic.at(7, 9), 4), 0);
    EXPECT_EQ(memcmp(tpx(right, 87, 399), pic.at(599, 399), 4), 0);
    for (int y : {0, 200, 399})
        for (int x = 88; x < 96; x++) EXPECT_EQ(memcmp(tpx(right, x, y), pic.at(599, y), 4), 0) << x << " " << y;
    // Above the picture: 8 copies of its top row, over all 512 columns.
    for (int y = 400; y < 408; y++) {
        EXPECT_EQ(memcmp(tpx(left, 30, y), pic.at(30, 399), 4), 0) << y;
        EXPECT_EQ(memcmp(tpx(right, 90, y), pic.at(599, 399), 4), 0) << y;
    }
    // The first tile's rest is the fill.
    EXPECT_EQ(memcmp(tpx(left, 3, 408), "\x80\x80\x80\x80", 4), 0);
    // Centres take the colour of the pixel before them; the memory runs on
    // from the previous tile.
    EXPECT_EQ(memcmp(tpx(left, 100, 50), pic.at(99, 50), 3), 0);
    // The centre at column 512 is the first pixel of the second tile, so the pixel before it is
    // the last one of the first tile, which holds the grey fill.
    EXPECT_EQ(memcmp(tpx(right, 0, 0), tpx(left, 511, 511), 3), 0);
    EXPECT_EQ(memcmp(tpx(right, 0, 0), "\x80\x80\x80", 3), 0);
    // Each level is the one before halved.
    int r = 0;
    for (int k = 0; k < 4; k++) r += tpx(left, k % 2, k / 2)[0];
    // Adding 2 before dividing by 4 rounds the average to the nearest value.
    EXPECT_EQ(tpx(made[1], 0, 0)[0], (r + 2) / 4);
}

TEST_F(MapTiles, TranslucentTilesAreMadeWithAlpha)
{
    // Column 550 is in the second tile, so the nine levels of that tile are made with alpha and
    // those of the first are not.
    pic.at(550, 10)[3] = 200;
    put("a.tga");
    CreateMapTextures("", "a.tga");
    ASSERT_EQ(made.size(), 18u);
    EXPECT_EQ(made[0].alpha, 0);
    EXPECT_EQ(made[9].alpha, 1);
    EXPECT_EQ(made[17].alpha, 1);
    EXPECT_EQ(bigmap.transparent, 1);
    EXPECT_NE(logtext().find("Bigmap is transparent (minalpha 200)"), std::string::npos);

    // Tiles for a picture already loaded are not made again, so tiles and picture are dropped
    // first to let fastgrx take effect.
    FreeMapTextures();
    settings.fastgrx = 1;
    made.clear();
    freebigmap();
    CreateMapTextures("", "a.tga");
    EXPECT_EQ(made[9].alpha, 0);
}

TEST_F(MapTiles, TilesAreMadeOncePerPicture)
{
    put("t.tga");
    put("u.tga");
    CreateMapTextures(nullptr, "t.tga");
    CreateMapTextures(nullptr, "t.tga");
    EXPECT_EQ(made.size(), 18u);
    EXPECT_TRUE(dropped.empty());
    CreateMapTextures(nullptr, "u.tga");
    EXPECT_EQ(made.size(), 36u);
    // The new picture replaces the old one, whose 18 textures are freed.
    EXPECT_EQ(dropped.size(), 18u);
    FreeMapTextures();
    EXPECT_EQ(dropped.size(), 36u);
    EXPECT_EQ(maptiles.w, 0);
    EXPECT_EQ(maptiles.tex[1][0][8], 0u);
    EXPECT_STREQ(maptiles.pic, "");

    // No picture, no tiles, and no scan over nothing.
    spit(dir.path("local") + "/bad.tga", "not a picture at all, not at all");
    // A file that cannot be read as a picture makes no textures and leaves the size at 0.
    CreateMapTextures(nullptr, "bad.tga");
    EXPECT_EQ(made.size(), 36u);
    EXPECT_EQ(maptiles.w, 0);
}
