/*
 * Decides whether a ritual may be aimed at a province. stc checks the commander and the ranges,
 * then asks refusal for the first rule that is broken. A null answer gives back the province; a
 * text is shown when the caller is interactive, and the result is -1.
 */
#include "core/rules/ritualcheck.h"

#include <cstring>

#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/rules/landquery.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/base/okmsg.h"

namespace {

constexpr int32_t SPEC_UNDERWATERTARGET = 0x10000000;
constexpr int32_t SPEC_SEAONLY = 0x2000000;

// Why the province cannot be the target, or null when it can.
const char *refusal(int cnr, int splnr, int lnr)
{
    // The tests below index their tables directly; stc has to check the commander, body, spell and
    // province first. Their order decides which message appears when several rules are broken.
    const spellrow &s = spell[splnr];
    uint32_t terrain = geo[lnr].spec;
    bool sea = terrain & GEO_SEA;
    if (sea && !(s.spec & SPEC_UNDERWATERTARGET)) return "You can not choose an underwater province";
    if (!sea && (s.spec & SPEC_SEAONLY)) return "You can not choose a province above the surface";
    int t = spellfx(splnr, SFX_TARGETTERRAIN);
    if (t > 0) {
        // For the forest value any one bit of it in the terrain will do. Other values are masks
        // whose bits must all be present.
        if (t == int(GEO_FOREST)) {
            if (!(terrain & GEO_FOREST)) return "That province is not a forest.";
        } else if ((terrain & uint32_t(t)) != uint32_t(t)) {
            return "Wrong terrain in target province.";
        }
    }
    int nation = unit[com[cnr].unr].owner;
    if (spellfx(splnr, SFX_OWNTARGET) > 0 && land[lnr].owner != nation) return "You can not choose an enemy province";
    if (strcmp(s.name, "Tidal Wave") == 0 && !lic(lnr)) return "You must choose a coastal province";
    if (s.effect == 10078 && land[lnr].sovnation != nation) return "That province is not under your sovrant.";
    if (s.effect == 10080 && (land[lnr].castle != nation || !land[lnr].lab))
        return "The destination must contain a friendly lab";
    if ((s.effect == 10079 || s.effect == 10094) && !(terrain & GEO_FOREST)) return "That province is not a forest.";
    return nullptr;
}

}  // namespace

int stc(int cnr, int splnr, int lnr, int interactive)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "stc: bad cnr");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "stc: bad u");
    // Province 0 and numbers past the map end here without a message, even in interactive use.
    if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS || splnr < 0 || splnr >= MAXSPELL) return -1;
    const char *why = refusal(cnr, splnr, lnr);
    if (!why) return lnr;
    if (interactive) OkMsg("%s", why);
    return -1;
}
