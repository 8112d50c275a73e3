#include "core/state/progress.h"

#include <cstring>

#include "core/base/clock.h"
#include "core/base/notice.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/tips.h"

hostprogressrec hostprogress = {"", "Please Wait", "", 0, 0, 0, 0.75f, 0.4f, 0};
int backdropmodel = -1;

void startprogress(const char *title, int tip)
{
    if (settings.textonly) return;
    if (tip) {
        // A tip is for the eye only, and only a window shows one: it draws
        // from the visual generator's drawing state, so that neither the
        // game's draws nor those the time seeders take depend on a window
        // being open.
        int list = dvrnd(100) < 40 ? TIPS_INTERFACE : TIPS_GAME;
        int n = tipcount(list);
        strcpyn(hostprogress.tip, n > 0 ? tips[list][dvrnd(n)] : "", sizeof hostprogress.tip);
    }
    strcpyn(hostprogress.title, title ? title : "", sizeof hostprogress.title);
    hostprogress.lastdraw = msclock() - 101;
    backdropmodel = -1;
    hostprogress.open = 1;
    hostprogress.tipshown = tip;
    hostprogress.redraws = 0;
}

void progress(const char *label)
{
    bool force = label && !strcmp(label, "refresh");
    if (label && label[0] && !force) strcpyn(hostprogress.label, label, sizeof hostprogress.label);
    if (!hostprogress.open || settings.textonly) return;
    backdropmodel = 3;
    int now = msclock();
    int elapsed = now - hostprogress.lastdraw;
    if (!force && elapsed <= 50) return;
    int step = elapsed < 250 ? elapsed : 250;
    hostprogress.pulse += hostprogress.pulsestep * float(step) / 1000.0f;
    if (hostprogress.pulse > 1.0f) {
        hostprogress.pulse = 1.0f;
        hostprogress.pulsestep = -0.4f;
    }
    if (hostprogress.pulse < 0.3f) {
        hostprogress.pulse = 0.3f;
        hostprogress.pulsestep = 0.4f;
    }
    // The frame itself is the screens' form; the timing above is what keeps
    // the window responsive, one frame per 50 ms at most.
    hostprogress.redraws++;
    if (noticeforms.progressframe) noticeforms.progressframe();
    hostprogress.lastdraw += elapsed;
}

void endprogress()
{
    if (noticeforms.progressclose) noticeforms.progressclose();
    backdropmodel = -1;
    hostprogress.open = 0;
}
