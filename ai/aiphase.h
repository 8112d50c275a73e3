// The computer players' phase of a hosted turn. While it is open, nothing
// the choosers read about the map changes except what they write
// themselves: owners and castle holders of provinces, storms and the
// controllers of nations stay fixed, because the orders are carried out
// only by the phases after it. Tables derived from those facts may be kept
// while the phase is open and must be thrown away when it ends. The unit
// lists by province and squad (core/state/unitindex.h) are open with it:
// a chooser that puts units into a province or a squad calls
// reindexunits() before the next walk.
#pragma once

#include <cstdint>

#include "core/state/unitindex.h"

// Open from the constructor to the destructor; phases do not nest.
struct aiphasescope {
    aiphasescope();
    ~aiphasescope();
    aiphasescope(const aiphasescope &) = delete;
    aiphasescope &operator=(const aiphasescope &) = delete;

private:
    unitindexscope units;
};

// Whether the phase is open now.
bool aiphaseopen();
// Changes at every opening and closing: a table stamped with the present
// value was made in the phase that is open now.
uint32_t aiphasestamp();
