// The window's forms of the notices the layers below give through
// core/base/notice.h: OkMsg's box, the progress box of long jobs, the
// hosting screen, and the "Please Wait" frame of the start-up.
#include <cstdint>

#include "core/base/clock.h"
#include "core/base/notice.h"
#include "core/state/progress.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/glsetup.h"
#include "ui/toolkit/gui.h"

constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
enum { ID_OK = 1 };

// The text (already formatted: shown as it is) and "Ok"; with a time-out
// the frames run without waiting until an id comes or the time has passed
// since the box opened.
static int okbox(const char *text, int timeoutms)
{
    NewBox();
    AddBoxText(0, "%s", text);
    AddGap(4);
    AddBoxText(ID_OK, "Ok");
    AddShortcut(ID_OK, KEY_ESCAPE);
    AddShortcut(ID_OK, KEY_ENTER);
    PlaceBox(-1, -1);
    if (timeoutms <= 0) {
        int r;
        do r = RunScreen(1, 0);
        while (r == 0);
        return r;
    }
    uint32_t opened = getticks();
    for (;;) {
        int r = RunScreen(0, 0);
        if (r != 0) return r;
        if (getticks() - opened >= uint32_t(timeoutms)) return 0;
    }
}

static void progressform(const char *title, int percent, const char *text)
{
    NewBox();
    SetBoxMinWidth(400);
    SetBoxMaxWidth(400);
    if (title) SetBoxTitle("%s", title);
    AddBoxText(0, "%s", text);
    AddProgressBar(0, 300, percent / 100.0f, 0.15f, 0.9f, 0.3f, 0.5f);
    PlaceBox(-1, -1);
    RunScreen(0, 0);
}

// The hosting screen: the title, the label pulsing in its alpha, the tip.
static void progressframe()
{
    if (!windowshown()) return;
    SetBoxFade(0);
    NewBox();
    SetBoxMinWidth(400);
    SetBoxMaxWidth(400);
    SetBoxTitle("%s", hostprogress.title);
    AddColourText(0, -1, -1, -1, hostprogress.pulse, "%s", hostprogress.label);
    AddGap(4);
    if (hostprogress.tipshown) {
        BoxAlign(IT_LEFT);
        SetTextScale(0.85f);
        AddBoxText(0, "Tip of the turn:");
        AddBoxText(0, "%s", hostprogress.tip);
        AddGap(2);
    }
    PlaceBox(-1, -1);
    RunScreen(0, 4);
}

static void progressclose() { SetBoxFade(1); }

// One frame only: the text goes with it, so that no later scene shows it.
static void pleasewait()
{
    NewBox();
    AddAreaText(0, 360, 296, 16, 1, 1, 1, 0.85f, "Please Wait");
    RunScreen(0, 4);
    NewBox();
}

[[maybe_unused]] static const int formsset =
    (noticeforms.okbox = okbox, noticeforms.progressbox = progressform, noticeforms.progressframe = progressframe,
     noticeforms.progressclose = progressclose, pleasewaitform = pleasewait, 0);
