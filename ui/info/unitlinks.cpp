// Entries of the boxes that other screens provide: each logs the call and
// shows nothing until its screen replaces it.
#include "ui/info/unitlinks.h"

#include "core/base/dbg.h"

void tgems(int cnr1, int cnr2) { dbgprint1("tgems %d %d: not shown yet\n", cnr1, cnr2); }
void viewmit(int nation, int lnr, int cnr) { dbgprint1("viewmit %d %d %d: not shown yet\n", nation, lnr, cnr); }
void battleordertext(int cnr, char *buffer)
{
    dbgprint1("battleordertext %d: not written yet\n", cnr);
    if (buffer) buffer[0] = 0;
}
