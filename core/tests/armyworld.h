// A small hand-made world for the army and attribute tests: a few unit types,
// items and spells in rows the built-in content does not reach, units and
// commanders made field by field, and everything put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/state/ench.h"
#include "core/content/item.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/tests/scratchdir.h"
#include "core/state/units.h"
#include "core/state/messages.h"

// Tests build their world through the makers below, which append at the top of each table: after a
// reset the first unit and the first commander are number 0, the next 1, and so on.
class ArmyWorld : public testing::Test {
public:
    static constexpr int FIRSTTYPE = 2900;
    static constexpr int FIRSTITEM = 380;
    static constexpr int NSPELLROWS = 8;

    ScratchDir dir;  // the queries write log.txt
    int ntypes = 0, nitems = 0;
    spellrow keptspells[NSPELLROWS];

    // The spell rows are copied before anything else runs. nbrlands is set after reset(), which
    // leaves it at -1.
    void SetUp() override
    {
        memcpy(keptspells, spell, sizeof keptspells);
        reset();
        nbrlands = 10;
    }
    // reset() does not touch the spell table, so the saved rows are copied back separately.
    void TearDown() override
    {
        reset();
        memcpy(spell, keptspells, sizeof keptspells);
    }

    // May also be called in the middle of a test. ntypes and nitems are not rewound, so later
    // types and items get new rows, while rows made earlier are blank again. nbrlands stays -1
    // until the caller sets it.
    void reset()
    {
        clearallunits();
        clearallcoms();
        highestunit = highestcom = -1;
        clearlands();
        memset(geo, 0, sizeof geo);
        nbrlands = -1;
        for (int t = FIRSTTYPE; t < MAXMONSTER; t++) monster[t] = monsterrow{};
        for (int i = FIRSTITEM; i < MAXITEM; i++) item[i] = itemrow{};
        for (kingdomrec &k : kingdom) {
            for (int16_t &s : k.store) s = -1;
            memset(k.godpaths, 0, sizeof k.godpaths);
        }
        memset(ench, 0, sizeof ench);
        highestench = -1;
        resetmsgstores();
        clearmsgs();
    }

    // A unit type of plain stats; flags and attributes are set on the row.
    int newtype(int hp = 10, uint32_t mflags = 0, uint32_t mflags2 = 0)
    {
        int t = FIRSTTYPE + ntypes++;
        monsterrow &m = monster[t];
        snprintf(m.name, sizeof m.name, "Type%d", t);
        m.hp = (int16_t)hp;
        m.size = 2;
        m.mor = 10;
        m.mr = 10;
        m.mflags = mflags;
        m.mflags2 = mflags2;
        return t;
    }
    // Appends an attribute at the first slot whose id is 0, the end mark of the list. The row must
    // still have such a slot.
    static void typefx(int t, int id, int value)
    {
        monsterrow &m = monster[t];
        int i = 0;
        while (m.fxid[i] != 0) i++;
        m.fxid[i] = (int16_t)id;
        m.fxval[i] = value;
    }

    int newitem(int cls, int id = 0, int value = 0)
    {
        int it = FIRSTITEM + nitems++;
        item[it].name = "Test Item";
        item[it].type = (int8_t)cls;
        item[it].spell1 = "";
        item[it].spell2 = "";
        if (id) addfx(it, id, value);
        return it;
    }
    static void addfx(int it, int id, int value)
    {
        int i = 0;
        while (item[it].fxid[i] != 0) i++;
        item[it].fxid[i] = (int16_t)id;
        item[it].fxval[i] = value;
    }

    // An hp of 0 or less makes a dead unit that still occupies its index.
    static int newunit(int type, int owner, int lnr, int hp = 10)
    {
        int u = highestunit + 1;
        clearunit(u);
        unit[u].type = (int16_t)type;
        unit[u].owner = (int8_t)owner;
        unit[u].lnr = (int16_t)lnr;
        unit[u].home = (int16_t)lnr;
        unit[u].hp = (int16_t)hp;
        highestunit = u;
        return u;
    }
    // Sets the link both ways, com[].unr and unit[].cnr, as the consistency checks expect.
    static int newcom(int type, int owner, int lnr)
    {
        int c = highestcom + 1;
        clearcom(c);
        int u = newunit(type, owner, lnr);
        com[c].unr = u;
        unit[u].cnr = c;
        highestcom = c;
        return c;
    }
    static int body(int cnr) { return com[cnr].unr; }
    // Squad k of the commander's owner, put into its link k.
    static int givesquad(int cnr, int k)
    {
        // Nation 1, commander 2, link 3 gives 5000 + 10 + 3 = 5013. Numbers stay distinct within a
        // nation while cnr is below 1000.
        int sqd = unit[body(cnr)].owner * 5000 + cnr * 5 + k;
        com[cnr].sqd[k] = sqd;
        return sqd;
    }
    // Sets the unit's side of the link only; the commander must list sqd himself, usually through
    // givesquad().
    static int newtroop(int type, int owner, int lnr, int sqd, int hp = 10)
    {
        int u = newunit(type, owner, lnr, hp);
        unit[u].snr = sqd;
        return u;
    }
};
