#include "battle/damage/shapes.h"

#include <cstdint>
#include <cstring>

#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/btlunits.h"
#include "core/state/units.h"

// The unit becomes type t; lost hit points, divided by div, stay lost.
static int retype(int unr, int t, int div)
{
    unitrec &u = unit[unr];
    int lost = getmaxhp(unr) - u.hp;
    if (lost < 0) lost = 0;
    u.type = (int16_t)t;
    btltypechange();
    int hp = getmaxhp(unr) - lost / div;
    u.hp = (int16_t)(hp < 1 ? 1 : hp);
    return u.hp;
}

int formchange(int unr)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS || unit[unr].hp <= 0) return 0;
    int t = getunitfx(unr, UFX_FIRSTSHAPE, 0);
    if (t < 1 || t >= MAXMONSTER) return 0;
    return retype(unr, t, 2);
}

namespace {

constexpr uint8_t SEABIT = 1, LANDBIT = 2;

// Which of the two shape attributes a list that ends at its first id 0
// names.
template <size_t N>
uint8_t shapebits(const int16_t (&ids)[N])
{
    uint8_t b = 0;
    for (size_t i = 0; i < N && ids[i] != 0; i++) {
        if (ids[i] == UFX_SEASHAPE) b |= SEABIT;
        if (ids[i] == UFX_LANDSHAPE) b |= LANDBIT;
    }
    return b;
}

// Whether any of the unit's own attributes is either shape: the four ids
// are tested at once, a lane of the word being 0 where an id equals v.
bool ownshape(const unitrec &r)
{
    static_assert(sizeof r.fxid == sizeof(uint64_t));
    uint64_t w;
    memcpy(&w, r.fxid, sizeof w);
    constexpr uint64_t ones = 0x0001000100010001, highs = 0x8000800080008000;
    auto anylane = [w](uint16_t v) {
        uint64_t x = w ^ (ones * v);
        return ((x - ones) & ~x & highs) != 0;
    };
    return anylane(UFX_SEASHAPE) || anylane(UFX_LANDSHAPE);
}

uint8_t typeshapes[MAXMONSTER];
uint8_t itemshapes[MAXITEM];

}  // namespace

void terrshape()
{
    // Few units can take a shape by terrain, and the world has tens of
    // thousands: a unit whose own attributes, type and (for a commander)
    // items name neither shape gets 0 from getunitfx and is passed by. The
    // rows are read afresh at every call, so nothing depends on when they
    // were last changed.
    for (int t = 0; t < MAXMONSTER; t++) typeshapes[t] = shapebits(monster[t].fxid);
    for (int it = 1; it < MAXITEM; it++) itemshapes[it] = shapebits(item[it].fxid);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr < 0 || r.lnr >= MAXLANDS) continue;
        // Most units name neither shape and command no one: they are passed
        // by before their province's terrain is looked up.
        if (r.cnr < 0 && !(r.type >= 0 && r.type < MAXMONSTER && typeshapes[r.type]) && !ownshape(r)) continue;
        int id = (geo[r.lnr].spec & GEO_SEA) ? UFX_SEASHAPE : UFX_LANDSHAPE;
        uint8_t bit = id == UFX_SEASHAPE ? SEABIT : LANDBIT;
        bool named = r.type >= 0 && r.type < MAXMONSTER && (typeshapes[r.type] & bit);
        for (int i = 0; i < 4; i++) named |= r.fxid[i] == id;
        int c = r.cnr;
        bool body = c >= 0 && c <= highestcom && c < MAXCOMS && com[c].unr == u;
        // A link the commander does not return is logged by getunitfx.
        if (c >= 0 && !body) named = true;
        if (body)
            for (int16_t it : com[c].items) named |= it > 0 && it < MAXITEM && (itemshapes[it] & bit);
        if (!named) {
            // What the commander's query leaves behind: no item gave a value.
            if (body) fxitemslot = -9;
            continue;
        }
        int s = getunitfx(u, id, 0);
        if (s > 0 && s < MAXMONSTER) retype(u, s, 1);
    }
}
