// The mod preferences in the window over a mod directory of the test's own:
// enabling and disabling by file name in the order the mods apply, the
// preferences file written on leaving, the icons shown only from inside
// the mod directory, and a mod's information screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/base/modlist.h"
#include "core/base/settings.h"
#include "core/mods/mods.h"
#include "core/tests/moddir.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "ui/menus/modprefs.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"

namespace fs = std::filesystem;

namespace {

class ModPrefs : public ModDirTest {
public:
    settingsrec keep = settings;
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        openfixturewindow(win);
        if (HasFatalFailure()) return;
        SetBoxFade(0);
        entermoddir();
        freshlog();
        clearenabledmods();
    }
    void TearDown() override
    {
        if (win) RunScreen(0, 0);
        win.reset();
        clearenabledmods();
        leavemoddir();
        settings = keep;
    }
    void run(const std::string &script)
    {
        SeamScript(script.c_str());
        modprefs();
        RunScreen(0, 0);
        EXPECT_TRUE(SeamDone()) << "the screen closed at line " << SeamLine();
    }
    // The found mod's number as the screen will number it.
    static int found(const char *file)
    {
        scanmods();
        return findmod(file);
    }
    static std::vector<std::string> enabled()
    {
        return std::vector<std::string>(enabledmods, enabledmods + hem + 1);
    }
    std::string config() const { return here.path("sov3config"); }
};

std::string id(int v) { return std::to_string(v); }

// Two enabled, the first disabled: the second stands alone in the list,
// in memory and in the preferences file the screen leaves.
TEST_F(ModPrefs, EnablesAndDisablesByFileName)
{
    writemod("one.sm", "#version 1.05");
    writemod("two.sm", "#version 2.10");
    const int one = found("one.sm"), two = found("two.sm");
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    run("waitbox \"Mod Preferences\"\nclickid " + id(1000 + one) + "\nwait 1\nclickid " + id(1000 + two) +
        "\nwait 1\ndump both\nwait 1\nclickid " + id(2000 + one) + "\nwait 1\ndump after\nwait 1\nkey Escape\n");
    EXPECT_EQ(enabled(), (std::vector<std::string>{"two.sm"}));
    Dump both = ReadDumps(win->dump("both")).at(0);
    ASSERT_NE(both.findid(2000 + one), nullptr);
    EXPECT_EQ(both.findid(2000 + one)->text, "\xa4" "one.sm (enabled)");
    Dump after = ReadDumps(win->dump("after")).at(0);
    EXPECT_NE(after.findid(1000 + one), nullptr) << "one.sm is offered again";
    clearenabledmods();
    readconfig();
    EXPECT_EQ(enabled(), (std::vector<std::string>{"two.sm"})) << "the file keeps the list";
}

// Left at once, the file is written all the same, with the list as it was.
TEST_F(ModPrefs, LeavingUnchangedWritesThePreferences)
{
    writemod("kept.sm", "");
    enablemod("kept.sm");
    ASSERT_FALSE(fs::exists(config()));
    run("waitbox \"Mod Preferences\"\nkey Return\n");
    ASSERT_TRUE(fs::exists(config()));
    clearenabledmods();
    readconfig();
    EXPECT_EQ(enabled(), (std::vector<std::string>{"kept.sm"}));
}

// An icon in the mod directory is shown beside its row; a mod without one
// shows its row only; an icon named outside the directory is never loaded,
// with a warning.
TEST_F(ModPrefs, IconsOnlyFromTheModDirectory)
{
    fs::copy_file(fixturedata() + "/guihead.tga", moddir + "/pic.tga");
    fs::copy_file(fixturedata() + "/guihead.tga", here.path("x.tga"));
    writemod("icon.sm", "#icon \"pic.tga\"");
    writemod("plain.sm", "");
    writemod("outside.sm", "#icon \"../x.tga\"");
    const int icon = found("icon.sm"), plain = found("plain.sm"), outside = found("outside.sm");
    run("waitbox \"Mod Preferences\"\ndump mods\nwait 1\nkey Escape\n");
    Dump d = ReadDumps(win->dump("mods")).at(0);
    std::vector<const DumpArea *> images;
    for (const DumpArea &a : d.areas)
        if (a.kind == IT_IMAGE) images.push_back(&a);
    ASSERT_EQ(images.size(), 1u) << "only pic.tga";
    const DumpArea *row = d.findid(1000 + icon);
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(images[0]->y + images[0]->h / 2, row->y + row->h / 2, row->h) << "the icon shares its row";
    for (int m : {plain, outside}) EXPECT_NE(d.findid(1000 + m), nullptr) << m;
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find("***** Warning: mod outside.sm names the icon ../x.tga"), std::string::npos) << log;
}

// A right click on a row opens its information: name, version and
// description; Exit brings the list back unchanged.
TEST_F(ModPrefs, InformationOfAMod)
{
    writemod("info.sm", "#version 3.07\n#description \"Adds nothing at all.\"");
    const int m = found("info.sm");
    run("waitbox \"Mod Preferences\"\nclickid " + id(1000 + m) + " right\nwaittext \"info.sm, version 3.07\"\n"
        "dump info\nwait 1\nkey Escape\nwaitbox \"Mod Preferences\"\nkey Escape\n");
    Dump d = ReadDumps(win->dump("info")).at(0);
    EXPECT_NE(d.find("Adds nothing at all."), nullptr);
    EXPECT_TRUE(enabled().empty());
}

}  // namespace
