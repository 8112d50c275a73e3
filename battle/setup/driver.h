// One battle from start to end: preparing it, choosing and loading its
// map, the set-up, the turns in which each side has its round, the winner
// and the aftermath. Hosting calls initbtl and then dobatl; a replay does
// the same after restoring the recorded state and seed.
#pragma once

// Prepares a battle in lnr; castlemode 1 is fought at the castle. The last
// two values are kept with the battle and not otherwise read.
void initbtl(int lnr, int defender, int attacker, int castlemode, int spare1, int spare2);
// Fights the battle initbtl prepared. The third value is not read; nowatch
// 0 asks for it to be drawn; mayabort 1 marks a replay (no loot handed
// out); showland names the land the battle is shown as, and picks the map
// variant. The winner, -2 for an empty field, -1 when broken off.
int dobatl(int defender, int attacker, int ignored, int nowatch, int mayabort, int showland);
// How the last battle's checksums agreed with those it was given before
// (a refight of a record): the turns compared, those that matched and the
// first that did not (-1 none). The turns past the given ones are stored.
struct btlcomparerec {
    int compared, matched, firstbad;
};
extern btlcomparerec btlcompare;

// Units back to their state before any battle; commanders' scripts reset.
void btlreset();
// Squads, deployment, the set-up rounds and the pre-battle spells.
void setupbtl(int lnr, int defender, int attacker);
// The steps of one side's round (side -1: every side).
void dosteps(int side);
// The lingering effects of the side replay their blasts, at the end of its
// round; one that loops without a blast is fatal "non repeating effect
// sprite".
void repeatblasts(int side);
// Takes units without hit points off the first slot of each square.
void removecorpses();
// The one owner left on the field, -1 while several are, -2 when none is.
int btlwinner();
// The map file for the battle in batland (name only), with the flags of the
// place (The Void, caves) set.
void choosebattlemap(int showland, char *name, int size);

// After the battle: rounds to settle what is in flight, temporary units
// removed, experience, returns, loot, and the battle's enchantments ended.
void aftermath();
// Removes every temporary unit in lnr or without a place; with
// alsoreturning also the arena fighters there or that left the field.
void ratu(int lnr, int alsoreturning);
