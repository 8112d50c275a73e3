/*
 * Builds the fixture game, picks the human's first two living commanders in his capital and equips
 * them, their province and their treasury for gem work. SetUp has to find both before it calls
 * reshape, which makes its settings through changeworld, so the files on disk and the tables
 * agree. A test may call reshape again with its own change, which runs after the standard ones and
 * so can override them. itemof searches the item table by need instead of by fixed number.
 */
#include "ui/tests/gemfixture.h"

#include "core/content/item.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

int GemGame::body(int cnr) { return com[cnr].unr; }

void GemGame::SetUp()
{
    FixtureGame::SetUp();
    if (HasFatalFailure()) return;
    home = capital();
    for (int c = 0; c <= highestcom; c++) {
        int u = com[c].unr;
        if (u < 0 || unit[u].owner != FIXHUMAN || unit[u].hp <= 0 || unit[u].lnr != home) continue;
        if (mage < 0) mage = c;
        else if (other < 0) other = c;
    }
    ASSERT_GE(mage, 0);
    ASSERT_GE(other, 0) << "two commanders in the capital";
    reshape();
}

void GemGame::reshape(const std::function<void()> &more)
{
    const int a = mage, b = other, h = home;
    changeworld([&] {
        for (int c : {a, b}) {
            for (int p = 0; p < 8; p++) com[c].paths[p] = 3;
            com[c].paths[8] = 0;
            for (int8_t &g : com[c].gems) g = 0;
            for (int16_t &it : com[c].items) it = 0;
            com[c].hostord = 0;
            com[c].hosta1 = com[c].hosta2 = com[c].hosta3 = com[c].hosta4 = 0;
        }
        land[h].lab = 1;
        land[h].castle = int8_t(FIXHUMAN);
        kingdomrec &k = kingdom[FIXHUMAN];
        for (int g = 0; g < 9; g++) k.treasury[g] = 100;
        for (int16_t &s : k.store) s = 0;
        spellstuff[FIXHUMAN].research.level[3] = 8;
        if (more) more();
    });
}

int GemGame::itemof(int type, int maxlevel, int lo, int hi, bool second)
{
    for (int it = 1; it < MAXITEM && item[it].name && item[it].constlevel != ITEMENDLEVEL; it++) {
        const itemrow &r = item[it];
        if (r.type != type || r.mainlevel < 1 || r.mainlevel > maxlevel || r.constlevel < lo || r.constlevel > hi)
            continue;
        if ((r.secondarypath >= 0) != second || (second && r.secondarylevel > maxlevel)) continue;
        bool plain = true;
        // The effect list ends at the first zero id; an item with effect 292 anywhere before that
        // is passed over, and the search goes on.
        for (int k = 0; k < ITEMFX && r.fxid[k]; k++) plain = plain && r.fxid[k] != 292;
        if (plain) return it;
    }
    return 0;
}

void setinplay(int it, int n) { itemsinplay[it] = uint8_t(n); }
int inplay(int it) { return itemsinplay[it]; }
