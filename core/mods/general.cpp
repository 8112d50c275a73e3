/*
 * Keeps the general constants in generalvals and drives both their defaults and their mod commands
 * from one table of keywords, fields and bounds. defaultgeneral fills in the defaults, and
 * parsegeneral then overwrites the constants a mod's text names. Parsing resets nothing, so the
 * defaults must be in place before the first mod, and what one mod sets lasts until a later one
 * changes it.
 */
#include "core/mods/general.h"

#include "core/mods/modscan.h"

generalrec generalvals;

namespace {

struct generaldef {
    const char *keyword;
    int32_t generalrec::*field;
    int32_t def, lo, hi;  // values outside lo..hi become the nearer bound
};

// The order is the order keywords are tried in.
constexpr generaldef generaldefs[] = {
    {"poppergold", &generalrec::poppergold, 100, 1, 1000000},
    {"resourcemult", &generalrec::resourcemult, 100, 1, 10000},
    {"supplymult", &generalrec::supplymult, 100, 1, 10000},
    {"unresthalfinc", &generalrec::unresthalfinc, 50, 1, 10000},
    {"unresthalfres", &generalrec::unresthalfres, 100, 1, 10000},
    {"eventisrare", &generalrec::eventisrare, 15, 0, 100},
    {"turmoilincome", &generalrec::turmoilincome, 7, 0, 100},
    {"turmoilevents", &generalrec::turmoilevents, 5, 0, 25},
    {"deathincome", &generalrec::deathincome, 2, 0, 100},
    {"deathsupply", &generalrec::deathsupply, 15, 0, 100},
    {"deathdeath", &generalrec::deathdeath, 2, -1000, 1000},
    {"slothincome", &generalrec::slothincome, 2, 0, 100},
    {"slothresources", &generalrec::slothresources, 10, 0, 100},
    {"coldincome", &generalrec::coldincome, 5, 0, 100},
    {"coldsupply", &generalrec::coldsupply, 10, 0, 100},
    {"misfortune", &generalrec::misfortune, 13, 0, 100},
    {"luckevents", &generalrec::luckevents, 5, 0, 25},
    {"researchscale", &generalrec::researchscale, 2, 0, 99},
};
// One row for each field of generalrec; a field without a row would get neither its default nor a
// command.
static_assert(sizeof generaldefs / sizeof generaldefs[0] == 18);

}  // namespace

void defaultgeneral()
{
    for (const generaldef &g : generaldefs) generalvals.*g.field = g.def;
}

void parsegeneral(const char *text, int len, const char *modname)
{
    eachmodcommand(text, len, [](const char *word) {
        for (const generaldef &g : generaldefs) {
            if (!modkeyword(word, g.keyword)) continue;
            int v;
            // A turmoilevents of 40 is stored as 25, its upper bound. Without a usable number the
            // field keeps its value, and the word still counts as handled.
            if (modint(modargs(word, g.keyword), &v) == 1)
                generalvals.*g.field = v < g.lo ? g.lo : v > g.hi ? g.hi : v;
            return;
        }
    });
}
