// The effect texts of the Sovrant scales at the game's constants: each
// side of each scale, the growth as a signed decimal, a nation without the
// supply part, the temperature a nation prefers, the research effect.
#include <gtest/gtest.h>

#include <string>

#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/mods/general.h"
#include "core/state/scales.h"
#include "ui/map/scaletext.h"
#include "ui/tests/fixturegame.h"

namespace {

// Three neighbouring rows of the nation table. SetUp and TearDown reach them as PLAIN + i, so the
// numbers must stay consecutive and match the three places of kept.
constexpr int PLAIN = 70, NOSUPPLY = 71, COLDLOVER = 72;

class ScaleText : public FixtureGame {
public:
    nationrow kept[3];
    void SetUp() override
    {
        FixtureGame::SetUp();
        defaultgeneral();
        for (int i = 0; i < 3; i++) {
            // The nation table is global and outlives the test, so the real rows are kept before
            // they are blanked and TearDown puts them back.
            kept[i] = nation[PLAIN + i];
            nation[PLAIN + i] = nationrow{};
        }
        nation[NOSUPPLY].fxid[0] = LFX_NODEATHSUPPLY, nation[NOSUPPLY].fxval[0] = 1;
        // The value is the heat this nation prefers: at SC_HEAT 2 its text is empty.
        nation[COLDLOVER].fxid[0] = LFX_IDEALCOLD, nation[COLDLOVER].fxval[0] = 2;
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; i++) nation[PLAIN + i] = kept[i];
        FixtureGame::TearDown();
    }
    static std::string text(int n, int k, int v)
    {
        char b[SCALETEXTLEN];
        scaletext(n, k, v, b);
        return b;
    }
};

TEST_F(ScaleText, EachSideOfEachScale)
{
    struct Case {
        int nation, scale, value;
        const char *text;
    };
    // Heat counts by distance from the preferred value, 5% income and 10% supplies a step:
    // COLDLOVER at -1 is 3 steps from 2, hence -15% and -30%. Magic gives half a point a step,
    // rounded away from zero: 3 gives 2, 2 and 1 both give 1.
    const Case cases[] = {
        {PLAIN, SC_ORDER, -2, "Income +14%, random events -10%"},
        {PLAIN, SC_ORDER, 2, "Income -14%, random events +10%"},
        {PLAIN, SC_PROD, -2, "Income +4%, resources 20%"},
        {PLAIN, SC_PROD, 2, "Income -4%, resources -20%"},
        {PLAIN, SC_HEAT, -2, "Income -10%, supplies -20%"},
        {PLAIN, SC_HEAT, 2, "Income -10%, supplies -20%"},
        {COLDLOVER, SC_HEAT, 2, ""},
        {COLDLOVER, SC_HEAT, -1, "Income -15%, supplies -30%"},
        {PLAIN, SC_GROWTH, -2, "Income +4%, supplies +30%, growth +0.4%"},
        {PLAIN, SC_GROWTH, 2, "Income -4%, supplies -30%, growth -0.4%"},
        {NOSUPPLY, SC_GROWTH, 2, "Income -4%, growth -0.4%"},
        {NOSUPPLY, SC_GROWTH, -1, "Income +2%, growth +0.2%"},
        {PLAIN, SC_LUCK, -2, "Random events +10%, event is good +26%"},
        {PLAIN, SC_LUCK, 2, "Random events +10%, event is good -26%"},
        {PLAIN, SC_MAGIC, -3, "Research +2 RP"},
        {PLAIN, SC_MAGIC, -2, "Research +1 RP"},
        {PLAIN, SC_MAGIC, -1, "Research +1 RP"},
        {PLAIN, SC_MAGIC, 1, "Research -1 RP"},
        {PLAIN, SC_MAGIC, 2, "Research -1 RP"},
        {PLAIN, SC_MAGIC, 3, "Research -2 RP"},
        {PLAIN, SC_ORDER, 0, ""},
        {PLAIN, SC_MAGIC, 0, ""},
        {PLAIN, NSCALES, 1, "Unknown effect"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.nation, c.scale, c.value), c.text) << c.nation << " scale " << c.scale << " " << c.value;

    // The numbers are the game's constants as the mods leave them.
    generalvals.turmoilincome = 10;
    // One step of order at the changed constant gives 10%, while the events keep their 5% a step.
    EXPECT_EQ(text(PLAIN, SC_ORDER, -1), "Income +10%, random events -5%");
    // generalvals is shared, so the changed constant must not reach later tests.
    defaultgeneral();
}

}  // namespace
