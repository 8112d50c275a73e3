// The random map's picture, its map file and whole runs of the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/state/terrain.h"
#include "gfx/image/image.h"
#include "world/maps/bigmap.h"
#include "world/maps/nbors.h"
#include "world/randmap/picture.h"
#include "world/tests/randworld.h"

namespace {
// Row by row index into the raster, the heights and, times 4, the picture. It uses the current
// rmap.w, so an index taken before the width changes no longer fits afterwards.
size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }

// A copy, so it can be held against the picture after later drawing has changed rmap.pic in place.
std::vector<uint8_t> picture() { return std::vector<uint8_t>(rmap.pic, rmap.pic + size_t(rmap.w) * rmap.h * 4); }

// The fourth byte of a pixel is not looked at: white with any alpha counts.
long whites(const uint8_t *p, size_t pixels)
{
    long n = 0;
    for (size_t i = 0; i < pixels; i++) n += p[i * 4] == 255 && p[i * 4 + 1] == 255 && p[i * 4 + 2] == 255;
    return n;
}
}  // namespace

class RandPicture : public RandWorld {
public:
    // Needs rmap.w and rmap.h set first. The zero fill matters: tests that check a kept alpha byte
    // of 0 build on it.
    void makepicture()
    {
        rmap.pic = static_cast<uint8_t *>(rmalloc(int64_t(rmap.w) * rmap.h * 4, "test"));
        memset(rmap.pic, 0, size_t(rmap.w) * rmap.h * 4);
    }
};

TEST_F(RandPicture, ColoursFromTheSettings)
{
    prepare(60, 40, 4);
    makepicture();
    settings.mapscol[0] = settings.mapscol[1] = settings.mapscol[2] = 100;
    settings.mapscol[3] = 255;
    settings.mapgcol[0] = 10;
    settings.mapgcol[1] = 20;
    settings.mapgcol[2] = 30;
    settings.mapgcol[3] = 200;
    ColorMap();
    // With a sea colour of 100 the shallow water comes out 75, 75 and 25 brighter and the deep
    // water at 50, while the ground colour is taken over with its own alpha.
    const rmapcolours &c = mapcolours();
    EXPECT_EQ(std::vector<int>(c.shallow, c.shallow + 4), (std::vector<int>{175, 175, 125, 255}));
    EXPECT_EQ(std::vector<int>(c.deep, c.deep + 4), (std::vector<int>{50, 50, 50, 255}));
    EXPECT_EQ(std::vector<int>(c.ground, c.ground + 4), (std::vector<int>{10, 20, 30, 200}));
    EXPECT_EQ(rmap.transsea, 0);
    // Water 5 below the sea level is halfway between shallow and sea.
    rmap.heights[0] = rmap.sealevel - 5;
    rmap.heights[1] = rmap.sealevel + 1;
    // The heights were changed after the first pass, so the picture has to be coloured again
    // before its bytes are read.
    ColorMap();
    // (175 + 100) / 2 = 137.5 and (125 + 100) / 2 = 112.5 are cut to 137 and 112, the bytes 0x89
    // and 0x70.
    EXPECT_EQ(memcmp(rmap.pic, "\x89\x89\x70\xff", 4), 0);
    EXPECT_EQ(memcmp(rmap.pic + 4, "\x0a\x14\x1e\xc8", 4), 0);
}

TEST_F(RandPicture, PixelsNeverTurnPureWhite)
{
    rmap.w = 4;
    rmap.h = 1;
    makepicture();
    // 300 and 400 are limited to 255, which would make the pixel white, so all three channels drop
    // to 254. The next pixel has one channel at 254 already and stays as given.
    PutPixel(0, 0, 300, 255, 400, 255);
    PutPixel(1, 0, 255, 255, 254, 9);
    // Column 9 is outside a width of 4: its offset of 36 lies past the 16 bytes of this picture,
    // so nothing may be written.
    PutPixel(9, 0, 1, 1, 1, 1);
    EXPECT_EQ(memcmp(rmap.pic, "\xfe\xfe\xfe\xff", 4), 0);
    EXPECT_EQ(memcmp(rmap.pic + 4, "\xff\xff\xfe\x09", 4), 0);
    // (old x (255 - a) + new x a) / 255, the alpha byte kept.
    BlendPixel(2, 0, 255, 255, 255, 255);
    EXPECT_EQ(memcmp(rmap.pic + 8, "\xfe\xfe\xfe\x00", 4), 0);
    BlendPixel(1, 0, 0, 0, 0, 51);
    // Alpha 51 leaves 204 / 255 of the old colour: 255 becomes 204 (0xcc), and 254 becomes 203.2,
    // cut to 203 (0xcb).
    EXPECT_EQ(memcmp(rmap.pic + 4, "\xcc\xcc\xcb\x09", 4), 0);
}

TEST_F(RandPicture, BordersLieAlongTheDistanceToTheRaster)
{
    prepare(300, 200, 6);
    divide();
    // Blanks count as no border, as the border test has it.
    for (int x = 100; x < 140; x += 3) rmap.raster[at(x, 100)] = 0;
    makepicture();
    ColorMap();
    // The coloured map without borders, put back before each drawing so that blends never pile up.
    std::vector<uint8_t> plain = picture();
    settings.borderwidth = 0;
    DrawBorders(0);
    EXPECT_TRUE(picture() == plain);

    // Against the plain search of the border distance, pixel by pixel.
    for (int width : {150, 500}) {
        settings.borderwidth = width;
        float f = float(width) * rmap.mindist * 0.03f * 0.01f;
        // Nothing is drawn from 1.5 f on, so the search need not reach further than its whole
        // part.
        int r = int(1.5f * f);
        ASSERT_GE(r, 2);
        memcpy(rmap.pic, plain.data(), plain.size());
        rmap.transsea = 0;
        for (int y = 0; y < rmap.h; y++)
            for (int x = 0; x < rmap.w; x++) {
                // Beyond the radius BorderDist may give a squared distance instead of a distance.
                // With r at least 2 that is more than r + 1, hence past 1.5 f, and the pixel is
                // skipped as it should be.
                float d = BorderDist(x, y, r), t;
                if (d < f) t = 0;
                else if (d < 1.5f * f) t = (d - f) / (0.5f * f);
                else continue;
                // Black at alpha 150 up to f, then fading evenly to 0 at 1.5 f: at 1.25 f t is 0.5
                // and the alpha 75.
                BlendPixel(x, y, 0, 0, 0, int((1 - t) * 150.0f));
            }
        std::vector<uint8_t> want = picture();
        memcpy(rmap.pic, plain.data(), plain.size());
        DrawBorders(0);
        EXPECT_TRUE(picture() == want) << width;
        // Guards the comparison above, which would also hold if neither way drew anything.
        EXPECT_FALSE(want == plain) << width;
    }
}

TEST_F(RandPicture, BorderDistances)
{
    rmap.w = 12;
    rmap.h = 5;
    rmap.raster = static_cast<int16_t *>(rmalloc(60 * 2, "test"));
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 12; x++) rmap.raster[at(x, y)] = x < 6 ? 1 : 2;
    // Of the two columns where the provinces meet only the left one, 5, is a border. Distances
    // from both sides are measured to it: column 8 is 3 away, and column 11, 6 away, is out of
    // reach and gets 999999.
    EXPECT_EQ(IsBorder(5, 2), 1);
    EXPECT_EQ(IsBorder(6, 2), 0);
    EXPECT_FLOAT_EQ(BorderDist(5, 2, 3), 0);
    EXPECT_FLOAT_EQ(BorderDist(4, 2, 3), 1);
    EXPECT_FLOAT_EQ(BorderDist(8, 2, 3), 3);
    EXPECT_FLOAT_EQ(BorderDist(11, 2, 3), 999999);
    // A blank pixel beside a province is a border of the blank.
    rmap.raster[at(0, 0)] = 0;
    EXPECT_EQ(IsBorder(0, 0), 1);
    // A border found only in the corner of the square, beyond the radius:
    // its squared distance itself comes back.
    rmap.w = rmap.h = 10;
    // The 60 pixels of the first raster are too few for 10 x 10, so it is replaced.
    myfree(rmap.raster);
    rmap.raster = static_cast<int16_t *>(rmalloc(100 * 2, "test"));
    std::fill(rmap.raster, rmap.raster + 100, 1);
    rmap.raster[at(2, 2)] = 2;
    // The only border pixel in the square is (2, 2), 3 columns and 3 rows away: 9 + 9 = 18. From
    // (4, 4) it is 4 + 4 = 8, within 3 x 3, so there the root is given.
    EXPECT_FLOAT_EQ(BorderDist(5, 5, 3), 18);
    EXPECT_FLOAT_EQ(BorderDist(4, 4, 3), 2.8284271f);
}

TEST_F(RandPicture, HalvingAndDoublingTheMap)
{
    rmap.w = 4;
    rmap.h = 2;
    makepicture();
    // The highest byte is 31 x 7 = 217, so no value wraps and the averages can be worked out by
    // hand.
    for (int i = 0; i < 32; i++) rmap.pic[i] = uint8_t(i * 7);
    rmap.raster = static_cast<int16_t *>(rmalloc(8 * 2, "test"));
    for (int i = 0; i < 8; i++) rmap.raster[i] = int16_t(i + 1);
    nbrlands = 1;
    geo[1].x = 3;
    geo[1].y = 1;
    rmap.mindist = 5;
    HalveMap();
    EXPECT_EQ(rmap.w, 2);
    EXPECT_EQ(rmap.h, 1);
    // Pixels 0, 1, 4, 5 channel 0: (0 + 28 + 112 + 140 + 2) / 4.
    EXPECT_EQ(rmap.pic[0], 70);
    // Province numbers cannot be averaged: each 2 x 2 block keeps its upper left one, here 1 and 3
    // from the row 1 2 3 4.
    EXPECT_EQ(rmap.raster[0], 1);
    EXPECT_EQ(rmap.raster[1], 3);
    EXPECT_EQ(geo[1].x, 1);
    EXPECT_EQ(geo[1].y, 0);
    EXPECT_FLOAT_EQ(rmap.mindist, 2.5f);
    DoubleMap();
    EXPECT_EQ(rmap.w, 4);
    EXPECT_EQ(rmap.raster[at(1, 1)], 1);
    EXPECT_EQ(rmap.raster[at(2, 0)], 3);
    EXPECT_EQ(memcmp(rmap.pic + at(1, 1) * 4, rmap.pic, 4), 0);
    // The halving cut 3 to 1, and doubling gives 2: an odd coordinate does not come back.
    EXPECT_EQ(geo[1].x, 2);
    EXPECT_FLOAT_EQ(rmap.mindist, 5);
}

TEST_F(RandPicture, StatusLinesAndLargeMaps)
{
    settings.textonly = 0;
    testing::internal::CaptureStdout();
    rmstatus(" Quiet\n");
    settings.textonly = 1;
    rmstatus(" Filling up with water\n");
    settings.textonly = 0;
    // With textonly off again, the debug level alone is enough to let the line through.
    dbglevel = 1;
    rmstatus(" Placing capitals\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Filling up with water\n Placing capitals\n");
    EXPECT_EQ(largemap(5000, 5000), 1);
    // 4999 x 5001 is 24999999, one pixel short of 5000 x 5000: the area decides, not the sides.
    EXPECT_EQ(largemap(4999, 5001), 0);
    EXPECT_EQ(largemap(11000, 11000), 1);
    // The exit happens in a child process, so the test goes on after it.
    EXPECT_EXIT(CreateRandomMap("x", ".", 24, 100, 10, 0.3f, 0.3f, 0.2f, 0, 0, 0), testing::ExitedWithCode(1),
                "maparea too small");
    EXPECT_EXIT(CreateRandomMap("", ".", 200, 100, 10, 0.3f, 0.3f, 0.2f, 0, 0, 0), testing::ExitedWithCode(1),
                "CRM: bad name");
}

// The map file's zoom: with 10 provinces, the mean of the 3rd and 4th of
// the nearest-neighbour distances in ascending order.
TEST_F(RandPicture, TheMapFileOfAGeneratedMap)
{
    rmap.w = 400;
    rmap.h = 100;
    rmap.raster = static_cast<int16_t *>(rmalloc(400 * 100 * 2, "test"));
    nbrlands = 10;
    // Centres on a row, spaced 10, 12, 14, ... apart.
    int x = 5;
    for (int l = 1; l <= 10; l++) {
        geo[l] = georec{};
        geo[l].x = int16_t(x);
        geo[l].y = 50;
        x += 8 + 2 * l;
    }
    for (int y = 0; y < 100; y++)
        for (int xx = 0; xx < 400; xx++) {
            // Each column goes to its nearest centre, a tie to the lower number, which makes the
            // provinces upright strips. Column 10 is 5 from both 5 and 15 and belongs to province
            // 1.
            int best = 1;
            for (int l = 2; l <= 10; l++)
                if (abs(geo[l].x - xx) < abs(geo[best].x - xx)) best = l;
            rmap.raster[at(xx, y)] = int16_t(best);
        }
    geo[10].spec = GEO_SEA;
    // Links are entered from both sides, so every province but the two at the ends has two
    // neighbours.
    for (int l = 1; l < 10; l++) {
        addnbor(l, l + 1);
        addnbor(l + 1, l);
    }
    std::string path = dir.path("m.map");
    CreateMapFile(path.c_str(), "m", 0);
    std::string text = slurp(path);
    // Nearest distances: 10, 10, 12, 14, 16, ... ; positions 3 and 4: 12 and 14.
    char zoom[64];
    snprintf(zoom, sizeof zoom, "#defaultmapzoom %f\n", 75 / 13.0);
    EXPECT_NE(text.find(zoom), std::string::npos) << text;
    EXPECT_NE(text.find("#sov2title m\n#imagefile m.rgb\n#sovversion 304\n"), std::string::npos);
    EXPECT_NE(text.find("It has 10 provinces and is 400 x 100 pixels large."), std::string::npos);
    EXPECT_NE(text.find("#neighbour 1 2\n"), std::string::npos);
    // A pair is written once, under its lower number, though both provinces list it.
    EXPECT_EQ(text.find("#neighbour 2 1\n"), std::string::npos);
    // The ends of the row have one neighbour each: no start there; the
    // sea province has one too.
    std::istringstream lines(text);
    std::string line;
    std::map<int, uint32_t> spec;
    while (std::getline(lines, line)) {
        int j, t;
        if (sscanf(line.c_str(), "#terrain %d %d", &j, &t) == 2) spec[j] = uint32_t(t);
    }
    ASSERT_EQ(spec.size(), 10u);
    EXPECT_TRUE(spec[1] & GEO_NOSTART);
    EXPECT_TRUE(spec[10] & GEO_NOSTART);
    // The records started with spec 0 apart from the sea flag, so the start and size flags found
    // in the file were also stored in geo by the call.
    for (int l = 1; l <= 10; l++) EXPECT_EQ(spec[l], geo[l].spec) << l;
    // Small and large against the land mean area.
    int64_t sum = 0;
    // Province 10 is sea and stays out of the mean. The land strips are 11, 11, 13, 15, 17, 19,
    // 21, 23 and 25 columns wide, 17.2 on average: 1 and 2 are below 12.9 and so small, 8 and 9
    // above 22.4 and so large.
    for (int l = 1; l <= 9; l++) sum += ProvArea(l);
    for (int l = 1; l <= 9; l++) {
        float a = float(ProvArea(l)), mean = float(sum) / 9;
        EXPECT_EQ((spec[l] & GEO_SMALL) != 0, a < 0.75f * mean) << l;
        EXPECT_EQ((spec[l] & GEO_LARGE) != 0, a >= 0.75f * mean && a > 1.3f * mean) << l;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The directory none was not made, so the file cannot be opened.
    EXPECT_EXIT(CreateMapFile(dir.path("none/m.map").c_str(), "m", 0), testing::ExitedWithCode(1), "Failed to create");
}

// Whole runs: the picture read back numbers the provinces as the map does,
// and only the centres are white, also with white ground and white sea
// borders; an antialiased map comes out at the size asked.
TEST_F(RandPicture, GeneratedPicturesMatchTheirProvinces)
{
    const struct {
        int w, h, n, aa;
        int white;
    } cases[] = {{240, 180, 20, 0, 0}, {200, 150, 16, 1, 0}, {220, 160, 18, 0, 1}};
    for (auto &c : cases) {
        // Settings outlast a run, so both colours are set anew for each case.
        settings.mapgcol[0] = -1;
        settings.mapsbcol[0] = -1;
        if (c.white) {
            for (int k = 0; k < 4; k++) settings.mapgcol[k] = settings.mapsbcol[k] = 255;
        }
        std::string d = dir.path("out");
        CreateRandomMap("g", d.c_str(), c.w, c.h, c.n, 0.3f, 0.3f, 0.2f, 0, c.aa, 0);
        std::string pic = d + "/g.rgb";
        int w, h;
        uint8_t *img = loadimg32(pic.c_str(), &w, &h, 0);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // The exact count and the check of every centre below belong together: as many white
        // pixels as provinces, and each centre one of them, leaves no white elsewhere.
        EXPECT_EQ(whites(img, size_t(w) * h), c.n);
        for (int l = 1; l <= nbrlands; l++) {
            const uint8_t *p = img + (size_t(geo[l].y) * w + geo[l].x) * 4;
            EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << l;
        }
        myfree(img);
        // Taken before FindCapitals, which fills geo again from the picture.
        std::vector<std::pair<int, int>> made;
        for (int l = 1; l <= nbrlands; l++) made.push_back({geo[l].x, geo[l].y});
        std::vector<georec> kept(geo + 1, geo + nbrlands + 1);
        strcpyn(localmappath, d.c_str(), PATHLEN);
        bigmap.name[0] = 0;
        FindCapitals(nullptr, "g.rgb");
        std::vector<std::pair<int, int>> read;
        for (int l = 1; l <= nbrlands; l++) read.push_back({geo[l].x, geo[l].y});
        // Compared place by place, so a centre found under another number fails as well as one
        // that is missing.
        EXPECT_EQ(read, made) << c.w;
        freebigmap();
        // The generated records go back only after the big map is freed.
        std::copy(kept.begin(), kept.end(), geo + 1);
    }
}
