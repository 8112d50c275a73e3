/*
 * Edits rows of the monster table in place, each function checking the type number before it
 * touches a row. An attribute list is two parallel arrays whose search stops at the first id 0, so
 * a removal has to close the gap. Copying a type also works on the separate innate magic table,
 * whose rows name their type by number.
 */
#include "core/mods/monedit.h"

#include <cstring>

#include "core/base/fatal.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"

static bool validmnr(int mnr) { return mnr >= 0 && mnr < MAXMONSTER; }

int setmonattr(int mnr, int id, int value)
{
    if (!validmnr(mnr) || id <= 0) return -1;
    monsterrow &m = monster[mnr];
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++) {
        if (m.fxid[i] != id) continue;
        m.fxval[i] = value;
        if (value != 0) return i;
        // With ids 5, 7, 9 and value 0 for 7, slot 1 takes 9 and slot 2 the 0 behind it. A hole
        // left at slot 1 would hide 9 from the search above.
        for (int j = i; j < MONFX - 1; j++) {
            m.fxid[j] = m.fxid[j + 1];
            m.fxval[j] = m.fxval[j + 1];
        }
        m.fxid[MONFX - 1] = 0;
        m.fxval[MONFX - 1] = 0;
        return i;
    }
    if (value == 0) return -1;
    // A slot whose value is 0 holds nothing and may be taken.
    for (int i = 0; i < MONFX; i++)
        if (m.fxid[i] == 0 || m.fxval[i] == 0) {
            m.fxid[i] = int16_t(id);
            m.fxval[i] = value;
            return i;
        }
    return -1;
}

void copystats(int to, int from)
{
    // A type copied onto itself would lose its magic below.
    if (!validmnr(to) || !validmnr(from) || to == from) return;
    monsterrow &t = monster[to];
    const monsterrow &f = monster[from];
    int16_t sprite = t.sprite;
    // This overwrites the whole row, so the sprite is saved before it and put back after.
    t = f;
    t.sprite = sprite;

    // The rows of from are gathered first: the new rows of to go behind them.
    monmagicrow rows[MAXMONMAGIC];
    int n = 0;
    for (int i = 0; i < MAXMONMAGIC && monmagictab[i].mnr != -1; i++)
        if (monmagictab[i].mnr == from) rows[n++] = monmagictab[i];
    deltriples(to);
    for (int i = 0; i < n; i++) settriple(to, rows[i].path, rows[i].level);
}

void removeres(int mnr, uint32_t bits)
{
    if (!validmnr(mnr)) fatal("removeres: bad mnr");
    monster[mnr].mflags &= ~bits;
}

void clearleader(int mnr)
{
    if (validmnr(mnr)) monster[mnr].mflags2 &= ~MF2_LEADERS;
}

void clearmagicleader(int mnr)
{
    if (validmnr(mnr)) monster[mnr].mflags2 &= ~MF2_MAGICLEADERS;
}

void clearundeadleader(int mnr)
{
    if (validmnr(mnr)) monster[mnr].mflags2 &= ~MF2_UNDEADLEADERS;
}
