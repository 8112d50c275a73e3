// Alt+Enter while a battle is watched: every object of the viewer's scene
// released and reloaded on each switch, and the field and its units drawn
// as before, in full screen and back in the window.
#include "core/base/dbg.h"
#include "core/tests/scratchdir.h"
#include "gfx/window/window.h"
#include "ui/battle/tests/watchworld.h"
#include "ui/prefs/glreload.h"
#include "ui/tests/glcheck.h"

namespace {

int count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at++) n++;
    return n;
}

TEST_F(ViewScene, AltEnterWhileWatchingReloadsEveryObjectAndDrawsTheFieldAsBefore)
{
    ScratchDir d;
    if (!open("", 320, 240)) GTEST_SKIP() << "no display";
    SetFullscreenSize(320, 240);
    put(KNIGHT, DEF, 30, 14);
    put(MILITIA, ATT, 20, 10);
    for (int i = 0; i < 3; i++) drawbattle();
    int level = dbglevel;
    dbglevel = 1;
    SeamScript("shot before\nwait 1\nkey Return alt\nwait 2\nshot full\nwait 1\nkey Return alt\nwait 2\n"
               "shot after\nwait 1\n");
    for (int i = 0; i < 40 && !SeamDone(); i++) drawbattle();
    drawbattle();
    dbglevel = level;
    dbgflush();
    EXPECT_TRUE(SeamDone());
    EXPECT_EQ(displaystate, DISP_WINDOWED);
    EXPECT_EQ(glreloaded, 0) << "each reload ended its call";
    std::string log = slurp("log.txt");
    EXPECT_EQ(count(log, "flushopengl\n"), 2);
    EXPECT_EQ(count(log, "  opengl reloaded\n"), 2);
    Shot before = LoadShot(window->shot("before"));
    ASSERT_TRUE(before.ok());
    EXPECT_GT(InkShare(before, 0, 0, 800, 300, {0, 0, 0}), 0.9) << "the field below";
    // The trees nearest the camera go on fading from billboard to model
    // with the view's clock between the shots: a little more room than the
    // still backdrop's.
    EXPECT_EQ(sameview(before, LoadShot(window->shot("full")), 10), "") << "in full screen";
    EXPECT_EQ(sameview(before, LoadShot(window->shot("after")), 10), "") << "back in the window";

    // Nothing the viewer made outlives the release.
    flushopengl();
    EXPECT_EQ(liveglobjects(), "");
    reloadopengl();
}

}  // namespace
