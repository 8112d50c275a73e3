// The screen tests' game as the order tests shape it: the human's two
// commanders in his capital (a commander leading troops and a scout), and
// small changes to them, their province and their nation's content row,
// all undone after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "ui/orders/ordermenu.h"
#include "ui/orders/selection.h"
#include "ui/tests/fixturegame.h"

class OrderGame : public FixtureGame {
public:
    int lead = -1;   // the commander leading troops
    int scout = -1;  // the stealthy scout without troops
    int home = 0;    // the capital, where both stand
    nationrow keptnation;
    std::vector<siterow> keptsites;

    void SetUp() override
    {
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        keptnation = nation[FIXHUMAN];
        keptsites.assign(site, site + MAXSITE);
        home = capital();
        for (int c = 0; c <= highestcom; c++) {
            int u = com[c].unr;
            if (u < 0 || unit[u].owner != FIXHUMAN || unit[u].hp <= 0 || unit[u].lnr != home) continue;
            if (com[c].sqd[0] != -1 && lead < 0) lead = c;
            else if (com[c].sqd[0] == -1 && scout < 0) scout = c;
        }
        ASSERT_GE(lead, 0) << "no commander with troops in the capital";
        ASSERT_GE(scout, 0) << "no commander without troops in the capital";
        selection.last = -1;
    }
    void TearDown() override
    {
        nation[FIXHUMAN] = keptnation;
        std::copy(keptsites.begin(), keptsites.end(), site);
        selection.last = -1;
        FixtureGame::TearDown();
    }

    static int body(int cnr) { return com[cnr].unr; }
    // The unit's own attribute slots take one more.
    static void givefx(int cnr, int id, int value = 1)
    {
        unitrec &u = unit[body(cnr)];
        for (int i = 0; i < 4; i++)
            if (u.fxid[i] == 0) {
                u.fxid[i] = int16_t(id);
                u.fxval[i] = int16_t(value);
                return;
            }
        ADD_FAILURE() << "no free attribute slot";
    }
    static void nationattr(int n, int id, int value = 1)
    {
        for (int i = 0; i < NATFX; i++)
            if (nation[n].fxid[i] == 0 || nation[n].fxid[i] == id) {
                nation[n].fxid[i] = id;
                nation[n].fxval[i] = value;
                return;
            }
        ADD_FAILURE() << "no free nation attribute slot";
    }
    // The first monster type with all the flags and none of the others.
    static int typewith(uint32_t flags, uint32_t none = 0)
    {
        for (int m = 1; m < MAXMONSTER; m++)
            if (monster[m].name[0] && (monster[m].mflags & flags) == flags && !(monster[m].mflags & none)) return m;
        ADD_FAILURE() << "no monster type with flags " << flags;
        return 1;
    }
    // A province that neither the human nor anyone near him owns: the
    // independents' first one beside the capital.
    int enemyland() const
    {
        for (int i = 0; i < 20 && geo[home].nbor[i] > 0; i++) {
            int l = geo[home].nbor[i];
            if (land[l].owner != FIXHUMAN && land[l].castle != FIXHUMAN) return l;
        }
        ADD_FAILURE() << "no foreign neighbour";
        return 1;
    }
    static void moveto(int cnr, int lnr) { unit[body(cnr)].lnr = int16_t(lnr); }
    static std::vector<int> ids(int cnr)
    {
        static menurows m;
        ordermenurows(cnr, m);
        std::vector<int> v;
        for (int i = 0; i < m.n; i++) v.push_back(m.e[i].id);
        return v;
    }
};
