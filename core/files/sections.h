// The framing that the world, turn, battle and forces files share: a
// section is a list of (int index, record) pairs closed by the int -1, and
// the int 12345 closes a body.
#pragma once

#include <cstdio>

#include "core/base/binio.h"
#include "core/base/fatal.h"
#include "core/state/gamelists.h"

constexpr int SECTIONEND = -1;
constexpr int BODYCHECK = 12345;

// A file that ends before its section does would otherwise be read as an
// endless run of records numbered 0.
void sectionended(const char *who);

// Writes the pairs of the indices from..to that keep(i) chooses, and the end.
template <class Keep, class Put>
int putsection(FILE *f, int from, int to, Keep keep, Put put)
{
    int count = 0;
    for (int i = from; i <= to; i++) {
        if (!keep(i)) continue;
        writeint(i, f);
        put(i);
        count++;
    }
    writeint(SECTIONEND, f);
    return count;
}

// Reads the pairs up to the end, handing each index to get; an index above
// max is fatal with bad when bad is given (otherwise the record reader
// judges it). Returns the number of records.
template <class Get>
int getsection(FILE *f, const char *who, int max, const char *bad, Get get)
{
    int count = 0;
    for (;;) {
        int i = readint(f);
        if (i == SECTIONEND) return count;
        if (binbuf::ended(f)) {
            sectionended(who);
            return count;
        }
        if (bad && i > max) fatal(bad);
        get(i);
        count++;
    }
}

// Raises a highest-used counter to the index just read.
inline void raisehighest(int &highest, int i)
{
    if (i > highest) highest = i;
}

// Whether the commander stands in the Hall of Fame, in any of its entries.
inline bool inhalloffame(int cnr)
{
    if (cnr < 0) return false;
    for (int16_t s : score)
        if (s == cnr) return true;
    return false;
}

// The entries of the Hall of Fame a game keeps: its size, within the list.
inline int hoflength(int hofsize) { return hofsize < 0 ? 0 : hofsize > HOFLEN ? HOFLEN : hofsize; }

// The mercenary slot a read index goes to: above the last slot, the last.
inline int mercindex(int i) { return i > MAXMERCSLOTS - 1 ? MAXMERCSLOTS - 1 : i; }

// The unit, commander and enchantment sections, read afresh: each table's
// highest-used counter restarts at -1 and rises to the largest index read.
// An index above the table is fatal with bad when bad is given.
int getunitsection(FILE *f, const char *who, const char *bad);
int getcomsection(FILE *f, const char *who, const char *bad);
int getenchsection(FILE *f, const char *who);
