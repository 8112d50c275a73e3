/*
 * Fills the global map state (geo, land, mapinfo), writes it out with cmf and reads it back with
 * readmapfile, comparing what returns with what went in. The reader is called once per mode, since
 * geometry, header and scenario names are each read in a call of their own. Between writing and
 * reading the globals are cleared, so that a match can only come from the file.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/state/gameinfo.h"
#include "core/state/terrain.h"
#include "world/maps/nbors.h"
#include "world/tests/mapworld.h"

using MapWriter = MapWorld;

namespace {
// The list ends at the first entry that is not positive, or after 20. As a set it compares without
// regard to the order in which the neighbours were added.
std::set<int> nborset(int l)
{
    std::set<int> s;
    for (int i = 0; i < 20 && geo[l].nbor[i] > 0; i++) s.insert(geo[l].nbor[i]);
    return s;
}
}  // namespace

TEST_F(MapWriter, WrittenMapsReadBackAsTheyWere)
{
    const int n = 40;
    nbrlands = n;
    uint32_t s = 99;
    // The fixed seed gives the same links on each run. The upper bits are used because the low
    // bits of such a generator repeat quickly. Each link is added both ways, which the count of
    // pairs below relies on.
    for (int k = 0; k < 150; k++) {
        s = s * 1103515245u + 12345u;
        int a = 1 + int(s >> 16) % n;
        s = s * 1103515245u + 12345u;
        int b = 1 + int(s >> 16) % n;
        if (a == b) continue;
        addnbor(a, b);
        addnbor(b, a);
    }
    for (int l = 1; l <= n; l++) geo[l].spec = uint32_t(l * 37) | (l % 7 == 0 ? GEO_BORDERMOUNT : 0);
    // Quotes and # would break the file's syntax, so each comes back as one space: the quote,
    // space and # before the 1 become three spaces.
    strcpy(land[3].name, "Bob \"the\" #1");
    strcpy(land[4].name, "Plain");
    std::set<int> before[n + 1];
    uint32_t spec[n + 1];
    for (int l = 1; l <= n; l++) {
        before[l] = nborset(l);
        spec[l] = geo[l].spec;
    }

    std::string path = dir.path("local") + "/w.map";
    cmf(path.c_str(), "pic.tga");
    std::string text = slurp(path);
    EXPECT_NE(text.find("#sov2title A map based on pic.tga.\n"), std::string::npos);
    EXPECT_NE(text.find("#description \"A newly created map.\"\n"), std::string::npos);
    EXPECT_NE(text.find("#sovversion 175\n"), std::string::npos);
    EXPECT_NE(text.find("#wraparound\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Every pair once, the lower number first.
    std::set<std::pair<int, int>> pairs;
    std::istringstream lines(text);
    std::string line;
    int written = 0;
    while (std::getline(lines, line)) {
        int a, b;
        if (sscanf(line.c_str(), "#neighbour %d %d", &a, &b) != 2) continue;
        written++;
        EXPECT_LT(a, b) << line;
        pairs.insert({a, b});
    }
    // Equal counts mean that no pair was written twice. Each pair stands in the sets of both its
    // provinces, hence the factor of 2 below.
    EXPECT_EQ(written, int(pairs.size()));
    size_t links = 0;
    for (int l = 1; l <= n; l++) links += before[l].size();
    EXPECT_EQ(pairs.size() * 2, links);

    memset(geo, 0, sizeof geo);
    memset(land[3].name, 0, sizeof land[3].name);
    EXPECT_EQ(readmapfile("", "w.map", MAPGEOMETRY), 1);
    for (int l = 1; l <= n; l++) {
        EXPECT_EQ(nborset(l), before[l]) << l;
        EXPECT_EQ(geo[l].spec, spec[l]) << l;
    }
    EXPECT_EQ(readmapfile("", "w.map", MAPHEADER), 1);
    EXPECT_STREQ(mapinfo.title, "A map based on pic.tga.");
    EXPECT_STREQ(mapinfo.imagefile, "pic.tga");
    EXPECT_STREQ(mapinfo.descr, "A newly created map.");
    readmapfile("", "w.map", MAPEDITSCENARIO);
    EXPECT_STREQ(land[3].name, "Bob  the   1");
    EXPECT_STREQ(land[4].name, "Plain");
}

TEST_F(MapWriter, TitlesAndDescriptionsWithQuotesAndCommandsStayWhole)
{
    nbrlands = 2;
    strcpy(mapinfo.title, "My #1 map");
    // If the reader took the quoted #terrain for a command, province 5 would get the spec 4. It
    // must still be 0 at the end.
    strcpy(mapinfo.descr, "Said \"hello\" to #terrain 5 4 twice");
    mapinfo.textcol[0] = 0.5f;
    mapinfo.textcol[1] = mapinfo.textcol[2] = mapinfo.textcol[3] = 1;
    gameinfo.wraparound = 0;
    std::string path = dir.path("local") + "/t.map";
    cmf(path.c_str(), "t.rgb");
    EXPECT_EQ(slurp(path).find("#wraparound"), std::string::npos);
    clearmapinfo();
    readmapfile("", "t.map", MAPHEADER);
    readmapfile("", "t.map", MAPGEOMETRY);
    EXPECT_STREQ(mapinfo.title, "My  1 map");
    EXPECT_STREQ(mapinfo.descr, "Said  hello  to  terrain 5 4 twice");
    EXPECT_FLOAT_EQ(mapinfo.textcol[0], 0.5f);
    EXPECT_EQ(geo[5].spec, 0u);
    EXPECT_EXIT(cmf(dir.path("nodir/x.map").c_str(), "t.rgb"), testing::ExitedWithCode(1), "cmf: can't create file");
}
