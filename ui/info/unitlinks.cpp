// Entries of the boxes that other screens provide: each logs the call and
// shows nothing until its screen replaces it.
#include "ui/info/unitlinks.h"

#include "core/base/dbg.h"

void battleordertext(int cnr, char *buffer)
{
    dbgprint1("battleordertext %d: not written yet\n", cnr);
    if (buffer) buffer[0] = 0;
}
