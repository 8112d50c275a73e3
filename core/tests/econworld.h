// The army fixture with what the economy reads besides: fortress types,
// nation and site rows, the game settings, the general constants, players'
// records and the enchantment list, all kept and put back after each test.
#pragma once

#include <memory>

#include "core/state/btlstate.h"
#include "core/content/armor.h"
#include "core/state/ench.h"
#include "core/content/fort.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/mods/general.h"
#include "core/rules/getters.h"
#include "core/state/mapallowed.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/tests/armyworld.h"
#include "core/content/weapon.h"

// SetUp() copies the live global tables into k and then calls fresh(), and TearDown() copies them
// back, so a test may write straight into the globals that the rules read. In between, a test
// calls fresh() whenever it needs a clean world and shapes it with the small helpers, which fill
// reserved rows and hook them into provinces, nations or the enchantment list. Rows are handed out
// by counters that fresh() sets back to zero, so a row number from before a fresh() must not be
// used after it.
class EconWorld : public ArmyWorld {
public:
    // Rows the tests fill: fortress types 40..43, sites 990..999, nations
    // 70..79, weapons 990..999 and armours 390..399.
    static constexpr int FIRSTFORT = 40, FIRSTSITE = 990, FIRSTNATION = 70;
    static constexpr int FIRSTWEAPON = 990, FIRSTARMOR = 390;

    // Forts, nations and kingdoms are kept whole, but sites, weapons and armours only from their
    // first test row on. A test that writes to a lower row of those three would leave its change
    // behind.
    struct kept {
        fortrow forts[MAXFORT];
        nationrow nations[MAXNATION];
        siterow sites[MAXSITE - FIRSTSITE];
        weaponrow weapons[MAXWEAPON - FIRSTWEAPON];
        armorrow armors[MAXARMOR - FIRSTARMOR];
        gameinforec info;
        generalrec general;
        kingdomrec kingdoms[MAXKINGDOMS];
        spellstuffrec stuff[MAXKINGDOMS];
        mercslotrec mercs[MAXMERCSLOTS];
        btlstaterec btl;
        int allowed;
        int8_t allowedp[80];
        int turn;
    };
    // Lives on the heap, as it holds several full tables; gtest makes a new fixture for each test,
    // so each has its own copy.
    std::unique_ptr<kept> k = std::make_unique<kept>();
    // Rows used so far. Nothing checks them against the reserved ranges: a world has room for four
    // fortress types and ten each of sites, weapons and armours.
    int nforts = 0, nsites = 0, nweapons = 0, narmors = 0;

    void SetUp() override
    {
        ArmyWorld::SetUp();
        memcpy(k->forts, fort, sizeof fort);
        memcpy(k->nations, nation, sizeof nation);
        memcpy(k->sites, site + FIRSTSITE, sizeof k->sites);
        memcpy(k->weapons, weapon + FIRSTWEAPON, sizeof k->weapons);
        memcpy(k->armors, armor + FIRSTARMOR, sizeof k->armors);
        k->info = gameinfo;
        k->general = generalvals;
        memcpy(k->kingdoms, kingdom, sizeof kingdom);
        memcpy(k->stuff, spellstuff, sizeof spellstuff);
        memcpy(k->mercs, mercslot, sizeof mercslot);
        k->btl = btlstate;
        k->allowed = allowedlist;
        memcpy(k->allowedp, allowedplayer, sizeof allowedplayer);
        k->turn = curturn;
        // Must come after the last copy, or the emptied tables would be kept and later put back as
        // the real ones.
        fresh();
    }
    void TearDown() override
    {
        memcpy(fort, k->forts, sizeof fort);
        memcpy(nation, k->nations, sizeof nation);
        memcpy(site + FIRSTSITE, k->sites, sizeof k->sites);
        memcpy(weapon + FIRSTWEAPON, k->weapons, sizeof k->weapons);
        memcpy(armor + FIRSTARMOR, k->armors, sizeof k->armors);
        gameinfo = k->info;
        generalvals = k->general;
        memcpy(kingdom, k->kingdoms, sizeof kingdom);
        memcpy(spellstuff, k->stuff, sizeof spellstuff);
        memcpy(mercslot, k->mercs, sizeof mercslot);
        btlstate = k->btl;
        allowedlist = k->allowed;
        memcpy(allowedplayer, k->allowedp, sizeof allowedplayer);
        curturn = k->turn;
        // The base class ends last, in the reverse order of SetUp().
        ArmyWorld::TearDown();
    }

    // An empty world of ten provinces held by the independents, default
    // settings, plain multiples and empty test rows.
    void fresh()
    {
        reset();
        nbrlands = 10;
        ntypes = nitems = nforts = nsites = nweapons = narmors = 0;
        // Sets back constants such as poppergold or researchscale that an earlier case may have
        // changed.
        defaultgeneral();
        gameinfo.goldmult = gameinfo.resmult = gameinfo.supplymult = 100;
        gameinfo.researchdiff = 1;
        for (int n = FIRSTNATION; n < MAXNATION; n++) nation[n] = nationrow{};
        for (int f = FIRSTFORT; f < FORTS; f++) fort[f] = fortrow{};
        for (int s = FIRSTSITE; s < MAXSITE; s++) site[s] = siterow{};
        for (int w = FIRSTWEAPON; w < MAXWEAPON; w++) weapon[w] = weaponrow{};
        for (int a = FIRSTARMOR; a < MAXARMOR; a++) armor[a] = armorrow{};
        for (int i = 0; i < MAXKINGDOMS; i++) {
            kingdom[i].gold = 0;
            // -1 means no king; 0 would be read as the number of a commander.
            kingdom[i].king_cnr = -1;
            kingdom[i].controller = 0;
            for (int16_t &g : kingdom[i].treasury) g = 0;
            for (int16_t &b : kingdom[i].bid) b = 0;
            spellstuff[i].research = researchrec{};
        }
        // The blank record has commander 0, so the number is set to -1 separately.
        for (mercslotrec &m : mercslot) m = mercslotrec{}, m.cnr = -1;
        btlstate.storm = btlstate.rain = 0;
        allowedlist = 0;
        memset(allowedplayer, 0, sizeof allowedplayer);
        curturn = 0;
    }

    // Nation attributes.
    static void natfx(int n, int id, int value)
    {
        // The first id of 0 ends the list, so attributes are appended there and a second call with
        // the same id adds an entry instead of changing the first.
        int i = 0;
        while (nation[n].fxid[i] != 0) i++;
        nation[n].fxid[i] = id;
        nation[n].fxval[i] = value;
    }
    // A fortress type; its row number is the type.
    int newfort(int admin, int supply = 0, int def = 0, int buildtime = 0, int flags = 0, int buildable = 0)
    {
        int f = FIRSTFORT + nforts++;
        fort[f] = fortrow{};
        fort[f].name = "Test Fort";
        fort[f].admin = (int16_t)admin;
        fort[f].supply = (int16_t)supply;
        fort[f].def = (int16_t)def;
        fort[f].buildtime = (int16_t)buildtime;
        fort[f].flags = (int16_t)flags;
        fort[f].buildable = (int16_t)buildable;
        return f;
    }
    // A site with one land attribute, put found into the province's next slot.
    int addsite(int lnr, int id, int value, int found = 1)
    {
        int s = FIRSTSITE + nsites++;
        site[s].fxid[0] = (int16_t)id;
        site[s].fxval[0] = value;
        // Slots below 1 count as empty. Several calls for one province therefore fill its slots in
        // turn, each with its own found mark.
        int i = 0;
        while (land[lnr].site[i] >= 1) i++;
        land[lnr].site[i] = (int16_t)s;
        land[lnr].sitefound[i] = (int8_t)found;
        return s;
    }
    // A province of the nation: people in tens, fortress (0 none) held by
    // the owner.
    static void prov(int lnr, int owner, int pop, int fortress = 0)
    {
        // The castle goes to the owner as well, so a siege has to be set up after this call.
        land[lnr].owner = land[lnr].castle = (int8_t)owner;
        land[lnr].pop = (int16_t)pop;
        land[lnr].fort = (int8_t)fortress;
    }
    static void link(int a, int b)
    {
        auto add = [](int x, int y) {
            int i = 0;
            while (geo[x].nbor[i] > 0) i++;
            geo[x].nbor[i] = (int16_t)y;
        };
        // Entered at both ends, each time behind the neighbours already there. A repeated call
        // would enter the border twice.
        add(a, b);
        add(b, a);
    }
    void global(int id, int nation) { enchant(id, -1, nation); }
    void enchant(int id, int lnr, int nation)
    {
        // highestench is the last entry in use, so it is raised first and the new entry written
        // there. A global enchantment has province -1.
        int e = ++highestench;
        ench[e] = enchrec{};
        ench[e].id = (int16_t)id;
        ench[e].lnr = (int16_t)lnr;
        ench[e].nation = (int16_t)nation;
        ench[e].unr = -1;
    }
};
