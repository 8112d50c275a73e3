// Battle maps: the file and its extra block, where the grid lies, which
// squares are blocked, the fort batteries, the choice of map for a battle
// and the maps the build generates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "core/state/mapobjects.h"
#include "battle/tests/battleworld.h"
#include "core/base/binio.h"
#include "core/base/rng.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/state/terrain.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/scenery/scenery.h"
#include "gfx/veg/veg.h"
#include "tools/gendata/modelcat.h"

namespace {

// Fixture for the map tests. Its helpers fill the global height field and grid size by hand and
// append raw ints to files, so that a test can build a good, old or damaged map piece by piece.
// These globals outlive a test, so each test sets the ones it depends on.
class BattleMaps : public BattleWorld {
public:
    std::string mappath(const std::string &name) { return builddata() + "/battlemaps/" + name; }
    // A field of w x d points with heights and colours from their place.
    static void makefield(int w, int d)
    {
        // The size has to be set before AllocHfM, which takes no arguments. The heights are a
        // plane in steps of an eighth, exact in a float, so later tests can work out an expected
        // height from the place alone.
        hfield.width = w;
        hfield.depth = d;
        AllocHfM();
        for (int x = 0; x < w; x++)
            for (int z = 0; z < d; z++) {
                hfield.height[x][z] = 0.25f * x - 0.125f * z;
                // Colours lie row by row in one flat array (x + z * w), while heights and flags
                // are tables indexed [x][z]. The bytes wrap past 255 on the large fields.
                uint8_t *c = hfield.col + 4 * (x + z * w);
                c[0] = uint8_t(x);
                c[1] = uint8_t(z);
                c[2] = uint8_t(x + z);
                c[3] = 255;
                // Only flags inside w x d are cleared here. Flags outside keep what an earlier,
                // larger field left in them.
                hfield.flags[x][z] = 0;
            }
        UpdateArrays();
    }
    static void grid(int w, int h)
    {
        bgsize.w = (int16_t)w;
        bgsize.h = (int16_t)h;
    }
    static void writefile(const std::string &path, const std::vector<int32_t> &ints)
    {
        // Opened for appending: the ints go behind the field that SaveMap wrote, and a second call
        // goes on where the first one ended.
        FILE *f = fopen(path.c_str(), "ab");
        for (int32_t v : ints) writeint(v, f);
        fclose(f);
    }
};

// The rows fix which rule wins. A fort's map goes before sea, arena and mountain; sea goes before
// the arena's name; the names of special lands go before cave and mountain, so Inferno with
// GEO_CAVE gets plain1.d3m and is no cave battle. A cave wins over a mountain, and a name that
// merely resembles one, like "Voids", is an ordinary land.
TEST_F(BattleMaps, TheMapOfABattle)
{
    struct Case {
        uint32_t spec;
        int fort;
        const char *name;
        // Picks the variant. On mountains the number is showland + 6: -1 gives 5, 0 gives 6, 5
        // gives 11. Past 11 it comes round to 1, not 0, so 6 and 17 both give mountain1, and 16
        // gives 11 again. -7 would be -1 and gives 0. On plains 4 gives plain0 and 7 gives plain1.
        int showland;
        const char *map;
        int isvoid, cave;
    } cases[] = {
        {GEO_SEA, 0, "Land3", 0, "sea.d3m", 0, 0},
        {GEO_SEA, 3, "Land3", 0, "hillfort.d3m", 0, 0},  // the fort row's own map
        {GEO_SEA, 11, "Land3", 0, "kelpcit.d3m", 0, 0},
        {GEO_SEA | GEO_MOUNTAIN, 0, "The Arena", 0, "sea.d3m", 0, 0},
        {GEO_MOUNTAIN, 3, "The Arena", 0, "hillfort.d3m", 0, 0},
        {GEO_MOUNTAIN, 11, "Land3", 0, "kelpcit.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "The Arena of Death", 3, "arena.d3m", 0, 0},
        {0, 0, "The Void", 3, "plain1.d3m", 1, 0},
        {GEO_CAVE, 0, "Inferno", 0, "plain1.d3m", 0, 0},
        {0, 0, "Cocytos", 0, "plain1.d3m", 0, 0},
        {GEO_CAVE | GEO_MOUNTAIN, 0, "Land3", 0, "cave3.d3m", 0, 1},
        {GEO_MOUNTAIN, 0, "Land3", -7, "mountain0.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", -1, "mountain5.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 0, "mountain6.d3m", 0, 0},
        {GEO_MOUNTAIN | GEO_SWAMP, 0, "Land3", 5, "mountain11.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 6, "mountain1.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 16, "mountain11.d3m", 0, 0},
        {GEO_MOUNTAIN, 0, "Land3", 17, "mountain1.d3m", 0, 0},
        {GEO_SWAMP | GEO_FOREST, 0, "Land3", 0, "swamp.d3m", 0, 0},
        {GEO_FOREST, 0, "Land3", -1, "plain0.d3m", 0, 0},
        {0, 0, "Land3", 4, "plain0.d3m", 0, 0},
        {0, 0, "Land3", 7, "plain1.d3m", 0, 0},
        {0, 0, "Voids", 0, "plain0.d3m", 0, 0},
    };
    for (const Case &c : cases) {
        batland = FIELD;
        geo[FIELD].spec = c.spec;
        strcpyn(land[FIELD].name, c.name, sizeof land[FIELD].name);
        btlstate.fortkind = c.fort;
        // Neither 0 nor 1, so a choice that sets these flags only when they apply, and leaves them
        // alone otherwise, fails the checks below.
        btlstate.voidbattle = btlstate.cave = 7;
        char name[100];
        choosebattlemap(c.showland, name, sizeof name);
        EXPECT_STREQ(name, c.map) << c.spec << " " << c.fort << " " << c.name << " " << c.showland;
        EXPECT_EQ(btlstate.voidbattle, c.isvoid);
        EXPECT_EQ(btlstate.cave, c.cave);
    }
    // A fort row without a map of its own.
    const char *keep = fort[3].mapfile;
    fort[3].mapfile = "";
    btlstate.fortkind = 3;
    char name[100];
    // With no map in the row, the terrain decides: kelpcit.d3m in the sea, hillfort.d3m on land.
    // With its own map the same fort kept hillfort.d3m in the sea too, as the second row of the
    // table shows.
    for (uint32_t spec : {0u, unsigned(GEO_SEA)}) {
        geo[FIELD].spec = spec;
        choosebattlemap(0, name, sizeof name);
        EXPECT_STREQ(name, spec ? "kelpcit.d3m" : "hillfort.d3m");
    }
    // The fort table is global; left empty, this row would change the map choice for tests that
    // run later in the same process.
    fort[3].mapfile = keep;
}

// Every map a battle can ask for is built, loads, and has the whole grid
// of any size on its field with the deployment lines open.
TEST_F(BattleMaps, EveryMapABattleNamesLoads)
{
    // A set, because fort rows may name maps that are listed here already; each name is then
    // loaded once per grid size.
    std::set<std::string> names = {"plain0.d3m", "plain1.d3m", "swamp.d3m", "cave1.d3m", "cave3.d3m",
                                   "sea.d3m",    "kelpcit.d3m", "hillfort.d3m", "arena.d3m", "city.d3m",
                                   "snowcity.d3m"};
    // The twelve numbers 0 to 11 that the mountain choice can give.
    for (int d = 0; d < 12; d++) names.insert("mountain" + std::to_string(d) + ".d3m");
    for (int f = 0; f < FORTS; f++)
        if (fort[f].mapfile && fort[f].mapfile[0]) names.insert(fort[f].mapfile);
    batland = FIELD;
    struct Size {
        int w, h;
    } sizes[] = {{25, 20}, {60, 30}, {61, 31}, {118, 148}, {118, 218}};
    for (const std::string &n : names) {
        for (const Size &s : sizes) {
            grid(s.w, s.h);
            // Clears the squares blocked by the previous map and size, so that the mask checked
            // below comes from this load.
            bgclearall();
            LoadBattleMap(mappath(n).c_str(), 0, 0, 0);
            EXPECT_STREQ(battlemapname, n.c_str());
            // 192 x 192; the menus' city backdrops are 512 x 512.
            ASSERT_EQ(hfield.width, n.find("city.") != std::string::npos ? 512 : 192) << n;
            for (int x : {0, s.w - 1})
                for (int y : {0, s.h - 1}) {
                    // A square is half a field point wide. Position grows evenly with the column
                    // and row, so the four corner squares bound the whole grid. The largest size,
                    // 118 x 218, spans 58.5 by 108.5 points, and must still leave a margin of one
                    // point before it and three behind it.
                    float px = bgoriginx + 0.5f * x, pz = bgoriginz + 0.5f * y;
                    EXPECT_GE(px, 1) << n << " " << s.w << "x" << s.h;
                    EXPECT_GE(pz, 1) << n;
                    EXPECT_LE(px + 3, hfield.width - 1) << n;
                    EXPECT_LE(pz + 3, hfield.depth - 1) << n;
                }
            // The columns checked for deployment: 60 columns give 14 and 46, 25 columns give 7 and
            // 18. The first and last rows are left out of the check.
            int left = s.w / 5 + 2, right = s.w - left;
            for (int y = 1; y < s.h - 1; y++) {
                // The mask is stored column by column with the fixed stride BGH, whatever the
                // height of the current grid.
                EXPECT_EQ(bgmask[left * BGH + y], 0) << n << " " << left << "," << y;
                EXPECT_EQ(bgmask[right * BGH + y], 0) << n << " " << right << "," << y;
            }
        }
    }
}

// The fort maps carry walls on the defender's side of a 60 x 30 grid, with
// a way through them.
TEST_F(BattleMaps, FortMapsHaveWallsWithAGate)
{
    batland = FIELD;
    for (const char *n : {"hillfort.d3m", "kelpcit.d3m"}) {
        grid(60, 30);
        bgclearall();
        LoadBattleMap(mappath(n).c_str(), 0, 0, 0);
        // One wall point covers two by two squares. Stepping by two in both directions meets a
        // point once, so this counts points, not squares.
        int walls = 0;
        std::set<int> cols;
        for (int y = 0; y < 30; y += 2)
            for (int x = 0; x < 60; x += 2)
                if (squareflags(x, y) & HF_WALL) {
                    walls++;
                    cols.insert(x);
                    // Columns 30 to 59 are the defender's half of the 60.
                    EXPECT_GE(x, 30) << n;
                    EXPECT_TRUE(bgmask[x * BGH + y]) << n;
                }
        EXPECT_GE(walls, 12) << n;
        // Some row crosses every wall column without meeting a wall.
        bool gate = false;
        // Looks for one row that is open in all wall columns at once. Gaps in different rows would
        // not do, since a straight way through is what is asked for.
        for (int y = 1; y < 29 && !gate; y++) {
            bool open = true;
            for (int x : cols) open = open && !bgmask[x * BGH + y];
            // cols holds even columns only. The odd column beside the first one belongs to the
            // same points and has to be open as well.
            gate = open && !bgmask[(*cols.begin() + 1) * BGH + y];
        }
        EXPECT_TRUE(gate) << n;
    }
}

// The scenery standing on the maps leaves every battle's field as it was:
// heights and colours, point flags (so blocked squares and walls) and the
// grid's centre, fingerprinted from the maps before any scenery stood there.
TEST_F(BattleMaps, TheBattleFieldsAreAsTheyWere)
{
    struct Case {
        const char *name;
        // Two prints, because the block's objects lie between the field and the flags. Added
        // scenery moves the flags further back in the file but changes neither print. Maps with
        // the same flags value, such as hillfort and kelpcit, have the same flags on their points.
        uint64_t field, flags;
    } cases[] = {
        {"arena.d3m", 0x36db32ef6d7d466eull, 0x0668679189e8a325ull},
        {"cave1.d3m", 0xa113e5c35324da23ull, 0xd2f7e3d2ba84fcd5ull},
        {"cave3.d3m", 0x3173d7ba4bf3d897ull, 0xe8b347b3f93ca7c5ull},
        {"hillfort.d3m", 0xb2c3c5f6ddf51ec6ull, 0x937952cf75fa8a15ull},
        {"kelpcit.d3m", 0xc70aaf924e38adf7ull, 0x937952cf75fa8a15ull},
        {"mountain0.d3m", 0x2f11ce2f8e6daa6aull, 0x67ae34a198106c14ull},
        {"mountain1.d3m", 0xb1898b43238721b2ull, 0xe64efdf4cfc21e95ull},
        {"mountain10.d3m", 0x94595bd100e557bcull, 0xed92fe9bfd85847cull},
        {"mountain11.d3m", 0x966ad203fb81365aull, 0xefa779b0082eb84dull},
        {"mountain2.d3m", 0x56944bc3c7f7c552ull, 0x507986ab57c4c685ull},
        {"mountain3.d3m", 0xadddd2b027cf197eull, 0x487233d3626b21f5ull},
        {"mountain4.d3m", 0xa5171577dbb92cbaull, 0x0aae20d56dc38cbcull},
        {"mountain5.d3m", 0x989b547ead2c24ceull, 0x1b462eb3e58a6fa5ull},
        {"mountain6.d3m", 0xe67bd1af63102936ull, 0x232b8331e6918ae4ull},
        {"mountain7.d3m", 0x9ac941501c3fe03full, 0x9b4e7d55b112a744ull},
        {"mountain8.d3m", 0x3a065b96cf02627aull, 0xe7e928245c3b532dull},
        {"mountain9.d3m", 0x2074848e9e940e80ull, 0x62d0a11a29b51fcdull},
        {"plain0.d3m", 0xca281c7e0fe405aaull, 0x0668679189e8a325ull},
        {"plain1.d3m", 0x9e0d35cf9dda7dd3ull, 0x0668679189e8a325ull},
        {"sea.d3m", 0x2a6a8dda2ea98f3aull, 0x0668679189e8a325ull},
        {"swamp.d3m", 0x5377ca7a7ee5ce4bull, 0x0668679189e8a325ull},
    };
    auto fnv = [](const std::string &s, size_t from, size_t n) {
        uint64_t h = 0xcbf29ce484222325ull;
        // FNV-1a: xor first, then multiply. The cast matters where char is signed: a byte above
        // 127 would otherwise be sign-extended and flip the upper bits of the hash.
        for (size_t i = from; i < from + n; i++) h = (h ^ uint8_t(s[i])) * 0x100000001b3ull;
        return h;
    };
    auto i32 = [](const std::string &s, size_t at) { return int32_t(peek_u32_le(s.data() + at)); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string b = slurp(mappath(c.name));
        // The two sizes are read from the first eight bytes, so the file has to be longer than
        // that before they are looked at.
        ASSERT_GT(b.size(), 8u);
        int w = i32(b, 0), d = i32(b, 4);
        // Eight bytes for width and depth, then eight per point: a float height and four colour
        // bytes. For 192 x 192 that is 8 + 36864 * 8 = 294920. The print starts at byte 0 and so
        // covers the sizes too.
        size_t field = 8 + size_t(w) * d * 8;
        EXPECT_EQ(fnv(b, 0, field), c.field);
        EXPECT_EQ(i32(b, field + 8), 111);  // the grid's centre and its sign
        EXPECT_EQ(i32(b, field + 12), 103);
        EXPECT_EQ(i32(b, field + 16), 1);
        // The int at field + 20 is the index of the last object, -1 for none, hence the + 1.
        // Objects take 38 bytes each in the file, and a four-byte check value stands between them
        // and the flags. Without objects the flags begin at field + 28.
        size_t flags = field + 24 + size_t(i32(b, field + 20) + 1) * 38 + 4;
        // An assertion that stops the test, because the hash below indexes the string without
        // looking at its length.
        ASSERT_LE(flags + size_t(w) * d * 2, b.size());
        EXPECT_EQ(fnv(b, flags, size_t(w) * d * 2), c.flags);
    }
}

// What stands on the maps: the forts' walls on their wall points with
// towers and a gate, braziers behind the land fort's; the arena's ring and
// its torches on their posts; the towns' houses with chimneys beside them,
// their trees, and grass in the one without snow.
TEST_F(BattleMaps, TheMapsCarryTheirScenery)
{
    batland = FIELD;
    grid(60, 30);
    // hghstatobj is the index of the last object and not their number. It is -1 on a bare map, so
    // the loop then does nothing and the count is 0.
    auto count = [](std::initializer_list<int> types) {
        int n = 0;
        for (int i = 0; i <= hghstatobj; i++)
            for (int t : types) n += statobj[i].kind == t;
        return n;
    };
    // Whether an object of one of these kinds stands less than half a point away on both axes.
    // Height is not compared.
    auto at = [](float x, float z, std::initializer_list<int> types) {
        for (int i = 0; i <= hghstatobj; i++)
            for (int t : types)
                if (statobj[i].kind == t && std::fabs(statobj[i].x - x) < 0.5f && std::fabs(statobj[i].z - z) < 0.5f) return true;
        return false;
    };
    for (const char *n : {"hillfort.d3m", "kelpcit.d3m", "arena.d3m", "city.d3m", "snowcity.d3m", "plain0.d3m"}) {
        SCOPED_TRACE(n);
        std::string name = n;
        LoadBattleMap(mappath(n).c_str(), 0, 0, 0);
        for (int i = 0; i <= hghstatobj; i++) {
            const statobjrec &o = statobj[i];
            ASSERT_GE(o.kind, 0);
            ASSERT_LT(o.kind, NOBJTYPES);
            EXPECT_GE(o.x, 0);
            EXPECT_GE(o.z, 0);
            // One point short of the edge, so that the ground height below can be interpolated
            // between the object's point and the next one.
            EXPECT_LT(o.x, hfield.width - 1);
            EXPECT_LT(o.z, hfield.depth - 1);
            EXPECT_GE(o.rot, 0);
            EXPECT_LT(o.rot, 360);
            // What stands on the ground stands at its height, below the
            // sea too; nothing floats. Walls stand beside their raised
            // point, the arena's at the foot of the step they stand on.
            float g = HfHeight(o.x, o.z);
            // These kinds have to stand exactly on the ground. The others may sink into it by the
            // amounts allowed further down.
            if (o.kind == OBJ_SEAROCK || o.kind == OBJ_BRAZIER || o.kind == OBJ_TORCHPOST || o.kind == OBJ_WELL)
                EXPECT_NEAR(o.y, g, 0.01f) << o.kind;
            // Torches are fixed above the ground on their posts, so the height limits don't fit
            // them. The arena part below checks that a post is there instead.
            if (o.kind == OBJ_TORCH) continue;
            EXPECT_LE(o.y, g + 0.05f) << o.kind;
            EXPECT_GE(o.y, g - (o.kind == OBJ_ARENAWALL || o.kind == OBJ_ARENAGATE ? 3.1f : 1.6f)) << o.kind;
        }
        bool fort = name == "hillfort.d3m" || name == "kelpcit.d3m", sea = name == "kelpcit.d3m";
        if (fort) {
            int walls = 0;
            // Goes over the whole field and not just the grid, so a wall point outside the 60 x 30
            // squares must carry its wall or tower as well.
            for (int x = 0; x < hfield.width; x++)
                for (int z = 0; z < hfield.depth; z++)
                    if (hfield.flags[x][z] & HF_WALL) {
                        walls++;
                        EXPECT_TRUE(sea ? at(x, z, {OBJ_SEAWALL, OBJ_SEATOWER}) : at(x, z, {OBJ_WALL, OBJ_TOWER})) << x << "," << z;
                    }
            EXPECT_GE(walls, 12);
            EXPECT_EQ(count({sea ? OBJ_SEATOWER : OBJ_TOWER}), 2);
            EXPECT_EQ(count({sea ? OBJ_SEAARCH : OBJ_GATE}), 1);
            EXPECT_EQ(count({OBJ_BRAZIER}), sea ? 0 : 4);
        }
        if (name == "arena.d3m") {
            EXPECT_GE(count({OBJ_ARENAWALL}), 200);
            EXPECT_EQ(count({OBJ_ARENAGATE}), 2);
            EXPECT_EQ(count({OBJ_TORCH}), 16);
            // Torch and post are separate objects; this finds a torch that was placed without its
            // post or away from it.
            for (int i = 0; i <= hghstatobj; i++)
                if (statobj[i].kind == OBJ_TORCH) EXPECT_TRUE(at(statobj[i].x, statobj[i].z, {OBJ_TORCHPOST}));
        }
        bool town = name == "city.d3m" || name == "snowcity.d3m";
        if (town) {
            EXPECT_GE(count({OBJ_COTTAGE, OBJ_LONGHOUSE, OBJ_TOWERHOUSE, OBJ_BARN}), 300);
            for (int t : {OBJ_COTTAGE, OBJ_LONGHOUSE, OBJ_TOWERHOUSE, OBJ_BARN, OBJ_WELL, OBJ_STATUE}) EXPECT_GT(count({t}), 0) << t;
            // A chimney stands at a house's end.
            int chimneys = 0;
            for (int i = 0; i <= hghstatobj; i++) {
                const statobjrec &c = statobj[i];
                if (c.kind != OBJ_CHIMNEY) continue;
                chimneys++;
                bool byhouse = false;
                for (int j = 0; j <= hghstatobj && !byhouse; j++) {
                    const statobjrec &h = statobj[j];
                    // The range test needs the four house kinds to lie in one unbroken run from
                    // OBJ_COTTAGE to OBJ_BARN. A kind put between them would count as a house
                    // here.
                    byhouse = h.kind >= OBJ_COTTAGE && h.kind <= OBJ_BARN && std::hypot(h.x - c.x, h.z - c.z) < 2.3f;
                }
                EXPECT_TRUE(byhouse) << c.x << "," << c.z;
            }
            EXPECT_GE(chimneys, 100);
            ASSERT_GE(hghmassobj, 0);
            ASSERT_GE(hghmassbox, 3);
            for (int i = 0; i <= hghmassobj; i++) {
                // Vegetation kinds are numbered on from the scenery kinds, so the two ranges can't
                // overlap.
                EXPECT_GE(massobj[i].kind, NOBJTYPES);
                EXPECT_LT(massobj[i].kind, NOBJTYPES + NVEGKINDS);
            }
            int trees = 0, grass = 0;
            // Vegetation cells are 16 points wide: a town's 512 x 512 field has 32 x 32 = 1024 of
            // them, and more than 100 must hold something. Grass is counted per point, 262144 in
            // all, so 50000 is about a fifth of the field.
            for (int cx = 0; cx < hfield.width / 16; cx++)
                for (int cz = 0; cz < hfield.depth / 16; cz++) trees += masscells[cx][cz] > 0;
            for (int x = 0; x < hfield.width; x++)
                for (int z = 0; z < hfield.depth; z++) grass += grassmap[x][z] > 0;
            EXPECT_GT(trees, 100);
            if (name == "city.d3m") EXPECT_GT(grass, 50000);
            else EXPECT_EQ(grass, 0);
        } else {
            EXPECT_EQ(hghmassobj, -1) << "a battle plants its own";
        }
        if (name == "plain0.d3m") EXPECT_EQ(hghstatobj, -1);
    }
}

// The grass map is emptied only after grass was written: whichever way it
// came (a map's vegetation, planted cells, a write noted by its writer), a
// map without vegetation loaded next shows none of it.
TEST_F(BattleMaps, NoGrassOutlivesItsMap)
{
    // Counts over the whole table and not just the loaded field, since leftovers outside a small
    // map are what the test looks for.
    auto grassy = [] {
        int n = 0;
        for (auto &row : grassmap)
            for (int16_t g : row) n += g != 0;
        return n;
    };
    int keptboxes[3];
    // The planting case overwrites part of grassbox. It is copied here and put back at the end, so
    // that later tests find it unchanged.
    memcpy(keptboxes, grassbox, sizeof keptboxes);
    struct Case {
        const char *what;
        std::function<void()> grow;
    } cases[] = {
        {"a map with vegetation", [this] { LoadBattleMap(mappath("city.d3m").c_str(), 0, 0, 0); }},
        {"planted cells",
         [] {
             makefield(192, 192);
             for (int x = 0; x < 192; x++)
                 for (float &h : hfield.height[x]) h = 0;  // level: grass grows
             grassbox[0] = grassbox[1] = 5;
             AssignMassCells(0, 0, 0);
         }},
        {"a write noted",
         [] {
             // Whoever writes to grassmap directly has to call this too. A load empties the map
             // only when grass was noted, so without the call the value below could stay. The
             // point lies far outside the plain's 192 x 192 field.
             notegrass();
             grassmap[1023][1023] = 3;
         }},
    };
    for (const Case &c : cases) {
        // The second round shows that emptying the map doesn't use up the mechanism: grass written
        // after a clear has to be noticed again.
        for (int twice = 0; twice < 2; twice++) {
            c.grow();
            EXPECT_GT(grassy(), 0) << c.what;
            LoadBattleMap(mappath("plain0.d3m").c_str(), 0, 0, 0);
            EXPECT_EQ(grassy(), 0) << c.what;
        }
        // At this point there is no grass left to empty, so the load takes the path on which the
        // clearing can be skipped.
        LoadBattleMap(mappath("plain1.d3m").c_str(), 0, 0, 0);
        EXPECT_EQ(grassy(), 0) << c.what << ": a bare map after a bare one";
    }
    memcpy(grassbox, keptboxes, sizeof keptboxes);
}

// A map load clears only the flags noted since the last clear: after a
// larger map with flags, after a flag written anywhere and noted, after a map
// without the extra block, the same map loads to the same whole table.
TEST_F(BattleMaps, NoFlagOutlivesItsMap)
{
    // Copies the complete flag table, HFMAX points per column, so that a stale flag outside the
    // loaded field makes the comparison fail.
    auto table = [] {
        std::vector<uint16_t> t;
        for (auto &row : hfield.flags) t.insert(t.end(), row, row + HFMAX);
        return t;
    };
    std::string plain = mappath("plain0.d3m"), city = mappath("city.d3m");
    // Maps larger than the plain's field: one with flags in its far corner,
    // one without the extra block.
    std::string large = dir.path("large.d3m"), bare = dir.path("bare.d3m");
    makefield(900, 700);
    // SaveMap writes sizes, heights and colours only. The extra block comes from AEMD, which is
    // called for the large map and not for this one.
    SaveMap(bare.c_str());
    grid(60, 30);
    NoteFlags(HFMAX, HFMAX);
    hfield.flags[899][699] = HF_BLOCKED;
    SaveMap(large.c_str());
    AEMD(large.c_str(), 0);
    // Notes the whole table before the reference load. Flags left by the large field or by an
    // earlier test are then cleared and can't become part of what is wanted.
    NoteFlags(HFMAX, HFMAX);
    LoadBattleMap(plain.c_str(), 0, 0, 0);
    int w = hfield.width, d = hfield.depth;
    std::vector<uint16_t> want = table();
    struct Case {
        const char *what;
        std::function<void()> before;
    } cases[] = {
        {"a map with flags", [&] { LoadBattleMap(city.c_str(), 0, 0, 0); }},
        {"a larger map with flags",
         [&] {
             LoadBattleMap(large.c_str(), 0, 0, 0);
             int set = 0;
             for (int x = 0; x < hfield.width; x++)
                 for (int z = 0; z < hfield.depth; z++) set += hfield.flags[x][z] != 0 && (x >= w || z >= d);
             EXPECT_GT(set, 0) << "flags beyond the plain's field";
         }},
        {"a flag written and noted",
         [] {
             // A smaller note must not shrink a larger one. If the second call replaced the noted
             // extent instead of keeping the wider one, the wall in the last corner of the table
             // would survive the next load.
             NoteFlags(HFMAX, HFMAX);
             hfield.flags[HFMAX - 1][HFMAX - 1] = HF_WALL;
             NoteFlags(2, 2);  // a smaller writer after it
             hfield.flags[1][1] = HF_WALL;
         }},
        {"a map without the extra block", [&] { LoadBattleMap(bare.c_str(), 0, 0, 0); }},
    };
    for (const Case &c : cases) {
        c.before();
        LoadBattleMap(plain.c_str(), 0, 0, 0);
        EXPECT_TRUE(table() == want) << c.what;
    }
}

// Runs the map generator a second time, into the current directory, and compares bytes, so any
// randomness in it has to come from a fixed seed. The difference between mountain7 and mountain8
// shows that the maps don't all come out alike.
TEST_F(BattleMaps, TheBuildWritesTheSameMaps)
{
    std::string a = slurp(mappath("mountain7.d3m"));
    ASSERT_FALSE(a.empty());
    // Swaps the last part of the binary's path for the generator's name; the generator is expected
    // in the same directory.
    std::string cmd = std::string(SOV3_BINARY).substr(0, std::string(SOV3_BINARY).rfind('/')) + "/genbattlemaps .";
    ASSERT_EQ(system(cmd.c_str()), 0);
    EXPECT_EQ(slurp("mountain7.d3m"), a);
    EXPECT_NE(slurp("mountain8.d3m"), a);
}

// A map written with its objects, flags and vegetation reads back the same,
// and the grid lies where the writer's grid lay.
TEST_F(BattleMaps, TheExtraBlockRoundTrips)
{
    batland = FIELD;
    makefield(64, 80);
    grid(60, 30);
    bgoriginx = 3;
    bgoriginz = 21;
    bgorient = -1;
    clearstatobjs();
    hghstatobj = 1;
    statobj[0] = {1.5f, 2.25f, 3.0f, 90.5f, 1.0f, 0.75f, -1, 13, 0, 0};
    statobj[1] = {4.125f, 0.0f, 60.0625f, 0.0f, 0.5f, 2.0f, -1, 26, 0, 0};
    // Flags written by hand have to be noted, or a later load would not know to clear them.
    NoteFlags(HFMAX, HFMAX);
    // Point (8, 23). With the origin x 3 it is 5 points in, squares 10 and 11. The origin z is 21
    // now but 22 after the load, so it ends up 1 point in, rows 2 and 3; in the writer's grid it
    // lay in rows 4 and 5.
    hfield.flags[3 + 5][22 + 1] = HF_BLOCKED;   // squares 10, 11 of rows 2, 3 once read
    hfield.flags[10][10] = HF_WALL | HF_SHADED;
    ResetMassBoxes();
    hghmassobj = 0;
    massobj[0] = {1, 0, 2, 45, 1, 1.5f, {0.1f, 0.2f, 0.3f, 0.4f}, 7};
    hghmassbox = 1;
    massbox[1] = {0, 1};
    masscells[3][4] = 1;
    statcells[1][2] = 1;
    notegrass();
    grassmap[63][79] = 1;
    std::string path = dir.path("test.d3m");
    SaveMap(path.c_str());
    AEMD(path.c_str(), 1);
    // Copies, because the next makefield overwrites the same global arrays.
    std::vector<float> heights(hfield.height[7], hfield.height[7] + 80);
    std::vector<uint8_t> cols(hfield.col, hfield.col + 64 * 80 * 4);

    // Shrinks the field and empties the object lists and the mask, so that the sizes, objects and
    // blocked squares found below must have come from the file.
    makefield(2, 2);
    clearstatobjs();
    ResetMassBoxes();
    hghmassobj = -1;
    bgclearall();
    LoadBattleMap(path.c_str(), 0, 0, 0);
    EXPECT_EQ(hfield.width, 64);
    EXPECT_EQ(hfield.depth, 80);
    EXPECT_EQ(std::vector<float>(hfield.height[7], hfield.height[7] + 80), heights);
    EXPECT_EQ(std::vector<uint8_t>(hfield.col, hfield.col + 64 * 80 * 4), cols);
    // The block keeps the grid's centre: 60 columns come back where they
    // were, 30 rows one point further (15 - 7 - 30 / 4).
    EXPECT_EQ(bgoriginx, 3);
    EXPECT_EQ(bgoriginz, 22);
    EXPECT_EQ(bgorient, -1);
    ASSERT_EQ(hghstatobj, 1);
    EXPECT_FLOAT_EQ(statobj[0].x, 1.5f);
    EXPECT_FLOAT_EQ(statobj[0].rot, 90.5f);
    EXPECT_FLOAT_EQ(statobj[1].x, 4.125f);
    EXPECT_FLOAT_EQ(statobj[1].z, 60.0625f);
    EXPECT_EQ(statobj[1].kind, 26);
    // The second object stands at x 4.125 and z 60.0625. With cells 16 points wide that is cell 0,
    // 3, and the value stored there is the object's index, 1.
    EXPECT_EQ(statbucket[0][3][0], 1) << "bucketed by its cell";
    EXPECT_EQ(hfield.flags[10][10], HF_WALL | HF_SHADED);
    ASSERT_EQ(hghmassobj, 0);
    EXPECT_FLOAT_EQ(massobj[0].ext[3], 0.4f);
    EXPECT_EQ(massobj[0].kind, 7);
    EXPECT_EQ(hghmassbox, 1);
    EXPECT_EQ(massbox[1].count, 1);
    EXPECT_EQ(masscells[3][4], 1);
    EXPECT_EQ(statcells[1][2], 1);
    EXPECT_EQ(grassmap[63][79], 1);
    for (int x = 9; x <= 11; x++)
        for (int y = 1; y <= 4; y++)
            EXPECT_EQ(bgmask[x * BGH + y] != 0, (x == 10 || x == 11) && (y == 2 || y == 3)) << x << "," << y;

    // A grid of another size is centred on the same point.
    grid(100, 50);
    LoadBattleMap(path.c_str(), 0, 0, 0);
    // A grid of w columns is w / 2 points wide, so its centre lies w / 4 from the origin. 3 + 15 =
    // 18, less 100 / 4 = 25, gives -7: a larger grid may begin outside the field. For the rows 22
    // + 7 = 29, less 50 / 4 = 12 in whole numbers, gives 17.
    EXPECT_EQ(bgoriginx, 3 + 15 - 25);
    EXPECT_EQ(bgoriginz, 22 + 7 - 12);
}

// A map may end after its colours, or carry a version 101 block without vegetation. Both still
// have to load, the first with a grid placed by the field's size and no flags.
TEST_F(BattleMaps, MapsWithoutOrWithAnOldBlock)
{
    batland = FIELD;
    grid(60, 30);
    makefield(40, 40);
    NoteFlags(HFMAX, HFMAX);
    hfield.flags[5][5] = HF_BLOCKED;
    std::string bare = dir.path("bare.d3m");
    SaveMap(bare.c_str());
    bgclearall();
    LoadBattleMap(bare.c_str(), 0, 0, 0);
    EXPECT_EQ(bgoriginx, 40 / 2 - 30 - 4);
    EXPECT_EQ(bgoriginz, 40 - 10);
    EXPECT_EQ(bgorient, 1);
    EXPECT_EQ(hfield.flags[5][5], 0) << "no block: no flags";
    for (int i = 0; i < BGW * BGH; i++) ASSERT_EQ(bgmask[i], 0);
    // The grid reaches beyond this small field: its points off the field
    // block nothing.
    EXPECT_EQ(squareflags(0, 0), 0);
    EXPECT_EQ(squareflags(59, 29), 0);

    // Version 101 ends after the flags.
    std::string old = dir.path("old.d3m");
    makefield(40, 40);
    SaveMap(old.c_str());
    // In order: 4488, the version, the grid's centre in x and z, its sign, the index of the last
    // object (-1 for none) and the check value that follows the objects.
    std::vector<int32_t> block = {4488, 101, 30, 25, 1, -1, 1234};
    writefile(old, block);
    FILE *f = fopen(old.c_str(), "ab");
    // Flags are stored column by column: 41 is 1 * 40 + 1, the point (1, 1).
    for (int i = 0; i < 40 * 40; i++) writeshort(i == 41 ? HF_BLOCKED : 0, f);
    writeint(1234, f);
    // A reader that expected the vegetation part of version 102 would take this int for its
    // beginning. Version 101 has to stop at the check value before it.
    writeint(77, f);  // not part of the map
    fclose(f);
    bgclearall();
    LoadBattleMap(old.c_str(), 0, 0, 0);
    EXPECT_EQ(bgoriginx, 30 - 15 - 15);
    EXPECT_EQ(hfield.flags[1][1], HF_BLOCKED);
}

// A damaged file must end the program with exit code 1 and a message that names the spot. Each row
// is right up to one value and wrong there, so it shows which check fires and that the earlier
// ones let good values through.
TEST_F(BattleMaps, DamagedMapsEndWithAMessage)
{
    batland = FIELD;
    grid(60, 30);
    struct Case {
        const char *what;
        // The object rows stop at the bad count, because nothing after it should be read. -1 is a
        // legal value there and means no objects, which is why the negative row uses -5.
        std::vector<int32_t> block;
        bool flags;
        const char *message;
    } cases[] = {
        {"check 1", {4488, 102, 30, 25, 1, -1, 999}, false, "GEMD: bad check 1"},
        {"check 2", {4488, 102, 30, 25, 1, -1, 1234}, true, "GEMD: bad check 2"},
        {"objects", {4488, 102, 30, 25, 1, 10000}, false, "GEMD: bad object count 10000"},
        {"negative objects", {4488, 102, 30, 25, 1, -5}, false, "GEMD: bad object count -5"},
    };
    for (const Case &c : cases) {
        std::string p = dir.path(std::string(c.what) + ".d3m");
        makefield(16, 16);
        SaveMap(p.c_str());
        writefile(p, c.block);
        // To reach the second check the first must pass, and the flags, one short per point, must
        // be complete. Then 4321 stands where 1234 belongs.
        if (c.flags) {
            FILE *f = fopen(p.c_str(), "ab");
            for (int i = 0; i < 16 * 16; i++) writeshort(0, f);
            writeint(4321, f);
            fclose(f);
        }
        // The load runs in a child process, which is the one that exits. The field and grid of
        // this process stay as they are, and the loop can go on.
        EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 0, 0), testing::ExitedWithCode(1), c.message) << c.what;
    }
    // Past the flags: the vegetation counts and the last check.
    struct Tail {
        // The first int says whether vegetation follows. With 0 the last check value comes next,
        // here the wrong 999. With 1 come the index of the last plant, -1 for none, and then the
        // box count.
        std::vector<int32_t> ints;
        const char *message;
    } tails[] = {
        {{0, 999}, "GEMD: bad check 3"},
        {{1, 15000}, "GEMD: bad massobj count 15000"},
        {{1, -1, 100}, "GEMD: bad massbox count 100"},
    };
    for (const Tail &t : tails) {
        std::string p = dir.path("tail.d3m");
        // The rounds share one file name and writefile appends, so the file of the round before is
        // removed first.
        remove(p.c_str());
        makefield(16, 16);
        SaveMap(p.c_str());
        writefile(p, {4488, 102, 30, 25, 1, -1, 1234});
        FILE *f = fopen(p.c_str(), "ab");
        for (int i = 0; i < 16 * 16; i++) writeshort(0, f);
        writeint(1234, f);
        fclose(f);
        writefile(p, t.ints);
        EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 0, 0), testing::ExitedWithCode(1), t.message);
    }
    EXPECT_EXIT(LoadBattleMap(dir.path("none.d3m").c_str(), 0, 0, 0), testing::ExitedWithCode(1),
                "LoadBattleMap: can't open file");
    std::string p = mappath("plain0.d3m");
    // The last two arguments ask for planting and colouring. Both need a battle province, so a
    // batland of -1 ends the program; loads with both at 0 don't ask for them.
    batland = -1;
    EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 1, 0), testing::ExitedWithCode(1), "LBM: plant, bad batland");
    EXPECT_EXIT(LoadBattleMap(p.c_str(), 0, 0, 1), testing::ExitedWithCode(1), "LBM: colorize, bad batland");
}

// Loading draws two numbers first and reseeds from them last, whatever it
// does in between.
TEST_F(BattleMaps, LoadingKeepsTheRandomSequence)
{
    batland = FIELD;
    grid(60, 30);
    for (int seed : {5, 1000, 0x3dff}) {
        for (const char *n : {"plain0.d3m", "hillfort.d3m"}) {
            seedrnd(seed);
            rngstaterec start = rngstate;
            // The order counts: r1 is the low part of the new seed and r2 the high part. Each is
            // below 4096, so the seed is at most 4095 + 4096 * 4095 = 16777215.
            int r1 = rnd(4096), r2 = rnd(4096);
            seedrnd(r1 + 4096 * r2);
            int want = peekrnd(100000);
            // Back to the state before the two draws, so that the load draws the same two numbers
            // itself.
            rngstate = start;
            // Planting and colouring are switched on, so that the work between the first draws and
            // the reseeding is there to disturb the sequence. The next number must be the same for
            // both maps, though one has far more scenery.
            LoadBattleMap(mappath(n).c_str(), 1, 1, 1);
            EXPECT_EQ(peekrnd(100000), want) << n << " " << seed;
        }
    }
}

TEST_F(BattleMaps, TheFieldFile)
{
    // Read and written again, the same bytes.
    std::string p = mappath("swamp.d3m");
    FILE *f = fopen(p.c_str(), "rb");
    GHF(f);
    fclose(f);
    std::string q = dir.path("again.d3m");
    SaveMap(q.c_str());
    std::string a = slurp(p), b = slurp(q);
    // SaveMap writes the field without the extra block, so its output is compared with the
    // beginning of the original file only.
    EXPECT_EQ(a.substr(0, b.size()), b);

    struct Case {
        // A side may have up to 1024 points. 1025 in either direction and a negative size are
        // refused, while an empty 0 x 0 field is accepted.
        int w, d;
        bool ok;
    } cases[] = {{1024, 3, true}, {3, 1024, true}, {1025, 3, false}, {3, 1025, false}, {-1, 3, false}, {0, 0, true}};
    for (const Case &c : cases) {
        std::string s = dir.path("size.d3m");
        FILE *o = fopen(s.c_str(), "wb");
        writeint(c.w, o);
        writeint(c.d, o);
        fclose(o);
        f = fopen(s.c_str(), "rb");
        if (c.ok) {
            GHF(f);
            EXPECT_EQ(hfield.width, c.w);
        } else {
            EXPECT_EXIT(GHF(f), testing::ExitedWithCode(1), "GetHfield, bad size") << c.w << "x" << c.d;
        }
        fclose(f);
    }
    // Leaves the field without storage, so that PHF has nothing to write and must end the program
    // with its message.
    hfield.col = nullptr;
    FHfM();
    InitHf();
    FILE *sink = fopen("/dev/null", "wb");
    EXPECT_EXIT(PHF(sink), testing::ExitedWithCode(1), "PHf: urk");
    fclose(sink);
    EXPECT_EXIT(SaveMap("/nonexistent/dir/x.d3m"), testing::ExitedWithCode(1), "SaveMap: can't open file");
}

// The vertex arrays of a field read again are those its heights make, when
// the same field comes back and when one height of it is changed; and when
// a height is changed after the read, as the editor does, and only its
// corner worked out again, the rest is still what the read gave.
TEST_F(BattleMaps, AFieldReadAgainHasTheArraysOfItsHeights)
{
    std::string changed = dir.path("changed.d3m");
    std::string bytes = slurp(mappath("swamp.d3m"));
    // The second byte of a four-byte float belongs to the low part of its mantissa. The height
    // changes only slightly and stays an ordinary number, so a reader that reuses earlier arrays
    // must compare closely to notice it.
    bytes[8 + 4 * 500 + 1] ^= 0x10;  // one height of the first columns
    spit(changed, bytes);
    // The vertex arrays take 32 bytes per point. They are copied into a string, since the next
    // update writes over them.
    auto arrays = [] { return std::string(static_cast<char *>(hfield.arrays), size_t(hfield.width) * size_t(hfield.depth) * 32); };
    // The sequence makes swamp return after another map, and then alternates it with its near
    // twin. Arrays kept from an earlier read and used for the wrong heights would show up here.
    for (bool edit : {false, true})
        for (const std::string &p : {mappath("swamp.d3m"), mappath("plain0.d3m"), mappath("swamp.d3m"), changed,
                                     mappath("swamp.d3m"), changed}) {
            FILE *f = fopen(p.c_str(), "rb");
            ASSERT_NE(f, nullptr) << p;
            GHF(f);
            fclose(f);
            ASSERT_GT(hfield.width * hfield.depth, 0);
            if (edit) {
                // The changed point has its neighbours inside the rectangle worked out again, so
                // values that depend on adjoining heights are renewed as well.
                hfield.height[1][1] += 3.0f;
                UpdateRect(0, 0, 3, 3);
            }
            // The lowest and highest values taken during the read describe the file's heights, so
            // they are compared only when no height was changed afterwards.
            if (!edit) {
                float low, high, readlow, readhigh;
                HfMinMax(&low, &high);
                HfReadMinMax(&readlow, &readhigh);
                EXPECT_EQ(readlow, low) << p;
                EXPECT_EQ(readhigh, high) << p;
            }
            // Must come before the arrays are copied: a read may leave them unfinished.
            // UpdateArrays then works everything out from the heights and serves as the reference.
            ReadyArrays();
            std::string got = arrays();
            UpdateArrays();
            EXPECT_EQ(got, arrays()) << p << (edit ? " edited" : "");
        }
}

// The field is a plane, so interpolation between points gives the plane's own value: at (3.5, 4)
// 0.875 - 0.5 = 0.375. Places off the field take the nearest usable point. In the last strip the
// fraction is dropped: (8.5, 11.5) gives the height of (8, 10), 0.75.
TEST_F(BattleMaps, GroundHeights)
{
    makefield(10, 12);
    struct Case {
        float x, z, h;
    } cases[] = {
        {3, 4, 0.25f * 3 - 0.125f * 4},
        {3.5f, 4, 0.25f * 3.5f - 0.5f},
        {-5, -5, 0},
        {50, 2, 0.25f * 8 - 0.25f},     // the far strip takes column w - 2
        {8.5f, 11.5f, 2.0f - 1.25f},
    };
    for (const Case &c : cases) EXPECT_FLOAT_EQ(HfHeight(c.x, c.z), c.h) << c.x << "," << c.z;
    float mn, mx;
    HfMinMax(&mn, &mx);
    // The plane is lowest at (0, 11), -1.375, and highest at (9, 0), 2.25. Both are corners, so
    // the search has to include the last row and column.
    EXPECT_FLOAT_EQ(mn, -0.125f * 11);
    EXPECT_FLOAT_EQ(mx, 0.25f * 9);
    makefield(1, 5);
    EXPECT_EQ(HfHeight(0, 0), 0.0f) << "too small a field to interpolate";
}

// Puts wall squares where a test wants them, with the grid's origin at 0 so that square (x, y)
// lies on point (x / 2, y / 2). Calling walls again starts afresh: makefield clears the old flags,
// and the battery list is emptied.
class FortWalls : public BattleMaps {
public:
    // A 60 x 30 grid on a field whose wall squares are those listed.
    void walls(std::initializer_list<std::pair<int, int>> squares)
    {
        makefield(64, 64);
        grid(60, 30);
        bgoriginx = 0;
        bgoriginz = 0;
        NoteFlags(HFMAX, HFMAX);
        for (auto [x, y] : squares) hfield.flags[x / 2][y / 2] |= HF_WALL | HF_BLOCKED;
        hghwalldef = -1;
    }
};

// Batteries are given out row by row, and along a row by rising x, until MAXWALLDEF stand. Here
// that is ten for twelve wall squares, so the squares at (40, 22) and (40, 24) get none.
TEST_F(FortWalls, BatteriesOnEverySecondWallSquare)
{
    // Twelve wall squares on even rows and columns, and odd ones beside them
    // that share their points.
    walls({{40, 2}, {40, 4}, {40, 6}, {40, 8}, {40, 10}, {42, 2}, {44, 2}, {40, 16}, {40, 18},
           {40, 20}, {40, 22}, {40, 24}});
    btlstate.fortkind = 3;
    fortwalls(5);
    ASSERT_EQ(hghwalldef, MAXWALLDEF - 1);
    int want[][2] = {{40, 2}, {42, 2}, {44, 2}, {40, 4}, {40, 6}, {40, 8}, {40, 10}, {40, 16}, {40, 18}, {40, 20}};
    for (int i = 0; i < MAXWALLDEF; i++) {
        EXPECT_EQ(walldef[i].x, want[i][0]) << i;
        EXPECT_EQ(walldef[i].y, want[i][1]) << i;
        EXPECT_EQ(walldef[i].weapon, 23);
        EXPECT_EQ(walldef[i].shots, 8);
    }
    // The list is full, so nothing is added and -1 comes back.
    EXPECT_EQ(addwalldef(1, 1, 23, 1), -1);

    walls({{40, 2}});
    btlstate.fortkind = 333;
    fortwalls(5);
    EXPECT_EQ(walldef[0].shots, 12);
    EXPECT_EQ(hghwalldef, 0);
    // One battery stands at index 0, so the new one gets index 1, which is returned. Negative
    // coordinates are raised to 0.
    EXPECT_EQ(addwalldef(-3, -7, 4, 2), 1);
    EXPECT_EQ(walldef[1].x, 0);
    EXPECT_EQ(walldef[1].y, 0);
}

// A nation's effects can replace the fort's usual battery with one or two weapons that have their
// own shots. With two, both stand on the same square, so the ten places are used up by the first
// five of the seven wall squares.
TEST_F(FortWalls, ANationsOwnBatteries)
{
    nationrow keep = nation[5];
    // Appends an effect to the nation's row. An id of 0 marks the end of the list, so the first
    // such slot is the free one.
    auto give = [](int id, int v) {
        int i = 0;
        while (nation[5].fxid[i] != 0) i++;
        nation[5].fxid[i] = (int16_t)id;
        nation[5].fxval[i] = v;
    };
    give(LFX_BATTERY1, 100);
    give(LFX_BATTERYSHOTS1, 3);
    give(LFX_BATTERY2, 101);
    give(LFX_BATTERYSHOTS2, 5);
    walls({{40, 2}, {40, 4}, {40, 6}, {40, 8}, {40, 10}, {40, 12}, {40, 14}});
    btlstate.fortkind = 3;
    fortwalls(5);
    ASSERT_EQ(hghwalldef, MAXWALLDEF - 1);
    for (int i = 0; i < MAXWALLDEF; i++) {
        // i / 2 steps the square and i % 2 the weapon: entries 4 and 5 both stand at y 6, the
        // first with weapon 100 and 3 shots, the second with 101 and 5.
        EXPECT_EQ(walldef[i].y, 2 + 2 * (i / 2)) << "five squares, two each";
        EXPECT_EQ(walldef[i].weapon, i % 2 ? 101 : 100);
        EXPECT_EQ(walldef[i].shots, i % 2 ? 5 : 3);
    }
    // Without the second pair only the first battery stands.
    nation[5] = keep;
    // The row was just restored, so this fills the same first free slot as before and no effect of
    // the second battery is left.
    give(LFX_BATTERY1, 100);
    give(LFX_BATTERYSHOTS1, 3);
    walls({{40, 2}});
    fortwalls(5);
    EXPECT_EQ(hghwalldef, 0);
    // The nation table is shared by the whole process, so the original row goes back before the
    // test ends.
    nation[5] = keep;
}

}  // namespace
