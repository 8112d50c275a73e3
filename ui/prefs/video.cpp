// The video preferences: full screen, the animated backgrounds, the fade,
// light effects, the map's scrolling, the boxes' opacity, and the
// sub-screens of filtering, trees, resolution and battle detail. The box is
// built anew every frame over the animated battle-map backdrop.
#include "core/base/config.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/particles/particles.h"
#include "gfx/window/window.h"
#include "ui/prefs/prefs.h"
#include "ui/prefs/prefsbox.h"
#include "ui/prefs/video.h"

using namespace prefs;

// Fade, lights, wheel zoom and edge scrolling have no case in videoprefs: their toggles write
// straight into settings and the loop picks the values up on its next pass.
enum {
    ID_FADE = 1,
    ID_ANIMBG = 2,
    ID_FILTER = 3,
    ID_RESOLUTION = 4,
    ID_FULLSCREEN = 5,
    ID_DETAIL = 6,
    ID_LIGHTS = 7,
    ID_TREES = 8,
    ID_WHEELZOOM = 9,
    ID_EDGESCROLL = 10,
};

// Used both for a negative stored opacity and by the restore row, so the two agree.
constexpr int DEFAULTOPACITY = 85;

static const char *const filtername[4] = {"Off", "Low", "Medium", "High"};
// By tree quality 1..5.
static const char *const treename[5] = {"lowest", "low", "standard", "high", "highest"};

// A failed switch is undone in two steps, first the stored sizes and then the display mode, and
// the player is told only once a working mode is back. Callers that changed settings.fsw and
// settings.fsh beforehand must put them back themselves when this returns 0.
int SetDisplay(int width, int height, int fullscreen)
{
    int wasfull = IsFullscreen(), oldw = storedfsw, oldh = storedfsh;
    if (TryResolution(width, height, -1, fullscreen)) return 1;
    dbgprint1("Res change failed\n");
    // The display refused the mode: the one it showed before comes back.
    storedfsw = oldw;
    // Must come before the second attempt: it passes -1 for both sizes and so relies on the stored
    // ones, which would otherwise still be those of the refused mode.
    storedfsh = oldh;
    if (!TryResolution(-1, -1, -1, wasfull)) fatal("Res change failed");
    // The message follows the state that was asked for. A size of -1 is shown as the old stored
    // one, so a failed request for -1, -1 with 1024x768 stored reports 1024x768.
    if (fullscreen)
        OkMsg("Full screen at %dx%d failed: the game stays in a window.", width > 0 ? width : oldw,
              height > 0 ? height : oldh);
    else
        OkMsg("The window failed: the game stays in full screen.");
    return 0;
}

// fullscreen points to a copy owned by the caller, because a switch of mode can fail and must go
// through SetDisplay; the other toggles write their setting directly.
static void buildvideo(int *fullscreen)
{
    // Taken before NewBox wipes the state and given back only after PlaceBox, since restoregui
    // compares the new title and walks the new areas. Without the pair, a drag of the opacity
    // slider would end with each rebuild.
    keptgui kept = keepgui();
    NewBox();
    SetBoxTitle("Video Preferences");
    BoxAlign(IT_LEFT);
    SetTextScale(0.85f);
    AddToggle(ID_FULLSCREEN, fullscreen, "Fullscreen");
    AddTooltip("Disable this setting to run in a window.");
    AddToggle(ID_ANIMBG, &settings.animbg, "Animated backgrounds");
    AddTooltip("Disable animated background if you are running Sovrants 3 on an old computer and everything feels "
               "a bit slow.");
    AddToggle(ID_FADE, &settings.fade, "Fade effect");
    AddTooltip("Dialogue boxes will fade in when you enter a new screen and this setting is on.");
    AddToggle(ID_LIGHTS, &settings.lights, "Light effects");
    AddTooltip("Particles will light up the surroundings when this setting is on. This looks good but it will also "
               "slow down battles when there are many spell effects going on.");
    AddToggle(ID_WHEELZOOM, &settings.wheelzoom, "Zoom map with scrollwheel");
    AddTooltip("Mouse wheel can be used to zoom in and out on game map.");
    AddToggle(ID_EDGESCROLL, &settings.edgescroll, "Map edge scrolling");
    AddTooltip("Moving the mouse to the edge of the screen when in fullscreen mode will scroll the map.");
    AddIntSlider(0, 100, 1, &settings.guiopacity, "GUI opacity");
    AddTooltip("Sets the transparancy of all dialogue boxes.");
    AddGap(2);
    // The clamp keeps the index inside filtername and leaves the setting as it is: a stored 7
    // shows "High" and a stored -2 shows "Off".
    int f = settings.filtering < 0 ? 0 : settings.filtering > 3 ? 3 : settings.filtering;
    AddBoxText(ID_FILTER, "Filter quality (%s)", filtername[f]);
    AddTooltip("Lower filter quality can make Sovrants run faster, but with chunkier graphics. Set this to max if "
               "you have a modern graphics card.");
    // Qualities count from 1 and the names from 0, so 3 reads treename[2], "standard"; a stored 0
    // is shown as "lowest".
    int t = settings.treequal < 1 ? 1 : settings.treequal > 5 ? 5 : settings.treequal;
    AddBoxText(ID_TREES, "Tree quality (%s)", treename[t - 1]);
    AddTooltip("Reduce the maximum texture size for trees to make the battles run faster.");
    AddBoxText(ID_RESOLUTION, "Fullscreen resolution (%dx%d)", settings.fsw, settings.fsh);
    AddTooltip("This resolution will be used when you are in fullscreen mode (alt+return to switch).");
    AddBoxText(ID_DETAIL, "Battle graphics detail");
    AddTooltip("Change how far you can see during battles and how detailed the forest will be.");
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(3);
    AddBoxText(ID_DEFAULTS, "Restore default settings");
    AddTooltip("If it was better before you fiddled with the settings.");
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    PlaceBox(-1, -1);
    restoregui(kept);
}

void videoprefs()
{
    for (;;) {
        // A negative opacity means none was chosen yet; it is replaced before the slider, which
        // runs from 0 to 100, is built on it.
        if (settings.guiopacity < 0) settings.guiopacity = DEFAULTOPACITY;
        // Asked again on every pass, as Alt+Enter can switch the mode while this screen is open
        // and the toggle has to show the real state.
        int fullscreen = IsFullscreen();
        settings.fullscreen = fullscreen;
        buildvideo(&fullscreen);
        int r = RunScreen(0, 9);

        // From here to the switch the settings are applied after every frame, whether or not a row
        // was chosen, so a dragged slider shows its effect while it moves.
        guistart.fade = settings.fade;
        SetBoxFade(0);
        // The setting is a percentage and the colour's fourth component a fraction: 85 becomes
        // 0.85.
        box.boxcol[3] = settings.guiopacity / 100.0f;
        if (!settings.animbg) clearparts();

        switch (r) {
        case ID_ANIMBG: RunScreen(0, 4); break;
        case ID_FILTER: filterprefs(); break;
        case ID_RESOLUTION: resolutionprefs(); break;
        case ID_FULLSCREEN:
            // The window's real state decides the direction, not the toggled copy. Leaving full
            // screen passes -1 to get the stored window size.
            if (IsFullscreen()) SetDisplay(-1, -1, 0);
            else SetDisplay(settings.fsw, settings.fsh, 1);
            break;
        case ID_DETAIL: battlegfxprefs(); break;
        case ID_TREES: treeprefs(); break;
        case ID_DEFAULTS:
            settings.fade = 1;
            settings.animbg = 1;
            settings.guiopacity = DEFAULTOPACITY;
            settings.lights = 1;
            // Only the width is compared, so a setting already 800 wide causes no mode switch.
            // Otherwise the new size is stored first and the old pair returns if the display
            // refuses: 1280x1024 stays 1280x1024.
            if (settings.fsw != 800) {
                int oldw = settings.fsw, oldh = settings.fsh;
                settings.fsw = 800;
                settings.fsh = 600;
                if (!SetDisplay(800, 600, 1)) settings.fsw = oldw, settings.fsh = oldh;
            }
            break;
        case ID_EXIT:
            SetBoxFade(1);
            // Read once more so that the file gets the mode in force at the moment of leaving.
            settings.fullscreen = IsFullscreen();
            writeconfig();
            return;
        }
    }
}
