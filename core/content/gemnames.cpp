/*
 * Spells each gem kind twice, as a plural heading and as a lower-case singular; both arrays share
 * one index, so their orders must match.
 */
#include "core/content/gemnames.h"

const char *const gemname[NGEMKINDS] = {"Fire Gems",  "Air Gems",    "Water Gems",   "Earth Gems", "Astral Pearls",
                                        "Death Gems", "Nature Gems", "Blood Slaves", "Holy Gems"};
const char *const gemword[NGEMKINDS] = {"fire gem",  "air gem",    "water gem",   "earth gem", "astral pearl",
                                        "death gem", "nature gem", "blood slave", "holy gem"};
