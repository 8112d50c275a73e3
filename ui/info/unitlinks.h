// The boxes the unit information box opens. The explanation boxes of its
// statistics, icons, random magic, weapons, armour and items are
// ui/info/explainbox.cpp's; the gem transfer, the item treasury and the
// battle orders' text belong to their own screens, and until a
// screen arrives its entry in ui/info/unitlinks.cpp logs the call and shows
// nothing.
#pragma once

// The detailed box of statistic 0..11 of the unit, whose type is mnr (a
// negative mnr is fatal "ds: bad mnr").
void ds(int unr, int mnr, int stat);
// The explanation of ability icon 0..199 for the unit.
void abilityhelp(int unr, int icon);
// The random magic of the unit type.
void randmagicbox(int mnr);
// A weapon's and an armour's box; a number outside its table shows nothing
// and logs a warning.
void weaponbox(int wnr);
void armorbox(int anr);
// The magic item box of item 0..399, else fatal "mibox: bad mi"; its spell
// line opens the spell's card (ui/magic/spellcard.h).
void mibox(int item);
// Gem transfer between two commanders (cnr2 -1: the first other one there).
void tgems(int cnr1, int cnr2);
// The nation's item treasury in the province; with a commander the items
// go to him.
void viewmit(int nation, int lnr, int cnr);
// The commander's battle orders as a line of text into buffer (200
// characters and the terminator).
constexpr int ORDERTEXTLEN = 201;
void battleordertext(int cnr, char *buffer);
