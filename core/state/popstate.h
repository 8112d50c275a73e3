// The current commander of the population routines: one call creates a
// commander and makes it current, follow-up calls equip it. Not saved.
#pragma once

#include <cstdint>

struct popcurrec {
    int32_t cnr;      // made by the last successful call; -1 none
    int32_t snr;      // squad made with it; -1 when no troops came
    int32_t nation;
    int32_t lnr;
    int32_t nsquads;  // squad links filled through these routines
};
extern popcurrec popcur;
