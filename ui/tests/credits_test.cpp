// The credits roll: which rows one frame shows and when the roll starts
// over, the speed the wheel sets, and the roll in the window ended by a key
// or a click with the frame time given back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "ui/menus/credits.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"

namespace {

const creditrow SMALL[] = {
    {10, 5, 1, 1, 1, 1, "a"},
    {20, 5, 1, 1, 1, 1, "b"},
    {30, 5, 1, 1, 1, 1, "c"},
    {0, 0, 0, 0, 0, 0, ""},
    {-1, 0, 0, 0, 0, 0, ""},
};

// Rows enter at the bottom and move up; those below the screen are not
// shown, nor those above it; the end row resets the roll once it is up.
TEST(CreditsRoll, RowsInViewAndTheStartOver)
{
    struct row {
        float offset;
        std::vector<std::pair<std::string, float>> shown;
        float after;  // the offset after the frame
    } rows[] = {
        {0, {{"a", 0}}, 0},
        {10, {{"a", 10}, {"b", -10}}, 10},
        {45, {{"a", 45}, {"b", 25}, {"c", -5}}, 45},
        // The end row reaches the bottom: the next frame starts over.
        {50.5f, {{"a", 50.5f}, {"b", 30.5f}, {"c", 0.5f}}, 0},
        // Rows above the top are passed over, not shown.
        {620, {{"c", 570}}, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.offset);
        rollrec roll{r.offset, 0.04f};
        std::vector<std::pair<std::string, float>> shown;
        rollrows(SMALL, roll, [&](const creditrow &c, float y) { shown.push_back({c.text, y}); });
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(roll.offset, r.after);
    }
}

TEST(CreditsRoll, EachWheelStepChangesTheSpeedByTwoHundredths)
{
    rollrec roll;
    rollmove(roll, 100, 0);
    EXPECT_FLOAT_EQ(roll.offset, 4);
    rollmove(roll, 100, 3);
    EXPECT_FLOAT_EQ(roll.speed, 0.10f);
    EXPECT_FLOAT_EQ(roll.offset, 14);
    rollmove(roll, 100, -4);
    EXPECT_FLOAT_EQ(roll.speed, 0.02f);
    EXPECT_FLOAT_EQ(roll.offset, 16);
}

struct seen {
    int framems = -1;
    float speed = 0;
};
seen watched;

class CreditsWindow : public testing::Test {
public:
    settingsrec keep = settings;
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        openfixturewindow(win);
        if (HasFatalFailure()) return;
        seammark = [](const char *) { watched = {settings.minframems, creditsroll.speed}; };
    }
    void TearDown() override
    {
        if (win) RunScreen(0, 0);
        win.reset();
        seammark = nullptr;
        settings = keep;
    }
    void roll(const std::string &script)
    {
        watched = seen{};
        SeamScript(script.c_str());
        rollcredits();
        RunScreen(0, 0);
        EXPECT_TRUE(SeamDone()) << "the roll ended at line " << SeamLine();
    }
};

// Escape, Enter, space and a click each end the roll; meanwhile the frame
// time is capped at 10 ms, and it is back afterwards.
TEST_F(CreditsWindow, AKeyOrAClickEndsIt)
{
    for (const char *end : {"key Escape", "key Return", "key Space", "click 400 300", "click 20 580"}) {
        SCOPED_TRACE(end);
        settings.minframems = 25;
        roll(std::string("wait 2\nmark m\n") + end + "\n");
        EXPECT_EQ(watched.framems, 10);
        EXPECT_EQ(settings.minframems, 25);
        EXPECT_EQ(backdropvariant, 4);
    }
    // A shorter frame time is kept as it is.
    settings.minframems = 0;
    roll("wait 1\nmark m\nkey Escape\n");
    EXPECT_EQ(watched.framems, 0);
}

TEST_F(CreditsWindow, ThreeWheelStepsUpMakeItFaster)
{
    settings.minframems = 0;
    roll("wait 2\nwheel 3\nwait 2\nmark m\nkey Escape\n");
    EXPECT_FLOAT_EQ(watched.speed, 0.10f);
    roll("wait 2\nwheel -1\nwait 2\nmark m\nkey Escape\n");
    EXPECT_FLOAT_EQ(watched.speed, 0.02f) << "each roll starts at its own speed";
}

// Without the animated background the white rows are drawn in the bright
// credits red on the black screen.
TEST_F(CreditsWindow, WhiteRowsTakeTheCreditsColour)
{
    settings.minframems = 0;
    settings.animbg = 0;
    roll("wait 2\nshot roll\nkey Escape\n");
    Shot s = LoadShot(win->shot("roll"));
    ASSERT_TRUE(s.ok());
    int ink = 0, red = 0;
    // The title row at the bottom of the screen.
    for (int y = 0; y < s.h * 50 / 600; y++)
        for (int x = 0; x < s.w; x++) {
            const uint8_t *p = &s.rgba[(size_t(y) * s.w + x) * 4];
            if (p[0] < 60) continue;
            ink++;
            red += p[0] > 2 * p[1] && p[0] > 2 * p[2];
        }
    ASSERT_GT(ink, 50) << "the title row is drawn";
    EXPECT_GT(red, ink * 9 / 10);
}

}  // namespace
