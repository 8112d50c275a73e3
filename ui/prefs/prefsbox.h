// What the preference screens share: the ids every one of them uses, and
// the part of the GUI's state that a screen rebuilt every frame keeps
// across the rebuild.
#pragma once

#include <cstring>

#include "ui/toolkit/gui.h"
#include "ui/toolkit/internal.h"

namespace prefs {

constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
enum { ID_DEFAULTS = 998, ID_EXIT = 999 };

// NewBox forgets the hovered item, the tooltip shown for it, the slider
// being dragged and that the box was shown. A box built anew every frame
// takes them back (the same items give the same areas), so that its
// tooltips stay up without the hover sound playing again, a drag goes on,
// and what waits for the box to be shown (a script) sees it shown.
struct keptgui {
    int hover, tipfor, tipshown, dragslider;
    double hoverstart;
    int drawn;
    char title[TITLELEN];
};
inline keptgui keepgui()
{
    keptgui k = {guistate.hover,      guistate.tipfor, guistate.tipshown, guistate.dragslider,
                 guistate.hoverstart, box.drawn,       {}};
    memcpy(k.title, box.title, sizeof k.title);
    return k;
}
inline void restoregui(const keptgui &k)
{
    if (k.drawn && strcmp(k.title, box.title) == 0) {
        box.drawn = 1;
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0) areadrawn[i] = drawcount;
    }
    if (k.hover > areas) return;
    guistate.hover = k.hover;
    guistate.tipfor = k.tipfor;
    guistate.dragslider = k.dragslider;
    guistate.hoverstart = k.hoverstart;
    guistate.rebuildtip = k.tipshown;
}

}  // namespace prefs
