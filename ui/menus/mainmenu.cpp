// The Main Menu: the program's idle state between games, tools and
// preferences; every entry is a nested screen that returns here.
#include <SDL.h>
#include <algorithm>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/mods/mods.h"
#include "gfx/frame/frame.h"
#include "gfx/sound/sound.h"
#include "ui/menus/credits.h"
#include "ui/tools/console.h"
#include "ui/menus/gametools.h"
#include "ui/menus/menus.h"
#include "ui/menus/settingsmenu.h"
#include "ui/netgame.h"
#include "ui/menus/playturn.h"
#include "ui/prefs/glreload.h"
#include "ui/prefs/prefs.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"
#include "world/newgame/cng.h"

constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27;
constexpr int MENUTRACK = 71;

enum { ID_NEW = 2, ID_PLAY = 3, ID_NET = 4, ID_TOOLS = 5, ID_QUIT = 6, ID_PREFS = 7, ID_RELOAD = 96, ID_CONSOLE = 97 };

void networkmenu()
{
    // The choice is acted on after the loop, once the box is done with; Cancel, 999, matches
    // neither branch and simply returns.
    int r;
    do {
        NewBox();
        SetBoxTitle("Network");
        SetTextScale(0.9f);
        AddBoxText(1, "Connect to a Sovrants Server");
        AddShortcut(1, KEY_RETURN);
        AddShortcut(1, 'c');
        AddBoxText(2, "Setup a Sovrants Server");
        AddShortcut(2, 's');
        AddGap(3);
        SetTextScale(1);
        AddBoxText(999, "Cancel");
        AddShortcut(999, KEY_ESCAPE);
        PlaceBox(-1, -1);
        r = RunScreen(1, 0);
    } while (r <= 0);
    if (r == 1) joingame();
    else if (r == 2) hostgame();
}

// The intro: the logo grows in, stays, and gives way; it runs once a run.
struct intro {
    // Phase 0 shows the logo, 1 takes it away and 2 draws nothing more. a drives the logo's two
    // sprites and b is the opacity of the mod icons; timer is in seconds.
    int phase = 0;
    float a = 0.25f, b = 0.25f, timer = 7.0f;
    Uint32 last = 0;
};

static void drawintro(intro &in)
{
    Uint32 now = SDL_GetTicks();
    // last is 0 on the first frame, which therefore counts as no time passed.
    Uint32 ms = in.last ? now - in.last : 0;
    in.last = now;
    // Capped at 200 ms, so time spent in another screen moves the intro on by 0.2 seconds at most.
    float dt = float(std::min<Uint32>(ms, 200)) * 0.001f;
    auto logo = [](int sprite, float x, float y, float f) {
        // a runs from 2 down to below 0, so the opacity is clamped here rather than at each call.
        AddColourSpriteArea(0, 25, sprite, 0, x, y, 192, 96, 1, 1, 1, std::clamp(f, 0.0f, 1.0f));
    };
    if (in.phase == 0) {
        logo(27, 25, 480, in.a);
        logo(26, 25, 382, in.a - 1);
        // a grows by a half each second. Sprite 27 is full at a = 1, after 1.5 seconds; sprite 26
        // starts there and is full at 2, after 3.5. The rest of the 7 seconds both stand still.
        if (in.a < 2) {
            in.a = std::min(in.a + dt / 2, 2.0f);
            in.b = std::min(in.b + dt / 2, 0.85f);
        }
        in.timer -= dt;
        if (in.timer <= 0) in.phase = 1;
    } else if (in.phase == 1) {
        // The offset of 1 changes sides, so the sprite that came first also goes first. At a = 2
        // both are still at full opacity, so the change of phase does not show; a falls to -0.5 in
        // five seconds.
        logo(27, 25, 480, in.a - 1);
        logo(26, 25, 382, in.a);
        in.b = 0.85f;
        in.a -= dt / 2;
        if (in.a <= -0.5f) {
            in.phase = 2;
            in.a = 0;
        }
    }
}

static void drawmodicons(float alpha)
{
    if (alpha <= 0) return;
    float y = 537;
    for (int i = 0; i <= hfm && y > 17; i++) {
        // Mods without an icon or not enabled are skipped without using up a place. Places run
        // down from 537 in steps of 40 while y is above 17, which gives room for 13 icons, the
        // lowest at 57.
        if (!modhead[i].icon[0] || findenabledmod(modhead[i].file) < 0) continue;
        AddImageArea(0, 655, y, 120, 30, 1, 1, 1, alpha, "%s/%s", modpath, modhead[i].icon);
        y -= 40;
    }
}

static void menumusic()
{
    // Called on every pass of the menu, so music already playing must be left alone or it would
    // start over each time.
    if (musicplaying(0)) return;
    sound_fade(-1, -1, 0, -0.33f);
    if (settings.mainmusic && settings.musicvol > 0) {
        sound_play(MENUTRACK, settings.musicvol, 128, 0);
        // The fade acts on the track just started, so it has to come after sound_play.
        sound_fade(MENUTRACK, 1, settings.musicvol, 0.2f);
    }
}

static void playgame(char *gname)
{
    // An empty name means that the screen before was cancelled. The wait for the mouse button
    // follows in either case.
    if (gname[0]) playturn(gname);
    waitrelease();
}

// Builds the box without running it, so that mainmenu can add the intro and the mod icons to the
// same screen before RunScreen.
void mainmenubox()
{
    NewBox();
    SetBoxTitle("Main Menu");
    SetTextScale(1.5f);
    AddBoxText(0, "Sovrants 3");
    SetTextScale(0.7f);
    AddGap(-2);
    AddBoxText(0, "The Quellmark");
    AddGap(2);
    AddSeparator();
    SetTextScale(1);
    AddGap(1);
    AddBoxText(ID_NEW, "Create a New Game");
    AddTooltip("This will probably be your first step");
    AddBoxText(ID_PLAY, "Play an Existing Game");
    AddTooltip("Continue on an old game");
    AddBoxText(ID_NET, "Network");
    AddTooltip("Join a network game or setup a Sovrants 3 server for other people to join");
    AddBoxText(ID_TOOLS, "Game Tools");
    AddTooltip("Create a Pretender God, use the map editor, etc.");
    AddBoxText(ID_PREFS, "Preferences");
    AddTooltip("Set the graphics detail to suit the speed of your computer or change the sound volume");
    AddGap(2);
    AddBoxText(ID_QUIT, "Quit");
    AddTooltip("Exit the game");
    // The console and the reload have a key but no row in the box.
    AddShortcut(ID_CONSOLE, '!');
    AddShortcut(ID_RELOAD, 'F');
    PlaceBox(-1, -1);
    AddAreaText(0, 32, 20, 15, 1, 1, 1, 0.7f, "version 3.04");
}

void mainmenu()
{
    // Kept outside the loop, so returning from a nested screen carries the intro on instead of
    // starting it again.
    intro in;
    int r = 0;
    bool first = true, left = false;
    for (;;) {
        // A rebuild after a reload or an unknown answer does not fade in again.
        if (first || left) StartBoxFade();
        first = false;
        // A game left through its Settings sets this; cleared here, it cannot end the next game at
        // once.
        leavegame = 0;
        menumusic();
        mainmenubox();
        drawintro(in);
        drawmodicons(in.b);
        // While the intro runs the first argument is 0, as in the credits, so that the loop comes
        // round frame by frame and drawintro can move on; afterwards it is 1.
        r = RunScreen(in.phase < 2 ? 0 : 1, 9);
        bool leaves = r == ID_NEW || r == ID_PLAY || r == ID_NET || r == ID_TOOLS || r == ID_QUIT ||
                      r == ID_PREFS || r == ID_CONSOLE;
        // The entries that open another screen stop the fade now and start a new one on return.
        // The reload is not among them and redraws the menu without a fade.
        if (leaves) StopBoxFade();
        left = leaves;
        // Emptied on each pass, so a cancelled screen cannot start the game chosen last time.
        char gname[100] = "";
        switch (r) {
        case ID_NEW:
            cng(nullptr, 0, gname);
            playgame(gname);
            break;
        case ID_PLAY:
            choosegame(gname);
            playgame(gname);
            break;
        case ID_NET: networkmenu(); break;
        case ID_TOOLS: gametools(); break;
        case ID_QUIT:
            // The credits roll before the program ends. fatal does not return, which is why no
            // break follows and Preferences is not reached from here.
            if (settings.credits) rollcredits();
            fatal("");
        case ID_PREFS: preferences(); break;
        case ID_RELOAD:
            flushopengl();
            reloadopengl();
            break;
        case ID_CONSOLE: debugconsole(-1); break;
        default: break;
        }
    }
}
