// The audio preferences: sound on or off, the music of the menus and of
// battles, and the sound system the next start opens.
#include "core/base/config.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/particles/particles.h"
#include "gfx/sound/sound.h"
#include "ui/prefs/prefs.h"
#include "ui/prefs/prefsbox.h"

using namespace prefs;

// The ids need only differ from each other and from the shared ID_DEFAULTS and ID_EXIT. They are
// not setting values: the row with id 21 stores sound system 4.
enum {
    ID_SOUND = 10,
    ID_NOBATTLEMUSIC = 11,
    ID_BATTLEMUSIC = 12,
    ID_MAINMUSIC = 14,
    ID_NOMAINMUSIC = 15,
    ID_SYSDEFAULT = 20,
    ID_SYSDSOUND = 21,
    ID_SYSWAVEOUT = 22,
};

constexpr int MENUTRACK = 71;
constexpr int MENUPAN = 129;

// Besides recording the first visit, it is moved on when the screen itself starts the mixer, so
// that a second start is not made.
int firstsoundsystem = -1;

// The sound toggle is handed the setting itself, so settings.soundsystem has already changed when
// audioprefs sees ID_SOUND. The list rows only report their id, and audioprefs stores the value.
static void buildaudio()
{
    int sys = settings.soundsystem;
    NewBox();
    SetBoxTitle("Audio Preferences");
    BoxAlign(IT_LEFT);
    SetTextScale(0.85f);
    AddToggle(ID_SOUND, &settings.soundsystem, "Enable sound");
    AddListRow(ID_MAINMUSIC, settings.mainmusic == 1, "Medieval main music");
    AddListRow(ID_NOMAINMUSIC, settings.mainmusic == 0, "No main music");
    AddListRow(ID_BATTLEMUSIC, settings.battlemusic == 1, "Medieval music for battles");
    AddListRow(ID_NOBATTLEMUSIC, settings.battlemusic == 0, "No music for battles");
    AddGap(3);
    AddBoxText(0, "Sound System");
    // Both 0 (sound off) and 1 mark this row, so the list still shows a choice while sound is
    // disabled.
    AddListRow(ID_SYSDEFAULT, sys == 0 || sys == 1, "Default");
    AddTooltip("Use the default audio driver. Game must be restarted for any sound system change to take effect");
    AddListRow(ID_SYSDSOUND, sys == 4, "Direct Sound");
    AddTooltip("Use the Direct Sound audio driver. This is usually the default one and it offers the best "
               "performance. Game must be restarted for any sound system change to take effect");
    AddListRow(ID_SYSWAVEOUT, sys == 5, "Waveout");
    AddTooltip("Use Windows standard sound driver. Game must be restarted for any sound system change to take "
               "effect");
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(3);
    AddBoxText(ID_DEFAULTS, "Restore default settings");
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    PlaceBox(-1, -1);
}

void audioprefs()
{
    // This has to run before the toggle can change the setting, or the value from start-up would
    // be lost. Later visits find something other than -1 and leave it alone.
    if (firstsoundsystem == -1) firstsoundsystem = settings.soundsystem;
    for (;;) {
        buildaudio();
        int r = RunScreen(1, 0);
        // The box is rebuilt after every choice and would otherwise fade in each time; the exit
        // turns the fade on again for the next screen.
        SetBoxFade(0);
        if (!settings.animbg) clearparts();
        switch (r) {
        case ID_SOUND:
            soundoff = settings.soundsystem == 0;
            // A run started with system 0 has no mixer yet, so the first switch to a nonzero
            // system starts one. firstsoundsystem then becomes nonzero, and switching off and on
            // again changes only soundoff.
            if (firstsoundsystem == 0 && settings.soundsystem != 0) {
                sound_init(settings.soundsystem, datapath);
                firstsoundsystem = settings.soundsystem;
            }
            break;
        // Battle music is only stored here, while the main music rows below also act on what is
        // playing now.
        case ID_NOBATTLEMUSIC: settings.battlemusic = 0; break;
        case ID_BATTLEMUSIC: settings.battlemusic = 1; break;
        case ID_MAINMUSIC:
            settings.mainmusic = 1;
            sound_play(MENUTRACK, settings.musicvol, MENUPAN, 0);
            break;
        case ID_NOMAINMUSIC:
            settings.mainmusic = 0;
            sound_fade(-1, -1, 0, -0.75f);
            break;
        // Systems 4 and 5 are the drivers of another platform: stored for
        // the preferences file, and on this one SDL's own choice stands.
        case ID_SYSDEFAULT: settings.soundsystem = 1; break;
        case ID_SYSDSOUND: settings.soundsystem = 4; break;
        case ID_SYSWAVEOUT: settings.soundsystem = 5; break;
        case ID_DEFAULTS:
            settings.soundsystem = 1;
            settings.mainmusic = 1;
            settings.battlemusic = 1;
            break;
        case ID_EXIT:
            SetBoxFade(1);
            writeconfig();
            return;
        }
    }
}
