/*
 * Settles how many gems a spell or ritual takes and, for rituals, charges them to the nation.
 * visruleof works out the cost, the gems at hand and the ceiling without changing anything;
 * choosevis refuses when the cost is not covered, runs the boost dialog where extra gems count,
 * and returns the amount. The dialog is rebuilt by buildboost after each click, with the amount
 * held in choosevis.
 */
#include "ui/magic/choosevis.h"

#include "battle/damage/slaves.h"
#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/content/gemnames.h"
#include "core/content/grammar.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/unitcheck.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "host/magic/rituals.h"
#include "ui/magic/spelllist.h"
#include "ui/toolkit/gui.h"

namespace {

enum { ID_MORE = 1, ID_LESS = 2, ID_OK = 3, ID_CANCEL = 4 };
constexpr int GLYPH_MINUS = 247, GLYPH_PLUS = 245;
constexpr int KEY_ENTER = 13;

// The rituals whose extra gems do something: the dispel, the global
// enchantments (harder to dispel) and the province enchantments that last
// a turn longer for every gem.
const char *boostnote(int effect)
{
    // The cases are offsets from EFF_RITUAL. The text doubles as a flag: visruleof takes a null
    // result to mean that the ritual cannot be boosted.
    switch (effect - EFF_RITUAL) {
    case 81: return "Extra magic gems will make the enchantment harder to dispel";
    case 85:
    case 82: return "Extra magic gems will make the enchantment last longer (one turn per gem)";
    case 30: return "Extra magic gems will increase the chance of a successful dispel";
    default: return nullptr;
    }
}

// The dialog as it stands with put gems in; from the second pass on it
// does not fade in again.
void buildboost(const visrule &v, int effect, int put, bool again)
{
    NewBox();
    if (again) SetBoxFade(0);
    SetBoxMinWidth(300);
    SetBoxMaxWidth(420);
    AddLargeText(0, "Boost spell with magic gems");
    AddGap(4);
    if (const char *note = boostnote(effect)) {
        AddBoxText(0, "%s", note);
        AddGap(3);
    }
    char gem[PLURALLEN];
    pluralname(v.have - put, gemword[v.path], gem);
    AddBoxText(0, "There are %d %s left", v.have - put, gem);
    AddBoxText(0, put == 1 ? "%d is put into the spell" : "%d are put into the spell", put);
    AddGap(2);
    BoxAlign(IT_LEFT);
    SetNewLine(0);
    TabTo(120);
    // A button at its end of the range gets id 0 and so gives no answer. With cost 2, have 5 and
    // limit 3, putting in 2 leaves only plus active, and putting in 3 only minus.
    bool less = put > v.cost, more = put < v.have && put < v.limit;
    AddBoxText(less ? ID_LESS : 0, "%c", GLYPH_MINUS);
    TabTo(175);
    AddBoxText(more ? ID_MORE : 0, "%c", GLYPH_PLUS);
    SetNewLine(1);
    BoxAlign(IT_CENTRE);
    AddGap(3);
    SetNewLine(0);
    AddBoxText(ID_OK, "Ok");
    AddShortcut(ID_OK, KEY_ENTER);
    AddBoxText(ID_CANCEL, "Cancel");
    AddShortcut(ID_CANCEL, key_escape);
    SetNewLine(1);
    for (int k : {int('-'), int('d'), key_down}) AddShortcut(ID_LESS, k);
    for (int k : {int('+'), int('u'), key_up}) AddShortcut(ID_MORE, k);
    PlaceBox(-1, -1);
}

}  // namespace

visrule visruleof(int c, int s, int own)
{
    fatalif(c < 0 || c >= MAXCOMS, "choosevis: bad cnr");
    int u = com[c].unr;
    checkunit(u, "choosevis");
    fatalif(s < 0 || s >= MAXSPELL, "choosevis: bad spell");
    const spellrow &sp = spell[s];
    visrule v{sp.path[0], 0, 0, 0, false, false};
    if (sp.effect >= EFF_RITUAL) {
        // Only the cost is wanted from ccls here; its verdict on whether the ritual can be cast is
        // left to the caller.
        ccls(c, s, &v.cost);
        v.boost = boostnote(sp.effect) != nullptr;
    } else {
        // Whole hundreds of fatigue count, and a caster below the spell's first path level pays
        // one more: a fatiguecost of 250 gives 2 gems, or 3 for a caster one level short.
        v.cost = sp.fatiguecost / 100;
        if (v.path >= 0 && getpathlvl(c, v.path) < sp.pathlevel[0]) v.cost++;
        v.boost = true;
    }
    // A spell of no path, or of one without a treasury, takes nothing: as
    // holy as far as gems go.
    v.holy = v.path == PATH_HOLY || v.path < 0 || v.path > PATH_HOLY;
    // Must come before the lookups below, which use the path as an index. The gem counts stay 0.
    if (v.holy) return v;
    int n = unit[u].owner;
    if (!own) {
        v.have = n >= 0 && n < MAXKINGDOMS ? kingdom[n].treasury[v.path] : 0;
        v.limit = v.have;
    } else {
        v.have = v.path == PATH_BLOOD ? nofslaves(c) : com[c].gems[v.path];
        // With his own gems the ceiling is the caster's path level, however many he carries.
        v.limit = getpathlvl(c, v.path);
    }
    return v;
}

int choosevis(int c, int s, int own)
{
    visrule v = visruleof(c, s, own);
    if (v.holy) return 0;
    if (v.have < v.cost) {
        OkMsg("You do not have enough\n magic gems to\n cast this spell");
        return -1;
    }
    // The cost is the starting amount and also the floor that the dialog cannot go below.
    int put = v.cost;
    // Without a window to ask in, the spell takes its cost.
    if (v.boost && magiconscreen()) {
        for (int pass = 0;; pass++) {
            buildboost(v, spell[s].effect, put, pass > 0);
            int id = RunScreen(1, 0);
            SetBoxFade(0);
            if (id == ID_OK) break;
            if (id == ID_CANCEL) {
                SetBoxFade(1);
                return -1;
            }
            // The shortcuts stay bound to both ids even where a button is inactive, so the range
            // is checked again here.
            if (id == ID_LESS && put > v.cost) put--;
            if (id == ID_MORE && put < v.have && put < v.limit) put++;
        }
        SetBoxFade(1);
    }
    // Reached only once the amount is settled, so a cancelled dialog leaves the treasury as it
    // was.
    if (!own) {
        int16_t &t = kingdom[unit[com[c].unr].owner].treasury[v.path];
        t = int16_t(t - put);
    }
    return put;
}
