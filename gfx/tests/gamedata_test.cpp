// The pictures and sprite archives the build makes, read back through the
// program's own readers: sizes, counts, and what callers rely on them to
// show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/mem.h"
#include "core/content/content.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/tests/scratchdir.h"
#include "gfx/image/image.h"
#include "gfx/sprites/trs.h"

namespace {

std::string datafile(const std::string &name)
{
    return (std::filesystem::path(SOV3_BINARY).parent_path() / "data" / name).string();
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA, row 0 the bottom row
    const uint8_t *at(int x, int y) const { return px.data() + (size_t(y) * w + x) * 4; }
    // Mean of channel c over the rectangle.
    double mean(int c, int x0, int y0, int x1, int y1) const
    {
        double s = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) s += at(x, y)[c];
        return s / (double(x1 - x0) * (y1 - y0));
    }
    double brightness(int x0, int y0, int x1, int y1) const
    {
        return (mean(0, x0, y0, x1, y1) + mean(1, x0, y0, x1, y1) + mean(2, x0, y0, x1, y1)) / 3;
    }
};

Picture picture(const std::string &name, int alphamode = ALPHA_OPAQUE)
{
    Picture p;
    uint8_t *img = loadimg32(datafile(name).c_str(), &p.w, &p.h, alphamode);
    if (!img) return p;
    p.px.assign(img, img + size_t(p.w) * p.h * 4);
    myfree(img);
    return p;
}

// A decoded sprite, rows from the top as the archive stores them.
struct Sprite {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    int opaque() const
    {
        int n = 0;
        for (size_t i = 3; i < px.size(); i += 4) n += px[i] == 255;
        return n;
    }
    bool operator==(const Sprite &o) const { return w == o.w && h == o.h && px == o.px; }
};

struct Archive {
    std::string bytes;
    trsfile t() const { return {reinterpret_cast<const uint8_t *>(bytes.data()), int(bytes.size())}; }
    int count() const { return sfs(t()); }
    Sprite sprite(int k) const
    {
        Sprite s;
        uint8_t *p = dssdecode(t(), k, &s.w, &s.h);
        s.px.assign(p, p + size_t(s.w) * s.h * 4);
        myfree(p);
        return s;
    }
    bool raw(int k) const
    {
        const uint8_t *e = t().b + 12 + 12 * k;
        return e[4] | e[5] | e[6] | e[7];
    }
};

Archive archive(const std::string &name)
{
    Archive a{slurp(datafile(name))};
    return a;
}

bool pow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

// Every picture, its size and form, and the property its caller counts on.
TEST(GeneratedData, PicturesReadBack)
{
    const struct {
        const char *name;
        int w, h;
        bool alpha;
    } pictures[] = {
        {"skybox1.tga", 512, 256, false},   {"dustsky1.tga", 512, 256, false}, {"poisonsky1.tga", 512, 256, false},
        {"background1.tga", 512, 512, false}, {"tile.tga", 256, 256, false},   {"expl_white.tga", 64, 64, false},
        {"mapbg.tga", 256, 256, false},     {"guiborder2.tga", 512, 512, true}, {"guiborder1.tga", 512, 512, true},
        {"guihead.tga", 32, 32, true},      {"guibar.tga", 32, 32, true},      {"guihbar.tga", 32, 32, false},
        {"maps/eye.tga", 1600, 1200, false},
    };
    for (auto &c : pictures) {
        std::string bytes = slurp(datafile(c.name));
        int w = 0, h = 0;
        int kind = tgainfo(reinterpret_cast<const uint8_t *>(bytes.data()), int(bytes.size()), &w, &h, nullptr, nullptr);
        ASSERT_GT(kind, 0) << c.name;
        EXPECT_EQ(kind > 3200, c.alpha) << c.name;
        Picture p = picture(c.name);
        ASSERT_EQ(p.w, c.w) << c.name;
        ASSERT_EQ(p.h, c.h) << c.name;
        // Textures are powers of two; the map picture is cut into tiles.
        if (strncmp(c.name, "maps/", 5) != 0) EXPECT_TRUE(pow2(p.w) && pow2(p.h)) << c.name;
    }
}

// The frame puts the horizon at 0.54 of the sky's height from the bottom:
// clouds and sky above it, haze along it, nothing but haze below. A picture
// stored upside down would show the ground colour at the top.
TEST(GeneratedData, SkiesHaveTheirHorizonWhereTheFramePutsIt)
{
    for (const char *name : {"skybox1.tga", "dustsky1.tga", "poisonsky1.tga"}) {
        Picture p = picture(name);
        ASSERT_EQ(p.h, 256) << name;
        int horizon = int(0.54 * p.h);
        double haze = p.brightness(0, horizon, p.w, horizon + 6);
        double top = p.brightness(0, p.h - 8, p.w, p.h);
        EXPECT_GT(haze, top) << name << ": the haze is lighter than the sky's top";
        // Below the horizon each row is one even colour: no clouds there.
        for (int y : {horizon - 30, 10}) {
            int lo = 255, hi = 0;
            for (int x = 0; x < p.w; x++) lo = std::min(lo, int(p.at(x, y)[2])), hi = std::max(hi, int(p.at(x, y)[2]));
            EXPECT_LE(hi - lo, 2) << name << " row " << y;
        }
        // Above, the clouds make rows uneven.
        int lo = 255, hi = 0;
        for (int x = 0; x < p.w; x++) {
            int v = p.at(x, p.h - 40)[0];
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        EXPECT_GT(hi - lo, 20) << name;
    }
    // The three skies are told apart by their colour at the haze.
    Picture day = picture("skybox1.tga"), dust = picture("dustsky1.tga"), poison = picture("poisonsky1.tga");
    int y = int(0.54 * 256) + 20;
    EXPECT_GT(day.mean(2, 0, y, 512, y + 1), day.mean(0, 0, y, 512, y + 1));        // blue
    EXPECT_GT(dust.mean(0, 0, y, 512, y + 1), dust.mean(2, 0, y, 512, y + 1) + 30);  // ochre
    EXPECT_GT(poison.mean(1, 0, y, 512, y + 1), poison.mean(0, 0, y, 512, y + 1));   // green
}

TEST(GeneratedData, TexturesAsTheirUsersTakeThem)
{
    // The menus' background is dark (the frame shows it at a third of its
    // brightness or so anyway).
    Picture bg = picture("background1.tga");
    EXPECT_LT(bg.brightness(0, 0, bg.w, bg.h), 90);
    EXPECT_GT(bg.brightness(0, 0, bg.w, bg.h), 15);

    // The terrain tile: a grain round mid-grey that repeats without a seam
    // (its edge columns and rows are as alike as neighbours inside it).
    Picture tile = picture("tile.tga");
    EXPECT_NEAR(tile.brightness(0, 0, 256, 256), 128, 12);
    auto step = [&](int xa, int ya, int xb, int yb, bool rows) {
        double d = 0;
        for (int i = 0; i < 256; i++)
            d += rows ? std::abs(tile.at(i, ya)[1] - tile.at(i, yb)[1]) : std::abs(tile.at(xa, i)[1] - tile.at(xb, i)[1]);
        return d / 256;
    };
    EXPECT_LT(step(255, 0, 0, 0, false), 2 * step(100, 0, 101, 0, false) + 2);
    EXPECT_LT(step(0, 255, 0, 0, true), 2 * step(0, 100, 0, 101, true) + 2);

    // The particle texture takes its alpha from its brightness: opaque
    // white in the middle, nothing at the corners.
    Picture spark = picture("expl_white.tga", ALPHA_BRIGHT);
    EXPECT_GE(spark.at(32, 32)[3], 240);
    EXPECT_EQ(spark.at(0, 0)[3], 0);
    EXPECT_EQ(spark.at(63, 63)[3], 0);
    EXPECT_GT(spark.at(32, 40)[3], spark.at(32, 50)[3]);

    // The bar: the fill is white for its colour to tint; the frame's
    // quarters meet in an empty track, with a solid rim along the seams.
    Picture fill = picture("guihbar.tga");
    for (int c = 0; c < 3; c++) EXPECT_GT(fill.mean(c, 0, 0, 32, 32), 190);
    EXPECT_EQ(fill.mean(0, 0, 0, 32, 32), fill.mean(2, 0, 0, 32, 32));
    Picture bar = picture("guibar.tga");
    EXPECT_LT(bar.at(16, 16)[3], 255);
    for (auto [x, y] : {std::pair{1, 16}, {30, 15}, {15, 1}, {16, 30}}) EXPECT_EQ(bar.at(x, y)[3], 255) << x << "," << y;

    Picture ornament = picture("guihead.tga");
    EXPECT_EQ(ornament.at(0, 0)[3], 0);
    EXPECT_EQ(ornament.at(16, 16)[3], 255);
}

// The box frames are cut from the borders with the inner rectangle
// (27, 12)-(483, 465) of 512; the titled border's top band is 47 high with
// the banner at 144-366, the untitled one's top edge 12 high.
TEST(GeneratedData, BorderTexturesFitTheFrame)
{
    for (const char *name : {"guiborder2.tga", "guiborder1.tga"}) {
        Picture b = picture(name);
        ASSERT_EQ(b.w, 512);
        // The panel: opaque, dark and even (the box colour tints it), so
        // that the GUI's light text reads on it.
        double lo = 255, hi = 0;
        for (int y = 12; y < 465; y += 9)
            for (int x = 27; x < 483; x += 9) {
                ASSERT_EQ(b.at(x, y)[3], 255) << name << " " << x << "," << y;
                double v = (b.at(x, y)[0] + b.at(x, y)[1] + b.at(x, y)[2]) / 3.0;
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
        EXPECT_LT(hi, 80) << name;
        EXPECT_LT(hi - lo, 16) << name;
        // The edges round it are opaque and stand out from the panel.
        for (auto [x0, y0, x1, y1] : {std::array{0, 12, 27, 465}, {483, 12, 512, 465}, {27, 0, 483, 12},
                                      {27, 465, 483, 477}}) {
            EXPECT_GT(std::abs(b.brightness(x0, y0, x1, y1) - (lo + hi) / 2), 20) << name << " " << x0 << "," << y0;
            EXPECT_EQ(b.mean(3, x0, y0, x1, y1), 255) << name << " " << x0 << "," << y0;
        }
    }
    Picture titled = picture("guiborder2.tga"), plain = picture("guiborder1.tga");
    // The banner fills the band; the rail beside it leaves the band's top
    // clear, and so does the untitled border above its edge.
    EXPECT_EQ(titled.mean(3, 150, 480, 360, 505), 255);
    EXPECT_EQ(titled.mean(3, 40, 500, 110, 512), 0);
    EXPECT_GT(titled.mean(3, 40, 465, 110, 480), 250);
    EXPECT_EQ(plain.mean(3, 0, 478, 512, 512), 0);
}

namespace {

// What a row of the icon archives is: the numbers screens draw, and how
// many there are in the run.
struct IconRun {
    const char *archive;
    int first, count;
    bool distinct;  // each of the run differs from the others
};

const IconRun iconruns[] = {
    {"misc.trs", 5, 4, true},    // seasons
    {"misc.trs", 11, 1, false},  // victory point
    {"misc.trs", 13, 3, true},   // battle, temple, fort
    {"misc.trs", 30, 42, true},  // Sovrant: 33 + 7 x scale + value
    {"misc.trs", 73, 3, true},   // snow, rain, ash
    {"misc.trs", 78, 1, false},  // letter
    {"misc.trs", 85, 9, true},   // gems by path
    {"misc.trs", 109, 1, false}, // enchantment
    {"misc.trs", 113, 1, false}, // star
    {"misc.trs", 114, 17, true}, // paths, empty slots, random magic, personal gems, laboratory
    {"misc.trs", 138, 1, false}, // resources
    {"misc.trs", 151, 1, false}, // research
    {"misc.trs", 157, 27, true}, // sites: 157 + 3 x path + min(level, 2)
    {"misc.trs", 191, 1, false}, // another god's candle
    {"misc.trs", 194, 1, false}, // own candle
    {"misc.trs", 208, 9, true},  // battle enchantments by path
    {"misc.trs", 224, 3, true},  // income, queued, presence
    {"misc.trs", 240, 9, true},  // a spell's required levels by path
    {"misc.trs", 250, 13, true}, // forge categories and mark, laboratory menu, no enchantment
    {"misc2.trs", 11, 1, false}, // battle report
    {"misc2.trs", 15, 1, false}, // move arrow
    {"misc2.trs", 26, 2, true},  // banner and emblem
    {"misc2.trs", 28, 3, true},  // sneak, neighbour, growing arrows
    {"misc2.trs", 35, 2, true},  // close button, scrollbar knob
    {"misc2.trs", 40, 1, false}, // close button's backdrop
    {"misc2.trs", 51, 43, true}, // fort types: 50 + picture number
};

}  // namespace

TEST(GeneratedData, IconArchivesHoldEveryIconTheScreensDraw)
{
    std::map<std::string, Archive> files = {{"misc.trs", archive("misc.trs")}, {"misc2.trs", archive("misc2.trs")}};
    for (auto &[name, a] : files) {
        ASSERT_FALSE(a.bytes.empty()) << name;
        EXPECT_LT(a.bytes.size(), size_t(TRSCACHEBYTES) / 4) << name;
    }
    EXPECT_EQ(files["misc.trs"].count(), 263);
    EXPECT_EQ(files["misc2.trs"].count(), 94);
    std::map<std::string, std::set<int>> used;
    for (const IconRun &r : iconruns) {
        const Archive &a = files[r.archive];
        std::vector<Sprite> run;
        for (int k = r.first; k < r.first + r.count; k++) {
            Sprite s = a.sprite(k);
            EXPECT_GT(s.opaque(), s.w * s.h / 20) << r.archive << " " << k;
            EXPECT_GE(s.w, 16) << r.archive << " " << k;
            run.push_back(s);
            used[r.archive].insert(k);
        }
        if (r.distinct)
            for (size_t i = 0; i < run.size(); i++)
                for (size_t j = i + 1; j < run.size(); j++)
                    EXPECT_FALSE(run[i] == run[j]) << r.archive << " " << r.first + i << " and " << r.first + j;
    }
    // Sprites the screens draw in pairs must differ too.
    EXPECT_FALSE(files["misc.trs"].sprite(191) == files["misc.trs"].sprite(194));
    EXPECT_FALSE(files["misc2.trs"].sprite(15) == files["misc2.trs"].sprite(30));
    EXPECT_FALSE(files["misc.trs"].sprite(138) == files["misc.trs"].sprite(225));
    // A number no screen uses is an empty pixel, not a stray picture.
    for (auto &[name, a] : files)
        for (int k = 0; k < a.count(); k++)
            if (!used[name].count(k)) {
                Sprite s = a.sprite(k);
                EXPECT_EQ(s.w * s.h, 1) << name << " " << k;
                EXPECT_EQ(s.opaque(), 0) << name << " " << k;
            }
    // The menu's logo is 192 x 96, drawn at that size; arrows are twice as
    // long as wide, their tip in the top half.
    for (int k : {26, 27}) {
        Sprite s = files["misc2.trs"].sprite(k);
        EXPECT_EQ(s.w, 192);
        EXPECT_EQ(s.h, 96);
    }
    for (int k : {15, 28, 29, 30}) {
        Sprite s = files["misc2.trs"].sprite(k);
        ASSERT_EQ(s.h, 2 * s.w) << k;
        auto width = [&](int y) {
            int n = 0;
            for (int x = 0; x < s.w; x++) n += s.px[(size_t(y) * s.w + x) * 4 + 3] == 255;
            return n;
        };
        int widest = 0, widestrow = 0;
        for (int y = 0; y < s.h; y++)
            if (width(y) > widest) widest = width(y), widestrow = y;
        EXPECT_LT(widestrow, s.h / 2) << k << ": the head is at the top";
        EXPECT_GT(width(s.h - 2), 0) << k << ": the shaft reaches the bottom";
    }
}

namespace {

// The army numbering: where each archive's numbers start.
const int armyfirst[] = {0, 308, 520, 786, 990, 1262, 1588, 1906, 2086, 2486, 2782, 3200, 3700};
const char *armyfiles[] = {"army.trs",  "army2.trs", "army3.trs",  "army4.trs",  "army5.trs",  "army6.trs",
                           "army7.trs", "army8.trs", "army9.trs", "army10.trs", "army11.trs", "army12.trs"};

}  // namespace

// Every unit type of the built-in content shows in battle, on the map and
// in its boxes: its sprite and its attack pose at the next number exist,
// are drawn, and differ.
TEST(GeneratedData, EveryUnitTypeHasItsSpriteAndAttackPose)
{
    loadcontent();
    std::vector<Archive> files;
    for (int f = 0; f < 12; f++) {
        files.push_back(archive(armyfiles[f]));
        ASSERT_FALSE(files.back().bytes.empty()) << armyfiles[f];
        EXPECT_EQ(files.back().count(), armyfirst[f + 1] - armyfirst[f]) << armyfiles[f];
        EXPECT_LT(files.back().bytes.size(), size_t(TRSCACHEBYTES) / 2) << armyfiles[f];
    }
    auto sprite = [&](int n) {
        int f = 11;
        while (n < armyfirst[f]) f--;
        return files[size_t(f)].sprite(n - armyfirst[f]);
    };
    int types = 0;
    for (int m = 0; m < monsterend(); m++) {
        if (!monster[m].name[0]) continue;
        int s = monster[m].sprite;
        ASSERT_GE(s, 0) << monster[m].name;
        ASSERT_LT(s + 1, 3700) << monster[m].name;
        Sprite stand = sprite(s), attack = sprite(s + 1);
        EXPECT_GT(stand.opaque(), 30) << m << " " << monster[m].name;
        EXPECT_GT(attack.opaque(), 30) << m << " " << monster[m].name;
        EXPECT_FALSE(stand == attack) << m << " " << monster[m].name;
        types++;
    }
    EXPECT_GT(types, 1000);
    // A nation's troops wear its colour (as the archive keeps it, toned a
    // little toward grey): some type it recruits shows it.
    for (int n = 0; n < NATIONS; n++) {
        if (nation[n].inuse == NATIONUNUSED || specialnation(n)) continue;
        int want[3];
        for (int c = 0; c < 3; c++) want[c] = int((nation[n].color[c] * 0.9f + 0.05f) * 255);
        int best = 1000;
        for (int i = 0; i < NATREC && nation[n].rec[i] != REC_END; i++) {
            int m = nation[n].rec[i];
            if (m <= 0) continue;
            Sprite s = sprite(monster[m].sprite);
            for (size_t p = 0; p < s.px.size(); p += 4) {
                if (s.px[p + 3] != 255) continue;
                int d = 0;
                for (int c = 0; c < 3; c++) d = std::max(d, std::abs(s.px[p + size_t(c)] - want[c]));
                best = std::min(best, d);
            }
        }
        EXPECT_LE(best, 16) << "nation " << n << " " << nation[n].name;
    }
    // Bigger beings get bigger sprites.
    int small = name2mon("Militia"), big = -1;
    for (int m = 1; m < monsterend() && big < 0; m++)
        if (monster[m].name[0] && monster[m].size >= 5 && !(monster[m].mflags & MF_IMMOBILE)) big = m;
    ASSERT_GT(small, 0);
    ASSERT_GT(big, 0);
    EXPECT_GT(sprite(monster[big].sprite).h, sprite(monster[small].sprite).h);
}

// A flag for no nation, then one per nation row in the nation's colour.
TEST(GeneratedData, FlagsInTheNationsColours)
{
    loadcontent();
    Archive a = archive("flag.trs");
    ASSERT_EQ(a.count(), MAXNATION + 1);
    std::vector<Sprite> flags;
    for (int k = 0; k <= MAXNATION; k++) {
        flags.push_back(a.sprite(k));
        EXPECT_EQ(flags.back().w, 32);
        EXPECT_EQ(flags.back().h, 64);
        EXPECT_GT(flags.back().opaque(), 200) << k;
    }
    for (int n = 0; n < NATIONS; n++) {
        if (nation[n].inuse == NATIONUNUSED) continue;
        const Sprite &f = flags[size_t(n) + 1];
        // Somewhere on the cloth the nation's own colour, as RGB565 keeps it.
        int best = 1000;
        for (size_t i = 0; i < f.px.size(); i += 4) {
            if (f.px[i + 3] != 255) continue;
            int d = 0;
            for (int c = 0; c < 3; c++) d = std::max(d, std::abs(f.px[i + size_t(c)] - int(nation[n].color[c] * 255)));
            best = std::min(best, d);
        }
        EXPECT_LE(best, 12) << "nation " << n << " " << nation[n].name;
        EXPECT_FALSE(f == flags[0]) << n;
    }
    // Nations of one colour still get flags that differ.
    for (int n = 0; n < NATIONS; n++)
        for (int o = n + 1; o < NATIONS; o++) EXPECT_FALSE(flags[size_t(n) + 1] == flags[size_t(o) + 1]) << n << " " << o;
}

namespace {

// The program's measure of a glyph (shade 2: brightness as alpha, 0 when
// 7 or less): its rightmost inked column and the strongest alpha there,
// giving the advance in pixels with the gap of 0.02 font units.
double advancepixels(const Sprite &s, int *firstcolumn = nullptr)
{
    int right = -1, edge = 0, first = s.w;
    for (int x = 0; x < s.w; x++)
        for (int y = 0; y < s.h; y++) {
            const uint8_t *p = s.px.data() + (size_t(y) * s.w + x) * 4;
            int a = (p[0] + p[1] + p[2]) / 3;
            if (a <= 7) continue;
            first = std::min(first, x);
            if (x > right) right = x, edge = 0;
            edge = std::max(edge, a);
        }
    if (firstcolumn) *firstcolumn = first;
    return right + 1 + edge / 256.0 + 0.02 * 64;
}

// Inked rows: the top and the bottom one.
std::pair<int, int> inkrows(const Sprite &s)
{
    int top = s.h, bottom = -1;
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            const uint8_t *p = s.px.data() + (size_t(y) * s.w + x) * 4;
            if ((p[0] + p[1] + p[2]) / 3 > 7) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return {top, bottom};
}

}  // namespace

TEST(GeneratedData, TheFontArchive)
{
    Archive font = archive("smallfont.trs");
    ASSERT_FALSE(font.bytes.empty());
    ASSERT_EQ(font.count(), 103);
    EXPECT_EQ(font.t().b[6] << 8 | font.t().b[7], 2);  // version 2
    std::vector<Sprite> glyphs;
    for (int k = 0; k < 103; k++) {
        glyphs.push_back(font.sprite(k));
        const Sprite &g = glyphs.back();
        ASSERT_EQ(g.w, 64) << k;
        ASSERT_EQ(g.h, 64) << k;
        EXPECT_TRUE(font.raw(k)) << k;
        EXPECT_EQ(tcs_index(font.t(), k), 0) << k;
        // Ink, and the shadow value nowhere (it would read as half alpha).
        auto [top, bottom] = inkrows(g);
        EXPECT_LE(top, bottom) << "glyph " << k << " has no ink";
        for (size_t i = 0; i < g.px.size(); i += 4)
            ASSERT_FALSE(g.px[i + 3] == 128) << "glyph " << k << " holds the shadow value";
    }
    // The baseline 14 rows above the bottom: capitals and digits rest on
    // it, descenders go below, accents above the capitals stay in the cell.
    for (int k : {7, 14, 83 + 8}) EXPECT_NEAR(inkrows(glyphs[size_t(k)]).second, 49, 1) << k;
    EXPECT_GT(inkrows(glyphs[30 + 6]).second, 55);  // g
    EXPECT_LT(inkrows(glyphs[26]).first, inkrows(glyphs[0]).first);  // Å above A
    EXPECT_GE(inkrows(glyphs[26]).first, 0);

    // The nine GUI glyphs differ from each other, and the check boxes and
    // list marks fit the 52 pixels before their label, the knob its 40.
    for (int i = 94; i < 103; i++)
        for (int j = i + 1; j < 103; j++) EXPECT_FALSE(glyphs[size_t(i)] == glyphs[size_t(j)]) << i << " " << j;
    for (int k : {94, 95, 98, 99}) EXPECT_LE(advancepixels(glyphs[size_t(k)]), 52) << k;
    EXPECT_LE(advancepixels(glyphs[96]), 40);

    // Each letter and digit advances as the font does, within a pixel; a
    // glyph whose ink overhangs its advance starts at column 0 and is
    // never narrower than the font's advance.
    std::ifstream table(SOV3_FONT_ADVANCES);
    ASSERT_TRUE(table.good()) << SOV3_FONT_ADVANCES;
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int sprite, code, x0, overhang;
        double advance;
        ASSERT_TRUE(in >> sprite >> code >> advance >> x0 >> overhang) << line;
        ASSERT_GE(sprite, 0);
        ASSERT_LT(sprite, 94);
        rows++;
        bool letterordigit = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
                             (code >= '0' && code <= '9') || code > 127;
        int first = 0;
        double got = advancepixels(glyphs[size_t(sprite)], &first);
        if (overhang) {
            EXPECT_LE(first, 1) << line;
            EXPECT_GE(got, advance - 0.5) << line;
        } else if (letterordigit) {
            EXPECT_NEAR(got, advance, 1.0) << line;
        }
    }
    EXPECT_EQ(rows, 94);
}
