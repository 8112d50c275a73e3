// The boxes the unit information box opens. The explanation boxes of its
// statistics, icons, random magic, weapons, armour and items are
// ui/info/explainbox.cpp's; the gem transfer and the item treasury are the
// laboratory's; the battle orders' text is the army set-up's.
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
// The gem transfer (tgems) and the item treasury (viewmit) are the
// laboratory's own screens.
#include "ui/magic/gemtransfer.h"
#include "ui/magic/laboratory.h"
// The commander's battle orders as a line of text (battleordertext) are
// the army set-up's.
#include "ui/army/setup.h"
