// Giving and curing permanent afflictions.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/content/fxids.h"
#include "core/tests/createworld.h"
#include "core/rules/afflict.h"
#include "host/tests/draws.h"

namespace {

class Afflict : public CreateWorld {
public:
    // The afflictions that each of n fresh units of the type gets from one
    // call, with how often each came.
    std::map<uint32_t, int> outcomes(int type, void (*give)(int, int), int kind, int n = 300)
    {
        std::map<uint32_t, int> seen;
        for (int i = 0; i < n; i++) {
            int u = newunit(type, 1, 2);
            give(u, kind);
            seen[unit[u].aff]++;
        }
        return seen;
    }
    static std::set<uint32_t> keys(const std::map<uint32_t, int> &m)
    {
        std::set<uint32_t> k;
        for (auto &[a, n] : m) k.insert(a);
        return k;
    }
};

TEST_F(Afflict, CommonSetByKind)
{
    int t = newtype(), brave = newtype(), rider = newtype(10, MF_MOUNTED);
    monster[brave].mor = 25;
    struct Case {
        int type, kind;
        std::set<uint32_t> want;
    } cases[] = {
        {t, 1, {AFF_FRIGHT, AFF_LOSTEYE, AFF_MUTE}},
        {t, 2, {AFF_FRIGHT, AFF_CHESTWOUND, AFF_NEVERHEAL}},
        {t, 3, {AFF_FRIGHT, AFF_WEAKENED}},
        {t, 4, {AFF_FRIGHT, AFF_LIMP}},
        {brave, 3, {0, AFF_WEAKENED}},  // too brave to be frightened
        {rider, 4, {AFF_FRIGHT}},
        {t, 9, {0, AFF_FRIGHT}},
        {t, 0, {AFF_FRIGHT, AFF_LOSTEYE, AFF_MUTE, AFF_CHESTWOUND, AFF_NEVERHEAL, AFF_WEAKENED, AFF_LIMP}},
    };
    for (const Case &k : cases) EXPECT_EQ(keys(outcomes(k.type, randaff, k.kind)), k.want) << k.type << " " << k.kind;
    auto frights = outcomes(brave, randaff, 3, 1000);
    EXPECT_GT(frights[0], 120);  // one in five
    EXPECT_LT(frights[0], 280);
}

TEST_F(Afflict, Eyes)
{
    int t = newtype(), eyeless = newtype(), manyeyed = newtype();
    typefx(eyeless, UFX_EYES, -2);
    typefx(manyeyed, UFX_EYES, 6);
    EXPECT_FALSE(keys(outcomes(eyeless, randaff, 1)).count(AFF_LOSTEYE));
    // Eight eyes: an open d10 must beat 8 before one is lost.
    auto many = outcomes(manyeyed, randaff, 1, 1000);
    EXPECT_GT(many[AFF_LOSTEYE], 30);  // about 80: 40 % tries, 20 % of them lose
    EXPECT_LT(many[AFF_LOSTEYE], 140);
    // One eye lost already: half of the second losses blind, half do nothing.
    int blind = 0, same = 0;
    for (int i = 0; i < 400; i++) {
        int u = newunit(t, 1, 2);
        unit[u].aff = AFF_LOSTEYE;
        randaff(u, 1);
        blind += unit[u].aff == (AFF_LOSTEYE | AFF_BLIND);
        same += unit[u].aff == AFF_LOSTEYE;
    }
    EXPECT_GT(blind, 40);
    EXPECT_GT(same, 40);
}

TEST_F(Afflict, RarerSetByKind)
{
    int t = newtype(), rider = newtype(10, MF_MOUNTED), tree = newtype(10, MF_IMMOBILE),
        armless = newtype(), twoheads = newtype(), golem = newtype(10, MF_INANIMATE);
    typefx(armless, UFX_ITEMSLOTS, 0x3000);
    typefx(twoheads, UFX_ITEMSLOTS, 0x3186);
    monster[golem].mor = 50;
    struct Case {
        int type, kind;
        std::set<uint32_t> want;
    } cases[] = {
        {t, 1, {AFF_FEEBLEMIND, AFF_BLIND}},
        {t, 2, {AFF_DISEASED}},
        {t, 3, {AFF_LOSTARM}},
        {t, 4, {AFF_CRIPPLED}},
        {rider, 4, {AFF_WEAKENED}},
        {tree, 4, {0}},
        {armless, 3, {0}},
        {twoheads, 1, {AFF_FEEBLEMIND, AFF_LOSTHEAD}},
        {golem, 1, {AFF_FEEBLEMIND, AFF_LOSTHEAD | AFF_BLIND | AFF_MUTE | AFF_FEEBLEMIND}},
    };
    for (const Case &k : cases) EXPECT_EQ(keys(outcomes(k.type, randaff2, k.kind)), k.want) << k.type << " " << k.kind;
}

TEST_F(Afflict, BodyPartsGoToTheSetTheirRulesName)
{
    // A Hydra loses heads among the common wounds, a Kraken its tentacles
    // among the grave ones.
    for (int type : {91, 438}) {
        bool common = type == 91;
        auto a = outcomes(type, randaff, 3, 400), b = outcomes(type, randaff2, 3, 400);
        EXPECT_EQ(a.count(AFF_LOSTPART), common ? 1u : 0u) << type;
        EXPECT_EQ(b.count(AFF_LOSTPART), common ? 0u : 1u) << type;
    }
}

TEST_F(Afflict, Cures)
{
    int t = newtype();
    const uint32_t all = AFF_FRIGHT | AFF_FEEBLEMIND | AFF_DISEASED | AFF_CRIPPLED | AFF_BLIND | AFF_LOSTEYE |
                         AFF_WEAKENED | AFF_MUTE | AFF_CHESTWOUND | AFF_LOSTARM | AFF_LOSTPART | AFF_LOSTHEAD |
                         AFF_NEVERHEAL | AFF_STARVING | AFF_CURSED;
    int limps = 0, oneeyed = 0;
    for (int i = 0; i < 300; i++) {
        int u = newunit(t, 1, 2, i % 2);  // the dead are cured as well
        unit[u].aff = all;
        cureaffs(u);
        uint32_t a = unit[u].aff;
        EXPECT_EQ(a & (AFF_FRIGHT | AFF_FEEBLEMIND), 0u);
        EXPECT_EQ(a & (AFF_NEVERHEAL | AFF_STARVING | AFF_CURSED), AFF_NEVERHEAL | AFF_STARVING | AFF_CURSED);
        // A cripple who mends still limps; a blind one who mends has one eye.
        if (!(a & AFF_CRIPPLED)) {
            EXPECT_TRUE(a & AFF_LIMP);
        }
        if (!(a & AFF_BLIND)) {
            EXPECT_TRUE(a & AFF_LOSTEYE);
        }
        limps += (a & AFF_LIMP) != 0;
        oneeyed += !(a & AFF_BLIND);
    }
    EXPECT_GT(limps, 180);   // three in four
    EXPECT_GT(oneeyed, 180);
    // A limp alone heals with 25, a lost eye alone with 25.
    int healed = 0;
    for (int i = 0; i < 400; i++) {
        int u = newunit(t, 1, 2);
        unit[u].aff = AFF_LIMP;
        cureaffs(u);
        healed += unit[u].aff == 0;
    }
    EXPECT_GT(healed, 60);
    EXPECT_LT(healed, 140);
}


// Every affliction healaff knows, in its order, with its chance.
struct healcase {
    const char *name;
    uint32_t aff;
    int pct;
};
constexpr healcase healrows[] = {
    {"battle fright", AFF_FRIGHT, 50},    {"feebleminded", AFF_FEEBLEMIND, 25}, {"diseased", AFF_DISEASED, 50},
    {"crippled", AFF_CRIPPLED, 25},       {"blind", AFF_BLIND | AFF_LOSTEYE, 25}, {"one eye", AFF_LOSTEYE, 50},
    {"weakened", AFF_WEAKENED, 50},       {"mute", AFF_MUTE, 25},               {"body part", AFF_LOSTPART, 25},
    {"arm", AFF_LOSTARM, 25},             {"head", AFF_LOSTHEAD, 15},           {"chest wound", AFF_CHESTWOUND, 50},
    {"limp", AFF_LIMP, 50},               {"never healing", AFF_NEVERHEAL, 10},
};

TEST_F(Afflict, HealaffRowByRow)
{
    int t = newtype();
    for (const healcase &h : healrows) {
        // The blind get the second eye back only: one stays lost.
        uint32_t healed = h.aff == (AFF_BLIND | AFF_LOSTEYE) ? AFF_LOSTEYE : 0;
        for (bool lucky : {true, false}) {
            int u = newunit(t, 1, 2);
            unit[u].aff = h.aff | AFF_CURSED;  // a curse is not healed and costs no draw
            ASSERT_TRUE(draws::seek({lucky ? draws::lt(100, h.pct) : draws::ge(100, h.pct)}));
            int got = -1;
            EXPECT_EQ(draws::count([&] { got = healaff(u); }), 1) << h.name;
            EXPECT_EQ(got, lucky ? 1 : 0) << h.name;
            EXPECT_EQ(unit[u].aff, (lucky ? healed : h.aff) | AFF_CURSED) << h.name << " " << lucky;
            // The chance is the row's: one point less would not have healed.
            ASSERT_TRUE(draws::seek({draws::eq(100, h.pct)}));
            unit[u].aff = h.aff;
            EXPECT_EQ(healaff(u), 0) << h.name;
        }
    }
}

TEST_F(Afflict, HealaffTriesInOrderUpToTheFirstSuccess)
{
    int t = newtype();
    int u = newunit(t, 1, 2);
    // Every affliction: the first three chances fail, the fourth (crippled)
    // heals and no more is drawn.
    uint32_t all = 0;
    for (const healcase &h : healrows) all |= h.aff;
    unit[u].aff = all;
    ASSERT_TRUE(draws::seek({draws::ge(100, 50), draws::ge(100, 25), draws::ge(100, 50), draws::lt(100, 25)}));
    EXPECT_EQ(draws::count([&] { EXPECT_EQ(healaff(u), 1); }), 4);
    EXPECT_EQ(unit[u].aff, all & ~AFF_CRIPPLED);
    // A blind unit that keeps its blindness is not drawn for the lost eye.
    unit[u].aff = AFF_BLIND | AFF_LOSTEYE | AFF_LIMP;
    ASSERT_TRUE(draws::seek({draws::ge(100, 25), draws::lt(100, 50)}));
    EXPECT_EQ(draws::count([&] { EXPECT_EQ(healaff(u), 1); }), 2);
    EXPECT_EQ(unit[u].aff, AFF_BLIND | AFF_LOSTEYE);
    // Nothing to heal, or no such unit: no draw.
    for (int who : {u, -1, MAXUNITS}) {
        if (who == u) unit[u].aff = AFF_STARVING | AFF_CURSED | AFF_BROKENARMOR;
        EXPECT_EQ(draws::count([&] { EXPECT_EQ(healaff(who), 0); }), 0) << who;
    }
}

TEST_F(Afflict, HealaffGivesBackWhatItemsBestow)
{
    int c = newcom(newtype(), 1, 2);
    int it = newitem(1);
    item[it].ab[0] = 1u << 3;
    com[c].items[0] = int16_t(it);
    unit[body(c)].aff = AFF_LIMP;
    ASSERT_TRUE(draws::seek({draws::ge(100, 50)}));
    EXPECT_EQ(healaff(body(c)), 0);
    EXPECT_EQ(unit[body(c)].ben, 1u << 3);
}

TEST_F(Afflict, CureallMayStopWithAfflictionsLeft)
{
    int t = newtype();
    int u = newunit(t, 1, 2);
    // cureaffs leaves a never healing wound alone; the one healaff after it
    // fails, and the cure ends there.
    unit[u].aff = AFF_NEVERHEAL | AFF_STARVING;
    ASSERT_TRUE(draws::seek({draws::ge(100, 10)}));
    EXPECT_EQ(draws::count([&] { cureall(u); }), 1);
    EXPECT_EQ(unit[u].aff, AFF_NEVERHEAL | AFF_STARVING);
    // Healed, the next call finds nothing and draws nothing.
    ASSERT_TRUE(draws::seek({draws::lt(100, 10)}));
    EXPECT_EQ(draws::count([&] { cureall(u); }), 1);
    EXPECT_EQ(unit[u].aff, AFF_STARVING);
    cureall(-1);
}

}  // namespace
