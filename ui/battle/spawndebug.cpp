// Debugging a watched battle: monsters put on a square of the field.
#include <cstdlib>

#include "battle/damage/tempunits.h"
#include "battle/setup/grid.h"
#include "core/base/dialogs.h"
#include "core/content/monster.h"
#include "core/state/units.h"
#include "ui/battle/viewer.h"

// Asks for a monster and a count, then adds that many temporary units on the given square for one
// fixed side and updates the scene; a cancelled prompt or unusable answer ends it before anything
// is placed.
constexpr int SPAWNSIDE = 24;

// A whole number in lo..hi, or -1.
static int number(const char *text, int lo, int hi)
{
    char *end;
    long v = strtol(text, &end, 10);
    // Rejects empty text and trailing characters: "12x" stops at x and gives -1.
    if (end == text || *end || v < lo || v > hi) return -1;
    return int(v);
}

void spawndebug(int x, int y)
{
    char answer[43] = "";
    if (inpstr("Which monster", answer, 42, 1) != 1) return;
    int m = name2mon(answer);
    // The answer is tried as a name first, so a number counts only when no name matches.
    if (m < 0) m = number(answer, 1, 2999);
    if (m < 0 || m >= MAXMONSTER) return;
    char many[43] = "";
    if (inpstr("How many", many, 42, 1) != 1) return;
    int n = number(many, 1, 1000);
    if (n < 0) return;
    for (int i = 0; i < n; i++) {
        int u = newtempunit(m, x, y, SPAWNSIDE, -1);
        // The first failure ends the loop; units already placed stay.
        if (u < 0) break;
        // Facing 1 leaves the sprite unmirrored, looking left, so units right of the middle look
        // back across the field.
        if (unit[u].x > bgsize.w / 2) unit[u].facing = 1;
    }
    drawbattlescene();
}
