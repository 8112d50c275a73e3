// The preference screens answering scripts in the real window: each item's
// text, id and tooltip and what choosing it changes, the preferences file
// written when the video and audio screens are left, the display switches
// (and a display that refuses one), the filtering and tree lists making the
// textures again, and the battle detail screen.
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/setup/battlemap.h"
#include "core/base/clock.h"
#include "core/base/config.h"
#include "core/base/paths.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/camera.h"
#include "gfx/models/vantle.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/frame/scene.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/texture.h"
#include "gfx/particles/particles.h"
#include "gfx/sound/sound.h"
#include "gfx/terrain/detail.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/text/font.h"
#include "gfx/window/seam.h"
#include "gfx/window/window.h"
#include "gfx/gl/globjects.h"
#include "ui/prefs/glreload.h"
#include "ui/prefs/prefs.h"
#include "ui/map/mapview.h"
#include "ui/tests/fixturegame.h"
#include "ui/tests/glcheck.h"
#include "ui/tests/toolkitfixture.h"
#include "world/maps/mapview.h"

namespace {

// Fixture of the preference tests. SetUp points confpath at the test's scratch directory, so that
// the file a screen writes on being left and the one readback() reads are the same and no real
// preferences are touched. The frame state, the backdrop variant and the two hooks are globals
// shared with the screens, so TearDown puts them back for the next test.
class Prefs : public ToolkitTest {
protected:
    char keepconf[PATHLEN];
    // Initialised when the fixture object is built, which googletest does afresh for each test
    // before calling SetUp, so these hold the values from before SetUp changes them. keepframe
    // copies the whole record, but only adaptive and detailpct are put back from it.
    int keepvariant = backdropvariant;
    framerec keepframe = frame;
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // A skip in the base's SetUp returns from that function only. Without this check the lines
        // below would go on to use a directory and a window that may not have been made.
        if (IsSkipped()) return;
        // The old path has to be copied out before the next line overwrites the buffer, as
        // TearDown writes it back from keepconf.
        strcpyn(keepconf, confpath, PATHLEN);
        strcpyn(confpath, dir->dir.c_str(), PATHLEN);
        // The plain backdrop is the quickest to load.
        backdropvariant = 1;
        // Fixed values, so that two shots of one view taken before and after a change are drawn at
        // the same detail.
        frame.adaptive = 0;
        frame.detailpct = 100;
        SetSceneMode(4);
        SetBoxFade(0);
    }
    void TearDown() override
    {
        // The hooks go first. A test may leave videomodeok set to a function that refuses modes,
        // and the switch back to the window below would then be refused. That switch in turn needs
        // the window, so the base's TearDown comes last.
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
    // The city backdrop with its scenery faded in (half a second a frame);
    // the view the next frame is drawn from.
    struct View {
        camerarec cam;
        campathrec path;
    };
    // Builds the backdrop that has model textures to look at. The first frame enters the scene;
    // then twelve frames each have the clock set back by 500, so the scene sees 12 x 500 = 6000 ms
    // go by without the test waiting for them. The camera and its path are returned as they stand
    // after the last of these, for shotfrom().
    View cityscene()
    {
        backdropvariant = 3;
        settings.animbg = 1;
        settings.battledetail = 10;
        NewBox();
        RunScreen(0, 4);
        for (int i = 0; i < 12; i++) {
            frame.clock -= 500;
            RunScreen(0, 9);
        }
        return {camera, campath};
    }
    // A frame of the scene from the view, without a box, as a shot.
    Shot shotfrom(const View &v, const std::string &name)
    {
        // The camera moves along its path from frame to frame, so both are set back before the
        // frame is drawn. Otherwise a shot before a change and one after it would show different
        // places and could not be compared.
        camera = v.cam;
        campath = v.path;
        NewBox();
        // The script is only queued here; the RunScreen that follows draws the frame in which the
        // shot is taken, so the picture exists by the time LoadShot opens it.
        SeamScript(("shot " + name + "\n").c_str());
        RunScreen(0, 9);
        return LoadShot(win->shot(name));
    }
    // The preferences file read back into the defaults.
    static settingsrec readback()
    {
        // The defaults are loaded before the file is read, so an entry missing from the file comes
        // back as its default and not as the value still in memory. The caller's settings are put
        // back before returning, which lets a test compare the result with the live ones.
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
    // Problems are collected in one string instead of being reported here, since this runs from a
    // mark while a screen is up. An empty result means that the items matched; the tests compare
    // it with "" after the screen has returned.
    std::string why;
    for (const Item &it : items) {
        const guiarea *a = areatext(it.text);
        if (!a) {
            why += std::string("no item \"") + it.text + "\"; ";
            // A missing item has no area to look into, so its id and tooltip are passed over and
            // the search goes on with the next one.
            continue;
        }
        if (a->id != it.id) why += std::string("\"") + it.text + "\" has id " + std::to_string(a->id) + "; ";
        // A negative index means that the item has no tooltip. It is turned into "" so that it
        // compares equal to the empty tip of an Item.
        std::string tip = a->tooltip >= 0 ? TooltipText(a->tooltip) : "";
        if (tip != it.tip) why += std::string("\"") + it.text + "\" has the tooltip \"" + tip + "\"; ";
    }
    return why;
}

// What the marks of a script found, by the marks' names.
std::map<std::string, std::string> found;
// What the current test wants done at a mark, called through markhook. It and the map above are
// globals because the handlers are lambdas without captures and have no other way to hand their
// findings back to the test.
std::function<void(const char *)> onmark;

// Tests empty onmark once their screen has returned, while seammark stays set until TearDown. The
// check lets a mark reached in between pass quietly, where calling an empty std::function would
// throw.
void markhook(const char *name)
{
    if (onmark) onmark(name);
}

// The words in brackets are current values, so the list holds only for the settings of the test
// below: filtering 2 reads "Medium" and treequal 3 reads "standard". The ids are not in the order
// of the rows.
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

// The marks run inside videoprefs(), while the screen is up, so they only record; the checks come
// after it has returned. The five toggles start at 1 and are clicked once each, so a 0 read back
// from the file shows both that the click took effect and that the value was written.
TEST_F(Prefs, TheVideoScreenSwitchesItsSettingsAndWritesThemWhenLeft)
{
    settings.fade = settings.lights = settings.wheelzoom = settings.edgescroll = settings.animbg = 1;
    // A negative opacity stands for one never chosen. By the "items" mark the screen has to have
    // replaced it by 85, and the box's alpha by 85 / 100, which std::to_string prints as 0.850000.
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
            // hghpart is the highest particle in use. The particle added at "items" makes it at
            // least 0, so the -1 expected here can only come from the particles having been
            // cleared in between.
            found["particles"] = std::to_string(hghpart);
            found["fade"] = std::to_string(guistart.fade);
            // The slider's value is the boxes' alpha from the next frame on.
            settings.guiopacity = 40;
        } else if (m == "opacity40") {
            found[m] = std::to_string(box.boxcol[3]);
        }
    };
    seammark = markhook;
    // The two waits after a change give the screen frames in which to act on it. In particular the
    // opacity set by the "off" mark reaches boxcol only with a later frame, so "opacity40" must
    // not follow at once.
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
    // Read from the file and not from the settings in memory, which would hold the new values even
    // if leaving the screen wrote nothing.
    settingsrec r = readback();
    EXPECT_EQ(r.fade, 0);
    EXPECT_EQ(r.lights, 0);
    EXPECT_EQ(r.wheelzoom, 0);
    EXPECT_EQ(r.edgescroll, 0);
    EXPECT_EQ(r.animbg, 0);
    EXPECT_EQ(r.guiopacity, 40);
    EXPECT_EQ(r.fullscreen, 0);
}

// The opacity slider dragged across frames of a box built anew each frame.
TEST_F(Prefs, TheOpacitySliderDragsAcrossTheRebuiltBox)
{
    settings.animbg = 0;
    settings.guiopacity = 85;
    // Static, so that the lambda below can fill it without a capture. The test runs the screen
    // twice: once only to learn where the slider is, then again to drag it from there.
    static float knob[3];  // the knob's centre and the track's start, virtual
    seammark = [](const char *) {
        for (const guiarea *a : areasof(IT_SLIDER)) knob[0] = a->x + a->w / 2, knob[1] = a->y + a->h / 2, knob[2] = a->track;
    };
    SeamScript("waitbox \"Video Preferences\"\nmark knob\nkey Escape\n");
    videoprefs();
    // With no slider found the array keeps its zeros, and the drag below would press at a
    // meaningless place, so the test ends here.
    ASSERT_GT(knob[2], 0);
    // The screens are laid out in a virtual 800 x 600, while the script's pointer takes window
    // pixels. In the 320 pixel wide window x 400 becomes 400 * 320 / 800 = 160.
    auto px = [](float x) { return std::to_string(int(std::lround(x * screenw / 800))); };
    // Virtual y runs upwards and window y downwards, hence the subtraction: in a window 240 high,
    // y 450 becomes 240 - 450 * 240 / 600 = 60.
    auto py = [](float y) { return std::to_string(int(std::lround(screenh - y * screenh / 600))); };
    // The target is a quarter of the way along the track, which should give an opacity of 25. One
    // pixel of a 320 wide window covers 2.5 virtual units, so the result is compared with a margin
    // of 4.
    std::string y = py(knob[1]), to = px(knob[2] + 0.25f * SLIDERLEN);
    // The pointer first goes 40 units left and only then to the target, with frames between the
    // steps. As the box is built anew in those frames, the drag has to survive the slider's area
    // being replaced under the held button.
    SeamScript(("waitbox \"Video Preferences\"\npress " + px(knob[0]) + " " + y + "\nwait 2\nmove " +
                px(knob[0] - 40) + " " + y + "\nwait 2\nmove " + to + " " + y + "\nwait 2\nrelease\nwait 2\nkey Escape\n")
                   .c_str());
    videoprefs();
    EXPECT_NEAR(settings.guiopacity, 25, 4) << "the knob followed the pointer";
    EXPECT_NEAR(box.boxcol[3], settings.guiopacity / 100.0f, 0.001);
    EXPECT_EQ(readback().guiopacity, settings.guiopacity);
}

// The menu has to come back after each of the three screens opened from it. The items are checked
// twice, on first entry and after two of the screens, to show that the rebuilt menu is the same as
// the first.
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
    SeamScript("waitbox \"Preferences\"\nmark menu\nclickon \"Mod preferences\"\nwaitbox \"Mod Preferences\"\n"
               "key Escape\nwaitbox \"Preferences\"\n"
               "clickon \"Video preferences\"\nwaitbox \"Video Preferences\"\nkey Escape\n"
               "waitbox \"Preferences\"\nmark again\nclickon \"Audio preferences\"\n"
               "waitbox \"Audio Preferences\"\nkey Escape\nwaitbox \"Preferences\"\nkey Escape\n");
    preferences();
    onmark = nullptr;
    EXPECT_EQ(found["menu"], "");
    EXPECT_EQ(found["again"], "");
    // Findings alone do not show that the script ran to its end: a step still waiting for a box
    // would leave later marks and clicks undone. The line number tells where it stopped.
    EXPECT_TRUE(SeamDone()) << "left at line " << SeamLine();
    EXPECT_EQ(box.fade, 1) << "fade-in on when left";
}

// A texture's parameter (binding it for the question only).
int texparam(unsigned tex, GLenum what, bool level = false)
{
    GLint v = 0;
    glBindTexture(GL_TEXTURE_2D, tex);
    // A width belongs to one mipmap level of a texture and a filter to the texture as a whole, so
    // OpenGL has a separate query for each. Level 0 is the full-size image.
    if (level) glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &v);
    else glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
    // The texture was bound directly, so the binding is put back for the drawing code, which goes
    // on with its frame after the mark.
    RestoreBinding();
    return v;
}

// The minification filters of the model textures made since the last
// change and of the font, and how many model textures there are.
std::string filtersnow()
{
    // Keyed by filter, so that equal filters fall together and come out in rising order. One
    // number after "models" therefore means that the textures agree; a texture left over with an
    // old filter would add a second number. The counts are not printed.
    std::map<int, int> models;
    // highestvtex is itself a valid row, hence the <=. Rows without a GL name hold no texture to
    // ask about.
    for (int t = 0; t <= highestvtex; t++)
        if (vtex[t].gl) models[texparam(unsigned(vtex[t].gl), GL_TEXTURE_MIN_FILTER)]++;
    std::string s = "font " + std::to_string(texparam(glyph['A'].tex, GL_TEXTURE_MIN_FILTER)) + " models";
    for (auto [f, n] : models) s += " " + std::to_string(f);
    return s;
}

// Goes through the four levels, ending on "Standard", the one it started from, so that the last
// shot can be compared with the first. The ids are one above the setting they choose: "Off" has id
// 1 and sets filtering 0, "Best quality" has id 4 and sets 3.
TEST_F(Prefs, FilteringMakesTheTexturesAgainWithItsSwitches)
{
    settings.filtering = 2;
    texsw = texswitchrec{};
    View v = cityscene();
    Shot before = shotfrom(v, "before");
    found.clear();
    onmark = [](const char *name) {
        std::string m = name;
        if (m == "items") {
            found[m] = checkitems({{"Best quality", 4, "Lower settings will make the game run faster but with chunkier graphics"},
                                   {"Standard", 3, "Lower settings will make the game run faster but with chunkier graphics"},
                                   {"Low quality", 2, "Lower settings will make the game run faster but with chunkier graphics"},
                                   {"Off", 1, "Lower settings will make the game run faster but with chunkier graphics"},
                                   {"Exit", 999, ""}});
            found["selected"] = std::to_string(int(areatext("Standard")->p[0]));
            // Makes a sprite's texture on purpose, so that there is something to be released. The
            // "off" mark then has to find its name at 0, which would prove nothing had the sprite
            // not been loaded first.
            fetchspr(1, 1, 0);
            found["sprite"] = std::to_string(spritetex[1][1][0].tex != 0);
        } else {
            const guiarea *best = areatext("Best quality"), *off = areatext("Off");
            // One line holds the level, the three switches as digits, the filters found in GL and
            // the marks of the "Best quality" and "Off" rows. After "Off" it reads "0 000 font
            // 9728 models 9984 selected 01": level 0, no switch on, only the second of the two
            // rows marked.
            found[m] = std::to_string(settings.filtering) + " " + std::to_string(texsw.minlinear) +
                       std::to_string(texsw.maglinear) + std::to_string(texsw.trilinear) + " " + filtersnow() +
                       " selected " + std::to_string(int(best->p[0])) + std::to_string(int(off->p[0]));
            found[m + "sprite"] = std::to_string(spritetex[1][1][0].tex);
        }
    };
    seammark = markhook;
    SeamScript("waitbox \"Filter Settings\"\nmark items\nclickon \"Off\"\nwaitbox \"Filter Settings\"\nmark off\n"
               "clickon \"Best quality\"\nwaitbox \"Filter Settings\"\nmark best\nclickon \"Low quality\"\n"
               "waitbox \"Filter Settings\"\nmark low\nclickon \"Standard\"\nwaitbox \"Filter Settings\"\nkey Return\n");
    // The "filtering" lines looked for below are written while the debug level is raised. dbgflush
    // then brings them out before the log is read.
    int level = dbglevel;
    dbglevel = 1;
    filterprefs();
    dbglevel = level;
    dbgflush();
    onmark = nullptr;
    EXPECT_EQ(found["items"], "");
    EXPECT_EQ(found["selected"], "1") << "the current level";
    EXPECT_EQ(found["sprite"], "1");
    // Off: nearest everywhere, mipmaps kept for the models; Best: trilinear;
    // Low: linear mipmaps.
    EXPECT_EQ(found["off"], "0 000 font 9728 models 9984 selected 01");
    EXPECT_EQ(found["best"], "3 111 font 9987 models 9987 selected 10");
    EXPECT_EQ(found["low"], "1 110 font 9985 models 9985 selected 00");
    EXPECT_EQ(found["offsprite"], "0") << "the sprites are made again on their next use";
    std::string log = this->log();
    EXPECT_NE(log.find("filtering 2\n"), std::string::npos);
    EXPECT_NE(log.find("filtering 0\n"), std::string::npos);
    Shot after = shotfrom(v, "after");
    EXPECT_EQ(sameview(before, after, 6), "") << "back at the first level the scene is drawn as before";
}

// Each mark compares the width kept in a model texture's row with the width GL really has. Their
// quotient is 2 to the power of vantle_texshrink: quality 3 gives shrink 0 and quotient 1, quality
// 2 gives 1 and 2, quality 1 gives 2 and 4.
TEST_F(Prefs, TreeQualityShrinksTheModelTextures)
{
    settings.treequal = 3;
    View v = cityscene();
    Shot before = shotfrom(v, "before");
    found.clear();
    onmark = [](const char *name) {
        std::string m = name;
        if (m == "items") {
            const char *tip = "Lower settings will make the game run faster";
            found[m] = checkitems({{"Highest", 5, tip}, {"High", 4, tip}, {"Standard", 3, tip}, {"Low", 2, tip},
                                   {"Lowest", 1, tip}, {"Exit", 999, ""}});
        }
        // The widest model texture made since the change, and the row's width.
        int widest = 0, rowwidth = 0;
        for (int t = 0; t <= highestvtex; t++)
            if (vtex[t].gl) {
                // The widest texture is taken so that one model decides, and its row's width is
                // noted along with it, since the quotient only makes sense for two widths of the
                // same texture.
                int w = texparam(unsigned(vtex[t].gl), GL_TEXTURE_WIDTH, true);
                if (w > widest) widest = w, rowwidth = vtex[t].w;
            }
        // With no model texture loaded both widths are 0; the max keeps the division from being by
        // zero and the result is 0, which matches none of the expected strings.
        found[m + "shrink"] = std::to_string(settings.treequal) + " " + std::to_string(vantle_texshrink) + " " +
                              std::to_string(rowwidth / std::max(widest, 1));
    };
    seammark = markhook;
    SeamScript("waitbox \"Tree Quality\"\nmark items\nclickon \"Lowest\"\nwaitbox \"Tree Quality\"\nmark lowest\n"
               "clickon \"Low\"\nwaitbox \"Tree Quality\"\nmark low\nclickon \"Standard\"\nwaitbox \"Tree Quality\"\n"
               "key Escape\n");
    treeprefs();
    onmark = nullptr;
    EXPECT_EQ(found["items"], "");
    EXPECT_EQ(found["itemsshrink"], "3 0 1");
    EXPECT_EQ(found["lowestshrink"], "1 2 4");
    EXPECT_EQ(found["lowshrink"], "2 1 2");
    Shot after = shotfrom(v, "after");
    EXPECT_EQ(sameview(before, after, 6), "") << "back at the first quality the scene is drawn as before";
}

// The display now: the state, the surface's size and the full-screen
// resolution chosen.
std::string displaynow()
{
    // The chosen resolution is printed twice, from the settings and from the window code's stored
    // copy, because a refused switch has to put both back. A case in which only one of them was
    // restored would show here.
    return std::string(displaystate == DISP_FULLSCREEN ? "full " : "window ") + std::to_string(screenw) + "x" +
           std::to_string(screenh) + " fs " + std::to_string(settings.fsw) + "x" + std::to_string(settings.fsh) +
           " stored " + std::to_string(storedfsw) + "x" + std::to_string(storedfsh);
}

enum { REFUSE_NONE, REFUSE_FULL, REFUSE_WINDOW };
int refusing;
// Installed as videomodeok, where 0 refuses a mode and anything else lets it through. With
// REFUSE_FULL a full-screen request gives 0 and a windowed one 1; REFUSE_WINDOW is the reverse.
// The size plays no part.
int refuse(int, int, int fullscreen)
{
    return !(refusing == REFUSE_FULL && fullscreen) && !(refusing == REFUSE_WINDOW && !fullscreen);
}

TEST_F(Prefs, TheVideoScreenSwitchesTheDisplayAndSurvivesARefusal)
{
    // Both beginnings wait for the box first, so they can be joined one after the other: after a
    // switch the screen is built again, and a click sent too early would find no item.
    const char *const defaults = "waitbox \"Video Preferences\"\nclickon \"Restore default settings\"\n";
    const char *const toggle = "waitbox \"Video Preferences\"\nclickon \"Fullscreen\"\n";
    // fsw and fsh are the resolution the case starts with, always from the window, and refused
    // says which kind of switch is turned down. The defaults bring the resolution to 800 x 600 and
    // go full screen only if that changes it, which is what the first two cases tell apart.
    struct Case {
        const char *what;
        int fsw, fsh, refused;
        std::string script;
        const char *want;  // the display at the mark, then the message box's text ("" none)
    } cases[] = {
        {"the defaults from 1024 x 768 switch to 800 x 600 full screen", 1024, 768, REFUSE_NONE,
         std::string(defaults) + "wait 2\nmark after\n", "full 800x600 fs 800x600 stored 800x600"},
        {"the defaults from 800 x 600 do not switch", 800, 600, REFUSE_NONE, std::string(defaults) + "wait 2\nmark after\n",
         "window 320x240 fs 800x600 stored 800x600"},
        {"the defaults refused: the window stays, the old resolution too", 1024, 768, REFUSE_FULL,
         std::string(defaults) +
             "waittext \"Full screen at 800x600 failed: the game stays in a window.\"\nclickon \"Ok\"\n"
             "waitbox \"Video Preferences\"\nmark after\n",
         "window 320x240 fs 1024x768 stored 1024x768"},
        {"Fullscreen goes full screen at the chosen resolution", 640, 480, REFUSE_NONE,
         std::string(toggle) + "wait 2\nmark after\n", "full 640x480 fs 640x480 stored 640x480"},
        {"Fullscreen refused: the window stays", 640, 480, REFUSE_FULL,
         std::string(toggle) +
             "waittext \"Full screen at 640x480 failed: the game stays in a window.\"\nclickon \"Ok\"\n"
             "waitbox \"Video Preferences\"\nmark after\n",
         "window 320x240 fs 640x480 stored 640x480"},
        {"Fullscreen twice: back in the window", 640, 480, REFUSE_NONE,
         std::string(toggle) + "wait 2\n" + toggle + "wait 2\nmark after\n", "window 320x240 fs 640x480 stored 640x480"},
        {"the window refused: full screen stays", 640, 480, REFUSE_WINDOW,
         std::string(toggle) + "wait 2\n" + toggle +
             "waittext \"The window failed: the game stays in full screen.\"\nclickon \"Ok\"\n"
             "waitbox \"Video Preferences\"\nmark after\n",
         "full 640x480 fs 640x480 stored 640x480"},
    };
    onmark = [](const char *name) { found[name] = displaynow(); };
    seammark = markhook;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A case may end in full screen, as the last one does, so each starts by going back to the
        // window. This works because videomodeok was cleared at the end of the case before; with a
        // refusal still in force the switch would fail.
        if (IsFullscreen()) SwitchDisplay(0, 0);
        settings.animbg = 0;
        settings.fsw = c.fsw, settings.fsh = c.fsh;
        // The window code keeps its own copy of the resolution, so it is set along with the
        // settings. Otherwise the "stored" part of the result would still come from the case
        // before.
        SetFullscreenSize(c.fsw, c.fsh);
        refusing = c.refused;
        videomodeok = refuse;
        found.clear();
        SeamScript((c.script + "key Escape\n").c_str());
        videoprefs();
        videomodeok = nullptr;
        EXPECT_EQ(found["after"], c.want);
        EXPECT_TRUE(SeamDone()) << "left at line " << SeamLine();
        settingsrec r = readback();
        // Compared with the real state and not with a constant, so the check holds for the refused
        // cases too: what is written must be the display that came about, not the one that was
        // asked for.
        EXPECT_EQ(r.fullscreen, IsFullscreen()) << "the file keeps the display as left";
        EXPECT_EQ(r.fsw, settings.fsw);
        EXPECT_TRUE(HaveGLWindow());
    }
}

TEST_F(Prefs, TheResolutionsAreGreyedAboveTheLargestModeAndSwitchAtOnceInFullScreen)
{
    // The answer for each mode comes from this function, so which rows are greyed does not depend
    // on the screen the test runs on. Both sides count: 1280x1024 just fits, while 1440x900 is too
    // wide although it is lower.
    ProbeModes([](int w, int h) { return w <= 1280 && h <= 1024 ? 1 : 0; });
    settings.fsw = 1024, settings.fsh = 768;
    SetFullscreenSize(1024, 768);
    found.clear();
    onmark = [](const char *name) {
        std::string m = name;
        if (m == "rows") {
            static const struct {
                const char *text;
                int id;  // 0 greyed
            } rows[] = {{"640x400", 2},   {"640x480", 3},   {"800x600", 4},   {"1024x768", 5},  {"1152x864", 6},
                        {"1280x800", 19}, {"1280x854", 15}, {"1280x960", 16}, {"1280x1024", 7}, {"1440x900", 0},
                        {"1600x1200", 0}, {"1600x1280", 0}, {"1680x1050", 0}, {"1792x1344", 0}, {"1920x1440", 0},
                        {"2048x1536", 0}, {"2304x1728", 0}, {"2400x1800", 0}};
            std::string why, selected;
            for (const auto &row : rows) {
                const guiarea *a = areatext(row.text);
                if (!a) why += std::string("no row ") + row.text + "; ";
                else if (a->id != row.id) why += std::string(row.text) + " id " + std::to_string(a->id) + "; ";
                // The marked rows are strung together, so a second marked row, or none, fails the
                // comparison as well as a wrong one.
                if (a && a->p[0] > 0) selected += row.text;
            }
            found[m] = why + "selected " + selected;
        } else {
            found[m] = displaynow();
        }
    };
    seammark = markhook;
    videomodeok = refuse;
    refusing = REFUSE_NONE;
    // The same kind of click is tried in both states. In the window, choosing 800x600 only stores
    // it for the Alt+Return that follows; in full screen, choosing 1280x960 switches at once. The
    // last click, on a greyed row, must leave everything as it was.
    SeamScript("waitbox \"Fullscreen Resolution\"\nmark rows\nclickon \"800x600\"\nwaitbox \"Fullscreen Resolution\"\n"
               "mark windowed\nkey Return alt\nwaitbox \"Fullscreen Resolution\"\nmark full\n"
               "clickon \"1280x960\"\nwaitbox \"Fullscreen Resolution\"\nmark switched\n"
               "clickon \"1440x900\"\nwait 2\nmark greyed\nkey Escape\n");
    int level = dbglevel;
    dbglevel = 1;
    resolutionprefs();
    EXPECT_EQ(found["rows"], "selected 1024x768");
    EXPECT_EQ(found["windowed"], "window 320x240 fs 800x600 stored 800x600") << "kept for the next switch";
    EXPECT_EQ(found["full"], "full 800x600 fs 800x600 stored 800x600");
    EXPECT_EQ(found["switched"], "full 1280x960 fs 1280x960 stored 1280x960");
    EXPECT_EQ(found["greyed"], "full 1280x960 fs 1280x960 stored 1280x960");
    // A mode the display refuses after all: logged, and the last one back.
    refusing = REFUSE_FULL;
    SeamScript("waitbox \"Fullscreen Resolution\"\nclickon \"640x480\"\nwaitbox \"Fullscreen Resolution\"\n"
               "mark refused\nkey Escape\n");
    // Counts the requests made of the display. The static pointer is there because the lambda
    // below cannot capture the local variable.
    int calls = 0;
    static int *callsp;
    callsp = &calls;
    // The first try is refused, the way back is not.
    videomodeok = [](int w, int, int) { return ++*callsp == 1 ? 0 : 1; };
    resolutionprefs();
    dbglevel = level;
    dbgflush();
    EXPECT_EQ(found["refused"], "full 1280x960 fs 1280x960 stored 1280x960");
    EXPECT_EQ(calls, 2);
    EXPECT_NE(log().find("Resolution change failed\n"), std::string::npos);
}

TEST_F(Prefs, TheBattleDetailScreenSetsTheLevelAndHoldsTheDetailWhileUp)
{
    // The level is applied first and the setting made unset after it, so the particle limit starts
    // from that of level 10 while the setting says -1. The "items" mark has to find both, with
    // "Normal" marked as the level in force.
    SetBattleDetail(10);
    settings.battledetail = -1;
    settings.grass = 1;
    settings.animbg = 0;
    // These, like animbg above, are chosen to differ from what the screen holds while it is up:
    // adaptive 0, detail 100 and the backgrounds on. Only so can the marks show that it sets them,
    // and the checks at the end that it puts adaptive and animbg back.
    frame.adaptive = 1;
    frame.detailpct = 90;
    found.clear();
    onmark = [](const char *name) {
        std::string m = name;
        if (m == "items") {
            found[m] = checkitems({{"Too High", 16,
                                    "Warning, this setting really is too high and will be extremly slow on some "
                                    "battlefields"},
                                   {"Very High", 14, ""},
                                   {"High", 12, ""},
                                   {"Normal", 10, ""},
                                   {"Low", 8, ""},
                                   {"Very Low", 6, ""},
                                   {"Draw grass", 20, ""},
                                   {"Benchmark", 1, ""},
                                   {"Exit", 999, ""}});
            found["normal"] = std::to_string(int(areatext("Normal")->p[0]));
        }
        // The estimate shown: a rate once a few frames have gone.
        std::string rate = "none";
        for (int i = 0; i <= areas; i++) {
            std::string t = area[i].h > 0 ? area[i].text : "";
            // The suffix is 18 characters long, so anything longer has a number in front of it.
            if (t.size() > 18 && t.substr(t.size() - 18) == " frames per second")
                rate = std::stod(t) > 0 && t.find('.') == t.size() - 20 ? "shown" : t;
        }
        // At "items" the complaints of checkitems stay in front of the state, so one comparison
        // covers both: the expected text begins with "-1" only if there were none.
        found[m] = (m == "items" ? found[m] : std::string()) + std::to_string(settings.battledetail) + " parts " +
                   std::to_string(maxparts) + " pct " + std::to_string(frame.detailpct) + " adaptive " +
                   std::to_string(frame.adaptive) + " animbg " + std::to_string(settings.animbg) + " grass " +
                   std::to_string(settings.grass) + " rate " + rate;
        // What the frames change meanwhile goes back to full detail.
        frame.detailpct = 90;
    };
    seammark = markhook;
    SeamScript("waitbox \"Battle Graphics Quality\"\nwait 3\nmark items\nclickon \"High\"\nwait 1\nmark high\n"
               "clickon \"Very Low\"\nwait 1\nmark verylow\nclickon \"Too High\"\nwait 1\nmark toohigh\n"
               "clickon \"Draw grass\"\nwait 1\nmark nograss\nkey Escape\n");
    battlegfxprefs();
    EXPECT_EQ(found["items"], "-1 parts 20000 pct 100 adaptive 0 animbg 1 grass 1 rate shown")
        << "unset counts as Normal";
    EXPECT_EQ(found["normal"], "1");
    EXPECT_EQ(found["high"], "12 parts 24000 pct 100 adaptive 0 animbg 1 grass 1 rate shown");
    EXPECT_EQ(found["verylow"], "6 parts 10000 pct 100 adaptive 0 animbg 1 grass 1 rate shown");
    // 100,000 particles, as many as the pool holds.
    EXPECT_EQ(found["toohigh"], "16 parts " + std::to_string(MAXPARTS) + " pct 100 adaptive 0 animbg 1 grass 1 rate shown");
    EXPECT_EQ(found["nograss"], "16 parts " + std::to_string(MAXPARTS) + " pct 90 adaptive 0 animbg 1 grass 0 rate shown");
    EXPECT_EQ(frame.adaptive, 1) << "restored";
    EXPECT_EQ(settings.animbg, 0) << "restored";
    EXPECT_EQ(settings.grass, 0);
}

const char *const systemtip = "Game must be restarted for any sound system change to take effect";

// Follows the mixer through a run of clicks. The first "Enable sound" opens it; after that the
// same item only changes soundoff, so the state goes from "open 1 off 0" to "open 1 off 1" and
// back while the mixer stays open.
TEST_F(Prefs, TheAudioScreenStartsTheMixerOnceAndOtherwiseOnlyMutes)
{
    // Closes a mixer that may still be open, since the test has to see the screen open it for the
    // first time. firstsoundsystem is set to -1 below for the same reason.
    sound_quit();
    settings.soundsystem = 0;
    settings.mainmusic = settings.battlemusic = 1;
    settings.animbg = 0;
    soundoff = 0;
    firstsoundsystem = -1;
    found.clear();
    onmark = [](const char *name) {
        std::string m = name;
        // The joined tooltips are temporary strings of which an Item keeps only the pointer. They
        // last until the end of this statement, by when checkitems has finished; a list stored in
        // a variable first would point at freed text.
        if (m == "items")
            found[m] = checkitems(
                {{"Enable sound", 10, ""},
                 {"Medieval main music", 14, ""},
                 {"No main music", 15, ""},
                 {"Medieval music for battles", 12, ""},
                 {"No music for battles", 11, ""},
                 {"Default", 20, (std::string("Use the default audio driver. ") + systemtip).c_str()},
                 {"Direct Sound", 21,
                  (std::string("Use the Direct Sound audio driver. This is usually the default one and it offers the "
                               "best performance. ") +
                   systemtip)
                      .c_str()},
                 {"Waveout", 22, (std::string("Use Windows standard sound driver. ") + systemtip).c_str()},
                 {"Restore default settings", 998, ""},
                 {"Exit", 999, ""}});
        // One digit a row, in the order of the names: two for the main music, two for the battle
        // music, three for the driver. "0101001" means no main music, no battle music and Waveout.
        std::string sel;
        for (const char *row : {"Medieval main music", "No main music", "Medieval music for battles",
                                "No music for battles", "Default", "Direct Sound", "Waveout"})
            sel += std::to_string(int(areatext(row)->p[0]));
        // The menu track's channel: its pan, loop and fade.
        std::string track = "no track";
        // The track is found by its sound's row, as its channel is not fixed. It counts as fading
        // when its volume is heading for 0 with a negative speed, which tells a track being faded
        // out from one cut off at once.
        for (int c = 0; c <= sndhighest; c++)
            if (sndchan[c].row == 71)
                track = "track pan " + std::to_string(sndchan[c].pan) + " loop " + std::to_string(sndchan[c].loop) +
                        (sndchan[c].speed < 0 && sndchan[c].target == 0 ? " fading" : "");
        found[m + "state"] = "system " + std::to_string(settings.soundsystem) + " open " + std::to_string(soundopen) +
                             " off " + std::to_string(soundoff) + " main " + std::to_string(settings.mainmusic) +
                             " battle " + std::to_string(settings.battlemusic) + " rows " + sel + " " + track;
    };
    seammark = markhook;
    // The main music is turned off twice. The first time no track has been started, so there is
    // nothing to fade; after "Medieval main music" has started one, the second time has to show it
    // fading. The last clicks move away from the defaults just restored, so that the file read at
    // the end cannot be mistaken for them.
    SeamScript("waitbox \"Audio Preferences\"\nmark items\nclickon \"Enable sound\"\nwaitbox \"Audio Preferences\"\n"
               "mark on\nclickon \"Enable sound\"\nwaitbox \"Audio Preferences\"\nmark off\n"
               "clickon \"Enable sound\"\nwaitbox \"Audio Preferences\"\nmark onagain\n"
               "clickon \"No main music\"\nwaitbox \"Audio Preferences\"\nmark nomain\n"
               "clickon \"Medieval main music\"\nwaitbox \"Audio Preferences\"\nmark main\n"
               "clickon \"No main music\"\nwaitbox \"Audio Preferences\"\nmark fade\n"
               "clickon \"No music for battles\"\nclickon \"Waveout\"\nwaitbox \"Audio Preferences\"\nmark waveout\n"
               "clickon \"Direct Sound\"\nwaitbox \"Audio Preferences\"\nmark dsound\n"
               "clickon \"Restore default settings\"\nwaitbox \"Audio Preferences\"\nmark defaults\n"
               "clickon \"No music for battles\"\nclickon \"No main music\"\nclickon \"Waveout\"\nkey Escape\n");
    audioprefs();
    EXPECT_EQ(found["items"], "");
    EXPECT_EQ(found["itemsstate"], "system 0 open 0 off 0 main 1 battle 1 rows 1010100 no track");
    EXPECT_EQ(found["onstate"], "system 1 open 1 off 0 main 1 battle 1 rows 1010100 no track");
    EXPECT_EQ(found["offstate"], "system 0 open 1 off 1 main 1 battle 1 rows 1010100 no track") << "only muted";
    EXPECT_EQ(found["onagainstate"], "system 1 open 1 off 0 main 1 battle 1 rows 1010100 no track");
    EXPECT_EQ(found["nomainstate"], "system 1 open 1 off 0 main 0 battle 1 rows 0110100 no track");
    EXPECT_EQ(found["mainstate"], "system 1 open 1 off 0 main 1 battle 1 rows 1010100 track pan 129 loop 0");
    EXPECT_EQ(found["fadestate"], "system 1 open 1 off 0 main 0 battle 1 rows 0110100 track pan 129 loop 0 fading");
    // The first 50 characters end with the seven row digits. What follows, the state of the track,
    // is left out of the comparison from here on, because a fade goes on between the marks.
    EXPECT_EQ(found["waveoutstate"].substr(0, 50), "system 5 open 1 off 0 main 0 battle 0 rows 0101001")
        << "stored; this platform's mixer goes on as it is";
    EXPECT_EQ(found["dsoundstate"].substr(0, 50), "system 4 open 1 off 0 main 0 battle 0 rows 0101010");
    EXPECT_EQ(found["defaultsstate"].substr(0, 50), "system 1 open 1 off 0 main 1 battle 1 rows 1010100");
    // Stays at the system the mixer was first started with, although Waveout and Direct Sound were
    // chosen later.
    EXPECT_EQ(firstsoundsystem, 1);
    settingsrec r = readback();
    EXPECT_EQ(r.soundsystem, 5);
    EXPECT_EQ(r.mainmusic, 0);
    EXPECT_EQ(r.battlemusic, 0);
    sound_quit();
    soundoff = 0;
}

TEST_F(Prefs, FlushReleasesEveryGLObjectAndReloadDrawsTheSceneAgain)
{
    // Every owner's objects in use: the town with its models, scenery,
    // vegetation, ground patches, sky and smoke; a box with its frame, text
    // and a tooltip; a sprite; the background picture.
    View v = cityscene();
    // A box with a title, text, tooltip and sprite is put over the town, and several frames are
    // run so that its textures come to be made. An owner with nothing loaded would pass the
    // release check below without being tried.
    settings.fade = 1;
    NewBox();
    SetBoxTitle("Objects");
    AddBoxText(1, "Text");
    AddTooltip("A tip");
    AddSprite(2, 1, 1, 0);
    PlaceBox(-1, -1);
    RunScreen(0, 9);
    RunScreen(0, 10);
    RunScreen(0, 9);
    // Without live objects the empty list expected after the release would say nothing.
    ASSERT_NE(liveglobjects(), "");
    Shot before = shotfrom(v, "before");
    ASSERT_TRUE(before.ok());
    // A black picture before and a black one after would count as the same view, so the first has
    // to be shown to hold a scene.
    EXPECT_GT(InkShare(before, 0, 0, 800, 600, {0, 0, 0}), 0.9) << "the town fills the window";
    int level = dbglevel;
    dbglevel = 2;
    flushopengl();
    EXPECT_EQ(liveglobjects(), "") << "left over after the release";
    reloadopengl();
    dbglevel = level;
    dbgflush();
    std::string log = this->log();
    // Each search starts where the one before it hit, so the lines have to come in this order. A
    // line not found gives npos, and a search from npos fails as well, so checking the last one
    // covers the four.
    size_t f = log.find("flushopengl\n"), m = log.find("  mem ok\n", f), r = log.find("reloadopengl\n", m),
           done = log.find("  opengl reloaded\n", r);
    EXPECT_NE(done, std::string::npos) << log.substr(f == std::string::npos ? 0 : f, 2000);
    Shot after = shotfrom(v, "after");
    EXPECT_EQ(sameview(before, after, 6), "");
}

// The owners in the order the pair calls them, each with the economy
// switch it was called under: released from the models to the background
// picture; reloaded particles first without economy, then the sky, the
// font and the terrain tile with the texture quality's, then the rest.
std::vector<std::string> calls;
// The owner's number is a template argument because the table holds plain functions that are not
// told which entry they were called through. Each instance thus knows its own.
template <int O> void recordrelease() { calls.push_back("release " + std::to_string(O)); }
// Notes the economy switch at the moment of the call, since the reload changes it along the way.
template <int O> void recordreload() { calls.push_back("reload " + std::to_string(O) + " " + std::to_string(texsw.economy)); }
// The fold over the comma runs once for each number in the sequence and fills the whole table,
// with no first function.
template <int... O> void recordall(std::integer_sequence<int, O...>)
{
    ((globj[O] = {nullptr, recordrelease<O>, recordreload<O>}), ...);
}

TEST_F(Prefs, TheReleaseAndReloadGoThroughTheOwnersInTheirOrder)
{
    globjrec keep[NGLOWNERS];
    // The real owners are set aside while the recorders take their place, and come back before the
    // check. An early return in between would leave the recorders in the table, and later tests
    // would release and reload nothing.
    std::copy(globj, globj + NGLOWNERS, keep);
    recordall(std::make_integer_sequence<int, NGLOWNERS>());
    settings.texqual = 3;
    calls.clear();
    flushopengl();
    reloadopengl();
    std::copy(keep, keep + NGLOWNERS, globj);
    std::vector<std::string> want;
    // Written out by name, not as a loop over the numbers, because the order of the calls is what
    // is being tested. The reloads below run in a different order from the releases.
    for (int o : {GLO_MODELS, GLO_GUI, GLO_FONT, GLO_PARTICLES, GLO_SKY, GLO_SPRITES, GLO_TILE, GLO_PATCHES,
                  GLO_WORLDMAP, GLO_PICTURE})
        want.push_back("release " + std::to_string(o));
    want.push_back("reload " + std::to_string(GLO_PARTICLES) + " 0");
    for (int o : {GLO_SKY, GLO_FONT, GLO_TILE}) want.push_back("reload " + std::to_string(o) + " 1");
    for (int o : {GLO_MODELS, GLO_GUI, GLO_SPRITES, GLO_PATCHES, GLO_WORLDMAP, GLO_PICTURE})
        want.push_back("reload " + std::to_string(o) + " 1");
    EXPECT_EQ(calls, want);
}

// Alt+Enter over the menus' backdrop: every object released and reloaded
// on each switch, the waiting call ending once with 0 so that the screen is
// built again, and the scene drawn as before.
TEST_F(Prefs, AltEnterOverTheBackdropReloadsEverythingAndEndsTheCallOnce)
{
    settings.animbg = 1;
    // Full screen gets the size of the window, so that the shots from both can be compared
    // directly.
    SetFullscreenSize(320, 240);
    int level = dbglevel;
    dbglevel = 1;
    NewBox();
    AddBoxText(1, "Ok");
    PlaceBox(-1, -1);
    SeamScript("waittext \"Ok\"\nwait 3\nshot before\nkey Return alt\n");
    // The script presses Alt+Return and no item, so the waiting call can only come back through
    // the switch. Its 0 is told apart from the 1 that clicking "Ok" gives.
    EXPECT_EQ(RunScreen(1, 9), 0);
    EXPECT_EQ(displaystate, DISP_FULLSCREEN);
    EXPECT_TRUE(SeamDone());
    SeamScript("waittext \"Ok\"\nwait 3\nshot full\nkey Return alt\n");
    EXPECT_EQ(RunScreen(1, 9), 0) << "a second switch, a second end";
    EXPECT_EQ(displaystate, DISP_WINDOWED);
    SeamScript("waittext \"Ok\"\nwait 3\nshot after\nwait 1\nclickon \"Ok\"\n");
    // Had the second switch left another end pending, this call would return 0 before the click on
    // "Ok" is reached.
    EXPECT_EQ(RunScreen(1, 9), 1) << "no end left over";
    dbglevel = level;
    dbgflush();
    std::string log = this->log();
    int flushes = 0, reloads = 0;
    // The step to the next character after a hit keeps the search from finding the same line
    // again. Two switches must give two releases and two reloads, no more.
    for (size_t at = 0; (at = log.find("flushopengl\n", at)) != std::string::npos; at++) flushes++;
    for (size_t at = 0; (at = log.find("  opengl reloaded\n", at)) != std::string::npos; at++) reloads++;
    EXPECT_EQ(flushes, 2);
    EXPECT_EQ(reloads, 2);
    for (const char *name : {"before", "full", "after"})
        ASSERT_TRUE(std::filesystem::exists(win->shot(name))) << name;
    Shot before = LoadShot(win->shot("before"));
    ASSERT_TRUE(before.ok());
    EXPECT_GT(InkShare(before, 0, 0, 800, 600, {0, 0, 0}), 0.9) << "sky and ground";
    EXPECT_EQ(sameview(before, LoadShot(win->shot("full")), 6), "") << "in full screen";
    EXPECT_EQ(sameview(before, LoadShot(win->shot("after")), 6), "") << "back in the window";
}

// What each frame of a benchmark was: its scene mode and when it ended.
struct Timed {
    int mode;
    int noswap;  // drawn without being shown
    int over;    // the camera over the field
    uint32_t at;
};
std::vector<Timed> timed;
// The wind hook that was in place. It is a global because the lambda put in its stead has no
// capture, and it is still called so that the scene runs as usual.
void (*windkept)(float);

TEST_F(Prefs, TheBenchmarkCountsTheFramesAfterTheFirstAndShowsNothingWhenHidden)
{
    LoadBackdropMap((builddata() + "/battlemaps/plain0.d3m").c_str(), 0, 0);
    settings.minframems = 20;
    settings.animbg = 0;
    frame.detailpct = 90;
    // Frames slow enough that one more or less shows in the rate.
    timed.clear();
    windkept = scenehooks.wind;
    // Called once for each frame drawn, as the comparison with frame.drawn below confirms. The 40
    // ms delay holds the rate to 25 at most, so about seven frames fill the 250 ms; one counted
    // too many or too few shifts the rate by more than the 8 % allowed.
    scenehooks.wind = [](float dt) {
        if (windkept) windkept(dt);
        SDL_Delay(40);
        int over = camera.x > 0 && camera.z > 0 && camera.x < hfield.width && camera.z < hfield.depth;
        timed.push_back({scenemode.last, frame.noswap, over, getticks()});
    };
    int drawn = frame.drawn;
    float fps = BenchmarkFPS(250, 1);
    // Put back before the first check that can end the test early, so that later tests do not
    // inherit the delay.
    scenehooks.wind = windkept;
    EXPECT_EQ(settings.minframems, 20);
    EXPECT_EQ(settings.animbg, 0);
    EXPECT_EQ(frame.noswap, 0);
    EXPECT_EQ(frame.detailpct, 90);
    // The code below reads the second entry and the last, and needs them to be different frames.
    ASSERT_GE(timed.size(), 4u);
    EXPECT_EQ(timed[0].mode, 1) << "one frame of the battle view first";
    for (size_t i = 0; i < timed.size(); i++) {
        if (i > 0) {
            EXPECT_EQ(timed[i].mode, 3);
        }
        // The first frame of the scene is drawn from where its entry puts
        // the camera; the path moves it from then on.
        if (i > 1) {
            EXPECT_EQ(timed[i].over, 1) << "the path lies over the battle map";
        }
        EXPECT_EQ(timed[i].noswap, 1) << "hidden frames are never shown";
    }
    EXPECT_EQ(frame.drawn - drawn, int(timed.size()));
    // Timed from the end of the first frame of the scene, which is not
    // counted.
    const Timed &first = timed[1], &last = timed.back();
    EXPECT_GE(last.at - first.at, 250u);
    // Two entries are taken off: the frame of the battle view and the first of the scene, whose
    // end starts the clock. With 9 entries and 280 ms between the second and the last this gives 7
    // * 1000 / 280 = 25.
    double want = double(timed.size() - 2) * 1000 / double(last.at - first.at);
    EXPECT_NEAR(fps, want, want * 0.08) << timed.size() << " frames";

    // Shown, the frames are the battle map's ground under the sky.
    SeamScript("wait 3\nshot bench\n");
    BenchmarkFPS(100, 0);
    Shot s = LoadShot(win->shot("bench"));
    ASSERT_TRUE(s.ok());
    EXPECT_GT(InkShare(s, 0, 0, 800, 200, {0, 0, 0}), 0.9) << "ground below";
}

// The program's first start, with no preferences file: the benchmark's
// rate chooses the detail and the filtering, and the file written keeps
// them, so that the next start measures nothing.
TEST(FirstStart, ChoosesTheDetailFromTheMeasuredRate)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir d;
    std::string fresh = d.path("fresh");
    // The directory exists but holds no preferences file, which is what makes the program take
    // this for its first start.
    std::filesystem::create_directories(fresh);
    ScriptRun r = RunScripted("wait 1\nquit\n", "-d", "SOV3_CONF=" + fresh);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    size_t at = r.log.find("Benchmark, fps ");
    ASSERT_NE(at, std::string::npos) << r.log;
    float fps = 0;
    int path = -9;
    // Both numbers must be read, so a line with a changed layout ends the test here. The -9 set
    // above cannot be mistaken for a path that was logged.
    ASSERT_EQ(sscanf(r.log.c_str() + at, "Benchmark, fps %f (renderpath %d)", &fps, &path), 2);
    EXPECT_EQ(path, 1);
    EXPECT_GT(fps, 0);
    // This test has no fixture, so it swaps the path and the settings itself and puts them back
    // before the checks.
    settingsrec keep = settings;
    char keepconf[PATHLEN];
    strcpyn(keepconf, confpath, PATHLEN);
    strcpyn(confpath, fresh.c_str(), PATHLEN);
    defaultsettings();
    readconfig();
    settingsrec f = settings;
    settings = keep;
    strcpyn(confpath, keepconf, PATHLEN);
    // The rate is not known beforehand, so what is expected is worked out from the one logged. At
    // 30 the detail is 10, the filtering 3 and the backgrounds stay on; at 18 the filtering keeps
    // its default; at 4 the detail is 8 and the backgrounds go off.
    EXPECT_EQ(f.battledetail, fps >= 45 ? 12 : fps >= 15 ? 10 : 8) << fps;
    EXPECT_EQ(f.filtering, fps >= 20 ? 3 : settingsrec{}.filtering) << fps;
    EXPECT_EQ(f.animbg, fps < 5 ? 0 : 1) << fps;
    EXPECT_EQ(f.grass, settingsrec{}.grass) << "the grass setting comes back";

    // Started with the directory the first run has written to, so the file is found and no
    // benchmark line may appear in the log.
    ScriptRun again = RunScripted("wait 1\nquit\n", "-d", "SOV3_CONF=" + fresh);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.log.find("Benchmark, fps "), std::string::npos) << "measured once";
}

// The world map's textures of a game's map picture go with the rest.
class PrefsMap : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    // Copied when the fixture is built, before SetUp changes the settings, and put back by
    // TearDown.
    settingsrec keep = settings;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        // A fatal failure in the base's SetUp returns from that function only, so it is asked for
        // here before a window is opened on a game that was not loaded.
        if (HasFatalFailure()) return;
        settings.textonly = 0;
        settings.minframems = 0;
        SetMapViewport(0, 0, 800, 600);
        SetSceneMode(4);
        win = std::make_unique<ScriptedWindow>("", 320, 240);
        ASSERT_TRUE(win->open);
        strcpyn(datapath, fixturedata().c_str(), PATHLEN);
    }
    void TearDown() override
    {
        // The window goes first, while the settings it was run with and the game it draws are
        // still in place.
        win.reset();
        settings = keep;
        FixtureGame::TearDown();
    }
};

TEST_F(PrefsMap, TheWorldMapIsReleasedAndDrawnAgain)
{
    // The view is set once and nothing below moves it, so the two shots show the same part of the
    // map.
    mapview.cx = 800, mapview.cy = 600, mapview.zoom = 1;
    NewBox();
    // A first frame without a script makes the map's textures, so the shot in the next one is
    // taken with them loaded.
    RunScreen(0, 6);
    SeamScript("shot before\n");
    RunScreen(0, 6);
    ASSERT_NE(liveglobjects(), "");
    flushopengl();
    EXPECT_EQ(liveglobjects(), "") << "left over after the release";
    reloadopengl();
    SeamScript("shot after\n");
    // The map is drawn here from textures made again after the release; the comparison below would
    // show one that had not come back.
    RunScreen(0, 6);
    Shot before = LoadShot(win->shot("before"));
    ASSERT_TRUE(before.ok());
    EXPECT_GT(InkShare(before, 0, 0, 800, 600, {0, 0, 0}), 0.9) << "the map fills the window";
    EXPECT_EQ(sameview(before, LoadShot(win->shot("after")), 4), "");
}

}  // namespace
