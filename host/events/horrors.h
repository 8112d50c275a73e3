// Horror attacks and assassinations.
#pragma once

void host_horrors();
void host_spechorrors2();
void host_spechorrors1();
void host_assassin();

// Horror types.
constexpr int LESSERHORROR = 307, HORROR = 308, HUNTEROFHEROES = 1407, EATEROFGODS = 1148;

// Whether the global enchantment that lets horrors loose is active.
bool horrorsloose();

// A greater horror of which no living unit exists yet; after 50 tries that
// find every one abroad, a plain horror (308).
int greathorror();
// One of the carrion creatures: with the chance in per cent one of the
// rarer kind. The nation and province do not matter.
int randhorror(int nation, int lnr, int percent);
// The horror that comes for the unit: code -1 a lesser choice, -2 a full
// one, -3 (and below) a greater horror; a type of 0 or more is returned as
// it is. The horror mark makes the greater ones likelier.
int choosehorror(int unr, int code);

// count creatures of the type (or of choosehorror's code, when negative)
// attack the commander in a copy of his province; nothing for a commander
// without a living body on the map. His nation is told, the battle leaves
// province 0 empty.
void horrorattack(int cnr, int type, int count);

// gems of the path spent by the commander on a ritual or forging: the
// ritual power of the turn grows, and while horrors are loose he may draw
// one. A negative commander is fatal "hgu: bad cnr".
void hgu(int cnr, int path, int gems);

// A commander with astral magic touches the void: the void contact builds
// up, and when it breaks through he summons a creature by his skill (or a
// horror), may lose his mind or his way, and a failed summoning turns on
// him. A negative commander is fatal "h_vs: bad cnr".
void h_vs(int cnr);
