#include "ui/map/screenstubs.h"

#include "core/base/dbg.h"

void tu(int nation, int lnr, int cnr, int dest) { dbgprint1("tu %d %d %d %d: not shown yet\n", nation, lnr, cnr, dest); }
