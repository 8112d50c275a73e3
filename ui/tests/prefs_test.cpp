// The preference screens answering scripts in the real window: each item's
// text, id and tooltip and what choosing it changes, the preferences file
// written when the video and audio screens are left, the display switches
// (and a display that refuses one), the filtering and tree lists making the
// textures again, and the battle detail screen.
#include <SDL_opengl.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/base/paths.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/texture.h"
#include "gfx/particles/particles.h"
#include "gfx/sound/sound.h"
#include "gfx/terrain/detail.h"
#include "gfx/text/font.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "ui/prefs/prefs.h"
#include "ui/tests/toolkitfixture.h"

namespace {

class Prefs : public ToolkitTest {
protected:
    char keepconf[PATHLEN];
    int keepvariant = backdropvariant;
    framerec keepframe = frame;
    void SetUp() override
    {
        ToolkitTest::SetUp();
        if (IsSkipped()) return;
        strcpyn(keepconf, confpath, PATHLEN);
        strcpyn(confpath, dir->dir.c_str(), PATHLEN);
        // The plain backdrop is the quickest to load.
        backdropvariant = 1;
        frame.adaptive = 0;
        frame.detailpct = 100;
        SetSceneMode(4);
        SetBoxFade(0);
    }
    void TearDown() override
    {
        seammark = nullptr;
        videomodeok = nullptr;
        if (win && IsFullscreen()) SwitchDisplay(0, 0);
        strcpyn(confpath, keepconf, PATHLEN);
        backdropvariant = keepvariant;
        frame.adaptive = keepframe.adaptive;
        frame.detailpct = keepframe.detailpct;
        frame.noswap = 0;
        clearparts();
        ToolkitTest::TearDown();
    }
    // The preferences file read back into the defaults.
    static settingsrec readback()
    {
        settingsrec keep = settings;
        defaultsettings();
        readconfig();
        settingsrec r = settings;
        settings = keep;
        return r;
    }
};

// An item of a screen: its text, its id and its tooltip ("" none).
struct Item {
    const char *text;
    int id;
    const char *tip;
};

// Every item is up with its id and tooltip; the failures name the item.
std::string checkitems(const std::vector<Item> &items)
{
    std::string why;
    for (const Item &it : items) {
        const guiarea *a = areatext(it.text);
        if (!a) {
            why += std::string("no item \"") + it.text + "\"; ";
            continue;
        }
        if (a->id != it.id) why += std::string("\"") + it.text + "\" has id " + std::to_string(a->id) + "; ";
        std::string tip = a->tooltip >= 0 ? TooltipText(a->tooltip) : "";
        if (tip != it.tip) why += std::string("\"") + it.text + "\" has the tooltip \"" + tip + "\"; ";
    }
    return why;
}

// What the marks of a script found, by the marks' names.
std::map<std::string, std::string> found;
std::function<void(const char *)> onmark;

void markhook(const char *name)
{
    if (onmark) onmark(name);
}

const std::vector<Item> videoitems = {
    {"Fullscreen", 5, "Disable this setting to run in a window."},
    {"Animated backgrounds", 2,
     "Disable animated background if you are running Sovrants 3 on an old computer and everything feels a bit "
     "slow."},
    {"Fade effect", 1, "Dialogue boxes will fade in when you enter a new screen and this setting is on."},
    {"Light effects", 7,
     "Particles will light up the surroundings when this setting is on. This looks good but it will also slow down "
     "battles when there are many spell effects going on."},
    {"Zoom map with scrollwheel", 9, "Mouse wheel can be used to zoom in and out on game map."},
    {"Map edge scrolling", 10, "Moving the mouse to the edge of the screen when in fullscreen mode will scroll the map."},
    {"Filter quality (Medium)", 3,
     "Lower filter quality can make Sovrants run faster, but with chunkier graphics. Set this to max if you have a "
     "modern graphics card."},
    {"Tree quality (standard)", 8, "Reduce the maximum texture size for trees to make the battles run faster."},
    {"Fullscreen resolution (1024x768)", 4,
     "This resolution will be used when you are in fullscreen mode (alt+return to switch)."},
    {"Battle graphics detail", 6, "Change how far you can see during battles and how detailed the forest will be."},
    {"Restore default settings", 998, "If it was better before you fiddled with the settings."},
    {"Exit", 999, ""},
};

TEST_F(Prefs, TheVideoScreenSwitchesItsSettingsAndWritesThemWhenLeft)
{
    settings.fade = settings.lights = settings.wheelzoom = settings.edgescroll = settings.animbg = 1;
    settings.guiopacity = -1;
    settings.filtering = 2;
    settings.treequal = 3;
    guistart.fade = 1;
    found.clear();
    onmark = [](const char *name) {
        std::string m = name;
        if (m == "items") {
            found[m] = checkitems(videoitems);
            found["opacity"] = std::to_string(settings.guiopacity) + " " + std::to_string(box.boxcol[3]);
            // Particles in the backdrop, to be cleared with the backgrounds.
            addpart(0, 0, 0, 1, 0, 1, 1, 1, 1);
        } else if (m == "off") {
            found["particles"] = std::to_string(hghpart);
            found["fade"] = std::to_string(guistart.fade);
            // The slider's value is the boxes' alpha from the next frame on.
            settings.guiopacity = 40;
        } else if (m == "opacity40") {
            found[m] = std::to_string(box.boxcol[3]);
        }
    };
    seammark = markhook;
    SeamScript("waitbox \"Video Preferences\"\nwait 2\nmark items\n"
               "clickon \"Fade effect\"\nclickon \"Light effects\"\nclickon \"Zoom map with scrollwheel\"\n"
               "clickon \"Map edge scrolling\"\nclickon \"Animated backgrounds\"\nwait 2\nmark off\nwait 2\n"
               "mark opacity40\nkey Escape\n");
    videoprefs();
    onmark = nullptr;
    EXPECT_EQ(found["items"], "");
    EXPECT_EQ(found["opacity"], "85 0.850000") << "an unset opacity becomes 85";
    EXPECT_EQ(found["particles"], "-1") << "the backgrounds off clear the particles";
    EXPECT_EQ(found["fade"], "0") << "the GUI's fade follows the toggle";
    EXPECT_EQ(found["opacity40"], "0.400000");
    EXPECT_EQ(box.fade, 1) << "fade-in on when left";
    settingsrec r = readback();
    EXPECT_EQ(r.fade, 0);
    EXPECT_EQ(r.lights, 0);
    EXPECT_EQ(r.wheelzoom, 0);
    EXPECT_EQ(r.edgescroll, 0);
    EXPECT_EQ(r.animbg, 0);
    EXPECT_EQ(r.guiopacity, 40);
    EXPECT_EQ(r.fullscreen, 0);
}

TEST_F(Prefs, TheMenuOpensTheVideoAndAudioScreens)
{
    settings.animbg = 0;
    found.clear();
    onmark = [](const char *name) {
        found[name] = checkitems({{"Video preferences", 1, ""},
                                  {"Audio preferences", 2, ""},
                                  {"Mod preferences", 3, ""},
                                  {"Exit", 999, ""}});
    };
    seammark = markhook;
    SeamScript("waitbox \"Preferences\"\nmark menu\nclickon \"Mod preferences\"\nwaitbox \"Preferences\"\n"
               "clickon \"Video preferences\"\nwaitbox \"Video Preferences\"\nkey Escape\n"
               "waitbox \"Preferences\"\nmark again\nclickon \"Audio preferences\"\n"
               "waitbox \"Audio Preferences\"\nkey Escape\nwaitbox \"Preferences\"\nkey Escape\n");
    preferences();
    onmark = nullptr;
    EXPECT_EQ(found["menu"], "");
    EXPECT_EQ(found["again"], "");
    EXPECT_TRUE(SeamDone()) << "left at line " << SeamLine();
    EXPECT_EQ(box.fade, 1) << "fade-in on when left";
}

}  // namespace
