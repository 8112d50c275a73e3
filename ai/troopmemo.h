// The answers of a rule about a unit that leads no one, kept while the
// computer players' phase is open (ai/aiphase.h), for rules read of the
// same troops again and again: by each nation, by each chooser, for each
// army a troop is moved into.
//
// Such a rule reads the unit's record; the rest of what it reads (the
// province, its enchantments, the god's paths, the turn, the content) stays
// fixed while the phase is open, and the unit's number only leads to its
// record. So an answer is kept by the record's bytes, and troops alike
// share it. In those bytes three fields stand as what the rules read of
// them: the years as whether and how old the unit has grown (oldage), the
// experience as its level (xplevel, whose steps are the only experience
// marks the getters compare with), and the squad not at all (no getter
// reads it; the walks over squads do). Whatever a chooser, a specimen or a
// test writes into a record is seen at the next asking, and fxitemslot is
// left as the measure leaves it.
#pragma once

#include <cstdint>

#include "core/state/units.h"

// 0 turns every such keeping off (the plain rules, for comparisons); 1 by
// default.
extern int troopmemos;

class troopmemo {
public:
    explicit troopmemo(int (*measure)(int unr)) : measure(measure) {}
    // measure(unr), kept within the phase for a unit 0..highestunit that is
    // no commander's own (cnr -1); measured afresh otherwise.
    int operator()(int unr);

private:
    struct kept {
        uint32_t stamp;  // the phase's; 0 none
        int32_t value;
        int32_t slot;    // fxitemslot as the measure left it, or SLOTLEFT
        unitrec key;
    };
    int (*measure)(int unr);
    kept *table = nullptr;  // open addressing by the key's hash
    int count = 0;
    uint32_t stamp = 0;       // the phase count counts in
};

// The same for a commander's own unit, by his slot: given again while the
// body's record and what the getters of a unit's values read of the
// commander's (his body, items, paths, hero ability and level, Sovrant
// strength) are as they were. His orders, gems and squads, which the
// choosers change, part nothing.
class bodymemo {
public:
    explicit bodymemo(int (*measure)(int unr)) : measure(measure) {}
    // measure(unr) for the body of commander unit[unr].cnr inside the
    // phase; measured afresh when the link does not hold.
    int operator()(int unr);

    // What of the commander's record the unit's values read.
    struct comkey {
        int32_t unr;
        int16_t items[8];
        int16_t heroab, hlvl;
        int8_t paths[9];
        int8_t sovstr;
    };

private:
    struct kept {
        uint32_t stamp;
        int32_t unr, value, slot;
        unitrec u;
        comkey c;
    };
    int (*measure)(int unr);
    kept *table = nullptr;  // by commander number
};
