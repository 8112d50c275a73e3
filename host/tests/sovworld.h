// The hosting test world with what the economy, Sovrant and mercenary
// phases read besides: two playing nations of empty rows (70 and 71), test
// site rows, the nations' Sovrant records, the band slots and the band
// table, all put back after each test.
#pragma once

#include <memory>

#include "core/content/mercband.h"
#include "core/content/site.h"
#include "core/state/enchlist.h"
#include "core/state/gamelists.h"
#include "host/tests/hostworld.h"

class SovWorld : public HostWorld {
public:
    static constexpr int N = TESTNATION, OTHER = TESTNATION + 1;
    static constexpr int FIRSTSITE = 990;

    struct KeptSov {
        siterow sites[MAXSITE - FIRSTSITE];
        sovrantrec sov[MAXNATIONS];
        mercslotrec slots[MAXMERCSLOTS];
        uint8_t used[MAXMERCBANDS];
        mercbandrow bands[MAXMERCBAND];
    };
    std::unique_ptr<KeptSov> keptSov = std::make_unique<KeptSov>();
    int nsites = 0;

    void SetUp() override
    {
        HostWorld::SetUp();
        memcpy(keptSov->sites, site + FIRSTSITE, sizeof keptSov->sites);
        memcpy(keptSov->sov, sovrant, sizeof sovrant);
        memcpy(keptSov->slots, mercslot, sizeof mercslot);
        memcpy(keptSov->used, mercbandused, sizeof mercbandused);
        memcpy(keptSov->bands, mercband, sizeof mercband);
        sovfresh();
    }
    void TearDown() override
    {
        memcpy(site + FIRSTSITE, keptSov->sites, sizeof keptSov->sites);
        memcpy(sovrant, keptSov->sov, sizeof sovrant);
        memcpy(mercslot, keptSov->slots, sizeof mercslot);
        memcpy(mercbandused, keptSov->used, sizeof mercbandused);
        memcpy(mercband, keptSov->bands, sizeof mercband);
        HostWorld::TearDown();
    }

    // Nations 70 and 71 in play without a god, no other nation in play,
    // the independents a special side; no site rows, bands or Sovrant.
    void sovfresh()
    {
        nsites = 0;
        for (int s = FIRSTSITE; s < MAXSITE; s++) site[s] = siterow{};
        for (sovrantrec &s : sovrant) s = sovrantrec{};
        for (mercslotrec &m : mercslot) m = mercslotrec{}, m.cnr = -1;
        memset(mercbandused, 0, sizeof mercbandused);
        for (int k = 0; k < MAXKINGDOMS; k++) {
            kingdomrec &r = kingdom[k];
            r.gold = 0;
            r.controller = 0;
            r.king_cnr = r.prophet = r.capital = -1;
            for (int16_t &g : r.treasury) g = 0;
            for (int i = 0; i < MAXMERCSLOTS; i++) r.bid[i] = 0, r.bidlnr[i] = -1;
        }
        kingdom[N].controller = 1;
        kingdom[OTHER].controller = 2;
        kingdom[INDEPS].controller = 3;
        nation[N] = nationrow{};
        nation[OTHER] = nationrow{};
        snprintf(nation[N].name, sizeof nation[N].name, "Testland");
        snprintf(nation[OTHER].name, sizeof nation[OTHER].name, "Otherland");
        for (int l = 0; l < MAXLANDS; l++) land[l].sovnation = -1;
    }

    static void natfx(int n, int id, int value)
    {
        int i = 0;
        while (nation[n].fxid[i] != 0) i++;
        nation[n].fxid[i] = id;
        nation[n].fxval[i] = value;
    }
    // A site row with the attributes, put into the province's next slot.
    int addsite(int lnr, std::initializer_list<std::pair<int, int>> fx)
    {
        int s = FIRSTSITE + nsites++;
        int k = 0;
        for (auto [id, v] : fx) site[s].fxid[k] = int16_t(id), site[s].fxval[k++] = v;
        int i = 0;
        while (land[lnr].site[i] >= 1) i++;
        land[lnr].site[i] = int16_t(s);
        land[lnr].sitefound[i] = 1;
        return s;
    }
    static void prov(int lnr, int owner, int pop = 1000)
    {
        land[lnr].owner = land[lnr].castle = int8_t(owner);
        land[lnr].pop = int16_t(pop);
    }
    static void sov(int lnr, int n, int strength)
    {
        land[lnr].sovnation = int8_t(n);
        land[lnr].sovstr = int16_t(strength);
    }
    static void global(int id, int n)
    {
        int e = ++highestench;
        ench[e] = enchrec{};
        ench[e].id = int16_t(id);
        ench[e].lnr = -1;
        ench[e].nation = int16_t(n);
        ench[e].unr = -1;
    }
    // A god commander for the nation with the Sovrant value.
    int god(int n, int lnr, int value)
    {
        int c = newcom(newtype(), n, lnr);
        com[c].sovstr = int8_t(value);
        unit[body(c)].ben2 |= 1u << 10;
        kingdom[n].king_cnr = int16_t(c);
        return c;
    }
};
