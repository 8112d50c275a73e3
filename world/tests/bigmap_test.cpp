#include <gtest/gtest.h>

#include <set>

#include "core/base/mem.h"
#include "gfx/image/image.h"
#include "world/maps/mapview.h"
#include "world/maps/nbors.h"
#include "world/tests/mappics.h"
#include "world/tests/mapworld.h"

class BigMap : public MapWorld {
public:
    void putpic(const std::string &name, const TestPic &p, const char *where = "local")
    {
        std::string path = dir.path(where) + "/" + name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".rgb")
            ASSERT_EQ(savesgi32(p.px.data(), p.w, p.h, path.c_str(), 1), 1);
        else
            spit(path, tgafile(p, 24, true, false));
    }
    static std::vector<std::pair<int, int>> centres()
    {
        std::vector<std::pair<int, int>> v;
        for (int l = 1; l <= nbrlands; l++) v.push_back({geo[l].x, geo[l].y});
        return v;
    }
    static std::set<std::pair<int, int>> pairs()
    {
        std::set<std::pair<int, int>> s;
        for (int a = 1; a <= nbrlands; a++)
            for (int i = 0; i < 20 && geo[a].nbor[i] > 0; i++) s.insert({a, geo[a].nbor[i]});
        return s;
    }
};

TEST_F(BigMap, CapitalsAreNumberedBottomRowFirstInEveryFormat)
{
    ProvincePic pp = provincepic(120, 90, 4, 3, 7);
    pp.pic.set(5, 0, 0xffffff00);  // alpha is not looked at
    auto want = pp.centres;
    want.insert(want.begin(), {5, 0});
    const struct {
        const char *name;
        std::string bytes;
    } files[] = {
        {"a.tga", tgafile(pp.pic, 24, false, false)}, {"b.tga", tgafile(pp.pic, 24, true, true)},
        {"c.tga", tgafile(pp.pic, 32, true, false)},  {"d.tga", tgafile(pp.pic, 32, false, true)},
    };
    for (auto &f : files) {
        spit(dir.path("local") + "/" + f.name, f.bytes);
        FindCapitals(nullptr, f.name);
        EXPECT_EQ(centres(), want) << f.name;
    }
    for (int compr : {0, 1}) {
        std::string name = compr ? "e.rgb" : "f.rgb";
        savesgi32(pp.pic.px.data(), pp.pic.w, pp.pic.h, (dir.path("maps") + "/" + name).c_str(), compr);
        FindCapitals("", name.c_str());
        EXPECT_EQ(centres(), want) << name;
    }
    EXPECT_NE(logtext().find("cap 5 0\n"), std::string::npos);
    EXPECT_NE(logtext().find("13 capitals found\n"), std::string::npos);
    EXPECT_EQ(geo[0].x, -500);
    EXPECT_EQ(geo[0].y, -500);
}

TEST_F(BigMap, EveryWhitePixelIsAProvinceUpTo1503)
{
    TestPic touching(4, 3, 0x808080ff);
    touching.set(1, 1, CENTREWHITE);
    touching.set(2, 1, CENTREWHITE);
    touching.set(2, 2, CENTREWHITE);
    putpic("touch.tga", touching);
    geo[2].nbor[0] = 9;
    geo[2].spec = 4;
    FindCapitals(nullptr, "touch.tga");
    EXPECT_EQ(centres(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}}));
    EXPECT_EQ(geo[2].nbor[0], 0);
    EXPECT_EQ(geo[2].spec, 0u);

    TestPic many(100, 20, 0x808080ff);
    for (int i = 0; i < 1504; i++) many.set(i % 100, i / 100, CENTREWHITE);
    putpic("many.tga", many);
    FindCapitals(nullptr, "many.tga");
    EXPECT_EQ(nbrlands, 1503);
    EXPECT_EQ(geo[1503].x, 2);
    EXPECT_EQ(geo[1503].y, 15);
}

TEST_F(BigMap, CrossingsAlongALine)
{
    // Vertical borders at x = 20 (one pixel), 40..49 (ten) and 60 and 64.
    TestPic p(100, 10, 0x3c8c3cff);
    for (int y = 0; y < 10; y++) {
        p.set(20, y, BORDERRED);
        for (int x = 40; x < 50; x++) p.set(x, y, BORDERRED);
        p.set(60, y, BORDERRED);
        p.set(64, y, BORDERRED);
        p.set(80, y, 0x78645aff);  // reddish, but not red enough
    }
    putpic("lines.tga", p);
    FindCapitals(nullptr, "lines.tga");
    const struct {
        int x0, x1, want;
    } cases[] = {
        {0, 19, 0},   // ends before the border
        {0, 21, 1},   {0, 20, 0},   // the last point is not walked
        {30, 55, 1},  // a thick border counts once
        {55, 70, 1},  // a second border inside the cool-down is not counted
        {10, 55, 2},  {10, 99, 2},  {70, 99, 0},
        {-50, 25, 1},  // points outside the picture take its edge
    };
    for (auto &c : cases) {
        EXPECT_EQ(crossings(c.x0, 5, c.x1, 5, 0), c.want) << c.x0 << ".." << c.x1;
        EXPECT_EQ(crossings(c.x1, 5, c.x0, 5, 0), c.want) << c.x1 << ".." << c.x0;
    }
    // The cool-down a walk starts with skips a first border.
    EXPECT_EQ(crossings(15, 5, 30, 5, 25), 0);
    EXPECT_EQ(crossings(14, 5, 30, 5, 25), 1);
    EXPECT_EQ(crossings(0, 0, 5000, 1, 0), 99);
    EXPECT_EQ(crossings(0, 0, 4999, 1, 0), 2);
    EXPECT_EQ(borderpixel(20, 3), 1);
    EXPECT_EQ(borderpixel(80, 3), 0);
}

TEST_F(BigMap, NeighboursAreProvincesWithOneBorderBetween)
{
    // Centres at x 10, 50, 90 in a strip; a border between the first two;
    // two borders (a third province) between the first and the last.
    TestPic p(100, 40, 0x3c8c3cff);
    for (int y = 0; y < 40; y++) {
        p.set(30, y, BORDERRED);
        p.set(70, y, BORDERRED);
    }
    for (int x : {10, 50, 90}) p.set(x, 20, CENTREWHITE);
    putpic("strip.tga", p);
    FindCapitals(nullptr, "strip.tga");
    ASSERT_EQ(nbrlands, 3);
    FPN(1, 1e9f);
    EXPECT_EQ(pairs(), (std::set<std::pair<int, int>>{{1, 2}, {2, 1}}));
    FPN(2, 1e9f);
    EXPECT_EQ(pairs(), (std::set<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 3}, {3, 2}}));
    // Nothing beyond the distance limit is walked.
    FindCapitals(nullptr, "strip.tga");
    FPN(1, 1599);
    EXPECT_TRUE(pairs().empty());
    FPN(1, 1600);
    EXPECT_EQ(pairs().size(), 2u);
    EXPECT_FLOAT_EQ(provdist(1, 3), 6400);
    EXPECT_EXIT(provdist(0, 1), testing::ExitedWithCode(1), "bad provdist");
    EXPECT_EXIT(FPN(1505, 1), testing::ExitedWithCode(1), "FPN bad l");
}

// Centres at (10, 20) and (90, 20) with a border at x = 30 and a second one
// at x = 70 that leaves a gap below some height: the lines that pass
// through the gap cross once. Three of the five lines crossing twice part
// the two provinces.
TEST_F(BigMap, ThreeOfFiveLinesDecide)
{
    const struct {
        int gapbelow;
        bool nbors;
        const char *log;
    } cases[] = {
        {0, false, ""},
        {19, false, ""},                          // two lines pass
        {22, true, "are nbors (not unanimous)"},  // three lines pass
        {40, true, "1 and 2 are nbors\n"},        // no second border
    };
    for (int level : {0, 2})
        for (auto &c : cases) {
            TestPic p(100, 40, 0x3c8c3cff);
            for (int y = 0; y < 40; y++) {
                p.set(30, y, BORDERRED);
                p.set(31, y, BORDERRED);
                if (y >= c.gapbelow) {
                    p.set(70, y, BORDERRED);
                    p.set(71, y, BORDERRED);
                }
            }
            p.set(10, 20, CENTREWHITE);
            p.set(90, 20, CENTREWHITE);
            std::string name = "gap" + std::to_string(c.gapbelow) + "_" + std::to_string(level) + ".tga";
            putpic(name, p);
            FindCapitals(nullptr, name.c_str());
            dbglevel = level;
            dbgreset();
            FPN(1, 1e9f);
            dbglevel = 0;
            EXPECT_EQ(!pairs().empty(), c.nbors) << c.gapbelow << " level " << level;
            if (level == 2) {
                EXPECT_NE(logtext().find(c.log), std::string::npos) << c.gapbelow << logtext();
            }
        }
}

TEST_F(BigMap, WithoutBordersEveryCloseEnoughPairIsLinked)
{
    TestPic p(200, 120, 0x808080ff);
    const int xy[][2] = {{10, 10}, {30, 12}, {60, 40}, {100, 100}, {150, 20}, {190, 110}, {15, 60}};
    for (auto &c : xy) p.set(c[0], c[1], CENTREWHITE);
    putpic("grey.tga", p);
    FindCapitals(nullptr, "grey.tga");
    float lo = 99999, hi = 0;
    for (int a = 1; a <= nbrlands; a++)
        for (int b = 1; b <= nbrlands; b++)
            if (a != b) {
                lo = std::min(lo, provdist(a, b));
                hi = std::max(hi, provdist(a, b));
            }
    float good = lo + (hi - lo) * 0.05f;
    std::set<std::pair<int, int>> want;
    for (int a = 1; a <= nbrlands; a++)
        for (int b = 1; b <= nbrlands; b++)
            if (a != b && provdist(a, b) <= good) want.insert({a, b});
    ASSERT_FALSE(want.empty());
    ASSERT_LT(want.size(), size_t(nbrlands * (nbrlands - 1)));
    FindNbors();
    EXPECT_EQ(pairs(), want);
}

TEST_F(BigMap, FoundNeighboursShareABorder)
{
    ProvincePic pp = provincepic(400, 300, 10, 8, 3);
    putpic("v.rgb", pp.pic);
    FindCapitals(nullptr, "v.rgb");
    ASSERT_EQ(centres(), pp.centres);
    // The lists are not emptied first.
    addnbor(1, 80);
    FindNbors();
    EXPECT_NE(std::find(geo[1].nbor, geo[1].nbor + 20, 80), geo[1].nbor + 20);
    removenbor(1, 80);
    auto found = pairs();
    auto touch = [&](int a, int b) { return pp.touching.count({std::min(a, b), std::max(a, b)}) > 0; };
    size_t hits = 0;
    for (auto [a, b] : found) {
        EXPECT_TRUE(found.count({b, a})) << a << " " << b;
        if (a > b) continue;
        if (touch(a, b)) {
            hits++;
            continue;
        }
        // Lines past the corner where four provinces meet cross its two
        // borders within one cool-down: such diagonal pairs may be linked,
        // nothing farther.
        bool corner = false;
        for (int c = 1; c <= nbrlands; c++) corner |= touch(a, c) && touch(c, b);
        EXPECT_TRUE(corner) << a << " " << b;
    }
    // Only pairs whose border is a corner or a few pixels long may be missed.
    EXPECT_GT(hits * 10, pp.touching.size() * 8) << hits << " of " << pp.touching.size();
}

TEST_F(BigMap, LoadingAndRefusingPictures)
{
    TestPic small(10, 10, 0x808080ff);
    small.set(3, 3, CENTREWHITE);
    putpic("s.tga", small);
    mapinfo.defzoom = 2.5f;
    EXPECT_EQ(LoadBigMap(nullptr, "s.tga"), 1);
    EXPECT_FLOAT_EQ(mapview.zoom, 2.5f);
    uint8_t *kept = bigmap.px;
    EXPECT_EQ(LoadBigMap(nullptr, "s.tga"), 0);
    EXPECT_EQ(bigmap.px, kept);
    // Read again after it was let go, the picture leaves the zoom alone.
    freebigmap();
    mapview.zoom = 4;
    EXPECT_EQ(LoadBigMap(nullptr, "s.tga"), 1);
    EXPECT_FLOAT_EQ(mapview.zoom, 4);
    kept = bigmap.px;

    // A picture in the game's directory goes first.
    std::filesystem::create_directories(dir.path("save/g"));
    TestPic other(12, 10, 0x808080ff);
    putpic("s.tga", other, "save/g");
    freebigmap();
    EXPECT_EQ(LoadBigMap("g", "s.tga"), 1);
    EXPECT_EQ(bigmap.w, 12);
    EXPECT_STREQ(bigmap.gname, "g");

    // Too wide for the tiles: refused, and nothing is numbered from it.
    putpic("wide.tga", TestPic(16385, 1, 0xffffffff));
    long live = mymemtab.livebytes;
    EXPECT_EQ(LoadBigMap(nullptr, "wide.tga"), 0);
    EXPECT_EQ(bigmap.px, nullptr);
    EXPECT_NE(logtext().find("is 16385 x 1, more than 16384 pixels"), std::string::npos);
    EXPECT_LE(mymemtab.livebytes, live);
    FindCapitals(nullptr, "wide.tga");
    EXPECT_EQ(nbrlands, 0);

    spit(dir.path("local") + "/junk.tga", std::string(100, 'j'));
    EXPECT_EQ(LoadBigMap(nullptr, "junk.tga"), 0);
    EXPECT_NE(logtext().find("Failed to load map image\n"), std::string::npos);
    FindCapitals(nullptr, "junk.tga");
    EXPECT_EQ(nbrlands, 0);
    EXPECT_EXIT(LoadBigMap(nullptr, "none.tga"), testing::ExitedWithCode(1), "Can't find map image: none.tga");
}
