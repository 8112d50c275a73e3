/*
 * Turns a commander's stored order into the short text shown for him. hostordertext checks the
 * commander and his unit, bundles the record with its nation and province, and looks the order
 * code up in a table. A row there has either a fixed text or a function that builds one from the
 * order's arguments, hosta1 and hosta3. The writers take a buffer of ORDERTEXT characters and
 * bound their output by that size. Nothing here changes the game state.
 */
#include "ui/orders/ordertext.h"

#include <cstdio>
#include <initializer_list>

#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/rules/building.h"
#include "core/rules/players.h"
#include "core/rules/unitfx.h"
#include "core/rules/visibility.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

namespace {

// What a text is written from: the commander, his nation and province.
struct orderof {
    // A reference to the live record and not a copy, so an orderof is meant to last only for the
    // call that builds it.
    const comrec &c;
    int nation, lnr;
};

typedef void (*textfn)(const orderof &o, char *out);

void put(char *out, const char *text) { strcpyn(out, text, ORDERTEXT); }

// Provinces count from 1, so 0 is off the map. MAXLANDS is tested too, to keep land[l] in bounds
// whatever nbrlands holds.
bool onmap(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

const char *spellname(int s) { return s >= 0 && s < MAXSPELL ? spell[s].name : "???"; }

// Order 0 covers both cases: it is a siege when the nation owns the province but another holds the
// castle, and a defence otherwise.
void defend(const orderof &o, char *out)
{
    bool siege = onmap(o.lnr) && land[o.lnr].owner == o.nation && land[o.lnr].castle != o.nation;
    put(out, siege ? "Siege" : "Defend");
}

// The same test the order menu uses: without a destination other than his own province he is
// hiding.
void sneak(const orderof &o, char *out) { put(out, o.c.hosta1 >= 1 && o.c.hosta1 != o.lnr ? "Sneak" : "Hide"); }

// The unit of the gift of reason, the enchantment a dispel takes away and
// the wish are kept where the other rituals keep their province: those
// numbers name no province.
bool aimsatland(int s)
{
    if (s < 0 || s >= MAXSPELL) return false;
    int e = spell[s].effect;
    return e != 10039 && e != 10030 && e != 10025;
}

// Serves orders 9 and 60, which differ only in the "(monthly)" suffix. hosta1 is the spell and
// hosta3 its target province.
void ritual(const orderof &o, char *out)
{
    bool monthly = o.c.hostord == 60;
    const char *name = spellname(o.c.hosta1);
    int t = o.c.hosta3;
    // Without a usable province only the spell is named. aimsatland must be asked as well, since
    // another kind of target number could happen to fall within the province range.
    if (t < 1 || t >= MAXLANDS || !aimsatland(o.c.hosta1))
        snprintf(out, ORDERTEXT, monthly ? "Cast %s (monthly)" : "Cast %s", name);
    else if (infolevel(t, o.nation, 1) & SEE_NAME)
        snprintf(out, ORDERTEXT, monthly ? "Cast %s at %s (monthly)" : "Cast %s at %s", name, land[t].name);
    else
        snprintf(out, ORDERTEXT, monthly ? "Cast %s at %d (monthly)" : "Cast %s at %d", name, t);
}

void forging(const orderof &o, char *out)
{
    int it = o.c.hosta1;
    const char *name = it >= 0 && it < MAXITEM && item[it].name ? item[it].name : "???";
    snprintf(out, ORDERTEXT, "Forge %s", name);
}

// The fortress under way keeps its type and, as a negative value, the
// months already built; with none recorded, the type the nation builds
// there is shown at its full time.
void fortress(const orderof &o, char *out)
{
    if (!onmap(o.lnr)) return put(out, "Build fort ???");
    const landrec &l = land[o.lnr];
    int t = l.fortbuild;
    // Noted before t is replaced by the nation's default type, because only a recorded fortress
    // may count the months already built.
    bool recorded = t > 0;
    if (t == 0) t = forttype(o.nation, o.lnr);
    if (t <= 0 || t >= FORTS) return put(out, "Build fort ???");
    // The stored progress is negative, so adding it subtracts: a build time of 5 with fort at -2
    // leaves 3 months.
    int months = fort[t].buildtime + (recorded && l.fort < 0 ? l.fort : 0);
    snprintf(out, ORDERTEXT, recorded && months == 1 ? "Build %s, %d month remaining" : "Build %s, %d months remaining",
             fort[t].name, months);
}

// The heretic's stages; past the last the god of the deep speaks, when a
// nation that serves him is in play and its god carries his mark.
void heresy(const orderof &o, char *out)
{
    static const char *const stages[] = {"Heretic preachings",       "The stars are right",
                                         "Hear the void",            "Hear my dreams of R'lyeh",
                                         "See the signs of R'lyeh", "That is not a star",
                                         "R'lyeh is rising",        "See the signs in the sky"};
    int s = o.c.hosta1;
    // Stages 0 to 7 index the list; any other value falls through to the last text.
    if (s >= 0 && s < int(sizeof stages / sizeof *stages)) return put(out, stages[s]);
    put(out, "Fhtagn");
    // The first of these nations in play settles the matter. If its god lacks the mark, "Fhtagn"
    // stays and the later nations are not tried.
    for (int n : {67, 47, 22}) {
        if (!isplaying(n)) continue;
        int g = kingdom[n].king_cnr;
        if (g >= 0 && g < MAXCOMS && com[g].unr >= 0 && com[g].unr < MAXUNITS &&
            getunitfx(com[g].unr, UFX_VOIDBEING, 0) > 0)
            put(out, com[g].name);
        return;
    }
}

struct ordertextrow {
    int code;
    const char *text;  // the fixed text, or null when fn writes it
    textfn fn;
};

// Searched by code, so the order of rows does not matter and gaps are allowed. Several codes may
// share a text, as 21 to 27 do.
const ordertextrow ordertexts[] = {
    {0, nullptr, defend},
    {1, "Move", nullptr},
    {2, nullptr, sneak},
    {3, "Patrol", nullptr},
    {4, "Research", nullptr},
    {5, "Empowerment", nullptr},
    {6, "Preach", nullptr},
    {7, "Search", nullptr},
    {8, "Blood hunt", nullptr},
    {9, nullptr, ritual},
    {10, "Prophet", nullptr},
    {11, nullptr, forging},
    {12, "Recruit", nullptr},
    {14, "Call God", nullptr},
    {15, "Dispelling", nullptr},
    {16, "Heal", nullptr},
    {17, "Summon Allies", nullptr},
    {18, "Build lab", nullptr},
    {19, "Build temple", nullptr},
    {20, nullptr, fortress},
    {21, "Reanimate", nullptr},
    {22, "Reanimate", nullptr},
    {23, "Reanimate", nullptr},
    {24, "Reanimate", nullptr},
    {25, "Reanimate", nullptr},
    {26, "Reanimate", nullptr},
    {27, "Reanimate", nullptr},
    {30, "Pillage", nullptr},
    {31, "Storm castle", nullptr},
    {32, "Break siege", nullptr},
    {33, "Sacrifice", nullptr},
    {34, "Instill uprising", nullptr},
    {43, "Preach", nullptr},
    {44, "Demolish Fort", nullptr},
    {45, "Demolish Lab", nullptr},
    {46, "Move Patrol", nullptr},
    {47, "Attack", nullptr},
    {48, "Assassinate", nullptr},
    {49, "Death match", nullptr},
    {50, "Enter site", nullptr},
    {51, "Capture slaves", nullptr},
    {54, "Call Spirits", nullptr},
    {55, "Call Shadows", nullptr},
    {56, "Call Apparitions", nullptr},
    {57, "Seduce", nullptr},
    {58, "Corrupt", nullptr},
    {60, nullptr, ritual},
    {61, "Lure", nullptr},
    {62, nullptr, heresy},
};

}  // namespace

// On a bad commander or unit the buffer is returned as it came, without a text, if fatal returns.
char *hostordertext(int cnr, char *buffer)
{
    if (cnr < 0 || cnr >= MAXCOMS) {
        fatal("hostordertext: bad cnr");
        return buffer;
    }
    const comrec &c = com[cnr];
    if (c.unr < 0 || c.unr >= MAXUNITS) {
        fatal("hostordertext: bad unr");
        return buffer;
    }
    orderof o{c, unit[c.unr].owner, unit[c.unr].lnr};
    // Written first, so a code without a row in the table still leaves a valid text.
    put(buffer, "Unknown order");
    for (const ordertextrow &r : ordertexts) {
        if (r.code != c.hostord) continue;
        if (r.fn) r.fn(o, buffer);
        else put(buffer, r.text);
        break;
    }
    return buffer;
}
