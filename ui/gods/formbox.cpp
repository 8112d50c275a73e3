#include "ui/gods/formbox.h"

#include "ai/specimen.h"
#include "core/base/dbg.h"

void showformbox(int type) { dbgprint("form box %d\n", type); }

void showformcommander(int nation, int type)
{
    specimen s(type, true);
    if (s.cnr < 0) return;
    unit[s.unr].owner = int8_t(nation);
    dbgprint("form commander %d of %d\n", type, nation);
}
