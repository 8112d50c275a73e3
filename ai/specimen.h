// A unit made only to be measured, for judging a type: it stands in a slot
// that no record names, is made with the game's generator set to a fixed
// seed, and takes everything it touched with it when it goes. The world's
// bytes, its counters, the unit lists and the next random numbers are then
// as they were, and what it measures depends on its type alone.
#pragma once

#include "core/base/rng.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"

class specimen {
public:
    // A preview unit of the type for the independents; unr is -1 when none
    // can be made (a type outside the table, no slot left, a battle being
    // fought), and then nothing was touched.
    explicit specimen(int mnr);
    // With commander, the unit is also made a fresh commander of the type
    // (its born magic drawn from the fixed seed) in a commander slot no
    // record has used; cnr is -1 when none is free, and then unr is -1 too
    // and nothing was touched.
    specimen(int mnr, bool commander);
    ~specimen();
    specimen(const specimen &) = delete;
    specimen &operator=(const specimen &) = delete;

    int unr = -1;
    int cnr = -1;

private:
    unitrec kept{};
    int keptlast = -1;
    rngstaterec keptrng{};
    unitindexmark keptindex{};
    comrec keptcom{};
    int keptcoms = -1;
};
