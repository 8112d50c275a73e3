// Entries of the boxes that other screens provide: each logs the call and
// shows nothing until its screen replaces it.
#include "ui/info/unitlinks.h"

#include "core/base/dbg.h"

void ds(int unr, int mnr, int stat) { dbgprint1("ds unr %d mnr %d stat %d: not shown yet\n", unr, mnr, stat); }
void abilityhelp(int unr, int icon) { dbgprint1("abilityhelp unr %d icon %d: not shown yet\n", unr, icon); }
void randmagicbox(int mnr) { dbgprint1("randmagicbox mnr %d: not shown yet\n", mnr); }
void weaponbox(int wnr) { dbgprint1("weaponbox %d: not shown yet\n", wnr); }
void armorbox(int anr) { dbgprint1("armorbox %d: not shown yet\n", anr); }
void mibox(int item) { dbgprint1("mibox %d: not shown yet\n", item); }
void battleordertext(int cnr, char *buffer)
{
    dbgprint1("battleordertext %d: not written yet\n", cnr);
    if (buffer) buffer[0] = 0;
}
