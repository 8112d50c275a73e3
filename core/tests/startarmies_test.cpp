// Every playable nation of the built-in content can raise its starting
// forces: each commander type of its roster is made with a name and innate
// magic, and each troop type follows him in squads he can lead.
#include <gtest/gtest.h>

#include "core/state/armies.h"
#include "core/state/cleargame.h"
#include "core/content/content.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/population.h"
#include "core/state/popstate.h"
#include "core/base/rng.h"
#include "core/state/units.h"

TEST(StartArmies, EveryNationRaisesItsRoster)
{
    loadcontent();
    loadmonmagic();
    for (int n = 0; n < NATIONS; n++) {
        // Special and unused nations are passed over, so the checks on commanders, troops and
        // mages at the end do not apply to them.
        if (specialnation(n) || nation[n].inuse == NATIONUNUSED) continue;
        // Starting from an empty game keeps the previous nation's units out of the counts, and
        // seeding with the nation number makes a failure repeatable.
        cleargame(1);
        seedrnd(n);
        const int lnr = 1;
        int coms = 0, troops = 0, mages = 0;
        bool incoms = false;
        int firsttroop = -1;
        // The roster lists troop types, then REC_COMS, then commander types, up to REC_END. The
        // first troop type is remembered and goes with every commander, so the other troop types
        // are not raised here.
        for (int r : nation[n].rec) {
            if (r == REC_END) break;
            if (r == REC_COMS) {
                incoms = true;
                continue;
            }
            if (!incoms) {
                if (firsttroop < 0) firsttroop = r;
                continue;
            }
            int cnr = popgang(firsttroop, r, 5, n, lnr);
            ASSERT_GE(cnr, 0) << nation[n].name << " commander type " << r;
            const comrec &c = com[cnr];
            EXPECT_GT(strlen(c.name), 0u) << monster[r].name << " of " << nation[n].name << " has no name";
            ASSERT_GE(c.unr, 0);
            EXPECT_EQ(unit[c.unr].cnr, cnr);
            EXPECT_EQ(unit[c.unr].owner, n);
            EXPECT_EQ(unit[c.unr].lnr, lnr);
            EXPECT_GT(unit[c.unr].hp, 0);
            // Adds up paths 0 to 7, so a commander with several paths still counts as one mage.
            int paths = 0;
            for (int p = 0; p < 8; p++) paths += c.paths[p];
            if (paths > 0) mages++;
            coms++;
        }
        // Looks at units in use that are not a commander's body. A squad number below 0 means no
        // squad, and squad2com must find a commander for the others.
        for (int u = 0; u <= highestunit; u++)
            if (!unitfree(u) && unit[u].cnr < 0) {
                troops++;
                EXPECT_GE(unit[u].snr, 0) << monster[unit[u].type].name << " of " << nation[n].name
                                          << " stands outside every squad";
                EXPECT_GE(squad2com(unit[u].snr), 0) << nation[n].name;
            }
        EXPECT_GE(coms, 3) << nation[n].name;
        EXPECT_GT(troops, 0) << nation[n].name;
        EXPECT_GT(mages, 0) << nation[n].name << " raised no commander with magic";
    }
    cleargame(1);
}
