#include "ui/map/screenstubs.h"

#include "core/base/dbg.h"

void tu(int nation, int lnr, int cnr, int dest) { dbgprint1("tu %d %d %d %d: not shown yet\n", nation, lnr, cnr, dest); }
int nationoverview(int nation)
{
    dbgprint1("nationoverview %d: not shown yet\n", nation);
    return 0;
}
void taxbox(int nation, int lnr) { dbgprint1("taxbox %d %d: not shown yet\n", nation, lnr); }
int statsmenu(int nation)
{
    dbgprint1("statsmenu %d: not shown yet\n", nation);
    return 0;
}
void mapfilters(int nation) { dbgprint1("mapfilters %d: not shown yet\n", nation); }
void sovinfo(int nation, int lnr) { dbgprint1("sovinfo %d %d: not shown yet\n", nation, lnr); }
void viewkeys() { dbgprint1("viewkeys: not shown yet\n"); }
void buydefence(int nation, int lnr) { dbgprint1("buydefence %d %d: not shown yet\n", nation, lnr); }
