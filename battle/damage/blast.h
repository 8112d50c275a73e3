// Blasts: a spell's or a weapon's effect on a square and the squares around
// it, on the whole field, or on one unit standing there. The squares and
// victims a blast reaches are chosen here; each victim is hit through
// hitunit. Hosting blasts too (rituals, items): between battles no square
// is reached, so nothing on a field changes, and the draws stay as they
// are.
//
// What a blast shows (its explosion on each square, on the unit standing
// for the square when there is one) is a stationary missile (addmsunit,
// addmssq): each one made draws two numbers, watched or not.
#pragma once

// Set before a blast and taken by it (each reset to -1 when read): the
// land and the owner the blast is credited to instead of its attacker's.
extern int blastoverland;   // -1 none
extern int blastoverowner;  // -1 the attacker's own side
// The temporary squad of the spell being cast, which its summons join; -1
// while no cast is under way.
extern int casttmpsqd;

constexpr int MAXBLASTSQUARES = 2000;
constexpr int MAXBLASTVICS = 1999;

// A blast of the effect at (x, y) by unr (-1 none) over aoe: 662..666 the
// whole field, 1 or more that many squares about (x, y), 0 one unit there,
// below 0 nobody. The largest result of hitunit for its victims, 0 when it
// had none. unr above 99999 is fatal "blastsquare: bad unr".
int blastsquare(int unr, int x, int y, int dmg, int aoe, int effect, int spec, int explspr, int explsize, int power,
                int path);

// Walks from (x, y) to n squares inside the border of the field (the start
// first, then each new square a random walk away from it); the squares are
// stored into xs, ys and their number returned. Draws as it walks whether
// or not a square is kept.
int blastwalk(int x, int y, int n, int *xs, int *ys, int cap);

// The area of a weapon's hit: the int16 of its row after the impact
// sprite, which no content row sets (so 0, a single target).
int weaponarea(int w);
