/*
 * Runs the market for mercenary bands, one slot at a time. hostm frees slots whose band is broken,
 * counts down contracts and sends each band without a running contract to auction, where it is
 * either hired or leaves. Bids are treated as gold already set aside: the auction hands each one
 * back, and hire then charges the winner. A slot is free when its cnr is negative, and refundbids
 * is what sets it so.
 */
#include "host/economy/mercs.h"

#include <algorithm>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/nation.h"
#include "core/rules/leadership.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/mercband.h"
#include "core/state/messages.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int HOME_MERCENARY = -2;
constexpr int FORHIRE_LAND = 1504;
constexpr int FORHIRE_NATION = 24;
// The count drops before it is tested, so a band hired now stands at 2 and 1 in the next two turns
// and is auctioned again in the third.
constexpr int CONTRACT_TURNS = 3;
constexpr int FRUGAL_NATION = 40;  // its bids count four fifths

namespace {

int usedslots()
{
    int n = 0;
    for (const mercslotrec &s : mercslot) n += s.cnr >= 0;
    return n;
}

// A slot whose band lost its name, its leader or its mercenary home is
// given up.
bool broken(int slot)
{
    const mercslotrec &s = mercslot[slot];
    if (s.name[0] == 0) {
        dbgprint("***** Warning: no merc name %d", slot);
        return true;
    }
    // Only the upper bound is tested, as hostm calls this just for slots with cnr of 0 or more.
    int u = s.cnr < MAXCOMS ? com[s.cnr].unr : -1;
    if (u < 0 || u >= MAXUNITS) {
        dbgprint("***** Warning: bad merc unr %d", slot);
        return true;
    }
    if (unit[u].home != HOME_MERCENARY) {
        dbgprint("***** Warning: bad merc home %d", slot);
        return true;
    }
    return false;
}

// Clearing the bid makes a second call harmless, which matters when disband goes over a slot that
// the auction has already paid back.
void returnbid(kingdomrec &k, int slot)
{
    if (k.bid[slot] > 0) k.gold += k.bid[slot];
    k.bid[slot] = 0;
    k.bidlnr[slot] = -1;
}

bool goodcom(int c) { return c >= 0 && c <= highestcom && c < MAXCOMS && com[c].unr >= 0 && com[c].unr < MAXUNITS; }

// The leader and his first squad go to the province for the nation.
void moveband(int c, int lnr, int nation)
{
    unitrec &b = unit[com[c].unr];
    b.lnr = int16_t(lnr);
    b.owner = int8_t(nation);
    forsquad(com[c].sqd[0], [&](int u) {
        unit[u].lnr = int16_t(lnr);
        unit[u].owner = int8_t(nation);
    });
    // The units have changed province, so lists of units by province no longer hold.
    staleunitindex();
}

void disband(int slot)
{
    int c = mercslot[slot].cnr;
    forsquad(com[c].sqd[0], [](int u) { killunit(u); });
    killunit(com[c].unr);
    refundbids(slot);
}

// The band goes back to the province of bands for hire, a little cheaper;
// a band grown past its size may break up there.
void leave(int slot)
{
    mercslotrec &s = mercslot[slot];
    if (s.owner >= 0 && s.owner < MAXNATIONS)
        t2msg(newmsg(-1, s.owner, MSG_PLAIN, 0), "%s have left us and are seeking employment in other nations.",
              s.name);
    s.owner = -1;
    // A tenth is taken off in whole numbers: 105 becomes 95, while a price below 10 stays as it
    // is.
    s.minprice = int16_t(s.minprice - s.minprice / 10);
    s.turnsleft = 0;
    int c = s.cnr;
    fatalif(!goodcom(c), "hostm: bad c2");
    com[c].hostord = 0;
    moveband(c, FORHIRE_LAND, FORHIRE_NATION);
    // Read after the move, and only half the time does an oversized band break up; otherwise it
    // stays for hire at its full size.
    if (totcomunits(c) > s.sizelimit && rnd(100) < 50) disband(slot);
}

void hire(int slot, int winner, int price, int lnr)
{
    mercslotrec &s = mercslot[slot];
    // The auction has returned the winner's bid as well, so the price is charged exactly once.
    kingdom[winner].gold -= price;
    // A renewal only restarts the contract: the band stays where it is, the province of the bid is
    // ignored and no message goes out.
    if (s.owner == winner) {
        s.turnsleft = CONTRACT_TURNS;
        return;
    }
    if (s.owner >= 0 && s.owner < MAXNATIONS)
        t2msg(newmsg(-1, s.owner, MSG_PLAIN, 0), "%s have left us and joined %s.", s.name, nation[winner].name);
    s.owner = int16_t(winner);
    s.turnsleft = CONTRACT_TURNS;
    int c = s.cnr;
    fatalif(!goodcom(c), "hostm: bad c1");
    moveband(c, lnr, winner);
    t2msg(newmsg(-1, winner, MSG_LAND, lnr), "%s have been bought and will fight for our cause this and two more months.",
          s.name);
}

// Every bid on the slot is weighed and refunded; the best may then buy the
// band at its own bid.
void auction(int slot)
{
    mercslotrec &s = mercslot[slot];
    int winner = -1, best = -1, price = 0, where = -1;
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.controller <= 0 || k.bid[slot] <= 0) continue;
        int lnr = k.bidlnr[slot];
        int v = weighbid(slot, n, k.bid[slot]);
        if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS || land[lnr].owner != n) v = -1;
        // A bid for a province not the bidder's own never wins.
        bool lead = v > best || (v == best && winner >= 0 && rnd(100) < 40);
        // Since best starts at -1, a bid set to -1 can neither take the lead nor tie with a
        // leader. On equal weight the later nation takes over with a 40 percent chance.
        if (lead) {
            winner = n;
            best = v;
            // The real bid is kept, not its weight: an employer bidding 60 counts as 120, beats a
            // rival's 100 and pays 60.
            price = k.bid[slot];
            where = lnr;
        }
        returnbid(k, slot);
    }
    // The roll softens the asking price. With a minimum of 50 and a roll of 3, a weight of 48 is
    // enough; a roll of 1 demands the full 50.
    int r = openroll(6);
    if (winner < 0 || best < s.minprice - r + 1) leave(slot);
    else hire(slot, winner, price, where);
}

}  // namespace

int weighbid(int slot, int n, int bid)
{
    fatalif(slot < 0 || slot >= MAXMERCSLOTS, "weighbid: bad slot");
    const mercslotrec &s = mercslot[slot];
    int v = bid;
    if (n == s.owner) v *= 2;
    // A factor of 80 turns a bid of 40 into 50, and one below 1 is taken as 1 to avoid dividing by
    // zero. The adjustments add up, so a favoured employer has his bid doubled first.
    if (n == s.specnation) v = v * 100 / std::max<int>(s.bidfactor, 1);
    if (n == FRUGAL_NATION) v = v * 100 / 125;
    return v;
}

// hostm takes the chance of a new band from this count, (n + 4) * 5 percent: four nations give 40,
// and sixteen or more make it certain while a slot is free.
int nofplaying()
{
    int n = 0;
    for (int k = 0; k < MAXNATIONS; k++) n += kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_COMPUTER;
    return n;
}

void hostm(int turn)
{
    dbgprint("host: mercs\n");
    unitindexscope index;
    int used = usedslots();
    for (int slot = 0; slot < MAXMERCSLOTS; slot++) {
        mercslotrec &s = mercslot[slot];
        // Giving the band up sets cnr to -1, so the test below then treats the slot as empty in
        // the same pass.
        if (s.cnr >= 0 && broken(slot)) refundbids(slot);
        if (s.cnr < 0) {
            for (int n = 0; n < MAXNATIONS; n++)
                if (kingdom[n].controller > 0) returnbid(kingdom[n], slot);
            continue;
        }
        dbgprint("Merc %d %s owner %d cnr %d turnsleft %d\n", slot, s.name, s.owner, s.cnr, s.turnsleft);
        if (s.turnsleft > 0) s.turnsleft--;
        // A band for hire already stands at 0 and so is auctioned every turn until somebody takes
        // it.
        if (s.turnsleft == 0) auction(slot);
    }
    // The slots counted before the auctions decide: one freed this turn
    // takes a new band only next turn.
    if (rnd(100) < (nofplaying() + 4) * 5 && used < MAXMERCSLOTS) {
        // The second roll is made only when the first misses 36. Both dice grow with the turn, so
        // better bands become likelier as the game goes on.
        int level = openroll(turn) >= 36 ? 2 : openroll(turn) >= 13 ? 1 : 0;
        newmercband(gameinfo.era, level);
    }
}

void refundbids(int slot)
{
    fatalif(slot < 0 || slot >= MAXMERCSLOTS, "refundbids: bad slot");
    // Covers nations of any controller, unlike the auction, which passes over those no longer in
    // play.
    for (int n = 0; n < MAXNATIONS; n++) returnbid(kingdom[n], slot);
    mercslot[slot].cnr = -1;
}
