// The boxes the unit information box opens that their own screens provide:
// the explanation boxes of its statistics, icons, random magic, weapons,
// armour and items, and the battle orders' text. Until a screen arrives its entry here logs the call and
// shows nothing (ui/info/unitlinks.cpp).
#pragma once

// The detailed box of statistic 0..11 of the unit, whose type is mnr.
void ds(int unr, int mnr, int stat);
// The explanation of ability icon 0..199 for the unit.
void abilityhelp(int unr, int icon);
// The random magic of the unit type.
void randmagicbox(int mnr);
void weaponbox(int wnr);
void armorbox(int anr);
// The magic item box of item 0..399.
void mibox(int item);
// The gem transfer (tgems) and the item treasury (viewmit) are the
// laboratory's own screens.
#include "ui/magic/gemtransfer.h"
#include "ui/magic/laboratory.h"
// The commander's battle orders as a line of text into buffer (200
// characters and the terminator).
constexpr int ORDERTEXTLEN = 201;
void battleordertext(int cnr, char *buffer);
