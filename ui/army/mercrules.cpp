/*
 * Works out what a mercenary band costs a nation and moves the gold for bids on it. mercprice
 * gives the asking price, which both the band's sentence and the opening bid start from. mercbid
 * returns the old bid first, then shifts gold between treasury and bid one piece at a time, so
 * their sum stays the same until the bid is stored. Callers read a slot through the copy mercof
 * makes, not through the table.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/leadership.h"
#include "core/rules/magicclass.h"
#include "core/rules/mercok.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/economy/mercs.h"
#include "ui/army/army.h"
#include "ui/army/mercview.h"
#include "ui/dialogs/dialogs.h"

namespace {

constexpr int FRUGAL = 40;
constexpr int BIDMAX = 32767;  // a bid is kept in 16 bits
constexpr int HUGE = 4;        // size from which a lone commander is huge
constexpr int NOBODY = 150;    // the type that never counts as huge

int bodyof(int cnr) { return cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1; }

}  // namespace

// A second call in a row changes nothing, as the bid is 0 by then.
void refundbid(int slot, int n)
{
    kingdomrec &k = kingdom[n];
    if (k.bid[slot] > 0) k.gold += k.bid[slot];
    k.bid[slot] = 0;
    k.bidlnr[slot] = -1;
}

// The slot must hold a band with a valid unit, which mercbox checks beforehand, because unit[u] is
// read at once.
void mercbandtext(int slot, int n, char *out, size_t len)
{
    const mercslotrec &s = mercslot[slot];
    int c = s.cnr, u = bodyof(c);
    const monsterrow &t = monster[unit[u].type];
    const char *name = com[c].name;
    bool mage = ismage(c) != 0;
    int men = totcomunits(c);
    char who[200];
    if (men > 0) {
        snprintf(who, sizeof who, mage ? "The mage %s commands %d men" : "%s commands %d men", name, men);
    } else if (mage) {
        snprintf(who, sizeof who, "The mage %s doesn't command any men", name);
    } else if (unit[u].type == NOBODY || t.size < HUGE) {
        snprintf(who, sizeof who, "%s doesn't command any men", name);
    } else {
        snprintf(who, sizeof who, "%s doesn't command any men but is quite huge %sself.", name,
                 (t.mflags & MF_FEMALE) ? "her" : "him");
    }
    int price = mercprice(slot, n);
    // Below two months the band takes bids; mercbox offers Hire on the same condition.
    if (s.turnsleft < 2) {
        if (s.owner == n)
            snprintf(out, len, "%s and demands %d pounds of gold for another three months of service.", who, price);
        else snprintf(out, len, "%s and demands %d pounds of gold for employment.", who, price);
        // When the nation's own price differs from the band's base price, the base price is told
        // as well.
        if (price != s.minprice) {
            size_t at = strlen(out);
            snprintf(out + at, len - at, " (Demands %d pounds of gold for employment by most other nations)",
                     int(s.minprice));
        }
    } else {
        snprintf(out, len, "%s and has %d month remaining on current contract", who, int(s.turnsleft));
    }
}

void mercbid(int slot, int n, int lnr)
{
    kingdomrec &k = kingdom[n];
    refundbid(slot, n);
    // The opening bid is the price, held to what 16 bits and the treasury allow; a negative
    // treasury counts as 0. A price of 120 with 80 gold opens at 80 and leaves 0.
    int b = std::min<int>(std::min(mercprice(slot, n), BIDMAX), std::max<int>(k.gold, 0));
    k.gold -= b;
    for (;;) {
        int step = plusminus("Bid for mercenary", "Bid",
                             "Mercenaries will serve the highest bidder for three months. The current owner of a "
                             "mercenary band will have his bid counted as double for this purpose.",
                             b, k.gold > 0 && b < BIDMAX, b > 0);
        if (step == 0) break;
        if (step > 0 && k.gold > 0 && b < BIDMAX) {
            b++;
            k.gold--;
        } else if (step < 0 && b > 0) {
            b--;
            k.gold++;
        }
    }
    k.bid[slot] = int16_t(b);
    k.bidlnr[slot] = int16_t(b > 0 ? lnr : -1);
}

// Each step rounds down. An owner asked 101 gets 50; if weighbid doubles that to 100, it falls
// short of 101 and the loop moves on to 51.
int mercprice(int slot, int n)
{
    fatalif(slot < 0 || slot >= MAXMERCSLOTS, "mercprice: bad mercnr");
    const mercslotrec &s = mercslot[slot];
    int p = s.minprice;
    if (n == s.specnation) p = p * s.bidfactor / 100;
    if (n == FRUGAL) p += p / 4;
    if (n == s.owner) p /= 2;
    // The plain formula truncates; a bid at it could weigh below the price
    // in the auction and lose the band with no rival.
    while (p < BIDMAX && weighbid(slot, n, p) < s.minprice) p++;
    return std::max(p, 0);
}

mercview mercof(int slot)
{
    fatalif(slot < 0 || slot >= MAXMERCSLOTS, "mercbox: bad mercnr");
    const mercslotrec &s = mercslot[slot];
    mercview v{};
    snprintf(v.name, sizeof v.name, "%s", s.name);
    v.cnr = s.cnr;
    v.owner = s.owner;
    v.minprice = s.minprice;
    v.turnsleft = s.turnsleft;
    return v;
}

int mercslots() { return MAXMERCSLOTS; }

// The other fields keep their old values, so a cnr below 0 is what marks a slot as empty.
void clearmercslot(int slot)
{
    fatalif(slot < 0 || slot >= MAXMERCSLOTS, "mercbox: bad mercnr");
    mercslot[slot].cnr = -1;
    mercslot[slot].owner = -1;
}
