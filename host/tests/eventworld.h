// The host world with an event table of the test's own rows, put back
// afterwards: nations 1 and 2 in play, the ten provinces in a ring held by
// nation 1 (1..4), nation 2 (5..7) and the independents (8..10), nobody's
// Sovrant, no ritual events and no hero used.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/content/event.h"
#include "core/content/nation.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "host/events/events.h"
#include "host/tests/hostworld.h"

class EventWorld : public HostWorld {
public:
    using codes = std::vector<std::pair<int, int>>;
    std::unique_ptr<eventrow[]> keptevents = std::make_unique<eventrow[]>(MAXEVENT);
    int16_t keptheroes[MAXUSEDHEROES];
    int kepthgh = -1;

    void SetUp() override
    {
        HostWorld::SetUp();
        memcpy(keptevents.get(), event, sizeof event);
        memcpy(keptheroes, usedheroes, sizeof keptheroes);
        kepthgh = hghusedheroes;
        world();
    }
    void TearDown() override
    {
        memcpy(event, keptevents.get(), sizeof event);
        memcpy(usedheroes, keptheroes, sizeof keptheroes);
        hghusedheroes = kepthgh;
        hghspellevent = -1;
        HostWorld::TearDown();
    }

    void world()
    {
        memcpy(nation, kept->nations, sizeof nation);
        memset(event, 0, sizeof event);
        event[0] = eventrow{"end", EVK_END, {}, {}, {}, {}};
        hghusedheroes = -1;
        hghspellevent = -1;
        for (kingdomrec &k : kingdom) {
            k.controller = 0;
            k.capital = -1;
            k.king_cnr = -1;
            k.gold = 0;
            memset(k.treasury, 0, sizeof k.treasury);
        }
        kingdom[1].controller = kingdom[2].controller = 1;
        kingdom[25].controller = 3;
        for (int l = 1; l <= nbrlands; l++) {
            geo[l].nbor[0] = int16_t(l == 1 ? nbrlands : l - 1);
            geo[l].nbor[1] = int16_t(l == nbrlands ? 1 : l + 1);
            int owner = l <= 4 ? 1 : l <= 7 ? 2 : 25;
            land[l].owner = land[l].castle = int8_t(owner);
            land[l].sovnation = -1;
        }
    }

    // The nation's land attribute, replacing an entry with the key.
    static void nationkey(int n, int id, int v)
    {
        nationrow &r = nation[n];
        int i = 0;
        while (i < NATFX - 1 && r.fxid[i] != 0 && r.fxid[i] != id) i++;
        r.fxid[i] = id;
        r.fxval[i] = v;
    }
    // Event row e and the end row after it.
    static void row(int e, int kind, const codes &reqs, const codes &effs, const char *text = "Something happened.")
    {
        eventrow &r = event[e];
        r = eventrow{text, int8_t(kind), {}, {}, {}, {}};
        int i = 0;
        for (auto [c, v] : reqs) r.req[i] = int8_t(c), r.reqval[i++] = int16_t(v);
        i = 0;
        for (auto [c, v] : effs) r.eff[i] = int8_t(c), r.effval[i++] = int16_t(v);
        if (event[e + 1].kind == EVK_END) event[e + 1] = eventrow{"end", EVK_END, {}, {}, {}, {}};
    }
};
