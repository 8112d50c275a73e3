/*
 * Logs the settings request with its arguments and returns 0, leaving leavegame unchanged.
 */
#include "ui/map/screenstubs.h"

#include "core/base/dbg.h"

int leavegame = 0;

int settingsmenu(int nation, const char *gname, int turn, int gamenr, int computer)
{
    dbgprint1("settingsmenu %d %s %d %d %d: not shown yet\n", nation, gname, turn, gamenr, computer);
    return 0;
}
