/*
 * Shows the map and a small box again and again until the player takes Ok or Cancel. Each pass
 * draws the flags and the box from the current choice, and a click on the map only changes that
 * choice for the next pass.
 */
#include "ui/map/chooseland.h"

#include <cstdarg>
#include <cstdio>

#include "core/rules/visibility.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"

enum { ID_CANCEL = 1, ID_OK = 2, ID_MAP = 15 };

int chooseland(int nation, int lnr, const char *format, ...)
{
    char title[1000];
    va_list args;
    va_start(args, format);
    vsnprintf(title, sizeof title, format, args);
    va_end(args);
    // An initial province outside 1..nbrlands counts as none.
    int chosen = lnr >= 1 && lnr <= nbrlands ? lnr : 0;
    for (;;) {
        if (scenehooks.clearparticles) scenehooks.clearparticles();
        NewBox();
        SetMapViewport(0, 0, 800, 600);
        for (int l = 1; l <= nbrlands; l++) flag(nation, l, 2, l == chosen);
        SetTextScale(0.85f);
        // The title is passed as an argument, so a percent sign in it is not read as a format.
        AddBoxText(0, "%s", title);
        AddGap(4);
        if (chosen > 0) {
            // A province whose name the nation may not see still shows its number.
            if (infolevel(chosen, nation, 1) & SEE_NAME) AddBoxText(0, "%s (%d)", land[chosen].name, chosen);
            else AddBoxText(0, "??? (%d)", chosen);
            AddGap(3);
            AddBoxText(ID_OK, "Ok");
            AddShortcut(ID_OK, key_return);
        }
        AddBoxText(ID_CANCEL, "Cancel");
        AddShortcut(ID_CANCEL, key_escape);
        PlaceBox(-1, 576);
        AddClickArea(ID_MAP, 0, 0, 800, 600);
        int id = RunScreen(1, 6);
        if (id == ID_OK && chosen > 0) return chosen;
        if (id == ID_CANCEL) return 0;
        if (id == ID_MAP || id == -ID_MAP) {
            // Nowhere near a province (a far zoom on a large map): nothing chosen.
            int l = S2L(pointerx(), pointery(), gameinfo.wraparound);
            // A click that finds no province keeps the earlier choice.
            if (l >= 1) chosen = l;
        }
    }
}
