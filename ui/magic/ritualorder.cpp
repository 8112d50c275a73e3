#include "ui/magic/ritualorder.h"

#include <cstdio>

#include "core/base/okmsg.h"
#include "core/content/spell.h"
#include "core/rules/equip.h"
#include "core/state/units.h"
#include "gfx/frame/scene.h"
#include "host/orders/orderrules.h"
#include "ui/magic/castrit.h"
#include "ui/magic/choosespell.h"
#include "ui/orders/ordermenu.h"

namespace {

constexpr int ID_RITUAL = 109, ID_MONTHLY = 160;
constexpr int ORD_CAST = 9, ORD_CASTMONTHLY = 60;
constexpr int ITEMRITUALS4 = 4;  // the item rituals that count as the items' own

// What castrit's refusal tells the player.
void tell(int r)
{
    switch (r) {
    case -5: OkMsg("This spell cannot be cast under water."); break;
    case -4: OkMsg("This spell can only be cast under water."); break;
    case -6: OkMsg("The caster is too immobile to use this spell."); break;
    // The list offers rituals the treasury cannot pay for.
    case -3: OkMsg("You do not have enough\n magic gems to\n cast this spell"); break;
    default: break;
    }
}

bool itemritual(int cnr, int s)
{
    for (int k = 0; k < ITEMRITUALS4; k++)
        if (getitemrit(cnr, k) == s && s > 0) return true;
    return false;
}

}  // namespace

void ritualorder(int cnr, int id)
{
    if (cnr < 0 || cnr >= MAXCOMS) return;
    if (id >= ID_ITEMRITUAL && id < ID_ITEMRITUAL + ITEMRITUALS) {
        // The menu's choice already cancelled the old order.
        int s = getitemrit(cnr, id - ID_ITEMRITUAL);
        if (s > 0) tell(castrit(cnr, s, 1));
        return;
    }
    if (id != ID_RITUAL && id != ID_MONTHLY) return;
    SetSceneMode(8);
    resetspellscroll();
    char title[500];
    snprintf(title, sizeof title, "Cast Ritual Spell (%s)", com[cnr].name);
    int s = choosespell(title, cnr, 1);
    resetspellscroll();
    if (s < 0 || !rho(cnr)) return;
    int r = castrit(cnr, s, itemritual(cnr, s));
    tell(r);
    // A monthly cast pays its gems again each month from its first path's
    // treasury: a spell of none is cast once.
    comrec &c = com[cnr];
    int p = spell[s].path[0];
    if (r == 1 && id == ID_MONTHLY && c.hostord == ORD_CAST && p >= 0 && p <= 7) c.hostord = ORD_CASTMONTHLY;
}
