/*
 * Hands each nation's outgoing letters and gifts to their receivers. host_messages finds the
 * receivers from the target of each slot, and deliverpmsg writes the message and credits gold,
 * gems, slaves or an item. Only the receiver's side changes here; the sender's stock is not
 * touched. Nothing is marked as delivered, so a second call in the same turn would hand everything
 * over again.
 */
#include "host/economy/pmsg.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "core/state/messages.h"

constexpr int CTRL_HUMAN = 1;
constexpr int STORESLOTS = 50;

// Indexed by type less PM_GEMS, the same order as treasury entries 0 to 6; entry 7 holds the blood
// slaves.
static const char *const gemnames[7] = {"Fire", "Air", "Water", "Earth", "Astral", "Death", "Nature"};

// A treasury count saturates instead of wrapping around.
static int16_t added(int have, int amount)
{
    // Added in 64 bits, so the sum itself cannot overflow before it is cut to the 16-bit range.
    long long v = (long long)have + amount;
    return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

void deliverpmsg(int sender, int slot, int receiver)
{
    fatalif(sender < 0 || sender >= 80 || slot < 0 || slot >= NPMESS, "deliverpmsg: bad sender");
    fatalif(receiver < 0 || receiver >= 80, "deliverpmsg: bad receiver");
    const pmessrec &p = pmess[sender][slot];
    dbgprint("  pmsg from %d to %d (type%d attr%d)\n", sender, receiver, p.type, p.amount);
    const char *from = nation[sender].name;
    kingdomrec &k = kingdom[receiver];
    int m;
    switch (p.type) {
    case PM_TEXT:
        m = newmsg(-1, receiver, MSG_PLAIN, 0);
        t2msg(m, "A messenger has arrived from %s.\n\n\n\n%s", from, p.text);
        break;
    case PM_GOLD: {
        m = newmsg(-1, receiver, MSG_PLAIN, 0);
        t2msg(m, "We have received %d gold from %s.", p.amount, from);
        long long gold = (long long)k.gold + p.amount;
        k.gold = int32_t(gold > INT32_MAX ? INT32_MAX : gold < INT32_MIN ? INT32_MIN : gold);
        break;
    }
    case PM_ITEM: {
        // An item number outside the table is dropped without a message to anyone.
        if (p.amount <= 0 || p.amount >= MAXITEM) break;
        m = newmsg(-1, receiver, MSG_PLAIN, 0);
        t2msg(m, "We have received a magic %s from %s.", item[p.amount].name ? item[p.amount].name : "", from);
        // A full store gives up its last slot.
        int s = 0;
        while (s < STORESLOTS - 1 && k.store[s] > 0) s++;
        // The first place holding 0 or less is taken. The search ends at index 49 at the latest,
        // whose item is then overwritten.
        k.store[s] = int16_t(p.amount);
        break;
    }
    case PM_SLAVES:
        m = newmsg(-1, receiver, MSG_PLAIN, 0);
        t2msg(m, "We have received %d blood slaves from %s.", p.amount, from);
        k.treasury[7] = added(k.treasury[7], p.amount);
        break;
    default:
        // Seven gem types follow PM_GEMS; any other unknown type does nothing.
        if (p.type < PM_GEMS || p.type > PM_GEMS + 6) break;
        m = newmsg(-1, receiver, MSG_PLAIN, 0);
        t2msg(m, "We have received %d %s gems from %s.", p.amount, gemnames[p.type - PM_GEMS], from);
        k.treasury[p.type - PM_GEMS] = added(k.treasury[p.type - PM_GEMS], p.amount);
        break;
    }
}

void host_messages()
{
    dbgprint("host: messages\n");
    for (int s = 0; s < 80; s++)
        for (int slot = 0; slot < NPMESS; slot++) {
            int t = pmess[s][slot].target;
            // A target of 0 to 79 is one nation and -2 means every human nation, the sender
            // included if he is human. Other values send nothing.
            if (t >= 0 && t < 80) {
                deliverpmsg(s, slot, t);
            } else if (t == -2) {
                for (int r = 0; r < 80; r++)
                    if (kingdom[r].controller == CTRL_HUMAN) deliverpmsg(s, slot, r);
            }
        }
}
