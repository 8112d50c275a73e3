// What the preference screens share: the ids every one of them uses, and
// the part of the GUI's state that a screen rebuilt every frame keeps
// across the rebuild.
#pragma once

#include "ui/toolkit/gui.h"

namespace prefs {

constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
enum { ID_DEFAULTS = 998, ID_EXIT = 999 };

// NewBox forgets the hovered item, the tooltip shown for it and the slider
// being dragged. A box built anew every frame takes them back (the same
// items give the same areas), so that its tooltips stay up without the
// hover sound playing again and a drag goes on.
struct keptgui {
    int hover, tipfor, tipshown, dragslider;
    double hoverstart;
};
inline keptgui keepgui()
{
    return {guistate.hover, guistate.tipfor, guistate.tipshown, guistate.dragslider, guistate.hoverstart};
}
inline void restoregui(const keptgui &k)
{
    if (k.hover > areas) return;
    guistate.hover = k.hover;
    guistate.tipfor = k.tipfor;
    guistate.dragslider = k.dragslider;
    guistate.hoverstart = k.hoverstart;
    guistate.rebuildtip = k.tipshown;
}

}  // namespace prefs
