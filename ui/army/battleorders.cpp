// The battle orders of a commander (his script of the first rounds, his
// order and preferred target) and the default order of each squad: their
// texts and the dialogs that set them, with the codes the battle engine
// reads (battle/orders.cpp).
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/spell.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/window/input.h"
#include "ui/army/setup.h"
#include "ui/magic/choosespell.h"
#include "ui/toolkit/gui.h"

namespace {

// Script entries: a spell above 0, else these.
enum { SCR_CAST = 0, SCR_END = -1, SCR_SHAPE = -2, SCR_HOLD = -3, SCR_FIRE = -4, SCR_ATTACK = -5 };
// Commander orders.
enum { CO_NONE = 0, CO_ATTACK = 1, CO_FIRE = 2, CO_FLYATTACK = 3, CO_SPELLS = 5, CO_RETREAT = 7, CO_FIREFLEE = 9,
       // Only attack, fire and fire and flee lead battleorders to ask for a target; the other
       // orders it offers are complete once chosen.
       CO_BEHIND = 10 };
// Squad orders.
enum { SO_NONE = 0, SO_ATTACK = 1, SO_FIRE = 2, SO_FLYATTACK = 3, SO_GUARD = 4, SO_SPELLS = 5, SO_HOLDATTACK = 6,
       SO_RETREAT = 7, SO_FIREFLEE = 9 };
// The one target asktarget can leave out. It is also the highest code, so it bounds the ids
// asktarget accepts.
constexpr int TARGET_REAR = 9;
// A full script has no SCR_END behind it, so a walk must test this count before it reads an entry.
constexpr int SCRIPTLEN = 5;

// Dialog ids: the script choices, the final orders (ID_ORDER + code), the
// targets (ID_TARGET + code).
enum { ID_HOLD = 1, ID_HOLDCAST = 2, ID_SPELL = 3, ID_HOLDFIRE = 4, ID_SHAPE = 5, ID_ATTACKTURN = 6, ID_ORDER = 100,
       ID_DONE = 99, ID_TARGET = 200 };
// Commander orders run to code 10, so their ids run to 110 and must stay under the targets at 200,
// while the script ids must stay under Done at 99. An overlap would let one click mean two things.
static_assert(ID_ATTACKTURN < ID_DONE && ID_DONE < ID_ORDER && ID_ORDER + CO_BEHIND < ID_TARGET);

// Each word ends in a blank so the next can follow directly. Codes 0 and 6 and unknown ones give
// an empty text, so an order without a target reads just "Attack ". The squad flag changes code 8
// alone.
const char *targetword(int t, bool squad)
{
    switch (t) {
    case 1: return "commanders ";
    case 2: return "archers ";
    case 3: return "cavalry ";
    case 4: return "fliers ";
    case 5: return "closest ";
    case 7: return "magic users ";
    case 8: return squad ? "monsters " : "large monsters ";
    case 9: return "rear ";
    default: return "";
    }
}

// The buffer must hold ORDERTEXTLEN chars and be terminated already. Text that does not fit is
// cut: one char is kept back for the zero strncat writes. A longer string already in the buffer
// would make the subtraction wrap round.
void append(char *b, const char *s) { strncat(b, s, ORDERTEXTLEN - 1 - strlen(b)); }

// Counts the entries before the first SCR_END, which is also the place where the next one goes. A
// script of 5, -3, -1, -1, -1 gives 2; five entries without an end give 5.
int scriptlen(const comrec &c)
{
    int n = 0;
    while (n < SCRIPTLEN && c.script[n] != SCR_END) n++;
    return n;
}

// Both the commander number and the unit number he holds must be in range. The order of the tests
// matters, as com[cnr] may be read only once cnr has passed.
bool goodcom(int cnr) { return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS; }

// Looks at the commander's own unit, not at his squads; cnr must have passed goodcom.
bool missile(int cnr) { return grw(com[cnr].unr, 0) != 0; }

// A change of shape in the script lets a shape with missiles fire.
bool shapeinscript(const comrec &c)
{
    for (int i = 0; i < SCRIPTLEN && c.script[i] != SCR_END; i++)
        if (c.script[i] == SCR_SHAPE) return true;
    return false;
}

// The texts go through "%s", so a percent sign in one would be shown as it stands.
void choice(int id, const char *text, const char *tip)
{
    AddBoxText(id, "%s", text);
    AddTooltip("%s", tip);
}

// The code is what the order stores; the texts are only shown.
struct targetrow {
    int code;
    const char *text, *tip;
};
// The rows stand in the order shown, not by code. Codes 1 and 7 have a word in targetword but are
// not offered here.
constexpr targetrow TARGETS[] = {
    {0, "none", "One random enemy unit and his squad is targeted."},
    {2, "enemy archers", "One random enemy armed with missile weapons and his squad is targeted."},
    {3, "enemy cavalry", "One random mounted enemy and his squad is targeted."},
    {4, "enemy fliers", "One random flying enemy and his squad is targeted."},
    {8, "large enemy monsters", "One random large enemy and his squad is targeted."},
    {5, "closest enemy", "The closest squad is targeted."},
    {TARGET_REAR, "rearmost enemies",
     "The rearmost squad is targeted. Attacking units unable to fly will try to move straight forward until they are "
     "along side their intended target. They will then attack. This enables you to outflank enemies if you have quick "
     "and strong units on the flanks."},
};

// The preferred target box: the code chosen, -1 for none.
int asktarget(bool rear)
{
    // An id that is neither a row nor Done draws the box again.
    for (;;) {
        NewBox();
        SetBoxTitle("Preferred target");
        SetTextScale(0.85f);
        for (const targetrow &t : TARGETS) {
            // squadorders leaves the rear out for its two fire orders; battleorders asks with it
            // each time.
            if (t.code == TARGET_REAR && !rear) continue;
            choice(ID_TARGET + t.code, t.text, t.tip);
        }
        AddShortcut(ID_DONE, key_escape);
        PlaceBox(-1, -1);
        SetSceneMode(8);
        int id = RunScreen(1, 0);
        // Id 205 gives code 5 and id 200 gives 0, so "none" stays distinct from the -1 of escape,
        // a difference squadorders relies on.
        if (id >= ID_TARGET && id <= ID_TARGET + TARGET_REAR) return id - ID_TARGET;
        if (id == ID_DONE) return -1;
    }
}

}  // namespace

// Writes one bracketed word for each script entry and then the final order, as in "(hold)(fire)
// Attack closest ". The buffer must hold ORDERTEXTLEN chars. A bad commander leaves it empty,
// while a good one with nothing set gets the prompt.
void battleordertext(int cnr, char *buffer)
{
    buffer[0] = 0;
    if (!goodcom(cnr)) return;
    const comrec &c = com[cnr];
    int n = scriptlen(c);
    for (int i = 0; i < n; i++) {
        int s = c.script[i];
        char part[32];
        if (s > 0) {
            // The number indexes spell[] next, so one past the table is logged and left out; the
            // rest of the script is still shown.
            if (s >= MAXSPELL) {
                dbgprint("***** Warning: bad spellnr %d\n", s);
                continue;
            }
            // Twelve chars of the name and two brackets make 14 at most, well within part.
            snprintf(part, sizeof part, "(%.12s)", spell[s].name);
        } else if (s == SCR_CAST) snprintf(part, sizeof part, "(cast)");
        else if (s == SCR_SHAPE) snprintf(part, sizeof part, "(change shape)");
        else if (s == SCR_HOLD) snprintf(part, sizeof part, "(hold)");
        else if (s == SCR_FIRE) snprintf(part, sizeof part, "(fire)");
        else if (s == SCR_ATTACK) snprintf(part, sizeof part, "(attack)");
        else continue;
        append(buffer, part);
    }
    // The blank parts the script from the order, and is added only when an entry was written, so a
    // lone order does not start with it.
    if (buffer[0]) append(buffer, " ");
    switch (c.cord) {
    case CO_ATTACK: append(buffer, "Attack "), append(buffer, targetword(c.ctarg, false)); break;
    case CO_FIRE: append(buffer, "Fire "), append(buffer, targetword(c.ctarg, false)); break;
    case CO_FLYATTACK: append(buffer, "Fly atk "), append(buffer, targetword(c.ctarg, false)); break;
    case CO_FIREFLEE:
        append(buffer, "Fire "), append(buffer, targetword(c.ctarg, false)), append(buffer, "and flee ");
        break;
    case CO_SPELLS: append(buffer, "Spells "); break;
    case CO_RETREAT: append(buffer, "Retreat "); break;
    case CO_BEHIND: append(buffer, "Stay behind troops"); break;
    default: break;
    }
    // A script without a final order counts as orders too; the prompt appears only when nothing
    // was written at all.
    if (!buffer[0]) append(buffer, "<set battle orders>");
}

// Unlike battleordertext, a bad commander or squad number gives the prompt here and not an empty
// text.
void squadordertext(int cnr, int squad, char *buffer)
{
    buffer[0] = 0;
    if (goodcom(cnr) && squad >= 0 && squad < 5) {
        const comrec &c = com[cnr];
        const char *t = targetword(c.sqdtarg[squad], true);
        switch (c.sqdord[squad]) {
        case SO_ATTACK: append(buffer, "Attack "), append(buffer, t); break;
        case SO_FIRE: append(buffer, "Fire "), append(buffer, t); break;
        case SO_FLYATTACK: append(buffer, "Fly atk "), append(buffer, t); break;
        case SO_GUARD: append(buffer, "Guard commander "); break;
        case SO_SPELLS: append(buffer, "Spells "); break;
        case SO_HOLDATTACK: append(buffer, "Hold and Attack "); break;
        case SO_RETREAT: append(buffer, "Retreat "); break;
        case SO_FIREFLEE: append(buffer, "Fire and Flee"); break;
        default: break;
        }
    }
    if (!buffer[0]) append(buffer, "<set battle orders>");
}

// Builds a commander's orders from nothing: his script, order and target are wiped on opening, so
// leaving does not bring the old ones back. A script choice appends one entry and draws the box
// again, while a final order ends the dialog.
void battleorders(int cnr)
{
    fatalif(!goodcom(cnr), "battleorders: bad cnr");
    comrec &c = com[cnr];
    c.cord = CO_NONE;
    c.ctarg = 0;
    // Each place needs the end mark, because scriptlen stops at the first one and a choice
    // overwrites only the next free place.
    for (int16_t &s : c.script) s = SCR_END;
    // The script does not affect these two, so they are read once, before the loop.
    const bool caster = ismagic(cnr) || hasitemspell(cnr);
    const bool shape = getitemfx(cnr, UFX_SHAPECHANGE, 0) > 0;
    resetspellscroll();
    for (;;) {
        // Worked out on each pass, since adding a change of shape brings up the fire choices for a
        // commander who has no missiles himself.
        const bool fire = missile(cnr) || shapeinscript(c);
        const int n = scriptlen(c);
        char text[ORDERTEXTLEN];
        battleordertext(cnr, text);
        NewBox();
        SetBoxTitle("Set battle orders for %s", c.name);
        SetTextScale(0.7f);
        // The prompt text serves as the sign for "empty", so its wording here must match
        // battleordertext exactly, or the box would show the prompt itself.
        AddBoxText(0, "%s", strcmp(text, "<set battle orders>") ? text : "No battle orders set");
        SetTextScale(0.85f);
        // Once five entries are in, a blank line replaces the script choices, and just the final
        // orders and Done remain.
        if (n < SCRIPTLEN) {
            choice(ID_HOLD, "Hold a turn", "The commander will hold his position for one turn.");
            if (caster) {
                choice(ID_HOLDCAST, "Hold or Cast a spell",
                       "The commander will hold his position. If able to cast a spell he will do so.");
                choice(ID_SPELL, "Cast a specific spell",
                       "The commander will try to cast a specific spell. Some spells need magic gems to be cast. If "
                       "all targets are out of range or you do not have enough magic gems to cast the spell the "
                       "computer will choose another spell instead.");
            }
            if (fire)
                choice(ID_HOLDFIRE, "Hold or Fire missile weapon",
                       "The commander will fire any missile weapons he has or hold his position for one turn.");
            if (shape)
                choice(ID_SHAPE, "Change shape", "The commander will change shape from human to monster or vice versa.");
            choice(ID_ATTACKTURN, "Attack one turn", "Move towards a random enemy for one turn.");
        } else {
            AddBoxText(0, " ");
        }
        AddSeparator();
        choice(ID_ORDER + CO_BEHIND, "Stay behind troops",
               "The commander casts spells, fires missile weapons or if unable to do so tries to place himself behind "
               "the rearmost unit on the battle field. ");
        choice(ID_ORDER + CO_ATTACK, "Attack", "Move towards enemies in an attempt to engage them in melee.");
        if (fire) choice(ID_ORDER + CO_FIRE, "Fire", "Fire missile weapons against enemies.");
        if (caster) choice(ID_ORDER + CO_SPELLS, "Cast spells", "The computer chooses spells to cast.");
        if (fire)
            choice(ID_ORDER + CO_FIREFLEE, "Fire and flee",
                   "Units armed with missile weapons fires for three turns and retreats off the battlefield.");
        choice(ID_ORDER + CO_RETREAT, "Retreat", "The commander tries to leave the battle field.");
        AddBoxText(ID_DONE, "Done");
        AddShortcut(ID_DONE, key_escape);
        PlaceBox(-1, -1);
        SetSceneMode(8);
        int id = RunScreen(1, 0);
        int add = 1;  // the entry a script choice appends, 1 none
        switch (id) {
        case ID_HOLD: add = SCR_HOLD; break;
        case ID_HOLDCAST: add = SCR_CAST; break;
        case ID_HOLDFIRE: add = SCR_FIRE; break;
        case ID_SHAPE: add = SCR_SHAPE; break;
        case ID_ATTACKTURN: add = SCR_ATTACK; break;
        case ID_SPELL: {
            int s = choosespell("Choose spell", cnr, 0);
            // A number outside the spell table leaves add at 1, so nothing is appended and the box
            // returns.
            if (s > 0 && s < MAXSPELL) add = s;
            break;
        }
        // Entries already appended stay in the script; only the final order is left unset.
        case ID_DONE: c.cord = CO_NONE; return;
        default: break;
        }
        // Writing at n keeps the entries in the order chosen: with n at 2 the entry goes to
        // script[2], and the next pass finds n at 3. The bound keeps a full script from being
        // overrun.
        if (add != 1 && n < SCRIPTLEN) {
            c.script[n] = int16_t(add);
            continue;
        }
        // The test is strict because code 0 is not offered here; id 107 gives CO_RETREAT.
        if (id > ID_ORDER && id <= ID_ORDER + CO_BEHIND) {
            c.cord = int8_t(id - ID_ORDER);
            // The order is stored before the target is asked for, so escape from the target box
            // still keeps the order.
            if (c.cord == CO_ATTACK || c.cord == CO_FIRE || c.cord == CO_FIREFLEE) {
                int t = asktarget(true);
                // "None" and escape come to the same here, as ctarg was set to 0 on opening.
                if (t > 0) c.ctarg = int8_t(t);
            }
            return;
        }
    }
}

// Nothing is cleared first, so escape keeps the squad's old order and target. A commander or squad
// number out of range is fatal.
void squadorders(int cnr, int squad)
{
    fatalif(!goodcom(cnr) || squad < 0 || squad > 4, "squadorders: bad cnr");
    struct row {
        int code;
        const char *text, *tip;
    } rows[] = {
        {SO_NONE, "none", "The computer chooses orders and targets."},
        {SO_ATTACK, "attack", "Move towards the targets and engage them in melee."},
        {SO_FIRE, "fire",
         "The squad uses missile weapons until all missiles are used up. If enemies are close to the squad or if "
         "friendly troops are close to the target the squad will advance or attack."},
        {SO_GUARD, "guard commander",
         "The squad moves towards their commander and only attacks enemies if attacked. Up to five bodyguards will "
         "protect the commander during an assassination attempt."},
        {SO_HOLDATTACK, "hold and attack",
         "The squad will hold their position for two turns before advancing. Archers will fire instead of holding if "
         "a target is in range."},
        {SO_FIREFLEE, "fire and flee", "The squad fires missile weapons for three turns and then retreats off the battle field."},
        {SO_RETREAT, "retreat", "Retreat from the battle."},
    };
    for (;;) {
        NewBox();
        SetBoxTitle("select default order for this squad");
        SetTextScale(0.85f);
        for (const row &r : rows) choice(ID_ORDER + r.code, r.text, r.tip);
        AddShortcut(ID_DONE, key_escape);
        PlaceBox(-1, -1);
        SetSceneMode(8);
        int id = RunScreen(1, 0);
        if (id == ID_DONE) return;
        // Codes 0 to 9 give ids 100 to 109. Unlike the commander's dialog, 0 is a real choice here
        // and is stored.
        if (id < ID_ORDER || id > ID_ORDER + SO_FIREFLEE) continue;
        int o = id - ID_ORDER;
        comrec &c = com[cnr];
        c.sqdord[squad] = int8_t(o);
        if (o == SO_ATTACK || o == SO_HOLDATTACK || o == SO_FIRE || o == SO_FIREFLEE) {
            // The rearmost target is offered for the two attack orders, not for the fire orders.
            int t = asktarget(o == SO_ATTACK || o == SO_HOLDATTACK);
            // A 0 must be stored too, because an earlier target may still stand; escape keeps that
            // target beside the new order.
            if (t >= 0) c.sqdtarg[squad] = int8_t(t);
        }
        return;
    }
}
