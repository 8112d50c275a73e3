// The laboratory's screens: its menu, the world's global enchantments, the
// nation's magic resource and magic item treasuries; and the temple screen
// of how fast a nation's Sovrant converts provinces.
#pragma once

// The laboratory menu for the nation in the province. Fatal "viewlab: bad
// lnr" (outside 0..1505) and "viewlab: bad player" (outside 0..84).
void viewlab(int nation, int lnr);
// The active global enchantments ("viewench: bad player").
void viewench(int nation);
// The magic resource treasury ("viewrt: bad lnr", "viewrt: bad player").
void viewrt(int nation, int lnr);
// The magic item treasury ("viewmit: bad lnr", "viewmit: bad player"); with
// a commander (else -1) the items go to him.
void viewmit(int nation, int lnr, int cnr);
// The temple screen of the province's castle holder ("viewtmpl: bad lnr"
// outside 1..1504); nothing for a province no nation holds.
void viewtmpl(int lnr);

// Brings every gem of the path 0..8 the nation's commanders carry at held
// laboratories into its treasury (mercenaries keep theirs, and what the
// treasury cannot hold stays with its commander): the number moved. A
// negative argument is fatal "PG: bad".
int PG(int nation, int path);

// Entries of the enchantment list in use with a spell and no province.
int nbrofglobals();

// The temple screen's figures for the nation.
struct templerates {
    int temples;    // provinces it holds with a temple
    int converted;  // provinces under its Sovrant, of strength above 0
    int god, prophet, home, temple;  // conversion rates
    int victory;    // victory points it holds
};
templerates templeof(int nation);
