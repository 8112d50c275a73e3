// The magic site commands of mod files.
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/mods/modpasses.h"
#include "core/mods/modrow.h"
#include "core/mods/modscan.h"
#include "core/mods/modtables.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/base/str.h"

namespace {

using kw = const char *;

// Everything sitecommand remembers from one command to the next. Whether nr is negative decides
// which commands it accepts.
struct siteblock {
    int nr = -1;  // the open row, -1 outside a block
    int nfx = 0;  // effects written in this block
};

// Ignores case and looks only at rows before siteend(); of several sites with the same name the
// lowest row is taken.
int sitebyname(const char *name)
{
    for (int i = 0, end = siteend(); i < end; i++)
        if (nocasecmp(site[i].name, name) == 0) return i;
    return -1;
}

// The list always ends right behind the last effect written; with five
// written, further ones are left out.
void addeffect(siteblock &b, int kind, int value)
{
    // Since nfx starts at 0 in each block, the first effect overwrites the old list instead of
    // extending it. If a site had three effects and the block holds only a gold command, slot 0
    // becomes LFX_GOLD, slot 1 becomes 0, and the old effects no longer count.
    if (b.nfx > SITEFX - 1) return;
    siterow &s = site[b.nr];
    s.fxid[b.nfx] = int16_t(kind);
    s.fxval[b.nfx] = value;
    b.nfx++;
    if (b.nfx < SITEFX) s.fxid[b.nfx] = 0;
}

void opensite(siteblock &b, int nr)
{
    b.nr = nr;
    b.nfx = 0;
}

void sitecommand(const char *word, siteblock &b)
{
    auto is = [word](kw k) { return modkeyword(word, k); };
    auto args = [word](kw k) { return modargs(word, k); };
    int v;
    if (b.nr < 0) {
        if (is("selectsite")) {
            openmodtable(MT_SITE);
            v = modrowarg(args("selectsite"), sitebyname, "***** Warning: Nonexisting site type: %s\n");
            if (v < 0 || v >= MAXSITE) fatal("Bad #selectsite command");
            opensite(b, v);
        } else if (is("newsite")) {
            if (modint(args("newsite"), &v) != 1 || v < FIRSTNEWSITE || v >= MAXSITE) fatal("Bad #newsite command");
            openmodtable(MT_SITE);
            // Wipes the row before the block opens, so nothing from its earlier content carries
            // over into the new site.
            clearsite(v);
            opensite(b, v);
        }
        dbgprint1("selectedsite %d\n", b.nr);
        return;
    }
    siterow &s = site[b.nr];
    if (is("end")) {
        b.nr = -1;
    } else if (is("name")) {
        modname(args("name"), s.name);
        dbgprint1("  #name site %d\n", b.nr);
    } else if (is("path")) {
        // Out-of-range numbers are cut, not ignored: -3 becomes 0 and 12 becomes 8. Level and
        // rarity work the same way with their own bounds.
        if (modneedint(args("path"), &v, "bad path for site")) s.path = int16_t(v < 1 ? 0 : v > 7 ? 8 : v);
    } else if (is("level")) {
        if (modneedint(args("level"), &v, "bad level for site")) s.level = int16_t(v < 1 ? 0 : v > 8 ? 9 : v);
    } else if (is("rarity")) {
        if (modneedint(args("rarity"), &v, "bad rarity for site")) s.rarity = int16_t(v < 0 ? -1 : v > 4 ? 5 : v);
    } else if (is("loc")) {
        if (modneedint(args("loc"), &v, "bad loc for site")) s.loc = v;
    } else if (is("clear")) {
        s.fxid[0] = 0;
    } else if (is("gems")) {
        int pn[2];
        int got = modints(args("gems"), pn, 2);
        if (got < 0) fatal("bad gems for site");
        // Both numbers are needed; a single one adds nothing. "gems 9 120" is cut to path 7 and 99
        // gems.
        if (got == 2) {
            int path = pn[0] < 1 ? 0 : pn[0] > 6 ? 7 : pn[0];
            int n = pn[1] < 1 ? 0 : pn[1] > 98 ? 99 : pn[1];
            addeffect(b, lfxgems(path), n);
        }
    } else if (is("homemon")) {
        // modneedint stands first because v has no value when it returns false. Unlike path or
        // level, a number outside the monster table is ignored.
        if (modneedint(args("homemon"), &v, "bad homemon for site") && v >= 0 && v < MAXMONSTER)
            addeffect(b, LFX_HOMEMON, v);
    } else if (is("homecom")) {
        if (modneedint(args("homecom"), &v, "bad homecom for site") && v >= 0 && v < MAXMONSTER)
            addeffect(b, LFX_HOMECOM, v);
    } else if (is("gold")) {
        if (modneedint(args("gold"), &v, "bad gold for site")) addeffect(b, LFX_GOLD, clampi(v, -1000, 1000));
    } else if (is("res")) {
        if (modneedint(args("res"), &v, "bad res for site")) addeffect(b, LFX_RES, clampi(v, -1000, 1000));
    }
}

}  // namespace

// The block state is local, so each text starts with no site open. The lambda takes it by
// reference, which lets one command open the row that the following ones change.
void parsesites(const char *text, int len, const char *modname)
{
    siteblock b;
    eachmodcommand(text, len, [&](const char *word) { sitecommand(word, b); });
}
