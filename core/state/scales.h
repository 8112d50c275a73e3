// The six Sovrant scales of a province and of a god, indexed 0..5 in every
// record, file and rule. A negative value leans to the first side named, a
// positive one to the second; the values run -3..3.
#pragma once

enum {
    SC_ORDER = 0,   // Order / Turmoil
    SC_PROD = 1,    // Productivity / Sloth
    SC_HEAT = 2,    // Heat / Cold
    SC_GROWTH = 3,  // Growth / Death
    SC_LUCK = 4,    // Luck / Misfortune
    SC_MAGIC = 5,   // Magic / Drain
    NSCALES = 6
};

constexpr int SCALEMAX = 3;
