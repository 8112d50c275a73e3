// The Preferences menu: the video, audio and mod preference screens.
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/window/window.h"
#include "ui/prefs/prefs.h"
#include "ui/prefs/prefsbox.h"

using namespace prefs;

enum { ID_VIDEO = 1, ID_AUDIO = 2, ID_MODS = 3 };

void (*modprefsscreen)() = nullptr;

void preferences()
{
    for (;;) {
        settings.fullscreen = IsFullscreen();
        NewBox();
        SetBoxTitle("Preferences");
        SetTextScale(0.85f);
        AddBoxText(ID_VIDEO, "Video preferences");
        AddBoxText(ID_AUDIO, "Audio preferences");
        AddBoxText(ID_MODS, "Mod preferences");
        SetTextScale(1);
        AddGap(3);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        // The menu shown again after a screen does not fade in again.
        SetBoxFade(0);
        switch (r) {
        case ID_VIDEO: videoprefs(); break;
        case ID_AUDIO: audioprefs(); break;
        case ID_MODS:
            if (modprefsscreen) modprefsscreen();
            break;
        case ID_EXIT: SetBoxFade(1); return;
        }
    }
}
