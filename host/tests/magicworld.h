// The hosting world for the commanders' magic: the Sovrant test world with
// the research records, the items in play and the game settings' spare
// integer put back after each test, and helpers for mages, their items and
// the reports they receive.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/base/paths.h"
#include "core/base/str.h"

#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/terrain.h"
#include "host/tests/sovworld.h"

class MagicWorld : public SovWorld {
public:
    struct KeptMagic {
        spellstuffrec stuff[MAXKINGDOMS];
        uint8_t inplay[MAXITEMS];
        char temppath[PATHLEN];
    };
    std::unique_ptr<KeptMagic> keptMagic = std::make_unique<KeptMagic>();

    void SetUp() override
    {
        SovWorld::SetUp();
        memcpy(keptMagic->stuff, spellstuff, sizeof spellstuff);
        memcpy(keptMagic->inplay, itemsinplay, sizeof itemsinplay);
        memset(itemsinplay, 0, sizeof itemsinplay);
        // A site's guardian is fought as a battle, which parks its file there.
        memcpy(keptMagic->temppath, temppath, sizeof temppath);
        strcpyn(temppath, dir.path("tmp").c_str(), PATHLEN);
        std::filesystem::create_directories(temppath);
        for (spellstuffrec &s : spellstuff) s.research = researchrec{};
        for (int l = 1; l <= nbrlands; l++) prov(l, N);
    }
    void TearDown() override
    {
        memcpy(spellstuff, keptMagic->stuff, sizeof spellstuff);
        memcpy(itemsinplay, keptMagic->inplay, sizeof itemsinplay);
        memcpy(temppath, keptMagic->temppath, sizeof temppath);
        SovWorld::TearDown();
    }
    void again()
    {
        TearDown();
        SetUp();
    }

    // A named commander of the nation in the province on the order.
    int mage(int lnr, int order = 0, int n = N, int hp = 10, uint32_t flags = 0)
    {
        int c = newcom(newtype(hp, flags), n, lnr);
        snprintf(com[c].name, sizeof com[c].name, "Mage%d", c);
        unit[body(c)].hp = int16_t(hp);
        com[c].hostord = int8_t(order);
        return c;
    }
    static void sea(int lnr) { geo[lnr].spec |= GEO_SEA; }
    // The nation's reports joined, each ending in "|".
    static std::string said(int nation)
    {
        std::string s;
        for (const std::string &r : reports(nation)) s += r + "|";
        return s;
    }
    // Living units of the type in the province.
    static int count(int type, int lnr)
    {
        int k = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].type == type && unit[u].lnr == lnr) k++;
        return k;
    }
    static bool logged(const std::string &line) { return logtext().find(line) != std::string::npos; }
};
