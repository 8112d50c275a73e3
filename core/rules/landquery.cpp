/*
 * Answers questions about one province from the land tables, the battle's weather flags and the
 * enchantment list. The neighbour searches of lic and isnbor end at the first entry of 0 or less,
 * while randnbr reads the whole row and skips such entries.
 */
#include "core/rules/landquery.h"

#include "core/state/btlstate.h"
#include "core/state/enchlist.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"

constexpr int EN_RAIN = 7;

static bool inland(int lnr) { return lnr >= 0 && lnr < MAXLANDS; }
static bool issea(int lnr) { return geo[lnr].spec & GEO_SEA; }

int isstorm(int lnr) { return inland(lnr) && !issea(lnr) && btlstate.storm; }

int israin(int lnr)
{
    // Sea provinces stay dry whatever the battle flag or the enchantment says.
    if (!inland(lnr) || issea(lnr)) return 0;
    return btlstate.rain || findench(EN_RAIN, lnr, -1) >= 0;
}

int lic(int lnr)
{
    fatalif(lnr < 0, "lic: bad lnr");
    if (lnr >= MAXLANDS || issea(lnr)) return 0;
    for (int i = 0; i < 20; i++) {
        int n = geo[lnr].nbor[i];
        if (n <= 0) break;
        // A neighbour number beyond the table is passed over, since issea would index geo with it.
        if (n < MAXLANDS && issea(n)) return 1;
    }
    return 0;
}

int isnbor(int lnr, int other)
{
    if (!inland(lnr)) return 0;
    for (int i = 0; i < 20; i++) {
        int n = geo[lnr].nbor[i];
        if (n <= 0) break;
        if (n == other) return 1;
    }
    return 0;
}

int foundsites(int lnr)
{
    if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS) return 0;
    const landrec &l = land[lnr];
    int n = 0;
    // Counting ends at the first empty site slot, found or not.
    for (int i = 0; i < 4 && l.site[i] >= 1; i++)
        if (l.sitefound[i]) n++;
    return n;
}

int randnbr(int lnr)
{
    if (lnr <= 0 || lnr >= MAXLANDS) return -1;
    int16_t found[20];
    int n = 0;
    for (int16_t v : geo[lnr].nbor)
        if (v > 0) found[n++] = v;
    return n > 0 ? found[rnd(n)] : -1;
}
