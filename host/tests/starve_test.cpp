// Supply against usage in every province, and the siege counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules/supply.h"
#include "core/state/terrain.h"
#include "core/rules/afflict.h"
#include "host/bodies/starve.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

constexpr int P = 2, N = 1;
constexpr const char *BADLY = "Your troops in Land2 are starving badly due to lack of supplies. The troops must get "
                              "more supplies or they will surely die.";
constexpr const char *STILL = "Your troops in Land2 are starving due to lack of supplies.";
constexpr const char *STARTING = "Your troops in Land2 are starting to starve due to lack of supplies.";
constexpr const char *SEVERE = "There is a severe lack of supplies in Land2. All kind of diseases are flourishing "
                               "among the troops and it is probably too late to save them from dying.";
constexpr const char *LACK = "There is a lack of supplies in Land2. Diseases are afflicting the troops.";

class Starve : public HostWorld {
public:
    int t = 0, base = 0;
    void SetUp() override
    {
        HostWorld::SetUp();
        world();
    }
    // Province 2 held by nation 1 with no people: it feeds a few.
    void world()
    {
        fresh();
        t = newtype(1000);  // size 2: each eats one
        land[P].owner = land[P].castle = N;
        land[P].pop = 0;
        base = gs(P, N, 1);
        ASSERT_GT(base, 0);
    }
    // Enough troops of nation n to eat more than the supply by the share c
    // in per cent (c × supply / 100 more), k of them starving already.
    std::vector<int> troops(int count, int starving, int n = N)
    {
        std::vector<int> v;
        for (int i = 0; i < count; i++) {
            int u = newunit(t, n, P, 1000);
            if (i < starving) unit[u].aff = AFF_STARVING;
            v.push_back(u);
        }
        return v;
    }
};

TEST_F(Starve, OneUnit)
{
    using draws::eq;
    using draws::ge;
    using draws::lt;
    // The unit's first draw is its chance: hit (below c) or not; the rest
    // follow from it.
    struct Case {
        const char *name;
        uint32_t aff;
        bool native, hit;
        std::vector<draws::want> then;
        uint32_t want;
        int hplost;
        const char *report;
    };
    const Case cases[] = {
        {"spared", 0, false, false, {}, 0, 0, nullptr},
        {"starts to starve", 0, false, true, {ge(100, 10)}, AFF_STARVING, 0, STARTING},
        {"starts, falls ill, unhurt", 0, false, true, {lt(100, 10), eq(2, 0)}, AFF_STARVING | AFF_DISEASED, 0,
         STARTING},
        {"starts, falls ill, hurt", 0, false, true, {lt(100, 10), eq(2, 1), ge(1000, 2)},
         AFF_STARVING | AFF_DISEASED, 1, STARTING},
        {"starving, hurt", AFF_STARVING, false, true, {eq(3, 2), ge(1000, 2), ge(100, 50)}, AFF_STARVING, 2, LACK},
        {"starving, falls ill", AFF_STARVING, false, true, {eq(3, 0), lt(100, 50)}, AFF_STARVING | AFF_DISEASED, 0,
         LACK},
        {"starving and ill, hurt more", AFF_STARVING | AFF_DISEASED, false, true,
         {eq(3, 1), ge(1000, 2), lt(100, 50), eq(5, 4), ge(1000, 2)}, AFF_STARVING | AFF_DISEASED, 5, LACK},
        {"spared in its own terrain", 0, true, false, {}, 0, 0, nullptr},
        {"starts in its own terrain", 0, true, true, {ge(100, 10)}, AFF_STARVING, 0, STARTING},
    };
    // Mouths beyond the supply of 10: c = 10, 50, and 90 at most.
    for (auto [extra, c] : {std::pair{1, 10}, {5, 50}, {30, 90}}) {
        for (const Case &k : cases) {
            world();
            ASSERT_EQ(base, 10);
            int ty = k.native ? newtype(1000, MF_FORESTSURVIVAL) : t;
            if (k.native) geo[P].spec |= GEO_FOREST;
            int u = newunit(ty, N, P, 1000);
            unit[u].aff = k.aff;
            // The other mouths are commanders' own bodies: they eat but do
            // not starve. Beings that need not eat count for nothing.
            for (int i = 0; i < base + extra - 1; i++) newcom(t, N, P);
            newunit(newtype(1000, MF_NEEDNOTEAT), N, P, 1000);
            int sides = k.native ? 400 : 100;
            std::vector<draws::want> draw = {k.hit ? lt(sides, c) : ge(sides, c)};
            draw.insert(draw.end(), k.then.begin(), k.then.end());
            ASSERT_TRUE(draws::seek(draw)) << k.name;
            EXPECT_EQ(draws::count(host_starve), int(draw.size())) << k.name << " c " << c;
            EXPECT_EQ(unit[u].aff, k.want) << k.name << " c " << c;
            EXPECT_EQ(unit[u].hp, 1000 - k.hplost) << k.name << " c " << c;
            std::vector<std::string> told = reports(N);
            if (k.report) EXPECT_EQ(told, std::vector<std::string>{k.report}) << k.name;
            else EXPECT_TRUE(told.empty()) << k.name;
            char line[120];
            snprintf(line, sizeof line, "  land Land2 sup10 usage%d c%d starv%d affs%d\n", base + extra, c,
                     k.hit && !k.aff, k.hit && k.aff);
            EXPECT_NE(logtext().find(line), std::string::npos) << k.name << "\n" << line;
        }
    }
}

TEST_F(Starve, TheReports)
{
    using draws::ge;
    using draws::lt;
    // Each troop's fate in unit order: s starts to starve, w (starving
    // already) is worse off, - spared (in its own terrain, where that is
    // likely). Commanders make up the mouths for a chance of 90.
    struct Case {
        const char *fates;
        const char *report;
    } cases[] = {
        {"ssssss------", STARTING},  // five or more, but not all but two
        {"ssssssssss--", BADLY},
        {"sssss-------", STARTING},
        {"sssssssssss", BADLY},
        {"ssss", STARTING},
        {"-w----------", LACK},
        {"ws", LACK},                // both kinds: none of the first reports
        {"wwwww-------", LACK},
        {"wwwwwwwwww--", SEVERE},
        {"wwwww", SEVERE},
        {"wwwwws------", LACK},
        {"------------", nullptr},
    };
    for (const Case &k : cases) {
        world();
        int native = newtype(1000, MF_FORESTSURVIVAL);
        geo[P].spec |= GEO_FOREST;
        std::vector<draws::want> draw;
        int n = 0;
        for (const char *f = k.fates; *f; f++, n++) {
            int u = newunit(*f == '-' ? native : t, N, P, 1000);
            if (*f == '-') {
                draw.push_back(ge(400, 90));
            } else if (*f == 's') {
                draw.insert(draw.end(), {lt(100, 90), ge(100, 10)});
            } else {
                unit[u].aff = AFF_STARVING;
                draw.insert(draw.end(), {lt(100, 90), ge(3, 1), ge(1000, 2), draws::any(100)});
            }
        }
        for (int i = n; i < 19; i++) newcom(t, N, P);
        ASSERT_TRUE(draws::seek(draw)) << k.fates;
        rngstaterec from = rngstate;
        host_starve();
        EXPECT_EQ(draws::since(from), int(draw.size())) << k.fates;
        std::vector<std::string> told = reports(N);
        if (k.report) EXPECT_EQ(told, std::vector<std::string>{k.report}) << k.fates;
        else EXPECT_TRUE(told.empty()) << k.fates;
    }
}

TEST_F(Starve, SupplyEnoughEndsStarvation)
{
    // Exactly as much as is eaten: nobody starves any longer, commanders
    // and the dead included; nothing is drawn.
    std::vector<int> v = troops(8, 8);
    int c = newcom(t, N, P);
    unit[body(c)].aff = AFF_STARVING | AFF_LIMP;
    int dead = newunit(t, N, P, 0);
    unit[dead].aff = AFF_STARVING;
    int other = newunit(t, 3, P, 1000);
    unit[other].aff = AFF_STARVING;
    land[P].castle = int8_t(N);
    ASSERT_EQ(supused(P, N), base - 1);
    newunit(t, N, P, 1000);
    ASSERT_EQ(supused(P, N), base);
    EXPECT_EQ(draws::count(host_starve), 0);
    for (int u : v) EXPECT_EQ(unit[u].aff, 0u);
    EXPECT_EQ(unit[body(c)].aff, AFF_LIMP);
    EXPECT_EQ(unit[dead].aff, 0u);
    EXPECT_EQ(unit[other].aff, AFF_STARVING);  // another nation's
    EXPECT_NE(logtext().find("  10 troops recovered in Land2\n"), std::string::npos);
    EXPECT_TRUE(reports(N).empty());
}

TEST_F(Starve, OwnerThenHolderPillageForTheOwnerOnly)
{
    // Nation 1 owns the province, nation 2 holds its fortress.
    land[P].castle = 2;
    land[P].pillage = 4;
    kingdom[N].aibonus = 50;
    int own = gs(P, N, 1), held = gs(P, 2, 1);
    // Their commanders eat 30 each and are never drawn for.
    for (int i = 0; i < 30; i++) newcom(t, 2, P);
    for (int i = 0; i < 30; i++) newcom(t, N, P);
    EXPECT_EQ(draws::count(host_starve), 0);
    EXPECT_EQ(land[P].pillage, 0);
    std::string log = logtext();
    char a[100], b[100];
    snprintf(a, sizeof a, "  land Land2 sup%d usage30 ", (own + 4) * 150 / 100);
    snprintf(b, sizeof b, "  land Land2 sup%d usage30 ", held);
    size_t pa = log.find(a), pb = log.find(b);
    ASSERT_NE(pa, std::string::npos) << log;
    ASSERT_NE(pb, std::string::npos) << log;
    EXPECT_LT(pa, pb);
}

TEST_F(Starve, SiegeCounters)
{
    land[3].castle = 2;
    land[3].siege = 98;
    land[4].siege = 40;
    land[5].castle = 1;
    land[5].siege = 0;
    host_starve();
    EXPECT_EQ(land[3].siege, 99);
    EXPECT_EQ(land[4].siege, 0);  // the owner holds it again
    EXPECT_EQ(land[5].siege, 1);
    host_starve();
    EXPECT_EQ(land[3].siege, 99);
    EXPECT_NE(logtext().find("host: starve\n"), std::string::npos);
}

}  // namespace
