// The physical forms a pretender god may take: which unit types are god
// forms, and for which nations.
#pragma once

// Nation rules of the named forms, keyed by unit type.
enum { GF_ONLY, GF_NOT, GF_SEA };
constexpr int GODFORMNATIONS = 40;

struct godformrow {
    int type;
    const char *name;  // the type's name in the built-in content
    int rule;          // GF_ONLY: only the nations listed; GF_NOT: all but them;
                       // GF_SEA: underwater nations only
    int nations[GODFORMNATIONS];  // ends at -1
};

extern const godformrow godforms[];
extern const int ngodforms;

// 1 when type t is a form the nation may choose for its god.
int validgod(int nation, int t);
// A random valid form of the nation; with noblood set, the Fountain of
// Blood is refused to a blood nation.
int randgodtype(int nation, int noblood = 0);
