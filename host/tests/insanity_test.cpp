// Insane commanders and the orders they choose.
#include <gtest/gtest.h>

#include "battle/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "host/afflict.h"
#include "host/insanity.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

class Insanity : public HostWorld {
public:
    int t = 0;
    void SetUp() override
    {
        HostWorld::SetUp();
        t = newtype();
    }
    static int acted(int u) { return unitfx(u, UFX_ACTEDINSANE); }
};

TEST_F(Insanity, WhoActsInsanelyThisTurn)
{
    using draws::ge;
    using draws::lt;
    struct Case {
        const char *name;
        bool commander;
        int insanity;
        uint32_t aff;
        std::vector<draws::want> draw;
        int acts;
    } cases[] = {
        {"sane", true, 0, 0, {}, 0},
        {"acts", true, 30, 0, {lt(100, 30)}, 1},
        {"keeps his wits", true, 30, 0, {ge(100, 30)}, 0},
        {"feebleminded: drawn for, but no order of his own", true, 30, AFF_FEEBLEMIND, {lt(100, 30)}, 0},
        {"a troop is never drawn for", false, 30, 0, {}, 0},
    };
    for (const Case &k : cases) {
        fresh();
        t = newtype();
        int u = k.commander ? body(newcom(t, 1, 2)) : newunit(t, 1, 2);
        if (k.insanity) addunitfx(u, UFX_INSANE, k.insanity, 1);
        addunitfx(u, UFX_ACTEDINSANE, 2, 1);  // last turn's
        unit[u].aff = k.aff;
        ASSERT_TRUE(draws::seek(k.draw)) << k.name;
        EXPECT_EQ(draws::count(host_insanity), int(k.draw.size())) << k.name;
        EXPECT_EQ(acted(u), k.acts) << k.name;
    }
}

TEST_F(Insanity, TheDeadKeepTheirMarkAndSquadsAreMended)
{
    int c = newcom(t, 1, 2);
    int sqd = givesquad(c, 0);
    int away = newtroop(t, 1, 3, sqd), with = newtroop(t, 1, 2, sqd);
    int dead = newunit(t, 1, 2, 0);
    addunitfx(dead, UFX_ACTEDINSANE, 1, 1);
    host_insanity();
    EXPECT_EQ(acted(dead), 1);
    EXPECT_EQ(unit[away].snr, -1);
    EXPECT_EQ(unit[with].snr, sqd);
    EXPECT_NE(logtext().find("host: insanity\n"), std::string::npos);
}

}  // namespace
