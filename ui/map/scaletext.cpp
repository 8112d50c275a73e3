/*
 * Turns a scale's value into words for the player: scalename gives the name of the end it leans
 * to, scaletext the effects at that strength. Negative values are the favourable end and positive
 * ones the harmful end, except that heat is judged by its distance from the nation's ideal. The
 * amounts per step come from generalvals, so the texts follow changed game settings.
 */
#include "ui/map/scaletext.h"

#include <cstdio>
#include <cstdlib>

#include "core/content/fxids.h"
#include "core/mods/general.h"
#include "core/rules/economy.h"
#include "core/rules/research.h"
#include "core/state/scales.h"

const char *scalename(int k, int value)
{
    static const char *const low[NSCALES] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
    static const char *const high[NSCALES] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
    if (k < 0 || k >= NSCALES) return "";
    // Zero falls to the low name, so callers that treat a balanced scale apart must test for it
    // themselves.
    return value > 0 ? high[k] : low[k];
}

// buf must hold at least SCALETEXTLEN characters; longer text is cut to fit.
void scaletext(int nation, int scale, int v, char *buf)
{
    const generalrec &g = generalvals;
    const int n = SCALETEXTLEN;
    // Emptied first, so a scale at zero, or heat exactly at the ideal, leaves an empty string.
    buf[0] = 0;
    if (v == 0) return;
    switch (scale) {
    case SC_ORDER:
        // The minus turns the favourable side positive: turmoilincome 2 at v -3 gives 6, "Income
        // +6%". A minus sign comes from the number itself, a plus has to be in the format.
        snprintf(buf, n, v < 0 ? "Income +%d%%, random events %d%%" : "Income %d%%, random events +%d%%",
                 -g.turmoilincome * v, g.turmoilevents * v);
        break;
    case SC_PROD:
        snprintf(buf, n, v < 0 ? "Income +%d%%, resources %d%%" : "Income %d%%, resources %d%%", -g.slothincome * v,
                 -g.slothresources * v);
        break;
    case SC_HEAT: {
        // Too hot and too cold cost the same: an ideal of -1 and a value of 2 are 3 steps apart.
        int d = abs(v - getidealcold(nation));
        if (d != 0) snprintf(buf, n, "Income %d%%, supplies %d%%", -g.coldincome * d, -g.coldsupply * d);
        break;
    }
    case SC_GROWTH: {
        // For such a nation the supplies part is left out of the text.
        bool nosupply = nationfx(nation, LFX_NODEATHSUPPLY) > 0;
        // The growth is tenths of a per cent: Death writes it as a negative
        // decimal, "-0.4".
        if (v < 0) {
            if (nosupply)
                snprintf(buf, n, "Income +%d%%, growth +0.%d%%", -g.deathincome * v, -g.deathdeath * v);
            else
                snprintf(buf, n, "Income +%d%%, supplies +%d%%, growth +0.%d%%", -g.deathincome * v,
                         -g.deathsupply * v, -g.deathdeath * v);
        } else if (nosupply) {
            snprintf(buf, n, "Income %d%%, growth -0.%d%%", -g.deathincome * v, g.deathdeath * v);
        } else {
            snprintf(buf, n, "Income %d%%, supplies %d%%, growth -0.%d%%", -g.deathincome * v, -g.deathsupply * v,
                     g.deathdeath * v);
        }
        break;
    }
    case SC_LUCK:
        // Events grow more frequent at both ends, hence abs; the sign of v decides whether they
        // turn out well.
        snprintf(buf, n, v < 0 ? "Random events +%d%%, event is good +%d%%" : "Random events +%d%%, event is good %d%%",
                 g.luckevents * abs(v), -g.misfortune * v);
        break;
    case SC_MAGIC:
        snprintf(buf, n, v < 0 ? "Research +%d RP" : "Research %d RP", scaleeff(v));
        break;
    default:
        snprintf(buf, n, "Unknown effect");
        break;
    }
}
