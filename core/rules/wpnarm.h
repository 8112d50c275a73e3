// What a unit strikes with, what it wears and how well it is protected,
// worked out on every use from its type's natural weapons and armour, the
// items on its commander's body, its lost limbs and its benefits. Nothing is
// stored. A negative unit has no weapon, no armour and no protection.
#pragma once

constexpr int FIST = 92;          // the weapon of an empty or lone hand
constexpr int USELESSKICK = 346;  // what a body with its hands full kicks with

// The n-th (from 0) melee weapon of the unit, or 0. Hand items come first
// when one of them is a melee weapon; otherwise the natural weapons, less
// those a shield or a lost arm takes away. A unit with nothing at all
// strikes with its fist, or kicks when its hands hold shields.
int gmw(int unr, int n);
// The n-th missile weapon, or 0. No default.
int grw(int unr, int n);
// All missile weapons at once, in grw's order: fills at most max entries
// and returns how many there are.
int missileweapons(int unr, int *w, int max);
// The attack value with the n-th melee weapon: the unit's attack, the
// weapon's, less the penalty of wielding two weapons at once.
int gwa(int unr, int n);
// The shortest length among the melee weapons; 100 when there is none.
int minwpnlen(int unr);
// All melee weapons at once, in gmw's order, for rules that walk them:
// fills at most max entries and returns how many there are.
int meleeweapons(int unr, int *w, int max);

// The n-th armour piece the unit wears, or 0. Above 99999 is fatal.
int getarmor(int unr, int n);
// All pieces at once, in getarmor's order: fills at most max entries and
// returns how many there are.
int armorpieces(int unr, int *a, int max);
// A shield among the first ten pieces; the sum of the shields' defence; the
// sum of the shields' own protection. Fatal outside 0..highestunit.
int hasshield(int unr);
int getshlddef(int unr);
int getshldprt(int unr);

// Protection of the hide: the type's, earth magic, benefits and
// entanglement. Above 99999 is fatal.
int getnatprot(int unr);
// Armour protection at a hit location (LOC_HEAD .. LOC_SHIELD).
int getlocprot(int unr, int loc);
// Armour a over natural n: each covers part of what the other leaves, and
// 40 is the most there is.
int combprot(int a, int n);
int getheadprot(int unr);
int getbodyprot(int unr);
// The whole unit: the weighted mean over the locations, combined with the
// natural protection. Above 99999 is fatal.
int getprot(int unr);

// Heads the unit strikes can reach: 0, 1 or 2.
int nbrofheads(int unr);

// A hit location (LOC_HEAD .. LOC_LEGS) drawn from the game's generator.
int randhitloc();
// Where the attacker's blow with a weapon of the length lands on the
// target: a much larger target is hit low.
int hitloc(int attacker, int target, int wpnlen);
