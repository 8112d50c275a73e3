/*
 * Builds each player's spellbook in spellstuff. defspellbook() empties the book and writes the
 * common base; cspellbook() and cispellbook() both begin with that call and then add to it, the
 * one by research, the other by the mages standing in a land. All these additions go through
 * addtospellbook(), which skips duplicates and moves the -1 end mark, so the passes may name the
 * same spell more than once.
 */
#include "core/content/spellbook.h"

#include "core/content/casterspells.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/state/kingdoms.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/rules/economy.h"
#include "core/content/spells.h"
#include "core/base/str.h"
#include "core/state/units.h"

static bool badplayer(int player) { return player < 0 || player >= MAXKINGDOMS; }

// Whether the spell has attribute id (only with a value of at least 100, a
// nation, unless anyvalue), and whether one such entry names the player.
struct spellnations {
    bool given, names;
};
static spellnations spellnation(int splnr, int id, int player, bool anyvalue = false)
{
    spellnations r = {false, false};
    const spellrow &s = spell[splnr];
    for (int i = 0; i < SPELLFX && s.fxid[i] != 0; i++) {
        if (s.fxid[i] != id || (!anyvalue && s.fxval[i] < 100)) continue;
        r.given = true;
        // Nations are stored 100 up: player 5 is named by the value 105.
        if (s.fxval[i] == player + 100) r.names = true;
    }
    return r;
}

int addtospellbook(int splnr, int player)
{
    fatalif(badplayer(player), "addtospellbook: bad player");
    fatalif(splnr < 0 || splnr >= MAXSPELL, "addtospellbook: bad spell");
    int16_t *book = spellstuff[player].spellbook;
    int i = 0;
    while (i < BOOKSIZE && book[i] != -1) {
        if (book[i] == splnr) return i;
        i++;
    }
    // A new spell needs two slots, its own and one for the end mark: with i at 998 they are 998
    // and 999, the last that fit; 999 is fatal.
    fatalif(i >= BOOKSIZE - 1, "magic overflow");
    book[i] = int16_t(splnr);
    book[i + 1] = -1;
    return i;
}

int addspellname(const char *name, int player) { return addtospellbook(name2spell(name), player); }

int inspellbook(int player, int splnr)
{
    fatalif(badplayer(player), "inspellbook: bad player");
    const int16_t *book = spellstuff[player].spellbook;
    for (int i = 0; i < BOOKSIZE && book[i] != -1; i++)
        if (book[i] == splnr) return i;
    return -1;
}

int hasspell(int player, const char *name)
{
    fatalif(badplayer(player), "hasspell: bad player");
    const int16_t *book = spellstuff[player].spellbook;
    // A number outside the spell table is passed over, as it cannot be used as an index.
    for (int i = 0; i < BOOKSIZE && book[i] != -1; i++)
        if (book[i] >= 0 && book[i] < MAXSPELL && nocasecmp(spell[book[i]].name, name) == 0) return 1;
    return 0;
}

void defspellbook(int player)
{
    fatalif(badplayer(player), "defspellbook: bad player");
    dbgprint2("creating default spellbook for player %d\n", player);
    int16_t *book = spellstuff[player].spellbook;
    // Has to come before the first addition, since addtospellbook() appends at the first -1 it
    // meets.
    for (int i = 0; i < BOOKSIZE; i++) book[i] = -1;
    int end = countspells();

    for (int path = 0; path < 8; path++) {
        for (int s = 0; s < end; s++) {
            // The lowest row with this first path wins, whatever its school or research level; the
            // break keeps it to one spell per path.
            if (spell[s].path[0] == path && spell[s].pathlevel[0] >= 1) {
                addtospellbook(s, player);
                break;
            }
        }
    }

    bool noholy = nationfx(player, LFX_NOHOLYBOOK) > 0;
    for (int s = 0; s < MAXSPELL && spell[s].effect != EFF_END; s++) {
        if (spell[s].path[0] != PATH_HOLY || spell[s].school != SCH_HOLY) continue;
        // Any restriction entry restricts a holy spell, even one naming no nation.
        spellnations r = spellnation(s, SFX_RESTRICTED, player, true);
        // LFX_NOHOLYBOOK takes away only the holy spells without a restriction; one that names
        // this nation is still added.
        if (r.given ? r.names : !noholy) addtospellbook(s, player);
    }

    for (int s = 0; s < end; s++)
        if (spell[s].school == SCH_NATIONAL && spell[s].researchlevel == player) addtospellbook(s, player);
}

void cspellbook(int player)
{
    fatalif(badplayer(player), "cspellbook: bad player");
    defspellbook(player);
    const researchrec &res = spellstuff[player].research;
    int end = countspells();
    for (int s = 0; s < end; s++) {
        const spellrow &sp = spell[s];
        // Leaves out national spells and school 7, holy, which defspellbook() has already dealt
        // with by their own rules.
        if (sp.path[0] < 0 || sp.school < 0 || sp.school > 6) continue;
        bool allowed = res.level[sp.school] >= sp.researchlevel;
        if (allowed) {
            spellnations r = spellnation(s, SFX_RESTRICTED, player);
            if (r.given) allowed = r.names;
        }
        spellnations g = spellnation(s, SFX_GRANTED, player);
        // Read last, a grant decides alone: a nation it names gets the spell without the research,
        // and any other goes without it even when its research suffices.
        if (g.given) allowed = g.names;
        if (allowed) addtospellbook(s, player);
    }
}

// The fixed list of one mage's type; a spell that no row carries (a mod
// renamed or removed it) is left out rather than ending a battle.
static void addcasterlist(int mnr, int player)
{
    int n = 0;
    const char *const *names = casterspells(mnr, &n);
    for (int i = 0; i < n; i++) {
        int s = findspellname(names[i]);
        if (s < 0) {
            dbgprint1("***** Warning: no spell \"%s\" for the spell list of unit type %d\n", names[i], mnr);
            continue;
        }
        addtospellbook(s, player);
    }
}

static bool hasmagic(const comrec &c)
{
    for (int p = 0; p < 9; p++)
        if (c.paths[p] > 0) return true;
    return false;
}

// Research plays no part here: beyond the default book, the unit types of the mages alone decide
// what is added.
void cispellbook(int player, int lnr)
{
    fatalif(badplayer(player), "cispellbook: bad player");
    dbgprint2("Create indep. spellbook %d\n", player);
    defspellbook(player);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &un = unit[u];
        if (un.hp <= 0 || un.lnr != lnr || un.owner != player) continue;
        // The link must hold both ways: a unit whose commander record does not point back to it
        // adds no list.
        if (un.cnr < 0 || un.cnr >= MAXCOMS || com[un.cnr].unr != u) continue;
        if (!hasmagic(com[un.cnr])) continue;
        addcasterlist(un.type, player);
    }
}
