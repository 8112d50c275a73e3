/*
 * Shows a form either from its type alone or as a temporary commander, which lives as long as the
 * specimen in showformcommander.
 */
#include "ui/gods/formbox.h"

#include "ai/specimen.h"
#include "core/base/dbg.h"
#include "ui/info/unitbox.h"

void showformbox(int type) { mstatbox(type, 1); }

void showformcommander(int nation, int type)
{
    specimen s(type, true);
    // Without a commander there is no unit to give an owner or show.
    if (s.cnr < 0) return;
    unit[s.unr].owner = int8_t(nation);
    dbgprint("form commander %d of %d\n", type, nation);
    ustatbox(s.unr, nullptr, 0, UB_GODDESIGN);
}
