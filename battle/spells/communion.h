// Communions: mages of one province linked so that a communion master casts
// with the power of the communion slaves about him, who share the strain of
// his spells. The battle and the rituals ask how strong a master's
// communion is and spread a spell's fatigue over it.
#pragma once

// Other commanders of the province whose living bodies are communion
// masters; 0 without a body. A negative commander is fatal.
int commasters(int cnr);
// The members of a master's communion: the other commanders of his nation
// and province that are communion slaves and mages, and the communicants
// (type 538). 0 when his body is no master. A negative commander is fatal.
int commbrs(int cnr);
// The bonus the communion adds to the master's level in the path: 0 below
// level 1, else 1 for 2..3 members up to 6 for 64 or more.
int commbonus(int cnr, int path);
// Spreads fatigue f of a spell in the path over the master and his
// communion, each member by his level against the master's; alone, he
// takes it all. Everyone loses a round's action points. The number of
// members that shared it. Fatal for a bad commander or body.
int draincommunion(int cnr, int path, int f);
