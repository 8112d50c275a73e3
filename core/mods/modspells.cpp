// The spell and magic item commands of mod files. Spells may be changed or
// appended behind the last spell; items may only be changed, and only in
// their forging requirements.
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/mods/moddescr.h"
#include "core/mods/modpasses.h"
#include "core/mods/modtables.h"
#include "core/mods/modvalue.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/base/str.h"

namespace {

constexpr int SPELLDESCRLEN = 2500;
constexpr int SPELLSPRLO = 10000, SPELLSPRHI = 10257;

// ---------------------------------------------------------------- spells

// Outside a block: `selectspell` opens an existing row, `newspell` appends
// one. Returns the row opened, 0 when none. Spell 0 is never opened.
int openspell(const char *w)
{
    if (modkeyword(w, "selectspell")) {
        char name[NAMELEN];
        int n = 0;
        switch (modnameornum(modargs(w, "selectspell"), name, NAMELEN, &n)) {
        case MARG_NAME: n = name2spell(name); break;
        case MARG_NUM:
            if (n >= MAXSPELL) {
                fatal("bad selectspell");
                return 0;
            }
            break;
        case MARG_NONE: return 0;
        }
        if (n <= 0) return 0;
        openmodtable(MT_SPELL);
        return n;
    }
    if (modkeyword(w, "newspell")) {
        int n = countspells();
        if (n < 0 || n >= MAXSPELL) {
            fatal("newspell bug");
            return 0;
        }
        if (n + 1 == MAXSPELL) {
            fatal("newspell: too many spells");
            return 0;
        }
        openmodtable(MT_SPELL);
        // The new row keeps the old end row's name and research level, so
        // that until the block names it and gives it a level it still ends
        // the table and the next new spell reuses it.
        clearspell(n);
        endspells(n + 1);
        return n;
    }
    return 0;
}

// A missile or impact sprite of a spell: -1 for none, else one of the
// spell effect sprites.
int16_t spellsprite(int v) { return int16_t(v == -1 ? -1 : modclamp(v, SPELLSPRLO, SPELLSPRHI)); }

void restrictspell(spellrow &s, int nat)
{
    for (int i = 0; i < SPELLFX; i++)
        if (s.fxid[i] == 0) {
            s.fxid[i] = SFX_RESTRICTED;
            s.fxval[i] = nat + 100;
            if (i + 1 < SPELLFX) s.fxid[i + 1] = 0;
            return;
        }
}

// Inside a block on row cur; returns the row still open (0 after `end`).
// The keywords are tried in this order, so `pathlevel` comes before `path`.
int spellblock(const char *w, int cur)
{
    spellrow &s = spell[cur];
    int v[2];
    auto num = [w, &v](const char *kw) { return modint(modargs(w, kw), v) == 1; };

    if (modkeyword(w, "selectspell")) {
        fatal("missing end before selectspell");
    } else if (modkeyword(w, "newspell")) {
        fatal("missing end before newspell");
    } else if (modkeyword(w, "end")) {
        return 0;
    } else if (modkeyword(w, "copyspell")) {
        char name[NAMELEN];
        int n = 0;
        switch (modnameornum(modargs(w, "copyspell"), name, NAMELEN, &n)) {
        case MARG_NAME: n = name2spell(name); break;
        case MARG_NUM: break;
        case MARG_NONE: return cur;
        }
        if (n < 1 || n >= MAXSPELL) {
            fatal("bad copyspell");
            return cur;
        }
        s = spell[n];
    } else if (modkeyword(w, "name")) {
        char name[NAMELEN];
        int n = getquote(modargs(w, "name"), name, NAMELEN);
        dbgprint1("  #name for spell %d\n", cur);
        if (n == 0) {
            fatal("#name, empty spell name");
            return cur;
        }
        strcpyn(s.name, name, NAMELEN);
    } else if (modkeyword(w, "clear")) {
        clearspell(cur);
    } else if (modkeyword(w, "descr")) {
        char text[SPELLDESCRLEN] = "";
        if (getquote(modargs(w, "descr"), text, SPELLDESCRLEN) == 0) {
            fatal("bad descr for spell");
            return cur;
        }
        char key[NAMELEN + 1];
        snprintf(key, sizeof key, ":%s", s.name);
        addspelldescr(key, text);
    } else if (modkeyword(w, "school")) {
        if (num("school") && v[0] >= SCH_NATIONAL && v[0] <= SCH_HOLY) s.school = int8_t(v[0]);
    } else if (modkeyword(w, "researchlevel")) {
        if (num("researchlevel") && v[0] >= 0 && v[0] <= 80) s.researchlevel = int8_t(v[0]);
    } else if (modkeyword(w, "pathlevel")) {
        if (modints(modargs(w, "pathlevel"), v, 2) == 2 && v[0] >= 0 && v[0] <= 1 && v[1] >= 0 && v[1] <= 9)
            s.pathlevel[v[0]] = int8_t(v[1]);
    } else if (modkeyword(w, "path")) {
        if (modints(modargs(w, "path"), v, 2) == 2 && v[0] >= 0 && v[0] <= 1 && v[1] >= -1 && v[1] <= 9)
            s.path[v[0]] = int8_t(v[1]);
    } else if (modkeyword(w, "fatiguecost")) {
        if (num("fatiguecost")) s.fatiguecost = int16_t(modclamp(v[0], 0, 32000));
    } else if (modkeyword(w, "precision")) {
        if (num("precision")) s.precision = int16_t(modclamp(v[0], -20, 100));
    } else if (modkeyword(w, "damage")) {
        if (num("damage")) s.damage = v[0];
    } else if (modkeyword(w, "effect")) {
        if (num("effect")) s.effect = mod16(v[0]);
    } else if (modkeyword(w, "nreff")) {
        if (num("nreff")) s.nreff = mod16(v[0] < 1 ? 1 : v[0]);
    } else if (modkeyword(w, "range")) {
        if (num("range")) s.range = mod16(v[0] < 0 ? 0 : v[0]);
    } else if (modkeyword(w, "aoe")) {
        if (num("aoe")) s.aoe = mod16(v[0] < 0 ? 0 : v[0]);
    } else if (modkeyword(w, "sound")) {
        if (num("sound")) s.sound = mod16(v[0]);
    } else if (modkeyword(w, "spec")) {
        if (num("spec")) s.spec = v[0];
    } else if (modkeyword(w, "flightspr")) {
        if (num("flightspr")) {
            s.flightspr = spellsprite(v[0]);
            s.flightframes = 1;
        }
    } else if (modkeyword(w, "explspr")) {
        if (num("explspr")) {
            s.explspr = spellsprite(v[0]);
            s.explframes = 9;
        }
    } else if (modkeyword(w, "restricted")) {
        if (num("restricted") && v[0] >= 0 && v[0] <= 79) restrictspell(s, v[0]);
    }
    return cur;
}

// ---------------------------------------------------------------- items

// Outside a block only `selectitem` counts. Returns the row opened, 0 when
// none. Only named rows before the end row are items: opening the end row
// would let a change move the end of the table, and opening a blank row
// would let a mod make a nameless item.
int openitem(const char *w)
{
    if (!modkeyword(w, "selectitem")) return 0;
    char name[NAMELEN];
    int n = 0;
    switch (modnameornum(modargs(w, "selectitem"), name, NAMELEN, &n)) {
    case MARG_NAME: n = name2item(name); break;
    case MARG_NUM:
        if (n < 0 || n >= MAXITEM) n = 0;
        break;
    case MARG_NONE: return 0;
    }
    if (n <= 0 || n >= itemend() || !item[n].name || !item[n].name[0]) return 0;
    openmodtable(MT_ITEM);
    return n;
}

int itemblock(const char *w, int cur)
{
    itemrow &it = item[cur];
    int v = 0;
    auto num = [w, &v](const char *kw) { return modint(modargs(w, kw), &v) == 1; };

    if (modkeyword(w, "end")) {
        return 0;
    } else if (modkeyword(w, "constlevel")) {
        // The row holds the research level halved; levels 10 to 12 all
        // need the highest step.
        if (num("constlevel") && v >= 0 && v <= 12) it.constlevel = int8_t(v >= 10 ? 6 : v / 2);
    } else if (modkeyword(w, "mainpath")) {
        if (num("mainpath") && v >= PATH_FIRE && v <= PATH_BLOOD) {
            it.mainpath = int8_t(v);
            if (it.mainlevel < 1) it.mainlevel = 1;
        }
    } else if (modkeyword(w, "mainlevel")) {
        if (num("mainlevel") && v >= 1 && v <= 10) it.mainlevel = int8_t(v);
    } else if (modkeyword(w, "secondarypath")) {
        if (num("secondarypath") && v >= -1 && v <= PATH_BLOOD) {
            it.secondarypath = int8_t(v);
            if (v == -1)
                it.secondarylevel = 0;
            else if (it.secondarylevel < 1)
                it.secondarylevel = 1;
        }
    } else if (modkeyword(w, "secondarylevel")) {
        if (num("secondarylevel") && v >= 1 && v <= 10) it.secondarylevel = int8_t(v);
    }
    return cur;
}

}  // namespace

void parsespells(const char *text, int len, const char *modname)
{
    int cur = 0;
    eachmodcommand(text, len, [&cur](const char *w) { cur = cur > 0 ? spellblock(w, cur) : openspell(w); });
}

void parseitems(const char *text, int len, const char *modname)
{
    int cur = 0;
    eachmodcommand(text, len, [&cur](const char *w) { cur = cur > 0 ? itemblock(w, cur) : openitem(w); });
}
