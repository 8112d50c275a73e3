// Forging magic items: whether a commander can forge an item and at what
// price, and what a computer player's mages choose to forge.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/tests/aiworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/state/gamelists.h"
#include "host/tests/draws.h"
#include "core/rules/gemcosts.h"

namespace {

constexpr int N = 3;
constexpr int ORD_FORGE = 11;

// Sets up a smith who only just qualifies: fire 3 against main level 3, Construction 4 against
// item level 2, so one small change in a test tips the result. The members are public because the
// case lambdas reach them from outside the class.
class Forge : public AiWorld {
public:
    // Copies of global tables that the tests overwrite; TearDown puts them back so later tests see
    // the original rows.
    std::unique_ptr<itemrow[]> kept{new itemrow[MAXITEM]};
    uint8_t keptplay[MAXITEMS];
    int smith = -1, it = -1;
    void SetUp() override
    {
        AiWorld::SetUp();
        memcpy(kept.get(), item, sizeof item);
        memcpy(keptplay, itemsinplay, sizeof itemsinplay);
        // An order is taken only when its score beats the commander's best so far, so a leftover
        // best could block the forging order.
        for (int32_t &b : aibest) b = 0;
        line(2);
        prov(1, N, 100);
        land[1].lab = 1;
        smith = newcom(newtype(), N, 1);
        com[smith].paths[PATH_FIRE] = 3;
        spellstuff[N].research.level[3] = 4;  // Construction
        kingdom[N].treasury[PATH_FIRE] = 100;
        // -1 marks an empty store entry; the number of filled ones decides whether forging is
        // tried.
        for (int16_t &s : kingdom[N].store) s = -1;
        it = newitem(ICLASS_MISC);
        item[it].mainpath = PATH_FIRE;
        item[it].mainlevel = 3;  // 15 gems
        item[it].secondarypath = -1;
        item[it].constlevel = 2;
    }
    void TearDown() override
    {
        memcpy(item, kept.get(), sizeof item);
        memcpy(itemsinplay, keptplay, sizeof itemsinplay);
        AiWorld::TearDown();
    }
};

struct ForgeCase {
    const char *name;
    std::function<void(Forge &f)> setup;
    // want is 1 when he may forge, -1 when path or Construction falls short, -2 for a unique item
    // already in play, -3 for too few gems. The price is still filled in for -2 and -3, but is 0
    // for -1.
    int want, price;
};

// Prices start at 15 and round down: the enchantment gives 15 / 2 = 7, a bonus of 40 gives 15 * 60
// / 100 = 9, and 95 is cut to 80, giving 3. Item level 3 needs Construction 6, so 4 is not enough.
const ForgeCase forgecases[] = {
    {"AtItsPrice", nullptr, 1, 15},
    {"APathLevelShort", [](Forge &f) { com[f.smith].paths[PATH_FIRE] = 2; }, -1, 0},
    {"BeyondHalfTheConstruction", [](Forge &f) { item[f.it].constlevel = 3; }, -1, 0},
    {"TheForgeEnchantmentLiftsALevelAndHalves",
     [](Forge &f) { com[f.smith].paths[PATH_FIRE] = 2, f.global(20, N); }, 1, 7},
    {"HisForgeBonus", [](Forge &f) { com[f.smith].items[0] = int16_t(f.newitem(ICLASS_MISC, UFX_FORGEBONUS, 40)); }, 1, 9},
    {"TheBonusStopsAt80", [](Forge &f) { com[f.smith].items[0] = int16_t(f.newitem(ICLASS_MISC, UFX_FORGEBONUS, 95)); }, 1, 3},
    {"NoDiscountForTheMarkedItem",
     [](Forge &f) { f.addfx(f.it, 292, 1), com[f.smith].items[0] = int16_t(f.newitem(ICLASS_MISC, UFX_FORGEBONUS, 40)); }, 1, 15},
    {"AUniqueArtifactInPlay", [](Forge &f) { spellstuff[N].research.level[3] = 9, item[f.it].constlevel = 4, itemsinplay[f.it] = 1; }, -2, 15},
    {"TooFewGems", [](Forge &) { kingdom[N].treasury[PATH_FIRE] = 14; }, -3, 15},
};

class ForgeCases : public Forge, public testing::WithParamInterface<ForgeCase> {};

TEST_P(ForgeCases, MayForge)
{
    const ForgeCase &k = GetParam();
    // Calling an empty std::function throws, and the base case has none.
    if (k.setup) k.setup(*this);
    EXPECT_EQ(mayforge(smith, it), k.want);
    EXPECT_EQ(forgeprices[0], k.price);
    EXPECT_EQ(forgeprices[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForgeCases, testing::ValuesIn(forgecases),
                         [](const testing::TestParamInfo<ForgeCase> &i) { return std::string(i.param.name); });

// Only item row 1 is forgeable here (row 2 ends the rows): the mage forges
// it, paying its price.
TEST_F(Forge, AMageForgesAndPays)
{
    dbglevel = 2;
    item[1] = item[it];
    item[2].constlevel = 99;
    int forged = 0;
    // Forging depends on chance, so seeds are tried until one succeeds. Stopping there means a
    // single payment, 100 - 15 = 85.
    for (int seed = 0; seed < 40 && !forged; seed++) {
        seedrnd(seed);
        ai_forge(N);
        forged = com[smith].hostord == ORD_FORGE;
    }
    ASSERT_TRUE(forged);
    EXPECT_EQ(com[smith].hosta1, 1);
    EXPECT_EQ(com[smith].hosta2, 15);
    EXPECT_EQ(kingdom[N].treasury[PATH_FIRE], 85);
    EXPECT_GT(aibest[smith], 0);
    EXPECT_EQ(occurrences(logtext(), std::string(com[smith].name) + " forging (good "), 1);
}

// No forging at Construction 1 or with five items in store: not a draw.
TEST_F(Forge, SkippedAtConstructionOneOrAFullStore)
{
    item[1] = item[it];
    item[2].constlevel = 99;
    spellstuff[N].research.level[3] = 1;
    EXPECT_EQ(draws::count([] { ai_forge(N); }), 0);
    spellstuff[N].research.level[3] = 4;
    for (int i = 0; i < 5; i++) kingdom[N].store[i] = int16_t(it);
    EXPECT_EQ(draws::count([] { ai_forge(N); }), 0);
    // Checked before the next call, which has room in the store and may give the order.
    EXPECT_EQ(com[smith].hostord, 0);
    kingdom[N].store[4] = -1;
    // With four items left the chooser does draw, which shows the zero counts above come from the
    // limits.
    EXPECT_GT(draws::count([] { ai_forge(N); }), 0);
    item[1].constlevel = 99;  // no forgeable row at all
    EXPECT_EQ(draws::count([] { ai_forge(N); }), 0);
}

}  // namespace
