// Applying the enabled mods to the content tables.
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/mem.h"
#include "core/mods/modfile.h"
#include "core/mods/modpasses.h"
#include "core/mods/mods.h"
#include "core/content/monster.h"

int highsprite = 0;

// The enabled list as of the last application.
static char lastmods[MAXMODS][MODNAMELEN];
static int lasthem = -1;

namespace {

struct modpass {
    const char *logformat;
    void (*parse)(const char *text, int len, const char *modname);
};

// Weapons and armours come first so that the unit types and items of any
// mod may name them; within a pass the mods apply in list order, so a later
// mod overrides an earlier one row by row.
constexpr modpass passes[] = {
    {" Loading weapons %s\n", parseweapons},   {" Loading armors %s\n", parsearmors},
    {" Loading units: %s\n", parseunits},      {" Loading spells: %s\n", parsespells},
    {" Loading magic items: %s\n", parseitems}, {" Loading names %s\n", parsenames},
    {" Loading magic sites %s\n", parsesites}, {" Loading nations %s\n", parsenations},
    {" Loading general %s\n", parsegeneral},
};

}  // namespace

void execmods()
{
    dbgprint1("Executing all mods (hem %d)\n", hem);
    dbgprint1(" Restoring old values\n");
    restoretables();

    highsprite = 0;
    for (int i = 0, end = monsterend(); i < end; i++)
        if (monster[i].sprite > highsprite) highsprite = monster[i].sprite;

    // Each file is read once; one that cannot be used is left out whole, so
    // no table sees half of it.
    char *text[MAXMODS] = {};
    int len[MAXMODS] = {};
    for (int m = 0; m <= hem; m++) text[m] = loadmod(enabledmods[m], &len[m], nullptr);

    for (const modpass &p : passes)
        for (int m = 0; m <= hem; m++) {
            if (!text[m]) continue;
            dbgprint1(p.logformat, enabledmods[m]);
            p.parse(text[m], len[m], enabledmods[m]);
        }

    for (int m = 0; m <= hem; m++)
        if (text[m]) myfree(text[m]);
}

void updatemods()
{
    bool same = hem == lasthem;
    for (int i = 0; same && i <= hem; i++) same = strcmp(enabledmods[i], lastmods[i]) == 0;
    if (same) return;
    restoretables();
    scanmods();
    execmods();
    memcpy(lastmods, enabledmods, sizeof lastmods);
    lasthem = hem;
}
